/*
 * Turns each possible answer to a request into a setting plus a one-time flag, keeps that pair and
 * passes it to the callback. The three answer methods all end in Decide, and the text and type
 * getters forward to the request type tables.
 */
#include "components/permissions/permission_request.h"

#include <utility>

namespace permissions {

PermissionRequest::PermissionRequest(const GURL& requesting_origin,
                                     RequestType request_type,
                                     DecidedCallback decided)
    : requesting_origin_(requesting_origin),
      request_type_(request_type),
      decided_(std::move(decided)) {}

PermissionRequest::~PermissionRequest() = default;

std::optional<ContentSettingsType> PermissionRequest::GetContentSettingsType()
    const {
  return RequestTypeToContentSettingsType(request_type_);
}

// The namespace qualifier is needed: without it the name would find this member, which takes no
// argument.
std::u16string PermissionRequest::GetMessageTextFragment() const {
  return permissions::GetMessageTextFragment(request_type_);
}

std::u16string PermissionRequest::GetPermissionNameTextFragment() const {
  return permissions::GetPermissionNameTextFragment(request_type_);
}

void PermissionRequest::PermissionGranted(bool is_one_time) {
  Decide(CONTENT_SETTING_ALLOW, is_one_time);
}

void PermissionRequest::PermissionDenied() {
  Decide(CONTENT_SETTING_BLOCK, false);
}

void PermissionRequest::Cancelled() {
  Decide(CONTENT_SETTING_DEFAULT, false);
}

// The decision is stored before the callback runs, so the callback can already read it. Running
// the callback uses it up, so a second decision would replace the stored pair without calling
// anyone.
void PermissionRequest::Decide(ContentSetting setting, bool is_one_time) {
  decision_ = std::make_pair(setting, is_one_time);
  if (decided_) {
    std::move(decided_).Run(setting, is_one_time);
  }
}

}  // namespace permissions

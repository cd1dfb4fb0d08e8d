// One permission a page asked for: who asked, for what, and the callback
// that hears the decision.
#ifndef COMPONENTS_PERMISSIONS_PERMISSION_REQUEST_H_
#define COMPONENTS_PERMISSIONS_PERMISSION_REQUEST_H_

#include <optional>
#include <string>
#include <utility>

#include "base/functional/callback.h"
#include "components/content_settings/core/common/content_settings.h"
#include "components/content_settings/core/common/content_settings_types.h"
#include "components/permissions/request_type.h"
#include "url/gurl.h"

namespace permissions {

class PermissionRequest {
 public:
  // Runs once with the decision: the setting (ALLOW, BLOCK, or DEFAULT when
  // the prompt was dismissed) and whether a grant holds for this visit only.
  using DecidedCallback = base::OnceCallback<void(ContentSetting, bool)>;

  PermissionRequest(const GURL& requesting_origin,
                    RequestType request_type,
                    DecidedCallback decided = DecidedCallback());
  PermissionRequest(const PermissionRequest&) = delete;
  PermissionRequest& operator=(const PermissionRequest&) = delete;
  virtual ~PermissionRequest();

  RequestType request_type() const { return request_type_; }
  const GURL& requesting_origin() const { return requesting_origin_; }
  std::optional<ContentSettingsType> GetContentSettingsType() const;
  std::u16string GetMessageTextFragment() const;
  std::u16string GetPermissionNameTextFragment() const;

  // The page's own labels for the allow-always and block answers, when it
  // gave any.
  const std::optional<std::u16string>& GetAllowAlwaysText() const {
    return allow_always_text_;
  }
  const std::optional<std::u16string>& GetBlockText() const {
    return block_text_;
  }
  void set_allow_always_text(std::u16string text) {
    allow_always_text_ = std::move(text);
  }
  void set_block_text(std::u16string text) { block_text_ = std::move(text); }

  // Raised by the page's permission element (the prompt anchored to it).
  bool IsEmbeddedPermissionElementInitiated() const { return embedded_; }
  void set_embedded_permission_element_initiated(bool embedded) {
    embedded_ = embedded;
  }

  // The decision made, once there is one: the setting and whether a grant
  // holds for this visit only.
  const std::optional<std::pair<ContentSetting, bool>>& decision() const {
    return decision_;
  }

  void PermissionGranted(bool is_one_time);
  void PermissionDenied();
  void Cancelled();

 private:
  void Decide(ContentSetting setting, bool is_one_time);

  const GURL requesting_origin_;
  const RequestType request_type_;
  DecidedCallback decided_;
  std::optional<std::u16string> allow_always_text_;
  std::optional<std::u16string> block_text_;
  bool embedded_ = false;
  std::optional<std::pair<ContentSetting, bool>> decision_;
};

}  // namespace permissions

#endif  // COMPONENTS_PERMISSIONS_PERMISSION_REQUEST_H_

// The kinds of permission a page can ask for, and what the platform knows
// of each kind: its content setting, its texts and whether it can be
// granted for one visit only.
#ifndef COMPONENTS_PERMISSIONS_REQUEST_TYPE_H_
#define COMPONENTS_PERMISSIONS_REQUEST_TYPE_H_

#include <optional>
#include <string>

#include "components/content_settings/core/common/content_settings_types.h"

namespace permissions {

enum class RequestType {
  kCameraPanTiltZoom,
  kCameraStream,
  kClipboard,
  kGeolocation,
  kKeyboardLock,
  kMicStream,
  kMidiSysex,
  kMultipleDownloads,
  kNotifications,
  kPointerLock,
  kRegisterProtocolHandler,
  kStorageAccess,
  kWindowManagement,
};

// The content setting that stores decisions on |type|; none for the kinds
// that are not stored as a site setting (protocol handlers).
std::optional<ContentSettingsType> RequestTypeToContentSettingsType(
    RequestType type);

// The kind's phrase in a prompt's list ("Use your camera").
std::u16string GetMessageTextFragment(RequestType type);
// The kind's short name ("camera").
std::u16string GetPermissionNameTextFragment(RequestType type);

}  // namespace permissions

#endif  // COMPONENTS_PERMISSIONS_REQUEST_TYPE_H_

/*
 * Maps each request type to its content setting and to two texts for the user. The three functions
 * are independent switches over the same enum, so a new type needs a case in each of them. Their
 * fallbacks after the switch are an empty optional or an empty text.
 */
#include "components/permissions/request_type.h"

namespace permissions {

std::optional<ContentSettingsType> RequestTypeToContentSettingsType(
    RequestType type) {
  switch (type) {
    case RequestType::kCameraPanTiltZoom:
      return ContentSettingsType::CAMERA_PAN_TILT_ZOOM;
    case RequestType::kCameraStream:
      return ContentSettingsType::MEDIASTREAM_CAMERA;
    case RequestType::kClipboard:
      return ContentSettingsType::CLIPBOARD_READ_WRITE;
    case RequestType::kGeolocation:
      return ContentSettingsType::GEOLOCATION;
    case RequestType::kMicStream:
      return ContentSettingsType::MEDIASTREAM_MIC;
    case RequestType::kMidiSysex:
      return ContentSettingsType::MIDI_SYSEX;
    case RequestType::kMultipleDownloads:
      return ContentSettingsType::AUTOMATIC_DOWNLOADS;
    case RequestType::kNotifications:
      return ContentSettingsType::NOTIFICATIONS;
    // These kinds have no content setting. The request manager therefore neither records a
    // decision on them nor counts them when it chooses an embedded prompt variant.
    case RequestType::kRegisterProtocolHandler:
    case RequestType::kKeyboardLock:
    case RequestType::kPointerLock:
      return std::nullopt;
    case RequestType::kStorageAccess:
      return ContentSettingsType::STORAGE_ACCESS;
    case RequestType::kWindowManagement:
      return ContentSettingsType::WINDOW_MANAGEMENT;
  }
  // Only a value outside the enumerators gets here, and it is treated like a kind without a
  // setting.
  return std::nullopt;
}

// Gives a capitalised phrase that says what the site would be able to do, readable as a line of
// its own. Here the two camera types differ, as one also moves the camera.
std::u16string GetMessageTextFragment(RequestType type) {
  switch (type) {
    case RequestType::kCameraPanTiltZoom:
      return u"Use and move your camera";
    case RequestType::kCameraStream:
      return u"Use your camera";
    case RequestType::kClipboard:
      return u"See text and images copied to the clipboard";
    case RequestType::kGeolocation:
      return u"Know your location";
    case RequestType::kKeyboardLock:
      return u"Use your keyboard";
    case RequestType::kPointerLock:
      return u"Use your mouse pointer";
    case RequestType::kMicStream:
      return u"Use your microphone";
    case RequestType::kMidiSysex:
      return u"Control and reprogram your MIDI devices";
    case RequestType::kMultipleDownloads:
      return u"Download multiple files";
    case RequestType::kNotifications:
      return u"Show notifications";
    case RequestType::kRegisterProtocolHandler:
      return u"Open links of this type";
    case RequestType::kStorageAccess:
      return u"Use cookies and site data";
    case RequestType::kWindowManagement:
      return u"Manage windows on all your displays";
  }
  return std::u16string();
}

// Gives a bare noun to be set into a sentence: with kPreviouslyGrantedTitle, "camera" becomes "You
// allowed this site to use your camera".
std::u16string GetPermissionNameTextFragment(RequestType type) {
  switch (type) {
    // Both camera types share one name, so a title built from it does not tell them apart.
    case RequestType::kCameraPanTiltZoom:
    case RequestType::kCameraStream:
      return u"camera";
    case RequestType::kClipboard:
      return u"clipboard";
    case RequestType::kGeolocation:
      return u"location";
    case RequestType::kKeyboardLock:
      return u"keyboard";
    case RequestType::kPointerLock:
      return u"mouse pointer";
    case RequestType::kMicStream:
      return u"microphone";
    case RequestType::kMidiSysex:
      return u"MIDI devices";
    case RequestType::kMultipleDownloads:
      return u"automatic downloads";
    case RequestType::kNotifications:
      return u"notifications";
    case RequestType::kRegisterProtocolHandler:
      return u"link handling";
    case RequestType::kStorageAccess:
      return u"cookies";
    case RequestType::kWindowManagement:
      return u"window management";
  }
  // An empty name would leave a gap where a title has its placeholder; the listed types all return
  // a text above.
  return std::u16string();
}

}  // namespace permissions

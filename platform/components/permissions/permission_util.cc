/*
 * Answers from a fixed list which permission kinds can be granted for one visit; a kind not
 * listed, including one added later, gets false.
 */
#include "components/permissions/permission_util.h"

namespace permissions {

bool PermissionUtil::DoesSupportTemporaryGrants(ContentSettingsType type) {
  switch (type) {
    case ContentSettingsType::GEOLOCATION:
    case ContentSettingsType::MEDIASTREAM_MIC:
    case ContentSettingsType::MEDIASTREAM_CAMERA:
    case ContentSettingsType::CAMERA_PAN_TILT_ZOOM:
    case ContentSettingsType::MIDI_SYSEX:
    case ContentSettingsType::WINDOW_MANAGEMENT:
      return true;
    default:
      return false;
  }
}

}  // namespace permissions

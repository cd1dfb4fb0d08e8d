// Helpers around the Mac's system services.
#ifndef BASE_MAC_MAC_UTIL_H_
#define BASE_MAC_MAC_UTIL_H_

#include <vector>

namespace base::mac {

enum class SystemSettingsPane {
  kPrivacySecurity_ScreenRecording,
  kPrivacySecurity_Bluetooth,
};

// Opens the pane in System Settings (here: records the request).
void OpenSystemSettingsPane(SystemSettingsPane pane);
std::vector<SystemSettingsPane>& GetOpenedSystemSettingsPanesForTesting();

}  // namespace base::mac

#endif  // BASE_MAC_MAC_UTIL_H_

// Stands in for the operating system's permissions in tests: each kind's
// system state is set by the test, the system dialog waits until the test
// answers it, and the settings panes opened are recorded. Installed while
// it lives.
#ifndef CHROME_BROWSER_PERMISSIONS_SYSTEM_TEST_FAKE_SYSTEM_PERMISSION_SETTINGS_H_
#define CHROME_BROWSER_PERMISSIONS_SYSTEM_TEST_FAKE_SYSTEM_PERMISSION_SETTINGS_H_

#include <map>
#include <vector>

#include "chrome/browser/permissions/system/system_permission_settings.h"

class FakeSystemPermissionSettings
    : public system_permission_settings::Platform {
 public:
  enum class State { kAllowed, kNotDetermined, kDenied };

  FakeSystemPermissionSettings();
  FakeSystemPermissionSettings(const FakeSystemPermissionSettings&) = delete;
  FakeSystemPermissionSettings& operator=(const FakeSystemPermissionSettings&) =
      delete;
  ~FakeSystemPermissionSettings() override;

  void SetState(ContentSettingsType type, State state) {
    states_[type] = state;
  }
  // Answers the system dialog of |type|: its state becomes |state| and the
  // waiting callbacks run.
  void AnswerRequest(ContentSettingsType type, State state);

  const std::vector<ContentSettingsType>& requested() const {
    return requested_;
  }
  const std::vector<ContentSettingsType>& opened_settings() const {
    return opened_settings_;
  }

  // system_permission_settings::Platform:
  bool CanPrompt(ContentSettingsType type) override;
  bool IsDenied(ContentSettingsType type) override;
  void Request(ContentSettingsType type, base::OnceClosure done) override;
  void OpenSystemSettings(content::WebContents* contents,
                          ContentSettingsType type) override;

 private:
  State StateOf(ContentSettingsType type) const;

  std::map<ContentSettingsType, State> states_;
  std::multimap<ContentSettingsType, base::OnceClosure> pending_;
  std::vector<ContentSettingsType> requested_;
  std::vector<ContentSettingsType> opened_settings_;
};

#endif  // CHROME_BROWSER_PERMISSIONS_SYSTEM_TEST_FAKE_SYSTEM_PERMISSION_SETTINGS_H_

// Stands in for the operating system's permissions and the site settings
// in tests: each kind's system state and site setting are set by the test,
// the system dialog waits until the test answers it, and the settings pane
// opened is recorded. Installed while it lives.
#ifndef CHROME_BROWSER_PERMISSIONS_SYSTEM_TEST_FAKE_SYSTEM_PERMISSION_SETTINGS_H_
#define CHROME_BROWSER_PERMISSIONS_SYSTEM_TEST_FAKE_SYSTEM_PERMISSION_SETTINGS_H_

#include <map>
#include <vector>

#include "chrome/browser/permissions/system/system_permission_settings.h"
#include "components/permissions/permissions_client.h"

class FakeSystemPermissionSettings
    : public system_permission_settings::Platform,
      public permissions::PermissionsClient {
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
  void SetSiteSetting(ContentSettingsType type,
                      ContentSetting setting,
                      bool managed = false);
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

  // permissions::PermissionsClient:
  ContentSetting GetSetting(content::WebContents* contents,
                            const GURL& origin,
                            ContentSettingsType type) override;
  bool IsManaged(content::WebContents* contents,
                 const GURL& origin,
                 ContentSettingsType type) override;
  bool IsSystemDenied(ContentSettingsType type) override;
  bool CanSystemPrompt(ContentSettingsType type) override;

 private:
  State StateOf(ContentSettingsType type) const;

  std::map<ContentSettingsType, State> states_;
  std::map<ContentSettingsType, std::pair<ContentSetting, bool>> settings_;
  std::multimap<ContentSettingsType, base::OnceClosure> pending_;
  std::vector<ContentSettingsType> requested_;
  std::vector<ContentSettingsType> opened_settings_;
};

#endif  // CHROME_BROWSER_PERMISSIONS_SYSTEM_TEST_FAKE_SYSTEM_PERMISSION_SETTINGS_H_

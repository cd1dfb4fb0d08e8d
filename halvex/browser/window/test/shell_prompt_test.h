// A fixture for the permission prompt and page request tests: shell-window
// tabs whose request managers make the product's prompts as the platform's
// prompt factory does, the system's permissions faked, and requests that
// record their decision.
#ifndef HALVEX_BROWSER_WINDOW_TEST_SHELL_PROMPT_TEST_H_
#define HALVEX_BROWSER_WINDOW_TEST_SHELL_PROMPT_TEST_H_

#include <memory>
#include <optional>
#include <vector>

#include "base/callback_list.h"
#include "chrome/browser/permissions/system/test/fake_system_permission_settings.h"
#include "components/content_settings/core/browser/host_content_settings_map.h"
#include "components/content_settings/core/common/content_settings.h"
#include "components/permissions/permission_request.h"
#include "components/permissions/permission_request_manager.h"
#include "halvex/browser/window/test/shell_tab_test_util.h"

namespace halvex {

// What a request was told.
struct RecordedDecision {
  bool decided = false;
  ContentSetting setting = CONTENT_SETTING_DEFAULT;
  bool one_time = false;
};

class ShellPromptTest : public ShellTabTest {
 protected:
  ShellPromptTest();
  ~ShellPromptTest() override;

  // A tab at https://<name>.test/ in a shell window.
  content::WebContents* AddShellTab(const std::string& name = "a");
  permissions::PermissionRequestManager* ManagerOf(
      content::WebContents* contents);

  // A request of |type| from the tab's page; its decision goes to the
  // returned record.
  std::unique_ptr<permissions::PermissionRequest> MakeRequest(
      content::WebContents* contents,
      permissions::RequestType type,
      bool from_element = false);
  // The user's (or with |managed| an administrator's) setting of |type| for
  // the test's sites, https://a.test/ to https://d.test/.
  void SetSiteSetting(ContentSettingsType type,
                      ContentSetting setting,
                      bool managed = false);
  HostContentSettingsMap* settings_map();

  // Adds one group of requests to the tab's manager.
  void Request(content::WebContents* contents,
               std::vector<permissions::RequestType> types,
               bool from_element = false,
               std::optional<permissions::QuietUiReason> quiet = std::nullopt);

  // The tabs whose changed notices ran, in order.
  std::vector<content::WebContents*> permission_notices_;
  std::vector<content::WebContents*> page_request_notices_;
  std::vector<std::unique_ptr<RecordedDecision>> decisions_;
  FakeSystemPermissionSettings system_;

 private:
  base::CallbackListSubscription permission_subscription_;
  base::CallbackListSubscription page_request_subscription_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_TEST_SHELL_PROMPT_TEST_H_

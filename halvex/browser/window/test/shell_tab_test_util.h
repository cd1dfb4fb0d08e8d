// A fixture for the placeholder-tab and routing tests: a profile on mock
// time, the shell window fakes installed, and browsers whose tabs are
// named by the host of their address ("a" for https://a.test/, "P" for the
// placeholder).
#ifndef HALVEX_BROWSER_WINDOW_TEST_SHELL_TAB_TEST_UTIL_H_
#define HALVEX_BROWSER_WINDOW_TEST_SHELL_TAB_TEST_UTIL_H_

#include <memory>
#include <string>

#include "base/test/task_environment.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/test/base/testing_profile.h"
#include "gtest/gtest.h"
#include "halvex/browser/window/test/fake_shell_browser_window.h"
#include "halvex/browser/window/test/fake_shell_routing_handler.h"

class GURL;
class TabStripModel;

namespace content {
class WebContents;
}

namespace halvex {

// https://<name>.test/
GURL TabUrl(const std::string& name);

class ShellTabTest : public testing::Test {
 public:
  // The strip as names, the active tab marked with "*": "a P* b".
  static std::string Describe(const TabStripModel* tab_strip);
  static std::string NameOf(content::WebContents* contents);

 protected:
  ShellTabTest();
  ~ShellTabTest() override;

  void TearDown() override;

  // A shown browser of the profile (or of its off-the-record profile).
  Browser* CreateBrowser(Browser::Type type = Browser::TYPE_NORMAL,
                         bool off_the_record = false);
  // Opens https://<name>.test/ (or the placeholder for "P") at the end;
  // |space| becomes the tab's space id when given.
  content::WebContents* AddTab(Browser* browser,
                               const std::string& name,
                               bool foreground = true,
                               const std::string& space = std::string());
  // One tab per letter of |names| ("aPb"); the last one is active.
  Browser* CreateBrowserWithTabs(const std::string& names,
                                 Browser::Type type = Browser::TYPE_NORMAL);

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  TestingProfile profile_;
  // Null in tests that run without the shell window.
  std::unique_ptr<FakeShellWindowFactory> shell_windows_ =
      std::make_unique<FakeShellWindowFactory>();
  FakeShellRoutingHandler routing_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_TEST_SHELL_TAB_TEST_UTIL_H_

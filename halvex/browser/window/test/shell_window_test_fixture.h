// A fixture for tests of shell windows holding real browsers: a profile in
// a temporary user-data folder on mock time, the recording bridges and
// neighbours (with a test library over the same folder), and a window
// factory that places each new browser as the placement chooses.
#ifndef HALVEX_BROWSER_WINDOW_TEST_SHELL_WINDOW_TEST_FIXTURE_H_
#define HALVEX_BROWSER_WINDOW_TEST_SHELL_WINDOW_TEST_FIXTURE_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files/scoped_temp_dir.h"
#include "base/test/scoped_path_override.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/test/base/test_browser_environment.h"
#include "gtest/gtest.h"
#include "halvex/browser/ui/mac/test/fake_shell_mac_views.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_call_log.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/test/fake_shell_window_neighbours.h"

class GURL;
class Profile;
class TabStripModel;

namespace content {
class WebContents;
}

namespace halvex {

struct ShellPlacement;

// The strip as the first label of each tab's host ("P" for the
// placeholder), split halves joined by "|", the active tab marked "*":
// "a|b* P".
std::string DescribeShellStrip(TabStripModel* tabs);

class ShellWindowTestBase : public testing::Test {
 protected:
  ShellWindowTestBase();
  ~ShellWindowTestBase() override;

  void SetUp() override;
  void TearDown() override;

  // A browser of `profile` (the environment's when null) placed by the
  // pending target: in `window` (a new window when null) showing `space`.
  ShellBrowserWindow* CreateAdapter(ShellWindow* window,
                                    const std::string& space,
                                    Profile* profile = nullptr);
  // Opens `url` in a new foreground tab of `adapter`'s browser, in `space`
  // when given.
  content::WebContents* AddTab(ShellBrowserWindow* adapter,
                               const GURL& url,
                               const std::string& space = std::string());
  // Closes the adapter's browser alone, as Close does for one of several.
  static void CloseAlone(ShellBrowserWindow* adapter);
  // Closes every browser of the test's windows and destroys the windows.
  void CloseAllWindows();

  LibraryModel& library() { return *neighbours_->library(); }
  Profile* profile() { return env_->profile(); }
  void RunUntilIdle() { env_->task_environment().RunUntilIdle(); }
  base::test::TaskEnvironment& task_environment() {
    return env_->task_environment();
  }

  base::ScopedTempDir temp_;
  ShellCallLog log_;
  ShellCallLog stub_log_;
  ScopedShellCallLog stub_log_installed_{&stub_log_};
  FakeShellBridges bridges_;
  ScopedFakeShellMacViews fake_views_{&log_, &bridges_};
  std::optional<base::ScopedPathOverride> user_data_;
  std::unique_ptr<TestBrowserEnvironment> env_;
  std::unique_ptr<FakeShellWindowNeighbours> neighbours_;
  std::vector<std::unique_ptr<ShellWindow>> windows_;

 private:
  ShellBrowserWindow* Create(std::unique_ptr<Browser>& browser,
                             const ShellPlacement& placement);
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_TEST_SHELL_WINDOW_TEST_FIXTURE_H_

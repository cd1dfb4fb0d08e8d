// What the tests and benchmarks of the per-browser adapter stand on: a
// profile over a temporary user-data folder on mock time, the recording
// neighbours and views, and a window factory that places each new browser
// by its placement in a real shell window (owned here) through a real
// adapter. ShellAdapterTest is the same as a test fixture.
#ifndef HALVEX_BROWSER_WINDOW_TEST_SHELL_ADAPTER_HARNESS_H_
#define HALVEX_BROWSER_WINDOW_TEST_SHELL_ADAPTER_HARNESS_H_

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
#include "halvex/browser/window/shell_call_log.h"
#include "halvex/browser/window/test/fake_shell_window_neighbours.h"

namespace halvex {

class ShellBrowserWindow;
class ShellWindow;
struct ShellPlacement;

class ShellAdapterHarness {
 public:
  using Entries = std::vector<std::string>;

  ShellAdapterHarness();
  ShellAdapterHarness(const ShellAdapterHarness&) = delete;
  ShellAdapterHarness& operator=(const ShellAdapterHarness&) = delete;
  virtual ~ShellAdapterHarness();

  // The shell windows' answer to the window factory: the browser joins the
  // chosen window or a new one, through its adapter.
  ShellBrowserWindow* Create(std::unique_ptr<Browser>& browser,
                             const ShellPlacement& placement);

  ShellBrowserWindow* CreateAdapter(Browser::Type type = Browser::TYPE_NORMAL);
  ShellBrowserWindow* CreateAdapterInNewWindow();

  // Closes the adapter's browser alone, as Close does for one of several.
  static void CloseAlone(ShellBrowserWindow* adapter);
  // Closes every browser of every window made here, and the windows.
  void CloseAllWindows();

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
};

class ShellAdapterTest : public testing::Test, public ShellAdapterHarness {};

// Keeps several browsers of one profile apart in one window for its
// lifetime (the window merges them otherwise).
class ScopedBrowserMergeOff {
 public:
  ScopedBrowserMergeOff();
  ScopedBrowserMergeOff(const ScopedBrowserMergeOff&) = delete;
  ScopedBrowserMergeOff& operator=(const ScopedBrowserMergeOff&) = delete;
  ~ScopedBrowserMergeOff();
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_TEST_SHELL_ADAPTER_HARNESS_H_

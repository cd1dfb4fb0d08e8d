/*
 * Sets up the global state a shell window needs, then routes Browser::Create through a factory
 * that ends in Create. The constructor's steps build on each other and the destructor undoes them
 * roughly in reverse.
 */
#include "halvex/browser/window/test/shell_adapter_harness.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/common/chrome_paths.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/shell_window_layout.h"
#include "halvex/browser/window/shell_window_placement.h"

namespace halvex {

ShellAdapterHarness::ShellAdapterHarness() {
  CHECK(temp_.CreateUniqueTempDir());
  // The path override precedes the environment and neighbours, so a user-data lookup made by
  // either lands in the temporary folder.
  user_data_.emplace(chrome::DIR_USER_DATA, temp_.GetPath());
  ResetShellWindowLayoutForTesting();
  ClearPendingBrowserTarget();
  env_ = std::make_unique<TestBrowserEnvironment>(
      temp_.GetPath().Append("Default"));
  neighbours_ =
      std::make_unique<FakeShellWindowNeighbours>(&log_, temp_.GetPath());
  SetShellBrowserWindowFactoryForTesting(base::BindRepeating(
      &ShellAdapterHarness::Create, base::Unretained(this)));
  env_->task_environment().RunUntilIdle();
}

ShellAdapterHarness::~ShellAdapterHarness() {
  // The factory holds this object unretained, so it is replaced before teardown begins. Windows
  // then close while the neighbours they call are still there.
  SetShellBrowserWindowFactoryForTesting(ShellBrowserWindowFactory());
  CloseAllWindows();
  neighbours_.reset();
  env_.reset();
  ClearPendingBrowserTarget();
  ResetShellWindowLayoutForTesting();
}

void ShellAdapterHarness::CloseAllWindows() {
  for (const std::unique_ptr<ShellWindow>& window : windows_) {
    // The loop ends because deleting an adapter takes it off the window's list.
    while (!window->browser_windows().empty()) {
      CloseAlone(window->browser_windows().back());
    }
  }
  windows_.clear();
  env_->task_environment().RunUntilIdle();
}

ShellBrowserWindow* ShellAdapterHarness::Create(
    std::unique_ptr<Browser>& browser,
    const ShellPlacement& placement) {
  ShellWindow* window = placement.window;
  if (!window) {
    windows_.push_back(std::make_unique<ShellWindow>(
        browser.get(), placement.new_window_key, placement.new_window_kind));
    window = windows_.back().get();
  }
  // The adapter takes the browser, leaving the caller's pointer empty, and nothing here owns the
  // adapter: CloseAlone deletes it.
  return new ShellBrowserWindow(std::move(browser), window, placement.space_id);
}

ShellBrowserWindow* ShellAdapterHarness::CreateAdapter(Browser::Type type) {
  Browser* browser = Browser::Create(
      Browser::CreateParams(type, env_->profile(), /*user_gesture=*/true));
  return ShellBrowserWindow::FromBrowser(browser);
}

ShellBrowserWindow* ShellAdapterHarness::CreateAdapterInNewWindow() {
  // The target must be pending before CreateAdapter, since placement is settled while the browser
  // is being created.
  SetPendingBrowserTarget(nullptr, /*new_window=*/true, "sp_new");
  return CreateAdapter();
}

// static
void ShellAdapterHarness::CloseAlone(ShellBrowserWindow* adapter) {
  adapter->browser()->OnWindowClosing();
  adapter->browser()->tab_strip_model()->CloseAllTabs();
  delete adapter;
}

ScopedBrowserMergeOff::ScopedBrowserMergeOff() {
  ShellWindow::SetBrowserMergeEnabledForTesting(false);
}

// Sets merging on rather than restoring an earlier value, so scopes must not nest.
ScopedBrowserMergeOff::~ScopedBrowserMergeOff() {
  ShellWindow::SetBrowserMergeEnabledForTesting(true);
}

}  // namespace halvex

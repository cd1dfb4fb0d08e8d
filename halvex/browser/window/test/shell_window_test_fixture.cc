/*
 * Runs real shell windows in a test, with a temporary user-data folder and recording neighbours
 * around them. CreateAdapter leaves a pending target and creates a browser; the factory installed
 * by SetUp then leads to Create, which picks or makes the window. The fixture owns the windows,
 * while adapters are deleted by CloseAlone. Several settings here are process-wide, so TearDown
 * resets them.
 */
#include "halvex/browser/window/test/shell_window_test_fixture.h"

#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "chrome/browser/ui/tab_helpers.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/common/chrome_paths.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/ui/mac/shell_native_widget_mac.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_window_layout.h"
#include "halvex/browser/window/shell_window_placement.h"
#include "url/gurl.h"

namespace halvex {

std::string DescribeShellStrip(TabStripModel* tabs) {
  std::string text;
  for (int i = 0; i < tabs->count(); ++i) {
    content::WebContents* page = tabs->GetWebContentsAt(i);
    // Looks to the left only, so the bar is written once, before the second page of a pair: a,
    // then b split with an active c, reads "a b|c*".
    const bool joined =
        i > 0 && tabs->GetSplitPartner(i) == tabs->GetWebContentsAt(i - 1);
    if (i > 0) {
      text += joined ? "|" : " ";
    }
    const std::string host = page->GetVisibleURL().host();
    text += IsShellEmptyTab(page) ? "P" : host.substr(0, host.find('.'));
    if (i == tabs->active_index()) {
      text += "*";
    }
  }
  return text;
}

ShellWindowTestBase::ShellWindowTestBase() = default;
ShellWindowTestBase::~ShellWindowTestBase() = default;

void ShellWindowTestBase::SetUp() {
  // The update driver and the app-icon watcher are process-wide and would
  // outlive the test's preferences; windows here start neither.
  ShellWindowStartFunctions no_starts;
  no_starts.start_app_icon_updates = base::DoNothing();
  no_starts.start_shell_updater = base::DoNothing();
  SetShellWindowStartFunctionsForTesting(no_starts);
  ASSERT_TRUE(temp_.CreateUniqueTempDir());
  // The user-data path is redirected before the environment starts, so nothing that looks it up
  // from then on lands outside the temporary folder.
  user_data_.emplace(chrome::DIR_USER_DATA, temp_.GetPath());
  // Layout and pending target are process-wide too; clearing them keeps an earlier test's values
  // out of this one.
  ResetShellWindowLayoutForTesting();
  ClearPendingBrowserTarget();
  env_ = std::make_unique<TestBrowserEnvironment>(
      temp_.GetPath().Append("Default"));
  neighbours_ =
      std::make_unique<FakeShellWindowNeighbours>(&log_, temp_.GetPath());
  // Unretained holds because TearDown replaces this factory before the fixture is destroyed.
  SetShellBrowserWindowFactoryForTesting(base::BindRepeating(
      &ShellWindowTestBase::Create, base::Unretained(this)));
  RunUntilIdle();
  ASSERT_TRUE(library().loaded());
}

void ShellWindowTestBase::TearDown() {
  // The order matters: first no new window can come through this fixture, then the open ones close
  // while the neighbours and the profile still exist, and then those go.
  SetShellBrowserWindowFactoryForTesting(ShellBrowserWindowFactory());
  CloseAllWindows();
  neighbours_.reset();
  env_.reset();
  ClearPendingBrowserTarget();
  ResetShellWindowLayoutForTesting();
  SetShellWindowStartFunctionsForTesting(ShellWindowStartFunctions());
}

ShellBrowserWindow* ShellWindowTestBase::Create(
    std::unique_ptr<Browser>& browser,
    const ShellPlacement& placement) {
  ShellWindow* window = placement.window;
  // A placement without a window means a new one, kept in windows_. It sees the browser through a
  // plain pointer, since ownership moves to the adapter only in the last line.
  if (!window) {
    windows_.push_back(std::make_unique<ShellWindow>(
        browser.get(), placement.new_window_key, placement.new_window_kind));
    window = windows_.back().get();
  }
  return new ShellBrowserWindow(std::move(browser), window, placement.space_id);
}

ShellBrowserWindow* ShellWindowTestBase::CreateAdapter(ShellWindow* window,
                                                       const std::string& space,
                                                       Profile* profile) {
  // The target must be set before Browser::Create, because the adapter is made during that call
  // and takes its window and space from it.
  SetPendingBrowserTarget(window, /*new_window=*/!window, space);
  Browser* browser = Browser::Create(Browser::CreateParams(
      Browser::TYPE_NORMAL, profile ? profile : env_->profile(),
      /*user_gesture=*/true));
  return ShellBrowserWindow::FromBrowser(browser);
}

content::WebContents* ShellWindowTestBase::AddTab(ShellBrowserWindow* adapter,
                                                  const GURL& url,
                                                  const std::string& space) {
  if (space.empty()) {
    return chrome::AddTabAt(adapter->browser(), url, -1, /*foreground=*/true);
  }
  // A page opened for a space carries the space's id into the strip.
  Browser* browser = adapter->browser();
  std::unique_ptr<content::WebContents> contents = content::WebContents::Create(
      content::WebContents::CreateParams(browser->profile()));
  // The plain pointer is taken now because ownership moves to the strip below.
  content::WebContents* raw = contents.get();
  TabHelpers::AttachTabHelpers(raw);
  // Set before the insertion, so strip observers already find the space id when the tab appears.
  SetTabSpaceId(raw, space);
  raw->GetController().LoadURLWithParams(
      content::NavigationController::LoadURLParams(url));
  TabStripModel* tabs = browser->tab_strip_model();
  tabs->InsertWebContentsAt(
      tabs->count(), std::move(contents),
      TabStripModel::ADD_ACTIVE | TabStripModel::ADD_INHERIT_OPENER);
  return raw;
}

void ShellWindowTestBase::CloseAllWindows() {
  for (const std::unique_ptr<ShellWindow>& window : windows_) {
    // The list is read afresh in each round, since deleting an adapter changes it; an iterator
    // into it would not survive.
    while (!window->browser_windows().empty()) {
      CloseAlone(window->browser_windows().back());
    }
  }
  // Windows go after their adapters, which were built with a pointer to them.
  windows_.clear();
  RunUntilIdle();
}

// static
void ShellWindowTestBase::CloseAlone(ShellBrowserWindow* adapter) {
  // The browser is reached through the adapter, so the adapter is deleted last, when its strip is
  // empty. The caller's pointer is dead afterwards.
  adapter->browser()->OnWindowClosing();
  adapter->browser()->tab_strip_model()->CloseAllTabs();
  delete adapter;
}

}  // namespace halvex

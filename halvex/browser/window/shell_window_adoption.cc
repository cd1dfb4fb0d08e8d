// Taking a browser's adapter into the window: the tab strip observed, the
// first browser made the active one, and for a main window the window data
// written into the browser's session, the one-time session backup and the
// coalesced follow-ups.
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "chrome/browser/lifetime/browser_shutdown.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_session_backup.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/shell_window_neighbours.h"
#include "halvex/browser/window/shell_window_placement.h"

namespace halvex {

void ShellWindow::AddBrowserWindow(ShellBrowserWindow* adapter) {
  browser_windows_.push_back(adapter);
  Browser* browser = adapter->browser();
  browser->tab_strip_model()->AddObserver(this);
  // The platform's Show follows; nothing is activated here.
  if (!active_browser_window_) {
    active_browser_window_ = adapter;
  }
  if (is_popup()) {
    return;
  }
  UpdateDownloads();
  // The session service knows the browser's window only once its creation
  // is over.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE,
      base::BindOnce(&ShellWindow::WriteSessionData, weak_factory_.GetWeakPtr(),
                     browser->session_id()));
  LibraryModel* library = ShellWindowNeighbours::Get()->GetLibrary();
  if (library && library->loaded()) {
    ResolveSharedSpaces();
  }
  UpdateSpaceRows();
  BackUpSessionsOnce(browser->profile());
  ScheduleEmptyTabCleanup();
  ScheduleBrowserMerge();
  OpenWaitingLinksSoon();
}

void ShellWindow::RemoveBrowserWindow(ShellBrowserWindow* adapter) {
  adapter->browser()->tab_strip_model()->RemoveObserver(this);
  std::erase(browser_windows_, adapter);
  std::erase(leaving_browser_windows_, adapter);
  if (fullscreen_browser_window_ == adapter) {
    fullscreen_browser_window_ = nullptr;
  }
  const bool private_reset =
      private_resetting_ && adapter->space_id() == kPrivateSpaceId;
  if (active_browser_window_ == adapter) {
    active_browser_window_ = nullptr;
    if (!private_reset && !browser_shutdown::IsTryingToQuit() &&
        !browser_windows_.empty()) {
      ActivateBrowser(browser_windows_.front(), widget_->IsActive());
    }
  }
  UpdateSpaceRows();
  if (!browser_windows_.empty() || private_reset) {
    return;
  }
  // Empty: hidden until its owner lets it go.
  widget_->Hide();
}

void ShellWindow::OpenNewWindow(Profile* profile, const std::string& space_id) {
  if (!profile) {
    return;
  }
  Browser* browser = nullptr;
  {
    // Emptied again however the creation ends.
    ScopedPendingBrowserTarget pending(nullptr, /*new_window=*/true, space_id);
    browser = Browser::Create(Browser::CreateParams(profile,
                                                    /*user_gesture=*/true));
  }
  if (browser) {
    EnsureShellEmptyTab(browser, /*activate=*/true);
  }
}

void ShellWindow::ScheduleEmptyTabCleanup() {
  if (is_popup() || empty_tab_cleanup_posted_) {
    return;
  }
  empty_tab_cleanup_posted_ = true;
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&ShellWindow::RunEmptyTabCleanup,
                                weak_factory_.GetWeakPtr()));
}

void ShellWindow::RunEmptyTabCleanup() {
  empty_tab_cleanup_posted_ = false;
  if (closing_) {
    return;
  }
  CleanUpEmptyTabs();
}

}  // namespace halvex

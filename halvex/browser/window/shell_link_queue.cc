#include "halvex/browser/window/shell_link_queue.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/no_destructor.h"
#include "base/task/sequenced_task_runner.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/page_navigator.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_session_restore.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/shell_window_neighbours.h"
#include "ui/views/widget/widget.h"

namespace halvex {

namespace {

std::vector<GURL>& WaitingLinks() {
  static base::NoDestructor<std::vector<GURL>> links;
  return *links;
}

ShellWindow* FirstMainWindow() {
  const std::vector<ShellWindow*> windows =
      ShellWindow::GetMainWindowsWithBrowsers();
  return windows.empty() ? nullptr : windows.front();
}

ShellWindow* ShellWindowOf(Browser* browser) {
  ShellBrowserWindow* adapter =
      browser ? ShellBrowserWindow::FromBrowser(browser) : nullptr;
  return adapter ? adapter->GetShellWindow() : nullptr;
}

}  // namespace

// static
bool ShellLinkQueue::Queue(const std::vector<GURL>& links) {
  // Links wait only for a window that can come: with no shell windows in
  // this process the caller opens them as tabs.
  if (links.empty() || (!HasShellWindow() && !CanCreateShellBrowserWindows())) {
    return false;
  }
  std::vector<GURL>& waiting = WaitingLinks();
  waiting.insert(waiting.end(), links.begin(), links.end());
  OpenWaiting();
  return true;
}

// static
bool ShellLinkQueue::HasShellWindow() {
  return FirstMainWindow() != nullptr;
}

// static
void ShellLinkQueue::OpenSoon() {
  if (WaitingLinks().empty()) {
    return;
  }
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&ShellLinkQueue::OpenWaiting));
}

// static
ShellWindow* ShellLinkQueue::GetReadyWindow() {
  ShellWindow* window = FirstMainWindow();
  // A closing window would take the links with it.
  if (!window || !window->active_browser_window() || window->closing() ||
      IsShellSessionRestoreRunning()) {
    return nullptr;
  }
  LibraryModel* library = ShellWindowNeighbours::Get()->GetLibrary();
  if (!library || !library->loaded()) {
    return nullptr;
  }
  return window;
}

// static
void ShellLinkQueue::OpenWaiting() {
  if (WaitingLinks().empty()) {
    return;
  }
  ShellWindow* window = GetReadyWindow();
  if (!window) {
    VLOG(1) << "halvex: " << WaitingLinks().size()
            << " link(s) wait for a shell window";
    return;
  }
  // Taken out before they open: whatever opening them runs finds the queue
  // empty, so no link opens twice.
  std::vector<GURL> links = std::exchange(WaitingLinks(), {});
  LOG(INFO) << "halvex: " << links.size()
            << " waiting link(s) open in the Temporary Box";
  base::WeakPtr<ShellWindow> weak_window = window->GetWeakPtr();
  window->OpenInBox(links);
  if (weak_window) {
    weak_window->ShowTemporaryBoxTip();
  }
}

// static
void ShellLinkQueue::ActivateContents(Browser* browser,
                                      content::WebContents* page) {
  ShellWindow* window = ShellWindowOf(browser);
  if (!window) {
    return;
  }
  base::WeakPtr<ShellWindow> weak_window = window->GetWeakPtr();
  // A page activated from picture-in-picture, or just after leaving it,
  // comes forward in the box.
  if (window->IsInPictureInPicture(page)) {
    window->ShowBoxPageForContents(page);
  }
  if (!weak_window) {
    return;
  }
  views::Widget* widget = weak_window->widget();
  // The widget refuses activation while it is hidden or closed.
  if (widget && widget->GetNativeWindow()) {
    widget->Activate();
  }
}

// static
bool ShellLinkQueue::OpenNewWindow(Browser* browser,
                                   const content::OpenURLParams& params) {
  // A form's POST goes to the platform's own new window, which sends the
  // body; the box would load the address without it.
  if (params.post_data) {
    return false;
  }
  ShellWindow* window = ShellWindowOf(browser);
  if (!window) {
    return false;
  }
  // The box refuses what the platform's own new window refuses.
  if (!content::NavigationController::IsAllowedFromInitiator(
          content::NavigationController::LoadURLParams(params),
          browser->profile())) {
    return false;
  }
  return window->OpenLinkInBox(params.url);
}

// static
const std::vector<GURL>& ShellLinkQueue::GetWaitingForTesting() {
  return WaitingLinks();
}

// static
void ShellLinkQueue::ClearForTesting() {
  WaitingLinks().clear();
}

}  // namespace halvex

// Taking a browser's adapter into the window: the tab strip observed, the
// first browser made the active one, and for a main window the window data
// written into the browser's session, the one-time session backup and the
// coalesced follow-ups.
#include <algorithm>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "chrome/browser/lifetime/browser_shutdown.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/unload_controller.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/ui/mac/shell_page_overlay_bridge.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_devtools_dock.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_extensions_toolbar.h"
#include "halvex/browser/window/shell_session_backup.h"
#include "halvex/browser/window/shell_session_restore.h"
#include "halvex/browser/window/shell_status_bubble.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/shell_window_neighbours.h"
#include "halvex/browser/window/shell_window_placement.h"
#include "halvex/browser/window/shell_window_views.h"
#include "ui/views/controls/webview/web_view.h"

namespace halvex {

// Takes browsers into a shell window, switches between them and lets them go, ending the window
// once no browser is left. The window observes the tab strip of each adopted browser and shows one
// browser at a time, the one in active_browser_window_. ActivateBrowser makes the switch: it parks
// the browser shown before on a placeholder tab, then hands the new active page to
// ShowActiveContents, which fills the left and right panes. Removal picks a successor or hides the
// window and posts its deletion. Posted follow-ups are bound to weak pointers, so they may outlive
// the window.
void ShellWindow::AddBrowserWindow(ShellBrowserWindow* adapter) {
  browser_windows_.push_back(adapter);
  Browser* browser = adapter->browser();
  browser->tab_strip_model()->AddObserver(this);
  ObserveCommandBarProfile(browser->profile());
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
  // Shared spaces are resolved here only if the library has finished loading; an adoption before
  // that skips the step.
  if (library && library->loaded()) {
    ResolveSharedSpaces();
  }
  UpdateSpaceRows();
  BackUpSessionsOnce(browser->profile());
  ScheduleEmptyTabCleanup();
  ScheduleBrowserMerge();
  OpenWaitingLinksSoon();
}

bool ShellWindow::IsLeavingBrowserWindow(
    const ShellBrowserWindow* adapter) const {
  return std::find(leaving_browser_windows_.begin(),
                   leaving_browser_windows_.end(),
                   adapter) != leaving_browser_windows_.end();
}

// The adapter's browser must still be alive here, since its tab strip and profile are read. The
// adapter leaves browser_windows_ before the profile is forgotten and a successor is chosen, so
// neither step still finds it in the list.
void ShellWindow::RemoveBrowserWindow(ShellBrowserWindow* adapter) {
  adapter->browser()->tab_strip_model()->RemoveObserver(this);
  std::erase(browser_windows_, adapter);
  ForgetCommandBarProfileIfUnused(adapter->browser()->profile());
  std::erase(leaving_browser_windows_, adapter);
  UpdateExtensionShortcuts();
  if (fullscreen_browser_window_ == adapter) {
    fullscreen_browser_window_ = nullptr;
  }
  // While the private space is being reset, losing its browser neither activates another browser
  // nor closes the window, even if the list is now empty.
  const bool private_reset =
      private_resetting_ && adapter->space_id() == kPrivateSpaceId;
  if (active_browser_window_ == adapter) {
    // Cleared before ActivateBrowser runs, so that call sees no previous browser and does not try
    // to park the one leaving or close its popup.
    active_browser_window_ = nullptr;
    if (!private_reset && !browser_shutdown::IsTryingToQuit() &&
        !browser_windows_.empty()) {
      // The successor is the browser adopted earliest of those left. Passing the widget's own
      // active state keeps a background window from taking focus just because one of its browsers
      // closed.
      ActivateBrowser(browser_windows_.front(), widget_->IsActive());
    }
  }
  UpdateSpaceRows();
  if (!browser_windows_.empty() || private_reset) {
    return;
  }
  CloseEmptyWindowSoon();
}

void ShellWindow::CloseEmptyWindowSoon() {
  // Empty: hidden, and gone soon unless its owner keeps it; a first show
  // under way ends here. Only the weak-bound task deletes the window, once,
  // and only while it is still empty.
  first_show_timer_.Stop();
  widget_->Hide();
  // Set by Create. A window without the flag is merely hidden here and stays in memory for its
  // owner. Deletion is posted because callers such as RemoveBrowserWindow are still running inside
  // the object.
  if (owns_itself_) {
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        base::Location("CloseEmptyWindowSoon", __FILE__, __LINE__),
        base::BindOnce(&ShellWindow::DeleteIfEmpty,
                       weak_factory_.GetWeakPtr()));
  }
}

// static
ShellWindow* ShellWindow::Create(Browser* browser,
                                 const std::string& key,
                                 int kind) {
  ShellWindow* window = new ShellWindow(browser, key, kind);
  window->owns_itself_ = true;
  return window;
}

// static
void ShellWindow::DeleteIfEmpty(base::WeakPtr<ShellWindow> window) {
  // A browser adopted in between (the private space cleared) keeps it.
  if (window && window->browser_windows_.empty()) {
    delete window.get();
  }
}

// The pointer is compared, not dereferenced, so null or an adapter that was already removed gives
// false.
bool ShellWindow::IsAdoptedAndStaying(const ShellBrowserWindow* adapter) const {
  return adapter &&
         std::find(browser_windows_.begin(), browser_windows_.end(), adapter) !=
             browser_windows_.end() &&
         !IsLeavingBrowserWindow(adapter);
}

// Order matters throughout: the old browser's popup closes first, then the active pointer moves,
// then the old browser is parked, and the new page is shown after that. With show_active false, a
// hidden window may appear but is not activated by this call.
void ShellWindow::ActivateBrowser(ShellBrowserWindow* adapter,
                                  bool show_active) {
  if (!adapter || closing_) {
    return;
  }
  ShellBrowserWindow* previous = active_browser_window_;
  // The browser that stops being shown takes its extension popup and cards
  // down while it is still the one shown.
  if (previous && previous != adapter) {
    if (ShellExtensionsToolbar* toolbar =
            ShellExtensionsToolbar::FromBrowser(previous->browser())) {
      toolbar->ClosePopup();
      toolbar->CancelPrompts();
    }
  }
  // Moved before parking, because ParkBrowser may switch a tab in a strip this window observes. By
  // then the new browser already counts as the active one.
  active_browser_window_ = adapter;
  const bool switched = previous && previous != adapter;
  const bool previous_stays = IsAdoptedAndStaying(previous);
  if (switched && previous_stays && !browser_shutdown::IsTryingToQuit() &&
      !previous->browser()->unload_controller()->is_asking_to_close()) {
    // Must come before ParkBrowser. Once the placeholder is active, RememberActiveTabOfSpace would
    // erase the space's remembered tab instead of storing it.
    RememberActiveTabOfSpace(previous);
    ParkBrowser(previous);
  }
  UpdateDownloads();
  // The status of the browser shown before must not linger.
  ShellStatusBubble* bubble = adapter->status_bubble();
  mac_views_.page_overlay->SetStatus(bubble ? bubble->GetText()
                                            : std::u16string());
  // Both panes still hold the old browser's pages here, so they are told they are hidden before
  // ShowActiveContents replaces them.
  if (switched) {
    for (views::WebView* view : {left_page_view_, right_page_view_}) {
      if (content::WebContents* page = view->GetWebContents()) {
        page->WasHidden();
      }
    }
  }
  const std::string& space_id = adapter->space_id();
  // The private space is left out, so last_space_id_ keeps naming a regular space. OpenInBox
  // relies on that when a private window receives links.
  if (!space_id.empty() && space_id != kPrivateSpaceId) {
    last_space_id_ = space_id;
    if (LibraryModel* library = ShellWindowNeighbours::Get()->GetLibrary()) {
      library->SetActiveSpace(space_id);
    }
  }
  // Also true when there was no previous browser. Activating the browser already shown leaves a
  // running tab cycle and an armed private reset alone.
  if (previous != adapter) {
    EndCycleAndHideOverview();
    private_reset_armed_ = false;
    private_reset_timer_.Stop();
  }
  // Runs before the active page is read below, so a tab change made here reaches the panes.
  EnsureActiveTabInSpace(adapter);
  ShowActiveContents(
      adapter->browser()->tab_strip_model()->GetActiveWebContents());
  // A window not yet revealed goes through WaitForFirstShow; one hidden later is shown directly.
  // If it is already visible and show_active is false, its activation is left as it is.
  if (!widget_->IsVisible()) {
    if (!revealed_) {
      WaitForFirstShow(show_active);
    } else if (show_active) {
      widget_->Show();
    } else {
      widget_->ShowInactive();
    }
  } else if (show_active) {
    widget_->Activate();
  }
  if (previous_stays && previous != adapter) {
    BrowserList::NotifyBrowserNoLongerActive(previous->browser());
  }
  // A switch inside a background window does not make its browser the last active one.
  if (widget_->IsActive()) {
    BrowserList::SetLastActive(adapter->browser());
  }
  UpdateSpaceRows();
}

void ShellWindow::RememberActiveTabOfSpace(ShellBrowserWindow* adapter) {
  const std::string& space_id = adapter->space_id();
  if (is_popup() || space_id.empty()) {
    return;
  }
  content::WebContents* active =
      adapter->browser()->tab_strip_model()->GetActiveWebContents();
  if (!active) {
    return;
  }
  // An active placeholder means the space has no page to return to, so its entry goes. A box page
  // or a tab of another space falls through both branches and keeps the earlier entry.
  if (IsShellEmptyTab(active)) {
    last_tab_per_space_.erase(space_id);
  } else if (!IsTabInBox(active) && IsTabInSpace(active, space_id)) {
    last_tab_per_space_[space_id] = TabIdOf(active);
  }
}

void ShellWindow::ParkBrowser(ShellBrowserWindow* adapter) {
  TabStripModel* tabs = adapter->browser()->tab_strip_model();
  if (is_popup() || tabs->empty() || adapter->space_id().empty() ||
      IsShellSessionRestoreRunning()) {
    return;
  }
  // A parked browser shows nothing behind the active one.
  const int placeholder = GetOrAddShellEmptyTab(adapter->browser());
  // A negative index means no placeholder could be had; the current tab then stays active.
  if (placeholder >= 0 && placeholder != tabs->active_index()) {
    tabs->ActivateTabAt(placeholder);
  }
}

// A null page is accepted and empties both panes.
void ShellWindow::ShowActiveContents(content::WebContents* page) {
  if (IsShellSessionRestoreRunning() || closing_) {
    return;
  }
  // Loading a real page while the welcome card is open ends the welcome.
  if (welcome_widget_ && !welcome_closing_ && page && !IsShellEmptyTab(page)) {
    const GURL& url = page->GetVisibleURL();
    if (!url.is_empty() && url.spec() != "about:blank" &&
        url.host() != "newtab" && url.host() != "new-tab-page") {
      ShellWindowNeighbours::Get()->MarkWelcomeDone();
      CloseWelcome();
    }
  }
  if (left_page_view_->GetWebContents() != page) {
    toasts_.DismissHeld();
  }
  // A page of a split shows with its partner, first tab on the left.
  content::WebContents* left = page;
  content::WebContents* right = nullptr;
  Browser* browser = GetActiveBrowser();
  TabStripModel* tabs = browser ? browser->tab_strip_model() : nullptr;
  const int index = tabs && page ? tabs->GetIndexOfWebContents(page) : -1;
  // Fullscreen shows the page alone. Otherwise strip order decides the sides: with the page at
  // index 4 and its partner at 3, the partner goes left and the page right, although the page is
  // the active one.
  if (index >= 0 && !fullscreen_) {
    if (content::WebContents* partner = tabs->GetSplitPartner(index)) {
      const bool page_first = index < tabs->GetIndexOfWebContents(partner);
      left = page_first ? page : partner;
      right = page_first ? partner : page;
    }
  }
  // Pages leaving the panes are hidden.
  for (views::WebView* view : {left_page_view_, right_page_view_}) {
    // Checked before the panes are refilled, while they can still name their old pages. A page
    // that merely changes sides is not hidden.
    content::WebContents* old = view->GetWebContents();
    if (old && old != left && old != right &&
        old->GetVisibility() != content::Visibility::HIDDEN) {
      old->WasHidden();
    }
  }
  left_page_view_->SetWebContents(left);
  right_page_view_->SetWebContents(right);
  ApplySplitLayout(right != nullptr);
  // Each pane's DevTools follow its new page.
  for (ShellDevtoolsDock* dock : {left_dock_, right_dock_}) {
    if (dock) {
      dock->UpdateDevtools(/*update_contents=*/true);
    }
  }
  left_watcher_.Watch(left);
  right_watcher_.Watch(right);
  widget_->UpdateWindowTitle();
  UpdateEmptyState();
  UpdatePanes();
}

// Returns false when no pane or box dock shows the page; otherwise the result comes from the first
// dock that holds it.
bool ShellWindow::UpdateDockForContents(content::WebContents* page,
                                        bool update_contents) {
  if (!page) {
    return false;
  }
  ShellDevtoolsDock* box_dock =
      box_container_ ? box_container_->box_dock() : nullptr;
  for (ShellDevtoolsDock* dock : {left_dock_, right_dock_, box_dock}) {
    if (dock && dock->page_view()->GetWebContents() == page) {
      return dock->UpdateDevtools(update_contents);
    }
  }
  return false;
}

// static
ShellWindow* ShellWindow::OpenNewWindow(Profile* profile,
                                        const std::string& space_id) {
  if (!profile) {
    return nullptr;
  }
  Browser* browser = nullptr;
  {
    // Emptied again however the creation ends.
    ScopedPendingBrowserTarget pending(nullptr, /*new_window=*/true, space_id);
    browser = Browser::Create(Browser::CreateParams(profile,
                                                    /*user_gesture=*/true));
  }
  if (!browser) {
    return nullptr;
  }
  // Added before Show, so the window has a tab to display when it appears.
  EnsureShellEmptyTab(browser, /*activate=*/true);
  ShellBrowserWindow* adapter = ShellBrowserWindow::FromBrowser(browser);
  if (!adapter) {
    return nullptr;
  }
  adapter->Show();
  return adapter->GetShellWindow();
}

void ShellWindow::ScheduleEmptyTabCleanup() {
  if (is_popup() || empty_tab_cleanup_posted_) {
    return;
  }
  // Further requests before the task runs are absorbed by this flag.
  empty_tab_cleanup_posted_ = true;
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      base::Location("ScheduleEmptyTabCleanup", __FILE__, __LINE__),
      base::BindOnce(&ShellWindow::RunEmptyTabCleanup,
                     weak_factory_.GetWeakPtr()));
}

void ShellWindow::RunEmptyTabCleanup() {
  // Cleared before the work, so a request made during the cleanup can post another run.
  empty_tab_cleanup_posted_ = false;
  ++refresh_runs_.cleanup;
  if (closing_) {
    return;
  }
  CleanUpEmptyTabs();
}

}  // namespace halvex

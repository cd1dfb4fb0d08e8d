// The window's side of the placeholder tab: the tab-strip observer that
// gives every page its watchers and turns a fresh new tab into the command
// bar, the coalesced clean-up that leaves each browser exactly one hidden
// placeholder, and the empty state the page overlay shows while the window
// has no page.
#include <algorithm>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "chrome/browser/lifetime/browser_shutdown.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_interface.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/unload_controller.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/ui/mac/shell_command_bar_bridge.h"
#include "halvex/browser/ui/mac/shell_page_overlay_bridge.h"
#include "halvex/browser/ui/mac/shell_sidebar_bridge.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_tab_watchers.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/shell_window_views.h"
#include "ui/views/controls/webview/web_view.h"
#include "url/gurl.h"

namespace halvex {

namespace {

constexpr char kNewTabHost[] = "newtab";

bool IsNewTabPageUrl(const GURL& url) {
  return url.host() == kNewTabHost;
}

// An address a page has before the user went anywhere with it.
bool LooksLikeNewTab(const GURL& url) {
  return url.is_empty() || url.spec() == "about:blank" || IsNewTabPageUrl(url);
}

bool IsSplitTab(const TabStripModel* tabs, int index) {
  const tabs::TabInterface* tab = tabs->GetTabAtIndex(index);
  return tab && tab->IsSplit();
}

}  // namespace

// static
bool ShellWindow::IsFreshNewTab(TabStripModel* tabs,
                                content::WebContents* page) {
  return !IsShellEmptyTab(page) && LooksLikeNewTab(page->GetVisibleURL()) &&
         tabs->count() >= 2 && !page->HasOpener() &&
         tabs->GetActiveWebContents() == page;
}

void ShellWindow::OpenNewTabInCommandBar(int tab_id) {
  if (closing_) {
    return;
  }
  tabs::TabInterface* tab = tab_id ? tabs::TabHandle(tab_id).Get() : nullptr;
  Browser* browser = tab ? tab->GetBrowser() : nullptr;
  if (!browser) {
    return;
  }
  TabStripModel* tabs = browser->tab_strip_model();
  const int index = tabs->GetIndexOfTab(tab);
  if (index == TabStripModel::kNoTab) {
    return;
  }
  // Where the tab is now: its committed page, else the address it shows
  // (as the user sees it: the New Tab page commits under another name).
  content::WebContents* contents = tab->GetContents();
  content::NavigationEntry* committed =
      contents->GetController().GetLastCommittedEntry();
  const GURL& address =
      committed ? committed->GetVirtualURL() : contents->GetVisibleURL();
  if (!LooksLikeNewTab(address)) {
    return;
  }
  tabs->CloseWebContentsAt(index, TabStripModel::CLOSE_NONE);
  ShowCommandBar(/*mode=*/0, std::u16string(), /*tab_id=*/0);
}

void ShellWindow::CleanUpEmptyTabs() {
  // Closing tabs may take adapters away; walk a copy and skip the gone.
  const std::vector<ShellBrowserWindow*> adapters = browser_windows_;
  for (ShellBrowserWindow* adapter : adapters) {
    if (std::find(browser_windows_.begin(), browser_windows_.end(), adapter) ==
        browser_windows_.end()) {
      continue;
    }
    Browser* browser = adapter->browser();
    TabStripModel* tabs = browser->tab_strip_model();
    if (tabs->count() == 1 &&
        IsNewTabPageUrl(tabs->GetWebContentsAt(0)->GetVisibleURL())) {
      // A lone New Tab page gives way to the placeholder. The page is
      // closed by its handle: the placeholder may have taken index 0.
      const tabs::TabHandle new_tab = tabs->GetTabAtIndex(0)->GetHandle();
      EnsureShellEmptyTab(browser, /*activate=*/true);
      const int index = tabs->GetIndexOfTab(new_tab.Get());
      if (index != TabStripModel::kNoTab) {
        tabs->CloseWebContentsAt(index, TabStripModel::CLOSE_NONE);
      }
      continue;
    }
    const bool command_bar_shown =
        mac_views_.command_bar && mac_views_.command_bar->IsShown();
    for (int i = tabs->count() - 1; i >= 0; --i) {
      content::WebContents* contents = tabs->GetWebContentsAt(i);
      if (!IsShellEmptyTab(contents) || !IsSplitTab(tabs, i)) {
        continue;
      }
      if (command_bar_shown && command_bar_tab_ != 0 &&
          TabIdOf(contents) == command_bar_tab_) {
        continue;
      }
      tabs->CloseWebContentsAt(i, TabStripModel::CLOSE_NONE);
    }
    CloseExtraEmptyTabs(tabs);
    if (!tabs->empty() && !IsLeavingBrowserWindow(adapter) &&
        !browser->unload_controller()->is_asking_to_close() &&
        !tabs->closing_all() && !browser_shutdown::IsTryingToQuit() &&
        !closing_) {
      GetOrAddShellEmptyTab(browser);
    }
  }
}

void ShellWindow::UpdateEmptyState() {
  if (!left_page_view_ || !right_page_view_) {
    return;
  }
  const bool empty = !right_page_view_->GetWebContents() &&
                     IsShellEmptyTab(left_page_view_->GetWebContents());
  if (empty == empty_state_) {
    return;
  }
  empty_state_ = empty;
  // The cover is reserved only over the empty page, for the unpinned
  // sidebar that floats over it.
  empty_covered_ = empty && !sidebar_shown_pinned_ ? kEmptyStateCover : 0;
  mac_views_.page_overlay->SetEmptyState(empty_state_, empty_covered_);
  if (root_view_) {
    root_view_->DeprecatedLayoutImmediately();
  }
  UpdateBarShown();
  mac_views_.sidebar->SetHeldOut(empty);
  UpdateCommandBarInsets();
  // The sidebar's downloads entry and the notice button follow the state.
  UpdateDownloads();
  UpdateNotices();
  if (empty) {
    FocusContents(left_page_view_->GetWebContents());
  }
}

}  // namespace halvex

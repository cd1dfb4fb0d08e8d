// The window's answers to the platform's browser commands: the commands a
// window of spaces runs its own way (tab selection, new windows and tabs,
// closing, favorites, site information, focus cycling, the overview, caret
// browsing), the Temporary Box page's back, forward and reload, the
// enabled states, and the operations they share.
#include <algorithm>
#include <string>
#include <vector>

#include "base/strings/utf_string_conversions.h"
#include "base/time/time.h"
#include "chrome/app/chrome_command_ids.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_command_controller.h"
#include "chrome/browser/ui/browser_commands.h"
#include "chrome/browser/ui/tabs/tab_interface.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/common/pref_names.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/core/internal_url.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/ui/mac/shell_command_bar_bridge.h"
#include "halvex/browser/ui/mac/shell_mac_platform.h"
#include "halvex/browser/ui/mac/shell_page_overlay_bridge.h"
#include "halvex/browser/ui/mac/shell_sidebar_bridge.h"
#include "halvex/browser/ui/mac/shell_toolbar_bridge.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_command_bar_state.h"
#include "halvex/browser/window/shell_command_table.h"
#include "halvex/browser/window/shell_devtools_dock.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_private_space.h"
#include "halvex/browser/window/shell_space_tabs.h"
#include "halvex/browser/window/shell_tab_cycling.h"
#include "halvex/browser/window/shell_tips.h"
#include "halvex/browser/window/shell_toasts.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/shell_window_neighbours.h"
#include "halvex/browser/window/shell_window_views.h"
#include "ui/views/controls/webview/web_view.h"
#include "ui/views/focus/focus_manager.h"

namespace halvex {

namespace {

// Command ids the platform names by number only.
constexpr int kSelectNextTab = 34016;
constexpr int kSelectPreviousTab = 34017;

// Box card actions of the page overlay.
constexpr int kBoxActionFold = 9;
constexpr int kBoxActionUnfold = 10;
constexpr int kBoxActionClose = 12;

// Focus stop kinds and the overlay's regions.
enum FocusStopKind { kStopSidebar = 0, kStopPaneBar, kStopPage, kStopOverlay };
constexpr int kRegionBoxCard = 0;
constexpr int kRegionNotices = 1;
constexpr int kRegionToast = 2;

// The page is set for pane bar and page stops, the region for overlay stops; the other field keeps
// its default. The page is held weakly, so a stop whose page is destroyed during a cycle reads as
// null instead of dangling.
struct FocusStop {
  int kind = kStopSidebar;
  base::WeakPtr<content::WebContents> page;
  int region = -1;
};

// Tab id 0 stands for no tab, and a handle whose tab is gone resolves to null; both come back as
// null contents, so callers have to check.
content::WebContents* ContentsOfTab(int tab_id) {
  const tabs::TabInterface* tab =
      tab_id ? tabs::TabHandle(tab_id).Get() : nullptr;
  return tab ? tab->GetContents() : nullptr;
}

// Gives a tab opened for the window the space it opened in.
void JoinSpace(content::WebContents* page, const std::string& space_id) {
  // A page that already has a space keeps it, which matters when the page handed in was an
  // existing tab. An empty space id changes nothing.
  if (page && !space_id.empty() && GetTabSpaceIdOrEmpty(page).empty()) {
    SetTabSpaceId(page, space_id);
  }
}

}  // namespace

bool ShellWindow::ExecuteBrowserCommand(Browser* browser, int command_id) {
  return ExecuteBrowserCommand(ShellBrowserWindow::FromBrowser(browser),
                               command_id);
}

// True means the command is settled here, even when nothing was done; false leaves it to the
// caller. The checks run in a fixed order: popups, closing of sidebar rows, unsupported commands,
// the active adapter, then the commands themselves. Moving one changes who gets the command.
bool ShellWindow::ExecuteBrowserCommand(ShellBrowserWindow* adapter,
                                        int command_id) {
  // Commands that move focus leave held toasts alone. The toast region is one of the stops in
  // CycleFocus, and a toast dismissed here would be gone before the focus could reach it.
  if (command_id != IDC_FOCUS_NEXT_PANE &&
      command_id != IDC_FOCUS_PREVIOUS_PANE &&
      command_id != IDC_FOCUS_INACTIVE_POPUP) {
    toasts_.DismissHeld();
  }

  if (is_popup()) {
    if (command_id == IDC_NEW_WINDOW ||
        command_id == IDC_NEW_INCOGNITO_WINDOW || command_id == IDC_NEW_TAB) {
      // The most recently active main window takes it; it is no popup, so
      // the command is handed on at most once.
      ShellWindow* target = GetLastActive();
      if (!target || !target->active_browser_window_) {
        return false;
      }
      target->widget()->Activate();
      return target->ExecuteBrowserCommand(target->active_browser_window_,
                                           command_id);
    }
    // In a popup the split command is swallowed with no effect, while the remaining commands are
    // reported as not handled.
    return command_id == IDC_NEW_SPLIT_TAB;
  }

  // Rows selected by keyboard in the sidebar win over both the focused Box page and the active
  // tab, because this runs before the switch. Folders and rows with tab id 0 are dropped first: a
  // selection of one folder and tabs 7 and 9 closes the two tabs. If nothing is left, the close
  // goes on to the usual handling below.
  if (command_id == IDC_CLOSE_TAB && adapter &&
      adapter == active_browser_window_) {
    std::vector<ShellRow> rows = mac_views_.sidebar->GetKeyboardSelection();
    std::erase_if(rows, [](const ShellRow& row) {
      return row.kind == kShellRowFolder || row.tab_id == 0;
    });
    if (!rows.empty()) {
      CloseRows(rows);
      return true;
    }
  }

  // This comes before the adapter check, so an unsupported command is swallowed even when it
  // arrives for an inactive adapter or for none.
  if (IsUnsupportedBrowserCommand(command_id)) {
    return true;
  }
  // From here on the adapter is non-null and is the window's active one, which the cases below
  // rely on when they use its browser and space.
  if (!adapter || adapter != active_browser_window_) {
    return false;
  }
  Browser* browser = adapter->browser();

  // The number commands pick spaces instead of tabs. The offset from the first id is a zero-based
  // position, so IDC_SELECT_TAB_2 gives 2 and opens the third space. With two spaces it does
  // nothing but still returns true, which keeps the command from selecting a tab.
  if (command_id >= IDC_SELECT_TAB_0 && command_id <= IDC_SELECT_TAB_7) {
    LibraryModel* library = ShellWindowNeighbours::Get()->GetLibrary();
    const size_t number = static_cast<size_t>(command_id - IDC_SELECT_TAB_0);
    if (library && number < library->spaces().size()) {
      SwitchToSpace(library->spaces()[number].id);
    }
    return true;
  }

  switch (command_id) {
    case IDC_NEW_WINDOW:
      NewWindowInCurrentSpace();
      return true;
    case IDC_NEW_INCOGNITO_WINDOW:
      NewPrivateWindow();
      return true;
    case IDC_NEW_TAB:
      // No tab is created at this point; the command bar opens in search mode with empty text.
      ShowCommandBar(kCommandBarModeSearch, std::u16string(), 0);
      return true;
    case IDC_CLOSE_TAB:
      // A focused Box page is closed through its card's close action. Otherwise false is returned
      // and closing the active tab is left to the caller.
      if (FocusedBoxPage()) {
        OnBoxAction(kBoxActionClose, box_tab_);
        return true;
      }
      return false;
    case kSelectNextTab:
    case kSelectPreviousTab:
    case IDC_SELECT_NEXT_TAB:
    case IDC_SELECT_PREVIOUS_TAB:
      RunTabSelectionCommand(browser, command_id);
      return true;
    case IDC_SELECT_LAST_TAB: {
      LibraryModel* library = ShellWindowNeighbours::Get()->GetLibrary();
      if (library && !library->spaces().empty()) {
        SwitchToSpace(library->spaces().back().id);
      }
      return true;
    }
    case IDC_MOVE_TAB_NEXT:
    case IDC_MOVE_TAB_PREVIOUS: {
      const int step = command_id == IDC_MOVE_TAB_NEXT ? 1 : -1;
      TabStripModel* strip = browser->tab_strip_model();
      // The active member and the step count positions in this space's list, while indexes maps
      // them to strip positions. With indexes {1, 4, 6} and active 1, moving next gives to = 2 and
      // moves the tab from strip index 4 to 6, past a tab at 5 that is not in the list. A negative
      // active means there is nothing to move, and both ends stop without wrapping.
      const ShellSpaceTabs tabs =
          BuildShellSpaceTabs(*strip, adapter->space_id());
      const int c = tabs.active;
      const int to = c + step;
      if (c < 0 || to < 0 || to >= static_cast<int>(tabs.indexes.size())) {
        return true;
      }
      const tabs::TabInterface* active = strip->GetTabAtIndex(tabs.indexes[c]);
      const tabs::TabInterface* neighbour =
          strip->GetTabAtIndex(tabs.indexes[to]);
      // Neither the moving tab nor the one it would trade places with may belong to a split; in
      // that case the order stays as it is and the command still counts as handled.
      if (active->IsSplit() || neighbour->IsSplit()) {
        return true;
      }
      strip->MoveWebContentsAt(tabs.indexes[c], tabs.indexes[to],
                               /*select_after_move=*/true);
      return true;
    }
    case IDC_NEW_SPLIT_TAB:
      // With a page already in the right pane, the command moves the focus across instead of
      // splitting again.
      if (right_page_view_ && right_page_view_->GetWebContents()) {
        FocusOtherPane();
      } else if (content::WebContents* active =
                     browser->tab_strip_model()->GetActiveWebContents()) {
        SplitWithNewTab(TabIdOf(active));
      }
      return true;
    case IDC_TOGGLE_FULLSCREEN_TOOLBAR:
      if (!fullscreen_) {
        SetBarHidden(!bar_hidden_);
      }
      return true;
    case IDC_BOOKMARK_THIS_TAB:
      FavoriteActiveTab();
      return true;
    case IDC_SHOW_PAGE_INFO:
      if (content::WebContents* active =
              browser->tab_strip_model()->GetActiveWebContents();
          active && !IsShellEmptyTab(active)) {
        ToggleSiteInfo(TabIdOf(active));
      }
      return true;
    case IDC_CLOSE_TABS_TO_RIGHT:
    case IDC_CLOSE_OTHER_TABS: {
      TabStripModel* strip = browser->tab_strip_model();
      // Tabs are collected by id because each close shifts the indexes after it. If the tabs at 3
      // and 4 are to go, the second sits at 3 once the first has closed, so each one is looked up
      // again. A tab that has vanished in the meantime is passed over.
      const std::vector<int> tab_ids = ShellSpaceTabsToClose(
          *strip, BuildShellSpaceTabs(*strip, adapter->space_id()),
          /*right_only=*/command_id == IDC_CLOSE_TABS_TO_RIGHT);
      for (int tab_id : tab_ids) {
        TabStripModel* tab_strip = nullptr;
        int index = TabStripModel::kNoTab;
        if (FindTabById(tab_id, &tab_strip, &index)) {
          tab_strip->CloseWebContentsAt(
              index, TabStripModel::CLOSE_USER_GESTURE |
                         TabStripModel::CLOSE_CREATE_HISTORICAL_TAB);
        }
      }
      return true;
    }
    case IDC_FOCUS_SEARCH:
      // Going back through this method keeps search and new tab identical, including whatever the
      // checks above decide.
      return ExecuteBrowserCommand(adapter, IDC_NEW_TAB);
    case IDC_FOCUS_NEXT_PANE:
      CycleFocus(1);
      return true;
    case IDC_FOCUS_PREVIOUS_PANE:
      CycleFocus(-1);
      return true;
    case IDC_FOCUS_INACTIVE_POPUP:
      if (content::WebContents* box_page = FocusedBoxPage()) {
        FocusContents(box_page);
      } else {
        FocusContents(FocusedPaneHost()->GetWebContents());
      }
      return true;
    case IDC_SHOW_BOOKMARK_BAR:
      SetSidebarPinned(!sidebar_pinned_);
      return true;
    case IDC_CLEAR_BROWSING_DATA:
      // The path is not "/", so a tab already on this host is navigated to the range settings if
      // it shows something else.
      OpenInternalPage("footprints", "/?settings=range");
      return true;
    case IDC_OPTIONS:
      OpenInternalPage("settings", "/");
      return true;
    case IDC_SHOW_TEMPORARY_BOX:
      // With no tab in the Box there is nothing to fold or unfold. State 1 is the unfolded one;
      // other values lead to unfolding.
      if (box_tab_ != 0) {
        OnBoxAction(box_state_ == 1 ? kBoxActionFold : kBoxActionUnfold,
                    box_tab_);
      }
      return true;
    case IDC_CARET_BROWSING_TOGGLE:
      // While the command bar is shown the toggle has no effect, yet the command still counts as
      // handled.
      if (!mac_views_.command_bar->IsShown()) {
        Profile* profile = browser->profile();
        SetCaretBrowsing(profile, !profile->GetPrefs()->GetBoolean(
                                      prefs::kCaretBrowsingEnabled));
      }
      return true;
    case IDC_TAB_SEARCH:
      ToggleOverview();
      return true;
    default:
      return false;
  }
}

// Takes navigation commands for the Box page when it has the focus; false leaves them to the
// caller, as for an ordinary tab. The popup's address command is tested ahead of the adapter, so
// it works whichever adapter is passed.
bool ShellWindow::ExecuteBoxPageCommand(ShellBrowserWindow* adapter,
                                        int command_id) {
  if (is_popup() && command_id == IDC_FOCUS_LOCATION) {
    CopyPopupAddress();
    return true;
  }
  if (!adapter || adapter != active_browser_window_) {
    return false;
  }
  content::WebContents* page = FocusedBoxPage();
  if (!page) {
    return false;
  }
  content::NavigationController& controller = page->GetController();
  switch (command_id) {
    case IDC_BACK:
      // The command is consumed even when there is no history to go back to. Returning false
      // instead would pass a command meant for the Box page on to the caller.
      if (controller.CanGoBack()) {
        controller.GoBack();
      }
      return true;
    case IDC_FORWARD:
      if (controller.CanGoForward()) {
        controller.GoForward();
      }
      return true;
    case IDC_RELOAD:
      controller.Reload(content::ReloadType::NORMAL, /*check_for_repost=*/true);
      return true;
    case IDC_RELOAD_BYPASSING_CACHE:
      controller.Reload(content::ReloadType::BYPASSING_CACHE,
                        /*check_for_repost=*/true);
      return true;
    default:
      return false;
  }
}

// Has to stay in step with ExecuteBoxPageCommand: for a focused Box page, back and forward follow
// that page's own history and both reloads are enabled. Other commands take the state from the
// active browser's command controller.
bool ShellWindow::IsCommandEnabled(int command_id) {
  Browser* browser = GetActiveBrowser();
  if (!browser) {
    return false;
  }
  if (is_popup() && command_id == IDC_FOCUS_LOCATION) {
    return true;
  }
  if (content::WebContents* page = FocusedBoxPage()) {
    switch (command_id) {
      case IDC_BACK:
        return page->GetController().CanGoBack();
      case IDC_FORWARD:
        return page->GetController().CanGoForward();
      case IDC_RELOAD:
      case IDC_RELOAD_BYPASSING_CACHE:
        return true;
      default:
        break;
    }
  }
  return browser->command_controller() &&
         browser->command_controller()->IsCommandEnabled(command_id);
}

void ShellWindow::RunBrowserCommand(ShellBrowserWindow* adapter,
                                    int command_id) {
  RunAcceleratorCommand(adapter, command_id);
}

// Focus.

content::WebContents* ShellWindow::FocusedBoxPage() const {
  // Each of these conditions rules the Box page out: not unfolded, no tab, fullscreen, or focus
  // elsewhere. The command methods and CycleFocus all route by this answer, so a change here
  // redirects close, back, forward and reload together.
  if (box_state_ != 1 || box_tab_ == 0 || fullscreen_ || !box_focused_) {
    return nullptr;
  }
  return ContentsOfTab(box_tab_);
}

// The choice follows the active tab, not the view that holds keyboard focus. The right pane is
// returned when its page is the active tab; in the remaining cases, including no right page, the
// left pane is.
views::WebView* ShellWindow::FocusedPaneHost() const {
  Browser* browser = GetActiveBrowser();
  content::WebContents* right =
      right_page_view_ ? right_page_view_->GetWebContents() : nullptr;
  if (right && browser &&
      browser->tab_strip_model()->GetActiveWebContents() == right) {
    return right_page_view_;
  }
  return left_page_view_;
}

void ShellWindow::FocusOtherPane() {
  views::WebView* other = FocusedPaneHost() == right_page_view_
                              ? left_page_view_
                              : right_page_view_;
  content::WebContents* page = other ? other->GetWebContents() : nullptr;
  if (!page) {
    return;
  }
  // The other pane's tab is made active first, because FocusedPaneHost reads the active tab to
  // tell the panes apart. Without that, running the command again would pick the same pane.
  if (Browser* browser = GetActiveBrowser()) {
    TabStripModel* strip = browser->tab_strip_model();
    const int index = strip->GetIndexOfWebContents(page);
    if (index != TabStripModel::kNoTab && index != strip->active_index()) {
      strip->ActivateTabAt(index);
    }
  }
  FocusContents(page);
}

void ShellWindow::FocusContents(content::WebContents* contents) {
  if (!contents || !widget_ || !active_browser_window_) {
    return;
  }
  views::WebView* box_view =
      box_container_ ? box_container_->box_dock()->page_view() : nullptr;
  // The Box page skips this step. It has its own view, and its tab can sit in the same strip, so
  // activating it would turn a Box tab into the window's active tab.
  if (!box_view || box_view->GetWebContents() != contents) {
    // A tab of the active browser comes to the front first.
    TabStripModel* strip = GetActiveBrowser()->tab_strip_model();
    const int index = strip->GetIndexOfWebContents(contents);
    if (index != TabStripModel::kNoTab && index != strip->active_index()) {
      strip->ActivateTabAt(index);
    }
  }
  views::WebView* view = nullptr;
  // The search runs after the activation above, since switching tabs can change which contents a
  // pane holds. A page that is still in none of the three views gets no focus.
  for (views::WebView* candidate :
       {left_page_view_, right_page_view_, box_view}) {
    if (candidate && candidate->GetWebContents() == contents) {
      view = candidate;
      break;
    }
  }
  if (!view) {
    return;
  }
  if (views::FocusManager* focus_manager = widget_->GetFocusManager()) {
    focus_manager->SetFocusedView(view);
  }
  contents->Focus();
}

// Lists the places that can take the keys in order, finds the one holding them now, and offers the
// keys to the following stops until one accepts. With two panes and the Box unfolded outside
// fullscreen, the order is sidebar, left bar, left page, right bar, right page, Box card, Box
// page, notices, toast.
void ShellWindow::CycleFocus(int direction) {
  if (!active_browser_window_ || is_popup() || closing_ || direction == 0) {
    return;
  }
  const int d = direction > 0 ? 1 : -1;
  std::vector<FocusStop> stops;
  // Fullscreen leaves out the sidebar, the pane bars and the Box page, while the pane pages and
  // overlay regions stay in the list.
  if (!fullscreen_) {
    stops.push_back({kStopSidebar, nullptr, -1});
  }
  for (views::WebView* host : {left_page_view_, right_page_view_}) {
    content::WebContents* page = host ? host->GetWebContents() : nullptr;
    if (!page) {
      continue;
    }
    if (!fullscreen_) {
      stops.push_back({kStopPaneBar, page->GetWeakPtr(), -1});
    }
    stops.push_back({kStopPage, page->GetWeakPtr(), -1});
  }
  if (box_tab_ != 0) {
    stops.push_back({kStopOverlay, nullptr, kRegionBoxCard});
  }
  if (content::WebContents* box_page = GetBoxShownPage();
      box_page && box_state_ == 1 && !fullscreen_) {
    stops.push_back({kStopPage, box_page->GetWeakPtr(), -1});
  }
  // The last two stops are added without a condition, so the list is not empty and the modulo by
  // its size below is valid.
  stops.push_back({kStopOverlay, nullptr, kRegionNotices});
  stops.push_back({kStopOverlay, nullptr, kRegionToast});

  // These three ask the native views who holds the keys. A tab id of 0 or a region of -1 means
  // that view does not, and the same values stand in for a view that does not exist.
  const bool sidebar_keys = mac_views_.sidebar->HasKeys();
  const int keys_tab =
      mac_views_.toolbar ? mac_views_.toolbar->GetKeysTab() : 0;
  const int key_region =
      mac_views_.page_overlay ? mac_views_.page_overlay->GetKeyRegion() : -1;
  const int n = static_cast<int>(stops.size());
  int current = -1;
  for (int i = 0; i < n && current < 0; ++i) {
    const FocusStop& stop = stops[i];
    if ((stop.kind == kStopSidebar && sidebar_keys) ||
        (stop.kind == kStopPaneBar && keys_tab != 0 &&
         TabIdOf(stop.page.get()) == keys_tab) ||
        (stop.kind == kStopOverlay && stop.region == key_region)) {
      current = i;
    }
  }
  // Pages are considered only once the sidebar, bars and overlay have all said no. FocusedPaneHost
  // names a pane even while a native view has the keys, so asking it earlier would pick the wrong
  // current stop.
  if (current < 0 && keys_tab == 0 && !sidebar_keys && key_region < 0) {
    content::WebContents* box_page = FocusedBoxPage();
    content::WebContents* focused =
        box_page ? box_page : FocusedPaneHost()->GetWebContents();
    for (int i = 0; i < n && current < 0; ++i) {
      if (stops[i].kind == kStopPage && focused &&
          stops[i].page.get() == focused) {
        current = i;
      }
    }
  }
  // With no current stop, the start values make forward begin at the first stop and backward at
  // the last: for n = 5, (1 - 1 + 10) % 5 = 0 and (-1 + 0 + 10) % 5 = 4. Adding 2n keeps the sum
  // from going negative, and from stop 4 forward wraps to 15 % 5 = 0.
  const int c = current >= 0 ? current : (d > 0 ? -1 : 0);
  int candidate = (d + c + 2 * n) % n;
  // Each stop is tried at most once, ending with the current one. A stop that declines the keys is
  // skipped, and if all of them decline the loop ends with nothing moved.
  for (int tries = 0; tries < n; ++tries, candidate = (candidate + d + n) % n) {
    const FocusStop& stop = stops[candidate];
    bool taken = false;
    switch (stop.kind) {
      case kStopSidebar:
        taken = mac_views_.sidebar->TakeKeys();
        break;
      case kStopPaneBar:
        taken = mac_views_.toolbar &&
                mac_views_.toolbar->TakeKeys(TabIdOf(stop.page.get()));
        break;
      case kStopPage:
        // Taking the keys at an earlier stop may have run code that destroyed this page, so the
        // weak pointer is tested again; a lost page counts as declined.
        if (stop.page) {
          FocusContents(stop.page.get());
          taken = true;
        }
        break;
      case kStopOverlay:
        taken = mac_views_.page_overlay &&
                mac_views_.page_overlay->TakeKeys(stop.region);
        break;
    }
    if (taken) {
      return;
    }
  }
}

// Shared operations.

void ShellWindow::FavoriteActiveTab() {
  Browser* browser = GetActiveBrowser();
  content::WebContents* page =
      browser ? browser->tab_strip_model()->GetActiveWebContents()
              : (left_page_view_ ? left_page_view_->GetWebContents() : nullptr);
  const int tab_id = TabIdOf(page);
  // Empty tabs and tabs without an id cannot become favorites, and neither can anything in the
  // private space or in private mode. These cases return without a toast.
  if (!page || tab_id == 0 || IsShellEmptyTab(page) ||
      GetActiveSpaceId() == kPrivateSpaceId || IsPrivateMode()) {
    return;
  }
  LibraryModel* library = ShellWindowNeighbours::Get()->GetLibrary();
  const std::optional<std::string> entry_id = GetTabEntryId(page);
  // An entry id on the tab is not enough by itself: the library must still have that entry. A tab
  // whose entry has been removed goes on and is added again.
  if (entry_id && !entry_id->empty() && library &&
      library->FindEntry(*entry_id)) {
    toasts_.Show(PlainToast(kToastIconInfo,
                            Localized(u"Already in Favorites", u"已在收藏里")));
    return;
  }
  ShellRow row;
  row.kind = kShellRowTab;
  row.tab_id = tab_id;
  AddTabToFavorites(row);
}

// Reuses an open tab on the same internal host before opening a new one. Popups and windows
// without an active browser do nothing.
void ShellWindow::OpenInternalPage(const std::string& host,
                                   const std::string& path) {
  Browser* browser = GetActiveBrowser();
  if (!browser || is_popup()) {
    return;
  }
  const GURL target = ToInternalUrl(MakeDisplayUrl(host, path));
  TabStripModel* strip = browser->tab_strip_model();
  const int count = strip->count();
  // The active index is -1 when no tab is active, and the clamp keeps the modulo below from going
  // negative. Starting at the active tab prefers it over other matches: with 4 tabs and active 2,
  // the order is 2, 3, 0, 1. An empty strip skips the loop, so nothing is divided by zero.
  const int active = std::max(0, strip->active_index());
  for (int i = 0; i < count; ++i) {
    const int index = (active + i) % count;
    content::WebContents* page = strip->GetWebContentsAt(index);
    const GURL shown = ToInternalUrl(page->GetVisibleURL());
    // Scheme and host decide the match and the path is ignored. Tabs in the Box are passed over
    // even when they show the wanted page.
    if (IsTabInBox(page) || shown.scheme() != target.scheme() ||
        shown.host() != target.host()) {
      continue;
    }
    strip->ActivateTabAt(index);
    // A request for "/" accepts whatever page of that host the tab shows, so the user's place is
    // kept. A specific path is loaded unless the tab is already there.
    if (path != "/" && !InternalUrlsEqual(shown, target)) {
      page->GetController().LoadURLWithParams(
          content::NavigationController::LoadURLParams(target));
    }
    return;
  }
  JoinSpace(
      chrome::ShowSingletonTabOverwritingNTP(
          browser, target, chrome::SingletonPathBehavior::kIgnoreAndNavigate),
      active_browser_window_->space_id());
}

// The setting is written to the profile's preferences, so it reaches beyond this one window; the
// toast then confirms the new state.
void ShellWindow::SetCaretBrowsing(Profile* profile, bool enabled) {
  if (!profile) {
    return;
  }
  profile->GetPrefs()->SetBoolean(prefs::kCaretBrowsingEnabled, enabled);
  ShellToastRequest request;
  request.icon = kToastIconInfo;
  request.text = SplitToastText(
      enabled ? Localized(u"Caret browsing is on. Press |F7| to turn it off",
                          u"已打开光标浏览，按 |F7| 关闭")
              : Localized(u"Caret browsing is off", u"已关闭光标浏览"));
  toasts_.Show(std::move(request));
}

void ShellWindow::NewWindowInCurrentSpace() {
  if (!active_browser_window_) {
    return;
  }
  std::string space_id = active_browser_window_->space_id();
  // A normal window cannot open in the private space, so another one is chosen: the last space if
  // the library still has it, else the first space, else none, in which case no window opens.
  if (space_id == kPrivateSpaceId || IsPrivateMode()) {
    LibraryModel* library = ShellWindowNeighbours::Get()->GetLibrary();
    if (library && library->FindSpace(last_space_id_)) {
      space_id = last_space_id_;
    } else if (library && !library->spaces().empty()) {
      space_id = library->spaces().front().id;
    } else {
      space_id.clear();
    }
  }
  if (space_id.empty()) {
    return;
  }
  ShellBrowserWindow* space_browser = FindBrowserForSpace(space_id);
  // The profile comes from the browser that already serves the space. The fallback takes the
  // original profile, so a window started from an off-the-record browser does not inherit that
  // profile.
  Profile* profile =
      space_browser && space_browser->space_id() != kPrivateSpaceId
          ? space_browser->browser()->profile()
          : GetActiveBrowser()->profile()->GetOriginalProfile();
  if (ShellWindow* window = OpenNewWindow(profile, space_id)) {
    window->ShowCommandBar(kCommandBarModeSearch, std::u16string(), 0);
  }
}

void ShellWindow::NewPrivateWindow() {
  Profile* profile = ShellPrivateSpace::GetPrivateProfile();
  if (!profile) {
    return;
  }
  if (ShellWindow* window = OpenNewWindow(profile, kPrivateSpaceId)) {
    window->ShowCommandBar(kCommandBarModeSearch, std::u16string(), 0);
  }
}

// Gathers the Box tabs from each browser of this window, in browser order and then strip order.
// The pointers are not owned and hold only as long as the tabs live, so use the list before
// closing or moving tabs.
std::vector<tabs::TabInterface*> ShellWindow::BoxPages() const {
  std::vector<tabs::TabInterface*> pages;
  for (ShellBrowserWindow* adapter : browser_windows_) {
    TabStripModel* strip = adapter->browser()->tab_strip_model();
    for (int i = 0; i < strip->count(); ++i) {
      if (IsTabInBox(strip->GetWebContentsAt(i))) {
        pages.push_back(strip->GetTabAtIndex(i));
      }
    }
  }
  return pages;
}

// The lookup goes through the tab's handle and is not limited to this window's browsers. Both out
// parameters are written only on success, and the index is valid only until that strip changes.
bool ShellWindow::FindTabById(int tab_id,
                              TabStripModel** tab_strip,
                              int* index) const {
  tabs::TabInterface* tab = tab_id ? tabs::TabHandle(tab_id).Get() : nullptr;
  Browser* browser = tab ? tab->GetBrowser() : nullptr;
  if (!browser) {
    return false;
  }
  const int found = browser->tab_strip_model()->GetIndexOfTab(tab);
  if (found == TabStripModel::kNoTab) {
    return false;
  }
  *tab_strip = browser->tab_strip_model();
  *index = found;
  return true;
}

}  // namespace halvex

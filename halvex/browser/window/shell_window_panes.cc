// The pane bars over the window's pages, the popup window's bar and the
// split's page areas, and what the bars' buttons do: navigation, history
// menus, the address, the pane actions, focus and moving a popup's page
// into a main window.
#include <algorithm>
#include <utility>
#include <vector>

#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/ssl/security_state_tab_helper.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_interface.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/toolbar/back_forward_menu_model.h"
#include "components/favicon/content/content_favicon_driver.h"
#include "components/url_formatter/elide_url.h"
#include "components/url_formatter/url_formatter.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/reload_type.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/core/internal_url.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/ui/mac/shell_page_overlay_bridge.h"
#include "halvex/browser/ui/mac/shell_toolbar_bridge.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_devtools_dock.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_extensions_toolbar.h"
#include "halvex/browser/window/shell_notices.h"
#include "halvex/browser/window/shell_page_request.h"
#include "halvex/browser/window/shell_pane_geometry.h"
#include "halvex/browser/window/shell_permission_prompt.h"
#include "halvex/browser/window/shell_tab_watchers.h"
#include "halvex/browser/window/shell_toasts.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/shell_window_views.h"
#include "ui/gfx/font_list.h"
#include "ui/gfx/text/text_elider.h"
#include "ui/views/controls/webview/web_view.h"
#include "ui/views/focus/focus_manager.h"

namespace halvex {

namespace {

// History menu labels are cut to this width.
constexpr float kHistoryLabelWidth = 420;

// Gives null for id 0 and for a tab that no longer exists. The bars hand tab ids back with their
// clicks, and a tab may be closed by then, so callers check the result before they use the page.
content::WebContents* PageOfTab(int tab_id) {
  const tabs::TabInterface* tab =
      tab_id ? tabs::TabHandle(tab_id).Get() : nullptr;
  return tab ? tab->GetContents() : nullptr;
}

// A page without the helper counts as NONE, which makes a bar neither secure nor insecure.
security_state::SecurityLevel SecurityLevelOf(content::WebContents* page) {
  SecurityStateTabHelper* helper =
      SecurityStateTabHelper::FromWebContents(page);
  return helper ? helper->GetSecurityLevel() : security_state::NONE;
}

// The bars leave the address text empty for such a page instead of showing about:blank.
bool IsBlankAddress(const GURL& url) {
  return url.is_empty() || url.IsAboutBlank();
}

}  // namespace

// With a browser, its active tab decides. Without one, the page in the left view stands in, and
// the result can be null.
content::WebContents* ShellWindow::ActivePage() const {
  if (Browser* browser = GetActiveBrowser()) {
    return browser->tab_strip_model()->GetActiveWebContents();
  }
  return left_page_view_ ? left_page_view_->GetWebContents() : nullptr;
}

// False whenever the right view holds no page. With an active browser the active tab tells which
// pane has the focus, so focus moves between the panes as the strip activates one tab or the
// other.
bool ShellWindow::IsSecondPaneFocused() const {
  content::WebContents* second =
      right_page_view_ ? right_page_view_->GetWebContents() : nullptr;
  if (!second) {
    return false;
  }
  if (active_browser_window_) {
    return second == ActivePage();
  }
  return second == left_page_view_->GetWebContents();
}

views::WebView* ShellWindow::FocusedPaneView() const {
  return IsSecondPaneFocused() ? right_page_view_ : left_page_view_;
}

// The state a bar's notice shows. The checks run in order of priority and the first match wins: a
// page with both a permission prompt and a reload bar gives 1, not 3. The popup's bar passes false
// for `with_cookies` and so never gets 4.
int ShellWindow::PageNoticeState(content::WebContents* page,
                                 bool with_cookies) {
  ShellNoticesModel* notices = notices_model();
  if (ShellPermissionPrompt::GetInfo(page).has_value() ||
      ShellPageRequest::GetCard(page).has_value() ||
      (notices && notices->HasSiteInfoNotices(page))) {
    return 1;
  }
  if (ShellReloadInfoBarWatcher::HasInfoBar(page)) {
    return 3;
  }
  if (with_cookies && ShellThirdPartyCookieWatcher::ShouldShowAttention(page)) {
    return 4;
  }
  return 0;
}

void ShellWindow::ApplySplitLayout(bool split) {
  // Leaves early only if the page area and the right dock both agree with `split`; if one of them
  // is out of step, both are set again.
  if (page_area_->split() == split && right_dock_->GetVisible() == split) {
    return;
  }
  page_area_->set_split(split);
  right_dock_->SetVisible(split);
  // Laid out at once, so that dock bounds read after this call belong to the new layout.
  // BuildPaneBar and BuildSplitPanes work from those bounds.
  page_area_->DeprecatedLayoutImmediately();
}

// Rebuilds the bars from the current pages and hands them over as one list, so no bar has to be
// changed in place. Does nothing until the toolbar and the page views exist.
void ShellWindow::UpdatePaneBars() {
  if (!mac_views_.toolbar || !left_page_view_) {
    return;
  }
  if (is_popup()) {
    BuildPopupBar();
    return;
  }
  std::vector<ShellPaneBar> bars;
  BuildPaneBar(left_page_view_->GetWebContents(), left_dock_,
               /*first=*/true, &bars);
  content::WebContents* second = right_page_view_->GetWebContents();
  if (second) {
    BuildPaneBar(second, right_dock_, /*first=*/false, &bars);
  }
  // Sent even when the list is empty, as in full screen, where BuildPaneBar adds nothing.
  mac_views_.toolbar->SetPanes(bars);
}

// Appends one bar for `page`, or none without a tab id, in full screen or without a dock. The bar
// is a snapshot, so it is out of date once the page, the focus or the layout changes, until
// UpdatePaneBars runs again.
void ShellWindow::BuildPaneBar(content::WebContents* page,
                               ShellDevtoolsDock* dock,
                               bool first,
                               std::vector<ShellPaneBar>* bars) {
  const int tab_id = TabIdOf(page);
  if (!tab_id || fullscreen_ || !dock) {
    return;
  }
  ShellPaneBar bar;
  bar.tab_id = tab_id;
  bar.split = right_page_view_->GetWebContents() != nullptr;
  // A bar that stands alone counts as focused; in a split it is the bar of the active page.
  bar.focused = !bar.split || page == ActivePage();

  // The dock's corner is converted to the root view, which gives the rectangles passed to
  // PaneBarStrip one common origin.
  gfx::Point origin;
  views::View::ConvertPointToTarget(dock, root_view_, &origin);
  const gfx::Rect pane(origin, dock->size());
  const bool floating = toolbar_host_ && toolbar_host_->GetVisible() &&
                        page_column_->bar_hidden();
  // The card is kept in the page area's coordinates.
  std::optional<gfx::Rect> card;
  // An empty rectangle means there is no card. Otherwise a copy is moved into the root view's
  // coordinates: with the page area at (240, 50), a card at (100, 40) becomes (340, 90). box_card_
  // itself keeps its own coordinates.
  if (!box_card_.IsEmpty()) {
    gfx::Point area_origin;
    views::View::ConvertPointToTarget(page_area_, root_view_, &area_origin);
    card = box_card_;
    card->Offset(area_origin.x(), area_origin.y());
  }
  bar.rect =
      PaneBarStrip(pane, mac_views_.toolbar->GetStripHeight(), floating, card);

  bar.empty = IsShellEmptyTab(page);
  const GURL& visible = page->GetVisibleURL();
  if (!bar.empty && !IsBlankAddress(visible)) {
    const GURL display = ToDisplayUrl(visible);
    // The short form for reading: user name, password and the http or https scheme are dropped,
    // and a bare host loses its trailing slash. bar.url below takes the full text of the same
    // display address.
    bar.address = url_formatter::FormatUrl(
        display,
        url_formatter::kFormatUrlOmitUsernamePassword |
            url_formatter::kFormatUrlOmitHTTP |
            url_formatter::kFormatUrlOmitHTTPS |
            url_formatter::kFormatUrlOmitTrailingSlashOnBareHostname,
        /*unescape_spaces=*/true);
    bar.url = base::UTF8ToUTF16(display.possibly_invalid_spec());
  }
  bar.secure = SecurityLevelOf(page) == security_state::SECURE;
  content::NavigationController& controller = page->GetController();
  bar.can_back = controller.CanGoBack();
  bar.can_forward = controller.CanGoForward();
  bar.loading = page->IsLoading();
  // Tied to the first bar, so that a split does not show the button twice.
  bar.sidebar_button = first && !IsEffectivelyPinned();
  bar.notice = PageNoticeState(page, /*with_cookies=*/true);
  // An empty tab gets no extension buttons, and without an active browser there is no toolbar to
  // ask for them.
  if (!bar.empty && active_browser_window_) {
    if (ShellExtensionsToolbar* toolbar =
            ShellExtensionsToolbar::FromBrowser(GetActiveBrowser())) {
      bar.extensions = toolbar->GetExtensionItems(/*pinned_only=*/true);
    }
  }
  bars->push_back(std::move(bar));
}

// Fills the single bar of a popup window from its active page.
void ShellWindow::BuildPopupBar() {
  content::WebContents* page = ActivePage();
  const int tab_id = TabIdOf(page);
  ShellPopupBar bar;
  gfx::Image favicon;
  if (!tab_id || fullscreen_) {
    // A bar without a tab id and an empty icon are sent, instead of leaving what the toolbar
    // showed before.
    mac_views_.toolbar->SetPopupBar(bar, favicon);
    return;
  }
  bar.tab_id = tab_id;
  bar.title = page->GetTitle();
  const GURL& visible = page->GetVisibleURL();
  if (!IsBlankAddress(visible)) {
    // For a web address this form leaves out path and query, unlike the pane bars, which keep
    // them.
    bar.address = url_formatter::FormatUrlForSecurityDisplay(
        ToDisplayUrl(visible),
        url_formatter::SchemeDisplay::OMIT_HTTP_AND_HTTPS);
  }
  const security_state::SecurityLevel level = SecurityLevelOf(page);
  bar.secure = level == security_state::SECURE;
  // Relies on the order of the enum: DANGEROUS and the levels numbered above it count as insecure.
  // NONE is neither secure nor insecure.
  bar.insecure = level >= security_state::DANGEROUS;
  bar.notice = PageNoticeState(page, /*with_cookies=*/false);
  // Without a valid icon `favicon` stays empty. The letter and the color are worked out in either
  // case.
  if (favicon::ContentFaviconDriver* driver =
          favicon::ContentFaviconDriver::FromWebContents(page);
      driver && driver->FaviconIsValid()) {
    favicon = driver->GetFavicon();
  }
  std::u16string host = base::UTF8ToUTF16(visible.host());
  if (host.starts_with(u"www.")) {
    host = host.substr(4);
  }
  const std::u16string& icon_text = host.empty() ? bar.title : host;
  bar.icon_letter = GetIconLetter(icon_text);
  bar.icon_color = GetIconColor(
      icon_text, base::UTF8ToUTF16(visible.possibly_invalid_spec()));
  // The same check runs again when the button is clicked, because the last active window can
  // change in between.
  bar.can_move_to_main = FindMoveToTabsTarget() != nullptr;
  mac_views_.toolbar->SetPopupBar(bar, favicon);
}

// Describes the two page areas to the overlay. Without a right page an empty description is sent,
// which takes the place of the previous one.
void ShellWindow::BuildSplitPanes() {
  ShellSplitPanes panes;
  content::WebContents* right = right_page_view_->GetWebContents();
  if (!right || !mac_views_.page_overlay) {
    if (mac_views_.page_overlay) {
      mac_views_.page_overlay->SetSplitPanes(panes);
    }
    return;
  }
  auto page_area = [](ShellDevtoolsDock* dock) {
    // Page bounds are relative to the dock, so they are moved by the dock's position in its
    // parent: a dock at x 600 with its page at x 0 gives 600. The result is compared with
    // box_card_ below and has to share its coordinates.
    gfx::Rect area = dock->GetPageBounds();
    area.Offset(dock->x(), dock->y());
    return area;
  };
  panes.left = page_area(left_dock_);
  panes.right = page_area(right_dock_);
  panes.left_tab = TabIdOf(left_page_view_->GetWebContents());
  panes.right_tab = TabIdOf(right);
  const bool second_focused = IsSecondPaneFocused();
  panes.focused = second_focused ? panes.right : panes.left;
  panes.other = second_focused ? panes.left : panes.right;
  const bool box_with_page = box_state_ == 1 && PageOfTab(box_tab_);
  // False in one case: the box holds a page, the window is not in full screen and the box has the
  // focus.
  panes.line = !box_with_page || fullscreen_ || !box_focused_;
  // Cuts the part under the box card out of the unfocused pane. panes.left and panes.right keep
  // their full size.
  if (box_with_page && !fullscreen_ && box_card_.Intersects(panes.other)) {
    panes.other = CutPaneByBoxCard(panes.other, box_card_);
  }
  if (IsShellEmptyTab(right)) {
    panes.blank = panes.right;
  }
  mac_views_.page_overlay->SetSplitPanes(panes);
}

// The last active window, if this window's page can move there, or null. Both windows need an
// active browser, with separate tab strips and the same profile, because a page cannot change its
// profile. If the last active window is this one, there is no target.
ShellWindow* ShellWindow::FindMoveToTabsTarget() {
  ShellWindow* target = GetLastActive();
  if (!target || target == this || !target->active_browser_window_ ||
      !active_browser_window_) {
    return nullptr;
  }
  Browser* popup = GetActiveBrowser();
  Browser* main = target->GetActiveBrowser();
  if (popup->tab_strip_model() == main->tab_strip_model() ||
      popup->profile() != main->profile()) {
    return nullptr;
  }
  return target;
}

// ShellToolbarDelegate.

void ShellWindow::OnPaneNavigate(int tab_id, int action) {
  // Comes before the page is looked up, so a held toast is dismissed even when the tab is already
  // gone.
  toasts_.DismissHeld();
  content::WebContents* page = PageOfTab(tab_id);
  if (!page) {
    return;
  }
  content::NavigationController& controller = page->GetController();
  // 0 goes back, 1 forward, 2 reloads and 3 stops. Other numbers return before the focus is moved.
  switch (action) {
    case 0:
      // Checked again here, because the bar's can_back dates from its last update and the history
      // may have changed since.
      if (controller.CanGoBack()) {
        controller.GoBack();
      }
      break;
    case 1:
      if (controller.CanGoForward()) {
        controller.GoForward();
      }
      break;
    case 2:
      // With the repost check, the user is asked before a reload sends a form again.
      controller.Reload(content::ReloadType::NORMAL,
                        /*check_for_repost=*/true);
      break;
    case 3:
      page->Stop();
      break;
    default:
      return;
  }
  // The click was on the bar, so the keyboard focus is given back to the page.
  FocusContents(page);
}

std::vector<ShellHistoryMenuItem> ShellWindow::GetHistoryMenu(int tab_id,
                                                              bool forward) {
  std::vector<ShellHistoryMenuItem> items;
  content::WebContents* page = PageOfTab(tab_id);
  tabs::TabInterface* tab =
      page ? tabs::TabInterface::MaybeGetFromContents(page) : nullptr;
  Browser* browser = tab ? tab->GetBrowser() : nullptr;
  if (!browser) {
    return items;
  }
  // Kept as a member after the return, because OnHistoryItemChosen later turns the chosen index
  // into an entry of this model.
  history_menu_ = std::make_unique<BackForwardMenuModel>(
      browser,
      forward ? BackForwardMenuModel::ModelType::kForward
              : BackForwardMenuModel::ModelType::kBackward,
      page);
  const gfx::FontList font_list;
  for (size_t i = 0; i < history_menu_->GetItemCount(); ++i) {
    ShellHistoryMenuItem item;
    if (history_menu_->GetTypeAt(i) ==
        BackForwardMenuModel::ItemType::kSeparator) {
      // Separators get an item of their own, so that positions in the list match those in the
      // model. Leaving them out would shift the index of each later entry.
      item.kind = 1;
    } else {
      item.label = gfx::ElideText(history_menu_->GetLabelAt(i), font_list,
                                  kHistoryLabelWidth, gfx::ELIDE_TAIL);
      item.icon = history_menu_->GetIconAt(i);
    }
    items.push_back(std::move(item));
  }
  return items;
}

void ShellWindow::OnHistoryItemChosen(size_t index, int event_flags) {
  // Ignores a choice made before a menu was built or past the end of the current one.
  if (history_menu_ && index < history_menu_->GetItemCount()) {
    history_menu_->ActivatedAt(index, event_flags);
  }
}

// In a popup the click opens the site information; in a main window it starts editing the address.
// EditAddress takes no tab, so the clicked pane's tab is made active first.
void ShellWindow::OnAddressClicked(int tab_id) {
  if (is_popup()) {
    ToggleSiteInfo(tab_id);
    return;
  }
  content::WebContents* page = PageOfTab(tab_id);
  tabs::TabInterface* tab =
      page ? tabs::TabInterface::MaybeGetFromContents(page) : nullptr;
  if (!tab || !tab->GetBrowser()) {
    return;
  }
  if (!tab->IsActivated()) {
    TabStripModel* strip = tab->GetBrowser()->tab_strip_model();
    const int index = strip->GetIndexOfWebContents(page);
    if (index != TabStripModel::kNoTab) {
      strip->ActivateTabAt(index);
    }
  }
  EditAddress();
}

void ShellWindow::OnPaneAction(int tab_id, int action) {
  // A number without a case, such as 1, does nothing.
  switch (action) {
    case 0:
      ToggleSiteInfo(tab_id);
      break;
    case 2:
      MovePageIntoBox(tab_id);
      break;
    case 3:
      SplitWithNewTab(tab_id);
      break;
    case 4:
      if (content::WebContents* page = PageOfTab(tab_id)) {
        tabs::TabInterface* tab =
            tabs::TabInterface::MaybeGetFromContents(page);
        TabStripModel* strip = tab->GetBrowser()->tab_strip_model();
        // The position is looked up at the time of the click, because tabs may have moved since
        // the bar was built.
        const int index = strip->GetIndexOfWebContents(page);
        if (index != TabStripModel::kNoTab) {
          strip->CloseWebContentsAt(index, TabStripModel::CLOSE_USER_GESTURE);
        }
      }
      break;
    default:
      break;
  }
}

// Puts the page into the Temporary Box. The tab stays in its strip and is marked by a flag, so it
// first has to let go of its favorite entry and its split, and then stop being the active tab. An
// empty tab is refused.
void ShellWindow::MovePageIntoBox(int tab_id) {
  content::WebContents* page = PageOfTab(tab_id);
  if (!page || IsShellEmptyTab(page)) {
    return;
  }
  tabs::TabInterface* tab = tabs::TabInterface::MaybeGetFromContents(page);
  // Remembered before the id is cleared, since the rows at the end need an update only if the tab
  // had an entry.
  const bool had_entry = GetTabEntryId(page).has_value();
  if (had_entry) {
    ClearTabEntryId(page);
  }
  if (tab->IsSplit() && tab->GetBrowser()) {
    tab->GetBrowser()->tab_strip_model()->RemoveSplit(tab->GetSplit());
  }
  SetTabInBox(page, true);
  box_tab_ = tab_id;
  box_state_ = 1;
  // Walks a copy of the list, so a change to browser_windows_ during the loop cannot break the
  // iteration. A browser whose active tab is now a box page has to pick another tab of its space,
  // and this happens before the box is updated.
  for (ShellBrowserWindow* adapter : std::vector(browser_windows_)) {
    content::WebContents* active =
        adapter->browser()->tab_strip_model()->GetActiveWebContents();
    if (active && IsTabInBox(active)) {
      EnsureActiveTabInSpace(adapter);
    }
  }
  UpdateTemporaryBox();
  if (had_entry) {
    UpdateSpaceRows();
  }
}

// Focuses the pane that shows the tab. An id that matches neither pane, such as that of a closed
// tab, keeps the focus on the pane that has it.
void ShellWindow::FocusPane(int tab_id) {
  content::WebContents* second = right_page_view_->GetWebContents();
  content::WebContents* first = left_page_view_->GetWebContents();
  if (second && TabIdOf(second) == tab_id) {
    FocusContents(second);
  } else if (first && TabIdOf(first) == tab_id) {
    FocusContents(first);
  } else {
    FocusContents(FocusedPaneView()->GetWebContents());
  }
}

void ShellWindow::OnMoveToTabsClicked(int tab_id) {
  ShellWindow* target = FindMoveToTabsTarget();
  if (!target) {
    return;
  }
  TabStripModel* strip = GetActiveBrowser()->tab_strip_model();
  const int index = strip->active_index();
  content::WebContents* page = strip->GetActiveWebContents();
  if (!page) {
    return;
  }
  const std::string& space_id = target->active_browser_window_->space_id();
  // The space is set before the page changes strips, so the target window receives a tab that
  // already belongs to its active space. If that browser names no space, the page keeps what it
  // had.
  if (!space_id.empty()) {
    SetTabSpaceId(page, space_id);
  }
  // Detaching hands the page over without closing it. From here on the code works with `moved` and
  // `target` and needs nothing more from the popup.
  std::unique_ptr<content::WebContents> moved =
      strip->DetachWebContentsAtForInsertion(index);
  if (!moved) {
    return;
  }
  target->GetActiveBrowser()->tab_strip_model()->AppendWebContents(
      std::move(moved), /*foreground=*/true);
  target->widget()->Activate();
}

// Focus.

void ShellWindow::FocusContents(content::WebContents* contents) {
  if (!contents || !widget_) {
    return;
  }
  views::WebView* view = nullptr;
  for (views::WebView* candidate :
       {left_page_view_, right_page_view_,
        box_container_ ? box_container_->box_dock()->page_view() : nullptr}) {
    if (candidate && candidate->GetWebContents() == contents) {
      view = candidate;
      break;
    }
  }
  if (!view) {
    return;
  }
  // Two steps: the window's focus manager learns which view has the focus, and then the page
  // itself is focused.
  if (views::FocusManager* focus_manager = widget_->GetFocusManager()) {
    focus_manager->SetFocusedView(view);
  }
  contents->Focus();
}

}  // namespace halvex

// The shell window's Temporary Box: the box pages of its browsers, the
// record for the page overlay's card, the placing of the shown page in the
// card's web view, the card's actions, resizing and folding, and the
// operations that put pages into the box or take them out.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "chrome/browser/picture_in_picture/auto_picture_in_picture_tab_helper.h"
#include "chrome/browser/ssl/security_state_tab_helper.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_navigator.h"
#include "chrome/browser/ui/tabs/tab_interface.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "components/security_state/core/security_state.h"
#include "components/url_formatter/url_formatter.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/core/internal_url.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/ui/mac/shell_page_overlay_bridge.h"
#include "halvex/browser/ui/mac/shell_toolbar_bridge.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_command_bar_state.h"
#include "halvex/browser/window/shell_devtools_dock.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_link_queue.h"
#include "halvex/browser/window/shell_session_restore.h"
#include "halvex/browser/window/shell_temporary_box.h"
#include "halvex/browser/window/shell_tips.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/shell_window_neighbours.h"
#include "halvex/browser/window/shell_window_views.h"
#include "ui/views/controls/webview/web_view.h"
#include "url/gurl.h"
#include "url/url_constants.h"

namespace halvex {

namespace {

// Runs the Temporary Box, a card over the window that shows pages without listing them as tabs. A
// box page stays in its browser's tab strip and carries a mark, so entering or leaving the box
// changes the mark rather than moving the page. Actions, links and tab removals change the marks,
// box_tab_ or box_state_, and UpdateTemporaryBox then derives the card's record, the page in its
// web view, the input region and the focus from them. Calls out of the window can close pages or
// delete the window, so weak pointers are checked after several of them.
content::WebContents* ContentsOfTabId(int tab_id) {
  // Zero and negative ids count as no tab. A positive id whose tab is gone gives null as well, so
  // callers may keep ids across closings.
  const tabs::TabInterface* tab =
      tab_id > 0 ? tabs::TabHandle(tab_id).Get() : nullptr;
  return tab ? tab->GetContents() : nullptr;
}

// Null contents give null, which lets a lookup by tab id be passed straight in without a check
// between.
Browser* BrowserOf(content::WebContents* contents) {
  const tabs::TabInterface* tab =
      contents ? tabs::TabInterface::MaybeGetFromContents(contents) : nullptr;
  return tab ? tab->GetBrowser() : nullptr;
}

bool IsBlankOrEmpty(const GURL& url) {
  return url.is_empty() || url.spec() == url::kAboutBlankURL;
}

// The address as the pane bars show it.
std::u16string BoxAddressOf(content::WebContents* page) {
  const GURL& url = page->GetVisibleURL();
  if (IsBlankOrEmpty(url) || IsShellEmptyTab(page)) {
    return std::u16string();
  }
  std::u16string text = url_formatter::FormatUrl(
      ToDisplayUrl(url),
      url_formatter::kFormatUrlOmitUsernamePassword |
          url_formatter::kFormatUrlOmitHTTP |
          url_formatter::kFormatUrlOmitTrailingSlashOnBareHostname,
      /*unescape_spaces=*/true);
  constexpr std::u16string_view kHttps = u"https://";
  // The format flags drop plain http but not https, so that scheme is cut by hand. Both kinds of
  // address then look alike in the bar, and the record's secure field tells them apart.
  if (text.starts_with(kHttps)) {
    text.erase(0, kHttps.size());
  }
  return text;
}

bool IsSecure(content::WebContents* page) {
  SecurityStateTabHelper* helper =
      SecurityStateTabHelper::FromWebContents(page);
  // A page without a helper counts as not secure, as does any level other than SECURE.
  return helper &&
         helper->GetSecurityLevel() == security_state::SecurityLevel::SECURE;
}

void TellAutoPictureInPicture(content::WebContents* page, bool active) {
  if (auto* helper = AutoPictureInPictureTabHelper::FromWebContents(page)) {
    helper->OnTabActivatedChanged(active);
  }
}

// `rect` in `view`'s coordinates, converted to its widget's.
gfx::Rect RectInWidget(const views::View* view, gfx::Rect rect) {
  // Adds the offset of the view and of every ancestor. A rect at (5, 5) in a view at (10, 20),
  // whose parent sits at (100, 0) in the root, ends at (115, 25).
  for (const views::View* v = view; v; v = v->parent()) {
    rect.Offset(v->x(), v->y());
  }
  return rect;
}

content::WebContents* OpenNewTab(Browser* browser,
                                 const GURL& url,
                                 ui::PageTransition transition,
                                 bool foreground) {
  NavigateParams params(browser, url, transition);
  params.disposition = foreground ? WindowOpenDisposition::NEW_FOREGROUND_TAB
                                  : WindowOpenDisposition::NEW_BACKGROUND_TAB;
  return Navigate(&params);
}

std::u16string TitleOrUrl(content::WebContents* page) {
  const std::u16string& title = page->GetTitle();
  return title.empty()
             ? base::UTF8ToUTF16(ToDisplayUrl(page->GetVisibleURL()).spec())
             : title;
}

}  // namespace

// Pages come in the order their browsers were adopted, then in strip order. UpdateTemporaryBox
// falls back to the last of them. The pointers are raw, so callers that may close pages turn them
// into ids or weak pointers first.
std::vector<content::WebContents*> ShellWindow::CollectBoxPages() const {
  std::vector<content::WebContents*> pages;
  for (ShellBrowserWindow* adapter : browser_windows_) {
    TabStripModel* tabs = adapter->browser()->tab_strip_model();
    for (int i = 0; i < tabs->count(); ++i) {
      content::WebContents* page = tabs->GetWebContentsAt(i);
      if (IsTabInBox(page)) {
        pages.push_back(page);
      }
    }
  }
  return pages;
}

content::WebContents* ShellWindow::FindBoxPage(int tab_id) const {
  content::WebContents* page = ContentsOfTabId(tab_id);
  if (!page || !IsTabInBox(page)) {
    return nullptr;
  }
  // The mark alone is not enough, because the id may belong to a box page of another window. The
  // page must also be in a strip of this one.
  const std::vector<content::WebContents*> pages = CollectBoxPages();
  return std::ranges::find(pages, page) != pages.end() ? page : nullptr;
}

// Gives the page actually held by the card's web view. In fullscreen this can differ from
// box_shown_page_, which follows the stored state.
content::WebContents* ShellWindow::GetBoxShownPage() const {
  return box_container_
             ? box_container_->box_dock()->page_view()->GetWebContents()
             : nullptr;
}

// Rebuilds the whole box from the marked tabs, so callers change the marks, box_tab_ or box_state_
// first and then call this. It can run again from within itself, and the window may be gone when
// it returns.
void ShellWindow::UpdateTemporaryBox() {
  if (IsShellSessionRestoreRunning()) {
    return;
  }
  ShellWindowNeighbours* neighbours = ShellWindowNeighbours::Get();
  if (LibraryModel* library = neighbours->GetLibrary();
      library && library->loaded()) {
    neighbours->RefreshDeviceTabs();
  }
  if (!box_container_) {
    return;
  }
  // Taken early because SetBox, the find bar and focus changes below may delete the window. No
  // member may be touched after a failed check.
  base::WeakPtr<ShellWindow> weak = weak_factory_.GetWeakPtr();

  // The pages and the current one.
  const std::vector<content::WebContents*> pages = CollectBoxPages();
  ShellTemporaryBox box;
  content::WebContents* current = nullptr;
  for (content::WebContents* page : pages) {
    ShellBoxPage entry;
    entry.tab_id = TabIdOf(page);
    entry.title = page->GetTitle();
    entry.url = base::UTF8ToUTF16(ToDisplayUrl(page->GetVisibleURL()).spec());
    if (entry.tab_id == box_tab_) {
      current = page;
    }
    box.pages.push_back(std::move(entry));
  }
  if (pages.empty()) {
    box_state_ = kBoxClosed;
  } else {
    // If the selected page left the box, the last page takes over: with pages 7, 9 and 12 and a
    // lost selection of 8, page 12 becomes current.
    if (!current) {
      current = pages.back();
    }
    // A box with pages cannot stay closed, so the first page opens it. A folded box stays folded.
    if (box_state_ == kBoxClosed) {
      box_state_ = kBoxOpen;
    }
  }
  box_tab_ = TabIdOf(current);

  // Fullscreen closes the card in the record only. box_state_ keeps its value, so a refresh after
  // fullscreen brings the card back as it was.
  box.state = fullscreen_ ? kBoxClosed : box_state_;
  const bool open_with_page = box.state == kBoxOpen && current;
  const bool open_changed = open_with_page != box_open_with_page_;
  // Focus is changed only when the card opens or closes. An ordinary refresh, such as a new title,
  // keeps whatever focus state was set elsewhere.
  if (open_changed) {
    box_open_with_page_ = open_with_page;
    box_focused_ = open_with_page;
  }
  box_watcher_.Watch(box.state == kBoxOpen ? current : nullptr);
  // Uses the stored state, not the record's, so entering fullscreen does not tell the page that it
  // was deactivated.
  SetBoxShownPage(box_state_ == kBoxOpen ? current : nullptr);

  // The card.
  const gfx::Size container = box_container_->size();
  box.card = BoxCardRect(box_size_, container);
  box.bar_height = mac_views_.toolbar->GetStripHeight();
  box.focused = box_focused_;
  box.current = box_tab_;
  if (current) {
    content::NavigationController& controller = current->GetController();
    box.address = BoxAddressOf(current);
    box.secure = IsSecure(current);
    box.can_back = controller.CanGoBack();
    box.can_forward = controller.CanGoForward();
    box.loading = current->IsLoading();
    // A page that is no longer loading counts as painted even without a paint report, so the card
    // does not wait for one.
    box.page_painted =
        !box.loading || current->CompletedFirstVisuallyNonEmptyPaint();
  }

  // The card view may close pages while it takes the record: a current
  // page gone by then makes the refresh start again over the pages left.
  base::WeakPtr<content::WebContents> weak_current =
      current ? current->GetWeakPtr() : nullptr;
  // While this is set, OnBoxFolding just stores its flag. The rest of this pass reads box_folding_
  // later and takes the new value into account.
  box_sending_ = true;
  mac_views_.page_overlay->SetBox(box);
  if (!weak) {
    return;
  }
  box_sending_ = false;
  UpdateFindBar(nullptr);
  if (!weak) {
    return;
  }
  // The local pointer is stale once its weak copy is null. The second pass collects the remaining
  // pages afresh, and nothing below may use the old pointer.
  if (current && !weak_current) {
    UpdateTemporaryBox();
    return;
  }

  // The card as the panes see it.
  gfx::Rect card_in_window;
  if (open_with_page) {
    card_in_window = RectInWidget(box_container_, box.card);
    // Empty rects are reduced to one value, so two empty cards at different positions do not count
    // as a change.
    if (card_in_window.IsEmpty()) {
      card_in_window = gfx::Rect();
    }
  }
  if (card_in_window != box_card_) {
    box_card_ = card_in_window;
    if (page_column_ && page_column_->bar_hidden()) {
      UpdatePanes();
    }
  }
  toasts_.Refresh();

  // The page under the card's bar, the page in it and the input region.
  gfx::Rect page_rect;
  // The page gets the card below its bar: a card at (100, 50) of 400 by 300 with a 40 high bar
  // leaves (100, 90) of 400 by 260. While the card folds, the rect is empty but the page stays in
  // the view.
  if (open_with_page && !box_folding_) {
    page_rect = gfx::Rect(box.card.x(), box.card.y() + box.bar_height,
                          box.card.width(), box.card.height() - box.bar_height);
  }
  box_container_->set_card(page_rect);
  PlaceBoxPage(box.state == kBoxOpen ? current : nullptr);
  box_container_->set_hit_rect(BoxInputRegion(box.state, box.card, container));

  // Focus moves on the same edge as above: into the page when the card opens, back to the active
  // tab when it closes. Without a browser, the left pane's page takes it.
  if (open_changed) {
    if (open_with_page) {
      FocusContents(current);
    } else {
      Browser* browser = GetActiveBrowser();
      content::WebContents* active =
          browser ? browser->tab_strip_model()->GetActiveWebContents()
                  : left_page_view_->GetWebContents();
      if (active) {
        FocusContents(active);
      }
    }
    if (!weak) {
      return;
    }
  }
  // The split panes follow the box's card and focus, the page dialogs its
  // page.
  BuildSplitPanes();
  UpdatePageDialogs();
}

// The refresh is posted because the tab strip is still reporting its change. One task serves any
// number of removals, and the shown page is compared as well in case its mark is already gone.
void ShellWindow::OnTabsRemovedForBox(
    const TabStripModelChange::Remove& remove) {
  if (box_refresh_posted_ || closing_) {
    return;
  }
  content::WebContents* shown = GetBoxShownPage();
  for (const TabStripModelChange::RemovedTab& removed : remove.contents) {
    if (removed.contents == shown || IsTabInBox(removed.contents)) {
      box_refresh_posted_ = true;
      base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
          FROM_HERE, base::BindOnce(&ShellWindow::RunScheduledBoxRefresh,
                                    weak_factory_.GetWeakPtr()));
      return;
    }
  }
}

void ShellWindow::RunScheduledBoxRefresh() {
  // Cleared first, so pages removed during the refresh can post another one.
  box_refresh_posted_ = false;
  if (!closing_) {
    UpdateTemporaryBox();
  }
}

void ShellWindow::SetBoxShownPage(content::WebContents* page) {
  // Held weakly: a page destroyed in the meantime reads as null and is not told anything.
  content::WebContents* old = box_shown_page_.get();
  if (old == page) {
    return;
  }
  box_shown_page_ = page ? page->GetWeakPtr() : nullptr;
  // A page taken out of the box is skipped. BoxPageToTab has already made it the active tab by the
  // time this runs, so calling it deactivated would be wrong.
  if (old && IsTabInBox(old)) {
    TellAutoPictureInPicture(old, false);
  }
  if (page) {
    TellAutoPictureInPicture(page, true);
  }
}

void ShellWindow::PlaceBoxPage(content::WebContents* page) {
  views::WebView* view = box_container_->box_dock()->page_view();
  content::WebContents* old = view->GetWebContents();
  if (old == page) {
    return;
  }
  // A page that has moved into a split pane is still on screen, so it must not be hidden when the
  // card lets go of it.
  if (old && old != left_page_view_->GetWebContents() &&
      old != right_page_view_->GetWebContents() &&
      old->GetVisibility() != content::Visibility::HIDDEN) {
    old->WasHidden();
  }
  if (!page) {
    view->SetWebContents(nullptr);
    return;
  }
  // A page can be shown by one web view at a time, so a pane holding it gives it up before the
  // card takes it.
  for (views::WebView* pane : {left_page_view_, right_page_view_}) {
    if (pane->GetWebContents() == page) {
      pane->SetWebContents(nullptr);
    }
  }
  view->SetWebContents(page);
  // In a hidden window the page is attached but not reported as shown.
  if (widget_->IsVisible() &&
      page->GetVisibility() != content::Visibility::VISIBLE) {
    page->WasShown();
  }
}

// Selects the page and opens the card. Unlike ShowBoxPage, it does not move focus to the page when
// the card was already open.
bool ShellWindow::RevealBoxPage(content::WebContents* contents) {
  const int tab_id = TabIdOf(contents);
  if (!tab_id || !FindBoxPage(tab_id)) {
    return false;
  }
  box_tab_ = tab_id;
  box_state_ = kBoxOpen;
  UpdateTemporaryBox();
  return true;
}

void ShellWindow::ShowBoxPageForContents(content::WebContents* contents) {
  if (const int tab_id = TabIdOf(contents)) {
    ShowBoxPage(tab_id);
  }
}

bool ShellWindow::ShowBoxPage(int tab_id) {
  content::WebContents* page = FindBoxPage(tab_id);
  if (!page) {
    return false;
  }
  base::WeakPtr<content::WebContents> weak_page = page->GetWeakPtr();
  box_tab_ = tab_id;
  box_state_ = kBoxOpen;
  ScheduleSidebarRows();
  UpdateTemporaryBox();
  // The refresh may have closed the page or changed the selection, and fullscreen hides the card,
  // so all of this is tested again before focus moves.
  if (weak_page && box_state_ == kBoxOpen && box_tab_ == tab_id &&
      !fullscreen_) {
    // A card that was already open gets no focus from the refresh, so the flag is set here and a
    // second refresh passes it to the card.
    if (!box_focused_) {
      box_focused_ = true;
      UpdateTemporaryBox();
      UpdateFindBar(nullptr);
    }
    if (weak_page) {
      FocusContents(weak_page.get());
    }
  }
  return true;
}

// Clears the mark and leaves the tab where it is in its strip. It does not refresh the box;
// callers do that once all their changes are made.
void ShellWindow::TakeTabOutOfBox(content::WebContents* contents) {
  if (!contents) {
    return;
  }
  SetTabInBox(contents, false);
  Browser* browser = BrowserOf(contents);
  ShellBrowserWindow* adapter =
      browser ? ShellBrowserWindow::FromBrowser(browser) : nullptr;
  if (!adapter || !adapter->GetShellWindow() || adapter->space_id().empty()) {
    return;
  }
  // A page may carry another space's id while in the box. As a tab it must match its browser's
  // space, or it would be missing from that space's lists, such as the one in BuildTabsMenu.
  if (GetTabSpaceIdOrEmpty(contents) != adapter->space_id()) {
    SetTabSpaceId(contents, adapter->space_id());
  }
}

void ShellWindow::BoxPageToTab(int tab_id) {
  content::WebContents* page = FindBoxPage(tab_id);
  if (!page) {
    return;
  }
  TakeTabOutOfBox(page);
  Browser* browser = BrowserOf(page);
  TabStripModel* tabs = browser->tab_strip_model();
  tabs->ActivateTabAt(tabs->GetIndexOfWebContents(page));
  ShellBrowserWindow* adapter = ShellBrowserWindow::FromBrowser(browser);
  // ActivateBrowser shows the active page itself, so the direct call is needed only when the
  // page's browser is already the active one.
  if (adapter && adapter != active_browser_window_) {
    ActivateBrowser(adapter, /*show_active=*/true);
  } else {
    ShowActiveContents(page);
  }
  // Comes after the page has reached a pane, so PlaceBoxPage recognises it there and does not hide
  // it.
  UpdateTemporaryBox();
  ScheduleSidebarRows();
}

void ShellWindow::BoxPageToSplit(int tab_id) {
  content::WebContents* page = FindBoxPage(tab_id);
  Browser* active = GetActiveBrowser();
  if (!page || !active) {
    return;
  }
  TabStripModel* tabs = active->tab_strip_model();
  content::WebContents* partner = tabs->GetActiveWebContents();
  const int page_index = tabs->GetIndexOfWebContents(page);
  const int partner_index =
      partner ? tabs->GetIndexOfWebContents(partner) : TabStripModel::kNoTab;
  // A split needs both tabs in the active browser's strip, with equal pinned state, and a partner
  // that is a real page not already in a split. For example, a box page held by another browser of
  // this window has no index here and becomes a plain tab instead.
  const bool can_split =
      !fullscreen_ && page_index != TabStripModel::kNoTab && partner &&
      partner != page && !IsShellEmptyTab(partner) && !IsTabInBox(partner) &&
      !tabs->GetSplitPartner(partner_index) &&
      tabs->IsTabPinned(partner_index) == tabs->IsTabPinned(page_index);
  if (!can_split) {
    BoxPageToTab(tab_id);
    return;
  }
  TakeTabOutOfBox(page);
  if (ShellBrowserWindow* adapter = active_browser_window_;
      !adapter->space_id().empty()) {
    SetTabSpaceId(page, adapter->space_id());
  }
  // The active tab forms the other half, so only the page's own index is passed. It is read again
  // here rather than reusing the earlier one.
  tabs->AddToNewSplit(tabs->GetIndexOfWebContents(page));
  ShowActiveContents(tabs->GetActiveWebContents());
  UpdateTemporaryBox();
  ScheduleSidebarRows();
}

// Outside private mode the links open in the active browser. From private mode the window first
// moves to a regular space, in a browser it already has or in one opened for that space.
void ShellWindow::OpenInBox(const std::vector<GURL>& urls) {
  ShellBrowserWindow* adapter = active_browser_window_;
  if (!adapter || closing_) {
    LOG(WARNING) << "halvex: " << urls.size()
                 << " link(s) for the Temporary Box of a window without a "
                    "browser";
    return;
  }
  if (!IsPrivateMode()) {
    OpenInBoxOnceReady(urls, adapter);
    return;
  }
  // A private window shows the links in a regular space.
  LibraryModel* library = ShellWindowNeighbours::Get()->GetLibrary();
  std::string space_id;
  // The last regular space is used if the library still has it, otherwise the library's first one.
  if (library && library->FindSpace(last_space_id_)) {
    space_id = last_space_id_;
  } else if (library && !library->spaces().empty()) {
    space_id = library->spaces().front().id;
  }
  if (space_id.empty()) {
    LOG(WARNING) << "halvex: no regular space for " << urls.size()
                 << " Temporary Box link(s)";
    return;
  }
  if (ShellBrowserWindow* target = FindBrowserForSpace(space_id);
      target && target->space_id() != kPrivateSpaceId) {
    SetBrowserSpace(target, space_id, true);
    // Asked again because the switch may not have taken effect. The links are then dropped with a
    // warning rather than opened in the private space.
    if (IsPrivateMode()) {
      LOG(WARNING) << "halvex: " << urls.size()
                   << " Temporary Box link(s) not opened in a private window";
      return;
    }
    OpenInBoxOnceReady(urls, target);
    return;
  }
  const LibrarySpace* space = library->FindSpace(space_id);
  std::string profile_name = space->profile;
  // A space without a profile of its own borrows that of the active browser.
  if (profile_name.empty()) {
    profile_name = ProfileNameOf(adapter->browser());
  }
  // The links travel inside the callback, which may run after this method has returned. If the
  // window is gone by then, the weak binding drops the call.
  OpenSpaceInProfile(space_id, profile_name, {}, 0, /*show=*/true,
                     base::BindOnce(&ShellWindow::OpenInBoxOnceReady,
                                    weak_factory_.GetWeakPtr(), urls));
}

void ShellWindow::OpenInBoxOnceReady(std::vector<GURL> urls,
                                     ShellBrowserWindow* adapter) {
  // The browser may have left the window while the callback waited, so the pointer is looked up in
  // the list before it is used.
  if (!adapter ||
      std::ranges::find(browser_windows_, adapter) == browser_windows_.end() ||
      closing_) {
    LOG(WARNING) << "halvex: the browser for " << urls.size()
                 << " Temporary Box link(s) went away";
    return;
  }
  Browser* browser = adapter->browser();
  int last = 0;
  size_t skipped = 0;
  for (const GURL& url : urls) {
    if (!url.is_valid()) {
      ++skipped;
      continue;
    }
    // A link handed to the box opens behind the active tab, as a page the
    // browser opened by itself.
    content::WebContents* page =
        OpenNewTab(browser, url, ui::PAGE_TRANSITION_AUTO_TOPLEVEL,
                   /*foreground=*/false);
    if (!page) {
      ++skipped;
      continue;
    }
    SetTabInBox(page, true);
    if (!adapter->space_id().empty()) {
      SetTabSpaceId(page, adapter->space_id());
    }
    // The last page that opened becomes the current one. With three links of which the second is
    // invalid, one is counted as skipped and the third page is selected. If none opens, selection
    // and state stay as they were.
    last = TabIdOf(page);
  }
  if (skipped) {
    LOG(WARNING) << "halvex: " << skipped
                 << " Temporary Box link(s) could not open";
  }
  if (last) {
    box_tab_ = last;
    box_state_ = kBoxOpen;
  }
  ScheduleSidebarRows();
  UpdateTemporaryBox();
  // A hidden window is not brought up just to show the links.
  if (widget_->IsVisible()) {
    widget_->Activate();
  }
}

void ShellWindow::OpenOnTheRight(const GURL& url,
                                 ui::PageTransition transition) {
  Browser* browser = GetActiveBrowser();
  if (!browser) {
    LOG(WARNING) << "halvex: no browser to open a page on the right";
    return;
  }
  TabStripModel* tabs = browser->tab_strip_model();
  content::WebContents* active = tabs->GetActiveWebContents();
  const std::string& space_id = active_browser_window_->space_id();
  // Without a real page to stand on the left, or in fullscreen, the link opens as an ordinary
  // foreground tab.
  if (!active || IsShellEmptyTab(active) || IsTabInBox(active) || fullscreen_) {
    content::WebContents* page =
        OpenNewTab(browser, url, transition, /*foreground=*/true);
    if (page && !space_id.empty()) {
      SetTabSpaceId(page, space_id);
    }
    ShowActiveContents(tabs->GetActiveWebContents());
    ScheduleSidebarRows();
    return;
  }
  // Opened in the background so that the present page stays active, because AddToNewSplit pairs
  // the new tab with the active one.
  content::WebContents* page =
      OpenNewTab(browser, url, transition, /*foreground=*/false);
  if (!page) {
    return;
  }
  if (!space_id.empty()) {
    SetTabSpaceId(page, space_id);
  }
  // An existing split is dissolved first, so the active page is free to pair with the new one. Its
  // former partner stays as a separate tab.
  if (const tabs::TabInterface* tab =
          tabs::TabInterface::MaybeGetFromContents(active);
      tab && tab->IsSplit()) {
    tabs->RemoveSplit(tab->GetSplit());
  }
  tabs->AddToNewSplit(tabs->GetIndexOfWebContents(page));
  tabs->ActivateTabAt(tabs->GetIndexOfWebContents(page));
  ShowActiveContents(page);
  FocusContents(page);
  ScheduleSidebarRows();
}

// False means the box did not take the link and nothing was opened. True means it was handed to
// OpenInBox, not that the page has loaded.
bool ShellWindow::OpenLinkInBox(const GURL& url) {
  if (!active_browser_window_ || is_popup() || fullscreen_ || closing_ ||
      active_browser_window_->space_id() == kPrivateSpaceId || private_mode_ ||
      !url.is_valid()) {
    return false;
  }
  OpenInBox({url});
  return true;
}

void ShellWindow::OpenWaitingLinksSoon() {
  ShellLinkQueue::OpenSoon();
}

void ShellWindow::ShowTemporaryBoxTip() {
  Browser* browser = GetActiveBrowser();
  if (!browser || !ShellTips::TakeTip(browser->profile(), kTipBox)) {
    return;
  }
  ShowTip(Localized(u"Links from other apps open here; ↗ makes a tab",
                    u"其他应用的链接先放在临时浮层里，点 ↗ 变成标签页"),
          "temporary-box", 0);
}

void ShellWindow::OnBoxAction(int action, int tab_id) {
  base::WeakPtr<ShellWindow> weak = weak_factory_.GetWeakPtr();
  // An unknown id gives a null page. Actions on the whole box still work with it, while those on a
  // single page do nothing.
  RunBoxAction(action, FindBoxPage(tab_id));
  if (!weak) {
    return;
  }
  ScheduleSidebarRows();
  // Cases in RunBoxAction can therefore just change state, as kBoxSelect does with box_tab_, and
  // leave the redraw to this call.
  UpdateTemporaryBox();
}

// The first switch handles actions on the box as a whole and returns. What is left needs a page,
// which is checked between the two switches.
void ShellWindow::RunBoxAction(int action, content::WebContents* page) {
  const gfx::Size container =
      box_container_ ? box_container_->size() : gfx::Size();
  switch (action) {
    case kBoxToggleSize:
      box_size_ = ToggledBoxSize(box_size_, container);
      SaveLayout();
      return;
    case kBoxFold:
      // Folding and restoring apply to a box that has pages; a closed box stays closed.
      if (box_state_ != kBoxClosed) {
        box_state_ = kBoxFolded;
      }
      return;
    case kBoxRestore:
      if (box_state_ != kBoxClosed) {
        box_state_ = kBoxOpen;
      }
      return;
    case kBoxSaveToFolder:
      SaveBoxPagesToFolder();
      return;
    case kBoxCloseAll: {
      std::vector<int> tab_ids;
      // Ids are gathered before anything closes, because one closing may take other pages with it.
      // An id that no longer resolves yields no browser and is skipped.
      for (content::WebContents* box_page : CollectBoxPages()) {
        tab_ids.push_back(TabIdOf(box_page));
      }
      for (int id : tab_ids) {
        content::WebContents* box_page = ContentsOfTabId(id);
        Browser* browser = BrowserOf(box_page);
        if (!browser) {
          continue;
        }
        TabStripModel* tabs = browser->tab_strip_model();
        tabs->CloseWebContentsAt(
            tabs->GetIndexOfWebContents(box_page),
            TabStripModel::CLOSE_USER_GESTURE |
                TabStripModel::CLOSE_CREATE_HISTORICAL_TAB);
      }
      return;
    }
    default:
      break;
  }
  if (!page) {
    return;
  }
  content::NavigationController& controller = page->GetController();
  const int tab_id = TabIdOf(page);
  switch (action) {
    case kBoxBack:
      if (controller.CanGoBack()) {
        controller.GoBack();
      }
      break;
    case kBoxForward:
      if (controller.CanGoForward()) {
        controller.GoForward();
      }
      break;
    case kBoxStopOrReload:
      if (page->IsLoading()) {
        page->Stop();
      } else {
        // With the repost check on, reloading the result of a submitted form asks the user before
        // sending it again.
        controller.Reload(content::ReloadType::NORMAL,
                          /*check_for_repost=*/true);
      }
      break;
    case kBoxEditAddress:
      ShowCommandBar(
          kCommandBarModeEditAddress,
          base::UTF8ToUTF16(ToDisplayUrl(page->GetVisibleURL()).spec()),
          tab_id);
      break;
    case kBoxToTab:
      BoxPageToTab(tab_id);
      break;
    case kBoxToSplit:
      BoxPageToSplit(tab_id);
      break;
    case kBoxSiteInfo:
      ToggleSiteInfo(tab_id);
      break;
    case kBoxSelect:
      box_tab_ = tab_id;
      break;
    case kBoxClose: {
      TabStripModel* tabs = BrowserOf(page)->tab_strip_model();
      tabs->CloseWebContentsAt(tabs->GetIndexOfWebContents(page),
                               TabStripModel::CLOSE_USER_GESTURE);
      break;
    }
    case kBoxAllToTabs:
      // The other pages lose their marks first, without being activated. BoxPageToTab then finds
      // the box empty in its refresh and closes it, and the chosen page ends up active.
      for (content::WebContents* other : CollectBoxPages()) {
        if (other != page) {
          TakeTabOutOfBox(other);
        }
      }
      BoxPageToTab(tab_id);
      break;
    default:
      // Other values only refresh.
      break;
  }
}

void ShellWindow::SaveBoxPagesToFolder() {
  LibraryModel* library = ShellWindowNeighbours::Get()->GetLibrary();
  ShellBrowserWindow* adapter = active_browser_window_;
  if (!library || !adapter || adapter->space_id().empty() ||
      adapter->space_id() == kPrivateSpaceId || private_mode_ ||
      !library->FindSpace(adapter->space_id())) {
    return;
  }
  const std::string& space_id = adapter->space_id();
  const std::vector<content::WebContents*> pages = CollectBoxPages();
  // The library calls below may lead to pages being closed, so the pages are held weakly across
  // them.
  std::vector<base::WeakPtr<content::WebContents>> weak_pages;
  for (content::WebContents* page : pages) {
    weak_pages.push_back(page->GetWeakPtr());
  }
  // The folder and its entries form one batch. There is no return before EndBatch, so the batch is
  // closed even when no folder was made.
  library->BeginBatch();
  const std::string folder_id = library->AddFolder(
      space_id, Localized(u"Pages from the Box", u"浮层里的网页"), "",
      static_cast<int32_t>(library->GetSpaceNodes(space_id).size()));
  if (!folder_id.empty()) {
    int32_t index = 0;
    for (const auto& page : weak_pages) {
      const GURL& url = page ? page->GetVisibleURL() : GURL::EmptyGURL();
      // Closed and blank pages get no entry and do not advance the index. A page, a blank one and
      // another page therefore take positions 0 and 1 without a gap.
      if (!url.is_valid() || url.spec() == url::kAboutBlankURL) {
        continue;
      }
      const std::string entry_id =
          library->AddEntry(space_id, page->GetTitle(), url, folder_id, index);
      if (!entry_id.empty()) {
        ++index;
        SetTabEntryId(page.get(), entry_id);
      }
    }
  }
  library->EndBatch();
  // Without a folder the pages stay in the box, so nothing is lost from view.
  if (folder_id.empty()) {
    LOG(WARNING) << "halvex: no folder for the Temporary Box pages";
    return;
  }
  // All pages still alive leave the box, including blank ones that got no entry.
  for (const auto& page : weak_pages) {
    if (page) {
      TakeTabOutOfBox(page.get());
    }
  }
}

void ShellWindow::OnBoxCardMoved(const gfx::Size& wanted_size, bool done) {
  if (!box_container_ || box_state_ != kBoxOpen || !FindBoxPage(box_tab_) ||
      fullscreen_) {
    return;
  }
  const gfx::Size resized =
      ResizedBoxSize(box_size_, wanted_size, box_container_->size());
  // A move that leaves the size unchanged costs no refresh.
  if (resized != box_size_) {
    box_size_ = resized;
    base::WeakPtr<ShellWindow> weak = weak_factory_.GetWeakPtr();
    UpdateTemporaryBox();
    if (!weak) {
      return;
    }
  }
  // The layout is saved when the drag ends, not on each step, and also when the last step changed
  // nothing.
  if (done) {
    SaveLayout();
  }
}

void ShellWindow::OnBoxFolding(bool folding) {
  if (folding == box_folding_) {
    return;
  }
  // Stored even while the record is being sent, since the refresh then under way still has to read
  // it for the page's rect.
  box_folding_ = folding;
  if (box_sending_) {
    return;
  }
  base::WeakPtr<ShellWindow> weak = weak_factory_.GetWeakPtr();
  UpdateTemporaryBox();
  // Focus returns to the page after an animation only if the card is open and had the focus; a box
  // the user left keeps out of the way.
  if (!weak || folding || box_state_ != kBoxOpen || fullscreen_ ||
      !box_focused_) {
    return;
  }
  if (content::WebContents* page = FindBoxPage(box_tab_)) {
    FocusContents(page);
  }
}

// Lists the active browser's tabs of its current space, then the box pages of all browsers in the
// window under their own heading. Placeholders are left out.
std::vector<ShellMenuEntry> ShellWindow::BuildTabsMenu() {
  std::vector<ShellMenuEntry> entries;
  Browser* browser = GetActiveBrowser();
  if (!browser || is_popup()) {
    return entries;
  }
  const std::string& space_id = active_browser_window_->space_id();
  TabStripModel* tabs = browser->tab_strip_model();
  content::WebContents* active = tabs->GetActiveWebContents();
  const int active_index = tabs->active_index();
  content::WebContents* active_partner =
      active_index != TabStripModel::kNoTab
          ? tabs->GetSplitPartner(active_index)
          : nullptr;
  auto make_entry = [](content::WebContents* page, bool checked) {
    ShellMenuEntry entry;
    entry.title = TitleOrUrl(page);
    entry.id = "tab.show";
    entry.argument = base::NumberToString(TabIdOf(page));
    entry.checked = checked;
    return entry;
  };
  for (int i = 0; i < tabs->count(); ++i) {
    content::WebContents* page = tabs->GetWebContentsAt(i);
    if (IsShellEmptyTab(page) || IsTabInBox(page) ||
        GetTabSpaceIdOrEmpty(page) != space_id) {
      continue;
    }
    // Both halves of a split are checked when one of them is active, since both are on screen.
    entries.push_back(make_entry(
        page, page == active || (active_partner && page == active_partner)));
  }
  const std::vector<content::WebContents*> pages = CollectBoxPages();
  if (!pages.empty()) {
    ShellMenuEntry heading;
    heading.kind = ShellMenuEntry::kSectionHeader;
    heading.title = Localized(u"Temporary Box", u"临时浮层");
    entries.push_back(std::move(heading));
    for (content::WebContents* page : pages) {
      entries.push_back(make_entry(page, false));
    }
  }
  return entries;
}

}  // namespace halvex

// What a tab row's buttons and commands do to its page (close, reload,
// mute, picture in picture) and the split views made from rows, dropped
// rows and dropped links.
#include <string>
#include <vector>

#include "base/logging.h"
#include "base/strings/utf_string_conversions.h"
#include "base/time/time.h"
#include "chrome/app/chrome_command_ids.h"
#include "chrome/browser/picture_in_picture/picture_in_picture_window_manager.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_command_controller.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "chrome/browser/ui/tabs/tab_interface.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/tabs/tab_utils.h"
#include "content/public/browser/media_session.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/reload_type.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/internal_url.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_command_bar_state.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/shell_window_neighbours.h"
#include "ui/base/window_open_disposition.h"
#include "url/gurl.h"
#include "url/url_constants.h"

namespace halvex {

namespace {

// Row action codes.
enum RowAction {
  // These arrive as a plain int in ApplyRowAction, whose range check relies on kRowSwap to
  // kRowCloseHelper staying contiguous.
  kRowSplit = 0,
  kRowOpenRight = 1,
  kRowSwap = 2,
  kRowSeparate = 3,
  kRowCloseLeft = 4,
  kRowCloseRight = 5,
  kRowCloseHelper = 6,
};

// Page drop zones.
enum PageDropZone {
  // The order matters to OnPageDrop: it accepts 1 to 4 and takes everything from kZoneReplaceLeft
  // up as a replacement.
  kZoneSplitLeft = 1,
  kZoneSplitRight = 2,
  kZoneReplaceLeft = 3,
  kZoneReplaceRight = 4,
};

// The page of a tab of one of `window`'s browsers; null for an unknown or
// closed tab and for a tab of another window.
content::WebContents* WindowPage(const ShellWindow* window, int tab_id) {
  // Rows carry tab ids rather than pointers, so a row that outlived its tab ends in a null here.
  // Ids of zero or less are not looked up at all.
  const tabs::TabInterface* tab =
      tab_id > 0 ? tabs::TabHandle(tab_id).Get() : nullptr;
  Browser* browser = tab ? tab->GetBrowser() : nullptr;
  ShellBrowserWindow* adapter =
      browser ? ShellBrowserWindow::FromBrowser(browser) : nullptr;
  if (!adapter || adapter->GetShellWindow() != window) {
    return nullptr;
  }
  return tab->GetContents();
}

// Null for a null page or one that is in no browser, so callers can compare the result with the
// active browser's strip without a check of their own.
TabStripModel* StripOf(content::WebContents* page) {
  const tabs::TabInterface* tab =
      page ? tabs::TabInterface::MaybeGetFromContents(page) : nullptr;
  Browser* browser = tab ? tab->GetBrowser() : nullptr;
  return browser ? browser->tab_strip_model() : nullptr;
}

// `page` must not be null; callers test it first.
bool IsSplitPage(content::WebContents* page) {
  const tabs::TabInterface* tab =
      tabs::TabInterface::MaybeGetFromContents(page);
  return tab && tab->IsSplit();
}

// A page that can take part in a new split.
bool CanPair(content::WebContents* page) {
  // Null gives false, so a result of WindowPage can be passed straight in.
  return page && !IsSplitPage(page) && !IsShellEmptyTab(page) &&
         !IsTabInBox(page);
}

// Closes the page, adding the placeholder first when it is the last tab
// of its strip outside the Temporary Box.
void ClosePageKeepingATab(content::WebContents* page, uint32_t close_types) {
  TabStripModel* tab_strip = StripOf(page);
  const tabs::TabInterface* tab =
      tabs::TabInterface::MaybeGetFromContents(page);
  if (!tab_strip || !tab) {
    return;
  }
  // Boxed tabs do not count towards keeping the strip filled. With one ordinary page and two boxed
  // ones the count is 1, and closing the ordinary page brings in a placeholder. Closing a boxed
  // page never does.
  int outside_box = 0;
  for (int i = 0; i < tab_strip->count(); ++i) {
    if (!IsTabInBox(tab_strip->GetWebContentsAt(i))) {
      ++outside_box;
    }
  }
  if (outside_box == 1 && !IsTabInBox(page)) {
    // The placeholder itself stays: a new one would take its place.
    if (IsShellEmptyTab(page)) {
      return;
    }
    EnsureShellEmptyTab(tab->GetBrowser(), /*activate=*/false);
  }
  // The index is looked up only now, since adding the placeholder may have moved the page.
  tab_strip->CloseWebContentsAt(tab_strip->GetIndexOfWebContents(page),
                                close_types);
}

// A dropped link's address, parsed as it stands; none for text longer than
// an address may be.
GURL UrlFromDropText(const std::u16string& text) {
  // An empty URL is invalid, so OpenRowAsTab returns 0 for it and the drop does nothing.
  if (text.size() > url::kMaxURLChars) {
    LOG(WARNING) << "halvex: a dropped link of " << text.size()
                 << " characters is too long to open";
    return GURL();
  }
  return GURL(base::UTF16ToUTF8(text));
}

}  // namespace

// static
void ShellWindow::TogglePictureInPictureOf(content::WebContents* page) {
  PictureInPictureWindowManager* manager =
      PictureInPictureWindowManager::GetInstance();
  // Leaves picture in picture only when this page is the one shown there. If another page holds
  // it, the call goes on to enter with this one.
  if (manager->GetWebContents() == page) {
    manager->ExitPictureInPicture();
    return;
  }
  content::MediaSession::Get(page)->EnterPictureInPicture();
}

void ShellWindow::CloseRow(const ShellRow& row) {
  content::WebContents* page = WindowPage(this, row.tab_id);
  if (!page) {
    return;
  }
  // The historical flag lets the closed tab be reopened later.
  constexpr uint32_t kCloseTypes = TabStripModel::CLOSE_USER_GESTURE |
                                   TabStripModel::CLOSE_CREATE_HISTORICAL_TAB;
  ClosePageKeepingATab(page, kCloseTypes);
  if (row.kind == kShellRowTab && row.split_tab_id != 0) {
    // The partner is looked up by id only after the first close. When the two were the last tabs
    // outside the box, the first close counts 2 and adds nothing, and the second, once the first
    // has gone, counts 1 and adds the placeholder.
    if (content::WebContents* partner = WindowPage(this, row.split_tab_id)) {
      ClosePageKeepingATab(partner, kCloseTypes);
    }
  }
}

void ShellWindow::CloseRows(const std::vector<ShellRow>& rows) {
  for (const ShellRow& row : rows) {
    // Folders and rows without an open tab have nothing to close. A tab already gone as the
    // partner of an earlier row is not found by CloseRow and is passed over.
    if (row.kind != kShellRowFolder && row.tab_id != 0) {
      CloseRow(row);
    }
  }
}

void ShellWindow::ReloadRow(const ShellRow& row) {
  if (content::WebContents* page = WindowPage(this, row.tab_id)) {
    // With the repost check, reloading a page that came from a submitted form asks before sending
    // the form again.
    page->GetController().Reload(content::ReloadType::NORMAL,
                                 /*check_for_repost=*/true);
  }
}

void ShellWindow::ToggleRowMuted(const ShellRow& row) {
  if (content::WebContents* page = WindowPage(this, row.tab_id)) {
    // The new state comes from the page, not from the row, which may be older than the last
    // change.
    SetTabAudioMuted(page, !page->IsAudioMuted(),
                     TabMutedReason::kAudioIndicator, std::string());
  }
}

void ShellWindow::ToggleRowPictureInPicture(const ShellRow& row) {
  if (content::WebContents* page = WindowPage(this, row.tab_id)) {
    TogglePictureInPictureOf(page);
  }
}

void ShellWindow::ApplyRowAction(const ShellRow& row, int action) {
  if (action == kRowSplit) {
    SplitWithNewTab(row.tab_id);
    return;
  }
  if (action == kRowOpenRight) {
    OpenBesideActiveTab(row);
    return;
  }
  // Split and open right have returned by now, so what remains must lie between 2 and 6; -1 or 7
  // is logged and dropped.
  if (action < kRowSwap || action > kRowCloseHelper) {
    LOG(WARNING) << "halvex: unknown row action " << action;
    return;
  }
  Browser* browser = GetActiveBrowser();
  content::WebContents* page = WindowPage(this, row.tab_id);
  // The remaining actions work on an existing split, and only in the strip of the active browser.
  if (!browser || !page || StripOf(page) != browser->tab_strip_model() ||
      !IsSplitPage(page)) {
    return;
  }
  TabStripModel* tab_strip = browser->tab_strip_model();
  const int split_id =
      tabs::TabInterface::MaybeGetFromContents(page)->GetSplit();
  const int first = tab_strip->GetIndexOfSplit(split_id);
  std::vector<content::WebContents*> pair;
  // Tabs of a split sit next to each other, so the pair is read from its first index until the
  // split id changes. The chosen page is in that split, so the list is not empty.
  for (int i = first; i < tab_strip->count() &&
                      tab_strip->GetTabAtIndex(i)->GetSplit() == split_id;
       ++i) {
    pair.push_back(tab_strip->GetWebContentsAt(i));
  }
  content::WebContents* chosen = nullptr;
  switch (action) {
    case kRowSwap:
      tab_strip->ReverseTabsInSplit(split_id);
      break;
    case kRowSeparate:
      tab_strip->RemoveSplit(split_id);
      break;
    case kRowCloseLeft:
      chosen = pair.front();
      break;
    case kRowCloseRight:
      // With a single page in the list, back() would be the left page, so nothing is chosen.
      chosen = pair.size() >= 2 ? pair.back() : nullptr;
      break;
    case kRowCloseHelper:
      chosen = WindowPage(this, row.split_tab_id);
      // The row's partner id may be stale or name a tab outside this split; only a member of the
      // pair may be closed.
      if (std::ranges::find(pair, chosen) == pair.end()) {
        chosen = nullptr;
      }
      break;
  }
  if (chosen) {
    tab_strip->CloseWebContentsAt(tab_strip->GetIndexOfWebContents(chosen),
                                  TabStripModel::CLOSE_USER_GESTURE);
  }
  ScheduleSidebarRows();
}

// Puts a placeholder beside the page and opens the command bar for it, so the user can choose what
// fills the new pane. Nothing happens in fullscreen or when the page cannot be paired.
void ShellWindow::SplitWithNewTab(int tab_id) {
  Browser* browser = GetActiveBrowser();
  content::WebContents* page = WindowPage(this, tab_id);
  if (!browser || fullscreen_ || !page ||
      StripOf(page) != browser->tab_strip_model() || !CanPair(page)) {
    return;
  }
  TabStripModel* tabs = browser->tab_strip_model();
  // The page has to be active before the split is made, because AddToNewSplit is given only the
  // placeholder's index.
  if (tabs->GetActiveWebContents() != page) {
    tabs->ActivateTabAt(tabs->GetIndexOfWebContents(page));
  }
  // Opened in the background so that the page stays active until the split exists.
  content::WebContents* placeholder = chrome::AddTabAt(
      browser, GURL(kShellEmptyTabUrl), -1, /*foreground=*/false);
  // The new tab must have landed in this strip, or its index below would be meaningless.
  if (!placeholder ||
      tabs->GetIndexOfWebContents(placeholder) == TabStripModel::kNoTab) {
    return;
  }
  const std::string space_id = GetActiveSpaceId();
  if (!space_id.empty() && !IsTabInSpace(placeholder, space_id)) {
    SetTabSpaceId(placeholder, space_id);
  }
  // A failure is logged but does not stop the rest: the placeholder still becomes active and the
  // command bar still opens for it.
  if (!tabs->AddToNewSplit(
          std::vector<int>{tabs->GetIndexOfWebContents(placeholder)})) {
    LOG(WARNING) << "halvex: tab " << tab_id << " could not be split";
  }
  tabs->ActivateTabAt(tabs->GetIndexOfWebContents(placeholder));
  ShowActiveContents(placeholder);
  ScheduleSidebarRows();
  ShowCommandBar(kCommandBarModeNewTab, std::u16string(), TabIdOf(placeholder));
}

void ShellWindow::OpenBesideActiveTab(const ShellRow& row) {
  Browser* browser = GetActiveBrowser();
  if (!browser || fullscreen_) {
    return;
  }
  TabStripModel* tabs = browser->tab_strip_model();
  content::WebContents* active = tabs->GetActiveWebContents();
  if (!CanPair(active)) {
    return;
  }
  content::WebContents* page = nullptr;
  // A row with an open tab uses that tab, which must be in the active strip. An entry without one
  // is opened first, and other rows leave `page` null.
  if (row.tab_id != 0) {
    page = WindowPage(this, row.tab_id);
    if (!page || StripOf(page) != tabs) {
      return;
    }
  } else if (row.kind == kShellRowEntry) {
    const int opened = OpenRowAsTab(row, GURL());
    page = opened ? WindowPage(this, opened) : nullptr;
  }
  if (!page || page == active || !CanPair(page)) {
    return;
  }
  const int split_id = tabs->AddToNewSplit(std::vector<int>{
      tabs->GetIndexOfWebContents(active), tabs->GetIndexOfWebContents(page)});
  // The active page belongs on the left. If the strip placed the other page first, the two are
  // swapped.
  if (split_id &&
      tabs->GetWebContentsAt(tabs->GetIndexOfSplit(split_id)) == page) {
    tabs->ReverseTabsInSplit(split_id);
  }
  ScheduleSidebarRows();
}

// Both rows need their tab ids filled in, as DropForSplit does beforehand; an id of 0 finds no
// page and ends the call. `first` ends up on the left.
void ShellWindow::CombineIntoSplit(const ShellRow& first,
                                   const ShellRow& second) {
  Browser* browser = GetActiveBrowser();
  if (!browser || fullscreen_) {
    return;
  }
  TabStripModel* tabs = browser->tab_strip_model();
  content::WebContents* left = WindowPage(this, first.tab_id);
  content::WebContents* right = WindowPage(this, second.tab_id);
  if (!CanPair(left) || !CanPair(right) || left == right ||
      StripOf(left) != tabs || StripOf(right) != tabs) {
    return;
  }
  tabs->ActivateTabAt(tabs->GetIndexOfWebContents(left));
  const int split_id = tabs->AddToNewSplit(std::vector<int>{
      tabs->GetIndexOfWebContents(left), tabs->GetIndexOfWebContents(right)});
  if (split_id &&
      tabs->GetWebContentsAt(tabs->GetIndexOfSplit(split_id)) != left) {
    tabs->ReverseTabsInSplit(split_id);
  }
  ScheduleSidebarRows();
}

// Gives the id of the row's tab, opening one in the background if needed, and 0 on failure. `url`
// counts only for a row without a tab that is not a library entry; an entry's own address replaces
// it.
int ShellWindow::OpenRowAsTab(const ShellRow& row, const GURL& url) {
  if (row.tab_id != 0) {
    return row.tab_id;
  }
  GURL address = url;
  std::string entry_id;
  if (row.kind == kShellRowEntry && !row.entry_id.empty()) {
    LibraryModel* library = ShellWindowNeighbours::Get()->GetLibrary();
    const LibraryNode* entry =
        library ? library->FindEntry(row.entry_id) : nullptr;
    if (!entry) {
      return 0;
    }
    // The id and address are copied out, so the library's node is not needed once the tab is being
    // opened.
    entry_id = entry->id;
    address = ToInternalUrl(entry->url);
  }
  Browser* browser = GetActiveBrowser();
  if (!browser || !address.is_valid()) {
    return 0;
  }
  content::WebContents* page =
      chrome::AddTabAt(browser, address, -1, /*foreground=*/false);
  if (!page) {
    return 0;
  }
  const std::string space_id = GetActiveSpaceId();
  if (!space_id.empty()) {
    SetTabSpaceId(page, space_id);
  }
  // Ties the new tab to its library entry; a tab opened from a dropped link gets no entry id.
  if (!entry_id.empty()) {
    SetTabEntryId(page, entry_id);
  }
  return TabIdOf(page);
}

void ShellWindow::DropForSplit(const ShellRow& dragged_row,
                               const std::u16string& dropped_url,
                               const ShellRow& target_row) {
  if (!GetActiveBrowser() || fullscreen_ || is_popup()) {
    return;
  }
  ShellRow target = target_row;
  target.tab_id = OpenRowAsTab(target_row, GURL());
  ShellRow dragged = dragged_row;
  // The dropped text is used only when the dragged row has neither a tab nor an entry. For an
  // entry dropped on tab 7 and opened as tab 12, the target stays 7 and goes left, with 12 on the
  // right.
  dragged.tab_id =
      dragged_row.tab_id != 0 || !dragged_row.entry_id.empty()
          ? OpenRowAsTab(dragged_row, GURL())
          : OpenRowAsTab(dragged_row, UrlFromDropText(dropped_url));
  if (target.tab_id && dragged.tab_id) {
    CombineIntoSplit(target, dragged);
  }
}

void ShellWindow::OnPageDrop(int zone_kind,
                             const std::vector<ShellRow>& rows,
                             const std::u16string& url_text) {
  Browser* browser = GetActiveBrowser();
  if (!browser || fullscreen_ || is_popup() || rows.size() > 1 ||
      zone_kind < kZoneSplitLeft || zone_kind > kZoneReplaceRight) {
    return;
  }
  ShellRow row;
  // For a dropped link this row stays without ids, so OpenRowAsTab skips the library and opens the
  // given address.
  row.kind = kShellRowTab;
  if (!rows.empty()) {
    row = rows.front();
    if (row.kind == kShellRowFolder || row.split_tab_id != 0) {
      return;
    }
  }
  TabStripModel* tabs = browser->tab_strip_model();
  content::WebContents* active = tabs->GetActiveWebContents();
  if (!active || IsShellEmptyTab(active) || IsTabInBox(active)) {
    return;
  }
  const bool replaces = zone_kind >= kZoneReplaceLeft;
  // Split zones need an unsplit active page and replace zones a split one. Checking before
  // OpenRowAsTab avoids opening a tab for a drop that cannot be carried out.
  if (replaces != IsSplitPage(active)) {
    return;
  }
  const int dropped_id = rows.empty()
                             ? OpenRowAsTab(row, UrlFromDropText(url_text))
                             : OpenRowAsTab(row, GURL());
  content::WebContents* dropped = WindowPage(this, dropped_id);
  if (!dropped || StripOf(dropped) != tabs) {
    return;
  }
  if (!replaces) {
    if (dropped == active) {
      return;
    }
    ShellRow active_row;
    active_row.kind = kShellRowTab;
    active_row.tab_id = TabIdOf(active);
    ShellRow dropped_row;
    dropped_row.kind = kShellRowTab;
    dropped_row.tab_id = dropped_id;
    // CombineIntoSplit puts its first row on the left, so the order of the arguments decides the
    // side.
    if (zone_kind == kZoneSplitLeft) {
      CombineIntoSplit(dropped_row, active_row);
    } else {
      CombineIntoSplit(active_row, dropped_row);
    }
    return;
  }
  const int split_id =
      tabs::TabInterface::MaybeGetFromContents(active)->GetSplit();
  const int first = tabs->GetIndexOfSplit(split_id);
  tabs::TabInterface* second_tab = tabs->GetTabAtIndex(first + 1);
  // Replacing needs both panes, so the tab after the first must belong to the same split.
  if (!second_tab || second_tab->GetSplit() != split_id) {
    return;
  }
  tabs::TabInterface* pane_tab =
      zone_kind == kZoneReplaceLeft ? tabs->GetTabAtIndex(first) : second_tab;
  const tabs::TabInterface* dropped_tab =
      tabs::TabInterface::MaybeGetFromContents(dropped);
  if (pane_tab->GetContents() == dropped) {
    return;
  }
  // The dropped page is already the other pane, so the two trade places: dropping B on the left of
  // A and B gives B and A. A page from a different split is refused below.
  if (dropped_tab->GetSplit() == split_id) {
    tabs->ReverseTabsInSplit(split_id);
  } else if (!dropped_tab->IsSplit()) {
    tabs->UpdateTabInSplit(pane_tab, tabs->GetIndexOfWebContents(dropped),
                           TabStripModel::SplitUpdateType::kReplace);
  } else {
    return;
  }
  ScheduleSidebarRows();
}

void ShellWindow::OnNewTabClicked() {
  if (Browser* browser = GetActiveBrowser()) {
    // Runs the browser's new tab command instead of adding a tab here, so the button follows
    // whatever handles that command.
    browser->command_controller()->ExecuteCommandWithDisposition(
        IDC_NEW_TAB, WindowOpenDisposition::CURRENT_TAB,
        base::TimeTicks::Now());
  }
}

}  // namespace halvex

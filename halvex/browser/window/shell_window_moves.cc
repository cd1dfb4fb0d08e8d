// Moving sidebar rows: favorites refiled, tabs made favorites, Open Tabs
// reordered, favorites opened as tabs, and rows moved to another space
// with the toast that reports it.
#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "chrome/browser/ui/tabs/tab_interface.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/library/scoped_library_batch.h"
#include "halvex/browser/ui/mac/shell_sidebar_bridge.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_favorites_tree.h"
#include "halvex/browser/window/shell_toasts.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/shell_window_favorites.h"
#include "halvex/browser/window/shell_window_neighbours.h"
#include "url/gurl.h"

namespace halvex {

namespace {

LibraryModel* Library() {
  return ShellWindowNeighbours::Get()->GetLibrary();
}

// Gives null for ids of 0 or below, so a 0 returned by MoveTabToSpace can go straight into
// PageOfTabId, as MoveTabs does.
tabs::TabInterface* TabOfId(int tab_id) {
  return tab_id > 0 ? tabs::TabHandle(tab_id).Get() : nullptr;
}

content::WebContents* PageOfTabId(int tab_id) {
  tabs::TabInterface* tab = TabOfId(tab_id);
  return tab ? tab->GetContents() : nullptr;
}

// Also true for an id whose entry the library has dropped; tied_to_entry in OpenTabStripIndexes is
// the stricter test.
bool HasEntryId(content::WebContents* page) {
  return GetTabEntryId(page).has_value();
}

// The address to reopen a page at: its committed one, else the one shown.
GURL ReopenUrlOf(content::WebContents* page) {
  // While a load is pending the visible URL may never commit, so the committed one goes first. It
  // is empty, and so invalid, before the first commit.
  const GURL& committed = page->GetLastCommittedURL();
  return committed.is_valid() ? committed : page->GetVisibleURL();
}

// Makes sure `browser` keeps a tab once `leaving` are gone: without any
// other page outside the Temporary Box, the placeholder is added first.
void KeepATabAfter(Browser* browser,
                   const std::vector<content::WebContents*>& leaving) {
  TabStripModel* tab_strip = browser->tab_strip_model();
  for (int i = 0; i < tab_strip->count(); ++i) {
    content::WebContents* page = tab_strip->GetWebContentsAt(i);
    // With tab x leaving and tab y in the box, neither counts as staying, so the loop runs out and
    // the placeholder is added.
    if (!IsTabInBox(page) &&
        std::ranges::find(leaving, page) == leaving.end()) {
      return;
    }
  }
  // An emptied tab strip closes its browser, so callers run this before they detach or close the
  // leaving pages.
  EnsureShellEmptyTab(browser, /*activate=*/false);
}

}  // namespace

// Drops favorites and folders that lie inside a folder that is selected too: the folder carries
// them along, and moving them on their own would pull them out of it. With folder F, its entry e
// and tab t selected, F and t remain, in their order.
std::vector<ShellRow> ShellWindow::DropNestedRows(
    const std::string& space_id,
    const std::vector<ShellRow>& rows) {
  std::set<std::string_view> folders;
  for (const ShellRow& row : rows) {
    if (row.kind == kShellRowFolder) {
      folders.insert(row.entry_id);
    }
  }
  if (folders.empty()) {
    return rows;
  }
  LibraryModel* library = Library();
  if (!library) {
    return rows;
  }
  // One index of the space's tree serves every row.
  const ShellNodePathIndex index(library->GetSpaceNodes(space_id));
  std::vector<ShellRow> kept;
  kept.reserve(rows.size());
  for (const ShellRow& row : rows) {
    if (row.kind != kShellRowTab) {
      const std::vector<std::string_view>* path = index.FindPath(row.entry_id);
      if (path && std::ranges::any_of(*path, [&](std::string_view folder) {
            return folders.contains(folder);
          })) {
        continue;
      }
    }
    kept.push_back(row);
  }
  return kept;
}

// Takes one of three routes: new space tags when one browser holds both spaces, detach and insert
// when two browsers share a profile, or reopening by URL in another profile. Returns the tab's id
// in its new place, which can differ from `tab_id`, or 0 on failure. An `index` outside 0 to the
// tab count means the end of the strip; the first route ignores it, so callers needing a position
// there set it themselves.
int ShellWindow::MoveTabToSpace(int tab_id,
                                const std::string& space_id,
                                int index,
                                bool activate) {
  ShellBrowserWindow* target =
      space_id.empty() ? nullptr : FindBrowserForSpace(space_id);
  tabs::TabInterface* tab = TabOfId(tab_id);
  Browser* source_browser = tab ? tab->GetBrowser() : nullptr;
  ShellBrowserWindow* source =
      source_browser ? ShellBrowserWindow::FromBrowser(source_browser)
                     : nullptr;
  // Only this window's tabs move.
  if (!target || !source || !IsAdoptedAndStaying(source)) {
    return 0;
  }
  content::WebContents* page = tab->GetContents();
  TabStripModel* from = source_browser->tab_strip_model();
  const int from_index = from->GetIndexOfWebContents(page);
  if (from_index == TabStripModel::kNoTab) {
    return 0;
  }
  // The tab moves with its split partner, in strip order.
  std::vector<content::WebContents*> moving = {page};
  if (content::WebContents* partner = from->GetSplitPartner(from_index)) {
    // A page at 4 with its partner at 3 gives {partner, page}; a partner at 5 gives {page,
    // partner}. The reopening loop below places the copies in this order.
    moving.insert(from->GetIndexOfWebContents(partner) < from_index
                      ? moving.begin()
                      : moving.end(),
                  partner);
  }

  if (target == source) {
    for (content::WebContents* each : moving) {
      SetTabSpaceId(each, space_id);
    }
    if (target == active_browser_window_) {
      if (space_id == target->space_id()) {
        if (activate) {
          from->ActivateTabAt(from->GetIndexOfWebContents(page));
        }
      } else {
        // The pages now belong to a space that is not on screen. If one of them was the active
        // tab, another has to be chosen, or the browser would keep showing a page outside its
        // current space.
        last_tab_per_space_.erase(space_id);
        if (std::ranges::find(moving, from->GetActiveWebContents()) !=
            moving.end()) {
          EnsureActiveTabInSpace(target);
        }
      }
    }
    ScheduleSidebarRows();
    return tab_id;
  }

  Browser* target_browser = target->browser();
  TabStripModel* to = target_browser->tab_strip_model();
  // A background browser that shows its placeholder gets the arriving page as its active tab, even
  // when the caller passed false.
  if (target != active_browser_window_ &&
      IsShellEmptyTab(to->GetActiveWebContents())) {
    activate = true;
  }
  // Stays valid through KeepATabAfter, which adds the placeholder to the source strip and not to
  // this one.
  const int insert_at = index < 0 || index > to->count() ? to->count() : index;

  if (source_browser->profile() == target_browser->profile()) {
    KeepATabAfter(source_browser, moving);
    if (tab->IsSplit()) {
      std::vector<std::unique_ptr<content::WebContents>> pair =
          from->DetachSplitForInsertion(tab->GetSplit());
      if (pair.empty()) {
        return 0;
      }
      to->InsertSplitAt(insert_at, std::move(pair), TabStripModel::ADD_NONE);
    } else {
      std::unique_ptr<content::WebContents> contents =
          from->DetachWebContentsAtForInsertion(
              from->GetIndexOfWebContents(page));
      if (!contents) {
        return 0;
      }
      to->InsertWebContentsAt(insert_at, std::move(contents),
                              TabStripModel::ADD_NONE);
    }
    // In a pair the page can sit at insert_at or one after it, so its index is read back.
    const int new_index = to->GetIndexOfWebContents(page);
    if (new_index == TabStripModel::kNoTab) {
      return 0;
    }
    if (activate) {
      to->ActivateTabAt(new_index);
    }
    ScheduleSidebarRows();
    return TabIdOf(page);
  }

  // Another profile: the pages open again there; only those that did
  // close here, the others stay with their favorites.
  int running = insert_at;
  int result = 0;
  std::vector<content::WebContents*> reopened;
  for (content::WebContents* each : moving) {
    const GURL url = ReopenUrlOf(each);
    // Only the first copy that opens comes to the front. `running` advances per opened copy: with
    // insert_at 3 a pair lands at 3 and 4, and a failed page leaves no gap.
    content::WebContents* copy =
        url.is_valid()
            ? chrome::AddTabAt(target_browser, url, running,
                               /*foreground=*/activate && reopened.empty())
            : nullptr;
    if (!copy) {
      LOG(WARNING) << "halvex: a page of tab " << TabIdOf(each)
                   << " could not open in space " << space_id;
      continue;
    }
    ++running;
    // The copy of the requested page wins; a partner's copy stands in only when that page failed.
    // If {partner, page} open as 41 and 42, the result is 41, then 42.
    if (!result || each == page) {
      result = TabIdOf(copy);
    }
    reopened.push_back(each);
  }
  if (reopened.empty()) {
    return 0;
  }
  KeepATabAfter(source_browser, reopened);
  // Each index is looked up anew, because closing one page shifts those behind it.
  for (content::WebContents* each : reopened) {
    const int i = from->GetIndexOfWebContents(each);
    if (i != TabStripModel::kNoTab) {
      from->CloseWebContentsAt(i, TabStripModel::CLOSE_USER_GESTURE);
    }
  }
  ScheduleSidebarRows();
  return result;
}

// Moves the node in the library first, then lets its open pages follow. A node already in the
// space gives true, which MoveEntries needs to go on and place it.
bool ShellWindow::MoveEntryToSpace(const std::string& node_id,
                                   const std::string& space_id) {
  LibraryModel* library = Library();
  if (!library || space_id.empty()) {
    return false;
  }
  const std::string source_space = FindSpaceOfNode(*library, node_id);
  if (source_space.empty()) {
    return false;
  }
  if (source_space == space_id) {
    return true;
  }
  // The open pages of the node and everything below it, in strip order.
  std::vector<int> pages;
  // Tab ids are collected rather than strip indexes, which would shift as soon as the first page
  // leaves.
  if (ShellBrowserWindow* source = FindBrowserForSpace(source_space)) {
    std::set<std::string> ids;
    if (const LibraryNode* node = library->FindNode(node_id)) {
      CollectNodeIds(ids, *node);
    }
    TabStripModel* tab_strip = source->browser()->tab_strip_model();
    for (int i = 0; i < tab_strip->count(); ++i) {
      content::WebContents* page = tab_strip->GetWebContentsAt(i);
      const std::optional<std::string> entry_id = GetTabEntryId(page);
      if (entry_id && ids.contains(*entry_id)) {
        pages.push_back(TabIdOf(page));
      }
    }
  }
  if (!library->MoveNodeToSpace(node_id, space_id)) {
    return false;
  }
  ShellBrowserWindow* target = FindBrowserForSpace(space_id);
  for (int tab_id : pages) {
    content::WebContents* page = PageOfTabId(tab_id);
    if (!page) {
      continue;
    }
    // Pages follow only within their profile. Instead of being reopened elsewhere, a page of
    // another profile stays open where it is and loses its tie to the moved entry; the same
    // happens when the move returns 0.
    const bool can_follow =
        target && Profile::FromBrowserContext(page->GetBrowserContext()) ==
                      target->browser()->profile();
    if (!can_follow ||
        !MoveTabToSpace(tab_id, space_id, -1, /*activate=*/false)) {
      if (content::WebContents* still = PageOfTabId(tab_id)) {
        ClearTabEntryId(still);
      }
    }
  }
  return true;
}

void ShellWindow::MoveEntries(const std::vector<ShellRow>& rows,
                              const std::string& parent_id,
                              int index) {
  const std::string space_id = FavoriteTargetSpaceId();
  LibraryModel* library = Library();
  if (space_id.empty() || !library) {
    return;
  }
  ScopedLibraryBatch batch(library);
  for (const ShellRow& row : DropNestedRows(space_id, rows)) {
    int position = -1;
    if (row.kind == kShellRowTab) {
      // The tab has to reach the space first, since the move can hand back a new id for
      // AddTabAsFavorite to use. A 0 skips the row and leaves `position` at -1.
      const int moved =
          MoveTabToSpace(row.tab_id, space_id, -1, /*activate=*/true);
      if (moved) {
        // A page reopened in another profile has no title yet.
        position = AddTabAsFavorite(
            moved, parent_id, index,
            moved == row.tab_id ? std::u16string() : row.title);
      }
    } else if (MoveEntryToSpace(row.entry_id, space_id)) {
      position = library->MoveNode(row.entry_id, parent_id, index);
    }
    // Keeps the rows in selection order. If a row asked for 4 is reported at 3, the next goes to 4
    // rather than 5. A negative index stays as it is, and a failed row does not advance it.
    if (index >= 0 && position >= 0) {
      index = position + 1;
    }
  }
}

// Lists the strip indexes that stand for a row in Open Tabs, in strip order. MoveTabs uses the
// list to turn a row number into a strip position, so it has to agree with the rows the sidebar
// shows.
std::vector<int> ShellWindow::OpenTabStripIndexes() {
  std::vector<int> indexes;
  if (!active_browser_window_) {
    return indexes;
  }
  LibraryModel* library = Library();
  const std::string& space_id = active_browser_window_->space_id();
  TabStripModel* tab_strip =
      active_browser_window_->browser()->tab_strip_model();
  // A page whose entry is gone from the library counts as an open tab again, so having an id is
  // not enough.
  auto tied_to_entry = [&](content::WebContents* page) {
    const std::optional<std::string> entry_id = GetTabEntryId(page);
    return entry_id && library && library->FindEntry(*entry_id);
  };
  // While this is false, each half of a split is listed by itself and the pair rules below are
  // skipped.
  const bool pairs_share_a_row = mac_views_.sidebar->CanPin();
  for (int i = 0; i < tab_strip->count(); ++i) {
    content::WebContents* page = tab_strip->GetWebContentsAt(i);
    if (IsShellEmptyTab(page) || IsTabInBox(page) ||
        !IsTabInSpace(page, space_id) || tied_to_entry(page)) {
      continue;
    }
    const tabs::TabInterface* tab = tab_strip->GetTabAtIndex(i);
    if (pairs_share_a_row && tab->IsSplit()) {
      content::WebContents* partner = tab_strip->GetSplitPartner(i);
      // For a pair at 2 and 3, normally 2 is listed and 3 skipped. If 3 has an entry id, neither
      // is listed. If 2 is the placeholder, the checks above have dropped it and 3 stands for the
      // pair, unless it has an entry id itself.
      const bool first =
          partner && tab_strip->GetIndexOfWebContents(partner) > i;
      if (first && partner && HasEntryId(partner)) {
        continue;
      }
      if (!first && partner && !IsShellEmptyTab(partner)) {
        continue;
      }
      if (!first && HasEntryId(page)) {
        continue;
      }
    }
    indexes.push_back(i);
  }
  return indexes;
}

// Places the tabs one after another, in the order given, starting at row `index` of Open Tabs; an
// index out of range means below the last row. `w` is the strip position for the next tab, counted
// before that tab is taken out, and moves to just behind each tab placed. A repeated id is used
// once.
void ShellWindow::MoveTabs(const std::vector<int>& tab_ids, int index) {
  if (!active_browser_window_) {
    return;
  }
  const std::string space_id = active_browser_window_->space_id();
  TabStripModel* tab_strip =
      active_browser_window_->browser()->tab_strip_model();
  const std::vector<int> rows = OpenTabStripIndexes();
  // With rows {1, 3, 4}, index 1 gives w = 3, while index 3 or -1 gives 4 + 1 = 5, or 6 if tab 4
  // has its split partner at 5. Without rows, w is the end of the strip.
  int w = tab_strip->count();
  if (index >= 0 && index < static_cast<int>(rows.size())) {
    w = rows[index];
  } else if (!rows.empty()) {
    w = rows.back() + 1;
    // A split row's second tab sits right after its first.
    if (tab_strip->GetSplitPartner(rows.back()) &&
        tab_strip->GetIndexOfWebContents(
            tab_strip->GetSplitPartner(rows.back())) == rows.back() + 1) {
      ++w;
    }
  }
  std::set<int> seen;
  for (int tab_id : tab_ids) {
    if (!seen.insert(tab_id).second) {
      continue;
    }
    content::WebContents* page = PageOfTabId(tab_id);
    if (!page) {
      continue;
    }
    // The tab sits in another browser. MoveTabToSpace inserts it at w, perhaps under a new id, so
    // it is found again by the returned one; a 0 finds nothing and w stays.
    if (tab_strip->GetIndexOfWebContents(page) == TabStripModel::kNoTab) {
      const int moved = MoveTabToSpace(tab_id, space_id, w, /*activate=*/true);
      content::WebContents* arrived = PageOfTabId(moved);
      const int at = arrived ? tab_strip->GetIndexOfWebContents(arrived)
                             : TabStripModel::kNoTab;
      if (at != TabStripModel::kNoTab) {
        int last = at;
        if (content::WebContents* partner = tab_strip->GetSplitPartner(at)) {
          last = std::max(last, tab_strip->GetIndexOfWebContents(partner));
        }
        w = last + 1;
      }
      continue;
    }
    if (!IsTabInSpace(page, space_id) &&
        !MoveTabToSpace(tab_id, space_id, w, /*activate=*/true)) {
      continue;
    }
    const int at = tab_strip->GetIndexOfWebContents(page);
    const tabs::TabInterface* tab = tab_strip->GetTabAtIndex(at);
    if (tab->IsSplit()) {
      const int first = tab_strip->GetIndexOfSplit(tab->GetSplit());
      // The target counts the strip without the pair, hence the 2. A pair at 1 and 2 with w = 5
      // goes to 3, and w is 5 again; a pair at 6 and 7 with w = 3 goes to 3, and w becomes 5.
      const int to = first < w || at < w ? w - 2 : w;
      const int placed = tab_strip->MoveSplitTo(tab->GetSplit(), to);
      if (placed != TabStripModel::kNoTab) {
        w = placed + 2;
      }
    } else {
      // A single tab at 1 with w = 5 goes to 4, since its own removal shifts the rest down by one.
      const int placed = tab_strip->MoveWebContentsAt(
          at, at < w ? w - 1 : w, /*select_after_move=*/false);
      if (placed != TabStripModel::kNoTab) {
        w = placed + 1;
      }
    }
  }
  ScheduleSidebarRows();
}

// Turns favorites into plain open tabs and orders them together with the selected tabs. One folder
// among the rows cancels the whole call before anything changes. Snapshots are taken while the
// entries still exist, because the toast needs them after the removal.
void ShellWindow::MoveRowsIntoTabs(const std::vector<ShellRow>& rows,
                                   int index) {
  LibraryModel* library = Library();
  if (!active_browser_window_ || !library || FavoriteTargetSpaceId().empty() ||
      std::ranges::any_of(rows, [](const ShellRow& row) {
        return row.kind == kShellRowFolder;
      })) {
    return;
  }
  Browser* browser = active_browser_window_->browser();
  std::vector<int> tab_ids;
  std::vector<ShellRow> favorites;
  std::vector<ShellEntryToOpen> records;
  for (const ShellRow& row : rows) {
    if (row.kind == kShellRowTab) {
      tab_ids.push_back(row.tab_id);
      continue;
    }
    ShellEntryToOpen record;
    if (!SnapshotFavorite(*library, row, record)) {
      continue;
    }
    if (record.tab_id) {
      tab_ids.push_back(record.tab_id);
    } else if (record.url.is_valid()) {
      // The favorite becomes a tab of its own, tied to it again by Undo.
      if (content::WebContents* opened =
              chrome::AddTabAt(browser, record.url, -1, /*foreground=*/false)) {
        record.tab_id = TabIdOf(opened);
        tab_ids.push_back(record.tab_id);
      }
    }
    favorites.push_back(row);
    records.push_back(std::move(record));
  }
  // The removal comes before MoveTabs, whose row list leaves out tabs tied to an entry still in
  // the library.
  RemoveRowsFromFavorites(favorites);
  MoveTabs(tab_ids, index);
  if (!records.empty()) {
    ShowRemovedFromFavoritesToast(std::move(records));
  }
}

// Does nothing for a missing space, the active one or the private one. The rows move at once if
// the target has a browser or needs none, otherwise after one has been opened.
void ShellWindow::MoveRowsToSpace(const std::vector<ShellRow>& rows,
                                  const std::string& space_id) {
  LibraryModel* library = Library();
  const LibrarySpace* space = library ? library->FindSpace(space_id) : nullptr;
  const std::string active_space = FavoriteTargetSpaceId();
  if (!space || active_space.empty() || space_id == active_space ||
      space_id == kPrivateSpaceId) {
    return;
  }
  std::vector<ShellRow> moving = DropNestedRows(active_space, rows);
  if (moving.empty()) {
    return;
  }
  // A favorite without an open tab moves in the library alone. A folder counts as needing a
  // browser, because pages below it may be open and its row does not tell.
  const bool needs_browser = std::ranges::any_of(moving, [](const ShellRow& r) {
    return r.kind == kShellRowTab || r.kind == kShellRowFolder || r.tab_id != 0;
  });
  if (needs_browser && !FindBrowserForSpace(space_id)) {
    // A space without a profile opens in the active browser's, so its tabs can move as they are
    // instead of being reopened.
    const std::string profile_name =
        space->profile.empty()
            ? ProfileNameOf(active_browser_window_->browser())
            : space->profile;
    // The callback keeps its own rows and space id, and its weak pointer covers a window that is
    // gone by then. If no browser was opened, no row moves.
    OpenSpaceInProfile(
        space_id, profile_name, {}, 0, /*show=*/false,
        base::BindOnce(
            [](base::WeakPtr<ShellWindow> window, std::vector<ShellRow> rows,
               const std::string& space_id, ShellBrowserWindow* opened) {
              if (window && opened) {
                window->MoveRowsAndShowToast(rows, space_id);
              }
            },
            weak_factory_.GetWeakPtr(), std::move(moving), space_id));
    return;
  }
  MoveRowsAndShowToast(moving, space_id);
}

// Can run some time after the request, so the space is looked up again and a deleted one ends the
// call.
void ShellWindow::MoveRowsAndShowToast(const std::vector<ShellRow>& rows,
                                       const std::string& space_id) {
  LibraryModel* library = Library();
  const LibrarySpace* space = library ? library->FindSpace(space_id) : nullptr;
  if (!space) {
    return;
  }
  // Copied, because the moves below change the library that `space` points into.
  const std::u16string name = space->name;
  int moved = 0;
  {
    ScopedLibraryBatch batch(library);
    // The prefixes keep tab ids and entry ids apart: tab 7 becomes "t:7", entry "en_7" becomes
    // "n:en_7". A repeated row is moved and counted once.
    std::set<std::string> seen;
    for (const ShellRow& row : rows) {
      const std::string key = row.kind == kShellRowTab
                                  ? "t:" + base::NumberToString(row.tab_id)
                                  : "n:" + row.entry_id;
      if (!seen.insert(key).second) {
        continue;
      }
      if (row.kind == kShellRowTab ? MoveTabToSpace(row.tab_id, space_id, -1,
                                                    /*activate=*/false) != 0
                                   : MoveEntryToSpace(row.entry_id, space_id)) {
        ++moved;
      }
    }
  }
  ScheduleSidebarRows();
  if (moved < 1) {
    return;
  }
  // Counts rows, not pages: a folder with five open pages is 1 and gets the singular text, three
  // rows give "Moved 3 Items to".
  const std::u16string count = base::NumberToString16(moved);
  const std::u16string text =
      moved == 1
          ? Localized(u"Moved to \u201c" + name + u"\u201d",
                      u"已移到\u300c" + name + u"\u300d")
          : Localized(
                u"Moved " + count + u" Items to \u201c" + name + u"\u201d",
                u"已把 " + count + u" 项移到\u300c" + name + u"\u300d");
  // The toast's button can be pressed after the space or the window is gone, so both are checked
  // again before switching.
  toasts_.Show(PlainToast(
      kToastIconCheck, text, Localized(u"Go", u"前往"),
      base::BindOnce(
          [](base::WeakPtr<ShellWindow> window, const std::string& space_id) {
            LibraryModel* library = Library();
            if (window && library && library->FindSpace(space_id)) {
              window->SwitchToSpace(space_id);
            }
          },
          weak_factory_.GetWeakPtr(), space_id)));
}

}  // namespace halvex

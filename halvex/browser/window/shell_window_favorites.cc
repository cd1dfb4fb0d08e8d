// The shell window's favorites actions from sidebar rows: tabs become
// favorites, favorites are removed (undoably), reloaded into their tab or
// updated from it, folders are made, renamed and filled, favorites open
// and addresses are copied or dropped.
#include "halvex/browser/window/shell_window_favorites.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "chrome/browser/ui/tabs/tab_interface.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "components/url_formatter/url_fixer.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/core/internal_url.h"
#include "halvex/browser/core/shell_row.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/library/scoped_library_batch.h"
#include "halvex/browser/ui/mac/shell_sidebar_bridge.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_toasts.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/shell_window_layout.h"
#include "halvex/browser/window/shell_window_neighbours.h"
#include "ui/base/clipboard/scoped_clipboard_writer.h"
#include "url/url_constants.h"

namespace halvex {

namespace {

// The values that ShellRow::kind is compared with in this file. Only tab rows are told apart by a
// tab alone; code that tests for "not a tab row" covers entries and folders together.
constexpr int kEntryRow = 0;
constexpr int kTabRow = 1;
constexpr int kFolderRow = 2;

// Looked up anew on each call rather than cached. The result can be null, so each user checks it
// first.
LibraryModel* Library() {
  return ShellWindowNeighbours::Get()->GetLibrary();
}

std::u16string NewFolderName() {
  return Localized(u"New Folder", u"新建文件夹");
}

// The address of a page as a favorite keeps it; invalid for pages that
// cannot be favorites (blank pages, the placeholder, no address).
GURL FavoriteUrlOf(content::WebContents* contents) {
  // The visible URL can be that of a navigation still under way, so a tab that is just loading can
  // be made a favorite too. Callers tell failure by is_valid() alone.
  const GURL& url = contents->GetVisibleURL();
  if (!url.is_valid() || url.IsAboutBlank()) {
    return GURL();
  }
  return ToDisplayUrl(url);
}

// Whether the page is linked to a favorite that still exists.
bool IsLinkedToEntry(const LibraryModel& library,
                     content::WebContents* contents) {
  // A tab can carry the id of a favorite that has since been removed. Such a tab counts as
  // unlinked, so it can become a favorite again.
  const std::optional<std::string> entry_id = GetTabEntryId(contents);
  return entry_id && !entry_id->empty() && library.FindEntry(*entry_id);
}

// The children of `parent_id` in the space (its top level for an empty id).
const std::vector<LibraryNode>* ChildrenOf(const LibraryModel& library,
                                           const std::string& space_id,
                                           const std::string& parent_id) {
  if (parent_id.empty()) {
    return &library.GetSpaceNodes(space_id);
  }
  // Null both for an unknown id and for an id that names an entry, since only folders have
  // children to search.
  const LibraryNode* parent = library.FindNode(parent_id);
  return parent && parent->is_folder() ? &parent->children : nullptr;
}

int PositionIn(const std::vector<LibraryNode>& nodes, std::string_view id) {
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].id == id) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Where the node sits in the space: its parent folder (empty at the top
// level) and its position there; false when the space does not hold it.
bool FindPlace(const LibraryModel& library,
               const std::string& space_id,
               std::string_view node_id,
               std::string* parent_id,
               int* position) {
  // The outputs are written only on success; NewFolderWithRows() relies on that to keep its
  // defaults when no row has a place.
  const std::vector<LibraryNode>& nodes = library.GetSpaceNodes(space_id);
  std::vector<const LibraryNode*> path;
  if (node_id.empty() || !FindNodePath(nodes, node_id, path)) {
    return false;
  }
  // `path` holds the folders above the node, the nearest one last. For an entry inside folder B,
  // itself inside folder A, the path ends in B, so B is the parent and the position is counted
  // among B's children.
  const std::vector<LibraryNode>& siblings =
      path.empty() ? nodes : path.back()->children;
  *parent_id = path.empty() ? std::string() : path.back()->id;
  *position = PositionIn(siblings, node_id);
  return true;
}

// Undo of a removal toast: the favorites come back (with new ids) where
// they were, at the top level when their folder went, tied to their tabs
// again. Nothing once the window went; records of spaces that went are
// dropped.
void PutFavoritesBack(base::WeakPtr<ShellWindow> window,
                      std::vector<ShellEntryToOpen> records) {
  LibraryModel* library = Library();
  // The undo can be pressed after the window has closed, hence the weak pointer, which is tested
  // before anything is changed.
  if (!window || !library) {
    return;
  }
  {
    // The inner block ends the batch before the sidebar rows are scheduled.
    ScopedLibraryBatch batch(library);
    for (const ShellEntryToOpen& record : records) {
      if (!library->FindSpace(record.space_id)) {
        continue;
      }
      std::string entry_id =
          library->AddEntry(record.space_id, record.title, record.url,
                            record.parent_id, record.index);
      // An empty id means the entry was not added, for example because its old folder is gone. The
      // second try goes to the top level with -1, as the old index only made sense among the old
      // siblings.
      if (entry_id.empty()) {
        entry_id = library->AddEntry(record.space_id, record.title, record.url,
                                     /*parent_id=*/"", -1);
      }
      if (entry_id.empty()) {
        LOG(WARNING) << "halvex: a removed favorite could not be put back";
        continue;
      }
      // The tab must be given the new id, since the old one went with the removed entry. A record
      // without a tab holds 0, which LocateShellTab() turns down, so nothing is linked then.
      if (ShellTabLocation tab = LocateShellTab(record.tab_id)) {
        SetTabEntryId(tab.contents, entry_id);
      }
    }
  }
  window->ScheduleSidebarRows();
}

}  // namespace

// Shared helpers.

ShellTabLocation LocateShellTab(int tab_id) {
  // Zero and negative ids stand for "no tab", as in rows of favorites that are not open.
  if (tab_id <= 0) {
    return {};
  }
  // The handle looks the tab up by number and gives null once the tab is gone, so a stale id is
  // harmless here.
  const tabs::TabInterface* tab = tabs::TabHandle(tab_id).Get();
  content::WebContents* contents = tab ? tab->GetContents() : nullptr;
  Browser* browser = tab ? tab->GetBrowser() : nullptr;
  if (!contents || !browser) {
    return {};
  }
  TabStripModel* tab_strip = browser->tab_strip_model();
  // The index is read at this moment and holds only until the strip changes, so callers use it at
  // once and locate the tab again later. A page that its browser's strip does not hold counts as
  // not found.
  const int index = tab_strip->GetIndexOfWebContents(contents);
  if (index == TabStripModel::kNoTab) {
    return {};
  }
  return {contents, browser, tab_strip, index};
}

content::WebContents* AddSelectedTabInSpace(Browser* browser,
                                            const std::string& space_id,
                                            const GURL& url,
                                            ui::PageTransition transition) {
  content::WebContents* contents =
      chrome::AddSelectedTabWithURL(browser, url, transition);
  // An empty space id leaves the new tab without a space mark. The caller also has to expect null
  // when no tab could be opened.
  if (contents && !space_id.empty()) {
    SetTabSpaceId(contents, space_id);
  }
  return contents;
}

// Adds to `ids` without clearing it. Folder ids are left out, because tabs are linked to entries
// only: a folder with two entries and a subfolder holding one more gives three ids, and an empty
// folder gives none.
void CollectEntryIds(std::set<std::string>& ids, const LibraryNode& node) {
  if (!node.is_folder()) {
    ids.insert(node.id);
    return;
  }
  for (const LibraryNode& child : node.children) {
    CollectEntryIds(ids, child);
  }
}

// Has to run before the favorite is removed, since title, address and place are all read from the
// live node. `record` is untouched when the result is false.
bool SnapshotFavorite(const LibraryModel& library,
                      const ShellRow& row,
                      ShellEntryToOpen& record) {
  const LibraryNode* entry = library.FindEntry(row.entry_id);
  if (!entry) {
    return false;
  }
  const std::string space_id = FindSpaceOfNode(library, row.entry_id);
  std::string parent_id;
  int position = -1;
  if (space_id.empty() ||
      !FindPlace(library, space_id, row.entry_id, &parent_id, &position)) {
    return false;
  }
  record.space_id = space_id;
  record.parent_id = std::move(parent_id);
  record.index = position;
  record.title = entry->title;
  record.url = entry->url;
  // Stored as 0 unless the tab is live now, so an undo does not try to link a tab that was already
  // gone.
  record.tab_id = LocateShellTab(row.tab_id) ? row.tab_id : 0;
  return true;
}

GURL FixUpTypedAddress(std::u16string_view text) {
  // Length is checked twice. This test spares the parser oversized input; the one on the spec is
  // needed because escaping makes text longer: a single "中" in a path becomes the nine characters
  // %E4%B8%AD.
  if (text.size() > url::kMaxURLChars) {
    LOG(WARNING) << "halvex: an address of " << text.size()
                 << " characters is too long to be a URL";
    return GURL();
  }
  const GURL url = url_formatter::FixupURL(base::UTF16ToUTF8(text));
  if (!url.is_valid() || url.spec().size() > url::kMaxURLChars) {
    // Blank input is turned down like any other non-address, but without a warning, as an empty
    // field is no mistake worth logging.
    if (!base::TrimWhitespace(text, base::TRIM_ALL).empty()) {
      LOG(WARNING) << "halvex: the address typed or dropped is not a URL";
    }
    return GURL();
  }
  return url;
}

std::u16string SavedTabsFolderName(base::Time time) {
  static constexpr std::array<const char16_t*, 12> kMonths = {
      u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
      u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
  base::Time::Exploded exploded;
  time.LocalExplode(&exploded);
  // The month is used as an index less one, so the clamp keeps that within 0 to 11. For 5 March
  // the names are "Pages from Mar 5" and "3月5日的网页".
  const int month = std::clamp(exploded.month, 1, 12);
  const std::u16string day = base::NumberToString16(exploded.day_of_month);
  const std::u16string english =
      std::u16string(u"Pages from ") + kMonths[month - 1] + u" " + day;
  const std::u16string chinese =
      base::NumberToString16(month) + u"月" + day + u"日的网页";
  return Localized(english, chinese);
}

// The active space's favorites.

std::string ShellWindow::FavoriteTargetSpaceId() {
  // An empty id is how private mode is kept out of the favorites: the methods that add favorites
  // or folders stop when they get one.
  return IsPrivateMode() ? std::string() : GetActiveSpaceId();
}

// Returns the position of the new favorite among its siblings, or -1 if none was made or its place
// cannot be found.
int ShellWindow::AddTabAsFavorite(int tab_id,
                                  const std::string& parent_id,
                                  int index,
                                  const std::u16string& title) {
  LibraryModel* library = Library();
  const std::string space_id = FavoriteTargetSpaceId();
  const ShellTabLocation tab = LocateShellTab(tab_id);
  if (!library || space_id.empty() || !tab) {
    return -1;
  }
  const GURL url = FavoriteUrlOf(tab.contents);
  // A tab already tied to an existing favorite is refused, so adding it twice makes no duplicate
  // and does not replace its link.
  if (!url.is_valid() || IsLinkedToEntry(*library, tab.contents)) {
    return -1;
  }
  ScopedLibraryBatch batch(library);
  // A title given by the caller wins; otherwise the page's own title is taken as it is now.
  const std::string entry_id = library->AddEntry(
      space_id, title.empty() ? tab.contents->GetTitle() : title, url,
      parent_id, index);
  if (entry_id.empty()) {
    return -1;
  }
  // This link is what IsLinkedToEntry() looks for, so without it the next call would add the same
  // page again.
  SetTabEntryId(tab.contents, entry_id);
  // The position is looked up after the insertion because `index` may be -1 and so says nothing
  // about the real place. A favorite that ends up as the fourth child gives 3.
  const std::vector<LibraryNode>* siblings =
      ChildrenOf(*library, space_id, parent_id);
  return siblings ? PositionIn(*siblings, entry_id) : -1;
}

void ShellWindow::AddTabToFavorites(const ShellRow& tab_row) {
  // The result is ignored on purpose of the check below: a tab that was a favorite already gives
  // -1 here, and is revealed all the same.
  AddTabAsFavorite(tab_row.tab_id, /*parent_id=*/"", -1, std::u16string());
  LibraryModel* library = Library();
  const ShellTabLocation tab = LocateShellTab(tab_row.tab_id);
  if (library && tab && IsLinkedToEntry(*library, tab.contents)) {
    RevealEntry(*GetTabEntryId(tab.contents));
  }
}

void ShellWindow::AddRowsToFavorites(const std::vector<ShellRow>& rows) {
  LibraryModel* library = Library();
  if (!library || FavoriteTargetSpaceId().empty()) {
    return;
  }
  {
    // AddTabAsFavorite() opens a batch of its own inside this one, so batches nest. This one
    // closes before a favorite is revealed.
    ScopedLibraryBatch batch(library);
    for (const ShellRow& row : rows) {
      if (row.kind == kTabRow) {
        AddTabAsFavorite(row.tab_id, /*parent_id=*/"", -1, std::u16string());
      }
    }
  }
  // Reveals one favorite at most: the loop stops at the first tab row whose tab carries an entry
  // id, whether it was added just now or earlier.
  for (const ShellRow& row : rows) {
    const ShellTabLocation tab =
        row.kind == kTabRow ? LocateShellTab(row.tab_id) : ShellTabLocation();
    const std::optional<std::string> entry_id =
        tab ? GetTabEntryId(tab.contents) : std::nullopt;
    if (!entry_id || entry_id->empty()) {
      continue;
    }
    if (library->FindEntry(*entry_id)) {
      RevealEntry(*entry_id);
    }
    return;
  }
}

void ShellWindow::RemoveFavoriteAndUnlinkTabs(const ShellRow& row) {
  LibraryModel* library = Library();
  const LibraryNode* node = library ? library->FindNode(row.entry_id) : nullptr;
  // Without an active browser nothing is removed at all, not even the library node.
  if (!node || !active_browser_window_) {
    return;
  }
  // The ids are gathered first because the node, and with it the list of its descendants, is gone
  // after RemoveNode(). Removing a folder thus unlinks the tabs of all the entries in it, at any
  // depth.
  std::set<std::string> entry_ids;
  CollectEntryIds(entry_ids, *node);
  TabStripModel* tab_strip =
      active_browser_window_->browser()->tab_strip_model();
  for (int index = 0; index < tab_strip->count(); ++index) {
    content::WebContents* contents = tab_strip->GetWebContentsAt(index);
    const std::optional<std::string> entry_id = GetTabEntryId(contents);
    if (entry_id && entry_ids.contains(*entry_id)) {
      ClearTabEntryId(contents);
    }
  }
  // Comes last, after the tabs have let go, so that no tab walked above is left holding the id of
  // a removed entry.
  library->RemoveNode(row.entry_id);
}

void ShellWindow::RemoveLibraryNode(const ShellRow& entry_row) {
  RemoveFavoriteAndUnlinkTabs(entry_row);
}

void ShellWindow::RemoveFromFavorites(const ShellRow& entry_row) {
  LibraryModel* library = Library();
  // Only a single entry gets the undo toast. A folder is removed without one, because a record
  // describes one entry and not a tree.
  if (!library || entry_row.kind != kEntryRow || !active_browser_window_) {
    RemoveFavoriteAndUnlinkTabs(entry_row);
    return;
  }
  ShellEntryToOpen record;
  const bool snapshot = SnapshotFavorite(*library, entry_row, record);
  RemoveFavoriteAndUnlinkTabs(entry_row);
  // The removal returns nothing, so its success is read from the library: the toast appears only
  // if a record was taken and the node is really gone.
  if (snapshot && !library->FindNode(entry_row.entry_id)) {
    std::vector<ShellEntryToOpen> records;
    records.push_back(std::move(record));
    ShowRemovedFromFavoritesToast(std::move(records));
  }
}

void ShellWindow::ShowRemovedFromFavoritesToast(
    std::vector<ShellEntryToOpen> records) {
  // The records move into the callback, which holds the window weakly. The toast therefore does
  // not keep the window alive, and the undo can run only once.
  toasts_.Show(PlainToast(
      kToastIconCheck, Localized(u"Removed from Favorites", u"已取消收藏"),
      Localized(u"Undo", u"撤销"),
      base::BindOnce(&PutFavoritesBack, weak_factory_.GetWeakPtr(),
                     std::move(records))));
}

void ShellWindow::RemoveRowsFromFavorites(const std::vector<ShellRow>& rows) {
  LibraryModel* library = Library();
  if (!library) {
    return;
  }
  ScopedLibraryBatch batch(library);
  for (const ShellRow& row : rows) {
    // The node is looked up again for each row because an earlier removal may have taken it along.
    // With a folder and one of its entries both selected, the folder goes first and the entry's
    // row is then skipped.
    if (row.kind != kTabRow && library->FindNode(row.entry_id)) {
      RemoveFavoriteAndUnlinkTabs(row);
    }
  }
}

// A favorite and its tab.

void ShellWindow::ReturnToEntry(const ShellRow& row) {
  LibraryModel* library = Library();
  const LibraryNode* entry =
      library ? library->FindEntry(row.entry_id) : nullptr;
  const ShellTabLocation tab = LocateShellTab(row.tab_id);
  if (!entry || !tab) {
    return;
  }
  // The address is copied into the parameters before the tab is activated, and `entry` is not
  // touched after that, so changes that follow from the activation cannot matter to the load.
  content::NavigationController::LoadURLParams params(entry->url);
  params.transition_type = ui::PAGE_TRANSITION_AUTO_BOOKMARK;
  // The index comes from the lookup just above, with no change to the strip in between.
  tab.tab_strip->ActivateTabAt(tab.index);
  tab.contents->GetController().LoadURLWithParams(params);
}

void ShellWindow::UpdateEntryFromTab(const ShellRow& row) {
  LibraryModel* library = Library();
  const LibraryNode* entry =
      library ? library->FindEntry(row.entry_id) : nullptr;
  const ShellTabLocation tab = LocateShellTab(row.tab_id);
  if (!entry || !tab) {
    return;
  }
  const GURL url = FavoriteUrlOf(tab.contents);
  if (url.is_valid()) {
    // Only the address follows the tab; a name the user gave the favorite stays. The title is
    // copied because `entry` points at the very node that UpdateEntry() changes.
    const std::u16string title = entry->title;
    library->UpdateEntry(row.entry_id, title, url);
  }
}

// Folders.

void ShellWindow::ShowNewFolder(const std::string& folder_id) {
  // The order counts: the favorites are unfolded and the rows rebuilt at once, not scheduled, so
  // that the sidebar already has the folder's row when renaming starts on it.
  if (library_collapsed_) {
    SetFavoritesCollapsed(false);
  }
  UpdateSidebarRows();
  mac_views_.sidebar->BeginRenameEntry(folder_id);
}

void ShellWindow::AddFolder(const std::string& parent_folder_id, int index) {
  LibraryModel* library = Library();
  const std::string space_id = FavoriteTargetSpaceId();
  if (!library || space_id.empty()) {
    return;
  }
  const std::string folder_id =
      library->AddFolder(space_id, NewFolderName(), parent_folder_id, index);
  // An empty id means the library did not make the folder, so there is no row to rename.
  if (!folder_id.empty()) {
    ShowNewFolder(folder_id);
  }
}

void ShellWindow::NewFolderWithRows(const std::vector<ShellRow>& rows) {
  LibraryModel* library = Library();
  const std::string space_id = FavoriteTargetSpaceId();
  if (!library || space_id.empty() || rows.empty()) {
    return;
  }
  // These defaults put the folder at the top level with no fixed position, and hold when the
  // selection has only tabs or nothing from this space.
  std::string parent_id;
  int position = -1;
  // The first favorite or folder of the space decides the place. For a tab row followed by an
  // entry at position 2 in folder F, the new folder goes into F at position 2, just ahead of that
  // entry.
  for (const ShellRow& row : rows) {
    if (row.kind != kTabRow &&
        FindPlace(*library, space_id, row.entry_id, &parent_id, &position)) {
      break;
    }
  }
  std::string folder_id;
  {
    // Making the folder and filling it form one batch, which has to end before the sidebar is
    // asked to show the result.
    ScopedLibraryBatch batch(library);
    folder_id =
        library->AddFolder(space_id, NewFolderName(), parent_id, position);
    if (!folder_id.empty()) {
      MoveEntries(rows, folder_id, -1);
    }
  }
  if (!folder_id.empty()) {
    ShowNewFolder(folder_id);
  }
}

// True only when the folder was made. An entry that fails to be added does not change the result.
bool ShellWindow::SaveOpenTabsToFolder() {
  LibraryModel* library = Library();
  const std::string space_id = FavoriteTargetSpaceId();
  if (!library || space_id.empty() || !active_browser_window_) {
    return false;
  }
  // The open tabs of the space the sidebar shows; the browser's tabs of its
  // other spaces are not this space's to save.
  std::vector<std::pair<content::WebContents*, GURL>> pages;
  TabStripModel* tab_strip =
      active_browser_window_->browser()->tab_strip_model();
  for (int index = 0; index < tab_strip->count(); ++index) {
    content::WebContents* contents = tab_strip->GetWebContentsAt(index);
    // Also left out are tabs already tied to a favorite, so saving twice in a row finds nothing
    // new for those tabs.
    if (IsTabInBox(contents) || IsShellEmptyTab(contents) ||
        !IsTabInSpace(contents, space_id) ||
        IsLinkedToEntry(*library, contents)) {
      continue;
    }
    GURL url = FavoriteUrlOf(contents);
    if (url.is_valid()) {
      pages.emplace_back(contents, std::move(url));
    }
  }
  if (pages.empty()) {
    return false;
  }
  std::string folder_id;
  {
    ScopedLibraryBatch batch(library);
    folder_id = library->AddFolder(
        space_id, SavedTabsFolderName(base::Time::Now()), /*parent_id=*/"", 0);
    for (const auto& [contents, url] : pages) {
      if (folder_id.empty()) {
        break;
      }
      const std::string entry_id =
          library->AddEntry(space_id, contents->GetTitle(), url, folder_id, -1);
      // A page that could not be added stays unlinked and can be saved by a later call; the rest
      // of the pages carry on.
      if (!entry_id.empty()) {
        SetTabEntryId(contents, entry_id);
      }
    }
  }
  if (folder_id.empty()) {
    return false;
  }
  ShowNewFolder(folder_id);
  return true;
}

// Names and addresses.

void ShellWindow::RenameRow(const ShellRow& row, const std::u16string& title) {
  LibraryModel* library = Library();
  // An empty name is ignored, so the row keeps the one it has. Entries and folders are treated
  // alike here.
  if (library && !title.empty()) {
    library->RenameNode(row.entry_id, title);
  }
}

void ShellWindow::EditEntry(const ShellRow& row,
                            const std::u16string& title,
                            const std::u16string& url_text) {
  LibraryModel* library = Library();
  const LibraryNode* entry =
      library ? library->FindEntry(row.entry_id) : nullptr;
  if (!entry) {
    return;
  }
  // The address decides over the whole edit: if it cannot be made into a URL, a changed title is
  // not stored either.
  const GURL url = FixUpTypedAddress(url_text);
  if (url.is_valid()) {
    // An empty title keeps the present one, which is copied for the same reason as in
    // UpdateEntryFromTab().
    const std::u16string new_title = title.empty() ? entry->title : title;
    library->UpdateEntry(row.entry_id, new_title, url);
  }
}

// With `how` 1 the address opens in a new selected tab that is not tied to the favorite. With 0
// the favorite gets a background tab of its own, linked to it. Other values do nothing.
void ShellWindow::OpenEntry(const ShellRow& row, int how) {
  LibraryModel* library = Library();
  Browser* browser = GetActiveBrowser();
  const LibraryNode* entry =
      library ? library->FindEntry(row.entry_id) : nullptr;
  if (!browser || row.kind != kEntryRow || !entry || !entry->url.is_valid() ||
      (how != 0 && how != 1)) {
    return;
  }
  // Copied out of the node because opening a tab can set off other work, and `entry` points into
  // the library's own data.
  const GURL url = entry->url;
  const std::string entry_id = entry->id;
  const std::string space_id = GetActiveSpaceId();
  if (how == 1) {
    AddSelectedTabInSpace(browser, space_id, url,
                          ui::PAGE_TRANSITION_AUTO_BOOKMARK);
    ScheduleSidebarRows();
    return;
  }
  // A favorite that already has a live tab does not get a second one.
  if (LocateShellTab(row.tab_id)) {
    return;
  }
  if (content::WebContents* contents =
          chrome::AddTabAt(browser, url, -1, /*foreground=*/false)) {
    if (!space_id.empty()) {
      SetTabSpaceId(contents, space_id);
    }
    // The link makes this the favorite's tab, so the row can find it and AddTabAsFavorite() will
    // refuse to add the page again.
    SetTabEntryId(contents, entry_id);
  }
  ScheduleSidebarRows();
}

void ShellWindow::CopyRowUrls(const std::vector<ShellRow>& rows) {
  std::vector<std::u16string> urls;
  for (const ShellRow& row : rows) {
    // Folders have no address to copy; tabs and favorites keep the order of the rows, one address
    // on each line.
    if (row.kind != kFolderRow && !row.url.empty()) {
      urls.push_back(row.url);
    }
  }
  // Returning before the writer exists leaves the clipboard's present content alone.
  if (urls.empty()) {
    return;
  }
  ui::ScopedClipboardWriter writer(ui::ClipboardBuffer::kCopyPaste);
  writer.WriteText(base::JoinString(urls, u"\n"));
}

void ShellWindow::AddDroppedUrl(const std::u16string& url_text,
                                const std::u16string& title,
                                bool into_favorites,
                                const std::string& parent_id,
                                int index) {
  // The same fix-up as for typed text, so a dropped "a.example" without a scheme is accepted too.
  const GURL url = FixUpTypedAddress(url_text);
  Browser* browser = GetActiveBrowser();
  if (!url.is_valid() || !browser) {
    return;
  }
  if (into_favorites) {
    LibraryModel* library = Library();
    const std::string space_id = FavoriteTargetSpaceId();
    if (library && !space_id.empty()) {
      // Without a title the favorite is named by the dropped text as it came, less the blanks
      // around it, while the stored address is the fixed-up one.
      const std::u16string name =
          title.empty()
              ? std::u16string(base::TrimWhitespace(url_text, base::TRIM_ALL))
              : title;
      library->AddEntry(space_id, name, url, parent_id, index);
    }
    // A drop on the favorites never falls through to opening a tab, even when private mode or a
    // missing library means nothing was added.
    return;
  }
  // The tab is opened first and then moved to the drop position, since AddSelectedTabInSpace()
  // takes no index.
  if (content::WebContents* contents = AddSelectedTabInSpace(
          browser, GetActiveSpaceId(), url, ui::PAGE_TRANSITION_LINK)) {
    MoveTabs({TabIdOf(contents)}, index);
  }
}

}  // namespace halvex

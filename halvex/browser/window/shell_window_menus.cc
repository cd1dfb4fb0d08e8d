// The shell window's side of the sidebar's context menus: the state a menu
// is built from, the commands that ask before they act, the sidebar's Delete
// key, and the questions themselves on the window's confirmation protocol.
// Menus and answers look again at the rows, tabs and spaces they name: what
// has gone since the menu opened is skipped, never acted on.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_interface.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/ui/mac/shell_sidebar_bridge.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_command_bar_rows.h"
#include "halvex/browser/window/shell_command_table.h"
#include "halvex/browser/window/shell_confirmations.h"
#include "halvex/browser/window/shell_devices_layer.h"
#include "halvex/browser/window/shell_downloads.h"
#include "halvex/browser/window/shell_sidebar_menu.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/shell_window_neighbours.h"

namespace halvex {

namespace {

// Any kind other than these three makes CurrentRow treat the row as gone, so a row with kind 9
// gets no menu and runs no command.
constexpr int32_t kFavoriteRow = 0;
constexpr int32_t kTabRow = 1;
constexpr int32_t kFolderRow = 2;

// Platform commands whose shortcuts the row menus show.
constexpr int32_t kNewTabCommand = 34014;
constexpr int32_t kCloseTabCommand = 34015;
constexpr int32_t kReloadCommand = 33002;
constexpr int32_t kBookmarkCommand = 35000;

// A library that has not finished loading counts as no library at all. Favorites and folders then
// look as if they had gone, the space commands do nothing, and only tab rows still pass the checks
// below.
LibraryModel* MenuLibrary() {
  LibraryModel* library = ShellWindowNeighbours::Get()->GetLibrary();
  return library && library->loaded() ? library : nullptr;
}

std::u16string PlatformShortcut(int32_t command) {
  ShellCommandSpec spec;
  spec.platform_command = command;
  spec.shortcut_kind = kShortcutPlatform;
  return LookUpCommandAccelerator(spec);
}

// The library profile's name of the space, else its local profile's.
std::u16string SpaceProfileName(const LibraryModel& library,
                                const LibrarySpace& space) {
  std::u16string name = library.GetProfileName(space.profile_ref);
  return name.empty() ? base::UTF8ToUTF16(space.profile) : name;
}

// The page of a live tab of one of the window's browsers; null when the id
// names no tab there.
content::WebContents* WindowTab(const ShellWindow& window, int32_t tab_id) {
  // Id 0 stands for no tab and is never looked up. The handle reaches tabs in any window, so a hit
  // here does not yet prove that the tab belongs to this one.
  const tabs::TabInterface* tab =
      tab_id ? tabs::TabHandle(tab_id).Get() : nullptr;
  content::WebContents* contents = tab ? tab->GetContents() : nullptr;
  if (!contents) {
    return nullptr;
  }
  // A tab dragged to another window is still alive but sits in none of these strips, so it counts
  // as gone for this window's menus and answers.
  for (const ShellBrowserWindow* adapter : window.browser_windows()) {
    if (adapter->browser()->tab_strip_model()->GetIndexOfWebContents(
            contents) != TabStripModel::kNoTab) {
      return contents;
    }
  }
  return nullptr;
}

// `row` as it stands now: a tab row needs its tab, a favorite or folder its
// library node; a favorite whose tab closed stays without it, and a split
// partner that closed is dropped. Nothing when the row has gone.
std::optional<ShellRow> CurrentRow(const ShellWindow& window,
                                   const LibraryModel* library,
                                   ShellRow row) {
  if (row.kind == kTabRow) {
    if (!WindowTab(window, row.tab_id)) {
      return std::nullopt;
    }
  } else if (row.kind == kFavoriteRow || row.kind == kFolderRow) {
    if (!library || row.entry_id.empty() || !library->FindNode(row.entry_id)) {
      return std::nullopt;
    }
    // The row is this function's own copy, so the tab id can be cleared without touching the
    // caller's row. A tab_id of 0 is how the rest of the code recognizes a closed favorite.
    if (row.kind == kFavoriteRow && !WindowTab(window, row.tab_id)) {
      row.tab_id = 0;
    }
  } else {
    return std::nullopt;
  }
  // This has to come after the favorite's tab id was reset above. A favorite on tab 5 split with
  // tab 6 loses its partner once 5 has closed, even while 6 is still open, because a row without
  // its own tab cannot be half of a split.
  if (row.split_tab_id &&
      (!row.tab_id || !WindowTab(window, row.split_tab_id))) {
    row.split_tab_id = 0;
    row.split_title.clear();
    row.split_url.clear();
  }
  return row;
}

// Keeps the order of the rows and leaves out those that have gone; the result may be empty, which
// callers must expect. The confirmation answers use this to turn the rows they were asked about
// into the rows that still exist.
std::vector<ShellRow> CurrentRows(const ShellWindow& window,
                                  const std::vector<ShellRow>& rows) {
  const LibraryModel* library = MenuLibrary();
  std::vector<ShellRow> current;
  for (const ShellRow& row : rows) {
    if (std::optional<ShellRow> now = CurrentRow(window, library, row)) {
      current.push_back(std::move(*now));
    }
  }
  return current;
}

// Whether the one row a menu was opened on is still what it was: its node
// and, when it had one, its tab.
bool RowUnchanged(const ShellWindow& window, const ShellRow& row) {
  // CurrentRow keeps a favorite whose tab has closed but sets its tab id to 0, so comparing the
  // ids reports that row as changed. A single-row menu is therefore stricter than a selection,
  // where the same favorite stays on as a closed one.
  std::optional<ShellRow> now = CurrentRow(window, MenuLibrary(), row);
  return now && now->tab_id == row.tab_id;
}

// Tabs a row holds: two for a split, one for another open row.
size_t TabsOfRow(const ShellRow& row) {
  // A tab row counts even with a tab id of 0, while a favorite or folder without a tab holds none.
  // A favorite on tab 5 split with tab 6 gives 2.
  if (row.tab_id == 0 && row.kind != kTabRow) {
    return 0;
  }
  return row.split_tab_id ? 2 : 1;
}

// Finished and unfinished lists are searched in that order, so an id found in `items` wins. The
// item is returned as a copy and does not depend on how long the lists live.
std::optional<ShellDownloadItem> FindDownload(const ShellDownloads& downloads,
                                              uint64_t id) {
  for (const std::vector<ShellDownloadItem>* list :
       {&downloads.items, &downloads.unfinished}) {
    for (const ShellDownloadItem& item : *list) {
      if (item.id == id) {
        return item;
      }
    }
  }
  return std::nullopt;
}

// The favorites CollectEntryRows would collect, and those without a tab,
// counted without copying the rows (a folder can hold thousands).
void CountEntryRows(const std::vector<ShellRow>& rows,
                    size_t* entries,
                    size_t* closed) {
  // Adds to the counters instead of setting them, which lets the recursion share them, so the
  // caller must start them at zero. A folder holding one open favorite, one closed favorite and a
  // subfolder with one closed favorite gives 3 entries and 2 closed; the folders themselves are
  // not counted.
  for (const ShellRow& row : rows) {
    if (row.kind == kFavoriteRow) {
      ++*entries;
      *closed += row.tab_id == 0;
    } else if (row.kind == kFolderRow) {
      CountEntryRows(row.children, entries, closed);
    }
  }
}

// Which target kinds a command belongs to, by its prefix.
bool CommandFitsTarget(const std::string& command, int32_t kind) {
  const auto starts = [&command](std::string_view prefix) {
    return command.starts_with(prefix);
  };
  // The two exact names must be tested before the prefixes. "folder.new" also starts with
  // "folder.", which would limit it to rows and refuse it on the favorites header and below the
  // rows; "tab.new" matches no prefix and would be refused everywhere.
  if (command == "folder.new") {
    return kind == kMenuTargetRow || kind == kMenuTargetFavoritesHeader ||
           kind == kMenuTargetBelowRows;
  }
  if (command == "tab.new") {
    return kind == kMenuTargetTabsHeader || kind == kMenuTargetBelowRows;
  }
  if (starts("row.") || starts("folder.")) {
    return kind == kMenuTargetRow;
  }
  if (starts("rows.")) {
    return kind == kMenuTargetSelection;
  }
  if (starts("space.")) {
    return kind == kMenuTargetSpace;
  }
  if (starts("pane.")) {
    return kind == kMenuTargetPane;
  }
  if (starts("box.")) {
    return kind == kMenuTargetBox;
  }
  if (starts("download.")) {
    return kind == kMenuTargetDownload;
  }
  // A command with an unknown prefix fits no target, so a new family of commands needs its own
  // branch here before RunMenuCommand will let it through.
  return false;
}

void LogGone(const std::string& what) {
  LOG(WARNING) << "halvex: " << what
               << " names a row, tab or space that has gone; ignored";
}

// The target as it stands now, or nothing when what it names has gone. A
// space that has gone leaves the space bar itself.
std::optional<ShellMenuTarget> CurrentTarget(const ShellWindow& window,
                                             const ShellMenuTarget& target) {
  ShellMenuTarget current = target;
  switch (target.kind) {
    case kMenuTargetRow:
      if (!RowUnchanged(window, target.row)) {
        return std::nullopt;
      }
      // RowUnchanged has just found the row, so the result holds a value. Building it again is
      // what drops a split partner that closed, which RowUnchanged does not report as a change.
      current.row = *CurrentRow(window, MenuLibrary(), target.row);
      break;
    case kMenuTargetSelection:
      // A selection shrinks to what is left and is gone only when nothing remains. Its `row`
      // member is copied along unchecked, so selection commands must work from `rows`.
      current.rows = CurrentRows(window, target.rows);
      if (current.rows.empty()) {
        return std::nullopt;
      }
      break;
    case kMenuTargetSpace: {
      const LibraryModel* library = MenuLibrary();
      // Without a loaded library the id cannot be confirmed, so it is cleared in that case too.
      if (!target.id.empty() && (!library || !library->FindSpace(target.id))) {
        current.id.clear();
      }
      break;
    }
    case kMenuTargetPane:
      // A pane id of 0 passes unchecked; only a pane that names a tab can go stale.
      if (target.pane_tab_id && !WindowTab(window, target.pane_tab_id)) {
        return std::nullopt;
      }
      break;
    // Headers, the area below the rows, the box and downloads pass through unchanged. A download
    // is looked up by its id when the menu state is built.
    default:
      break;
  }
  return current;
}

}  // namespace

// Menus.

ShellContextMenuState ShellWindow::BuildContextMenuState(
    const ShellMenuTarget& target) {
  // Facts about the whole window are gathered first, then the download, and last what depends on
  // the row. Fields that do not apply to the target keep their initial values.
  ShellContextMenuState state;
  state.private_space =
      GetActiveSpaceId() == kPrivateSpaceId || IsPrivateMode();
  ShellDeviceTabsLayer* devices = device_tabs_layer();
  state.devices_open = devices && devices->is_open();
  state.single_page = IsSingleActiveRowWithoutSplit(entry_rows_, tab_rows_);

  state.new_tab_shortcut = PlatformShortcut(kNewTabCommand);
  state.close_tab_shortcut = PlatformShortcut(kCloseTabCommand);
  state.reload_shortcut = PlatformShortcut(kReloadCommand);
  state.favorite_shortcut = PlatformShortcut(kBookmarkCommand);

  if (const LibraryModel* library = MenuLibrary()) {
    const std::string active_space = active_browser_window_
                                         ? active_browser_window_->space_id()
                                         : std::string();
    state.spaces.reserve(library->spaces().size());
    for (const LibrarySpace& space : library->spaces()) {
      state.spaces.push_back({space.id, space.name, space.id == active_space});
    }
  }

  for (content::WebContents* page : CollectBoxPages()) {
    ShellContextMenuBoxPage& box_page = state.box_pages.emplace_back();
    box_page.tab_id = TabIdOf(page);
    box_page.url = DisplayUrlText(page->GetVisibleURL());
    // A page without a title is listed under its URL. Only the title is shortened to the menu's
    // width; `url` keeps the full text.
    const std::u16string title = TabTitle(page);
    box_page.title = ElideMenuTitle(title.empty() ? box_page.url : title,
                                    kBoxPageTitleWidth);
  }
  state.box_tab_id = box_tab_;

  if (target.kind == kMenuTargetDownload) {
    // Set even when the download is not found, so that the menu can tell a download that has gone
    // from a target that was never a download.
    state.download_menu = true;
    if (std::optional<ShellDownloadItem> download =
            FindShownDownload(target.download_id)) {
      state.has_download = true;
      state.download = std::move(*download);
    }
  }

  // Everything below describes a row. Other targets leave here, so for them the box flag and the
  // tab and folder counts stay as they were initialized.
  if (target.kind != kMenuTargetRow) {
    return state;
  }
  const ShellRow& row = target.row;
  state.box_allowed = !state.private_space && !fullscreen_;
  if (row.kind == kFolderRow) {
    // The counts come from the window's own sidebar rows, because the target's copy of a folder
    // need not carry its children. A folder that is not among those rows leaves both counts
    // untouched.
    if (const ShellRow* folder = FindFolderRow(entry_rows_, row.entry_id)) {
      CountEntryRows(folder->children, &state.folder_entries,
                     &state.folder_closed_entries);
    }
  } else if (row.tab_id != 0) {
    // With 0 the call gives the space's other tabs, with 1 those below the row. The first of four
    // tab rows gets 3 for both. Closed favorites get neither count, and open favorites get only
    // the first.
    state.other_tabs = SpaceTabIdsForRow(row, 0).size();
    if (row.kind == kTabRow) {
      state.tabs_below = SpaceTabIdsForRow(row, 1).size();
    }
  }
  return state;
}

// Looks only at the downloads of the active browser's profile, so an id from another profile is
// not found, and without an active browser nothing is.
std::optional<ShellDownloadItem> ShellWindow::FindShownDownload(
    uint64_t download_id) {
  Browser* browser = GetActiveBrowser();
  if (!browser) {
    return std::nullopt;
  }
  return FindDownload(
      ShellWindowNeighbours::Get()->GetDownloads(browser->profile()),
      download_id);
}

std::vector<ShellContextMenuItem> ShellWindow::BuildMenu(
    const ShellMenuTarget& target) {
  if (!active_browser_window_) {
    return {};
  }
  // The state and the menu are both built from this rechecked copy, so they agree on which rows
  // and tabs exist. An empty result means that there is no menu to show.
  std::optional<ShellMenuTarget> current = CurrentTarget(*this, target);
  if (!current) {
    LogGone("a context menu");
    return {};
  }
  return BuildSidebarContextMenu(*current, BuildContextMenuState(*current));
}

// Checks run from cheap to costly: an active browser, a command that fits the target, then whether
// the target still exists. Commands that may need a question go to the AskTo methods, which decide
// for themselves whether to ask; the rest fall through to RunPlainMenuCommand.
void ShellWindow::RunMenuCommand(const ShellMenuTarget& target,
                                 const std::string& command_id,
                                 const std::string& value) {
  // The view may drop its target while a command runs (clearing the
  // selection does): everything is copied first.
  const std::string command = command_id;
  const std::string arg = value;
  const int32_t kind = target.kind;
  const uint64_t download_id = target.download_id;
  if (!active_browser_window_) {
    return;
  }
  if (!CommandFitsTarget(command, kind)) {
    LOG(WARNING) << "halvex: menu command " << command
                 << " does not apply to a target of kind " << kind
                 << "; ignored";
    return;
  }
  // Only the id is passed on, since CurrentTarget does not look up downloads.
  if (kind == kMenuTargetDownload) {
    RunDownloadMenuCommand(download_id, command);
    return;
  }
  // From here on only this copy may be used, because clearing the selection below can destroy
  // `target`. The references to its rows stay valid until the function returns.
  std::optional<ShellMenuTarget> current = CurrentTarget(*this, target);
  if (!current) {
    LogGone("menu command " + command);
    return;
  }
  // The selection is cleared before a question is put, so it does not come back when the user
  // declines. Copying URLs changes nothing and keeps it.
  if (kind == kMenuTargetSelection && command != "rows.copy_urls") {
    mac_views_.sidebar->ClearSelection();
  }
  const ShellRow& row = current->row;
  const std::vector<ShellRow>& rows = current->rows;
  if (command == "row.move_to_space") {
    AskToMoveRowsToSpace({row}, arg);
  } else if (command == "rows.move_to_space") {
    AskToMoveRowsToSpace(rows, arg);
  } else if (command == "row.unfavorite" || command == "folder.delete") {
    AskToRemoveFromFavorites({row}, /*forced=*/false);
  } else if (command == "rows.unfavorite") {
    AskToRemoveFromFavorites(rows, /*forced=*/false);
  } else if (command == "folder.open_all" ||
             command == "folder.open_all_background") {
    AskToOpenEntries(FolderEntryRows(row.entry_id),
                     command == "folder.open_all");
  } else if (command == "rows.open" || command == "rows.open_background") {
    // Open favorites are filtered out here because AskToOpenEntries opens its first favorite as a
    // click on the row. Without the filter, that click could land on a favorite that already has a
    // tab.
    std::vector<ShellRow> closed;
    for (const ShellRow& selected : rows) {
      if (selected.kind == kFavoriteRow && selected.tab_id == 0) {
        closed.push_back(selected);
      }
    }
    AskToOpenEntries(std::move(closed), command == "rows.open");
  } else if (command == "rows.close") {
    AskToCloseRows(rows, /*forced=*/false);
  } else if (command == "space.delete") {
    AskToDeleteSpace(current->id);
  } else {
    RunPlainMenuCommand(*current, command, arg);
  }
}

// One row with an open tab decides for the whole selection: only tabs are closed, and closed
// favorites and folders are left alone. Only when no row has a tab does the key remove favorites.
// Both paths pass `forced`, so even a single row is asked about.
void ShellWindow::OnDeleteRowsPressed(const std::vector<ShellRow>& rows) {
  std::vector<ShellRow> current = CurrentRows(*this, rows);
  std::vector<ShellRow> open;
  for (const ShellRow& row : current) {
    if (row.kind != kFolderRow && TabsOfRow(row) > 0) {
      open.push_back(row);
    }
  }
  if (!open.empty()) {
    AskToCloseRows(std::move(open), /*forced=*/true);
  } else {
    AskToRemoveFromFavorites(std::move(current), /*forced=*/true);
  }
}

// Confirmations. Each answer holds a weak pointer to the window and looks
// at the rows or the space again before it acts.

void ShellWindow::AskToMoveRowsToSpace(std::vector<ShellRow> rows,
                                       const std::string& space_id) {
  LibraryModel* library = MenuLibrary();
  const LibrarySpace* space = library ? library->FindSpace(space_id) : nullptr;
  if (!space || rows.empty()) {
    LogGone("moving rows to a space");
    return;
  }
  // These point into `rows`, so that vector must not change until the question has been built.
  std::vector<const ShellRow*> tab_rows;
  for (const ShellRow& row : rows) {
    if (row.kind == kTabRow) {
      tab_rows.push_back(&row);
    }
  }
  const std::string active_space = GetActiveSpaceId();
  // A space that names no profile accepts tabs of any profile, so it never counts as another one.
  // The comparison is with the active browser's profile, not with that of each tab.
  const bool other_profile =
      active_browser_window_ && !space->profile.empty() &&
      space->profile != ProfileNameOf(active_browser_window_->browser());
  // The question is only about tabs that would have to reopen under another profile. Moving
  // favorites alone, or staying within the profile, goes ahead at once.
  if (active_space.empty() || !library->FindSpace(active_space) ||
      tab_rows.empty() || !other_profile) {
    MoveRowsToSpace(rows, space_id);
    return;
  }
  AskConfirmation(
      BuildMoveToSpaceQuestion(tab_rows.size(), tab_rows.front()->title,
                               space->name, SpaceProfileName(*library, *space)),
      base::BindOnce(
          [](base::WeakPtr<ShellWindow> window, std::vector<ShellRow> rows,
             const std::string& space_id) {
            // Only the id is bound, never the space's pointer, because the space may be deleted
            // while the question is up. The weak window pointer is tested before anything uses it.
            const LibraryModel* library = MenuLibrary();
            if (!window || !library || !library->FindSpace(space_id)) {
              return;
            }
            rows = CurrentRows(*window, rows);
            if (!rows.empty()) {
              window->MoveRowsToSpace(rows, space_id);
            }
          },
          GetWeakPtr(), rows, space_id));
}

namespace {

// An empty list does nothing, which is what an answer comes to when all its rows went while the
// question was up.
void RemoveRows(ShellWindow& window, const std::vector<ShellRow>& rows) {
  if (rows.size() == 1) {
    window.RemoveFromFavorites(rows.front());
  } else if (!rows.empty()) {
    window.RemoveRowsFromFavorites(rows);
  }
}

}  // namespace

void ShellWindow::AskToRemoveFromFavorites(std::vector<ShellRow> rows,
                                           bool forced) {
  // Tab rows are dropped, so a selection of tabs only ends without a question or a change.
  std::vector<ShellRow> kept;
  for (const ShellRow& row : rows) {
    if (row.kind != kTabRow) {
      kept.push_back(row);
    }
  }
  if (kept.empty()) {
    return;
  }
  const LibraryModel* library = MenuLibrary();
  size_t favorites_inside = 0;
  bool folder_with_children = false;
  for (const ShellRow& row : kept) {
    if (row.kind != kFolderRow) {
      continue;
    }
    // The library's node is preferred because the row may carry no children or outdated ones. The
    // row's own children count only when the node cannot be found.
    const LibraryNode* node =
        library ? library->FindNode(row.entry_id) : nullptr;
    if (node) {
      favorites_inside += CountFavoritesInNode(*node);
      // Tracked apart from the favorite count: a folder that holds only an empty subfolder has 0
      // favorites inside but is still asked about.
      folder_with_children |= !node->children.empty();
    } else {
      favorites_inside += CountFavoriteRows(row.children);
      folder_with_children |= !row.children.empty();
    }
  }
  // Only a single favorite or a single empty folder goes without a question, and only when it was
  // not `forced`. Two favorites always ask.
  if (kept.size() == 1 && !forced && !folder_with_children) {
    RemoveRows(*this, kept);
    return;
  }
  AskConfirmation(BuildRemoveRowsQuestion(kept, favorites_inside),
                  base::BindOnce(
                      [](base::WeakPtr<ShellWindow> window,
                         const std::vector<ShellRow>& rows) {
                        if (window) {
                          RemoveRows(*window, CurrentRows(*window, rows));
                        }
                      },
                      GetWeakPtr(), kept));
}

namespace {

// With `front` the first favorite opens as a click on its row; every other
// favorite without a tab (the first too when not `front`) opens in a tab.
void OpenRows(ShellWindow& window,
              const std::vector<ShellRow>& favorites,
              bool front) {
  // Needed before front(), which must not be called on an empty vector; an accepted question can
  // end up with no favorites left.
  if (favorites.empty()) {
    return;
  }
  if (front) {
    window.OnRowClicked(favorites.front());
  }
  // The loop starts at 1 after a click so that the first favorite is not opened twice. For A
  // closed, B open and C closed, `front` clicks A and opens C; otherwise A and C both open in
  // tabs.
  for (size_t i = front ? 1 : 0; i < favorites.size(); ++i) {
    if (favorites[i].tab_id == 0) {
      window.OpenEntry(favorites[i], 0);
    }
  }
}

}  // namespace

void ShellWindow::AskToOpenEntries(std::vector<ShellRow> rows,
                                   bool foreground) {
  // More than this many pages at once are asked about first.
  constexpr size_t kOpenWithoutAsking = 9;
  std::vector<ShellRow> favorites;
  size_t closed = 0;
  for (const ShellRow& row : rows) {
    if (row.kind == kFavoriteRow) {
      favorites.push_back(row);
      closed += row.tab_id == 0;
    }
  }
  // Only favorites without a tab count, since the others open nothing new. Nine closed favorites
  // open at once and ten are asked about, however many open ones are among them.
  if (closed <= kOpenWithoutAsking) {
    OpenRows(*this, favorites, foreground);
    return;
  }
  AskConfirmation(BuildOpenRowsQuestion(closed),
                  base::BindOnce(
                      [](base::WeakPtr<ShellWindow> window,
                         const std::vector<ShellRow>& favorites, bool front) {
                        if (window) {
                          // The recheck drops deleted favorites and clears the tab id of those
                          // whose tab closed meanwhile, so these are opened as well.
                          OpenRows(*window, CurrentRows(*window, favorites),
                                   front);
                        }
                      },
                      GetWeakPtr(), std::move(favorites), foreground));
}

void ShellWindow::AskToCloseRows(std::vector<ShellRow> rows, bool forced) {
  std::vector<ShellRow> open;
  size_t tabs = 0;
  bool has_favorite = false;
  for (const ShellRow& row : rows) {
    if (row.kind == kFolderRow || TabsOfRow(row) == 0) {
      continue;
    }
    // A split tab row counts both its tabs, but a favorite counts as one even when split. A split
    // tab row with a split favorite gives 3.
    tabs += row.kind == kTabRow ? TabsOfRow(row) : 1;
    has_favorite |= row.kind == kFavoriteRow;
    open.push_back(row);
  }
  if (tabs == 0) {
    return;
  }
  // One tab closes without a question unless `forced`. A lone split tab row counts 2 and therefore
  // always asks.
  if (!forced && tabs == 1) {
    CloseRows(open);
    return;
  }
  // Built in its own statement because it reads open.front(), while the call below moves `open`
  // into the callback. The order in which a call's arguments are evaluated is not fixed.
  ShellSidebarConfirmation question =
      BuildCloseRowsQuestion(tabs, open.front().title, has_favorite);
  AskConfirmation(std::move(question),
                  base::BindOnce(
                      [](base::WeakPtr<ShellWindow> window,
                         const std::vector<ShellRow>& rows) {
                        if (!window) {
                          return;
                        }
                        std::vector<ShellRow> still_open;
                        // CurrentRows keeps a favorite whose tab closed meanwhile, so rows without
                        // a tab have to be filtered out once more here.
                        for (ShellRow& row : CurrentRows(*window, rows)) {
                          if (TabsOfRow(row) > 0) {
                            still_open.push_back(std::move(row));
                          }
                        }
                        if (!still_open.empty()) {
                          window->CloseRows(still_open);
                        }
                      },
                      GetWeakPtr(), std::move(open)));
}

void ShellWindow::AskToDeleteSpace(const std::string& space_id) {
  LibraryModel* library = MenuLibrary();
  const LibrarySpace* space = library ? library->FindSpace(space_id) : nullptr;
  // The last space is never offered for deletion, and in private mode no space is.
  if (!space || library->spaces().size() <= 1 || IsPrivateMode()) {
    return;
  }
  AskConfirmation(
      BuildDeleteSpaceQuestion(space->name, CountFavoritesInNodes(space->nodes),
                               SpaceProfileName(*library, *space)),
      base::BindOnce(
          [](base::WeakPtr<ShellWindow> window, const std::string& space_id) {
            LibraryModel* library = MenuLibrary();
            const LibrarySpace* space =
                library ? library->FindSpace(space_id) : nullptr;
            // The count is tested again because other spaces may have been removed while the
            // question was up. A found space also proves that the library is there.
            if (!window || !space || library->spaces().size() <= 1) {
              return;
            }
            // The name is copied first because `space` points into the library and must not be
            // used after RemoveSpace.
            const std::u16string name = space->name;
            library->RemoveSpace(space_id);
            ShellToastRequest toast;
            toast.text.push_back({DeletedSpaceToastText(name), false});
            window->toasts().Show(std::move(toast));
          },
          GetWeakPtr(), space_id));
}

}  // namespace halvex

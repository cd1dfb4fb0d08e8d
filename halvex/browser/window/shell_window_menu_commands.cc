// The context menus' commands that act at once: each command id of a row,
// selection, folder, space, pane, Temporary Box or download menu mapped to
// the window operation it runs, and the helpers that find the tabs and
// favorites a row's command works on.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_commands.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/ui/mac/shell_sidebar_bridge.h"
#include "halvex/browser/ui/mac/shell_toolbar_bridge.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_downloads.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_sidebar_menu.h"
#include "halvex/browser/window/shell_toasts.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/shell_window_neighbours.h"
#include "ui/base/clipboard/scoped_clipboard_writer.h"
#include "url/gurl.h"

namespace halvex {

namespace {

// Compared with ShellRow::kind, so these must stay equal to the numbers put into the rows.
constexpr int32_t kFavoriteRow = 0;
constexpr int32_t kTabRow = 1;
constexpr int32_t kFolderRow = 2;

// OnPaneAction codes and OnBoxAction actions the menus run.
constexpr int kPaneToBox = 2;
constexpr int kPaneSplit = 3;
constexpr int kPaneClose = 4;
// These go to OnBoxAction, a different method from the pane codes above. The menu sends 11 and 12
// with the tab id from its value, and 13 to 15 with box_tab_.
constexpr int kBoxShowPage = 11;
constexpr int kBoxClosePage = 12;
constexpr int kBoxAllToTabs = 13;
constexpr int kBoxAllToFolder = 14;
constexpr int kBoxCloseAll = 15;

// A row holds an open tab: a tab row, or a favorite with its tab.
bool HoldsTab(const ShellRow& row) {
  return row.kind != kFolderRow && row.tab_id != 0;
}

// The index of the tab with `tab_id` in `tabs`, or kNoTab.
int IndexOfTabId(TabStripModel* tabs, int tab_id) {
  // An index holds only until the strip next changes, so callers keep ids and look the index up
  // right before using it. They must check for kNoTab, as the tab may have closed since.
  for (int i = 0; i < tabs->count(); ++i) {
    if (ShellWindow::TabIdOf(tabs->GetWebContentsAt(i)) == tab_id) {
      return i;
    }
  }
  return TabStripModel::kNoTab;
}

// The download commands, each on the downloads model with one id.
using DownloadAction = void (ShellDownloadsModel::*)(uint64_t);
// Pairs a menu id with a model method. The methods share one signature, so a further command of
// this shape needs only a table entry; download.copy_url is handled apart because it needs the URL
// and a toast.
struct DownloadCommand {
  const char* id;
  DownloadAction action;
};
constexpr DownloadCommand kDownloadCommands[] = {
    {"download.open", &ShellDownloadsModel::Open},
    {"download.show", &ShellDownloadsModel::ShowInFolder},
    {"download.pause", &ShellDownloadsModel::Pause},
    {"download.resume", &ShellDownloadsModel::Resume},
    {"download.cancel", &ShellDownloadsModel::Cancel},
    {"download.retry", &ShellDownloadsModel::Retry},
    {"download.keep", &ShellDownloadsModel::KeepDangerous},
    {"download.discard", &ShellDownloadsModel::DiscardDangerous},
    {"download.remove", &ShellDownloadsModel::RemoveFromList},
};

}  // namespace

// Row helpers.

const ShellRow* FindFolderRow(const std::vector<ShellRow>& rows,
                              const std::string& entry_id) {
  // Depth first, the row itself before its children. The result points into the given rows, so it
  // is valid only while that vector is unchanged; null means that no folder has the id.
  for (const ShellRow& row : rows) {
    if (row.kind == kFolderRow && row.entry_id == entry_id) {
      return &row;
    }
    if (const ShellRow* found = FindFolderRow(row.children, entry_id)) {
      return found;
    }
  }
  return nullptr;
}

void CollectEntryRows(const std::vector<ShellRow>& rows,
                      std::vector<ShellRow>* out) {
  // Flattens the tree in display order and appends copies to the output without clearing it. Rows
  // A, folder {B, folder {C}}, D give A, B, C, D; the folders themselves and tab rows are left
  // out.
  for (const ShellRow& row : rows) {
    if (row.kind == kFavoriteRow) {
      out->push_back(row);
    } else if (row.kind == kFolderRow) {
      CollectEntryRows(row.children, out);
    }
  }
}

bool IsSameRow(const ShellRow& a, const ShellRow& b) {
  // The kind decides which id counts. Tab rows compare by tab, favorites and folders by entry, so
  // a favorite remains the same row whether or not its tab is open.
  if (a.kind != b.kind) {
    return false;
  }
  return a.kind == kTabRow ? a.tab_id == b.tab_id : a.entry_id == b.entry_id;
}

int32_t ParseMenuInt(const std::string& text) {
  // Menu arguments are tab ids: a negative number names nothing either.
  int value = 0;
  // StringToInt can store a partial number even when it fails, as with "12x", so its result is
  // tested before the value is used. "12" gives 12; "12x", "-3", "0" and empty text give 0.
  return base::StringToInt(text, &value) && value > 0 ? value : 0;
}

std::vector<ShellRow> ShellWindow::FolderEntryRows(
    const std::string& entry_id) {
  // Holds copies, so the result outlasts a rebuild of entry_rows_. A folder that is no longer
  // there gives an empty list.
  std::vector<ShellRow> entries;
  if (const ShellRow* folder = FindFolderRow(entry_rows_, entry_id)) {
    CollectEntryRows(folder->children, &entries);
  }
  return entries;
}

std::vector<int> ShellWindow::SpaceTabIdsForRow(const ShellRow& row, int mode) {
  // Mode 0 gathers the other tabs of the active space in strip order; any other mode gathers the
  // tabs of the rows below the clicked one. A row without an open tab gives an empty list in both.
  std::vector<int> ids;
  Browser* browser = GetActiveBrowser();
  if (!browser || row.tab_id == 0) {
    return ids;
  }
  if (mode == 0) {
    const std::string space_id = GetActiveSpaceId();
    TabStripModel* tabs = browser->tab_strip_model();
    for (int i = 0; i < tabs->count(); ++i) {
      content::WebContents* page = tabs->GetWebContentsAt(i);
      const int id = TabIdOf(page);
      // Spares the empty tab, tabs in the Temporary Box, tabs of other spaces, and both halves of
      // the clicked row. With 5, 7, 8 and 9 in the space and a row showing 7 split with 8, the
      // result is 5 and 9.
      if (IsShellEmptyTab(page) || IsTabInBox(page) ||
          !IsTabInSpace(page, space_id) || id == row.tab_id ||
          (row.split_tab_id != 0 && id == row.split_tab_id)) {
        continue;
      }
      ids.push_back(id);
    }
    return ids;
  }
  // Turns true only after the clicked row has been passed, so that row is not included. For rows
  // 3, 5 split with 6, and 9, clicking 3 gives 5, 6, 9. If no row has the clicked tab, nothing is
  // collected.
  bool below = false;
  for (const ShellRow& tab_row : tab_rows_) {
    if (below) {
      ids.push_back(tab_row.tab_id);
      if (tab_row.split_tab_id != 0) {
        ids.push_back(tab_row.split_tab_id);
      }
    } else {
      below = tab_row.tab_id == row.tab_id;
    }
  }
  return ids;
}

void ShellWindow::CloseTabsOfRow(const ShellRow& row, int mode) {
  // The ids are all gathered before the first close, because closing changes the strip they are
  // read from.
  const std::vector<int> ids = SpaceTabIdsForRow(row, mode);
  Browser* browser = GetActiveBrowser();
  if (ids.empty() || !browser) {
    return;
  }
  TabStripModel* tabs = browser->tab_strip_model();
  const int active_id = TabIdOf(tabs->GetActiveWebContents());
  // The clicked row's tab takes over before the active one closes, so
  // that the user is not left on whichever tab the strip picks.
  if (std::find(ids.begin(), ids.end(), active_id) != ids.end()) {
    const int own = IndexOfTabId(tabs, row.tab_id);
    if (own != TabStripModel::kNoTab) {
      tabs->ActivateTabAt(own);
    }
  }
  // Each close can reorder the strip: every id is looked up again.
  for (int id : ids) {
    const int index = IndexOfTabId(tabs, id);
    // A tab that has gone in the meantime is skipped, and the remaining ids are still closed.
    if (index != TabStripModel::kNoTab) {
      // The historical flag records the tab so that the user can reopen it.
      tabs->CloseWebContentsAt(index,
                               TabStripModel::CLOSE_USER_GESTURE |
                                   TabStripModel::CLOSE_CREATE_HISTORICAL_TAB);
    }
  }
}

// The download commands.

bool ShellWindow::RunDownloadMenuCommand(uint64_t download_id,
                                         const std::string& command_id) {
  // The return value says whether the id is a download command, not whether anything happened:
  // true also covers a download that is no longer shown, and false means that the id was not
  // handled here.
  for (const DownloadCommand& command : kDownloadCommands) {
    if (command_id == command.id) {
      if (FindShownDownload(download_id)) {
        (ShellDownloadsModel::Get()->*command.action)(download_id);
      }
      return true;
    }
  }
  if (command_id != "download.copy_url") {
    return false;
  }
  ShellMenuTarget target;
  target.kind = kMenuTargetDownload;
  target.download_id = download_id;
  // The state is built anew for this download, so the URL is the one it has now and not one kept
  // from when the menu opened.
  const ShellContextMenuState state = BuildContextMenuState(target);
  // With nothing to copy, the clipboard keeps its content and no toast claims otherwise.
  if (!state.has_download || state.download.url.empty()) {
    return true;
  }
  {
    // The writer puts the text on the clipboard when it is destroyed, so this scope must close
    // before the toast is shown.
    ui::ScopedClipboardWriter writer(ui::ClipboardBuffer::kCopyPaste);
    writer.WriteText(state.download.url);
  }
  ShellToastRequest toast;
  toast.icon = kToastIconCopy;
  toast.text.push_back(
      {Localized(u"Download Link Copied", u"已复制下载链接"), false});
  toasts_.Show(std::move(toast));
  return true;
}

// The commands of row, selection, folder, space, pane and box menus that
// ask nothing first.
void ShellWindow::RunPlainMenuCommand(const ShellMenuTarget& target,
                                      const std::string& command_id,
                                      const std::string& value) {
  // Row commands work on the target's row, selection commands on its rows, space.edit on its id
  // and pane commands on its pane_tab_id; only the two box page commands read the value. A known
  // id whose conditions are not met does nothing and logs nothing.
  const ShellRow& row = target.row;
  const std::vector<ShellRow>& rows = target.rows;
  const std::string& id = command_id;
  const bool tab_row = row.kind == kTabRow;

  // Rows.
  if (id == "row.open") {
    OnRowClicked(row);
  } else if (id == "row.open_background") {
    // The second argument tells the two ways of opening apart: 0 here, 1 for row.new_tab.
    OpenEntry(row, 0);
  } else if (id == "row.new_tab") {
    OpenEntry(row, 1);
  } else if (id == "row.open_box") {
    const GURL url(base::UTF16ToUTF8(row.url));
    // Only a favorite with a valid URL goes to the box, and not in private mode; row.to_box below
    // has the same private-mode rule.
    if (row.kind == kFavoriteRow && url.is_valid() && !IsPrivateMode()) {
      OpenInBox({url});
    }
  } else if (id == "row.split") {
    // The numbers 0 to 6 in this and the next six branches are ApplyRowAction's codes and have to
    // change together with it.
    ApplyRowAction(row, 0);
  } else if (id == "row.open_right") {
    ApplyRowAction(row, 1);
  } else if (id == "row.swap") {
    ApplyRowAction(row, 2);
  } else if (id == "row.separate") {
    ApplyRowAction(row, 3);
  } else if (id == "row.close_left") {
    ApplyRowAction(row, 4);
  } else if (id == "row.close_right") {
    ApplyRowAction(row, 5);
  } else if (id == "row.close_helper") {
    ApplyRowAction(row, 6);
  } else if (id == "row.copy_url") {
    CopyRowUrls({row});
  } else if (id == "row.rename") {
    // Renaming goes by entry id, so it is for favorites and folders and not for tab rows.
    if (!tab_row) {
      mac_views_.sidebar->BeginRenameEntry(row.entry_id);
    }
  } else if (id == "row.edit") {
    if (row.kind == kFavoriteRow) {
      mac_views_.sidebar->ShowEntryEditor(row.entry_id);
    }
  } else if (id == "row.return_to_entry") {
    ReturnToEntry(row);
  } else if (id == "row.update_entry") {
    UpdateEntryFromTab(row);
  } else if (id == "row.favorite") {
    AddTabToFavorites(row);
  } else if (id == "row.reload") {
    ReloadRow(row);
  } else if (id == "row.mute") {
    ToggleRowMuted(row);
  } else if (id == "row.pip") {
    ToggleRowPictureInPicture(row);
  } else if (id == "row.close") {
    CloseRow(row);
  } else if (id == "row.duplicate") {
    Browser* browser = GetActiveBrowser();
    // The browser is tested before its strip is used, so a missing browser, a row that is not a
    // tab and a closed tab all end up as kNoTab.
    const int index = tab_row && browser
                          ? IndexOfTabId(browser->tab_strip_model(), row.tab_id)
                          : TabStripModel::kNoTab;
    // The index check must come first, as CanDuplicateTabAt expects a real position in the strip.
    if (index != TabStripModel::kNoTab &&
        chrome::CanDuplicateTabAt(browser, index)) {
      chrome::DuplicateTabAt(browser, index);
      ScheduleSidebarRows();
    }
  } else if (id == "row.to_box") {
    if (tab_row && !IsPrivateMode()) {
      OnPaneAction(row.tab_id, kPaneToBox);
    }
  } else if (id == "row.close_others") {
    // The 0 here and the 1 below are the modes of SpaceTabIdsForRow.
    CloseTabsOfRow(row, 0);
  } else if (id == "row.close_below") {
    CloseTabsOfRow(row, 1);
    // Folders.
  } else if (id == "folder.copy_urls") {
    // Includes favorites in nested folders, since FolderEntryRows descends into them.
    CopyRowUrls(FolderEntryRows(row.entry_id));
  } else if (id == "folder.new_subfolder") {
    AddFolder(row.entry_id, -1);
  } else if (id == "folder.new") {
    AddFolder(std::string(), -1);
    // Selections.
  } else if (id == "rows.combine_split") {
    if (rows.size() == 2) {
      // The clicked row becomes the target and the other one joins it: with rows A and B and a
      // click on B, the call is (B, A). The rows are matched by id because the target's row is a
      // separate object from those in the selection.
      const bool first_is_target = IsSameRow(rows[0], row);
      CombineIntoSplit(first_is_target ? rows[0] : rows[1],
                       first_is_target ? rows[1] : rows[0]);
    }
  } else if (id == "rows.favorite") {
    AddRowsToFavorites(rows);
  } else if (id == "rows.new_folder") {
    NewFolderWithRows(rows);
  } else if (id == "rows.copy_urls") {
    CopyRowUrls(rows);
  } else if (id == "rows.reload") {
    for (const ShellRow& selected : rows) {
      // A selection can include folders and favorites that are not open; they have no tab to
      // reload.
      if (HoldsTab(selected)) {
        ReloadRow(selected);
      }
    }
  } else if (id == "tab.new") {
    OnNewTabClicked();
    // Spaces.
  } else if (id == "space.edit") {
    const LibraryModel* library = ShellWindowNeighbours::Get()->GetLibrary();
    if (library && library->loaded()) {
      const std::vector<LibrarySpace>& spaces = library->spaces();
      for (size_t i = 0; i < spaces.size(); ++i) {
        // The editor is asked for by position, so the id is turned into an index in the library's
        // current order. The loop ends right after the call and does not use the spaces reference
        // again; an unknown id does nothing.
        if (spaces[i].id == target.id) {
          OnEditSpaceRequested(i);
          break;
        }
      }
    }
  } else if (id == "space.new") {
    OnNewSpaceRequested();
  } else if (id == "space.manage") {
    OnManageSpacesRequested();
    // Panes.
  } else if (id == "pane.extensions") {
    mac_views_.toolbar->ShowExtensionsMenu(target.pane_tab_id);
  } else if (id == "pane.to_box") {
    OnPaneAction(target.pane_tab_id, kPaneToBox);
  } else if (id == "pane.split") {
    OnPaneAction(target.pane_tab_id, kPaneSplit);
  } else if (id == "pane.close") {
    OnPaneAction(target.pane_tab_id, kPaneClose);
    // The Temporary Box.
  } else if (id == "box.show_page") {
    // Text that is not a positive number arrives as tab id 0.
    OnBoxAction(kBoxShowPage, ParseMenuInt(value));
  } else if (id == "box.close_page") {
    OnBoxAction(kBoxClosePage, ParseMenuInt(value));
  } else if (id == "box.all_to_tabs") {
    OnBoxAction(kBoxAllToTabs, box_tab_);
  } else if (id == "box.all_to_folder") {
    OnBoxAction(kBoxAllToFolder, box_tab_);
  } else if (id == "box.close_all") {
    OnBoxAction(kBoxCloseAll, box_tab_);
  } else {
    // Download ids end up here too if they are passed in, because RunDownloadMenuCommand handles
    // them. A new menu command needs a branch above, or it only logs this warning.
    LOG(WARNING) << "halvex: unknown menu command " << id << "; ignored";
  }
}

}  // namespace halvex

// The context menus of the shell window's native views (sidebar rows, a
// selection, the section headers, the space bar, a pane bar's menu button,
// the Temporary Box card and a downloads row), built as plain item lists
// from what the menu was opened on and the window state the builder reads.
// The builder keeps no state; the window fills the state for every menu.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_SIDEBAR_MENU_H_
#define HALVEX_BROWSER_WINDOW_SHELL_SIDEBAR_MENU_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "chrome/browser/ui/accelerator_table.h"
#include "halvex/browser/window/shell_downloads.h"
#include "halvex/browser/window/shell_view_records.h"

namespace halvex {

struct ShellCommandSpec;

// A space of the library as the "Move to Space" submenu lists it.
struct ShellContextMenuSpace {
  std::string id;
  std::u16string name;
  // The window's active space.
  bool current = false;
};

// A page of the Temporary Box as its card's menu lists it.
struct ShellContextMenuBoxPage {
  int32_t tab_id = 0;
  // The page title, else the display URL; cut to the menu's width.
  std::u16string title;
  std::u16string url;
};

// The window state a menu depends on.
struct ShellContextMenuState {
  ShellContextMenuState();
  ShellContextMenuState(const ShellContextMenuState&);
  ShellContextMenuState& operator=(const ShellContextMenuState&);
  ~ShellContextMenuState();

  bool private_space = false;
  bool devices_open = false;
  // One page shown, not split.
  bool single_page = false;
  // Row with an open tab: the other tabs of the space "Close Other Tabs"
  // closes.
  size_t other_tabs = 0;
  // Tab row: the tab rows below it.
  size_t tabs_below = 0;
  // Folder: its favorites at any depth, and how many of them have no tab.
  size_t folder_entries = 0;
  size_t folder_closed_entries = 0;
  // Not in the private space and not full screen.
  bool box_allowed = false;
  std::u16string new_tab_shortcut;
  std::u16string close_tab_shortcut;
  std::u16string reload_shortcut;
  std::u16string favorite_shortcut;
  // Every library space in library order.
  std::vector<ShellContextMenuSpace> spaces;
  std::vector<ShellContextMenuBoxPage> box_pages;
  int32_t box_tab_id = 0;
  // Download target: whether it still exists, and what it is.
  bool has_download = false;
  ShellDownloadItem download;
  // The target is a download.
  bool download_menu = false;
};

// Target kinds of ShellMenuTarget.
enum ShellMenuTargetKind : int32_t {
  kMenuTargetRow = 0,
  kMenuTargetSelection = 1,
  kMenuTargetFavoritesHeader = 2,
  kMenuTargetTabsHeader = 3,
  kMenuTargetBelowRows = 4,
  kMenuTargetSpace = 5,
  kMenuTargetPane = 6,
  kMenuTargetBox = 7,
  kMenuTargetDownload = 8,
};

// Item kinds of ShellContextMenuItem.
enum ShellMenuItemKind : int32_t {
  kMenuItemCommand = 0,
  kMenuItemSeparator = 1,
  kMenuItemSubmenu = 2,
  kMenuItemText = 3,
};

// Width, in points, that a Temporary Box page's title may take in its menu.
inline constexpr int kBoxPageTitleWidth = 360;

// The items of the menu opened on `target`; an empty list for a target
// that has no menu.
std::vector<ShellContextMenuItem> BuildSidebarContextMenu(
    const ShellMenuTarget& target,
    const ShellContextMenuState& state);

// The shortcut text shown for a command; empty when it has none.
std::u16string LookUpCommandAccelerator(const ShellCommandSpec& spec);

// The key equivalent of a platform command in `list`: its first entry, which
// a later one replaces only when that one has modifiers (masked with
// 0x2007F) and the first has none. Null when the command has no entry.
const AcceleratorMapping* FindKeyEquivalent(
    const std::vector<AcceleratorMapping>& list,
    int command_id);

// `text` cut at the end, with "…", so that it fits `width` points in the
// menu's font (estimated per character: East Asian wide characters take
// twice a narrow one's width). Surrogate pairs are never split, and a cut
// never leaves an unpaired high surrogate last.
std::u16string ElideMenuTitle(const std::u16string& text, int width);

// Row helpers of the menu commands. The folder row with `entry_id`
// among `rows` and their children, depth first; null when none.
const ShellRow* FindFolderRow(const std::vector<ShellRow>& rows,
                              const std::string& entry_id);
// Appends the favorite rows of `rows`, descending into folder rows.
void CollectEntryRows(const std::vector<ShellRow>& rows,
                      std::vector<ShellRow>* out);
// Tab rows are the same by tab id, other rows by entry id.
bool IsSameRow(const ShellRow& a, const ShellRow& b);
// A menu argument as a positive number; 0 for anything else (not a
// number, negative, or too large).
int32_t ParseMenuInt(const std::string& text);

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_SIDEBAR_MENU_H_

/*
 * Builds the sidebar's context menus as plain item lists and finds the shortcut text shown beside
 * a command. BuildSidebarContextMenu picks a builder by target kind; the builder reads the target
 * and a state snapshot and appends to a MenuList, which tidies the separators. An item carries a
 * command string and sometimes an argument, and nothing is executed here. Separately,
 * LookUpCommandAccelerator asks the main menu, the key equivalents and the shell's own table in
 * turn. ElideMenuTitle shortens a title by estimated character widths.
 */
#include "halvex/browser/window/shell_sidebar_menu.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "base/strings/string_number_conversions.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/ui/mac/shell_mac_platform.h"
#include "halvex/browser/window/shell_command_table.h"
#include "halvex/browser/window/shell_shortcuts.h"
#include "ui/base/accelerators/accelerator.h"
#include "unicode/utf16.h"

namespace halvex {

ShellContextMenuState::ShellContextMenuState() = default;
ShellContextMenuState::ShellContextMenuState(const ShellContextMenuState&) =
    default;
ShellContextMenuState& ShellContextMenuState::operator=(
    const ShellContextMenuState&) = default;
ShellContextMenuState::~ShellContextMenuState() = default;

namespace {

// Row kinds of ShellRow.
constexpr int32_t kFavoriteRow = 0;
constexpr int32_t kTabRow = 1;
constexpr int32_t kFolderRow = 2;

// Download states of ShellDownloadItem.
constexpr int32_t kDownloadRunning = 0;
constexpr int32_t kDownloadPaused = 1;
constexpr int32_t kDownloadComplete = 2;
constexpr int32_t kDownloadFailed = 3;
constexpr int32_t kDownloadCancelled = 4;
constexpr int32_t kDownloadToReview = 5;

// Modifier bits a key equivalent is compared and shown with.
constexpr int kKeyEquivalentModifierMask = 0x2007F;

std::u16string Count(size_t count) {
  return base::NumberToString16(count);
}

// Appends items; separators only between items, never two in a row.
class MenuList {
 public:
  // The returned reference points into the vector, so set the extra fields before adding the next
  // item, which may move the storage.
  ShellContextMenuItem& Add(std::string command,
                            std::u16string_view english,
                            std::u16string_view chinese) {
    return AddTitled(std::move(command), Localized(english, chinese));
  }

  ShellContextMenuItem& AddTitled(std::string command, std::u16string title) {
    ShellContextMenuItem& item = items_.emplace_back();
    item.command = std::move(command);
    item.title = std::move(title);
    return item;
  }

  void Append(ShellContextMenuItem item) { items_.push_back(std::move(item)); }

  // Builders call this between groups without checking whether a group produced items. A call on
  // an empty list or right after another separator does nothing, so skipped groups leave no gap.
  void Separator() {
    if (items_.empty() || items_.back().kind == kMenuItemSeparator) {
      return;
    }
    items_.emplace_back().kind = kMenuItemSeparator;
  }

  // Drops a separator left over when the last groups were empty. Callable only on an rvalue
  // because it moves the items out and leaves the list spent.
  std::vector<ShellContextMenuItem> Finish() && {
    if (!items_.empty() && items_.back().kind == kMenuItemSeparator) {
      items_.pop_back();
    }
    return std::move(items_);
  }

 private:
  std::vector<ShellContextMenuItem> items_;
};

// Adds a submenu with one entry per space other than the current one. The command is passed in
// because single rows and selections use different ones; the chosen space's id travels as the
// argument.
void AddMoveToSpace(MenuList& menu,
                    const ShellContextMenuState& state,
                    const char* command) {
  // With one space or none there is nowhere to move to. The private space and the open devices
  // view do not offer the move at all.
  if (state.private_space || state.devices_open || state.spaces.size() <= 1) {
    return;
  }
  ShellContextMenuItem submenu;
  submenu.kind = kMenuItemSubmenu;
  submenu.title = Localized(u"Move to Space", u"移到空间");
  submenu.submenu.reserve(state.spaces.size());
  for (const ShellContextMenuSpace& space : state.spaces) {
    if (space.current) {
      continue;
    }
    ShellContextMenuItem& item = submenu.submenu.emplace_back();
    item.command = command;
    item.arg = space.id;
    item.title = space.name;
    item.icon = "space";
  }
  // If every listed space is marked current there are no entries, and an empty submenu is not
  // added.
  if (!submenu.submenu.empty()) {
    menu.Append(std::move(submenu));
  }
}

// The folder's entry count decides which items appear. An empty folder starts directly at New
// Subfolder, as both separators before it fall on an empty list.
void BuildFolderMenu(MenuList& menu,
                     const ShellMenuTarget& target,
                     const ShellContextMenuState& state) {
  const size_t entries = state.folder_entries;
  if (entries > 0) {
    menu.AddTitled("folder.open_all",
                   Localized(u"Open All (" + Count(entries) + u")",
                             u"全部打开（" + Count(entries) + u"）"));
  }
  // Opening in the background is offered only while at least one entry is still closed; Open All
  // needs just one entry of either sort.
  if (entries > 0 && state.folder_closed_entries > 0) {
    menu.Add("folder.open_all_background", u"Open All in Background",
             u"全部后台打开");
  }
  menu.Separator();
  if (entries > 0) {
    menu.Add("folder.copy_urls", u"Copy All Addresses", u"复制全部网址");
  }
  menu.Separator();
  menu.Add("folder.new_subfolder", u"New Subfolder", u"新建子文件夹");
  menu.Add("row.rename", u"Rename", u"重命名");
  AddMoveToSpace(menu, state, "row.move_to_space");
  menu.Separator();
  menu.Add("folder.delete", u"Delete Folder", u"删除文件夹").destructive = true;
}

// Serves favorites and tabs with one list, in which each item tests the row's own flags. The order
// of the blocks is the order on screen. For a closed favorite outside a split this leaves the
// open, copy, edit, move and remove items, and no reload, mute or close.
void BuildRowMenu(MenuList& menu,
                  const ShellMenuTarget& target,
                  const ShellContextMenuState& state) {
  const ShellRow& row = target.row;
  const bool favorite = row.kind == kFavoriteRow;
  const bool tab = row.kind == kTabRow;
  // A tab row counts as open by its kind alone, while a favorite is open only when it has a tab
  // id.
  const bool open = tab || row.tab_id != 0;
  const bool split = row.split_tab_id != 0;
  // Shortcut texts are attached under this condition only, so a row that is inactive or part of a
  // split shows its reload, favorite and close items without a key.
  const bool active_alone = row.active && !split;

  if (favorite && !open) {
    menu.Add("row.open", u"Open", u"打开");
    menu.Add("row.open_background", u"Open in Background", u"后台打开");
  }
  if (favorite) {
    menu.Add("row.new_tab", u"Open in New Tab", u"新标签页打开");
  }
  if (favorite && state.box_allowed) {
    menu.Add("row.open_box", u"Open in Temporary Box", u"在临时浮层打开");
  }
  menu.Separator();
  if (open && split) {
    menu.Add("row.swap", u"Swap Left and Right", u"交换左右");
  }
  if (tab && split) {
    menu.Add("row.separate", u"Separate into Two Tabs", u"拆开为两个标签页");
  } else if (favorite && open && split) {
    // On a split favorite the same command carries another title, since there the second page is a
    // helper and not a tab of equal standing.
    menu.Add("row.separate", u"Separate Helper Page", u"拆开辅助页面");
  }
  if (open && !split) {
    menu.Add("row.split", u"Split View", u"分屏");
  }
  // Does not ask whether the row is open, so a closed favorite can also be opened beside the
  // single page shown.
  if (!split && !row.active && state.single_page) {
    menu.Add("row.open_right", u"Open on the Right", u"在右侧打开");
  }
  if (tab && !split && state.box_allowed) {
    menu.Add("row.to_box", u"Move to the Temporary Box", u"移到临时浮层");
  }
  menu.Separator();
  if (!row.url.empty()) {
    menu.Add("row.copy_url", u"Copy Address", u"复制网址");
  }
  menu.Separator();
  if (favorite) {
    menu.Add("row.rename", u"Rename", u"重命名");
    menu.Add("row.edit", u"Edit…", u"编辑…");
  }
  // These two appear as a pair: one goes back to the saved address, the other overwrites it with
  // the current one.
  if (favorite && row.diverged) {
    menu.Add("row.return_to_entry", u"Back to Saved Address", u"回到收藏网址");
    menu.Add("row.update_entry", u"Update to Current Address",
             u"更新为当前网址");
  }
  if (tab && !state.private_space) {
    ShellContextMenuItem& item =
        menu.Add("row.favorite", u"Add to Favorites", u"收藏");
    if (active_alone) {
      item.shortcut = state.favorite_shortcut;
    }
  }
  AddMoveToSpace(menu, state, "row.move_to_space");
  menu.Separator();
  if (open) {
    ShellContextMenuItem& item = menu.Add("row.reload", u"Reload", u"重新载入");
    if (active_alone) {
      item.shortcut = state.reload_shortcut;
    }
  }
  if (tab && !split) {
    menu.Add("row.duplicate", u"Duplicate", u"复制一份");
  }
  if (open) {
    // Both titles send the same command, so the receiver has to toggle.
    if (row.muted) {
      menu.Add("row.mute", u"Unmute", u"取消静音");
    } else {
      menu.Add("row.mute", u"Mute", u"静音");
    }
    // Checked before media, so a row already in picture in picture offers the way out even when it
    // reports no media.
    if (row.picture_in_picture) {
      menu.Add("row.pip", u"Exit Picture in Picture", u"退出画中画");
    } else if (row.media) {
      menu.Add("row.pip", u"Picture in Picture", u"画中画");
    }
  }
  menu.Separator();
  if (favorite) {
    menu.Add("row.unfavorite", u"Remove from Favorites", u"取消收藏")
        .destructive = true;
  }
  if (tab && split) {
    menu.Add("row.close_left", u"Close Left", u"关闭左侧");
    menu.Add("row.close_right", u"Close Right", u"关闭右侧");
  }
  if (favorite && open && split) {
    menu.Add("row.close_helper", u"Close Helper Page", u"关闭辅助页面");
  }
  // A split tab closes as a pair. A split favorite gets past this test and receives the ordinary
  // Close Tab next to Close Helper Page.
  if (tab && split) {
    menu.Add("row.close", u"Close Both Tabs", u"关闭这两个标签页");
  } else if (open) {
    ShellContextMenuItem& item =
        menu.Add("row.close", u"Close Tab", u"关闭标签页");
    if (active_alone) {
      item.shortcut = state.close_tab_shortcut;
    }
  }
  if (open && state.other_tabs > 0) {
    menu.Add("row.close_others", u"Close Other Tabs", u"关闭其他标签页");
  }
  if (tab && state.tabs_below > 0) {
    menu.Add("row.close_below", u"Close Tabs Below", u"关闭下面的标签页");
  }
}

// Counts the selection in one pass, then offers each command if at least one row can use it and
// names the count in most titles. A closed favorite, an open tab and a folder give
// closed_favorites 1, open 1, tabs 1 and not_tabs 2, so the removal reads "Remove 2 Items".
void BuildSelectionMenu(MenuList& menu,
                        const ShellMenuTarget& target,
                        const ShellContextMenuState& state) {
  size_t closed_favorites = 0;
  size_t with_url = 0;
  size_t open = 0;
  size_t tabs = 0;
  size_t not_tabs = 0;
  bool folder = false;
  for (const ShellRow& row : target.rows) {
    const bool is_folder = row.kind == kFolderRow;
    folder |= is_folder;
    // The comparisons are added as 0 or 1. Folders are kept out of the address and open counts
    // whatever their fields hold.
    closed_favorites += row.kind == kFavoriteRow && row.tab_id == 0;
    with_url += !is_folder && !row.url.empty();
    open += !is_folder && row.tab_id != 0;
    tabs += row.kind == kTabRow;
    not_tabs += row.kind != kTabRow;
  }

  if (closed_favorites > 0) {
    const std::u16string f = Count(closed_favorites);
    menu.AddTitled("rows.open", Localized(u"Open " + f + u" Favorites",
                                          u"打开 " + f + u" 个收藏"));
    menu.AddTitled("rows.open_background",
                   Localized(u"Open " + f + u" Favorites in Background",
                             u"后台打开 " + f + u" 个收藏"));
  }
  menu.Separator();
  // A row can join a new split only if it is open and not already in one; folders never qualify.
  const auto pairs_alone = [](const ShellRow& row) {
    return row.kind != kFolderRow && row.tab_id != 0 && row.split_tab_id == 0;
  };
  if (target.rows.size() == 2 &&
      std::all_of(target.rows.begin(), target.rows.end(), pairs_alone)) {
    menu.Add("rows.combine_split", u"Combine into Split View", u"合成分屏");
  }
  menu.Separator();
  if (with_url > 0) {
    menu.Add("rows.copy_urls", u"Copy Address", u"复制网址");
  }
  menu.Separator();
  if (tabs > 0 && !state.private_space) {
    const std::u16string b = Count(tabs);
    menu.AddTitled("rows.favorite",
                   Localized(u"Add " + b + u" Tabs to Favorites",
                             u"收藏 " + b + u" 个标签页"));
  }
  if (!state.private_space) {
    menu.Add("rows.new_folder", u"New Folder with Selection",
             u"用所选项新建文件夹");
  }
  AddMoveToSpace(menu, state, "rows.move_to_space");
  menu.Separator();
  const std::u16string o = Count(open);
  if (open > 0) {
    menu.AddTitled("rows.reload", Localized(u"Reload " + o + u" Tabs",
                                            u"重新载入 " + o + u" 个标签页"));
  }
  menu.Separator();
  if (not_tabs > 0) {
    const std::u16string r = Count(not_tabs);
    // A folder in the selection makes "from Favorites" too narrow, so the general wording is used
    // for the whole count.
    std::u16string title =
        folder ? Localized(u"Remove " + r + u" Items", u"移除 " + r + u" 项")
               : Localized(u"Remove " + r + u" Items from Favorites",
                           u"取消收藏 " + r + u" 项");
    menu.AddTitled("rows.unfavorite", std::move(title)).destructive = true;
  }
  if (open > 0) {
    menu.AddTitled("rows.close", Localized(u"Close " + o + u" Tabs",
                                           u"关闭 " + o + u" 个标签页"));
  }
}

void AddNewTab(MenuList& menu, const ShellContextMenuState& state) {
  menu.Add("tab.new", u"New Tab", u"新标签页").shortcut =
      state.new_tab_shortcut;
}

void AddNewFolder(MenuList& menu, const ShellContextMenuState& state) {
  if (!state.private_space) {
    menu.Add("folder.new", u"New Folder", u"新建文件夹");
  }
}

// An empty target id means that no particular space was clicked, and then only New Space and
// Manage Spaces remain. In the private space the menu stays empty.
void BuildSpaceMenu(MenuList& menu,
                    const ShellMenuTarget& target,
                    const ShellContextMenuState& state) {
  if (state.private_space) {
    return;
  }
  if (!target.id.empty()) {
    menu.Add("space.edit", u"Edit Space…", u"编辑空间…");
    menu.Separator();
  }
  menu.Add("space.new", u"New Space…", u"新建空间…");
  menu.Add("space.manage", u"Manage Spaces", u"管理空间");
  // Deletion needs a second space, so this menu never offers to remove the last one.
  if (!target.id.empty() && state.spaces.size() > 1) {
    menu.Separator();
    menu.Add("space.delete", u"Delete Space…", u"删除空间…").destructive = true;
  }
}

// For an empty pane the box item is disabled, not left out, so the menu keeps its shape. The last
// item depends on the split: Close Pane inside one, Split View otherwise.
void BuildPaneMenu(MenuList& menu, const ShellMenuTarget& target) {
  menu.Add("pane.extensions", u"Extensions", u"扩展");
  menu.Add("pane.to_box", u"Back to Temporary Box", u"变回临时浮层").enabled =
      !target.pane_empty;
  if (target.pane_split) {
    menu.Add("pane.close", u"Close Pane", u"关闭这一格");
  } else {
    menu.Add("pane.split", u"Split View", u"分屏");
  }
}

// Lists one item per page, followed by the commands for the whole box. The tab id is written as
// decimal text, so page 42 gets the argument "42".
void BuildBoxMenu(MenuList& menu, const ShellContextMenuState& state) {
  for (const ShellContextMenuBoxPage& page : state.box_pages) {
    const std::string arg = base::NumberToString(page.tab_id);
    // A page without a title is listed under its address.
    const std::u16string& title = page.title.empty() ? page.url : page.title;
    ShellContextMenuItem& item = menu.AddTitled("box.show_page", title);
    item.arg = arg;
    item.tooltip = page.url;
    // Tab id 0 names no page, so it is never the current one.
    item.check_mark = page.tab_id != 0 && page.tab_id == state.box_tab_id;
    // The closing variant belongs to the page's own item and shares its argument, so both act on
    // the same page.
    ShellContextMenuItem& close = item.alternates.emplace_back();
    close.command = "box.close_page";
    close.arg = arg;
    close.title = Localized(u"Close", u"关闭") + u" " + title;
  }
  menu.Separator();
  menu.Add("box.all_to_tabs", u"Move All to Tabs", u"全部转为标签页");
  menu.Add("box.all_to_folder", u"Add All to Favorites in a New Folder",
           u"全部收藏到新文件夹");
  menu.Separator();
  menu.Add("box.close_all", u"Close All", u"全部关闭");
}

// Offers what the download's state allows. A failed download that has an address and can be
// retried gets Copy Download Link, Download Again and Remove from List, with separators between
// them. Without a download the menu is empty.
void BuildDownloadMenu(MenuList& menu, const ShellContextMenuState& state) {
  if (!state.has_download) {
    return;
  }
  const ShellDownloadItem& download = state.download;
  const int32_t download_state = download.state;
  if (download_state == kDownloadComplete) {
    menu.Add("download.open", u"Open File", u"打开文件");
    menu.Add("download.show", u"Show in Finder", u"在访达中显示");
  }
  menu.Separator();
  if (!download.url.empty()) {
    menu.Add("download.copy_url", u"Copy Download Link", u"复制下载链接");
  }
  menu.Separator();
  // A running download that cannot be paused falls through both branches and is left with Cancel
  // only.
  if (download_state == kDownloadRunning && download.can_pause) {
    menu.Add("download.pause", u"Pause", u"暂停");
  } else if (download_state == kDownloadPaused) {
    menu.Add("download.resume", u"Resume", u"继续下载");
  }
  if (download_state == kDownloadRunning || download_state == kDownloadPaused) {
    menu.Add("download.cancel", u"Cancel Download", u"取消下载");
  }
  if (download_state == kDownloadToReview) {
    menu.Add("download.keep", u"Keep", u"保留");
    menu.Add("download.discard", u"Delete", u"删除").destructive = true;
  }
  // A cancelled download can be started again even if can_retry is false; the other states depend
  // on that flag. from_last_run changes only the title, not the command.
  if (download.can_retry || download_state == kDownloadCancelled) {
    if (download.from_last_run) {
      menu.Add("download.retry", u"Resume", u"继续下载");
    } else {
      menu.Add("download.retry", u"Download Again", u"重新下载");
    }
  }
  // Only a download that has ended can leave the list; running, paused and undecided ones must
  // first be cancelled, kept or discarded.
  if (download_state == kDownloadComplete ||
      download_state == kDownloadFailed ||
      download_state == kDownloadCancelled) {
    menu.Separator();
    menu.Add("download.remove", u"Remove from List", u"从列表移除")
        .destructive = true;
  }
}

// The shortcut of a platform command among the key equivalents outside the
// main menu.
std::u16string KeyEquivalentText(int command_id) {
  const AcceleratorMapping* found =
      FindKeyEquivalent(GetAcceleratorList(), command_id);
  if (!found) {
    return std::u16string();
  }
  // The mask strips modifier bits that play no part in the comparison, so they do not get into the
  // shown text either.
  return ShortcutAcceleratorText(ui::Accelerator(
      found->keycode, found->modifiers & kKeyEquivalentModifierMask));
}

// Covers the Chinese, Japanese and Korean blocks and the fullwidth forms, which take about twice
// the room of a Latin letter: "中", U+4E2D, is wide and "A" is narrow.
bool IsWideCodePoint(UChar32 c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || c >= 0x20000;
}

// Estimated advance, in points, of the menu font's characters.
constexpr int kNarrowAdvance = 7;
constexpr int kWideAdvance = 14;
constexpr char16_t kEllipsis[] = u"…";

// The advance of the code point starting at `*index`, which moves past it;
// an unpaired surrogate counts as one narrow character.
int NextAdvance(const std::u16string& text, size_t* index) {
  const char16_t unit = text[*index];
  // The bounds test comes before the read of the next unit, so a lead surrogate at the very end is
  // treated as unpaired.
  if (U16_IS_LEAD(unit) && *index + 1 < text.size() &&
      U16_IS_TRAIL(text[*index + 1])) {
    const UChar32 c = U16_GET_SUPPLEMENTARY(unit, text[*index + 1]);
    *index += 2;
    return IsWideCodePoint(c) ? kWideAdvance : kNarrowAdvance;
  }
  *index += 1;
  return IsWideCodePoint(unit) ? kWideAdvance : kNarrowAdvance;
}

}  // namespace

// Returns the first mapping of the command, unless that one has no modifiers and a later one does.
// A bare function key listed before a Command combination therefore loses to it, and after that
// nothing replaces the choice. The result points into `list` and lives no longer than it; null
// means the command has no mapping.
const AcceleratorMapping* FindKeyEquivalent(
    const std::vector<AcceleratorMapping>& list,
    int command_id) {
  const AcceleratorMapping* found = nullptr;
  for (const AcceleratorMapping& mapping : list) {
    if (mapping.command_id != command_id) {
      continue;
    }
    if (!found || ((found->modifiers & kKeyEquivalentModifierMask) == 0 &&
                   (mapping.modifiers & kKeyEquivalentModifierMask) != 0)) {
      found = &mapping;
    }
  }
  return found;
}

// Adds up estimated advances and cuts only once the whole text proves too wide. With width 28,
// "abcd" measures 4 * 7 = 28 and is returned unchanged, while "abcde" reaches 35 and becomes
// "abc…", again 28. If not even the ellipsis fits, a nonempty text still becomes the ellipsis
// alone.
std::u16string ElideMenuTitle(const std::u16string& text, int width) {
  // Where the text must end for the ellipsis to fit, found on the way.
  size_t cut = 0;
  int used = 0;
  for (size_t index = 0; index < text.size();) {
    used += NextAdvance(text, &index);
    // The ellipsis is charged as one narrow character. The cut is moved forward only here, so it
    // always lies between whole code points.
    if (used + kNarrowAdvance <= width) {
      cut = index;
    }
    if (used > width) {
      std::u16string elided = text.substr(0, cut);
      // A pair is never divided, so a lead surrogate at the end was already unpaired in the text;
      // it is dropped so as not to stand before the ellipsis.
      if (!elided.empty() && U16_IS_LEAD(elided.back())) {
        elided.pop_back();
      }
      return elided + kEllipsis;
    }
  }
  return text;
}

// An unknown target kind, or a row that is neither folder, favorite nor tab, produces an empty
// list, which callers must be ready for.
std::vector<ShellContextMenuItem> BuildSidebarContextMenu(
    const ShellMenuTarget& target,
    const ShellContextMenuState& state) {
  MenuList menu;
  switch (target.kind) {
    case kMenuTargetRow:
      if (target.row.kind == kFolderRow) {
        BuildFolderMenu(menu, target, state);
      } else if (target.row.kind == kFavoriteRow ||
                 target.row.kind == kTabRow) {
        BuildRowMenu(menu, target, state);
      }
      break;
    case kMenuTargetSelection:
      BuildSelectionMenu(menu, target, state);
      break;
    case kMenuTargetFavoritesHeader:
      AddNewFolder(menu, state);
      break;
    case kMenuTargetTabsHeader:
      AddNewTab(menu, state);
      break;
    case kMenuTargetBelowRows:
      AddNewTab(menu, state);
      AddNewFolder(menu, state);
      break;
    case kMenuTargetSpace:
      BuildSpaceMenu(menu, target, state);
      break;
    case kMenuTargetPane:
      BuildPaneMenu(menu, target);
      break;
    case kMenuTargetBox:
      BuildBoxMenu(menu, state);
      break;
    case kMenuTargetDownload:
      BuildDownloadMenu(menu, state);
      break;
    default:
      break;
  }
  // Finish consumes the list, hence the explicit move.
  return std::move(menu).Finish();
}

// For a platform command the sources are asked in a fixed order and the first one with a text
// wins: main menu, key equivalents, shell table. The other kinds name a fixed row of the shell
// table and do not use the spec's id. An empty string means there is no shortcut to show.
std::u16string LookUpCommandAccelerator(const ShellCommandSpec& spec) {
  switch (spec.shortcut_kind) {
    case kShortcutPlatform: {
      // A nonzero shortcut_command takes the place of the platform command, so a command can show
      // the key of another one.
      const int command =
          spec.shortcut_command ? spec.shortcut_command : spec.platform_command;
      // Without a command number the function ends here, and the shell table is not consulted
      // either.
      if (command == 0) {
        return std::u16string();
      }
      ui::Accelerator accelerator;
      if (LookUpMacMenuAccelerator(command, &accelerator)) {
        return ShortcutAcceleratorText(accelerator);
      }
      std::u16string text = KeyEquivalentText(command);
      // The id is tested first because a string_view must not be built from a null pointer.
      if (text.empty() && spec.id) {
        text = ShortcutLabelForCommand(spec.id);
      }
      return text;
    }
    case kShortcutSplit:
      return ShortcutLabelForCommand("split");
    case kShortcutOverview:
      return ShortcutLabelForCommand("overview");
    case kShortcutPictureInPicture:
      return ShortcutLabelForCommand("page.pip");
    case kShortcutDownloads:
      return ShortcutLabelForCommand("downloads");
    default:
      return std::u16string();
  }
}

}  // namespace halvex

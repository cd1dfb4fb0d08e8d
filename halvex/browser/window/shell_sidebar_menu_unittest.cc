/*
 * Renders each menu as lines of text and compares the whole list, so a wrong order, a stray
 * separator or an unexpected flag fails a case just as a wrong title does. The row helpers build
 * targets, the state helpers build the window around them, and the case functions pair the two
 * with the expected lines. ExpectCases then builds each menu twice, comparing full lines in
 * English and titles in Chinese. The later tests take up single rules with small tables of their
 * own: which spaces a submenu offers, very long or empty text, title cutting and shortcut lookup.
 * The last of them installs a main menu for the whole process and must take it out again.
 */
#include "halvex/browser/window/shell_sidebar_menu.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/strings/utf_string_conversions.h"
#include "chrome/app/chrome_command_ids.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/shell_main_menu_source.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/ui/mac/shell_mac_main_menu.h"
#include "halvex/browser/window/shell_command_table.h"
#include "halvex/browser/window/shell_shortcuts.h"
#include "ui/base/accelerators/accelerator.h"
#include "ui/events/event_constants.h"

namespace halvex {
namespace {

using Lines = std::vector<std::string>;

std::string U8(const std::u16string& text) {
  return base::UTF16ToUTF8(text);
}

// One line per item: the command, "#arg", the title, then ⟨shortcut⟩,
// ~tooltip, "!" destructive, "✓" checked, "(off)" disabled and the Option
// alternates in braces. A separator is "—"; a submenu lists its items.
std::string DescribeItem(const ShellContextMenuItem& item) {
  // A separator returns here, so nothing else set on it reaches the text and no case can notice
  // it.
  if (item.kind == kMenuItemSeparator) {
    return "—";
  }
  std::string line;
  // A submenu also returns early: a shortcut, a disabled flag or alternates on it are not
  // compared. In exchange this is the one place where icons are written, as "@space".
  if (item.kind == kMenuItemSubmenu) {
    line = "> " + U8(item.title) + " [";
    for (size_t i = 0; i < item.submenu.size(); ++i) {
      const ShellContextMenuItem& sub = item.submenu[i];
      // The "#" is written even when the argument is empty, unlike for the top-level items below.
      // A space with no id and no name therefore reads "row.move_to_space#  @space", with two
      // blanks around the empty title.
      line += (i ? ", " : "") + sub.command + "#" + sub.arg + " " +
              U8(sub.title) + " @" + sub.icon;
    }
    return line + "]";
  }
  // The "#" depends on the text being empty, not on its value: the argument "0" still gives
  // "box.show_page#0".
  line = item.command + (item.arg.empty() ? "" : "#" + item.arg) + " " +
         U8(item.title);
  if (!item.shortcut.empty()) {
    line += " ⟨" + U8(item.shortcut) + "⟩";
  }
  if (!item.tooltip.empty()) {
    line += " ~" + U8(item.tooltip);
  }
  if (item.destructive) {
    line += " !";
  }
  if (item.check_mark) {
    line += " ✓";
  }
  // The marks are written just for the unusual state, so a line without them also asserts that the
  // item is enabled, unchecked and not destructive.
  if (!item.enabled) {
    line += " (off)";
  }
  // Alternates go through the same format, so their command and argument are compared too, as in
  // "{box.close_page#11 Close One}".
  for (const ShellContextMenuItem& alternate : item.alternates) {
    line += " {" + DescribeItem(alternate) + "}";
  }
  return line;
}

Lines Describe(const std::vector<ShellContextMenuItem>& items) {
  Lines lines;
  for (const ShellContextMenuItem& item : items) {
    lines.push_back(DescribeItem(item));
  }
  return lines;
}

// Titles only (a separator as "—"), alternates in braces.
Lines Titles(const std::vector<ShellContextMenuItem>& items) {
  Lines lines;
  for (const ShellContextMenuItem& item : items) {
    // A submenu gives its own title without its items, so the Chinese lists check "移到空间" but not
    // which spaces stand under it; the English lines do that.
    std::string line = item.kind == kMenuItemSeparator ? "—" : U8(item.title);
    for (const ShellContextMenuItem& alternate : item.alternates) {
      line += " {" + U8(alternate.title) + "}";
    }
    lines.push_back(line);
  }
  return lines;
}

// A tab id of 0 makes a closed favorite; the cases pass a number for one that has a page open. The
// address is made from the title, so an empty title still gives a non-empty address and a case
// that wants none must clear it.
ShellRow Favorite(const std::string& id,
                  const std::u16string& title,
                  int tab_id = 0) {
  ShellRow row;
  row.kind = 0;
  row.entry_id = id;
  row.title = title;
  row.url = u"https://" + title + u".test/";
  row.tab_id = tab_id;
  return row;
}

// A tab row has no entry id; its tab id identifies it. It starts inactive, unsplit and without
// media, and the cases switch these on one by one.
ShellRow Tab(int tab_id, const std::u16string& title) {
  ShellRow row;
  row.kind = 1;
  row.tab_id = tab_id;
  row.title = title;
  row.url = u"https://" + title + u".test/";
  return row;
}

// A folder row has neither address nor children here. Its menu takes the number of favorites from
// the state, so a case sets folder_entries rather than adding rows.
ShellRow Folder(const std::string& id, const std::u16string& title) {
  ShellRow row;
  row.kind = 2;
  row.entry_id = id;
  row.title = title;
  return row;
}

ShellMenuTarget RowTarget(const ShellRow& row) {
  ShellMenuTarget target;
  target.kind = kMenuTargetRow;
  target.row = row;
  return target;
}

// `rows` must not be empty, because its first row also becomes the target's single row.
ShellMenuTarget Selection(const std::vector<ShellRow>& rows) {
  ShellMenuTarget target;
  target.kind = kMenuTargetSelection;
  target.row = rows.front();
  target.rows = rows;
  return target;
}

ShellMenuTarget KindTarget(int32_t kind) {
  ShellMenuTarget target;
  target.kind = kind;
  return target;
}

// An empty id stands for a click on the space bar outside any space.
ShellMenuTarget SpaceTarget(const std::string& id) {
  ShellMenuTarget target = KindTarget(kMenuTargetSpace);
  target.id = id;
  return target;
}

ShellMenuTarget PaneTarget(bool empty, bool split) {
  ShellMenuTarget target = KindTarget(kMenuTargetPane);
  target.pane_tab_id = 4;
  target.pane_empty = empty;
  target.pane_split = split;
  return target;
}

// A window showing one page of space A, with B and C in the library.
ShellContextMenuState BaseState() {
  // The counts stay 0 and the flags not set here stay false, so items that depend on them appear
  // just in the cases that set them. The shortcuts are fixed texts, which keeps the expected lines
  // independent of the real key tables.
  ShellContextMenuState state;
  state.single_page = true;
  state.box_allowed = true;
  state.new_tab_shortcut = u"⌘T";
  state.close_tab_shortcut = u"⌘W";
  state.reload_shortcut = u"⌘R";
  state.favorite_shortcut = u"⌘D";
  // The first space is the current one, so "Move to Space" is expected to list B and C.
  state.spaces = {
      {"sp_a", u"A", true}, {"sp_b", u"B", false}, {"sp_c", u"C", false}};
  return state;
}

// Both flags are set because the builder reads them separately and does not derive one from the
// other. The three spaces stay in place, so a private menu without "Move to Space" shows that the
// private flag removes it, not a lack of spaces.
ShellContextMenuState PrivateState() {
  ShellContextMenuState state = BaseState();
  state.private_space = true;
  state.box_allowed = false;
  return state;
}

// As the cases use them, the states are 0 running, 1 paused, 2 finished, 3 failed, 4 cancelled and
// 5 waiting for review. What the user may do is set apart from the state, through flags such as
// can_pause.
ShellContextMenuState DownloadState(int32_t download_state) {
  ShellContextMenuState state = BaseState();
  state.has_download = true;
  state.download.state = download_state;
  state.download.url = u"https://files.test/a.zip";
  return state;
}

// What the submenu looks like for a single row under BaseState. A selection lists the same spaces
// but sends "rows." commands, hence the second text.
constexpr char kRowMove[] =
    "> Move to Space [row.move_to_space#sp_b B @space, "
    "row.move_to_space#sp_c C @space]";
constexpr char kRowsMove[] =
    "> Move to Space [rows.move_to_space#sp_b B @space, "
    "rows.move_to_space#sp_c C @space]";

// Both lists describe the same menu and have the same length. `english` holds full lines as
// Describe writes them, `chinese` the shorter ones of Titles, so flags and commands are checked
// once and translations separately.
struct MenuCase {
  const char* name;
  ShellMenuTarget target;
  ShellContextMenuState state;
  Lines english;
  Lines chinese;
};

std::vector<MenuCase> RowCases() {
  std::vector<MenuCase> cases;
  // With no tab open there is nothing to reload, mute or close, so those groups are absent. "Open
  // on the Right" is offered because the window shows one page.
  cases.push_back(
      {"closed favorite in a window of one page",
       RowTarget(Favorite("en_1", u"Docs")),
       BaseState(),
       {"row.open Open", "row.open_background Open in Background",
        "row.new_tab Open in New Tab", "row.open_box Open in Temporary Box",
        "—", "row.open_right Open on the Right", "—",
        "row.copy_url Copy Address", "—", "row.rename Rename", "row.edit Edit…",
        kRowMove, "—", "row.unfavorite Remove from Favorites !"},
       {"打开", "后台打开", "新标签页打开", "在临时浮层打开", "—", "在右侧打开",
        "—", "复制网址", "—", "重命名", "编辑…", "移到空间", "—", "取消收藏"}});

  // Being the page on show, this tab gets the shortcut texts and loses "Open on the Right"; the
  // inactive tab in the private case below has it the other way round.
  ShellRow active_tab = Tab(5, u"Mail");
  active_tab.active = true;
  // Non-zero counts bring in the last two items. The titles carry no number, so 2 and 1 do not
  // appear in the text.
  ShellContextMenuState counted = BaseState();
  counted.other_tabs = 2;
  counted.tabs_below = 1;
  cases.push_back(
      {"the active tab in a window of one page",
       RowTarget(active_tab),
       counted,
       {"row.split Split View", "row.to_box Move to the Temporary Box", "—",
        "row.copy_url Copy Address", "—", "row.favorite Add to Favorites ⟨⌘D⟩",
        kRowMove, "—", "row.reload Reload ⟨⌘R⟩", "row.duplicate Duplicate",
        "row.mute Mute", "—", "row.close Close Tab ⟨⌘W⟩",
        "row.close_others Close Other Tabs",
        "row.close_below Close Tabs Below"},
       {"分屏", "移到临时浮层", "—", "复制网址", "—", "收藏", "移到空间", "—",
        "重新载入", "复制一份", "静音", "—", "关闭标签页", "关闭其他标签页",
        "关闭下面的标签页"}});

  // The row stands for two pages, so "Close Tab" becomes "Close Both Tabs" and each side can be
  // closed alone. The tab is active, yet no shortcuts are expected, and the box item is absent
  // although box_allowed is still true.
  ShellRow split_tab = Tab(5, u"Mail");
  split_tab.active = true;
  split_tab.split_tab_id = 6;
  // Media on the page brings in "Picture in Picture"; "Mute" is there without it, as the case
  // above shows.
  split_tab.media = true;
  ShellContextMenuState split_state = BaseState();
  split_state.single_page = false;
  cases.push_back(
      {"a tab sharing a split",
       RowTarget(split_tab),
       split_state,
       {"row.swap Swap Left and Right", "row.separate Separate into Two Tabs",
        "—", "row.copy_url Copy Address", "—", "row.favorite Add to Favorites",
        kRowMove, "—", "row.reload Reload", "row.mute Mute",
        "row.pip Picture in Picture", "—", "row.close_left Close Left",
        "row.close_right Close Right", "row.close Close Both Tabs"},
       {"交换左右", "拆开为两个标签页", "—", "复制网址", "—", "收藏",
        "移到空间", "—", "重新载入", "静音", "画中画", "—", "关闭左侧",
        "关闭右侧", "关闭这两个标签页"}});

  // A favorite with a second page beside its own. The flags turn items round rather than adding to
  // them: muted gives "Unmute" and picture_in_picture gives "Exit Picture in Picture", while
  // diverged adds the two items about the saved address.
  ShellRow helper = Favorite("en_2", u"Notes", 7);
  helper.split_tab_id = 8;
  helper.diverged = true;
  helper.muted = true;
  helper.picture_in_picture = true;
  helper.media = true;
  // Without an address "Copy Address" goes together with its separator, so that two separators do
  // not end up side by side.
  helper.url.clear();
  // Also used for the empty folder below. With the current space as the sole one, the submenu
  // would have no items and is left out altogether.
  ShellContextMenuState lone_space = BaseState();
  lone_space.single_page = false;
  lone_space.box_allowed = false;
  lone_space.other_tabs = 3;
  lone_space.spaces = {{"sp_a", u"A", true}};
  cases.push_back(
      {"a diverged favorite with a helper page, in the only space",
       RowTarget(helper),
       lone_space,
       {"row.new_tab Open in New Tab", "—", "row.swap Swap Left and Right",
        "row.separate Separate Helper Page", "—", "row.rename Rename",
        "row.edit Edit…", "row.return_to_entry Back to Saved Address",
        "row.update_entry Update to Current Address", "—", "row.reload Reload",
        "row.mute Unmute", "row.pip Exit Picture in Picture", "—",
        "row.unfavorite Remove from Favorites !",
        "row.close_helper Close Helper Page", "row.close Close Tab",
        "row.close_others Close Other Tabs"},
       {"新标签页打开", "—", "交换左右", "拆开辅助页面", "—", "重命名", "编辑…",
        "回到收藏网址", "更新为当前网址", "—", "重新载入", "取消静音",
        "退出画中画", "—", "取消收藏", "关闭辅助页面", "关闭标签页",
        "关闭其他标签页"}});

  // The private space takes away the favorites, space and box items, but not splitting, which
  // works on the window alone.
  cases.push_back(
      {"a tab in the private space",
       RowTarget(Tab(5, u"Mail")),
       PrivateState(),
       {"row.split Split View", "row.open_right Open on the Right", "—",
        "row.copy_url Copy Address", "—", "row.reload Reload",
        "row.duplicate Duplicate", "row.mute Mute", "—", "row.close Close Tab"},
       {"分屏", "在右侧打开", "—", "复制网址", "—", "重新载入", "复制一份",
        "静音", "—", "关闭标签页"}});

  // The number in "Open All (3)" counts all the folder's favorites, open ones included. A single
  // closed one is enough for "Open All in Background".
  ShellContextMenuState folder_state = BaseState();
  folder_state.folder_entries = 3;
  folder_state.folder_closed_entries = 1;
  cases.push_back({"a folder with favorites",
                   RowTarget(Folder("fd_1", u"Work")),
                   folder_state,
                   {"folder.open_all Open All (3)",
                    "folder.open_all_background Open All in Background", "—",
                    "folder.copy_urls Copy All Addresses", "—",
                    "folder.new_subfolder New Subfolder", "row.rename Rename",
                    kRowMove, "—", "folder.delete Delete Folder !"},
                   {"全部打开（3）", "全部后台打开", "—", "复制全部网址", "—",
                    "新建子文件夹", "重命名", "移到空间", "—", "删除文件夹"}});

  // Two differences from the case above: no favorite is closed, so the background item goes, and
  // the devices layer removes "Move to Space" although other spaces exist.
  ShellContextMenuState open_folder = BaseState();
  open_folder.folder_entries = 2;
  open_folder.devices_open = true;
  cases.push_back({"a folder whose favorites are open, devices layer open",
                   RowTarget(Folder("fd_1", u"Work")),
                   open_folder,
                   {"folder.open_all Open All (2)", "—",
                    "folder.copy_urls Copy All Addresses", "—",
                    "folder.new_subfolder New Subfolder", "row.rename Rename",
                    "—", "folder.delete Delete Folder !"},
                   {"全部打开（2）", "—", "复制全部网址", "—", "新建子文件夹",
                    "重命名", "—", "删除文件夹"}});

  // With folder_entries at 0 there is nothing to open or copy. The three other tabs in this state
  // have no effect, since closing others belongs to rows with a tab.
  cases.push_back({"an empty folder",
                   RowTarget(Folder("fd_1", u"Work")),
                   lone_space,
                   {"folder.new_subfolder New Subfolder", "row.rename Rename",
                    "—", "folder.delete Delete Folder !"},
                   {"新建子文件夹", "重命名", "—", "删除文件夹"}});
  return cases;
}

std::vector<MenuCase> SelectionCases() {
  std::vector<MenuCase> cases;
  // Two unsplit tabs are what "Combine into Split View" needs. The numbers in the titles count the
  // rows acted on; "Copy Address" carries none.
  cases.push_back(
      {"two tabs",
       Selection({Tab(1, u"a"), Tab(2, u"b")}),
       BaseState(),
       {"rows.combine_split Combine into Split View", "—",
        "rows.copy_urls Copy Address", "—",
        "rows.favorite Add 2 Tabs to Favorites",
        "rows.new_folder New Folder with Selection", kRowsMove, "—",
        "rows.reload Reload 2 Tabs", "—", "rows.close Close 2 Tabs"},
       {"合成分屏", "—", "复制网址", "—", "收藏 2 个标签页",
        "用所选项新建文件夹", "移到空间", "—", "重新载入 2 个标签页", "—",
        "关闭 2 个标签页"}});

  // The split row counts once, so the titles say 3 although four pages are involved. Combining is
  // not offered.
  ShellRow split = Tab(2, u"b");
  split.split_tab_id = 9;
  cases.push_back(
      {"three tabs, one of them split",
       Selection({Tab(1, u"a"), split, Tab(3, u"c")}),
       BaseState(),
       {"rows.copy_urls Copy Address", "—",
        "rows.favorite Add 3 Tabs to Favorites",
        "rows.new_folder New Folder with Selection", kRowsMove, "—",
        "rows.reload Reload 3 Tabs", "—", "rows.close Close 3 Tabs"},
       {"复制网址", "—", "收藏 3 个标签页", "用所选项新建文件夹", "移到空间",
        "—", "重新载入 3 个标签页", "—", "关闭 3 个标签页"}});

  // Each number covers just the rows its command applies to: of the two selected, one favorite can
  // be opened and one tab reloaded. Two rows are not enough for combining when one of them is no
  // tab.
  cases.push_back(
      {"a tab and a closed favorite: the plural for 1",
       Selection({Tab(1, u"a"), Favorite("en_2", u"b")}),
       BaseState(),
       {"rows.open Open 1 Favorites",
        "rows.open_background Open 1 Favorites in Background", "—",
        "rows.copy_urls Copy Address", "—",
        "rows.favorite Add 1 Tabs to Favorites",
        "rows.new_folder New Folder with Selection", kRowsMove, "—",
        "rows.reload Reload 1 Tabs", "—",
        "rows.unfavorite Remove 1 Items from Favorites !",
        "rows.close Close 1 Tabs"},
       {"打开 1 个收藏", "后台打开 1 个收藏", "—", "复制网址", "—",
        "收藏 1 个标签页", "用所选项新建文件夹", "移到空间", "—",
        "重新载入 1 个标签页", "—", "取消收藏 1 项", "关闭 1 个标签页"}});

  // A folder in the selection changes the title to "Remove 2 Items", counting folder and favorite
  // alike. It has no children here, so "Open" still counts 1.
  cases.push_back(
      {"a folder and a favorite in the private space",
       Selection({Folder("fd_1", u"Work"), Favorite("en_2", u"b")}),
       PrivateState(),
       {"rows.open Open 1 Favorites",
        "rows.open_background Open 1 Favorites in Background", "—",
        "rows.copy_urls Copy Address", "—", "rows.unfavorite Remove 2 Items !"},
       {"打开 1 个收藏", "后台打开 1 个收藏", "—", "复制网址", "—",
        "移除 2 项"}});
  return cases;
}

std::vector<MenuCase> OtherCases() {
  std::vector<MenuCase> cases;
  cases.push_back({"favorites header",
                   KindTarget(kMenuTargetFavoritesHeader),
                   BaseState(),
                   {"folder.new New Folder"},
                   {"新建文件夹"}});
  // "New Folder" is all this header offers, so leaving it out makes the whole list empty. The menu
  // below the rows keeps "New Tab" in the same situation.
  cases.push_back({"favorites header in the private space",
                   KindTarget(kMenuTargetFavoritesHeader),
                   PrivateState(),
                   {},
                   {}});
  cases.push_back({"open-tabs header",
                   KindTarget(kMenuTargetTabsHeader),
                   BaseState(),
                   {"tab.new New Tab ⟨⌘T⟩"},
                   {"新标签页"}});
  cases.push_back({"below the rows",
                   KindTarget(kMenuTargetBelowRows),
                   BaseState(),
                   {"tab.new New Tab ⟨⌘T⟩", "folder.new New Folder"},
                   {"新标签页", "新建文件夹"}});
  cases.push_back({"below the rows in the private space",
                   KindTarget(kMenuTargetBelowRows),
                   PrivateState(),
                   {"tab.new New Tab ⟨⌘T⟩"},
                   {"新标签页"}});
  cases.push_back(
      {"a space among several",
       SpaceTarget("sp_b"),
       BaseState(),
       {"space.edit Edit Space…", "—", "space.new New Space…",
        "space.manage Manage Spaces", "—", "space.delete Delete Space… !"},
       {"编辑空间…", "—", "新建空间…", "管理空间", "—", "删除空间…"}});
  // The last space cannot be deleted, so "Delete Space…" goes together with the separator before
  // it.
  ShellContextMenuState one_space = BaseState();
  one_space.spaces = {{"sp_a", u"A", true}};
  cases.push_back({"the only space",
                   SpaceTarget("sp_a"),
                   one_space,
                   {"space.edit Edit Space…", "—", "space.new New Space…",
                    "space.manage Manage Spaces"},
                   {"编辑空间…", "—", "新建空间…", "管理空间"}});
  // Editing and deleting need a space to act on; creating and managing do not.
  cases.push_back({"the space bar outside any space",
                   SpaceTarget(""),
                   BaseState(),
                   {"space.new New Space…", "space.manage Manage Spaces"},
                   {"新建空间…", "管理空间"}});
  cases.push_back({"a space in the private space",
                   SpaceTarget("sp_b"),
                   PrivateState(),
                   {},
                   {}});
  cases.push_back(
      {"a single pane",
       PaneTarget(/*empty=*/false, /*split=*/false),
       BaseState(),
       {"pane.extensions Extensions", "pane.to_box Back to Temporary Box",
        "pane.split Split View"},
       {"扩展", "变回临时浮层", "分屏"}});
  // "Back to Temporary Box" stays in the menu but disabled, as an empty pane has no page to move.
  // The Chinese list cannot show this, since titles carry no "(off)". In a split, "Close Pane"
  // takes the place of "Split View".
  cases.push_back(
      {"an empty pane of a split",
       PaneTarget(/*empty=*/true, /*split=*/true),
       BaseState(),
       {"pane.extensions Extensions", "pane.to_box Back to Temporary Box (off)",
        "pane.close Close Pane"},
       {"扩展", "变回临时浮层", "关闭这一格"}});

  // Page 12 has no title, so its address stands in, both in the item and in the "Close" alternate.
  // It is also the box's current page and gets the check mark.
  ShellContextMenuState box = BaseState();
  box.box_pages = {{11, u"One", u"one.test"}, {12, u"", u"two.test"}};
  box.box_tab_id = 12;
  cases.push_back(
      {"a Temporary Box with two pages",
       KindTarget(kMenuTargetBox),
       box,
       {"box.show_page#11 One ~one.test {box.close_page#11 Close One}",
        "box.show_page#12 two.test ~two.test ✓ "
        "{box.close_page#12 Close two.test}",
        "—", "box.all_to_tabs Move All to Tabs",
        "box.all_to_folder Add All to Favorites in a New Folder", "—",
        "box.close_all Close All"},
       {"One {关闭 One}", "two.test {关闭 two.test}", "—", "全部转为标签页",
        "全部收藏到新文件夹", "—", "全部关闭"}});
  // Without pages the list and the separator after it are gone; the commands for the whole box
  // remain and are enabled.
  cases.push_back({"an empty Temporary Box",
                   KindTarget(kMenuTargetBox),
                   BaseState(),
                   {"box.all_to_tabs Move All to Tabs",
                    "box.all_to_folder Add All to Favorites in a New Folder",
                    "—", "box.close_all Close All"},
                   {"全部转为标签页", "全部收藏到新文件夹", "—", "全部关闭"}});
  return cases;
}

std::vector<MenuCase> DownloadCases() {
  std::vector<MenuCase> cases;
  // "Pause" comes from can_pause.
  ShellContextMenuState running = DownloadState(0);
  running.download.can_pause = true;
  cases.push_back({"a running download",
                   KindTarget(kMenuTargetDownload),
                   running,
                   {"download.copy_url Copy Download Link", "—",
                    "download.pause Pause", "download.cancel Cancel Download"},
                   {"复制下载链接", "—", "暂停", "取消下载"}});
  // Clearing the address removes the copy item and its separator. "Resume" needs no flag of its
  // own in this state.
  ShellContextMenuState paused = DownloadState(1);
  paused.download.url.clear();
  cases.push_back(
      {"a paused download without a link",
       KindTarget(kMenuTargetDownload),
       paused,
       {"download.resume Resume", "download.cancel Cancel Download"},
       {"继续下载", "取消下载"}});
  cases.push_back(
      {"a finished download",
       KindTarget(kMenuTargetDownload),
       DownloadState(2),
       {"download.open Open File", "download.show Show in Finder", "—",
        "download.copy_url Copy Download Link", "—",
        "download.remove Remove from List !"},
       {"打开文件", "在访达中显示", "—", "复制下载链接", "—", "从列表移除"}});
  // With both flags set the retry item reads "Resume"; the cancelled download below, with neither,
  // sends the same command as "Download Again".
  ShellContextMenuState failed = DownloadState(3);
  failed.download.can_retry = true;
  failed.download.from_last_run = true;
  cases.push_back(
      {"a failed download of the last run",
       KindTarget(kMenuTargetDownload),
       failed,
       {"download.copy_url Copy Download Link", "—", "download.retry Resume",
        "—", "download.remove Remove from List !"},
       {"复制下载链接", "—", "继续下载", "—", "从列表移除"}});
  cases.push_back({"a cancelled download",
                   KindTarget(kMenuTargetDownload),
                   DownloadState(4),
                   {"download.copy_url Copy Download Link", "—",
                    "download.retry Download Again", "—",
                    "download.remove Remove from List !"},
                   {"复制下载链接", "—", "重新下载", "—", "从列表移除"}});
  // While a decision is open the menu offers keeping or deleting the file, not "Remove from List".
  cases.push_back({"a download to review",
                   KindTarget(kMenuTargetDownload),
                   DownloadState(5),
                   {"download.copy_url Copy Download Link", "—",
                    "download.keep Keep", "download.discard Delete !"},
                   {"复制下载链接", "—", "保留", "删除"}});
  // BaseState leaves has_download false, as when the download has gone by the time the menu is
  // built; the result is an empty list, not an error.
  cases.push_back({"a download that has gone",
                   KindTarget(kMenuTargetDownload),
                   BaseState(),
                   {},
                   {}});
  return cases;
}

// Titles are looked up while the menu is built, so each build happens inside its locale's scope,
// and the inner braces end one locale before the next begins. EXPECT_EQ lets the remaining cases
// run after a mismatch, and the trace names the one that failed.
void ExpectCases(const std::vector<MenuCase>& cases) {
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.name);
    {
      test::ScopedUiLocale locale("en-US");
      EXPECT_EQ(Describe(BuildSidebarContextMenu(c.target, c.state)),
                c.english);
    }
    {
      test::ScopedUiLocale locale("zh-CN");
      EXPECT_EQ(Titles(BuildSidebarContextMenu(c.target, c.state)), c.chinese);
    }
  }
}

TEST(ShellSidebarMenuTest, RowMenus) {
  ExpectCases(RowCases());
}

TEST(ShellSidebarMenuTest, SelectionMenus) {
  ExpectCases(SelectionCases());
}

TEST(ShellSidebarMenuTest, HeaderSpacePaneAndBoxMenus) {
  ExpectCases(OtherCases());
}

TEST(ShellSidebarMenuTest, DownloadMenus) {
  ExpectCases(DownloadCases());
}

TEST(ShellSidebarMenuTest, MoveToSpaceListsOnlyOtherSpaces) {
  test::ScopedUiLocale locale("en-US");
  // An empty folder has a short menu in which "Move to Space" is the one submenu, so the search
  // below needs just the leading ">".
  const ShellMenuTarget target = RowTarget(Folder("fd_1", u"Work"));
  ShellContextMenuState state = BaseState();
  // The filter looks at each space's own `current` flag: two marked spaces leave nothing to offer,
  // and with none marked both are listed.
  struct Case {
    const char* name;
    std::vector<ShellContextMenuSpace> spaces;
    bool devices_open;
    std::string expected;
  } cases[] = {
      {"two spaces",
       {{"a", u"A", true}, {"b", u"B", false}},
       false,
       "> Move to Space [row.move_to_space#b B @space]"},
      {"every space marked current",
       {{"a", u"A", true}, {"b", u"B", true}},
       false,
       ""},
      {"the devices layer is open",
       {{"a", u"A", true}, {"b", u"B", false}},
       true,
       ""},
      {"no space is the window's",
       {{"a", u"A", false}, {"b", u"B", false}},
       false,
       "> Move to Space [row.move_to_space#a A @space, "
       "row.move_to_space#b B @space]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // `state` is shared by all rounds, so both fields are set each time and nothing carries over
    // from the case before.
    state.spaces = c.spaces;
    state.devices_open = c.devices_open;
    // Stays empty when no line is a submenu, which is what the cases with an empty `expected` ask
    // for.
    std::string found;
    for (const std::string& line :
         Describe(BuildSidebarContextMenu(target, state))) {
      if (line.starts_with(">")) {
        found = line;
      }
    }
    EXPECT_EQ(found, c.expected);
  }
}

TEST(ShellSidebarMenuTest, TargetsWithoutMenusGiveNothing) {
  test::ScopedUiLocale locale("en-US");
  ShellMenuTarget unknown_row = RowTarget(Favorite("en_1", u"a"));
  // No row kind has this value (the helpers above use 0 to 2), so the target kind is valid and the
  // row is not. The kinds 9 and -1 lie just outside the target range of 0 to 8.
  unknown_row.row.kind = 7;
  for (const ShellMenuTarget& target :
       {KindTarget(9), KindTarget(-1), unknown_row}) {
    EXPECT_TRUE(BuildSidebarContextMenu(target, BaseState()).empty());
  }
}

TEST(ShellSidebarMenuTest, HugeTitlesAndNamesAreCarriedWhole) {
  test::ScopedUiLocale locale("en-US");
  // 1,048,576 characters. The builder must pass such text on unchanged; cutting is a separate
  // step, tested through ElideMenuTitle.
  const std::u16string huge(1 << 20, u'x');
  ShellContextMenuState state = BaseState();
  // Index 1 is space B, which is not current and so appears in the submenu.
  state.spaces[1].name = huge;
  state.box_pages = {{1, huge, u""}};
  const std::vector<ShellContextMenuItem> row_menu =
      BuildSidebarContextMenu(RowTarget(Favorite("en_1", huge)), state);
  bool found_space = false;
  for (const ShellContextMenuItem& item : row_menu) {
    for (const ShellContextMenuItem& sub : item.submenu) {
      found_space |= sub.title == huge;
    }
  }
  EXPECT_TRUE(found_space);
  const std::vector<ShellContextMenuItem> box_menu =
      BuildSidebarContextMenu(KindTarget(kMenuTargetBox), state);
  // Stops the test here, since front() on an empty list would be undefined.
  ASSERT_FALSE(box_menu.empty());
  EXPECT_EQ(box_menu.front().title, huge);
  EXPECT_EQ(box_menu.front().alternates.front().title, u"Close " + huge);
}

TEST(ShellSidebarMenuTest, EmptyFieldsStayEmpty) {
  test::ScopedUiLocale locale("en-US");
  ShellRow row = Favorite("", u"");
  row.url.clear();
  ShellContextMenuState state = BaseState();
  // Both spaces have the same empty id, so just the flag tells them apart. Comparing ids would
  // drop the second one too.
  state.spaces = {{"", u"", true}, {"", u"", false}};
  state.box_pages = {{0, u"", u""}};
  const Lines lines = Describe(BuildSidebarContextMenu(RowTarget(row), state));
  // No Copy Address without an address; the unnamed space is offered as is.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "row.copy_url Copy Address"),
            0);
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "> Move to Space [row.move_to_space#  @space]"),
            lines.end());
  EXPECT_EQ(Describe(BuildSidebarContextMenu(KindTarget(kMenuTargetBox), state))
                .front(),
            "box.show_page#0  {box.close_page#0 Close }");
}

TEST(ShellSidebarMenuTest, MenuTitlesAreCutToTheirWidth) {
  const std::u16string ellipsis = u"…";
  const std::u16string high = std::u16string(1, char16_t{0xD83D});
  const std::u16string pair = u"\U0001F600";
  // The widths follow from 7 points for a narrow character or the ellipsis and 14 for a wide one.
  // "abcdef" needs 42 of 28 points, so 21 remain beside the ellipsis, enough for "abc". At 35
  // points 28 remain, which is two wide characters. The pair counts 7 like one narrow character,
  // so "ab" and one pair fill 21. In the lone-surrogate cut the third character would be the
  // surrogate and is dropped, leaving "ab".
  struct Case {
    const char* name;
    std::u16string text;
    int width;
    std::u16string expected;
  } cases[] = {
      {"fits", u"abc", 21, u"abc"},
      {"empty", u"", 0, u""},
      {"cut with the ellipsis", u"abcdef", 28, u"abc" + ellipsis},
      {"wide characters take two", u"中文字符", 35, u"中文" + ellipsis},
      {"a pair is one character", u"ab" + pair + pair + u"c", 28,
       u"ab" + pair + ellipsis},
      {"a lone high surrogate never ends the cut", u"ab" + high + u"cdef", 28,
       u"ab" + ellipsis},
      {"a lone surrogate inside stays", u"a" + high + u"b", 21,
       u"a" + high + u"b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ElideMenuTitle(c.text, c.width), c.expected);
  }
  // 360 / 7 gives 51 characters; one place goes to the ellipsis, so 50 letters and "…" make a size
  // of 51.
  const std::u16string huge(1 << 20, u'x');
  EXPECT_EQ(ElideMenuTitle(huge, kBoxPageTitleWidth).size(),
            static_cast<size_t>(kBoxPageTitleWidth / 7 - 1) + 1);
}

TEST(ShellSidebarMenuTest, KeyEquivalentsPreferTheFirstWithModifiers) {
  // Command 1 moves from F5 to R, the first entry with modifiers, and S comes too late to replace
  // it. Command 2 keeps A, since B has no modifiers. Command 3 has a single entry and keeps it
  // even without modifiers. For command 4 the bit 1 << 20 is 0x100000, outside 0x2007F, so D
  // replaces C.
  const std::vector<AcceleratorMapping> list = {
      {ui::VKEY_F5, ui::EF_NONE, 1},
      {ui::VKEY_R, ui::EF_COMMAND_DOWN, 1},
      {ui::VKEY_S, ui::EF_SHIFT_DOWN, 1},
      {ui::VKEY_A, ui::EF_COMMAND_DOWN, 2},
      {ui::VKEY_B, ui::EF_NONE, 2},
      {ui::VKEY_F7, ui::EF_NONE, 3},
      // Only bits outside the mask: counted as no modifiers.
      {ui::VKEY_C, 1 << 20, 4},
      {ui::VKEY_D, ui::EF_ALT_DOWN, 4},
  };
  struct Case {
    int command;
    ui::KeyboardCode key;
  } cases[] = {
      {1, ui::VKEY_R}, {2, ui::VKEY_A}, {3, ui::VKEY_F7}, {4, ui::VKEY_D}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // The result points into `list`, which must therefore stay alive and unchanged while it is
    // used.
    const AcceleratorMapping* found = FindKeyEquivalent(list, c.command);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->keycode, c.key);
  }
  EXPECT_EQ(FindKeyEquivalent(list, 5), nullptr);
}

// A main menu that sends the new-tab command with Shift-Command-N.
class NewTabMenu : public ShellMainMenuSource {
 public:
  std::vector<ShellTopMenu> TopMenus() override { return {}; }
  std::vector<ShellMenuEntry> MenuItems(const std::string&) override {
    return {};
  }
  void RunEntry(const ShellMenuEntry&) override {}
  // The other methods return nothing, so a shortcut found through this menu must have come from
  // here.
  std::vector<ShellMenuEntry> AllMenus() override {
    ShellMenuEntry entry;
    entry.command_id = IDC_NEW_TAB;
    entry.accelerator =
        ui::Accelerator(ui::VKEY_N, ui::EF_COMMAND_DOWN | ui::EF_SHIFT_DOWN);
    return {entry};
  }
};

TEST(ShellSidebarMenuTest, ShortcutTextsOfCommands) {
  // `kind` selects where the text comes from: 1 looks up a command's keys, 2 to 5 each stand for
  // one fixed named shortcut, and 0 or an unknown kind gives nothing. `id` may be null, which
  // leaves kind 1 no name to fall back on.
  auto spec = [](int32_t kind, int32_t command, int32_t second,
                 const char* id) {
    ShellCommandSpec result;
    result.shortcut_kind = kind;
    result.platform_command = command;
    result.shortcut_command = second;
    result.id = id;
    return result;
  };
  // The expected texts go through the same formatter as the result, so the test fixes which keys
  // are found and not how they are drawn.
  const std::u16string reload =
      ShortcutAcceleratorText(ui::Accelerator(ui::VKEY_R, ui::EF_COMMAND_DOWN));
  const std::u16string close =
      ShortcutAcceleratorText(ui::Accelerator(ui::VKEY_W, ui::EF_COMMAND_DOWN));
  // Number 999999 has no keys, so the lookup falls back to the shortcut named by the id. With
  // command 0 it ends before that fallback: the result is empty although "split" has a label. A
  // non-zero second command is looked up in place of the first.
  struct Case {
    const char* name;
    ShellCommandSpec spec;
    std::u16string expected;
  } cases[] = {
      {"no shortcut", spec(0, IDC_RELOAD, 0, "page.reload"), u""},
      {"a key equivalent", spec(1, IDC_RELOAD, 0, nullptr), reload},
      {"the second command wins", spec(1, IDC_RELOAD, IDC_CLOSE_TAB, nullptr),
       close},
      {"no command", spec(1, 0, 0, "split"), u""},
      {"nothing found, no id", spec(1, 999999, 0, nullptr), u""},
      {"nothing found, the named shortcut", spec(1, 999999, 0, "split"),
       ShortcutLabelForCommand("split")},
      {"split", spec(2, 0, 0, nullptr), ShortcutLabelForCommand("split")},
      {"overview", spec(3, 0, 0, nullptr), ShortcutLabelForCommand("overview")},
      {"picture in picture", spec(4, 0, 0, nullptr),
       ShortcutLabelForCommand("page.pip")},
      {"downloads", spec(5, 0, 0, nullptr),
       ShortcutLabelForCommand("downloads")},
      {"unknown kind", spec(6, IDC_RELOAD, 0, "split"), u""},
  };
  // If this label were empty, the cases compared with it would also pass for a lookup that finds
  // nothing.
  ASSERT_FALSE(ShortcutLabelForCommand("split").empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LookUpCommandAccelerator(c.spec), c.expected);
  }

  // The main menu's shortcut comes before the key equivalents.
  NewTabMenu menu;
  // Installed after the loop so that the cases above run without this menu.
  InstallMacMainMenu(&menu);
  // Chromium gives a new tab Command-T on the Mac, so Shift-Command-N can have come just from the
  // installed menu. A mismatch does not end the test here, so the reset below still runs.
  EXPECT_EQ(LookUpCommandAccelerator(spec(1, IDC_NEW_TAB, 0, nullptr)),
            ShortcutAcceleratorText(ui::Accelerator(
                ui::VKEY_N, ui::EF_COMMAND_DOWN | ui::EF_SHIFT_DOWN)));
  // Must come before `menu` goes out of scope, and it keeps the changed shortcut out of other
  // tests in the same process.
  ResetMacMainMenuForTesting();
}

}  // namespace
}  // namespace halvex

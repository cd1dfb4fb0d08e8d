/*
 * Builds the browser's menus as lists of ShellMenuEntry and runs the entry a user picks. MenuItems
 * reads the active window into a MenuFrame, calls the builder for one top menu and adds the sheet
 * titles; AllMenus joins these lists into a single menu with mnemonics and removes what only a
 * native menu can run. An entry runs by its command_id or its id, which RunEntry tries in a fixed
 * order on the window that is active at that moment. Arguments with two parts are joined by a line
 * feed here and split again when the entry runs.
 */
#include "halvex/browser/window/shell_main_menu.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>
#include <utility>

#include "base/files/file_path.h"
#include "base/functional/bind.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/app/chrome_command_ids.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/global_keyboard_shortcuts_mac.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_attributes_storage.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/browser/sessions/tab_restore_service_factory.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_live_tab_context.h"
#include "components/prefs/pref_service.h"
#include "components/sessions/core/tab_restore_service.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/core/internal_url.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/library/profile_display_name.h"
#include "halvex/browser/ui/mac/shell_mac_main_menu.h"
#include "halvex/browser/window/shell_menu_windows.h"
#include "halvex/browser/window/shell_shortcuts.h"
#include "ui/events/event_constants.h"

namespace halvex {

namespace {

constexpr int kCmd = ui::EF_COMMAND_DOWN;
constexpr int kAlt = ui::EF_ALT_DOWN;
constexpr int kCtrl = ui::EF_CONTROL_DOWN;
constexpr int kShift = ui::EF_SHIFT_DOWN;
// The Dock lists this many spaces at most.
constexpr size_t kDockSpaceCount = 9;
// The History menu lists this many closed tabs at most.
constexpr size_t kClosedTabCount = 10;

// The language is chosen when the entry is built; a list that already exists keeps its titles.
std::u16string T(std::u16string_view english, std::u16string_view chinese) {
  return Localized(english, chinese);
}

ui::Accelerator Key(ui::KeyboardCode key, int modifiers) {
  return ui::Accelerator(key, modifiers);
}

// May be null, so callers test it before use.
LibraryModel* Library() {
  return ShellMenuWindows::Get()->GetLibrary();
}

// Returns a reference to the library's own list, or to a shared empty one without a library, so
// callers can loop without a null test. Don't hold it across a call that may change the spaces,
// such as SwitchToSpace.
const std::vector<LibrarySpace>& LibrarySpaces() {
  static const std::vector<LibrarySpace> kNone;
  LibraryModel* library = Library();
  return library ? library->spaces() : kNone;
}

// The focused window, the has-window flag and the window's command state,
// read once per menu build.
struct MenuFrame {
  // A popup leaves window set but has_window false and state empty. Builders therefore have to
  // test has_window, not the pointer, before they call the window; a set state implies has_window.
  MenuFrame() {
    window = FindActiveMainWindow();
    has_window = window && !window->IsPopup();
    if (has_window) {
      state = window->BuildCommandState();
    }
  }

  // The availability test of a command-table id on the state.
  bool Avail(std::string_view command) const {
    if (!state) {
      return false;
    }
    // An id missing from the table, or one whose row has no availability test, counts as
    // unavailable.
    const ShellCommandSpec* spec = FindShellCommandSpec(command);
    return spec && spec->available && spec->available(*state);
  }

  // A state flag; false without a state.
  bool Flag(bool ShellCommandState::*flag) const {
    return state && (*state).*flag;
  }

  // Empty without a usable window. Builders check for that before comparing, so a space can't be
  // marked active by matching an empty id.
  std::string ActiveSpaceId() const {
    return has_window ? window->GetActiveSpaceId() : std::string();
  }

  ShellMenuWindow* window = nullptr;
  bool has_window = false;
  std::optional<ShellCommandState> state;
};

// Sets only the looks. The caller has to add what makes the entry work: a command, an id with an
// argument, or children.
ShellMenuEntry SpaceEntryBase(const LibrarySpace& space) {
  ShellMenuEntry entry;
  entry.title = space.name;
  entry.icon = SpaceBadge(space.name);
  entry.color = space.color;
  return entry;
}

// A command entry whose accelerator is the shortcut row's when it has a
// binding, else the platform's.
ShellMenuEntry ShortcutCommandEntry(std::u16string title,
                                    int command_id,
                                    std::string_view shortcut_id) {
  // An accelerator with the key VKEY_UNKNOWN makes MakeCommandMenuEntry fall back to the
  // platform's tables.
  return MakeCommandMenuEntry(std::move(title), command_id,
                              ShortcutAcceleratorForCommand(shortcut_id));
}

std::vector<ShellMenuEntry> BuildAppMenu(const MenuFrame& frame) {
  std::vector<ShellMenuEntry> items;
  items.push_back(MakeActionMenuEntry(T(u"About Halvex", u"关于 Halvex"),
                                      "open.version", frame.has_window));
  items.push_back(MakeSeparatorEntry());
  // RunEntry returns early without a main window, so the action form would do nothing then. The
  // system form leaves Settings to the native menu, with a fixed Command-comma instead of the
  // bound shortcut.
  if (frame.has_window) {
    items.push_back(MakeActionMenuEntry(
        T(u"Settings…", u"设置…"), "open.settings", true, "open.settings"));
  } else {
    items.push_back(MakeSystemMenuEntry(T(u"Settings…", u"设置…"),
                                        "preferences",
                                        Key(ui::VKEY_OEM_COMMA, kCmd)));
  }
  items.push_back(MakeActionMenuEntry(T(u"Extensions", u"扩展"),
                                      "open.extensions", frame.has_window));
  items.push_back(MakeActionMenuEntry(T(u"Sites", u"网站"), "open.sites",
                                      frame.has_window));
  items.push_back(MakeSeparatorEntry());
  items.push_back(MakeSystemMenuEntry(T(u"Services", u"服务"), "services", {}));
  items.push_back(MakeSeparatorEntry());
  items.push_back(MakeSystemMenuEntry(T(u"Hide Halvex", u"隐藏 Halvex"), "hide",
                                      Key(ui::VKEY_H, kCmd)));
  items.push_back(MakeSystemMenuEntry(T(u"Hide Others", u"隐藏其他"),
                                      "hide_others",
                                      Key(ui::VKEY_H, kCmd | kAlt)));
  items.push_back(
      MakeSystemMenuEntry(T(u"Show All", u"全部显示"), "show_all", {}));
  items.push_back(MakeSeparatorEntry());
  items.push_back(MakeSystemMenuEntry(T(u"Quit Halvex", u"退出 Halvex"), "quit",
                                      Key(ui::VKEY_Q, kCmd)));
  return items;
}

// Command entries are built without looking at whether the command can run. In AllMenus,
// UpdateCommandEntryStates fills that in at the end; action entries such as Copy Address carry
// their state from the frame.
std::vector<ShellMenuEntry> BuildFileMenu(const MenuFrame& frame) {
  std::vector<ShellMenuEntry> items;
  items.push_back(
      MakeCommandMenuEntry(T(u"New Tab", u"新标签页"), IDC_NEW_TAB));
  items.push_back(
      MakeCommandMenuEntry(T(u"New Window", u"新窗口"), IDC_NEW_WINDOW));
  items.push_back(MakeCommandMenuEntry(T(u"New Private Window", u"新隐私窗口"),
                                       IDC_NEW_INCOGNITO_WINDOW));
  items.push_back(MakeSeparatorEntry());
  items.push_back(
      MakeCommandMenuEntry(T(u"Open File…", u"打开文件…"), IDC_OPEN_FILE));
  items.push_back(MakeCommandMenuEntry(T(u"Open Location…", u"打开网址…"),
                                       IDC_FOCUS_LOCATION));
  items.push_back(MakeSeparatorEntry());
  items.push_back(
      MakeCommandMenuEntry(T(u"Close Tab", u"关闭标签页"), IDC_CLOSE_TAB));
  items.push_back(
      MakeCommandMenuEntry(T(u"Close Window", u"关闭窗口"), IDC_CLOSE_WINDOW));
  items.push_back(MakeSeparatorEntry());
  items.push_back(
      MakeCommandMenuEntry(T(u"Save Page As…", u"存储网页为…"), IDC_SAVE_PAGE));
  items.push_back(MakeActionMenuEntry(T(u"Copy Address", u"复制网址"),
                                      "page.copy_url",
                                      frame.Avail("page.copy_url")));
  items.push_back(MakeSeparatorEntry());
  items.push_back(MakeCommandMenuEntry(T(u"Print…", u"打印…"), IDC_PRINT));
  ShellMenuEntry system_print = MakeCommandMenuEntry(
      T(u"Print Using System Dialog…", u"用系统对话框打印…"), IDC_BASIC_PRINT);
  // A native macOS menu pairs an alternate item with the one right before it, so this entry has to
  // stay directly below Print. StripNativeOnlyEntries clears the mark, which turns it into an
  // ordinary row in AllMenus.
  system_print.alternate = true;
  items.push_back(std::move(system_print));
  return items;
}

// Title and action id both come from the command state, so the entry follows what translation can
// do on the page at the time. Without a state it is a disabled row with the default title.
ShellMenuEntry BuildTranslateEntry(const MenuFrame& frame) {
  if (!frame.state) {
    return MakeActionMenuEntry(T(u"Translate This Page", u"翻译本页"),
                               "page.translate", false);
  }
  const ShellCommandState& state = *frame.state;
  std::u16string title = state.translate_title.empty()
                             ? T(u"Translate This Page", u"翻译本页")
                             : state.translate_title;
  // An empty action id has nothing to run, so it disables the entry even when there is a page.
  return MakeActionMenuEntry(std::move(title), state.translate_action,
                             state.has_page && !state.translate_action.empty());
}

std::vector<ShellMenuEntry> BuildViewMenu(const MenuFrame& frame) {
  std::vector<ShellMenuEntry> items;
  // The sidebar pin uses the bookmark bar's command id. SetSheetTitles finds the entry by that id,
  // so change the two together.
  items.push_back(
      MakeCommandMenuEntry(frame.Flag(&ShellCommandState::sidebar_pinned)
                               ? T(u"Unpin Sidebar", u"取消固定侧栏")
                               : T(u"Pin Sidebar", u"固定侧栏"),
                           IDC_SHOW_BOOKMARK_BAR));
  // Enabled by toolbar_adjustable, not by the presence of a window; without a state both flags
  // read false and the row is a disabled Hide Toolbar.
  items.push_back(MakeActionMenuEntry(
      frame.Flag(&ShellCommandState::toolbar_hidden)
          ? T(u"Show Toolbar", u"显示顶栏")
          : T(u"Hide Toolbar", u"隐藏顶栏"),
      "bar.toggle", frame.Flag(&ShellCommandState::toolbar_adjustable),
      "bar.toggle"));
  items.push_back(MakeSeparatorEntry());
  // One command serves both titles: it opens a split, or moves the focus when a split is already
  // open.
  items.push_back(
      ShortcutCommandEntry(frame.Flag(&ShellCommandState::split_open)
                               ? T(u"Focus the Other Pane", u"切换到另一格")
                               : T(u"Split View", u"分屏"),
                           IDC_NEW_SPLIT_TAB, "split"));
  items.push_back(MakeActionMenuEntry(T(u"Close Split View", u"取消分屏"),
                                      "split.close",
                                      frame.Avail("split.close")));
  items.push_back(
      MakeActionMenuEntry(T(u"Swap Panes", u"交换左右"), "split.swap",
                          frame.Flag(&ShellCommandState::split_open)));
  items.push_back(ShortcutCommandEntry(T(u"Overview", u"概览"), IDC_TAB_SEARCH,
                                       "overview"));
  // Only the box state 1 gives the Minimize title. The has_window test comes first because the
  // window may be null.
  const bool box_open = frame.has_window && frame.window->GetBoxState() == 1;
  items.push_back(MakeCommandMenuEntry(
      box_open ? T(u"Minimize Temporary Box", u"最小化临时浮层")
               : T(u"Show Temporary Box", u"展开临时浮层"),
      IDC_SHOW_TEMPORARY_BOX));
  items.push_back(MakeActionMenuEntry(T(u"Show Downloads", u"显示下载"),
                                      "downloads", frame.Avail("downloads"),
                                      "downloads"));
  items.push_back(MakeCommandMenuEntry(T(u"Site Information", u"网站信息"),
                                       IDC_SHOW_PAGE_INFO));
  // Entering wins over leaving. With can_enter false and can_exit true the title is Exit Picture
  // in Picture; with both true it is Picture in Picture. The id stays page.pip in either case, and
  // the row is disabled only when both are false.
  const bool can_enter_pip = frame.Avail("page.pip");
  const bool can_exit_pip = frame.Avail("pip.exit");
  items.push_back(MakeActionMenuEntry(
      can_exit_pip && !can_enter_pip
          ? T(u"Exit Picture in Picture", u"退出画中画")
          : T(u"Picture in Picture", u"画中画"),
      "page.pip", can_enter_pip || can_exit_pip, "page.pip"));
  items.push_back(
      MakeActionMenuEntry(T(u"Tabs from Other Devices", u"其他设备的标签页"),
                          "devices.toggle", frame.has_window));
  items.push_back(MakeSeparatorEntry());
  items.push_back(MakeCommandMenuEntry(T(u"Stop", u"停止"), IDC_STOP));
  items.push_back(MakeCommandMenuEntry(T(u"Reload", u"重新载入"), IDC_RELOAD));
  ShellMenuEntry force_reload = MakeCommandMenuEntry(
      T(u"Force Reload", u"强制重新载入"), IDC_RELOAD_BYPASSING_CACHE);
  // Has to follow Reload directly, for the same pairing as the two print entries.
  force_reload.alternate = true;
  items.push_back(std::move(force_reload));
  items.push_back(MakeSeparatorEntry());
  items.push_back(
      MakeCommandMenuEntry(T(u"Actual Size", u"实际大小"), IDC_ZOOM_NORMAL));
  items.push_back(MakeCommandMenuEntry(T(u"Zoom In", u"放大"), IDC_ZOOM_PLUS));
  items.push_back(
      MakeCommandMenuEntry(T(u"Zoom Out", u"缩小"), IDC_ZOOM_MINUS));
  items.push_back(BuildTranslateEntry(frame));
  items.push_back(MakeCommandMenuEntry(T(u"Caret Browsing", u"光标浏览"),
                                       IDC_CARET_BROWSING_TOGGLE));
  items.push_back(MakeSeparatorEntry());
  // AllMenus looks for this entry by its full id, sys:fullscreen, and puts a command entry in its
  // place.
  items.push_back(
      MakeSystemMenuEntry(frame.Flag(&ShellCommandState::full_screen)
                              ? T(u"Exit Full Screen", u"退出全屏")
                              : T(u"Enter Full Screen", u"进入全屏"),
                          "fullscreen", Key(ui::VKEY_F, kCmd | kCtrl)));
  return items;
}

// These are command entries apart from the last, which opens an internal page and so needs a main
// window.
std::vector<ShellMenuEntry> BuildDevelopMenu(const MenuFrame& frame) {
  std::vector<ShellMenuEntry> items;
  items.push_back(MakeCommandMenuEntry(T(u"Developer Tools", u"开发者工具"),
                                       IDC_DEV_TOOLS_TOGGLE));
  items.push_back(MakeCommandMenuEntry(
      T(u"JavaScript Console", u"JavaScript 控制台"), IDC_DEV_TOOLS_CONSOLE));
  items.push_back(MakeCommandMenuEntry(T(u"Inspect Element", u"检查元素"),
                                       IDC_DEV_TOOLS_INSPECT));
  items.push_back(MakeCommandMenuEntry(
      T(u"View Page Source", u"查看网页源代码"), IDC_VIEW_SOURCE));
  items.push_back(MakeSeparatorEntry());
  // Native menu only. It has a command id and no sys: prefix, so StripNativeOnlyEntries names this
  // command to drop it.
  items.push_back(MakeCommandMenuEntry(T(u"Allow JavaScript from Apple Events",
                                         u"允许 Apple 事件中的 JavaScript"),
                                       IDC_TOGGLE_JAVASCRIPT_APPLE_EVENTS));
  items.push_back(
      MakeActionMenuEntry(T(u"Open Developer Page", u"打开开发者页"),
                          "open.developer", frame.has_window));
  return items;
}

// The frame goes unused, but the parameter is needed to fit the builder table in MenuItems.
std::vector<ShellMenuEntry> BuildWindowMenu(const MenuFrame&) {
  std::vector<ShellMenuEntry> items;
  items.push_back(MakeSystemMenuEntry(T(u"Minimize", u"最小化"), "minimize",
                                      Key(ui::VKEY_M, kCmd)));
  items.push_back(MakeSystemMenuEntry(T(u"Zoom", u"缩放"), "zoom", {}));
  items.push_back(MakeSeparatorEntry());
  // AllMenus has no Window submenu; it picks this entry and the next out of the list by command id
  // and shows them under View.
  items.push_back(ShortcutCommandEntry(T(u"Focus Next Area", u"聚焦下一个区域"),
                                       IDC_FOCUS_NEXT_PANE, "focus.next"));
  items.push_back(
      ShortcutCommandEntry(T(u"Focus Previous Area", u"聚焦上一个区域"),
                           IDC_FOCUS_PREVIOUS_PANE, "focus.previous"));
  items.push_back(MakeSeparatorEntry());
  items.push_back(MakeCommandMenuEntry(T(u"Task Manager", u"任务管理器"),
                                       IDC_TASK_MANAGER));
  items.push_back(MakeSeparatorEntry());
  items.push_back(MakeSystemMenuEntry(T(u"Bring All to Front", u"前置全部窗口"),
                                      "front", {}));
  return items;
}

// RunMenuAction handles all three ids itself: welcome.show and shortcuts.show by name, and
// open.chrome-urls by its open. prefix.
std::vector<ShellMenuEntry> BuildHelpMenu(const MenuFrame& frame) {
  std::vector<ShellMenuEntry> items;
  items.push_back(MakeActionMenuEntry(T(u"Welcome", u"欢迎卡片"),
                                      "welcome.show", frame.has_window));
  items.push_back(MakeSeparatorEntry());
  items.push_back(MakeActionMenuEntry(T(u"Keyboard Shortcuts", u"快捷键"),
                                      "shortcuts.show", frame.has_window));
  items.push_back(MakeActionMenuEntry(T(u"All Built-in Pages", u"所有内置页面"),
                                      "open.chrome-urls", frame.has_window));
  return items;
}

// Mixes platform commands with actions on the current page. The action rows take their state from
// the frame's availability tests, and the window's temporary box pages follow at the end.
std::vector<ShellMenuEntry> BuildTabsMenu(const MenuFrame& frame) {
  std::vector<ShellMenuEntry> items;
  items.push_back(MakeCommandMenuEntry(T(u"Next Tab", u"下一个标签页"),
                                       IDC_SELECT_NEXT_TAB));
  items.push_back(MakeCommandMenuEntry(T(u"Previous Tab", u"上一个标签页"),
                                       IDC_SELECT_PREVIOUS_TAB));
  items.push_back(
      MakeActionMenuEntry(T(u"Pages in All Spaces", u"所有空间的网页"),
                          "cycle.all", frame.has_window, "cycle.all"));
  items.push_back(
      MakeCommandMenuEntry(T(u"Move Tab Up", u"上移"), IDC_MOVE_TAB_PREVIOUS));
  items.push_back(
      MakeCommandMenuEntry(T(u"Move Tab Down", u"下移"), IDC_MOVE_TAB_NEXT));
  items.push_back(MakeSeparatorEntry());
  items.push_back(
      MakeCommandMenuEntry(T(u"Duplicate", u"复制一份"), IDC_DUPLICATE_TAB));

  const bool can_move = frame.Avail("page.move_to_space");
  std::vector<ShellMenuEntry> targets;
  // The targets come from the command state, not from the library, so without a state the submenu
  // has no children. They all share one id and differ in the argument, which names the space to
  // move to.
  if (frame.state) {
    for (const ShellCommandSpace& space : frame.state->spaces) {
      ShellMenuEntry target =
          MakeActionMenuEntry(space.name, "page.move_to_space", can_move);
      target.argument = space.id;
      targets.push_back(std::move(target));
    }
  }
  // Asked before the call below moves the list away.
  const bool has_targets = !targets.empty();
  ShellMenuEntry move =
      MakeSubmenuEntry(T(u"Move to Space", u"移到空间"), 0, std::move(targets));
  // Needs both the permission to move and at least one target, or the user could open an empty
  // submenu.
  move.enabled = can_move && has_targets;
  items.push_back(std::move(move));

  // One row serves both directions. When neither action is available it shows the move to the box,
  // disabled.
  if (frame.Avail("page.to_tab")) {
    items.push_back(MakeActionMenuEntry(T(u"Turn into a Tab", u"转为标签页"),
                                        "page.to_tab", true));
  } else {
    items.push_back(
        MakeActionMenuEntry(T(u"Move to the Temporary Box", u"移到临时浮层"),
                            "page.to_box", frame.Avail("page.to_box")));
  }
  // Unmute is shown only when it can run; otherwise the row reads Mute, enabled or not.
  if (frame.Avail("page.unmute")) {
    items.push_back(
        MakeActionMenuEntry(T(u"Unmute", u"取消静音"), "page.unmute", true));
  } else {
    items.push_back(MakeActionMenuEntry(T(u"Mute", u"静音"), "page.mute",
                                        frame.Avail("page.mute")));
  }
  items.push_back(MakeSeparatorEntry());
  items.push_back(MakeCommandMenuEntry(
      T(u"Close Other Tabs", u"关闭其他标签页"), IDC_CLOSE_OTHER_TABS));
  items.push_back(MakeCommandMenuEntry(
      T(u"Close Tabs Below", u"关闭下面的标签页"), IDC_CLOSE_TABS_TO_RIGHT));
  if (frame.has_window) {
    std::vector<ShellMenuEntry> pages = frame.window->BuildBoxMenu();
    // The separator goes in only with pages behind it, so the menu doesn't end in a line.
    if (!pages.empty()) {
      items.push_back(MakeSeparatorEntry());
      for (ShellMenuEntry& page : pages) {
        items.push_back(std::move(page));
      }
    }
  }
  return items;
}

// Two spaces belong to one profile when their keys are equal. The prefixes keep the two kinds of
// name apart: a directory x gives dir:x and a reference x gives ref:x, which don't match. The
// reference wins when a space has both.
std::string ProfileKey(const LibrarySpace& space) {
  return space.profile_ref.empty() ? "dir:" + space.profile
                                   : "ref:" + space.profile_ref;
}

// The section header title of a space's profile.
std::u16string ProfileHeaderTitle(const LibrarySpace& space) {
  // Tries three sources in turn, each only while the title is still empty: the profile's stored
  // attributes, the name the library keeps for the reference, and the bare directory name.
  std::u16string title;
  ProfileManager* manager =
      g_browser_process ? g_browser_process->profile_manager() : nullptr;
  if (manager && !space.profile.empty()) {
    const ProfileAttributesEntry* entry =
        manager->GetProfileAttributesStorage().GetProfileAttributesWithPath(
            manager->user_data_dir().Append(space.profile));
    // Null when the attributes storage has no profile at this path; the title then comes from the
    // library below.
    if (entry) {
      LibraryModel* library = Library();
      title =
          library ? GetProfileDisplayName(*library, *entry) : entry->GetName();
    }
  }
  if (title.empty()) {
    if (LibraryModel* library = Library()) {
      title = library->GetProfileName(space.profile_ref);
    }
  }
  if (title.empty()) {
    title = base::UTF8ToUTF16(space.profile);
  }
  return title;
}

// Adds one row per space in library order. Section headers appear only when the spaces belong to
// more than one profile.
void AppendSpaceList(const MenuFrame& frame,
                     std::vector<ShellMenuEntry>* items) {
  const std::vector<LibrarySpace>& spaces = LibrarySpaces();
  const std::string active = frame.ActiveSpaceId();
  bool multi_profile = false;
  for (const LibrarySpace& space : spaces) {
    // Comparing with the first space is enough to find a second profile. front() is reached only
    // inside the loop, so an empty list is not touched.
    if (ProfileKey(space) != ProfileKey(spaces.front())) {
      multi_profile = true;
      break;
    }
  }
  for (size_t i = 0; i < spaces.size(); ++i) {
    const LibrarySpace& space = spaces[i];
    // Compares with the row before, not with all earlier ones. Spaces of the profiles A, A, B, A
    // get headers at the indexes 0, 2 and 3, so A is named twice unless the library keeps its
    // spaces together.
    if (multi_profile &&
        (i == 0 || ProfileKey(space) != ProfileKey(spaces[i - 1]))) {
      ShellMenuEntry header;
      header.kind = ShellMenuEntry::kSectionHeader;
      header.title = ProfileHeaderTitle(space);
      items->push_back(std::move(header));
    }
    ShellMenuEntry entry = SpaceEntryBase(space);
    // The first eight rows use the tab selection commands with Command-1 to Command-8, and a later
    // row gets Command-9 only if it is the last. With 12 spaces the indexes 0 to 7 have the keys 1
    // to 8, index 11 has 9, and 8 to 10 have no key. With 8 spaces nothing has 9.
    if (i < 8) {
      entry.command_id = IDC_SELECT_TAB_0 + static_cast<int>(i);
      entry.accelerator =
          Key(static_cast<ui::KeyboardCode>(ui::VKEY_1 + i), kCmd);
    } else if (i + 1 == spaces.size()) {
      entry.command_id = IDC_SELECT_LAST_TAB;
      entry.accelerator = Key(ui::VKEY_9, kCmd);
    } else {
      // Beyond the commands, the space is named by its id and opened by RunMenuAction. Such a row
      // has no command id, so UpdateCommandEntryStates won't set its state and it is set here.
      entry.id = "space.open";
      entry.argument = space.id;
      entry.enabled = frame.has_window;
    }
    // The empty test keeps every row unchecked when no window is active.
    entry.checked = !active.empty() && space.id == active;
    items->push_back(std::move(entry));
  }
}

std::vector<ShellMenuEntry> BuildSpacesMenu(const MenuFrame& frame) {
  const bool private_space = frame.Flag(&ShellCommandState::private_space);
  // The edit and delete rows act on the active space, which has to be a library space and not the
  // private one.
  const bool may_edit = frame.has_window && !private_space;
  std::vector<ShellMenuEntry> items;
  items.push_back(MakeActionMenuEntry(T(u"New Space…", u"新建空间…"),
                                      "space.new", frame.Avail("space.new")));
  items.push_back(MakeActionMenuEntry(T(u"Edit Space…", u"编辑空间…"),
                                      "space.edit", may_edit));
  // Needs a second space, so the last one can't be deleted from here.
  items.push_back(MakeActionMenuEntry(T(u"Delete Space…", u"删除空间…"),
                                      "space.delete",
                                      may_edit && LibrarySpaces().size() > 1));
  items.push_back(MakeSeparatorEntry());
  items.push_back(MakeActionMenuEntry(T(u"Previous Space", u"上一个空间"),
                                      "space.previous", frame.has_window,
                                      "space.previous"));
  items.push_back(MakeActionMenuEntry(T(u"Next Space", u"下一个空间"),
                                      "space.next", frame.has_window,
                                      "space.next"));
  items.push_back(MakeSeparatorEntry());
  // Remembered to tell whether AppendSpaceList added a row.
  const size_t before = items.size();
  AppendSpaceList(frame, &items);
  // Without spaces the list's two separators would meet.
  if (items.size() > before) {
    items.push_back(MakeSeparatorEntry());
  }
  if (private_space) {
    items.push_back(
        MakeActionMenuEntry(T(u"Leave the Private Space", u"离开隐私空间"),
                            "private.leave", frame.has_window));
  } else {
    items.push_back(
        MakeActionMenuEntry(T(u"Enter the Private Space", u"进入隐私空间"),
                            "private.enter", frame.has_window));
  }
  // Unlike the row above it, this one works only from inside the private space.
  items.push_back(
      MakeActionMenuEntry(T(u"Clear Private Browsing…", u"清空隐私模式…"),
                          "private.clear", frame.has_window && private_space));
  items.push_back(MakeSeparatorEntry());
  items.push_back(MakeActionMenuEntry(T(u"Manage Spaces…", u"管理空间…"),
                                      "spaces.manage", frame.has_window));
  return items;
}

// Lists the active space's favorites directly in the menu and those of each other space in a
// submenu of its own, all gathered under Other Spaces.
std::vector<ShellMenuEntry> BuildFavoritesMenu(const MenuFrame& frame) {
  const bool private_space = frame.Flag(&ShellCommandState::private_space);
  const bool may_edit = frame.has_window && !private_space;
  std::vector<ShellMenuEntry> items;
  // Adding goes through the platform's bookmark command and so shows its key; removing is an
  // action with no accelerator.
  if (frame.Flag(&ShellCommandState::favorited)) {
    items.push_back(
        MakeActionMenuEntry(T(u"Remove from Favorites", u"取消收藏"),
                            "page.unfavorite", frame.Avail("page.unfavorite")));
  } else {
    items.push_back(
        MakeCommandMenuEntry(T(u"Add This Page to Favorites", u"收藏当前网页"),
                             IDC_BOOKMARK_THIS_TAB));
  }
  items.push_back(MakeActionMenuEntry(T(u"New Folder", u"新建文件夹"),
                                      "favorites.new_folder", may_edit));
  items.push_back(MakeActionMenuEntry(
      T(u"Add All Tabs to a New Folder", u"全部收藏到新文件夹"),
      "favorites.all_to_folder",
      may_edit && frame.Flag(&ShellCommandState::has_page)));
  items.push_back(MakeSeparatorEntry());
  ShellMenuEntry show = MakeActionMenuEntry(T(u"Show Favorites", u"打开收藏页"),
                                            "open.favorites", may_edit);
  // The entry runs as an action, but shows the key of the platform's bookmark manager command.
  // Only the accelerator is set; a command_id would take priority in RunEntry.
  show.accelerator = AcceleratorForBrowserCommand(IDC_SHOW_BOOKMARK_MANAGER);
  items.push_back(std::move(show));

  const std::string active = frame.ActiveSpaceId();
  std::vector<ShellMenuEntry> current;
  std::vector<ShellMenuEntry> others;
  for (const LibrarySpace& space : LibrarySpaces()) {
    std::vector<ShellMenuEntry> entries =
        BuildFavoriteMenuEntries(space.nodes, space, frame.has_window);
    // With no active space the comparison is skipped and all spaces end up in submenus.
    if (!active.empty() && space.id == active) {
      current = std::move(entries);
      continue;
    }
    ShellMenuEntry submenu = SpaceEntryBase(space);
    // A disabled row stands in for an empty list, so the submenu has something to show.
    if (entries.empty()) {
      entries.push_back(MakeActionMenuEntry(T(u"No Favorites", u"没有收藏"),
                                            "favorite.open", false));
    }
    submenu.children = std::move(entries);
    others.push_back(std::move(submenu));
  }
  // In the private space a notice takes the place of the current space's list, while the other
  // spaces are still offered below.
  if (private_space) {
    items.push_back(MakeSeparatorEntry());
    items.push_back(MakeActionMenuEntry(
        T(u"The Private Space Has No Favorites", u"隐私空间没有收藏"),
        "favorite.open", false));
  } else if (!current.empty()) {
    // Room for the favorites plus three more rows: this separator, the one before Other Spaces and
    // the Other Spaces row. With 20 favorites that is 23, so the moves below don't reallocate the
    // list.
    items.reserve(items.size() + 3 + current.size());
    items.push_back(MakeSeparatorEntry());
    for (ShellMenuEntry& entry : current) {
      items.push_back(std::move(entry));
    }
  }
  if (!others.empty()) {
    items.push_back(MakeSeparatorEntry());
    items.push_back(MakeSubmenuEntry(T(u"Other Spaces", u"其他空间"), 0,
                                     std::move(others)));
  }
  return items;
}

// One closed tab while the lists of several profiles are being merged; time is in microseconds
// since the Unix epoch, and argument is what ReopenClosedTab will read.
struct RecentlyClosedItem {
  int64_t time = 0;
  std::u16string title;
  std::string argument;
};

// Merges the closed tabs of the profiles behind the window's browsers, sorts them newest first and
// keeps the first kClosedTabCount. Precondition: window is not null.
std::vector<ShellMenuEntry> BuildClosedTabEntries(ShellMenuWindow* window) {
  std::vector<RecentlyClosedItem> items;
  std::vector<Profile*> visited;
  for (Browser* browser : window->GetBrowsers()) {
    Profile* profile = browser ? browser->profile() : nullptr;
    // Two browsers can share a profile, and visiting it twice would list its closed tabs twice.
    // Off-the-record profiles are left out, so private pages don't show up here.
    if (!profile || profile->IsOffTheRecord() ||
        std::find(visited.begin(), visited.end(), profile) != visited.end()) {
      continue;
    }
    visited.push_back(profile);
    // Asks only for an existing service, so that opening a menu doesn't create one.
    sessions::TabRestoreService* service =
        TabRestoreServiceFactory::GetForProfileIfExisting(profile);
    if (!service) {
      continue;
    }
    const std::string folder = profile->GetPath().BaseName().value();
    for (const auto& entry : service->entries()) {
      // Closed windows and groups are in the same list; this check is also what makes the cast to
      // Tab below valid.
      if (entry->type != sessions::tab_restore::TAB) {
        continue;
      }
      const auto& tab = static_cast<const sessions::tab_restore::Tab&>(*entry);
      // Also keeps last at 0 or more, which std::clamp below needs for its range.
      if (tab.navigations.empty()) {
        continue;
      }
      // The stored index is brought into range before use. With 3 navigations last is 2, so an
      // index of 5 reads entry 2 and an index of -1 reads entry 0.
      const int last = static_cast<int>(tab.navigations.size()) - 1;
      const sessions::SerializedNavigationEntry& navigation =
          tab.navigations[std::clamp(tab.current_navigation_index, 0, last)];
      RecentlyClosedItem item;
      item.time = tab.timestamp.ToDeltaSinceUnixEpoch().InMicroseconds();
      item.title =
          navigation.title().empty()
              ? base::UTF8ToUTF16(ToDisplayUrl(navigation.virtual_url()).spec())
              : navigation.title();
      // A session id has to be looked up in the service of its own profile, so the profile's
      // folder goes first: the folder Default and the id 42 give Default, a line feed, 42.
      item.argument = folder + "\n" + base::NumberToString(tab.id.id());
      items.push_back(std::move(item));
    }
  }
  // Stable, so tabs with equal times keep the order in which they were collected.
  std::stable_sort(items.begin(), items.end(),
                   [](const RecentlyClosedItem& a,
                      const RecentlyClosedItem& b) { return a.time > b.time; });
  // Cut only after sorting, so the limit takes the newest tabs over all profiles and not the first
  // profile's.
  if (items.size() > kClosedTabCount) {
    items.resize(kClosedTabCount);
  }
  std::vector<ShellMenuEntry> entries;
  for (RecentlyClosedItem& item : items) {
    ShellMenuEntry entry =
        MakeActionMenuEntry(std::move(item.title), "closed.reopen", true);
    entry.argument = std::move(item.argument);
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::vector<ShellMenuEntry> BuildHistoryMenu(const MenuFrame& frame) {
  std::vector<ShellMenuEntry> items;
  items.push_back(MakeCommandMenuEntry(T(u"Back", u"后退"), IDC_BACK));
  items.push_back(MakeCommandMenuEntry(T(u"Forward", u"前进"), IDC_FORWARD));
  items.push_back(MakeSeparatorEntry());
  items.push_back(MakeCommandMenuEntry(
      T(u"Reopen Closed Tab", u"重新打开关闭的标签页"), IDC_RESTORE_TAB));
  // Closed tabs of ordinary profiles are not shown while the window is in its private space. The
  // has_window test covers the pointer passed to BuildClosedTabEntries.
  if (frame.state && frame.has_window && !frame.state->private_space) {
    for (ShellMenuEntry& entry : BuildClosedTabEntries(frame.window)) {
      items.push_back(std::move(entry));
    }
  }
  items.push_back(MakeSeparatorEntry());
  ShellMenuEntry all =
      MakeActionMenuEntry(T(u"Show All History", u"显示全部浏览历史"),
                          "open.footprints", frame.has_window);
  // As with Show Favorites, only the key is borrowed from the platform command; the entry opens
  // the internal page.
  all.accelerator = AcceleratorForBrowserCommand(IDC_SHOW_HISTORY);
  items.push_back(std::move(all));
  items.push_back(
      MakeCommandMenuEntry(T(u"Delete Recent History…", u"删除最近的记录…"),
                           IDC_CLEAR_BROWSING_DATA));
  return items;
}

bool DockListsSpaces() {
  PrefService* local_state =
      g_browser_process ? g_browser_process->local_state() : nullptr;
  // Looked up first because GetBoolean expects a registered preference.
  if (!local_state || !local_state->FindPreference(prefs::kDockSpaces)) {
    // The preference's default.
    return true;
  }
  return local_state->GetBoolean(prefs::kDockSpaces);
}

// Needs no MenuFrame, as the Dock menu has to work without an active window.
std::vector<ShellMenuEntry> BuildDockMenu() {
  std::vector<ShellMenuEntry> items;
  ShellMenuEntry new_window =
      MakeCommandMenuEntry(T(u"New Window", u"新窗口"), IDC_NEW_WINDOW);
  // MakeCommandMenuEntry filled in the platform's key; it is cleared again so the Dock rows show
  // none.
  new_window.accelerator = ui::Accelerator();
  items.push_back(std::move(new_window));
  ShellMenuEntry new_private = MakeCommandMenuEntry(
      T(u"New Private Window", u"新隐私窗口"), IDC_NEW_INCOGNITO_WINDOW);
  new_private.accelerator = ui::Accelerator();
  items.push_back(std::move(new_private));
  const std::vector<LibrarySpace>& spaces = LibrarySpaces();
  // Returning here also avoids a separator with nothing below it.
  if (!DockListsSpaces() || spaces.empty()) {
    return items;
  }
  items.push_back(MakeSeparatorEntry());
  for (size_t i = 0; i < spaces.size() && i < kDockSpaceCount; ++i) {
    ShellMenuEntry entry = SpaceEntryBase(spaces[i]);
    // RunEntry handles this id before it looks for a window, so a space can be opened when none is
    // active.
    entry.id = "dock.space";
    entry.argument = spaces[i].id;
    items.push_back(std::move(entry));
  }
  return items;
}

// Names the toggles as a whole where the entries are listed outside a menu.
void SetSheetTitles(std::vector<ShellMenuEntry>* items) {
  // Walks only the list it gets, not the children. It matches by command id or by id, so a toggle
  // whose identifier changes has to be changed here as well.
  for (ShellMenuEntry& entry : *items) {
    if (entry.command_id == IDC_SHOW_BOOKMARK_BAR) {
      entry.sheet_title = T(u"Pin or Unpin Sidebar", u"固定或取消固定侧栏");
    } else if (entry.id == "bar.toggle") {
      entry.sheet_title = T(u"Hide or Show Toolbar", u"隐藏或显示顶栏");
    } else if (entry.command_id == IDC_SHOW_TEMPORARY_BOX) {
      entry.sheet_title =
          T(u"Show or Minimize Temporary Box", u"展开或最小化临时浮层");
    } else if (entry.command_id == IDC_NEW_SPLIT_TAB) {
      entry.sheet_title = T(u"Split View; Focus the Other Pane in a Split",
                            u"分屏；已分屏时切换到另一格");
    } else if (entry.id == "page.pip") {
      entry.sheet_title =
          T(u"Picture in Picture (Again to Exit)", u"画中画（再按一次退出）");
    } else if (entry.id == "sys:fullscreen") {
      entry.sheet_title = T(u"Enter or Exit Full Screen", u"进入或退出全屏");
    } else if (entry.command_id == IDC_BOOKMARK_THIS_TAB) {
      entry.sheet_title = T(u"Add This Page to Favorites", u"收藏当前网页");
    }
  }
}

// The parts of an argument split at line feeds, empty parts kept.
std::vector<std::string> SplitArgument(const std::string& argument) {
  // An empty argument gives one empty part, and a, two line feeds, b give three parts with an
  // empty middle. Callers rely on this to reject anything that isn't exactly two parts.
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t end = argument.find('\n', start);
    if (end == std::string::npos) {
      parts.push_back(argument.substr(start));
      return parts;
    }
    parts.push_back(argument.substr(start, end - start));
    start = end + 1;
  }
}

// Compares pointers without reading through browser, so it can be asked about one that may be gone
// by now.
bool HoldsBrowser(ShellMenuWindow* window, Browser* browser) {
  std::vector<Browser*> browsers = window->GetBrowsers();
  return std::find(browsers.begin(), browsers.end(), browser) != browsers.end();
}

// Expects the argument written by BuildFavoriteMenuEntries: the space id, a line feed, the node
// id.
void RunFavoriteEntry(ShellMenuWindow* window, const ShellMenuEntry& entry) {
  std::vector<std::string> parts = SplitArgument(entry.argument);
  if (parts.size() != 2) {
    return;
  }
  // The row command runs in the window's current space, so the favorite's own space has to be
  // active first.
  if (parts[0] != window->GetActiveSpaceId()) {
    window->SwitchToSpace(parts[0]);
  }
  const bool open_all = entry.id == "favorite.open_all";
  ShellMenuTarget target;
  target.kind = 0;
  target.row.kind = open_all ? 2 : 0;
  target.row.title = entry.title;
  target.row.entry_id = parts[1];
  window->RunMenuCommand(target, open_all ? "folder.open_all" : "row.open",
                         std::string());
}

// Takes the argument written by BuildClosedTabEntries. The menu may be older than the window's
// present state, so the browser, the active space and the restore service are all looked up again,
// and a failed step ends the call without restoring.
void ReopenClosedTab(ShellMenuWindow* window, const std::string& argument) {
  std::vector<std::string> parts = SplitArgument(argument);
  int id = 0;
  // Rejects an argument with other than two parts or with an id that isn't a plain number.
  if (parts.size() != 2 || !ParseMenuNumber(parts[1], &id)) {
    return;
  }
  const std::string& folder = parts[0];
  // The first browser of the window whose regular profile has this folder name.
  Browser* target = nullptr;
  for (Browser* browser : window->GetBrowsers()) {
    Profile* profile = browser ? browser->profile() : nullptr;
    if (profile && !profile->IsOffTheRecord() &&
        profile->GetPath().BaseName().value() == folder) {
      target = browser;
      break;
    }
  }
  if (!target) {
    return;
  }
  // The tab should reopen in its own profile. When another browser is active, the first space with
  // that profile is made active, and the restore goes ahead only if this really brought the target
  // to the front.
  if (target != window->GetActiveBrowser()) {
    std::string space_id;
    for (const LibrarySpace& space : LibrarySpaces()) {
      if (space.profile == folder) {
        // A copy: switching may change the library's spaces.
        space_id = space.id;
        break;
      }
    }
    if (!space_id.empty()) {
      window->SwitchToSpace(space_id);
    }
    // The switch may have changed the window's browsers.
    if (target != window->GetActiveBrowser() || !HoldsBrowser(window, target)) {
      return;
    }
  }
  sessions::TabRestoreService* service =
      TabRestoreServiceFactory::GetForProfileIfExisting(target->profile());
  if (!service) {
    return;
  }
  // ParseMenuNumber lets 0 through, but a SessionID is valid only when positive, so 0 is passed as
  // the invalid id.
  service->RestoreEntryById(
      target->live_tab_context(),
      id > 0 ? SessionID::FromSerializedValue(id) : SessionID::InvalidValue());
}

// Takes the ids set by BuildEditMenuEntries; an id it doesn't know does nothing.
void RunEditCommand(content::WebContents* contents, const std::string& id) {
  if (id == "edit.undo") {
    contents->Undo();
  } else if (id == "edit.redo") {
    contents->Redo();
  } else if (id == "edit.cut") {
    contents->Cut();
  } else if (id == "edit.copy") {
    contents->Copy();
  } else if (id == "edit.paste") {
    contents->Paste();
  } else if (id == "edit.select_all") {
    contents->SelectAll();
  }
}

// Runs the entries the menu handles itself; false for the others.
bool RunMenuAction(ShellMenuWindow* window, const ShellMenuEntry& entry) {
  const std::string& id = entry.id;
  if (id == "tab.show") {
    int tab_id = 0;
    // A text that isn't a number changes nothing, but the entry still counts as handled, so
    // RunEntry doesn't pass it on.
    if (ParseMenuNumber(entry.argument, &tab_id)) {
      window->GoToTab(tab_id);
    }
  } else if (id == "space.open") {
    window->SwitchToSpace(entry.argument);
  } else if (id == "spaces.manage") {
    window->OpenInternalPage("settings", "/spaces");
  } else if (id == "shortcuts.show") {
    window->OpenInternalPage("settings", "/shortcuts");
  } else if (id == "welcome.show") {
    window->ShowWelcome();
  } else if (id.starts_with("open.")) {
    // The rest of the id after the five characters of open. is the page name: open.version opens
    // the page version at the path /. The ids favorite.open and space.open don't begin with this
    // prefix, so they are not caught here.
    window->OpenInternalPage(id.substr(5), "/");
  } else if (id == "favorite.open" || id == "favorite.open_all") {
    RunFavoriteEntry(window, entry);
  } else if (id == "closed.reopen") {
    ReopenClosedTab(window, entry.argument);
  } else if (id == "space.edit" || id == "space.delete") {
    // The entry has no argument: the space is the one that is active when the entry runs, not the
    // one at the time the menu was built.
    ShellMenuTarget target;
    target.kind = 5;
    target.row.kind = 1;
    target.id = window->GetActiveSpaceId();
    window->RunMenuCommand(target, id, std::string());
  } else if (id == "favorites.all_to_folder") {
    window->BoxPagesToFolder();
  } else if (id == "favorites.new_folder") {
    ShellMenuTarget target;
    target.kind = 4;
    target.row.kind = 1;
    window->RunMenuCommand(target, "folder.new", std::string());
  } else if (id == "split.swap") {
    ShellRow row;
    row.kind = 1;
    // Names the swap by the tab that commands act on now; no tab id is kept in the entry.
    row.tab_id = window->CommandTargetTabId();
    window->ApplyRowAction(row, 2);
  } else if (id == "devices.toggle") {
    window->ToggleDeviceLayer();
  } else if (id == "private.clear") {
    window->ConfirmClearPrivateBrowsing();
  } else {
    // RunEntry goes on to the shortcut table and then to the shell commands.
    return false;
  }
  return true;
}

// Moves the first entry with `command_id` out of `entries`, with the
// mnemonic; false when there is none.
bool TakeCommandEntry(std::vector<ShellMenuEntry>* entries,
                      int command_id,
                      char16_t mnemonic,
                      std::vector<ShellMenuEntry>* to) {
  // Looks at the top level of the list only, not into submenus.
  auto it = std::find_if(entries->begin(), entries->end(),
                         [command_id](const ShellMenuEntry& entry) {
                           return entry.command_id == command_id;
                         });
  if (it == entries->end()) {
    return false;
  }
  it->mnemonic = mnemonic;
  to->push_back(std::move(*it));
  // Removes the emptied element, so the entry isn't left behind as a blank row in its old list.
  entries->erase(it);
  return true;
}

ShellMenuEntry WithMnemonic(ShellMenuEntry entry, char16_t mnemonic) {
  entry.mnemonic = mnemonic;
  return entry;
}

}  // namespace

ShellMainMenu::ShellMainMenu() = default;
ShellMainMenu::~ShellMainMenu() = default;

// The ids are the keys that MenuItems takes. The exception is edit, for which it has no builder;
// AllMenus fills that submenu from BuildEditMenuEntries.
std::vector<ShellTopMenu> ShellMainMenu::TopMenus() {
  return {
      {"app", u"Halvex"},
      {"file", T(u"File", u"文件")},
      {"edit", T(u"Edit", u"编辑")},
      {"view", T(u"View", u"显示")},
      {"spaces", T(u"Spaces", u"空间")},
      {"tabs", T(u"Tabs", u"标签页")},
      {"favorites", T(u"Favorites", u"收藏")},
      {"history", T(u"History", u"历史")},
      {"develop", T(u"Develop", u"开发")},
      {"window", T(u"Window", u"窗口")},
      {"help", T(u"Help", u"帮助")},
  };
}

// Returns the entries of one top menu, or of the Dock menu for the id dock. An unknown id gives an
// empty list. The list reflects the moment of the call, so ask again when the window or its state
// changes.
std::vector<ShellMenuEntry> ShellMainMenu::MenuItems(
    const std::string& top_id) {
  using Builder = std::vector<ShellMenuEntry> (*)(const MenuFrame&);
  static constexpr std::pair<std::string_view, Builder> kBuilders[] = {
      {"app", &BuildAppMenu},
      {"file", &BuildFileMenu},
      {"view", &BuildViewMenu},
      {"develop", &BuildDevelopMenu},
      {"window", &BuildWindowMenu},
      {"help", &BuildHelpMenu},
      {"tabs", &BuildTabsMenu},
      {"spaces", &BuildSpacesMenu},
      {"favorites", &BuildFavoritesMenu},
      {"history", &BuildHistoryMenu},
  };
  std::vector<ShellMenuEntry> items;
  if (top_id == "dock") {
    items = BuildDockMenu();
  } else {
    auto it = std::find_if(
        std::begin(kBuilders), std::end(kBuilders),
        [&top_id](const auto& builder) { return builder.first == top_id; });
    if (it == std::end(kBuilders)) {
      return items;
    }
    // Made only after the id has matched, since it looks for the active window and builds its
    // whole command state.
    MenuFrame frame;
    items = it->second(frame);
  }
  SetSheetTitles(&items);
  return items;
}

// Runs one entry by the first rule that fits: Dock space, system entry, platform command, edit
// command, menu action, shortcut, shell command. The order matters, because an entry with both a
// command_id and an id runs as the command.
void ShellMainMenu::RunEntry(const ShellMenuEntry& entry) {
  if (entry.id == "dock.space") {
    OpenDockSpace(entry.argument);
    return;
  }
  ShellMenuWindow* window = FindActiveMainWindow();
  // The enabled flag is from the time the menu was built; the window is looked up now, so a menu
  // left open can't act on one that has closed.
  if (!window || window->IsPopup() || !entry.enabled) {
    return;
  }
  // The native menu carries these out itself; without this they would go on to RunShellCommand as
  // unknown ids.
  if (entry.id.starts_with("sys:")) {
    return;
  }
  if (entry.command_id != 0) {
    window->RunPlatformCommand(window->GetActiveBrowser(), entry.command_id);
    return;
  }
  if (entry.id.starts_with("edit.")) {
    // With no page there is nothing to edit, and the entry goes on through the steps below.
    if (content::WebContents* contents = window->ActiveWebContents()) {
      RunEditCommand(contents, entry.id);
      return;
    }
  }
  if (RunMenuAction(window, entry)) {
    return;
  }
  if (window->RunShortcut(entry.id)) {
    return;
  }
  // Last step: the id is taken as a shell command, with the argument from the entry and the tab
  // that commands act on at this moment.
  ShellCommandResult result;
  result.kind = kCommandResultCommand;
  result.command = entry.id;
  result.argument = entry.argument;
  result.tab_id = window->CommandTargetTabId();
  window->RunShellCommand(result);
}

// Builds the whole menu tree for a single menu button. The three commands for new tabs and windows
// are lifted to the top, and what the app and window menus hold on macOS is spread over View, Help
// and the end of the list.
std::vector<ShellMenuEntry> ShellMainMenu::AllMenus() {
  ShellMenuWindow* window = FindActiveMainWindow();
  const bool has_window = window && !window->IsPopup();
  std::vector<ShellMenuEntry> result;

  std::vector<ShellMenuEntry> file = MenuItems("file");
  // With these three gone, the File list begins with a separator; StripNativeOnlyEntries removes
  // it at the end.
  TakeCommandEntry(&file, IDC_NEW_TAB, u'T', &result);
  TakeCommandEntry(&file, IDC_NEW_WINDOW, u'N', &result);
  TakeCommandEntry(&file, IDC_NEW_INCOGNITO_WINDOW, u'I', &result);
  result.push_back(MakeSeparatorEntry());
  result.push_back(
      MakeSubmenuEntry(T(u"File", u"文件"), u'F', std::move(file)));
  result.push_back(
      MakeSubmenuEntry(T(u"Edit", u"编辑"), u'E', BuildEditMenuEntries()));

  std::vector<ShellMenuEntry> view = MenuItems("view");
  for (ShellMenuEntry& entry : view) {
    // Has to happen before StripNativeOnlyEntries, which drops ids with the sys: prefix. The title
    // and sheet title are kept, so the row still says whether it enters or leaves full screen.
    if (entry.id == "sys:fullscreen") {
      ShellMenuEntry full_screen;
      full_screen.title = entry.title;
      full_screen.sheet_title = entry.sheet_title;
      full_screen.command_id = IDC_FULLSCREEN;
      full_screen.accelerator = AcceleratorForBrowserCommand(IDC_FULLSCREEN);
      entry = std::move(full_screen);
    }
  }
  view.push_back(MakeSeparatorEntry());
  // Copies just the two focus entries, as the rest of the window menu is either system entries or
  // added elsewhere.
  for (const ShellMenuEntry& entry : MenuItems("window")) {
    if (entry.command_id == IDC_FOCUS_NEXT_PANE ||
        entry.command_id == IDC_FOCUS_PREVIOUS_PANE) {
      view.push_back(entry);
    }
  }
  result.push_back(
      MakeSubmenuEntry(T(u"View", u"显示"), u'V', std::move(view)));

  result.push_back(
      MakeSubmenuEntry(T(u"Spaces", u"空间"), u'P', MenuItems("spaces")));
  result.push_back(
      MakeSubmenuEntry(T(u"Tabs", u"标签页"), u'B', MenuItems("tabs")));
  result.push_back(
      MakeSubmenuEntry(T(u"Favorites", u"收藏"), u'A', MenuItems("favorites")));
  result.push_back(
      MakeSubmenuEntry(T(u"History", u"历史"), u'Y', MenuItems("history")));
  result.push_back(
      MakeSubmenuEntry(T(u"Develop", u"开发"), u'D', MenuItems("develop")));

  std::vector<ShellMenuEntry> help = MenuItems("help");
  help.push_back(MakeSeparatorEntry());
  // The explicit Shift-Escape takes the place of the platform lookup in MakeCommandMenuEntry.
  help.push_back(MakeCommandMenuEntry(T(u"Task Manager", u"任务管理器"),
                                      IDC_TASK_MANAGER,
                                      Key(ui::VKEY_ESCAPE, kShift)));
  help.push_back(MakeSeparatorEntry());
  // The app menu isn't part of this tree, so its About entry goes under Help, and Settings,
  // Extensions and Sites go to the top level below.
  help.push_back(MakeActionMenuEntry(T(u"About Halvex", u"关于 Halvex"),
                                     "open.version", has_window));
  result.push_back(
      MakeSubmenuEntry(T(u"Help", u"帮助"), u'H', std::move(help)));

  result.push_back(MakeSeparatorEntry());
  result.push_back(
      WithMnemonic(MakeActionMenuEntry(T(u"Settings", u"设置"), "open.settings",
                                       has_window, "open.settings"),
                   u'S'));
  result.push_back(
      WithMnemonic(MakeActionMenuEntry(T(u"Extensions", u"扩展"),
                                       "open.extensions", has_window),
                   u'O'));
  result.push_back(WithMnemonic(
      MakeActionMenuEntry(T(u"Sites", u"网站"), "open.sites", has_window),
      u'W'));
  result.push_back(MakeSeparatorEntry());
  ShellMenuEntry exit = MakeCommandMenuEntry(T(u"Exit", u"退出"), IDC_EXIT);
  // Clears the key that the platform lookup may have given the entry.
  exit.accelerator = ui::Accelerator();
  result.push_back(WithMnemonic(std::move(exit), u'X'));

  // Runs on the finished tree, since the separators to drop depend on which entries are left next
  // to each other.
  StripNativeOnlyEntries(&result);
  // For a popup or no window a null pointer is passed, which disables the entries that have a
  // command id.
  UpdateCommandEntryStates(&result, has_window ? window : nullptr);
  return result;
}

void InstallShellMainMenu() {
  InstallMacMainMenu(GetShellMainMenuSource());
}

// Made on the first call and not deleted, so the pointer that InstallMacMainMenu gets stays valid
// until the process ends.
ShellMainMenuSource* GetShellMainMenuSource() {
  static ShellMainMenu* const instance = new ShellMainMenu();
  return instance;
}

// Null when no main window is active, for example while another application is in front. The
// result can be a popup, so callers check IsPopup themselves; a window without an active browser
// is skipped, and RunEntry relies on that.
ShellMenuWindow* FindActiveMainWindow() {
  for (ShellMenuWindow* window : ShellMenuWindows::Get()->GetMainWindows()) {
    if (window && window->IsWidgetActive() && window->GetActiveBrowser()) {
      return window;
    }
  }
  return nullptr;
}

// An accelerator without a key means look it up, not show none. A caller that wants a row without
// a key has to clear it afterwards, as the Dock menu and Exit do.
ShellMenuEntry MakeCommandMenuEntry(std::u16string title,
                                    int command_id,
                                    const ui::Accelerator& accelerator) {
  ShellMenuEntry entry;
  entry.title = std::move(title);
  entry.command_id = command_id;
  entry.accelerator = accelerator.key_code() != ui::VKEY_UNKNOWN
                          ? accelerator
                          : AcceleratorForBrowserCommand(command_id);
  return entry;
}

ShellMenuEntry MakeActionMenuEntry(std::u16string title,
                                   std::string id,
                                   bool enabled,
                                   std::string_view shortcut_id) {
  ShellMenuEntry entry;
  entry.title = std::move(title);
  entry.id = std::move(id);
  entry.enabled = enabled;
  // Without a shortcut id the entry keeps an empty accelerator; no lookup by the action's own id
  // is made.
  if (!shortcut_id.empty()) {
    entry.accelerator = ShortcutAcceleratorForCommand(shortcut_id);
  }
  return entry;
}

// Callers pass 0 for a submenu without a mnemonic. The children are moved in, and enabled keeps
// its default, so a caller that needs it off sets it on the result.
ShellMenuEntry MakeSubmenuEntry(std::u16string title,
                                char16_t mnemonic,
                                std::vector<ShellMenuEntry> children) {
  ShellMenuEntry entry;
  entry.title = std::move(title);
  entry.mnemonic = mnemonic;
  entry.children = std::move(children);
  return entry;
}

ShellMenuEntry MakeSystemMenuEntry(std::u16string title,
                                   std::string_view name,
                                   const ui::Accelerator& accelerator) {
  ShellMenuEntry entry;
  entry.title = std::move(title);
  // The prefix marks the entry as one for the native menu: RunEntry does nothing with it and
  // StripNativeOnlyEntries removes it.
  entry.id = "sys:" + std::string(name);
  entry.accelerator = accelerator;
  return entry;
}

ShellMenuEntry MakeSeparatorEntry() {
  ShellMenuEntry entry;
  entry.kind = ShellMenuEntry::kSeparator;
  return entry;
}

void AppendMenuEntry(std::vector<ShellMenuEntry>* list,
                     const ShellMenuEntry& entry) {
  list->push_back(entry);
}

// Turns a tree of favorites into entries in the same order, calling itself for each folder. The
// space is passed down unchanged, because each argument names it together with the node.
std::vector<ShellMenuEntry> BuildFavoriteMenuEntries(
    const std::vector<LibraryNode>& nodes,
    const LibrarySpace& space,
    bool enabled) {
  std::vector<ShellMenuEntry> entries;
  entries.reserve(nodes.size());
  for (const LibraryNode& node : nodes) {
    ShellMenuEntry entry;
    // An untitled node shows its address in display form instead of a blank row.
    entry.title = node.title.empty()
                      ? base::UTF8ToUTF16(ToDisplayUrl(node.url).spec())
                      : node.title;
    entry.enabled = enabled;
    entry.argument.reserve(space.id.size() + 1 + node.id.size());
    // For a space s1 and a node n7 this is s1, a line feed, n7, which RunFavoriteEntry splits
    // again.
    entry.argument.append(space.id).append(1, '\n').append(node.id);
    if (node.is_folder()) {
      entry.children = BuildFavoriteMenuEntries(node.children, space, enabled);
      // A folder never stays without children: an empty one gets a disabled row, another gets a
      // separator and Open All after its contents. The folder entry itself has no id, as it only
      // opens its submenu.
      if (entry.children.empty()) {
        entry.children.push_back(MakeActionMenuEntry(
            T(u"Empty Folder", u"空文件夹"), "favorite.open_all", false));
      } else {
        entry.children.push_back(MakeSeparatorEntry());
        ShellMenuEntry open_all = MakeActionMenuEntry(
            T(u"Open All", u"全部打开"), "favorite.open_all", enabled);
        // A copy, since the folder's own entry keeps its argument.
        open_all.argument = entry.argument;
        entry.children.push_back(std::move(open_all));
      }
    } else {
      entry.id = "favorite.open";
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

// Picks one key for a command that may have several. The first mapping is held, and a later one
// replaces it only when the held one has no modifier and the new one has. For F5, Ctrl-R,
// Ctrl-Shift-R in this order, F5 is held first, Ctrl-R replaces it and Ctrl-Shift-R is passed
// over. Without a mapping the result is an empty accelerator.
ui::Accelerator AcceleratorFromMappings(
    int command_id,
    const std::vector<AcceleratorMapping>& mappings) {
  ui::Accelerator held;
  bool found = false;
  for (const AcceleratorMapping& mapping : mappings) {
    if (mapping.command_id != command_id) {
      continue;
    }
    if (!found || (held.modifiers() == 0 && mapping.modifiers != 0)) {
      held = ui::Accelerator(mapping.keycode, mapping.modifiers);
      found = true;
    }
  }
  return held;
}

// The macOS default for the command comes first; the general accelerator list is used only when
// there is none.
ui::Accelerator AcceleratorForBrowserCommand(int command_id) {
  ui::Accelerator accelerator;
  if (GetDefaultMacAcceleratorForCommandId(command_id, &accelerator)) {
    return accelerator;
  }
  return AcceleratorFromMappings(command_id, GetAcceleratorList());
}

// Brings a space to the front by the least change that works: a window already showing it, then
// the window activated last, then a new window. An unknown space id, perhaps from an older Dock
// menu, does nothing.
void OpenDockSpace(const std::string& space_id) {
  ShellMenuWindows* windows = ShellMenuWindows::Get();
  LibraryModel* library = windows->GetLibrary();
  const LibrarySpace* space = library ? library->FindSpace(space_id) : nullptr;
  if (!space) {
    return;
  }
  std::vector<ShellMenuWindow*> candidates;
  // Windows count here even when none is active, unlike in FindActiveMainWindow, because a Dock
  // click can come while another application is in front.
  for (ShellMenuWindow* window : windows->GetMainWindowsWithBrowsers()) {
    if (window && !window->IsPopup()) {
      candidates.push_back(window);
    }
  }
  for (ShellMenuWindow* window : candidates) {
    if (window->GetActiveSpaceId() == space_id) {
      window->Activate();
      return;
    }
  }
  ShellMenuWindow* latest = nullptr;
  for (ShellMenuWindow* window : candidates) {
    // A window in private mode is not switched to another space. When two times are equal, the
    // later window in the list wins because of the >=.
    if (!window->IsPrivateMode() &&
        (!latest ||
         window->GetLastActivationTime() >= latest->GetLastActivationTime())) {
      latest = window;
    }
  }
  if (latest) {
    latest->Activate();
    latest->SwitchToSpace(space_id);
    return;
  }
  ProfileManager* manager =
      g_browser_process ? g_browser_process->profile_manager() : nullptr;
  // A new window needs a profile directory to load; without one the click does nothing.
  if (!manager || space->profile.empty()) {
    return;
  }
  const base::FilePath path = manager->user_data_dir().Append(space->profile);
  // A profile that is already loaded opens its window at once, without the asynchronous path
  // below.
  if (Profile* profile = manager->GetProfileByPath(path)) {
    windows->OpenNewWindow(profile, space_id);
    return;
  }
  // The callback gets the space's id and not the space pointer, which belongs to the library and
  // might not last until the profile has loaded.
  manager->CreateProfileAsync(
      path, base::BindOnce(
                [](const std::string& space_id, Profile* profile) {
                  if (!profile) {
                    return;
                  }
                  // The space, the windows and the library may have changed
                  // while the profile loaded.
                  ShellMenuWindows* windows = ShellMenuWindows::Get();
                  LibraryModel* library = windows->GetLibrary();
                  if (!library || !library->FindSpace(space_id)) {
                    return;
                  }
                  windows->OpenNewWindow(profile, space_id);
                },
                space_id));
}

// Edit rows work on the page itself and are enabled by one test, that a main window has a page.
// They have no command id, so UpdateCommandEntryStates leaves that state alone, while the three
// Find rows are platform commands and get theirs from it.
std::vector<ShellMenuEntry> BuildEditMenuEntries() {
  ShellMenuWindow* window = FindActiveMainWindow();
  const bool enabled =
      window && !window->IsPopup() && window->ActiveWebContents();
  std::vector<ShellMenuEntry> items;
  auto edit = [&](std::u16string title, const char* id, ui::KeyboardCode key) {
    ShellMenuEntry entry = MakeActionMenuEntry(std::move(title), id, enabled);
    // Ctrl is set by hand, as no shortcut id is passed for these ids.
    entry.accelerator = Key(key, kCtrl);
    items.push_back(std::move(entry));
  };
  edit(T(u"Undo", u"撤销"), "edit.undo", ui::VKEY_Z);
  edit(T(u"Redo", u"重做"), "edit.redo", ui::VKEY_Y);
  items.push_back(MakeSeparatorEntry());
  edit(T(u"Cut", u"剪切"), "edit.cut", ui::VKEY_X);
  edit(T(u"Copy", u"复制"), "edit.copy", ui::VKEY_C);
  edit(T(u"Paste", u"粘贴"), "edit.paste", ui::VKEY_V);
  edit(T(u"Select All", u"全选"), "edit.select_all", ui::VKEY_A);
  items.push_back(MakeSeparatorEntry());
  items.push_back(MakeCommandMenuEntry(T(u"Find…", u"查找…"), IDC_FIND));
  items.push_back(
      MakeCommandMenuEntry(T(u"Find Next", u"查找下一个"), IDC_FIND_NEXT));
  items.push_back(MakeCommandMenuEntry(T(u"Find Previous", u"查找上一个"),
                                       IDC_FIND_PREVIOUS));
  return items;
}

// Removes entries that only a native macOS menu can run and tidies the separators this leaves. A
// list of separator, A, separator, system entry, separator, B, separator becomes A, separator, B.
// Submenus get the same treatment, but one that ends up empty stays in its parent.
void StripNativeOnlyEntries(std::vector<ShellMenuEntry>* entries) {
  std::vector<ShellMenuEntry> rebuilt;
  rebuilt.reserve(entries->size());
  for (ShellMenuEntry& entry : *entries) {
    if (entry.id.starts_with("sys:") ||
        entry.command_id == IDC_TOGGLE_JAVASCRIPT_APPLE_EVENTS) {
      continue;
    }
    entry.alternate = false;
    StripNativeOnlyEntries(&entry.children);
    // Compares with the last entry kept, not the last one read, so separators on either side of a
    // removed entry count as neighbours.
    if (entry.kind == ShellMenuEntry::kSeparator &&
        (rebuilt.empty() ||
         rebuilt.back().kind == ShellMenuEntry::kSeparator)) {
      continue;
    }
    rebuilt.push_back(std::move(entry));
  }
  // One pop is enough, because the loop doesn't let two separators in a row through.
  if (!rebuilt.empty() && rebuilt.back().kind == ShellMenuEntry::kSeparator) {
    rebuilt.pop_back();
  }
  *entries = std::move(rebuilt);
}

// Sets the state of platform commands throughout the tree, submenus included. Entries without a
// command id keep the state their builder gave them.
void UpdateCommandEntryStates(std::vector<ShellMenuEntry>* entries,
                              ShellMenuWindow* window) {
  for (ShellMenuEntry& entry : *entries) {
    if (entry.command_id != 0) {
      entry.enabled = window && window->IsCommandEnabled(entry.command_id);
    }
    UpdateCommandEntryStates(&entry.children, window);
  }
}

// Returns the first character as a reader sees it, which may take several UTF-16 units. Work gives
// W; an e followed by a combining accent gives both units, because the second isn't ASCII and the
// short path below is skipped. An empty name gives a dot.
std::u16string SpaceBadge(const std::u16string& name) {
  if (name.empty()) {
    return u"·";
  }
  // An ASCII unit followed by another ASCII unit (or nothing) is a whole
  // character by itself, except a carriage return before a line feed.
  if (name[0] < 0x80 && (name.size() == 1 || name[1] < 0x80) &&
      !(name[0] == u'\r' && name.size() > 1 && name[1] == u'\n')) {
    return name.substr(0, 1);
  }
  // Menus are built on the UI thread only; the prototype is cloned, which is
  // far cheaper than making a character iterator each time.
  static icu::BreakIterator* const prototype = [] {
    UErrorCode status = U_ZERO_ERROR;
    icu::BreakIterator* iterator = icu::BreakIterator::createCharacterInstance(
        icu::Locale::getRoot(), status);
    // A failure is remembered too: the prototype then stays null, and later calls use the first
    // unit.
    return U_SUCCESS(status) ? iterator : nullptr;
  }();
  std::unique_ptr<icu::BreakIterator> characters(prototype ? prototype->clone()
                                                           : nullptr);
  if (!characters) {
    return name.substr(0, 1);
  }
  // This constructor makes the text refer to name's buffer without copying it, so name has to stay
  // unchanged while the iterator is in use.
  const icu::UnicodeString text(false, name.data(),
                                static_cast<int32_t>(name.size()));
  characters->setText(text);
  // The first boundary after position 0, which is the length of the first character: a flag emoji
  // made of four units gives 4. ICU reports no boundary as a negative value, which the next check
  // catches.
  const int32_t end = characters->following(0);
  if (end <= 0) {
    return name.substr(0, 1);
  }
  return name.substr(0, static_cast<size_t>(end));
}

// Accepts just the plain decimal form of 0 to INT_MAX: 0 and 42 pass, while 007, -1, +5 and an
// empty text fail. On failure *number is left as it was.
bool ParseMenuNumber(std::string_view text, int* number) {
  // INT_MAX, 2147483647, has ten digits, so a longer text can't be valid. The largest ten-digit
  // value, 9999999999, still fits in int64_t, so the loop can't overflow before the range check.
  if (text.empty() || text.size() > 10 || (text.size() > 1 && text[0] == '0')) {
    return false;
  }
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') {
      return false;
    }
    value = value * 10 + (c - '0');
  }
  if (value > INT_MAX) {
    return false;
  }
  *number = static_cast<int>(value);
  return true;
}

}  // namespace halvex

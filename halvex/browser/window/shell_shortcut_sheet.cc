/*
 * Builds the keyboard shortcuts sheet out of the application menus, so that it follows them.
 * BuildShortcutSections turns the menus into MenuGroups, taken from the menu bar on macOS and from
 * the whole-menu list elsewhere; MenuSection makes rows of each group, and FixedSections adds the
 * keys that belong to no menu. EntryKeys chooses the keys of a row from the shortcut table, the
 * platform's accelerators or the entry itself. The |mac| flag is handed down through these steps,
 * so either form can be built on any platform.
 */
#include "halvex/browser/window/shell_shortcut_sheet.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "chrome/browser/ui/accelerator_table.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/window/shell_command_table.h"
#include "halvex/browser/window/shell_main_menu.h"
#include "halvex/browser/window/shell_shortcuts.h"
#include "ui/events/event_constants.h"

namespace halvex {

namespace {

std::u16string T(std::u16string_view english, std::u16string_view chinese) {
  return Localized(english, chinese);
}

struct MenuGroup {
  // Set for the menu bar's menus only. Groups from the whole-menu list leave it empty, and
  // MenuSection has to know them by title.
  std::string id;
  std::u16string title;
  std::vector<ShellMenuEntry> entries;
};

// Entries that stand for things of the moment, not for keys.
bool IsListedThing(const std::string& id) {
  return id == "tab.show" || id == "favorite.open" ||
         id == "favorite.open_all" || id == "closed.reopen" ||
         id == "space.open";
}

bool IsFunctionKey(ui::KeyboardCode code) {
  // F1 to F24 have consecutive key codes, so a range test is enough.
  return code >= ui::VKEY_F1 && code <= ui::VKEY_F24;
}

// Whether a registrable binding of the set in force has this accelerator.
bool IsShortcutTableKey(const ui::Accelerator& accelerator, bool mac) {
  for (const ShellShortcut& row : GetShellShortcuts()) {
    // The flag is inverted: true asks for the bindings used outside macOS.
    for (const ShellShortcutBinding& binding : ShortcutBindings(row, !mac)) {
      if (binding.no_accelerator == 0 &&
          ShortcutBindingToAccelerator(binding) == accelerator) {
        return true;
      }
    }
  }
  return false;
}

// The platform accelerators of the entry's command other than its own,
// its own first when the platform lists it.
std::vector<ui::Accelerator> PlatformAccelerators(const ShellMenuEntry& entry,
                                                  bool mac) {
  std::vector<ui::Accelerator> collected;
  bool own_found = false;
  for (const AcceleratorMapping& mapping : GetAcceleratorList()) {
    if (mapping.command_id != entry.command_id) {
      continue;
    }
    const ui::Accelerator accelerator(mapping.keycode, mapping.modifiers);
    // The own key is only noted here and put in front after the loop, so it leads wherever the
    // platform lists it: Reload gives Cmd+R, then F5. If the platform does not list it, it stays
    // out of the result.
    if (accelerator == entry.accelerator) {
      own_found = true;
      continue;
    }
    // A key without modifiers is kept only when it is a function key, so F5 passes and other bare
    // keys do not.
    if (accelerator.modifiers() == 0 &&
        !IsFunctionKey(accelerator.key_code())) {
      continue;
    }
    if (std::find(collected.begin(), collected.end(), accelerator) !=
        collected.end()) {
      continue;
    }
    // The shortcut table claims this key, perhaps for another action; listing it here as well
    // could show one key against two rows.
    if (IsShortcutTableKey(accelerator, mac)) {
      continue;
    }
    collected.push_back(accelerator);
  }
  if (own_found) {
    collected.insert(collected.begin(), entry.accelerator);
  }
  return collected;
}

// Tries three sources, going on to the next only while |keys| is empty: the bindings of the
// entry's shortcut table row, then the platform's accelerators, then the entry's own accelerator.
// The second is skipped on macOS, for entries without a command and for unsupported commands.
// Empty texts are erased last, so a row whose bindings all give empty texts ends with no keys
// instead of falling back, and MenuSection then drops the entry.
std::vector<std::u16string> EntryKeys(const ShellMenuEntry& entry, bool mac) {
  std::vector<std::u16string> keys;
  if (const ShellShortcut* row = LookUpShellShortcut(entry.id)) {
    for (const ShellShortcutBinding& binding : ShortcutBindings(*row, !mac)) {
      keys.push_back(
          ShortcutAcceleratorText(ShortcutBindingToAccelerator(binding), mac));
    }
  }
  if (keys.empty() && !mac && entry.command_id != 0 &&
      !IsUnsupportedBrowserCommand(entry.command_id)) {
    for (const ui::Accelerator& accelerator :
         PlatformAccelerators(entry, mac)) {
      keys.push_back(ShortcutAcceleratorText(accelerator, mac));
    }
  }
  if (keys.empty()) {
    keys.push_back(ShortcutAcceleratorText(entry.accelerator, mac));
  }
  std::erase_if(keys, [](const std::u16string& key) { return key.empty(); });
  return keys;
}

std::vector<MenuGroup> MacMenuGroups(ShellMainMenu& menu) {
  std::vector<MenuGroup> groups;
  for (ShellTopMenu& top : menu.TopMenus()) {
    MenuGroup group{top.id, std::move(top.title), {}};
    // MenuSection fills the Edit section from MacEditRows, so its items are not asked for; the
    // group stays in the list to hold its place and title.
    if (group.id != "edit") {
      group.entries = menu.MenuItems(group.id);
    }
    groups.push_back(std::move(group));
  }
  return groups;
}

std::vector<MenuGroup> ListMenuGroups(ShellMainMenu& menu) {
  std::vector<MenuGroup> groups;
  std::vector<ShellMenuEntry> loose;
  for (ShellMenuEntry& entry : menu.AllMenus()) {
    // An entry without children is a command at the top level of the list and has no title to head
    // a section.
    if (entry.children.empty()) {
      loose.push_back(std::move(entry));
      continue;
    }
    groups.push_back(MenuGroup{std::string(), std::move(entry.title),
                               std::move(entry.children)});
  }
  // The loose entries go before the first submenu's own and keep their order. With no submenu
  // there is no group to hold them and the result is empty.
  if (!groups.empty()) {
    std::vector<ShellMenuEntry>& first = groups.front().entries;
    first.insert(first.begin(), std::make_move_iterator(loose.begin()),
                 std::make_move_iterator(loose.end()));
  }
  return groups;
}

ShellShortcutRow Row(std::u16string label, std::vector<std::u16string> keys) {
  return ShellShortcutRow{std::move(label), std::move(keys)};
}

std::vector<ShellShortcutRow> MacEditRows() {
  constexpr int kCmd = ui::EF_COMMAND_DOWN;
  // Taking the texts from Accelerator gives them the same glyph order as the menu rows: Shift and
  // Command with Z read ⇧⌘Z.
  auto key = [](ui::KeyboardCode code, int modifiers) {
    return ui::Accelerator(code, modifiers).GetShortcutText(true);
  };
  return {
      Row(T(u"Undo", u"撤销"), {key(ui::VKEY_Z, kCmd)}),
      Row(T(u"Redo", u"重做"), {key(ui::VKEY_Z, kCmd | ui::EF_SHIFT_DOWN)}),
      Row(T(u"Cut", u"剪切"), {key(ui::VKEY_X, kCmd)}),
      Row(T(u"Copy", u"拷贝"), {key(ui::VKEY_C, kCmd)}),
      Row(T(u"Paste", u"粘贴"), {key(ui::VKEY_V, kCmd)}),
      Row(T(u"Select All", u"全选"), {key(ui::VKEY_A, kCmd)}),
      Row(T(u"Find…", u"查找…"), {key(ui::VKEY_F, kCmd)}),
  };
}

ShellShortcutSection MenuSection(const MenuGroup& group, bool mac) {
  ShellShortcutSection section{group.title, {}};
  if (mac && group.id == "edit") {
    section.rows = MacEditRows();
    return section;
  }
  for (const ShellMenuEntry& entry : group.entries) {
    // The key test looks at the entry's own accelerator, before EntryKeys runs. An entry whose
    // keys stand only in the shortcut table is therefore not listed unless it carries an
    // accelerator too.
    if (entry.kind != ShellMenuEntry::kItem || !entry.icon.empty() ||
        IsListedThing(entry.id) || (!mac && entry.id.starts_with("sys:")) ||
        entry.accelerator.key_code() == ui::VKEY_UNKNOWN) {
      continue;
    }
    std::vector<std::u16string> keys = EntryKeys(entry, mac);
    if (keys.empty()) {
      continue;
    }
    // A menu title may change with the window's state; |sheet_title| gives one name for both
    // states, such as "Pin or Unpin Sidebar".
    section.rows.push_back(
        Row(entry.sheet_title.empty() ? entry.title : entry.sheet_title,
            std::move(keys)));
  }
  // Outside macOS the group has no id, so this text must equal the menu's title in both languages,
  // or the two rows below go missing without an error. They are added after the loop, whatever
  // spaces exist.
  const bool spaces_menu =
      mac ? group.id == "spaces" : group.title == T(u"Spaces", u"空间");
  if (spaces_menu) {
    section.rows.push_back(Row(T(u"Spaces 1–8", u"第 1–8 个空间"),
                               {mac ? u"⌘1 – ⌘8" : u"Ctrl+1 – Ctrl+8"}));
    section.rows.push_back(
        Row(T(u"Last Space", u"最后一个空间"), {mac ? u"⌘9" : u"Ctrl+9"}));
  }
  return section;
}

// Which of two texts applies on this platform.
std::u16string On(bool mac,
                  std::u16string_view mac_text,
                  std::u16string_view other_text) {
  return std::u16string(mac ? mac_text : other_text);
}

// These keys and labels are written out by hand, and nothing derives them from the code that
// handles the keys: a key changed there has to be changed here as well. Alternatives are separate
// texts of one row, as in {"↑", "↓"}, while a combination such as "Shift+↑" is a single text. The
// order of sections and rows is the order shown.
std::vector<ShellShortcutSection> FixedSections(bool mac) {
  const std::u16string space = T(u"Space", u"空格");
  std::vector<ShellShortcutSection> sections;

  ShellShortcutSection sidebar{T(u"In the Sidebar", u"侧栏里"), {}};
  sidebar.rows.push_back(
      Row(T(u"Move Up and Down", u"上下移动"), {u"↑", u"↓"}));
  sidebar.rows.push_back(
      Row(T(u"Extend the Selection", u"扩大选择"),
          {On(mac, u"⇧↑", u"Shift+↑"), On(mac, u"⇧↓", u"Shift+↓")}));
  sidebar.rows.push_back(
      Row(T(u"Move Up or Down in the Folder", u"在所在文件夹里上移、下移一位"),
          {On(mac, u"⌥↑", u"Alt+↑"), On(mac, u"⌥↓", u"Alt+↓")}));
  sidebar.rows.push_back(Row(
      T(u"Expand or Collapse a Folder", u"展开、收起文件夹"), {u"→", u"←"}));
  sidebar.rows.push_back(
      Row(T(u"Open", u"打开"), {On(mac, u"↩", u"Enter"), space}));
  sidebar.rows.push_back(Row(T(u"Open in a New Tab", u"在新标签页打开"),
                             {On(mac, u"⌘↩", u"Ctrl+Enter")}));
  sidebar.rows.push_back(Row(T(u"Open in the Temporary Box", u"在临时浮层打开"),
                             {On(mac, u"⇧↩", u"Shift+Enter")}));
  sidebar.rows.push_back(Row(T(u"Rename", u"改名"), {u"F2"}));
  sidebar.rows.push_back(
      Row(T(u"Close or Remove (Asks First)", u"关闭或移除（先确认）"),
          {On(mac, u"⌫", u"Delete")}));
  // Only the macOS form has this row, so the sidebar section is one row shorter elsewhere.
  if (mac) {
    sidebar.rows.push_back(Row(T(u"Menu", u"菜单"), {u"⌃↩"}));
  }
  sidebar.rows.push_back(
      Row(T(u"Back to the Page", u"回到网页"), {u"Tab", u"Esc"}));
  sections.push_back(std::move(sidebar));

  ShellShortcutSection bar{T(u"In the Command Bar", u"命令栏里"), {}};
  bar.rows.push_back(
      Row(T(u"Previous or Next Result", u"上一条、下一条"), {u"↑", u"↓"}));
  bar.rows.push_back(Row(T(u"Open", u"打开"), {On(mac, u"↩", u"Enter")}));
  bar.rows.push_back(Row(T(u"Open in a New Tab", u"在新标签页打开"),
                         {On(mac, u"⌘↩", u"Ctrl+Enter")}));
  bar.rows.push_back(Row(T(u"Open in a Split on the Right", u"在右侧分屏打开"),
                         {On(mac, u"⌥↩", u"Alt+Enter")}));
  bar.rows.push_back(Row(T(u"Open in the Temporary Box", u"在临时浮层打开"),
                         {On(mac, u"⇧↩", u"Shift+Enter")}));
  bar.rows.push_back(Row(T(u"Close", u"关闭"), {u"Esc"}));
  sections.push_back(std::move(bar));

  ShellShortcutSection page{T(u"On a Page", u"网页里"), {}};
  page.rows.push_back(
      Row(T(u"Open a Link in the Temporary Box", u"在临时浮层打开链接"),
          {mac ? T(u"⇧Click", u"⇧点按") : T(u"Shift+Click", u"Shift+点击")}));
  sections.push_back(std::move(page));
  return sections;
}

}  // namespace

// The platform is chosen at compile time here and nowhere else in the sheet's code; the overload
// takes it as a flag.
std::vector<ShellShortcutSection> BuildShortcutSections() {
#if defined(__APPLE__)
  return BuildShortcutSections(true);
#else
  return BuildShortcutSections(false);
#endif
}

std::vector<ShellShortcutSection> BuildShortcutSections(bool mac) {
  // Made anew for each call, so the sheet reflects the menus as they are now.
  ShellMainMenu menu;
  std::vector<MenuGroup> groups =
      mac ? MacMenuGroups(menu) : ListMenuGroups(menu);
  std::vector<ShellShortcutSection> sections;
  for (const MenuGroup& group : groups) {
    ShellShortcutSection section = MenuSection(group, mac);
    // A menu without a single listed key would otherwise leave a bare title on the sheet.
    if (!section.rows.empty()) {
      sections.push_back(std::move(section));
    }
  }
  // The returned vector lives until the loop ends, so its sections can be moved out.
  for (ShellShortcutSection& section : FixedSections(mac)) {
    sections.push_back(std::move(section));
  }
  return sections;
}

}  // namespace halvex

/*
 * Compares the shortcuts sheet with expected text. SectionTitles and Rows flatten it into strings
 * such as "Reload: Cmd+R | F5", so wording, key spelling and, in the full lists, order are pinned
 * together. ShellMenuTest supplies the spaces, the focused window and the interface language that
 * the menus are built from. Most tests pass the |mac| flag themselves and so cover both forms on
 * whichever platform they run. Many checks take a section by index, so adding or dropping a
 * section shifts the ones after it.
 */
#include "halvex/browser/window/shell_shortcut_sheet.h"

#include <string>
#include <vector>

#include "base/strings/utf_string_conversions.h"
#include "gmock/gmock.h"
#include "halvex/browser/window/test/shell_menu_test_util.h"
#include "ui/events/event_constants.h"

namespace halvex {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

std::vector<std::string> SectionTitles(
    const std::vector<ShellShortcutSection>& sections) {
  std::vector<std::string> titles;
  for (const ShellShortcutSection& section : sections) {
    titles.push_back(base::UTF16ToUTF8(section.title));
  }
  return titles;
}

// "label: key | key" per row.
std::vector<std::string> Rows(const ShellShortcutSection& section) {
  std::vector<std::string> rows;
  for (const ShellShortcutRow& row : section.rows) {
    std::string text = base::UTF16ToUTF8(row.label) + ":";
    for (size_t i = 0; i < row.keys.size(); ++i) {
      // The first key follows the colon after a space, later ones after a bar. A row without keys
      // would end at its colon.
      text += (i ? " | " : " ") + base::UTF16ToUTF8(row.keys[i]);
    }
    rows.push_back(text);
  }
  return rows;
}

// Returns a reference into |sections|, so the caller has to keep the vector in a variable rather
// than pass a temporary. An unknown title records a failure and yields an empty section, which is
// static so that the reference stays valid.
const ShellShortcutSection& Section(
    const std::vector<ShellShortcutSection>& sections,
    const std::u16string& title) {
  for (const ShellShortcutSection& section : sections) {
    if (section.title == title) {
      return section;
    }
  }
  static const ShellShortcutSection kNone;
  ADD_FAILURE() << "no section " << base::UTF16ToUTF8(title);
  return kNone;
}

using ShellShortcutSheetTest = ShellMenuTest;

TEST_F(ShellShortcutSheetTest, MacSheetFromTheMenuBar) {
  AddSpace(u"Work");
  AddSpace(u"Home");
  FakeShellMenuWindow* window = AddFocusedWindow();
  // A page entry with a key is still not listed.
  ShellMenuEntry page;
  page.title = u"Page";
  // The id is what keeps this entry off the sheet; it is given a key so that the rule against
  // keyless entries cannot be the reason.
  page.id = "tab.show";
  page.argument = "3";
  page.accelerator = ui::Accelerator(ui::VKEY_P, ui::EF_CONTROL_DOWN);
  window->box_menu = {page};

  std::vector<ShellShortcutSection> sections = BuildShortcutSections(true);
  // Ten menus come first, so indexes 10 to 12 below are the three fixed sections.
  EXPECT_THAT(SectionTitles(sections),
              ElementsAre("Halvex", "File", "Edit", "View", "Spaces", "Tabs",
                          "Favorites", "History", "Develop", "Window",
                          "In the Sidebar", "In the Command Bar", "On a Page"));
  EXPECT_THAT(Rows(sections[0]),
              ElementsAre("Settings…: ⌘,", "Hide Halvex: ⌘H",
                          "Hide Others: ⌥⌘H", "Quit Halvex: ⌘Q"));
  // These rows come from the fixed Edit list and not from the menu's items, so Find Next and Find
  // Previous are missing here but present in the other form.
  EXPECT_THAT(Rows(sections[2]),
              ElementsAre("Undo: ⌘Z", "Redo: ⇧⌘Z", "Cut: ⌘X", "Copy: ⌘C",
                          "Paste: ⌘V", "Select All: ⌘A", "Find…: ⌘F"));
  // The platform's accelerators are not consulted on macOS: Reload shows ⌘R alone, while the other
  // form adds F5.
  EXPECT_THAT(
      Rows(sections[3]),
      ElementsAre(
          "Pin or Unpin Sidebar: ⇧⌘B", "Hide or Show Toolbar: ⇧⌘L",
          "Split View; Focus the Other Pane in a Split: ⌘\\", "Overview: ⇧⌘A",
          // Disabled items are listed like enabled ones.
          "Show Downloads: ⌥⌘L", "Picture in Picture (Again to Exit): ⌥⇧⌘]",
          "Stop: ⌘.", "Reload: ⌘R", "Force Reload: ⇧⌘R", "Actual Size: ⌘0",
          "Zoom In: ⌘=", "Zoom Out: ⌘-", "Caret Browsing: F7",
          "Enter or Exit Full Screen: ⌃⌘F"));
  // The space entries carry badges: only the two fixed rows stand for
  // them.
  EXPECT_THAT(Rows(sections[4]),
              ElementsAre("Previous Space: ⌥⌘←", "Next Space: ⌥⌘→",
                          "Spaces 1–8: ⌘1 – ⌘8", "Last Space: ⌘9"));
  EXPECT_THAT(Rows(sections[5]),
              ElementsAre("Next Tab: ⌥⌘→", "Previous Tab: ⌥⌘←",
                          "Pages in All Spaces: ⌃`"));
  EXPECT_THAT(Rows(sections[9]),
              ElementsAre("Minimize: ⌘M", "Focus Next Area: ⌥⌘↓",
                          "Focus Previous Area: ⌥⌘↑"));
  // The "Menu" row, second from the end, exists in this form only.
  EXPECT_THAT(
      Rows(sections[10]),
      ElementsAre("Move Up and Down: ↑ | ↓", "Extend the Selection: ⇧↑ | ⇧↓",
                  "Move Up or Down in the Folder: ⌥↑ | ⌥↓",
                  "Expand or Collapse a Folder: → | ←", "Open: ↩ | Space",
                  "Open in a New Tab: ⌘↩", "Open in the Temporary Box: ⇧↩",
                  "Rename: F2", "Close or Remove (Asks First): ⌫", "Menu: ⌃↩",
                  "Back to the Page: Tab | Esc"));
  EXPECT_THAT(
      Rows(sections[11]),
      ElementsAre("Previous or Next Result: ↑ | ↓", "Open: ↩",
                  "Open in a New Tab: ⌘↩", "Open in a Split on the Right: ⌥↩",
                  "Open in the Temporary Box: ⇧↩", "Close: Esc"));
  EXPECT_THAT(Rows(sections[12]),
              ElementsAre("Open a Link in the Temporary Box: ⇧Click"));
}

TEST_F(ShellShortcutSheetTest, MacSheetWithoutWindowInChinese) {
  // Texts are chosen while the sheet is built, so the language has to be set before the call.
  UseUiLocale("zh-CN");
  std::vector<ShellShortcutSection> sections = BuildShortcutSections(true);
  EXPECT_THAT(
      SectionTitles(sections),
      ElementsAre("Halvex", "文件", "编辑", "显示", "空间", "标签页", "收藏",
                  "历史", "开发", "窗口", "侧栏里", "命令栏里", "网页里"));
  // Without a window the settings item is the system preferences item.
  EXPECT_EQ(u"设置…", sections[0].rows[0].label);
  EXPECT_THAT(sections[0].rows[0].keys, ElementsAre(u"⌘,"));
  EXPECT_THAT(Rows(sections[2])[3], "拷贝: ⌘C");
  // No space was added in this test, yet the last two rows are there, because they do not depend
  // on the spaces that exist.
  EXPECT_THAT(Rows(sections[4]),
              ElementsAre("上一个空间: ⌥⌘←", "下一个空间: ⌥⌘→",
                          "第 1–8 个空间: ⌘1 – ⌘8", "最后一个空间: ⌘9"));
  // Row 4 is "Open". The name of the space key is translated; the glyph for Return is the same in
  // both languages.
  EXPECT_EQ("打开: ↩ | 空格", Rows(sections[10])[4]);
  EXPECT_THAT(Rows(sections[12]), ElementsAre("在临时浮层打开链接: ⇧点按"));
}

TEST_F(ShellShortcutSheetTest, OtherPlatformSheetFromTheWholeMenuList) {
  AddSpace(u"Work");
  AddFocusedWindow();
  std::vector<ShellShortcutSection> sections = BuildShortcutSections(false);
  // Nine menus here, so the fixed sections are at indexes 9 to 11. The menu bar's "Halvex" and
  // "Window" have no section in this form, and "Help" appears instead.
  EXPECT_THAT(SectionTitles(sections),
              ElementsAre("File", "Edit", "View", "Spaces", "Tabs", "Favorites",
                          "History", "Develop", "Help", "In the Sidebar",
                          "In the Command Bar", "On a Page"));
  // The list's loose entries lead the first group; system items are gone.
  EXPECT_THAT(Rows(sections[0]),
              ElementsAre("New Tab: Cmd+T", "New Window: Cmd+N",
                          "New Private Window: Shift+Cmd+N", "Settings: Ctrl+,",
                          "Open File…: Cmd+O", "Open Location…: Cmd+L",
                          "Close Tab: Cmd+W", "Close Window: Shift+Cmd+W",
                          "Save Page As…: Cmd+S", "Print…: Cmd+P",
                          "Print Using System Dialog…: Alt+Cmd+P"));
  // Outside macOS the Edit section is read from the menu's entries like any other.
  EXPECT_THAT(
      Rows(sections[1]),
      ElementsAre("Undo: Ctrl+Z", "Redo: Ctrl+Y", "Cut: Ctrl+X", "Copy: Ctrl+C",
                  "Paste: Ctrl+V", "Select All: Ctrl+A", "Find…: Cmd+F",
                  "Find Next: Cmd+G", "Find Previous: Shift+Cmd+G"));
  const ShellShortcutSection& view = sections[2];
  // The command's own key first, then the platform's other keys.
  EXPECT_THAT(Rows(view), testing::Contains("Reload: Cmd+R | F5"));
  // Shortcut-table rows show the other platform's bindings.
  EXPECT_THAT(Rows(view),
              testing::Contains("Hide or Show Toolbar: Ctrl+Shift+L"));
  EXPECT_THAT(Rows(view), testing::Contains("Show Downloads: Ctrl+Shift+Y"));
  EXPECT_THAT(Rows(view),
              testing::Contains("Enter or Exit Full Screen: Ctrl+Cmd+F"));
  // Command entries show their own key; the shortcut table's rows are read
  // only for entries that carry a shortcut id.
  EXPECT_THAT(Rows(view), testing::Contains("Focus Next Area: Alt+Cmd+Down"));
  // The space "Work" gets no row of its own; the range row stands for it, with Ctrl where the
  // macOS form has ⌘.
  EXPECT_THAT(
      Rows(sections[3]),
      ElementsAre("Previous Space: Ctrl+Alt+Left", "Next Space: Ctrl+Alt+Right",
                  "Spaces 1–8: Ctrl+1 – Ctrl+8", "Last Space: Ctrl+9"));
  EXPECT_THAT(Rows(sections[4]),
              ElementsAre("Next Tab: Alt+Cmd+Right | Ctrl+Tab",
                          "Previous Tab: Alt+Cmd+Left | Ctrl+Shift+Tab",
                          "Pages in All Spaces: Ctrl+`"));
  EXPECT_THAT(Rows(sections[8]), ElementsAre("Task Manager: Shift+Esc"));
  // Goes over every section, including those not compared above. Quit is a system entry and must
  // be gone, and a row that ended up without keys should have been dropped while the section was
  // built.
  for (const ShellShortcutSection& section : sections) {
    for (const ShellShortcutRow& row : section.rows) {
      EXPECT_NE(u"Quit Halvex", row.label);
      EXPECT_FALSE(row.keys.empty());
    }
  }
  // Ten rows, without "Menu". Arrows stay glyphs in this form too, while modifiers, Enter and
  // Delete are spelled out.
  EXPECT_THAT(
      Rows(sections[9]),
      ElementsAre("Move Up and Down: ↑ | ↓",
                  "Extend the Selection: Shift+↑ | Shift+↓",
                  "Move Up or Down in the Folder: Alt+↑ | Alt+↓",
                  "Expand or Collapse a Folder: → | ←", "Open: Enter | Space",
                  "Open in a New Tab: Ctrl+Enter",
                  "Open in the Temporary Box: Shift+Enter", "Rename: F2",
                  "Close or Remove (Asks First): Delete",
                  "Back to the Page: Tab | Esc"));
  EXPECT_THAT(Rows(sections[11]),
              ElementsAre("Open a Link in the Temporary Box: Shift+Click"));
}

TEST_F(ShellShortcutSheetTest, OtherPlatformSheetInChinese) {
  UseUiLocale("zh-CN");
  std::vector<ShellShortcutSection> sections = BuildShortcutSections(false);
  // Groups have no id in this form, so this row appears only if the translated title compared in
  // MenuSection matches the menu's own.
  EXPECT_THAT(Rows(Section(sections, u"空间")),
              testing::Contains("第 1–8 个空间: Ctrl+1 – Ctrl+8"));
  // Only the word for the click is translated, not Shift. The Chinese word also differs from the
  // macOS one, 点击 against 点按.
  EXPECT_THAT(Rows(Section(sections, u"网页里")),
              ElementsAre("在临时浮层打开链接: Shift+点击"));
  EXPECT_EQ("打开: Enter | 空格", Rows(Section(sections, u"侧栏里"))[4]);
}

TEST_F(ShellShortcutSheetTest, EveryCallIsBuiltAfresh) {
  // Built with no window; the second sheet below has a focused window with its sidebar pinned, so
  // the two come from different menu states.
  std::vector<ShellShortcutSection> before = BuildShortcutSections(true);
  FakeShellMenuWindow* window = AddFocusedWindow();
  window->command_state.sidebar_pinned = true;
  std::vector<ShellShortcutSection> after = BuildShortcutSections(true);
  // The settings entry becomes the product's action; its label keeps its
  // sheet name either way.
  EXPECT_EQ(before[0].rows[0].label, after[0].rows[0].label);
  // Row 0 of View is the sidebar's pin item. Its sheet name covers both states, so pinning the
  // sidebar must not change the row.
  EXPECT_EQ(Rows(Section(before, u"View"))[0],
            Rows(Section(after, u"View"))[0]);
  // Which form this overload returns depends on the platform running the test, so only its not
  // being empty is checked.
  EXPECT_THAT(BuildShortcutSections(), testing::Not(IsEmpty()));
}

}  // namespace
}  // namespace halvex

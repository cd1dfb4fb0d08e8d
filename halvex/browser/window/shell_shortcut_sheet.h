// The keyboard shortcuts sheet: titled sections of "what it does" → key
// texts, built afresh from the application menus, a few fixed rows and the
// keys that are not menu items.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_SHORTCUT_SHEET_H_
#define HALVEX_BROWSER_WINDOW_SHELL_SHORTCUT_SHEET_H_

#include <string>
#include <vector>

namespace halvex {

struct ShellShortcutRow {
  std::u16string label;
  // Each one complete key text; alternatives shown side by side.
  std::vector<std::u16string> keys;
};

struct ShellShortcutSection {
  std::u16string title;
  std::vector<ShellShortcutRow> rows;
};

// The sheet in this platform's form.
std::vector<ShellShortcutSection> BuildShortcutSections();
// The sheet as macOS shows it (the menu bar's menus, glyph key texts) or as
// every other platform does (the whole-menu list, spelled key texts).
std::vector<ShellShortcutSection> BuildShortcutSections(bool mac);

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_SHORTCUT_SHEET_H_

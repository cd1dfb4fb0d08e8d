// One item of the main menu bar or the Dock menu, with its submenu.
#ifndef HALVEX_BROWSER_CORE_SHELL_MENU_ENTRY_H_
#define HALVEX_BROWSER_CORE_SHELL_MENU_ENTRY_H_

#include <cstdint>
#include <string>
#include <vector>

#include "ui/base/accelerators/accelerator.h"

namespace halvex {

struct ShellMenuEntry {
  enum Kind : int32_t {
    kItem = 0,
    kSeparator = 1,
    // Before macOS 14, shown as a disabled item carrying the title.
    kSectionHeader = 2,
  };

  ShellMenuEntry();
  ShellMenuEntry(const ShellMenuEntry&);
  ShellMenuEntry(ShellMenuEntry&&) noexcept;
  ShellMenuEntry& operator=(const ShellMenuEntry&);
  ShellMenuEntry& operator=(ShellMenuEntry&&) noexcept;
  ~ShellMenuEntry();

  int32_t kind = kItem;
  std::u16string title;
  // Used in place of `title` where the entry is listed outside a menu (the
  // keyboard shortcuts sheet); native menus do not show it.
  std::u16string sheet_title;
  // When not 0 the item sends this platform browser command instead of a
  // Halvex command.
  int32_t command_id = 0;
  // Halvex's command name ("tab.show", "dock.space"); names beginning
  // "sys:" are handled by the native menu itself.
  std::string id;
  std::string argument;
  // A key code of 0 means no shortcut.
  ui::Accelerator accelerator;
  bool enabled = true;
  bool checked = false;
  // Replaces the item before it while the Option key is held.
  bool alternate = false;
  // Access letter, set only in the whole-menu list used outside macOS; the
  // native menus ignore it.
  char16_t mnemonic = 0;
  // When not empty, drawn as a 16x16 badge filled with `color`.
  std::u16string icon;
  // A space colour key; the accent colour when it names no colour.
  std::string color;
  // The submenu. Declared last so it is destroyed first.
  std::vector<ShellMenuEntry> children;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_CORE_SHELL_MENU_ENTRY_H_

// The browser's own keyboard shortcuts: one constant table of shortcut ids
// with their macOS and other-platform key bindings, the accelerators the
// window registers, the lookup of a pressed key and the key texts.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_SHORTCUTS_H_
#define HALVEX_BROWSER_WINDOW_SHELL_SHORTCUTS_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/base/accelerators/accelerator.h"

namespace content {
class WebContents;
}

namespace halvex {

// Modifier bits of a binding.
enum ShellShortcutModifier : int32_t {
  kShortcutCommand = 1,
  kShortcutControl = 2,
  kShortcutOption = 4,
  kShortcutShift = 8,
};

struct ShellShortcutBinding {
  // "0"-"9", "A"-"Z", ",", "[", "\\", "]", "`"; "Down", "Esc", "Left",
  // "Right", "Tab", "Up"; or "F1"-"F12". Empty: no binding.
  std::string_view key;
  int32_t modifiers = 0;
  // 1: shown (menus, labels, the shortcuts sheet) but never registered as a
  // window accelerator nor matched by FindShellShortcut.
  int32_t no_accelerator = 0;
};

struct ShellShortcut {
  std::string_view id;
  // Present bindings come first.
  std::array<ShellShortcutBinding, 2> mac;
  std::array<ShellShortcutBinding, 2> other;
  // Registered with the high handler priority.
  bool high_priority = false;
};

struct ShellAcceleratorEntry {
  ui::Accelerator accelerator;
  bool high_priority = false;
};

inline constexpr size_t kShellShortcutCount = 21;

// clang-format off
inline constexpr std::array<ShellShortcut, kShellShortcutCount> kShellShortcuts = {{
    {"new_tab", {{{"T", 1, 1}, {}}}, {{{"T", 2, 1}, {}}}, false},
    {"location", {{{"L", 1, 1}, {}}}, {{{"L", 2, 1}, {"D", 4, 1}}}, false},
    {"command_bar", {{{"F", 5, 0}, {}}}, {{{"K", 2, 1}, {"E", 2, 1}}}, false},
    {"sidebar.toggle", {{{"B", 9, 1}, {}}}, {{{"B", 10, 1}, {}}}, false},
    {"bar.toggle", {{{"L", 9, 1}, {}}}, {{{"L", 10, 0}, {}}}, false},
    {"split", {{{"\\", 1, 0}, {}}}, {{{"\\", 2, 0}, {}}}, false},
    {"overview", {{{"A", 9, 0}, {}}}, {{{"A", 10, 0}, {}}}, false},
    {"box.toggle", {{{"M", 9, 1}, {}}}, {{{"M", 10, 1}, {}}}, false},
    {"downloads", {{{"L", 5, 0}, {}}}, {{{"Y", 10, 0}, {}}}, true},
    {"site_info", {{{"D", 9, 1}, {}}}, {{{"D", 10, 1}, {}}}, false},
    {"page.pip", {{{"]", 13, 0}, {}}}, {{{"]", 10, 0}, {}}}, false},
    {"open.settings", {{{",", 1, 1}, {}}}, {{{",", 2, 0}, {}}}, false},
    {"space.previous", {{{"Left", 5, 0}, {}}}, {{{"Left", 6, 0}, {}}}, true},
    {"space.next", {{{"Right", 5, 0}, {}}}, {{{"Right", 6, 0}, {}}}, true},
    {"tab.next", {{{"Tab", 2, 1}, {}}}, {{{"Tab", 2, 1}, {}}}, false},
    {"tab.previous", {{{"Tab", 10, 1}, {}}}, {{{"Tab", 10, 1}, {}}}, false},
    {"cycle.all", {{{"`", 2, 0}, {}}}, {{{"`", 2, 0}, {}}}, true},
    {"cycle.all.back", {{{"`", 10, 0}, {}}}, {{{"`", 10, 0}, {}}}, true},
    {"page.favorite", {{{"D", 1, 1}, {}}}, {{{"D", 2, 1}, {}}}, false},
    {"focus.next", {{{"Down", 5, 1}, {}}}, {{{"F6", 0, 1}, {}}}, false},
    {"focus.previous", {{{"Up", 5, 1}, {}}}, {{{"F6", 8, 1}, {}}}, false},
}};
// clang-format on

// The process-wide copy of the table, built on first use.
const std::vector<ShellShortcut>& GetShellShortcuts();

// The row whose id equals `id` exactly; null when none.
const ShellShortcut* LookUpShellShortcut(std::string_view id);

// The present bindings of the row's macOS set, or of its other set.
std::vector<ShellShortcutBinding> ShortcutBindings(const ShellShortcut& row,
                                                   bool other_set);

// The accelerator of a binding; the empty one (key code 0) for a key name
// outside the accepted names.
ui::Accelerator ShortcutBindingToAccelerator(
    const ShellShortcutBinding& binding);

// The id whose registrable macOS binding is `accelerator`; empty when none.
std::string_view FindShellShortcut(const ui::Accelerator& accelerator);

// The registrable macOS bindings of every row, in table order.
std::vector<ShellAcceleratorEntry> ShellShortcutAccelerators();

// The accelerator of the row's first macOS binding, registrable or not; the
// empty one for an unknown id or a row without bindings.
ui::Accelerator ShortcutAcceleratorForCommand(std::string_view id);

// The key text of an accelerator in this platform's form: macOS glyphs
// ("⌃⌥⇧⌘" then the key) on macOS, spelled modifiers ("Ctrl+") elsewhere.
std::u16string ShortcutAcceleratorText(const ui::Accelerator& accelerator);
// The same in the given form.
std::u16string ShortcutAcceleratorText(const ui::Accelerator& accelerator,
                                       bool mac_form);

// The key text of the row's first macOS binding; "" for an unknown id or a
// row without bindings.
std::u16string ShortcutLabelForCommand(std::string_view id);

// Called by the window once per process after it first registered its
// accelerators.
void OnShellAcceleratorsRegistered();

// The page recording a new key combination (the extensions page), held
// weakly in a process-wide slot while it records; null releases it. The
// shell windows then let the browser's own shortcuts reach that page.
void SetShellShortcutsSuspended(content::WebContents* page);
content::WebContents* GetShellShortcutsSuspendedPage();

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_SHORTCUTS_H_

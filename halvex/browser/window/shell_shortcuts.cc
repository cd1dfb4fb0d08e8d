/*
 * Serves the shell's shortcut table: a row is found by its id or by a pressed key, its bindings
 * become ui::Accelerators, and these become the text shown for a command. ShortcutBindings drops
 * the unused slots and ShortcutBindingToAccelerator resolves key name and modifier bits;
 * registration, matching and labels are built on these two. All three read the macOS set, whatever
 * the platform. Besides the table, the one piece of process-wide state is a weak pointer to the
 * page for which shortcuts are suspended.
 */
#include "halvex/browser/window/shell_shortcuts.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/memory/weak_ptr.h"
#include "base/no_destructor.h"
#include "base/strings/strcat.h"
#include "base/strings/string_number_conversions.h"
#include "content/public/browser/web_contents.h"
#include "ui/events/event_constants.h"
#include "ui/events/keycodes/keyboard_codes.h"

namespace halvex {

namespace {

#if defined(__APPLE__)
constexpr bool kMacForm = true;
#else
constexpr bool kMacForm = false;
#endif

struct NamedKey {
  std::string_view name;
  ui::KeyboardCode code;
};

// Sorted by name for binary search.
constexpr NamedKey kNamedKeys[] = {
    {"Down", ui::VKEY_DOWN}, {"Esc", ui::VKEY_ESCAPE},
    {"Left", ui::VKEY_LEFT}, {"Right", ui::VKEY_RIGHT},
    {"Tab", ui::VKEY_TAB},   {"Up", ui::VKEY_UP},
};

// Tries single characters, then the named keys, then "F" with a number. Digits and capital letters
// need no table because their key codes equal their ASCII values, so "T" gives 84. Matching is
// case-sensitive: "a" and "tab" give VKEY_UNKNOWN.
ui::KeyboardCode KeyCodeForName(std::string_view key) {
  if (key.size() == 1) {
    char c = key[0];
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) {
      return static_cast<ui::KeyboardCode>(c);
    }
    switch (c) {
      case ',':
        return ui::VKEY_OEM_COMMA;
      case '[':
        return ui::VKEY_OEM_4;
      case '\\':
        return ui::VKEY_OEM_5;
      case ']':
        return ui::VKEY_OEM_6;
      case '`':
        return ui::VKEY_OEM_3;
      default:
        return ui::VKEY_UNKNOWN;
    }
  }
  const NamedKey* end = std::end(kNamedKeys);
  // The search yields the first name not less than the key, which may be a different one: "Home"
  // lands on "Left". The equality test below is what rejects it. A new name must keep the array
  // sorted or it may not be found.
  const NamedKey* it = std::lower_bound(
      std::begin(kNamedKeys), end, key,
      [](const NamedKey& a, std::string_view b) { return a.name < b; });
  if (it != end && it->name == key) {
    return it->code;
  }
  // A lone "F" was already taken as the letter above. The length limit also keeps n small, so it
  // cannot overflow: "F01" gives 1, while "F123" is rejected.
  if ((key.size() == 2 || key.size() == 3) && key[0] == 'F') {
    int n = 0;
    for (char c : key.substr(1)) {
      if (c < '0' || c > '9') {
        return ui::VKEY_UNKNOWN;
      }
      n = n * 10 + (c - '0');
    }
    if (n >= 1 && n <= 12) {
      // The function key codes are consecutive, so "F6" becomes 112 + 6 - 1 = 117.
      return static_cast<ui::KeyboardCode>(ui::VKEY_F1 + n - 1);
    }
  }
  return ui::VKEY_UNKNOWN;
}

bool IsFunctionKey(ui::KeyboardCode code) {
  return code >= ui::VKEY_F1 && code <= ui::VKEY_F24;
}

}  // namespace

const std::vector<ShellShortcut>& GetShellShortcuts() {
  // Never freed: rows are handed out by pointer for the whole process.
  static const std::vector<ShellShortcut>* shortcuts =
      new std::vector<ShellShortcut>(kShellShortcuts.begin(),
                                     kShellShortcuts.end());
  return *shortcuts;
}

// The returned pointer stays valid for the life of the process, since the copied table is neither
// changed nor freed.
const ShellShortcut* LookUpShellShortcut(std::string_view id) {
  for (const ShellShortcut& row : GetShellShortcuts()) {
    if (row.id == id) {
      return &row;
    }
  }
  return nullptr;
}

std::vector<ShellShortcutBinding> ShortcutBindings(const ShellShortcut& row,
                                                   bool other_set) {
  std::vector<ShellShortcutBinding> bindings;
  for (const ShellShortcutBinding& binding : other_set ? row.other : row.mac) {
    if (!binding.key.empty()) {
      bindings.push_back(binding);
    }
  }
  return bindings;
}

ui::Accelerator ShortcutBindingToAccelerator(
    const ShellShortcutBinding& binding) {
  ui::KeyboardCode code = KeyCodeForName(binding.key);
  if (code == ui::VKEY_UNKNOWN) {
    return ui::Accelerator();
  }
  int flags = ui::EF_NONE;
  if (binding.modifiers & kShortcutCommand) {
    flags |= ui::EF_COMMAND_DOWN;
  }
  if (binding.modifiers & kShortcutControl) {
    flags |= ui::EF_CONTROL_DOWN;
  }
  if (binding.modifiers & kShortcutOption) {
    flags |= ui::EF_ALT_DOWN;
  }
  if (binding.modifiers & kShortcutShift) {
    flags |= ui::EF_SHIFT_DOWN;
  }
  return ui::Accelerator(code, flags);
}

// Scans in table order and returns the first match, so a macOS key given to two registrable rows
// would reach only the earlier one.
std::string_view FindShellShortcut(const ui::Accelerator& accelerator) {
  // A binding with an unusable key name converts to the empty accelerator, so without this test an
  // empty input could match such a row.
  if (accelerator.key_code() == ui::VKEY_UNKNOWN) {
    return std::string_view();
  }
  for (const ShellShortcut& row : GetShellShortcuts()) {
    for (const ShellShortcutBinding& binding : ShortcutBindings(row, false)) {
      if (binding.no_accelerator == 0 &&
          ShortcutBindingToAccelerator(binding) == accelerator) {
        return row.id;
      }
    }
  }
  return std::string_view();
}

std::vector<ShellAcceleratorEntry> ShellShortcutAccelerators() {
  std::vector<ShellAcceleratorEntry> entries;
  for (const ShellShortcut& row : GetShellShortcuts()) {
    for (const ShellShortcutBinding& binding : ShortcutBindings(row, false)) {
      if (binding.no_accelerator == 0) {
        entries.push_back(
            {ShortcutBindingToAccelerator(binding), row.high_priority});
      }
    }
  }
  return entries;
}

ui::Accelerator ShortcutAcceleratorForCommand(std::string_view id) {
  const ShellShortcut* row = LookUpShellShortcut(id);
  if (!row) {
    return ui::Accelerator();
  }
  std::vector<ShellShortcutBinding> bindings = ShortcutBindings(*row, false);
  if (bindings.empty()) {
    return ui::Accelerator();
  }
  return ShortcutBindingToAccelerator(bindings.front());
}

std::u16string ShortcutAcceleratorText(const ui::Accelerator& accelerator) {
  return ShortcutAcceleratorText(accelerator, kMacForm);
}

std::u16string ShortcutAcceleratorText(const ui::Accelerator& accelerator,
                                       bool mac_form) {
  std::u16string text = accelerator.GetShortcutText(mac_form);
  ui::KeyboardCode code = accelerator.key_code();
  if (IsFunctionKey(code)) {
    // Make sure the function key's name ends the text, once.
    const std::u16string name =
        base::StrCat({u"F", base::NumberToString16(code - ui::VKEY_F1 + 1)});
    // A text that lacks the key, such as "⇧", becomes "⇧F6", and one already ending in "F6" is
    // left alone. The size test keeps the subtraction from wrapping around.
    if (text.size() < name.size() ||
        text.compare(text.size() - name.size(), name.size(), name) != 0) {
      text += name;
    }
  }
  if (code == ui::VKEY_OEM_COMMA && !text.empty() && text.back() != u',') {
    // A spelled-out comma key after the last "+" reads as ",".
    size_t plus = text.rfind(u'+');
    if (plus != std::u16string::npos) {
      // "Ctrl+Comma" is cut after the "+" at index 4 and becomes "Ctrl+,". Without a "+" the text
      // stays whole.
      text.resize(plus + 1);
      text.push_back(u',');
    }
  }
  return text;
}

std::u16string ShortcutLabelForCommand(std::string_view id) {
  const ShellShortcut* row = LookUpShellShortcut(id);
  if (!row) {
    return std::u16string();
  }
  std::vector<ShellShortcutBinding> bindings = ShortcutBindings(*row, false);
  if (bindings.empty()) {
    return std::u16string();
  }
  return ShortcutAcceleratorText(
      ShortcutBindingToAccelerator(bindings.front()));
}

void OnShellAcceleratorsRegistered() {}

namespace {

base::WeakPtr<content::WebContents>& SuspendedPage() {
  static base::NoDestructor<base::WeakPtr<content::WebContents>> page;
  return *page;
}

}  // namespace

void SetShellShortcutsSuspended(content::WebContents* page) {
  // A new page replaces the one held before; there is no stack of suspensions.
  SuspendedPage() = page ? page->GetWeakPtr() : nullptr;
}

content::WebContents* GetShellShortcutsSuspendedPage() {
  // Null both when nothing is suspended and when the page was destroyed without releasing the
  // slot.
  return SuspendedPage().get();
}

}  // namespace halvex

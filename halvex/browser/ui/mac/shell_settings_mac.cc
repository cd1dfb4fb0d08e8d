/*
 * Supplies the Mac's answers to the settings page: fixed capabilities, the parts of a shortcut,
 * the check of its modifiers and the move to the Trash. The functions keep no state and don't
 * depend on one another.
 */
#include "halvex/browser/ui/mac/shell_settings_mac.h"

#include "base/strings/utf_string_conversions.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "mac/foundation/ns_file_manager.h"
#include "ui/base/accelerators/accelerator.h"

namespace halvex {

namespace {

// Control, Option, Shift and Command signs, each a single UTF-16 unit, so text can be tested unit
// by unit.
bool IsModifierGlyph(char16_t c) {
  return c == u'\u2303' || c == u'\u2325' || c == u'\u21e7' || c == u'\u2318';
}

}  // namespace

bool CanSetAsDefaultBrowser() {
  return true;
}

bool IsWindowFrameAvailable() {
  return true;
}

bool CanChangeAppIcon() {
  return true;
}

std::vector<std::string> SplitShortcutText(const ui::Accelerator& accelerator) {
  std::vector<std::string> keys;
  // Checked first so that modifiers held without a key give an empty list, not lone glyphs.
  if (accelerator.key_code() == ui::VKEY_UNKNOWN) {
    return keys;
  }
  const std::u16string text = accelerator.GetShortcutText(/*mac_form=*/true);
  size_t i = 0;
  // Only leading glyphs are split off; the rest stays whole. "⇧⌘T" gives "⇧", "⌘", "T", and "F5"
  // stays one element.
  for (; i < text.size() && IsModifierGlyph(text[i]); ++i) {
    keys.push_back(base::UTF16ToUTF8(text.substr(i, 1)));
  }
  if (i < text.size()) {
    keys.push_back(base::UTF16ToUTF8(text.substr(i)));
  }
  return keys;
}

bool CheckShortcutModifiers(bool command,
                            bool control,
                            bool alt,
                            bool shift,
                            bool modifier_required,
                            std::vector<std::string>* names,
                            std::string* error) {
  // Shift is left out on purpose: alone it doesn't satisfy the rule.
  if (modifier_required && !command && !control && !alt) {
    if (error) {
      *error = IsUiLanguageChinese() ? "要包含 ⌘、⌥ 或 ⌃" : "Include ⌘, ⌥ or ⌃";
    }
    return false;
  }
  if (names) {
    if (command) {
      names->push_back("Command");
    }
    if (control) {
      names->push_back("Ctrl");
    }
    if (alt) {
      names->push_back("Alt");
    }
    if (shift) {
      names->push_back("Shift");
    }
  }
  return true;
}

bool MoveFileToTrash(const base::FilePath& path) {
  return NSFileManager::defaultManager()->trashItemAtPath(path, nullptr);
}

}  // namespace halvex

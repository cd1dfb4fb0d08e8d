/*
 * Turns a shortcut into the text shown to users, as modifiers followed by the key's name. The
 * overload without an argument picks the form for the build platform and passes it to the other,
 * which writes the modifiers in a fixed order and has KeyText name the key. Key state, repeat and
 * the function modifier leave no trace in the text.
 */
#include "ui/base/accelerators/accelerator.h"

#include <string>

#include "base/strings/strcat.h"
#include "base/strings/string_number_conversions.h"

namespace ui {

namespace {

// Names a key in the macOS or the spelled form; returns an empty string for a key it has no name
// for.
std::u16string KeyText(KeyboardCode code, bool mac_form) {
  if ((code >= VKEY_0 && code <= VKEY_9) ||
      (code >= VKEY_A && code <= VKEY_Z)) {
    // The codes of digits and capital letters equal their ASCII characters, so the code is the
    // text.
    return std::u16string(1, static_cast<char16_t>(code));
  }
  if (code >= VKEY_F1 && code <= VKEY_F24) {
    // Function key codes are consecutive: VKEY_F5 is VKEY_F1 + 4, giving "F" and 5.
    return base::StrCat({u"F", base::NumberToString16(code - VKEY_F1 + 1)});
  }
  switch (code) {
    case VKEY_OEM_COMMA:
      // Spelled out outside macOS.
      return mac_form ? u"," : u"Comma";
    case VKEY_OEM_PERIOD:
      return u".";
    // Punctuation keys are named by their character without Shift, so the plus key reads "=".
    case VKEY_OEM_PLUS:
      return u"=";
    case VKEY_OEM_MINUS:
      return u"-";
    case VKEY_OEM_4:
      return u"[";
    case VKEY_OEM_5:
      return u"\\";
    case VKEY_OEM_6:
      return u"]";
    case VKEY_OEM_3:
      return u"`";
    case VKEY_TAB:
      return mac_form ? u"⇥" : u"Tab";
    case VKEY_RETURN:
      return mac_form ? u"↩" : u"Enter";
    case VKEY_ESCAPE:
      return mac_form ? u"esc" : u"Esc";
    case VKEY_SPACE:
      return u"Space";
    case VKEY_BACK:
      return mac_form ? u"⌫" : u"Backspace";
    case VKEY_DELETE:
      return mac_form ? u"⌦" : u"Delete";
    case VKEY_LEFT:
      return mac_form ? u"←" : u"Left";
    case VKEY_RIGHT:
      return mac_form ? u"→" : u"Right";
    case VKEY_UP:
      return mac_form ? u"↑" : u"Up";
    case VKEY_DOWN:
      return mac_form ? u"↓" : u"Down";
    case VKEY_HOME:
      return mac_form ? u"↖" : u"Home";
    case VKEY_END:
      return mac_form ? u"↘" : u"End";
    case VKEY_PRIOR:
      return mac_form ? u"⇞" : u"Page Up";
    case VKEY_NEXT:
      return mac_form ? u"⇟" : u"Page Down";
    case VKEY_INSERT:
      return u"Insert";
    case VKEY_MEDIA_NEXT_TRACK:
      return u"Next Track";
    case VKEY_MEDIA_PREV_TRACK:
      return u"Previous Track";
    case VKEY_MEDIA_PLAY_PAUSE:
      return u"Play/Pause";
    case VKEY_MEDIA_STOP:
      return u"Stop";
    default:
      return std::u16string();
  }
}

}  // namespace

std::u16string Accelerator::GetShortcutText() const {
#if defined(__APPLE__)
  return GetShortcutText(true);
#else
  return GetShortcutText(false);
#endif
}

// Control+Shift+T gives "⌃⇧T" in the macOS form and "Ctrl+Shift+T" in the spelled one. Glyphs
// stand without separators, while each spelled modifier brings its own "+".
std::u16string Accelerator::GetShortcutText(bool mac_form) const {
  std::u16string text;
  if (mac_form) {
    if (IsCtrlDown()) {
      text += u"⌃";
    }
    if (IsAltDown()) {
      text += u"⌥";
    }
    if (IsShiftDown()) {
      text += u"⇧";
    }
    if (IsCmdDown()) {
      text += u"⌘";
    }
  } else {
    if (IsCtrlDown()) {
      text += u"Ctrl+";
    }
    if (IsAltDown()) {
      text += u"Alt+";
    }
    if (IsShiftDown()) {
      text += u"Shift+";
    }
    // Command is spelled out too, since this form can be asked for on macOS.
    if (IsCmdDown()) {
      text += u"Cmd+";
    }
  }
  // With an unnamed key only the modifiers remain, such as "Ctrl+"; a default accelerator gives an
  // empty text.
  return text + KeyText(key_code_, mac_form);
}

}  // namespace ui

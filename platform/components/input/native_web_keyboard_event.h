// A keyboard event of a page as the browser sees it before and after the
// page: its type, key code, modifiers and the text it types.
#ifndef COMPONENTS_INPUT_NATIVE_WEB_KEYBOARD_EVENT_H_
#define COMPONENTS_INPUT_NATIVE_WEB_KEYBOARD_EVENT_H_

#include <string>

#include "ui/base/accelerators/accelerator.h"
#include "ui/events/keycodes/keyboard_codes.h"

namespace input {

struct NativeWebKeyboardEvent {
  // The platform's input event type numbers of keyboard events.
  enum class Type {
    kUndefined = -1,
    kRawKeyDown = 7,
    kKeyDown = 8,
    kKeyUp = 9,
    kChar = 10,
  };
  // Modifier bits of the event.
  enum Modifiers {
    kShiftKey = 1 << 0,
    kControlKey = 1 << 1,
    kAltKey = 1 << 2,
    kMetaKey = 1 << 3,
    kIsAutoRepeat = 1 << 5,
  };
  // The key code an input method sends while it composes text.
  static constexpr int kCompositionKeyCode = 229;

  NativeWebKeyboardEvent();
  NativeWebKeyboardEvent(Type type, int modifiers, ui::KeyboardCode key_code);

  Type GetType() const { return type; }
  int GetModifiers() const { return modifiers; }
  bool is_repeat() const { return modifiers & kIsAutoRepeat; }

  Type type = Type::kUndefined;
  int modifiers = 0;
  int windows_key_code = 0;
  // What the key types (at most four UTF-16 units).
  std::u16string text;
  // The page may not handle it, and nothing else should either.
  bool skip_if_unhandled = false;
};

// The accelerator a key event stands for: its key code with the Shift,
// Control, Alt and Command bits; released for a key-up.
ui::Accelerator GetAcceleratorFromNativeWebKeyboardEvent(
    const NativeWebKeyboardEvent& event);

}  // namespace input

#endif  // COMPONENTS_INPUT_NATIVE_WEB_KEYBOARD_EVENT_H_

/*
 * Builds keyboard events and turns them into accelerators, so that a key press can be matched
 * against shortcuts. Only the type, modifiers and key code count; the typed text does not.
 */
#include "components/input/native_web_keyboard_event.h"

#include "ui/events/event_constants.h"

namespace input {

NativeWebKeyboardEvent::NativeWebKeyboardEvent() = default;

NativeWebKeyboardEvent::NativeWebKeyboardEvent(Type type,
                                               int modifiers,
                                               ui::KeyboardCode key_code)
    : type(type), modifiers(modifiers), windows_key_code(key_code) {}

ui::Accelerator GetAcceleratorFromNativeWebKeyboardEvent(
    const NativeWebKeyboardEvent& event) {
  // The two sets of flags number their bits independently, so each is mapped by hand. Modifiers of
  // 33 (1 | 32), for example, give EF_SHIFT_DOWN and EF_IS_REPEAT.
  int flags = ui::EF_NONE;
  if (event.modifiers & NativeWebKeyboardEvent::kIsAutoRepeat) {
    flags |= ui::EF_IS_REPEAT;
  }
  if (event.modifiers & NativeWebKeyboardEvent::kShiftKey) {
    flags |= ui::EF_SHIFT_DOWN;
  }
  if (event.modifiers & NativeWebKeyboardEvent::kControlKey) {
    flags |= ui::EF_CONTROL_DOWN;
  }
  if (event.modifiers & NativeWebKeyboardEvent::kAltKey) {
    flags |= ui::EF_ALT_DOWN;
  }
  if (event.modifiers & NativeWebKeyboardEvent::kMetaKey) {
    flags |= ui::EF_COMMAND_DOWN;
  }
  // Every type except kKeyUp counts as pressed, including kChar and the default kUndefined.
  return ui::Accelerator(static_cast<ui::KeyboardCode>(event.windows_key_code),
                         flags,
                         event.type == NativeWebKeyboardEvent::Type::kKeyUp
                             ? ui::Accelerator::KeyState::RELEASED
                             : ui::Accelerator::KeyState::PRESSED);
}

}  // namespace input

// A keyboard shortcut: a key code and the modifier flags held with it.
#ifndef UI_BASE_ACCELERATORS_ACCELERATOR_H_
#define UI_BASE_ACCELERATORS_ACCELERATOR_H_

#include <string>

#include "ui/events/event_constants.h"
#include "ui/events/keycodes/keyboard_codes.h"

namespace ui {

class Accelerator {
 public:
  enum class KeyState { PRESSED, RELEASED };

  // The modifier flags an accelerator keeps: the platform drops every other
  // event flag when it builds one.
  static constexpr int kInterestingFlagsMask = EF_SHIFT_DOWN | EF_CONTROL_DOWN |
                                               EF_ALT_DOWN | EF_COMMAND_DOWN |
                                               EF_FUNCTION_DOWN;
  // The modifier bits two key bindings are compared by (AltGr included).
  static constexpr int kModifierMask = kInterestingFlagsMask | EF_ALTGR_DOWN;

  // No key (VKEY_UNKNOWN) and no modifiers.
  Accelerator() = default;
  Accelerator(KeyboardCode key_code,
              int modifiers,
              KeyState key_state = KeyState::PRESSED)
      : key_code_(key_code),
        modifiers_(modifiers & kInterestingFlagsMask),
        key_state_(key_state),
        is_repeat_((modifiers & EF_IS_REPEAT) != 0) {}
  Accelerator(const Accelerator&) = default;
  Accelerator& operator=(const Accelerator&) = default;

  KeyboardCode key_code() const { return key_code_; }
  int modifiers() const { return modifiers_; }
  KeyState key_state() const { return key_state_; }

  bool IsShiftDown() const { return modifiers_ & EF_SHIFT_DOWN; }
  bool IsCtrlDown() const { return modifiers_ & EF_CONTROL_DOWN; }
  bool IsAltDown() const { return modifiers_ & EF_ALT_DOWN; }
  bool IsCmdDown() const { return modifiers_ & EF_COMMAND_DOWN; }
  // Made from a key that repeats (EF_IS_REPEAT given); bindings compare
  // equal either way.
  bool IsRepeat() const { return is_repeat_; }

  // The text a menu shows for the shortcut, in this platform's form: the
  // modifier glyphs "⌃⌥⇧⌘" followed by the key on macOS, spelled modifiers
  // ("Ctrl+Alt+Shift+Cmd+") followed by the key name elsewhere.
  std::u16string GetShortcutText() const;
  // The same in the macOS form or in the spelled form, whatever the
  // platform: the product shows the other platform's keys too.
  std::u16string GetShortcutText(bool mac_form) const;

  friend bool operator==(const Accelerator& a, const Accelerator& b) {
    return a.key_code_ == b.key_code_ && a.modifiers_ == b.modifiers_ &&
           a.key_state_ == b.key_state_;
  }
  friend bool operator<(const Accelerator& a, const Accelerator& b) {
    if (a.key_code_ != b.key_code_) {
      return a.key_code_ < b.key_code_;
    }
    if (a.modifiers_ != b.modifiers_) {
      return a.modifiers_ < b.modifiers_;
    }
    return a.key_state_ < b.key_state_;
  }

 private:
  KeyboardCode key_code_ = VKEY_UNKNOWN;
  int modifiers_ = EF_NONE;
  KeyState key_state_ = KeyState::PRESSED;
  bool is_repeat_ = false;
};

// Receives the accelerators it registered with a focus manager.
class AcceleratorTarget {
 public:
  // True when the accelerator was handled.
  virtual bool AcceleratorPressed(const Accelerator& accelerator) = 0;
  // False makes the focus manager pass the accelerator on.
  virtual bool CanHandleAccelerators() const = 0;

 protected:
  virtual ~AcceleratorTarget() = default;
};

}  // namespace ui

#endif  // UI_BASE_ACCELERATORS_ACCELERATOR_H_

/*
 * Translates a shortcut into the two values an AppKit menu item takes: a one-character key
 * equivalent and a modifier mask. KeyCharacter maps the key code to its character first, and
 * modifiers are translated only when that succeeds. Both outputs are overwritten on every call.
 */
#include "ui/base/accelerators/platform_accelerator_cocoa.h"

#include "mac/appkit/ns_event.h"
#include "ui/base/accelerators/accelerator.h"

namespace ui {

namespace {

// AppKit's characters for keys without one of their own.
constexpr char16_t kUpArrow = 0xF700;
constexpr char16_t kDownArrow = 0xF701;
constexpr char16_t kLeftArrow = 0xF702;
constexpr char16_t kRightArrow = 0xF703;
// F1 to F24 take consecutive characters from here, which KeyCharacter relies on.
constexpr char16_t kF1 = 0xF704;
constexpr char16_t kForwardDelete = 0xF728;

// Returns 0 for a key without a mapping; the caller takes that as "no key equivalent".
char16_t KeyCharacter(KeyboardCode code) {
  if (code >= VKEY_A && code <= VKEY_Z) {
    // Lower case matters: AppKit reads a capital letter in a key equivalent as including Shift,
    // which is carried in the mask here.
    return static_cast<char16_t>(u'a' + (code - VKEY_A));
  }
  if (code >= VKEY_0 && code <= VKEY_9) {
    return static_cast<char16_t>(code);
  }
  if (code >= VKEY_F1 && code <= VKEY_F24) {
    // VKEY_F5 gives 0xF704 + 4 = 0xF708.
    return static_cast<char16_t>(kF1 + (code - VKEY_F1));
  }
  switch (code) {
    case VKEY_OEM_COMMA:
      return u',';
    case VKEY_OEM_PERIOD:
      return u'.';
    case VKEY_OEM_PLUS:
      return u'=';
    case VKEY_OEM_MINUS:
      return u'-';
    case VKEY_OEM_4:
      return u'[';
    case VKEY_OEM_5:
      return u'\\';
    case VKEY_OEM_6:
      return u']';
    case VKEY_OEM_3:
      return u'`';
    case VKEY_TAB:
      return u'\t';
    case VKEY_RETURN:
      return u'\r';
    case VKEY_ESCAPE:
      return 0x1b;
    case VKEY_SPACE:
      return u' ';
    case VKEY_BACK:
      // Backspace is the plain control character, distinct from forward delete, which has a
      // private-use one.
      return 0x08;
    case VKEY_DELETE:
      return kForwardDelete;
    case VKEY_LEFT:
      return kLeftArrow;
    case VKEY_RIGHT:
      return kRightArrow;
    case VKEY_UP:
      return kUpArrow;
    case VKEY_DOWN:
      return kDownArrow;
    default:
      return 0;
  }
}

}  // namespace

void GetKeyEquivalentAndModifierMaskFromAccelerator(
    const Accelerator& accelerator,
    std::u16string* key_equivalent,
    uint64_t* modifier_mask) {
  // Cleared before the lookup, so an early return leaves an empty key and mask 0 and not the
  // caller's old values.
  key_equivalent->clear();
  *modifier_mask = 0;
  const char16_t key = KeyCharacter(accelerator.key_code());
  // Modifiers of an unmapped key are dropped as well: a mask without a key would mean nothing to a
  // menu.
  if (key == 0) {
    return;
  }
  key_equivalent->assign(1, key);
  // Shift goes into the mask and leaves the character alone: Command+Shift+T is "t" with two
  // flags.
  if (accelerator.IsShiftDown()) {
    *modifier_mask |= NSEventModifierFlagShift;
  }
  if (accelerator.IsCtrlDown()) {
    *modifier_mask |= NSEventModifierFlagControl;
  }
  if (accelerator.IsAltDown()) {
    *modifier_mask |= NSEventModifierFlagOption;
  }
  if (accelerator.IsCmdDown()) {
    *modifier_mask |= NSEventModifierFlagCommand;
  }
}

}  // namespace ui

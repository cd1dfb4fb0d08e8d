/*
 * Translates between browser commands, menu key equivalents and key events, using the live main
 * menu first and a fixed table second. A lookup by command walks the menu for a tagged item and
 * turns its character and modifier mask into an accelerator. A lookup by key event asks the menu
 * items themselves whether they match, then reduces the event to a key code and modifier bits and
 * compares these with the table. Both directions share the same character and flag conversions, so
 * menu items, events and table entries are comparable.
 */
#include "chrome/browser/global_keyboard_shortcuts_mac.h"

#include <string>

#include "chrome/app/chrome_command_ids.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_event.h"
#include "mac/appkit/ns_menu.h"
#include "ui/base/cocoa/command_dispatcher.h"
#include "ui/events/event_constants.h"

namespace {

struct MacKeyEquivalent {
  int command_id;
  ui::KeyboardCode key_code;
  int modifiers;
};

constexpr int kCmd = ui::EF_COMMAND_DOWN;
constexpr int kShift = ui::EF_SHIFT_DOWN;
// This is the Option key: ModifiersFromFlags turns the Option flag into this bit.
constexpr int kAlt = ui::EF_ALT_DOWN;
constexpr int kCtrl = ui::EF_CONTROL_DOWN;

// The items of the main menu that carry a key equivalent.
constexpr MacKeyEquivalent kMacKeyEquivalents[] = {
    {IDC_NEW_TAB, ui::VKEY_T, kCmd},
    {IDC_NEW_WINDOW, ui::VKEY_N, kCmd},
    {IDC_NEW_INCOGNITO_WINDOW, ui::VKEY_N, kCmd | kShift},
    {IDC_RESTORE_TAB, ui::VKEY_T, kCmd | kShift},
    {IDC_OPEN_FILE, ui::VKEY_O, kCmd},
    {IDC_FOCUS_LOCATION, ui::VKEY_L, kCmd},
    {IDC_CLOSE_TAB, ui::VKEY_W, kCmd},
    {IDC_CLOSE_WINDOW, ui::VKEY_W, kCmd | kShift},
    {IDC_SAVE_PAGE, ui::VKEY_S, kCmd},
    {IDC_PRINT, ui::VKEY_P, kCmd},
    {IDC_BASIC_PRINT, ui::VKEY_P, kCmd | kAlt},
    {IDC_FIND, ui::VKEY_F, kCmd},
    {IDC_FIND_NEXT, ui::VKEY_G, kCmd},
    {IDC_FIND_PREVIOUS, ui::VKEY_G, kCmd | kShift},
    {IDC_STOP, ui::VKEY_OEM_PERIOD, kCmd},
    {IDC_RELOAD, ui::VKEY_R, kCmd},
    {IDC_RELOAD_BYPASSING_CACHE, ui::VKEY_R, kCmd | kShift},
    {IDC_ZOOM_NORMAL, ui::VKEY_0, kCmd},
    {IDC_ZOOM_PLUS, ui::VKEY_OEM_PLUS, kCmd},
    {IDC_ZOOM_MINUS, ui::VKEY_OEM_MINUS, kCmd},
    {IDC_BACK, ui::VKEY_OEM_4, kCmd},
    {IDC_FORWARD, ui::VKEY_OEM_6, kCmd},
    {IDC_SHOW_HISTORY, ui::VKEY_Y, kCmd},
    {IDC_SHOW_BOOKMARK_MANAGER, ui::VKEY_B, kCmd | kAlt},
    {IDC_BOOKMARK_THIS_TAB, ui::VKEY_D, kCmd},
    {IDC_SHOW_BOOKMARK_BAR, ui::VKEY_B, kCmd | kShift},
    {IDC_VIEW_SOURCE, ui::VKEY_U, kCmd | kAlt},
    {IDC_DEV_TOOLS_TOGGLE, ui::VKEY_I, kCmd | kAlt},
    {IDC_DEV_TOOLS_CONSOLE, ui::VKEY_J, kCmd | kAlt},
    {IDC_DEV_TOOLS_INSPECT, ui::VKEY_C, kCmd | kAlt},
    {IDC_CLEAR_BROWSING_DATA, ui::VKEY_BACK, kCmd | kShift},
    {IDC_SELECT_NEXT_TAB, ui::VKEY_RIGHT, kCmd | kAlt},
    {IDC_SELECT_PREVIOUS_TAB, ui::VKEY_LEFT, kCmd | kAlt},
    {IDC_FULLSCREEN, ui::VKEY_F, kCmd | kCtrl},
    {IDC_OPTIONS, ui::VKEY_OEM_COMMA, kCmd},
    {IDC_EXIT, ui::VKEY_Q, kCmd},
};

}  // namespace

bool GetDefaultMacAcceleratorForCommandId(int command_id,
                                          ui::Accelerator* accelerator) {
  // The id appears at most once in the table, so the first hit is the answer.
  for (const MacKeyEquivalent& item : kMacKeyEquivalents) {
    if (item.command_id == command_id) {
      *accelerator = ui::Accelerator(item.key_code, item.modifiers);
      return true;
    }
  }
  return false;
}

namespace {

// The key the characters of a key equivalent stand for.
ui::KeyboardCode KeyCodeForCharacter(char16_t c) {
  if (c >= u'a' && c <= u'z') {
    // Works because the letter key codes are consecutive: u't' is 19 past u'a', and VKEY_A + 19 is
    // VKEY_T.
    return static_cast<ui::KeyboardCode>(ui::VKEY_A + (c - u'a'));
  }
  // Capitals occur because charactersIgnoringModifiers still applies Shift: Command+Shift+T
  // arrives as u'T'. Shift itself is reported through the flags, not through the key code.
  if (c >= u'A' && c <= u'Z') {
    return static_cast<ui::KeyboardCode>(ui::VKEY_A + (c - u'A'));
  }
  if (c >= u'0' && c <= u'9') {
    return static_cast<ui::KeyboardCode>(ui::VKEY_0 + (c - u'0'));
  }
  switch (c) {
    case u',':
      return ui::VKEY_OEM_COMMA;
    case u'.':
      return ui::VKEY_OEM_PERIOD;
    // Both characters of the key give one code, so the zoom-in entry is found whichever of them is
    // reported.
    case u'=':
    case u'+':
      return ui::VKEY_OEM_PLUS;
    case u'-':
      return ui::VKEY_OEM_MINUS;
    case u'[':
      return ui::VKEY_OEM_4;
    case u']':
      return ui::VKEY_OEM_6;
    // The delete (0x7F) and backspace (0x08) characters both mean the same key, so either one can
    // match the clear browsing data entry.
    case 0x7F:
    case 0x08:
      return ui::VKEY_BACK;
    case NSLeftArrowFunctionKey:
      return ui::VKEY_LEFT;
    case NSRightArrowFunctionKey:
      return ui::VKEY_RIGHT;
    case NSUpArrowFunctionKey:
      return ui::VKEY_UP;
    case NSDownArrowFunctionKey:
      return ui::VKEY_DOWN;
    default:
      return ui::VKEY_UNKNOWN;
  }
}

int ModifiersFromFlags(uint64_t flags) {
  // Starts from nothing and copies four flags, so other bits, such as Caps Lock or the keypad and
  // function bits that come with arrow keys, are dropped. Left in, they would break the exact
  // comparison with the table.
  int modifiers = 0;
  if (flags & NSEventModifierFlagShift) {
    modifiers |= ui::EF_SHIFT_DOWN;
  }
  if (flags & NSEventModifierFlagControl) {
    modifiers |= ui::EF_CONTROL_DOWN;
  }
  if (flags & NSEventModifierFlagOption) {
    modifiers |= ui::EF_ALT_DOWN;
  }
  if (flags & NSEventModifierFlagCommand) {
    modifiers |= ui::EF_COMMAND_DOWN;
  }
  return modifiers;
}

// Visits the commandDispatch: items of `menu` and its submenus in order
// until `visit` returns true; that item, or null.
template <typename Visit>
NSMenuItem* FindCommandItem(NSMenu* menu, const Visit& visit) {
  // Also ends the recursion, since an item without a submenu passes null here.
  if (!menu) {
    return nullptr;
  }
  for (int i = 0; i < menu->numberOfItems(); ++i) {
    NSMenuItem* item = menu->itemAtIndex(i);
    // The selector is tested first because the tag of an item with another action need not be a
    // command id.
    if (item->actionSelector() == ui::CommandDispatchSelector() &&
        visit(item)) {
      return item;
    }
    // An item is tried before its own submenu, and that submenu before the next sibling, so the
    // topmost match in reading order wins.
    if (NSMenuItem* found = FindCommandItem(item->submenu(), visit)) {
      return found;
    }
  }
  return nullptr;
}

}  // namespace

bool GetMacAcceleratorForCommandId(int command_id,
                                   ui::Accelerator* accelerator) {
  NSMenuItem* item =
      FindCommandItem(NSApp->mainMenu(), [command_id](NSMenuItem* candidate) {
        // The size test must precede the [0] access. An item with the right tag but an empty,
        // longer or unmapped key equivalent is passed over, and the search goes on to later items
        // with the same tag.
        return candidate->tag() == command_id &&
               candidate->keyEquivalent().size() == 1 &&
               KeyCodeForCharacter(candidate->keyEquivalent()[0]) !=
                   ui::VKEY_UNKNOWN;
      });
  // The predicate has already shown that there is one character and that it maps to a key, so
  // neither is checked again.
  if (item) {
    *accelerator =
        ui::Accelerator(KeyCodeForCharacter(item->keyEquivalent()[0]),
                        ModifiersFromFlags(item->keyEquivalentModifierMask()));
    return true;
  }
  return GetDefaultMacAcceleratorForCommandId(command_id, accelerator);
}

ui::Accelerator AcceleratorFromKeyEvent(const NSEvent* event) {
  const std::u16string& characters = event->charactersIgnoringModifiers();
  // Zero or several characters, as a dead key can give, have no single key to map. The modifiers
  // are still filled in.
  const ui::KeyboardCode key = characters.size() == 1
                                   ? KeyCodeForCharacter(characters[0])
                                   : ui::VKEY_UNKNOWN;
  return ui::Accelerator(key, ModifiersFromFlags(event->modifierFlags()));
}

CommandForKeyEventResult CommandForKeyEvent(const NSEvent* event) {
  CommandForKeyEventResult result;
  if (!event || event->type() != NSEventTypeKeyDown) {
    return result;
  }
  // Hidden items are skipped here, though not in GetMacAcceleratorForCommandId. A key whose item
  // is hidden can still reach its command through the table below.
  if (NSMenuItem* item =
          FindCommandItem(NSApp->mainMenu(), [event](NSMenuItem* candidate) {
            return !candidate->isHidden() &&
                   candidate->MatchesKeyEquivalent(event);
          })) {
    result.chrome_command = item->tag();
    result.from_main_menu = true;
    return result;
  }
  const ui::Accelerator accelerator = AcceleratorFromKeyEvent(event);
  // No table entry has an unknown key, so the scan could not succeed.
  if (accelerator.key_code() == ui::VKEY_UNKNOWN) {
    return result;
  }
  for (const MacKeyEquivalent& item : kMacKeyEquivalents) {
    // Modifiers must be equal, not merely included: Command+Shift+N runs IDC_NEW_INCOGNITO_WINDOW
    // and does not stop at the IDC_NEW_WINDOW entry, which has Command alone. from_main_menu stays
    // false for a match found here.
    if (item.key_code == accelerator.key_code() &&
        item.modifiers == accelerator.modifiers()) {
      result.chrome_command = item.command_id;
      return result;
    }
  }
  return result;
}

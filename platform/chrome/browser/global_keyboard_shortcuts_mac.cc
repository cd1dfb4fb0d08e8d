#include "chrome/browser/global_keyboard_shortcuts_mac.h"

#include "chrome/app/chrome_command_ids.h"
#include "ui/events/event_constants.h"

namespace {

struct MacKeyEquivalent {
  int command_id;
  ui::KeyboardCode key_code;
  int modifiers;
};

constexpr int kCmd = ui::EF_COMMAND_DOWN;
constexpr int kShift = ui::EF_SHIFT_DOWN;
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
  for (const MacKeyEquivalent& item : kMacKeyEquivalents) {
    if (item.command_id == command_id) {
      *accelerator = ui::Accelerator(item.key_code, item.modifiers);
      return true;
    }
  }
  return false;
}

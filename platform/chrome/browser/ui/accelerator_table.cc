/*
 * Supplies the fixed table that ties key presses to browser commands. The rows are built once, on
 * the first call, and callers from then on get a reference to that same vector, so nothing is
 * copied or rebuilt. A row matches on the key together with its modifier bits. No such pair occurs
 * twice, while a command may have two rows, as reload has with Cmd+R and F5.
 */
#include "chrome/browser/ui/accelerator_table.h"

#include "base/no_destructor.h"
#include "chrome/app/chrome_command_ids.h"
#include "ui/events/event_constants.h"

// The reference stays valid until the process ends, because NoDestructor never runs the vector's
// destructor. A new row needs a key and modifier pair that is not in the table yet. Cmd+1 to Cmd+7
// are computed as IDC_SELECT_TAB_0 plus 0 to 6, so those command ids must stay consecutive: Cmd+3
// gives IDC_SELECT_TAB_0 + 2, the third tab. Cmd+9 goes to the last tab, however many there are.
const std::vector<AcceleratorMapping>& GetAcceleratorList() {
  // The modifiers are bit flags joined with |, so kCmd | kShift stands for both keys held
  // together.
  constexpr int kCmd = ui::EF_COMMAND_DOWN;
  constexpr int kShift = ui::EF_SHIFT_DOWN;
  constexpr int kAlt = ui::EF_ALT_DOWN;
  constexpr int kCtrl = ui::EF_CONTROL_DOWN;
  static const base::NoDestructor<std::vector<AcceleratorMapping>> list(
      std::vector<AcceleratorMapping>{
          {ui::VKEY_R, kCmd, IDC_RELOAD},
          {ui::VKEY_F5, ui::EF_NONE, IDC_RELOAD},
          {ui::VKEY_R, kCmd | kShift, IDC_RELOAD_BYPASSING_CACHE},
          {ui::VKEY_OEM_4, kCmd, IDC_BACK},
          {ui::VKEY_LEFT, kCmd, IDC_BACK},
          {ui::VKEY_OEM_6, kCmd, IDC_FORWARD},
          {ui::VKEY_RIGHT, kCmd, IDC_FORWARD},
          {ui::VKEY_N, kCmd, IDC_NEW_WINDOW},
          {ui::VKEY_N, kCmd | kShift, IDC_NEW_INCOGNITO_WINDOW},
          {ui::VKEY_T, kCmd, IDC_NEW_TAB},
          {ui::VKEY_W, kCmd, IDC_CLOSE_TAB},
          {ui::VKEY_W, kCmd | kShift, IDC_CLOSE_WINDOW},
          {ui::VKEY_T, kCmd | kShift, IDC_RESTORE_TAB},
          {ui::VKEY_1, kCmd, IDC_SELECT_TAB_0},
          {ui::VKEY_2, kCmd, IDC_SELECT_TAB_0 + 1},
          {ui::VKEY_3, kCmd, IDC_SELECT_TAB_0 + 2},
          {ui::VKEY_4, kCmd, IDC_SELECT_TAB_0 + 3},
          {ui::VKEY_5, kCmd, IDC_SELECT_TAB_0 + 4},
          {ui::VKEY_6, kCmd, IDC_SELECT_TAB_0 + 5},
          {ui::VKEY_7, kCmd, IDC_SELECT_TAB_0 + 6},
          {ui::VKEY_8, kCmd, IDC_SELECT_TAB_7},
          {ui::VKEY_9, kCmd, IDC_SELECT_LAST_TAB},
          {ui::VKEY_RIGHT, kCmd | kAlt, IDC_SELECT_NEXT_TAB},
          {ui::VKEY_TAB, kCtrl, IDC_SELECT_NEXT_TAB},
          {ui::VKEY_LEFT, kCmd | kAlt, IDC_SELECT_PREVIOUS_TAB},
          {ui::VKEY_TAB, kCtrl | kShift, IDC_SELECT_PREVIOUS_TAB},
          {ui::VKEY_F, kCmd | kCtrl, IDC_FULLSCREEN},
          {ui::VKEY_D, kCmd, IDC_BOOKMARK_THIS_TAB},
          {ui::VKEY_U, kCmd | kAlt, IDC_VIEW_SOURCE},
          {ui::VKEY_P, kCmd, IDC_PRINT},
          {ui::VKEY_P, kCmd | kAlt, IDC_BASIC_PRINT},
          {ui::VKEY_S, kCmd, IDC_SAVE_PAGE},
          {ui::VKEY_O, kCmd, IDC_OPEN_FILE},
          {ui::VKEY_L, kCmd, IDC_FOCUS_LOCATION},
          {ui::VKEY_F, kCmd, IDC_FIND},
          {ui::VKEY_G, kCmd, IDC_FIND_NEXT},
          {ui::VKEY_G, kCmd | kShift, IDC_FIND_PREVIOUS},
          {ui::VKEY_0, kCmd, IDC_ZOOM_NORMAL},
          {ui::VKEY_OEM_PLUS, kCmd, IDC_ZOOM_PLUS},
          {ui::VKEY_OEM_MINUS, kCmd, IDC_ZOOM_MINUS},
          {ui::VKEY_I, kCmd | kAlt, IDC_DEV_TOOLS_TOGGLE},
          {ui::VKEY_J, kCmd | kAlt, IDC_DEV_TOOLS_CONSOLE},
          {ui::VKEY_C, kCmd | kAlt, IDC_DEV_TOOLS_INSPECT},
          {ui::VKEY_F7, ui::EF_NONE, IDC_CARET_BROWSING_TOGGLE},
          {ui::VKEY_B, kCmd | kShift, IDC_SHOW_BOOKMARK_BAR},
          {ui::VKEY_Y, kCmd, IDC_SHOW_HISTORY},
          {ui::VKEY_B, kCmd | kAlt, IDC_SHOW_BOOKMARK_MANAGER},
          {ui::VKEY_BACK, kCmd | kShift, IDC_CLEAR_BROWSING_DATA},
          {ui::VKEY_OEM_COMMA, kCmd, IDC_OPTIONS},
          {ui::VKEY_Q, kCmd, IDC_EXIT},
      });
  return *list;
}

#include "chrome/browser/ui/accelerator_table.h"

#include "base/no_destructor.h"
#include "chrome/app/chrome_command_ids.h"
#include "ui/events/event_constants.h"

const std::vector<AcceleratorMapping>& GetAcceleratorList() {
  static const base::NoDestructor<std::vector<AcceleratorMapping>> list(
      std::vector<AcceleratorMapping>{
          {ui::VKEY_R, ui::EF_COMMAND_DOWN, IDC_RELOAD},
          {ui::VKEY_N, ui::EF_COMMAND_DOWN, IDC_NEW_WINDOW},
          {ui::VKEY_N, ui::EF_COMMAND_DOWN | ui::EF_SHIFT_DOWN,
           IDC_NEW_INCOGNITO_WINDOW},
          {ui::VKEY_W, ui::EF_COMMAND_DOWN, IDC_CLOSE_TAB},
          {ui::VKEY_T, ui::EF_COMMAND_DOWN | ui::EF_SHIFT_DOWN,
           IDC_RESTORE_TAB},
          {ui::VKEY_F, ui::EF_COMMAND_DOWN | ui::EF_CONTROL_DOWN,
           IDC_FULLSCREEN},
          {ui::VKEY_D, ui::EF_COMMAND_DOWN, IDC_BOOKMARK_THIS_TAB},
          {ui::VKEY_U, ui::EF_COMMAND_DOWN | ui::EF_ALT_DOWN, IDC_VIEW_SOURCE},
          {ui::VKEY_P, ui::EF_COMMAND_DOWN, IDC_PRINT},
          {ui::VKEY_F, ui::EF_COMMAND_DOWN, IDC_FIND},
          {ui::VKEY_0, ui::EF_COMMAND_DOWN, IDC_ZOOM_NORMAL},
          {ui::VKEY_I, ui::EF_COMMAND_DOWN | ui::EF_ALT_DOWN,
           IDC_DEV_TOOLS_TOGGLE},
          {ui::VKEY_B, ui::EF_COMMAND_DOWN | ui::EF_SHIFT_DOWN,
           IDC_SHOW_BOOKMARK_BAR},
          {ui::VKEY_Y, ui::EF_COMMAND_DOWN, IDC_SHOW_HISTORY},
          {ui::VKEY_B, ui::EF_COMMAND_DOWN | ui::EF_ALT_DOWN,
           IDC_SHOW_BOOKMARK_MANAGER},
          {ui::VKEY_OEM_COMMA, ui::EF_COMMAND_DOWN, IDC_OPTIONS},
      });
  return *list;
}

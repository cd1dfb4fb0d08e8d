// The browser window's keyboard shortcuts: key, modifiers and the command
// each runs, in table order (the Mac bindings).
#ifndef CHROME_BROWSER_UI_ACCELERATOR_TABLE_H_
#define CHROME_BROWSER_UI_ACCELERATOR_TABLE_H_

#include <vector>

#include "ui/events/keycodes/keyboard_codes.h"

struct AcceleratorMapping {
  ui::KeyboardCode keycode;
  int modifiers;
  int command_id;
};

const std::vector<AcceleratorMapping>& GetAcceleratorList();

#endif  // CHROME_BROWSER_UI_ACCELERATOR_TABLE_H_

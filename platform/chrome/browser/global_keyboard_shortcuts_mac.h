// The key equivalents of the macOS main menu's browser commands.
#ifndef CHROME_BROWSER_GLOBAL_KEYBOARD_SHORTCUTS_MAC_H_
#define CHROME_BROWSER_GLOBAL_KEYBOARD_SHORTCUTS_MAC_H_

#include "ui/base/accelerators/accelerator.h"

class NSEvent;

// The default key equivalent of |command_id| in the macOS main menu; false
// (and |accelerator| untouched) when the command has none.
bool GetDefaultMacAcceleratorForCommandId(int command_id,
                                          ui::Accelerator* accelerator);

// The key equivalent of |command_id| as the application has it now: the
// main menu's item for the command (commandDispatch:, tagged with the id)
// when it carries one, else the default. False (|accelerator| untouched)
// when the command has none.
bool GetMacAcceleratorForCommandId(int command_id,
                                   ui::Accelerator* accelerator);

// The accelerator of a key event: its key and its Shift, Control, Option
// and Command modifiers; VKEY_UNKNOWN for a key without one.
ui::Accelerator AcceleratorFromKeyEvent(const NSEvent* event);

struct CommandForKeyEventResult {
  // -1 when the event is no browser command's key equivalent.
  int chrome_command = -1;
  // The command is that of a main menu item.
  bool from_main_menu = false;
  bool found() const { return chrome_command != -1; }
};

// The browser command a key-down runs: a main menu item (commandDispatch:)
// whose key equivalent it is, else the default key equivalents.
CommandForKeyEventResult CommandForKeyEvent(const NSEvent* event);

#endif  // CHROME_BROWSER_GLOBAL_KEYBOARD_SHORTCUTS_MAC_H_

// The key equivalents of the macOS main menu's browser commands.
#ifndef CHROME_BROWSER_GLOBAL_KEYBOARD_SHORTCUTS_MAC_H_
#define CHROME_BROWSER_GLOBAL_KEYBOARD_SHORTCUTS_MAC_H_

#include "ui/base/accelerators/accelerator.h"

// The default key equivalent of |command_id| in the macOS main menu; false
// (and |accelerator| untouched) when the command has none.
bool GetDefaultMacAcceleratorForCommandId(int command_id,
                                          ui::Accelerator* accelerator);

#endif  // CHROME_BROWSER_GLOBAL_KEYBOARD_SHORTCUTS_MAC_H_

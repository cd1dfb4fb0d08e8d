// The browser's table of flag entries and the flags page's operations on
// it over a flags storage.
#ifndef CHROME_BROWSER_ABOUT_FLAGS_H_
#define CHROME_BROWSER_ABOUT_FLAGS_H_

#include <string_view>

#include "base/values.h"

namespace base {
class CommandLine;
}

namespace flags_ui {
class FlagsState;
class FlagsStorage;
}  // namespace flags_ui

namespace about_flags {

// The process's flag state over the browser's entries.
flags_ui::FlagsState* GetCurrentFlagsState();

// The entry dictionaries of the flags page: the entries that apply to this
// system, then the others.
void GetFlagFeatureEntries(flags_ui::FlagsStorage* storage,
                           base::Value::List& supported,
                           base::Value::List& unsupported);

// Turns an entry (or an option "<entry>@<index>") on or off; false when
// the flag state refused.
bool SetFeatureEntryEnabled(flags_ui::FlagsStorage* storage,
                            std::string_view internal_name,
                            bool enable);

void ResetAllFlags(flags_ui::FlagsStorage* storage);

// At start-up: the stored entries become switches and features of
// `command_line`, before the feature list is made from it.
void ConvertFlagsToSwitches(flags_ui::FlagsStorage* storage,
                            base::CommandLine* command_line);

}  // namespace about_flags

#endif  // CHROME_BROWSER_ABOUT_FLAGS_H_

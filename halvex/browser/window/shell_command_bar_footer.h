// The key hints of the command bar's footer line: which keys do what in the
// bar's current mode and state, and the joining of the hints into one line
// that fits the footer's width.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_COMMAND_BAR_FOOTER_H_
#define HALVEX_BROWSER_WINDOW_SHELL_COMMAND_BAR_FOOTER_H_

#include <string>
#include <vector>

#include "base/functional/callback.h"

namespace halvex {

// The width of a text as the footer view draws it.
using CommandBarFooterMeasure =
    base::RepeatingCallback<int(const std::u16string&)>;

// The hints for `mode` (ShellCommandBarMode) and `state`
// (ShellCommandBarState), in the UI language. `symbol_forms` chooses the
// modifier glyphs ("⌘↩ ") over the spelled forms ("Ctrl+↩ "); the Mac bar
// always asks for the glyphs. An unknown state has no hints.
std::vector<std::u16string> CommandBarFooterItems(int mode,
                                                  int state,
                                                  bool symbol_forms);

// Appends the three "open elsewhere" hints: a new tab, the right split and
// the Temporary Box, each after its modifier prefix.
void CommandBarFooterTargets(std::vector<std::u16string>& list,
                             const std::u16string& primary,
                             const std::u16string& second,
                             const std::u16string& third);

// Joins `items` with `separator` into a line whose `measure` is at most
// `width`: first drops the parenthesis of the first hint, then hints from
// the end. The first hint always stays, even when it still does not fit.
std::u16string FitCommandBarFooter(const std::vector<std::u16string>& items,
                                   const std::u16string& separator,
                                   int width,
                                   const CommandBarFooterMeasure& measure);

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_COMMAND_BAR_FOOTER_H_

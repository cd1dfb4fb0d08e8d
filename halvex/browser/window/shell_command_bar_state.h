// The command bar's modes and states, shared by the bar's model, its view
// and the footer hints. Both travel as plain ints between model and view.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_COMMAND_BAR_STATE_H_
#define HALVEX_BROWSER_WINDOW_SHELL_COMMAND_BAR_STATE_H_

namespace halvex {

// How the bar was opened; passed by the view with every text change.
enum ShellCommandBarMode : int {
  // Search or open.
  kCommandBarModeSearch = 0,
  // Edit the address of a tab: the bar opened holding that tab's address.
  kCommandBarModeEditAddress = 1,
  // New tab: the bar opened for a new, empty pane.
  kCommandBarModeNewTab = 2,
};

// What the bar shows; passed to the view with a chip text.
enum ShellCommandBarState : int {
  // Results of the text: search, addresses, tabs, favorites, history.
  kCommandBarStateResults = 0,
  // Commands: the text is a "> command" query.
  kCommandBarStateCommands = 1,
  // Site search in one search engine.
  kCommandBarStateSiteSearch = 2,
  // The actions of one row.
  kCommandBarStateRowActions = 3,
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_COMMAND_BAR_STATE_H_

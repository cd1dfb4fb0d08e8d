// The shell window as the browser-command hooks reach it: its handling of
// the platform's browser commands.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_WINDOW_H_
#define HALVEX_BROWSER_WINDOW_SHELL_WINDOW_H_

class Browser;

namespace halvex {

class ShellWindow {
 public:
  virtual ~ShellWindow() = default;

  // The window's handling of a platform command id for one of its
  // browsers; true = handled.
  virtual bool ExecuteBrowserCommand(Browser* browser, int command_id) = 0;
  // Back, forward and reloads on a shown Temporary Box page, and address
  // editing in a popup window; true = handled.
  virtual bool ExecuteBoxPageCommand(Browser* browser, int command_id) = 0;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_WINDOW_H_

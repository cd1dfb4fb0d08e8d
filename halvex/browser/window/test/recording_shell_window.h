// A shell window that records the browser commands it is asked to run and
// answers as the test sets.
#ifndef HALVEX_BROWSER_WINDOW_TEST_RECORDING_SHELL_WINDOW_H_
#define HALVEX_BROWSER_WINDOW_TEST_RECORDING_SHELL_WINDOW_H_

#include <string>
#include <vector>

#include "halvex/browser/window/shell_window.h"

namespace halvex {

class RecordingShellWindow : public ShellWindow {
 public:
  RecordingShellWindow();
  ~RecordingShellWindow() override;

  bool ExecuteBrowserCommand(Browser* browser, int command_id) override;
  bool ExecuteBoxPageCommand(Browser* browser, int command_id) override;

  // "browser <id>" and "box <id>", in call order.
  std::vector<std::string> calls;
  bool handles_browser_commands = true;
  bool handles_box_page_commands = true;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_TEST_RECORDING_SHELL_WINDOW_H_

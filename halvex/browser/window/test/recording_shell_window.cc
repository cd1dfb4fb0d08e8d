/*
 * Overrides both command entry points to log the id and return a preset flag, without calling
 * ShellWindow's versions; id 5 sent to the box path logs "box 5".
 */
#include "halvex/browser/window/test/recording_shell_window.h"

namespace halvex {

RecordingShellWindow::RecordingShellWindow() = default;
RecordingShellWindow::~RecordingShellWindow() = default;

bool RecordingShellWindow::ExecuteBrowserCommand(Browser* browser,
                                                 int command_id) {
  calls.push_back("browser " + std::to_string(command_id));
  return handles_browser_commands;
}

bool RecordingShellWindow::ExecuteBoxPageCommand(Browser* browser,
                                                 int command_id) {
  calls.push_back("box " + std::to_string(command_id));
  return handles_box_page_commands;
}

}  // namespace halvex

// Runs the browser's commands by id, when the browser supports them and
// they are enabled for its active tab.
#ifndef CHROME_BROWSER_UI_BROWSER_COMMAND_CONTROLLER_H_
#define CHROME_BROWSER_UI_BROWSER_COMMAND_CONTROLLER_H_

#include <map>

#include "base/time/time.h"
#include "ui/base/window_open_disposition.h"

class Browser;

namespace input {
struct NativeWebKeyboardEvent;
}

namespace chrome {

class BrowserCommandController {
 public:
  explicit BrowserCommandController(Browser* browser);
  BrowserCommandController(const BrowserCommandController&) = delete;
  BrowserCommandController& operator=(const BrowserCommandController&) = delete;
  ~BrowserCommandController();

  bool SupportsCommand(int id) const;
  // A supported command is enabled unless its state was set otherwise;
  // back and forward follow the active tab's history.
  bool IsCommandEnabled(int id) const;
  // The command updater's state of a supported command.
  void UpdateCommandEnabled(int id, bool enabled);

  // Whether the browser runs |command_id|, bound to |event|'s key, before
  // the page sees the key: the commands that open, close and switch tabs
  // and windows or quit, which a page must not be able to swallow. None is
  // while the window is in full screen.
  bool IsReservedCommandOrKey(int command_id,
                              const input::NativeWebKeyboardEvent& event) const;

  bool ExecuteCommand(int id);
  // True when the command counts as executed (also when there was no active
  // tab to run it on); false for an unsupported or disabled one.
  bool ExecuteCommandWithDisposition(int id,
                                     WindowOpenDisposition disposition,
                                     base::TimeTicks time_stamp);

 private:
  Browser* const browser_;
  std::map<int, bool> enabled_;
};

}  // namespace chrome

#endif  // CHROME_BROWSER_UI_BROWSER_COMMAND_CONTROLLER_H_

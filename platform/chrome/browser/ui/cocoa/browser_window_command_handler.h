// The browser's handling of main-menu items sent to a window: their enabled
// state, title and check mark come from the window's native widget, and
// choosing one runs its command (the item's tag) there.
#ifndef CHROME_BROWSER_UI_COCOA_BROWSER_WINDOW_COMMAND_HANDLER_H_
#define CHROME_BROWSER_UI_COCOA_BROWSER_WINDOW_COMMAND_HANDLER_H_

#include "ui/base/cocoa/command_dispatcher.h"

class BrowserWindowCommandHandler : public ui::UserInterfaceItemCommandHandler {
 public:
  BrowserWindowCommandHandler() = default;
  BrowserWindowCommandHandler(const BrowserWindowCommandHandler&) = delete;
  BrowserWindowCommandHandler& operator=(const BrowserWindowCommandHandler&) =
      delete;
  ~BrowserWindowCommandHandler() override = default;

  // ui::UserInterfaceItemCommandHandler:
  bool ValidateMenuItem(NSMenuItem* item, NSWindow* window) override;
  void CommandDispatch(NSMenuItem* sender, NSWindow* window) override;
};

#endif  // CHROME_BROWSER_UI_COCOA_BROWSER_WINDOW_COMMAND_HANDLER_H_

// The browser's answer to a window's key equivalents: a key-down that is a
// browser command's key equivalent runs that command through the window's
// native widget, before the page when the widget says the command may run
// before the first responder, else once the page gave the key back.
#ifndef CHROME_BROWSER_UI_COCOA_CHROME_COMMAND_DISPATCHER_DELEGATE_H_
#define CHROME_BROWSER_UI_COCOA_CHROME_COMMAND_DISPATCHER_DELEGATE_H_

#include "ui/base/cocoa/command_dispatcher.h"

class ChromeCommandDispatcherDelegate : public ui::CommandDispatcherDelegate {
 public:
  ChromeCommandDispatcherDelegate() = default;
  ChromeCommandDispatcherDelegate(const ChromeCommandDispatcherDelegate&) =
      delete;
  ChromeCommandDispatcherDelegate& operator=(
      const ChromeCommandDispatcherDelegate&) = delete;
  ~ChromeCommandDispatcherDelegate() override = default;

  // ui::CommandDispatcherDelegate:
  bool PrePerformKeyEquivalent(NSEvent* event, NSWindow* window) override;
  bool PostPerformKeyEquivalent(NSEvent* event,
                                NSWindow* window,
                                bool is_redispatch) override;
};

#endif  // CHROME_BROWSER_UI_COCOA_CHROME_COMMAND_DISPATCHER_DELEGATE_H_

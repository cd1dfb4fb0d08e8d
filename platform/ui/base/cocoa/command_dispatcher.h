// The command dispatching of a toolkit window. A key equivalent (a
// Command key-down) goes first to the delegate, which may run a command
// before the window's views and its first responder see it; a key event
// that the first responder (a page) gave back unhandled is redispatched:
// the main menu's key equivalents, then the delegate once more. Menu items
// whose action goes to the window (commandDispatch:) are validated and
// carried out by the window's command handler.
#ifndef UI_BASE_COCOA_COMMAND_DISPATCHER_H_
#define UI_BASE_COCOA_COMMAND_DISPATCHER_H_

#include "mac/foundation/ns_object.h"

class NSEvent;
class NSMenuItem;
class NSWindow;

namespace ui {

// The selector of menu items that carry a browser command id in their tag.
SEL CommandDispatchSelector();

class CommandDispatcherDelegate {
 public:
  virtual ~CommandDispatcherDelegate() = default;
  // Before the window's views; true takes the event.
  virtual bool PrePerformKeyEquivalent(NSEvent* event, NSWindow* window) = 0;
  // After the main menu declined a redispatched event; true takes it.
  virtual bool PostPerformKeyEquivalent(NSEvent* event,
                                        NSWindow* window,
                                        bool is_redispatch) = 0;
};

class UserInterfaceItemCommandHandler {
 public:
  virtual ~UserInterfaceItemCommandHandler() = default;
  // Whether `item` (a commandDispatch: item) may be chosen in `window`; it
  // may retitle the item.
  virtual bool ValidateMenuItem(NSMenuItem* item, NSWindow* window) = 0;
  // `sender` was chosen.
  virtual void CommandDispatch(NSMenuItem* sender, NSWindow* window) = 0;
};

class CommandDispatcher {
 public:
  // `owner` outlives the dispatcher.
  explicit CommandDispatcher(NSWindow* owner);
  CommandDispatcher(const CommandDispatcher&) = delete;
  CommandDispatcher& operator=(const CommandDispatcher&) = delete;
  ~CommandDispatcher();

  // Not owned; null for none.
  void set_delegate(CommandDispatcherDelegate* delegate) {
    delegate_ = delegate;
  }
  CommandDispatcherDelegate* delegate() const { return delegate_; }

  // The window's key equivalent, before its views: true when the delegate
  // took it. A redispatched event is not offered again.
  bool PerformKeyEquivalent(NSEvent* event);
  // A key-down that came back unhandled: true when the main menu or the
  // delegate took it. Anything but a key-down is not taken.
  bool RedispatchKeyEvent(NSEvent* event);
  bool is_redispatching() const { return redispatching_; }

 private:
  NSWindow* const owner_;
  CommandDispatcherDelegate* delegate_ = nullptr;
  bool redispatching_ = false;
};

}  // namespace ui

#endif  // UI_BASE_COCOA_COMMAND_DISPATCHER_H_

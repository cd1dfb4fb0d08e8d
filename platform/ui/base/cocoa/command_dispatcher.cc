/*
 * Routes key-downs between a window's delegate and the main menu. One flag, set for the length of
 * a redispatch, keeps the same event from going round again.
 */
#include "ui/base/cocoa/command_dispatcher.h"

#include "base/auto_reset.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_event.h"
#include "mac/appkit/ns_window.h"

namespace ui {

SEL CommandDispatchSelector() {
  static const SEL selector("commandDispatch:");
  return selector;
}

CommandDispatcher::CommandDispatcher(NSWindow* owner) : owner_(owner) {}

CommandDispatcher::~CommandDispatcher() = default;

bool CommandDispatcher::PerformKeyEquivalent(NSEvent* event) {
  return !redispatching_ && delegate_ &&
         delegate_->PrePerformKeyEquivalent(event, owner_);
}

bool CommandDispatcher::RedispatchKeyEvent(NSEvent* event) {
  if (!event || event->type() != NSEventTypeKeyDown || redispatching_) {
    return false;
  }
  mac::Strong<NSEvent> hold(event);
  // Cleared on either return below; while it is set, PerformKeyEquivalent declines and a nested
  // RedispatchKeyEvent returns false, so the menu and delegate cannot start a loop.
  base::AutoReset<bool> redispatching(&redispatching_, true);
  if (mac::Strong<NSMenu> menu{NSApp->mainMenu()};
      menu && menu->performKeyEquivalent(event)) {
    return true;
  }
  return delegate_ && delegate_->PostPerformKeyEquivalent(event, owner_, true);
}

}  // namespace ui

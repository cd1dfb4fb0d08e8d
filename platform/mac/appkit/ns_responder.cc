/*
 * Hands events and commands that a responder leaves alone to its next responder, until one handles
 * them or the chain ends and they are dropped.
 */
#include "mac/appkit/ns_responder.h"

// The strong reference keeps the next responder alive while its handler runs, even if the handler
// takes it out of the chain.
#define PASS_ON(method)                                   \
  void NSResponder::method(NSEvent* event) {              \
    if (mac::Strong<NSResponder> next{nextResponder()}) { \
      next->method(event);                                \
    }                                                     \
  }

PASS_ON(mouseDown)
PASS_ON(mouseUp)
PASS_ON(mouseDragged)
PASS_ON(rightMouseDown)
PASS_ON(rightMouseUp)
PASS_ON(otherMouseDown)
PASS_ON(otherMouseUp)
PASS_ON(scrollWheel)
PASS_ON(magnifyWithEvent)
PASS_ON(keyDown)
PASS_ON(keyUp)

#undef PASS_ON

void NSResponder::doCommandBySelector(SEL selector) {
  // True stops the command here; false sends it up.
  if (performCommand(selector)) {
    return;
  }
  if (mac::Strong<NSResponder> next{nextResponder()}) {
    next->doCommandBySelector(selector);
  }
}

void NSResponder::cancelOperation(NSObject* sender) {
  if (mac::Strong<NSResponder> next{nextResponder()}) {
    next->cancelOperation(sender);
  }
}

// Made on the first call and shared by later ones.
SEL InsertNewlineSelector() {
  static const SEL selector("insertNewline:");
  return selector;
}

SEL CancelOperationSelector() {
  static const SEL selector("cancelOperation:");
  return selector;
}

SEL InsertTabSelector() {
  static const SEL selector("insertTab:");
  return selector;
}

SEL InsertBacktabSelector() {
  static const SEL selector("insertBacktab:");
  return selector;
}

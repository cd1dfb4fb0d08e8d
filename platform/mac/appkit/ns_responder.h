// The responder chain: events and commands a responder does not handle go
// to its next responder.
#ifndef MAC_APPKIT_NS_RESPONDER_H_
#define MAC_APPKIT_NS_RESPONDER_H_

#include "mac/appkit/ns_event.h"
#include "mac/foundation/ns_object.h"

class NSMenuItem;

class NSResponder : public NSObject {
 public:
  virtual NSResponder* nextResponder() const { return nullptr; }

  virtual void mouseDown(NSEvent* event);
  virtual void mouseUp(NSEvent* event);
  virtual void mouseDragged(NSEvent* event);
  virtual void mouseMoved(NSEvent* event) {}
  virtual void mouseEntered(NSEvent* event) {}
  virtual void mouseExited(NSEvent* event) {}
  // The pointer entered a tracking area that updates the cursor.
  virtual void cursorUpdate(NSEvent* event) {}
  virtual void rightMouseDown(NSEvent* event);
  virtual void rightMouseUp(NSEvent* event);
  virtual void otherMouseDown(NSEvent* event);
  virtual void otherMouseUp(NSEvent* event);
  virtual void scrollWheel(NSEvent* event);
  virtual void magnifyWithEvent(NSEvent* event);
  virtual void keyDown(NSEvent* event);
  virtual void keyUp(NSEvent* event);

  // Runs the command named `selector` here or further up the chain.
  virtual void doCommandBySelector(SEL selector);
  // Handles a command; false passes it on.
  virtual bool performCommand(SEL selector) { return false; }
  virtual void cancelOperation(NSObject* sender);

  // A key-down with the Command key, offered before it goes to the first
  // responder; true when it was taken.
  virtual bool performKeyEquivalent(NSEvent* event) { return false; }
  // Whether the menu item whose selector comes here may be chosen.
  virtual bool validateMenuItem(NSMenuItem* item) { return true; }

  virtual bool acceptsFirstResponder() const { return false; }
  virtual bool becomeFirstResponder() { return true; }
  virtual bool resignFirstResponder() { return true; }
};

// The selectors of the standard commands.
SEL InsertNewlineSelector();
SEL CancelOperationSelector();
SEL InsertTabSelector();
SEL InsertBacktabSelector();

#endif  // MAC_APPKIT_NS_RESPONDER_H_

// The window class of the views toolkit's windows on the Mac.
#ifndef COMPONENTS_REMOTE_COCOA_APP_SHIM_NATIVE_WIDGET_MAC_NSWINDOW_H_
#define COMPONENTS_REMOTE_COCOA_APP_SHIM_NATIVE_WIDGET_MAC_NSWINDOW_H_

#include <memory>

#include "components/remote_cocoa/common/native_widget_ns_window.mojom.h"
#include "mac/appkit/ns_window.h"
#include "ui/base/cocoa/command_dispatcher.h"

// Key equivalents go through the window's command dispatcher, and menu
// items sent to the window (commandDispatch:) to its command handler.
class NativeWidgetMacNSWindow : public NSWindow {
 public:
  explicit NativeWidgetMacNSWindow(
      NSRect frame,
      unsigned style_mask = NSWindowStyleMaskTitled,
      remote_cocoa::mojom::WindowClass window_class =
          remote_cocoa::mojom::WindowClass::kDefault);
  ~NativeWidgetMacNSWindow() override;

  remote_cocoa::mojom::WindowClass windowClass() const { return window_class_; }
  ui::CommandDispatcher* commandDispatcher() { return &command_dispatcher_; }
  // Not owned; null for none.
  void setCommandHandler(ui::UserInterfaceItemCommandHandler* handler) {
    command_handler_ = handler;
  }
  ui::UserInterfaceItemCommandHandler* commandHandler() const {
    return command_handler_;
  }

  // NSWindow:
  bool performKeyEquivalent(NSEvent* event) override;
  bool validateMenuItem(NSMenuItem* item) override;
  bool performAction(SEL action, NSObject* sender) override;

  // Product hook: the width in points by which assistive software sees the
  // window grown on every side, so that a decorative frame drawn around it
  // moves and resizes with it. 0 (the default) leaves accessibility as it
  // is; a value that is not finite counts as 0.
  void setHalvexAccessibilityOutset(double outset);
  bool respondsToSetHalvexAccessibilityOutset() const { return true; }

  NSAccessibilityObject accessibilityAttributeValue(
      std::string_view attribute) const override;
  void accessibilitySetValue(const NSAccessibilityObject& value,
                             std::string_view attribute) override;

 private:
  double _halvexAccessibilityOutset = 0;
  const remote_cocoa::mojom::WindowClass window_class_;
  ui::CommandDispatcher command_dispatcher_;
  ui::UserInterfaceItemCommandHandler* command_handler_ = nullptr;
};

#endif  // COMPONENTS_REMOTE_COCOA_APP_SHIM_NATIVE_WIDGET_MAC_NSWINDOW_H_

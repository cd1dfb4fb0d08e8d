// The window class of the views toolkit's windows on the Mac.
#ifndef COMPONENTS_REMOTE_COCOA_APP_SHIM_NATIVE_WIDGET_MAC_NSWINDOW_H_
#define COMPONENTS_REMOTE_COCOA_APP_SHIM_NATIVE_WIDGET_MAC_NSWINDOW_H_

#include "mac/appkit/ns_window.h"

class NativeWidgetMacNSWindow : public NSWindow {
 public:
  explicit NativeWidgetMacNSWindow(NSRect frame);
  ~NativeWidgetMacNSWindow() override;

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
};

#endif  // COMPONENTS_REMOTE_COCOA_APP_SHIM_NATIVE_WIDGET_MAC_NSWINDOW_H_

/*
 * Sends a window's key equivalents and command menu items to its dispatcher and handler, and
 * adjusts the frame that accessibility clients see. With a nonzero outset, the getter reports a
 * frame grown on each side and the setter takes the same amount off before calling setFrame, so
 * the two must stay exact inverses. Whatever these overrides do not handle falls through to
 * NSWindow.
 */
#include "components/remote_cocoa/app_shim/native_widget_mac_nswindow.h"

#include <algorithm>
#include <cmath>

#include "mac/appkit/ns_menu.h"

namespace {

bool IsFinitePoint(const NSPoint& point) {
  return std::isfinite(point.x) && std::isfinite(point.y);
}

bool IsFiniteNonNegativeSize(const NSSize& size) {
  return std::isfinite(size.width) && std::isfinite(size.height) &&
         size.width >= 0 && size.height >= 0;
}

}  // namespace

NativeWidgetMacNSWindow::NativeWidgetMacNSWindow(
    NSRect frame,
    unsigned style_mask,
    remote_cocoa::mojom::WindowClass window_class)
    : NSWindow(frame, style_mask),
      window_class_(window_class),
      command_dispatcher_(this) {}

NativeWidgetMacNSWindow::~NativeWidgetMacNSWindow() = default;

bool NativeWidgetMacNSWindow::performKeyEquivalent(NSEvent* event) {
  // Handling the key may close the window and drop its last other reference; this one keeps the
  // object alive until the call returns.
  mac::Strong<NSWindow> hold(this);
  if (command_dispatcher_.PerformKeyEquivalent(event)) {
    return true;
  }
  return NSWindow::performKeyEquivalent(event);
}

bool NativeWidgetMacNSWindow::validateMenuItem(NSMenuItem* item) {
  if (item && item->actionSelector() == ui::CommandDispatchSelector()) {
    // Without a handler the command item is reported as invalid rather than passed to NSWindow.
    return command_handler_ && command_handler_->ValidateMenuItem(item, this);
  }
  return NSWindow::validateMenuItem(item);
}

bool NativeWidgetMacNSWindow::performAction(SEL action, NSObject* sender) {
  if (action == ui::CommandDispatchSelector()) {
    // The cast also yields null for a null sender, so both cases are refused below.
    auto* item = dynamic_cast<NSMenuItem*>(sender);
    if (!item || !command_handler_) {
      return false;
    }
    mac::Strong<NSWindow> hold(this);
    command_handler_->CommandDispatch(item, this);
    return true;
  }
  return NSWindow::performAction(action, sender);
}

void NativeWidgetMacNSWindow::setHalvexAccessibilityOutset(double outset) {
  _halvexAccessibilityOutset = std::isfinite(outset) ? outset : 0;
}

NSAccessibilityObject NativeWidgetMacNSWindow::accessibilityAttributeValue(
    std::string_view attribute) const {
  const double outset = _halvexAccessibilityOutset;
  if (outset == 0) {
    return NSWindow::accessibilityAttributeValue(attribute);
  }
  const NSRect frame = this->frame();
  // With an outset of 5, a frame at (100, 100) sized 400 by 300 is reported at (95, 95) sized 410
  // by 310.
  if (attribute == NSAccessibilityPositionAttribute) {
    return NSPoint{frame.origin.x - outset, frame.origin.y - outset};
  }
  if (attribute == NSAccessibilitySizeAttribute) {
    return NSSize{frame.size.width + 2 * outset,
                  frame.size.height + 2 * outset};
  }
  return NSWindow::accessibilityAttributeValue(attribute);
}

void NativeWidgetMacNSWindow::accessibilitySetValue(
    const NSAccessibilityObject& value,
    std::string_view attribute) {
  const double outset = _halvexAccessibilityOutset;
  if (outset == 0 || !IsNSValue(value)) {
    NSWindow::accessibilitySetValue(value, attribute);
    return;
  }
  const NSRect frame = this->frame();
  if (attribute == NSAccessibilityPositionAttribute) {
    const NSPoint* point = std::get_if<NSPoint>(&value);
    // A wrong type or a non-finite number goes to the base class and never reaches the arithmetic
    // below.
    if (!point || !IsFinitePoint(*point)) {
      NSWindow::accessibilitySetValue(value, attribute);
      return;
    }
    setFrame({{point->x + outset, point->y + outset}, frame.size}, true);
    return;
  }
  if (attribute == NSAccessibilitySizeAttribute) {
    const NSSize* size = std::get_if<NSSize>(&value);
    if (!size || !IsFiniteNonNegativeSize(*size)) {
      NSWindow::accessibilitySetValue(value, attribute);
      return;
    }
    const NSSize min_size = minSize();
    // Taking off the outset can go below zero: a requested width of 8 with an outset of 5 gives
    // -2, which is raised to the minimum width or 0.
    const double width =
        std::max({size->width - 2 * outset, min_size.width, 0.0});
    const double height =
        std::max({size->height - 2 * outset, min_size.height, 0.0});
    // Cocoa's y axis points up and the origin is the bottom edge, so the origin must move to hold
    // the top still. For y 100 and height 300 the top is 400; a new height of 200 puts the origin
    // at 200.
    const double top = frame.origin.y + frame.size.height;
    setFrame({{frame.origin.x, top - height}, {width, height}}, true);
    return;
  }
  NSWindow::accessibilitySetValue(value, attribute);
}

#include "mac/appkit/ns_event.h"

#include "mac/appkit/ns_window.h"

namespace {
NSPoint g_mouse_location;
}  // namespace

NSEvent::NSEvent(NSEventType type, base::TimeTicks timestamp)
    : type_(type), timestamp_(timestamp) {}

double NSEvent::timestamp() const {
  return (timestamp_ - base::TimeTicks()).InSecondsF();
}

NSPoint NSEvent::locationInWindow() const {
  NSWindow* window = window_.get();
  return window ? window->convertPointFromScreen(screen_location_)
                : screen_location_;
}

void NSEvent::SetWindow(NSWindow* window) {
  window_ = window;
  window_number_ = window ? window->windowNumber() : 0;
}

NSPoint NSEvent::mouseLocation() {
  return g_mouse_location;
}

void NSEvent::SetMouseLocation(NSPoint point) {
  g_mouse_location = point;
}

bool IsMouseDownEvent(NSEventType type) {
  return type == NSEventTypeLeftMouseDown ||
         type == NSEventTypeRightMouseDown || type == NSEventTypeOtherMouseDown;
}

/*
 * Holds the parts of NSEvent that need the full window and view types, together with the pointer
 * state shared by the whole process. An event stores its place in screen coordinates and works out
 * the window point when asked.
 */
#include "mac/appkit/ns_event.h"

#include "mac/appkit/ns_view.h"
#include "mac/appkit/ns_window.h"

namespace {
// Shared by all events and plain variables without a lock; setting them leaves the locations
// stored in existing events as they were.
NSPoint g_mouse_location;
uint64_t g_pressed_buttons = 0;
}  // namespace

NSEvent::NSEvent(NSEventType type, base::TimeTicks timestamp)
    : type_(type), timestamp_(timestamp) {}

double NSEvent::timestamp() const {
  // Subtracting the null TimeTicks turns a point in time into a delta, which can be given in
  // seconds.
  return (timestamp_ - base::TimeTicks()).InSecondsF();
}

NSPoint NSEvent::locationInWindow() const {
  // The window is held weakly, so a closed and destroyed window gives the screen point here.
  NSWindow* window = window_.get();
  return window ? window->convertPointFromScreen(screen_location_)
                : screen_location_;
}

NSTrackingArea* NSEvent::trackingArea() const {
  return tracking_area_.get();
}

void NSEvent::SetTrackingArea(NSTrackingArea* area) {
  tracking_area_ = area;
}

void NSEvent::SetWindow(NSWindow* window) {
  window_ = window;
  // Copied now, so the number stays readable after the window is gone; no window gives 0.
  window_number_ = window ? window->windowNumber() : 0;
}

NSPoint NSEvent::mouseLocation() {
  return g_mouse_location;
}

void NSEvent::SetMouseLocation(NSPoint point) {
  g_mouse_location = point;
}

// static
uint64_t NSEvent::pressedMouseButtons() {
  return g_pressed_buttons;
}

// static
void NSEvent::SetPressedMouseButtons(uint64_t buttons) {
  g_pressed_buttons = buttons;
}

bool IsMouseDownEvent(NSEventType type) {
  return type == NSEventTypeLeftMouseDown ||
         type == NSEventTypeRightMouseDown || type == NSEventTypeOtherMouseDown;
}

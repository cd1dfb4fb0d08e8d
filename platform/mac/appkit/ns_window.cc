#include "mac/appkit/ns_window.h"

#include <algorithm>
#include <cmath>

namespace {

bool IsUsableFrame(const NSRect& frame) {
  return std::isfinite(frame.origin.x) && std::isfinite(frame.origin.y) &&
         std::isfinite(frame.size.width) && std::isfinite(frame.size.height) &&
         frame.size.width >= 0 && frame.size.height >= 0;
}

}  // namespace

bool IsNSValue(const NSAccessibilityObject& object) {
  return std::holds_alternative<NSPoint>(object) ||
         std::holds_alternative<NSSize>(object);
}

NSWindow::NSWindow(NSRect frame)
    : frame_(IsUsableFrame(frame) ? frame : NSRect{}) {}

NSWindow::~NSWindow() = default;

void NSWindow::setFrame(NSRect frame, bool display) {
  if (!IsUsableFrame(frame)) {
    return;
  }
  frame_ = frame;
  if (display) {
    ++display_count_;
  }
}

void NSWindow::setFrameOrigin(NSPoint origin) {
  setFrame({origin, frame_.size}, false);
}

NSAccessibilityObject NSWindow::accessibilityAttributeValue(
    std::string_view attribute) const {
  if (attribute == NSAccessibilityPositionAttribute) {
    return frame_.origin;
  }
  if (attribute == NSAccessibilitySizeAttribute) {
    return frame_.size;
  }
  if (attribute == NSAccessibilityTitleAttribute) {
    return title_;
  }
  return std::monostate();
}

void NSWindow::accessibilitySetValue(const NSAccessibilityObject& value,
                                     std::string_view attribute) {
  if (attribute == NSAccessibilityPositionAttribute) {
    if (const NSPoint* point = std::get_if<NSPoint>(&value)) {
      setFrameOrigin(*point);
    }
    return;
  }
  if (attribute == NSAccessibilitySizeAttribute) {
    const NSSize* size = std::get_if<NSSize>(&value);
    if (size && std::isfinite(size->width) && std::isfinite(size->height)) {
      setFrame({frame_.origin,
                {std::max(size->width, min_size_.width),
                 std::max(size->height, min_size_.height)}},
               true);
    }
  }
}

// Between Cocoa screen rectangles (origin bottom left of the primary
// screen, y up) and the platform's (origin top left, y down, whole pixels).
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_MAC_GEOMETRY_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_MAC_GEOMETRY_H_

#include <cmath>

#include "mac/appkit/ns_screen.h"
#include "mac/foundation/ns_geometry.h"
#include "ui/gfx/geometry/rect.h"

namespace halvex {

// The primary screen's height; 0 without a screen.
inline double PrimaryScreenHeight() {
  const std::vector<NSScreen*> screens = NSScreen::screens();
  return screens.empty() ? 0 : screens.front()->frame().size.height;
}

inline gfx::Rect PlatformRectFromCocoa(const NSRect& rect) {
  return gfx::Rect(
      static_cast<int>(std::lround(rect.origin.x)),
      static_cast<int>(std::lround(PrimaryScreenHeight() - NSMaxY(rect))),
      static_cast<int>(std::lround(rect.size.width)),
      static_cast<int>(std::lround(rect.size.height)));
}

inline NSRect CocoaRectFromPlatform(const gfx::Rect& rect) {
  return NSMakeRect(rect.x(), PrimaryScreenHeight() - rect.bottom(),
                    rect.width(), rect.height());
}

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_MAC_GEOMETRY_H_

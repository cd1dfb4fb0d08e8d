// The screens: the first is the primary screen, whose bottom left is the
// origin of screen coordinates. Tests set them; by default there is one
// 1440 by 900 screen with a 25-point menu bar.
#ifndef MAC_APPKIT_NS_SCREEN_H_
#define MAC_APPKIT_NS_SCREEN_H_

#include <vector>

#include "mac/foundation/ns_geometry.h"
#include "mac/foundation/ns_object.h"

class NSScreen : public NSObject {
 public:
  NSScreen(NSRect frame, NSRect visible_frame)
      : frame_(frame), visible_frame_(visible_frame) {}

  static std::vector<NSScreen*> screens();
  // The primary screen here (the screen with the key window on the Mac);
  // null when there is none.
  static NSScreen* mainScreen();

  NSRect frame() const { return frame_; }
  NSRect visibleFrame() const { return visible_frame_; }

  // Each screen's frame and visible frame; empty for none.
  static void SetScreensForTesting(
      const std::vector<std::pair<NSRect, NSRect>>& screens);
  static void ResetForTesting();

 private:
  const NSRect frame_;
  const NSRect visible_frame_;
};

#endif  // MAC_APPKIT_NS_SCREEN_H_

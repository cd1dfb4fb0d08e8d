// The decisions of the slide between spaces that need no views: whether a
// scroll gesture is a space swipe, how far the list follows the fingers,
// whether a release switches space, how a settle moves and lasts, and
// where the list and the peek stand during a slide.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_SIDEBAR_SLIDE_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_SIDEBAR_SLIDE_MAC_H_

#include <cstdint>
#include <optional>

#include "base/functional/callback.h"
#include "mac/foundation/ns_geometry.h"
#include "mac/foundation/ns_run_loop.h"

namespace halvex {

// Once a gesture has travelled 6 points: true for a sideways one (a space
// swipe), false for a vertical one; nullopt before.
std::optional<bool> SidebarSwipeDecision(double travel, double vertical);

// The list's offset for `swipe` points of finger travel in a view `width`
// wide: half the travel into or out of the private space, the travel
// itself towards a neighbouring space, a quarter (at most a quarter of the
// width) with no space there.
double SidebarSwipeOffset(double swipe,
                          double width,
                          bool private_slide,
                          bool has_target);

// The private pull has passed its threshold.
bool SidebarPrivatePast(double slide_x, double width);

struct SidebarRelease {
  bool commit = false;
  // The settle's end offset.
  double to = 0;
};

struct SidebarReleaseFacts {
  bool private_slide = false;
  // Ended rather than cancelled.
  bool ended = false;
  double slide_x = 0;
  double width = 0;
  bool private_past = false;
  bool private_mode = false;
  int64_t target = -1;
  // Seconds since the last sideways movement.
  double since_move = 0;
  // The smoothed sideways speed.
  double recent = 0;
};

SidebarRelease SidebarReleaseFor(const SidebarReleaseFacts& facts);

// Seconds a settle from `from` to `to` takes in a view `width` wide.
double SidebarSettleDuration(double from,
                             double to,
                             double width,
                             bool reduce_motion);
// The offset at `t` (0 to 1) of a settle: ease-out cubic.
double SidebarSettleOffset(double from, double to, double t);

struct SidebarSlideFrames {
  NSRect list;
  double list_alpha = 1;
  NSRect peek;
  double peek_alpha = 0;
};

// The list at `slide_x` from its resting `list_frame` in a view `width`
// wide, and the peek beside it (to the right when `next`). The list is
// invisible once the new space's rows arrived under a committed slide.
SidebarSlideFrames SidebarSlideFramesFor(NSRect list_frame,
                                         double slide_x,
                                         double width,
                                         bool next,
                                         bool arrived);

// A timer on the current run loop in the common modes, so that it fires
// while AppKit tracks a drag.
mac::Strong<NSTimer> ScheduleSidebarTimer(double seconds,
                                          bool repeats,
                                          base::RepeatingClosure block);

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_SIDEBAR_SLIDE_MAC_H_

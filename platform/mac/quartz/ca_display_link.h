// A view's display link: calls its block once per display refresh (60 Hz
// here, on the main run loop's clock) in the run-loop modes it was added
// in, until it is invalidated. The run loop holds the link while it is
// added; the link holds its view weakly and stops calling once the view is
// gone.
#ifndef MAC_QUARTZ_CA_DISPLAY_LINK_H_
#define MAC_QUARTZ_CA_DISPLAY_LINK_H_

#include "base/functional/callback.h"
#include "mac/foundation/ns_object.h"
#include "mac/foundation/ns_run_loop.h"

class NSView;

class CADisplayLink : public NSObject {
 public:
  using Block = base::RepeatingCallback<void(CADisplayLink*)>;

  // The refresh rate of the display every view is on.
  static constexpr double kFramesPerSecond = 60;

  // displayLinkWithTarget:selector: of `view`.
  static mac::Strong<CADisplayLink> ForView(NSView* view, Block block);
  ~CADisplayLink() override;

  // Starts the refreshes in `mode` (each of the common modes for
  // NSRunLoopCommonModes); a link can be added in several modes.
  void addToRunLoop(NSRunLoop* run_loop, const NSRunLoopMode& mode);
  void invalidate();
  bool isValid() const { return valid_; }
  NSView* view() const { return view_.get(); }
  // Refreshes it has called its block for.
  int frames() const { return frames_; }

  // Links that are added and not invalidated, for tests.
  static int LiveCountForTesting();

 private:
  CADisplayLink(NSView* view, Block block);
  void Fire();

  mac::Weak<NSView> view_;
  Block block_;
  mac::Strong<NSTimer> timer_;
  bool valid_ = true;
  int frames_ = 0;
};

#endif  // MAC_QUARTZ_CA_DISPLAY_LINK_H_

#include "mac/quartz/ca_display_link.h"

#include "base/functional/bind.h"
#include "mac/appkit/ns_view.h"

namespace {

int& LiveCount() {
  static int count = 0;
  return count;
}

}  // namespace

CADisplayLink::CADisplayLink(NSView* view, Block block)
    : view_(view), block_(std::move(block)) {}

CADisplayLink::~CADisplayLink() {
  invalidate();
}

mac::Strong<CADisplayLink> CADisplayLink::ForView(NSView* view, Block block) {
  return mac::Strong<CADisplayLink>::Adopt(
      new CADisplayLink(view, std::move(block)));
}

void CADisplayLink::addToRunLoop(NSRunLoop* run_loop,
                                 const NSRunLoopMode& mode) {
  if (!valid_ || !run_loop) {
    return;
  }
  if (!timer_) {
    // The timer's block holds the link, as the run loop retains an added
    // link until it is invalidated.
    timer_ = NSTimer::timerWithTimeInterval(
        1 / kFramesPerSecond, /*repeats=*/true,
        base::BindRepeating(
            [](mac::Strong<CADisplayLink> link, NSTimer*) { link->Fire(); },
            mac::Strong<CADisplayLink>(this)));
    ++LiveCount();
  }
  run_loop->addTimer(timer_.get(), mode);
}

void CADisplayLink::invalidate() {
  if (!valid_) {
    return;
  }
  valid_ = false;
  block_.Reset();
  if (timer_) {
    --LiveCount();
    // Invalidating drops the timer's block and with it the run loop's hold
    // on the link; keep the link alive until this returns.
    mac::Strong<CADisplayLink> hold(this);
    mac::Strong<NSTimer> timer = std::move(timer_);
    timer->invalidate();
  }
}

void CADisplayLink::Fire() {
  if (!valid_ || !view_) {
    return;
  }
  ++frames_;
  mac::Strong<CADisplayLink> hold(this);
  Block block = block_;
  block.Run(this);
}

int CADisplayLink::LiveCountForTesting() {
  return LiveCount();
}

/*
 * Drives display links on mock time and counts the calls of their block. The tests cover the
 * refresh rate, the end of refreshes on invalidation, who keeps a link alive, and the run-loop
 * modes. A refresh takes about 16.67 ms, and the time steps are chosen to land just past a whole
 * number of refreshes.
 */
#include "mac/quartz/ca_display_link.h"

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "mac/appkit/ns_view.h"
#include "mac/test/event_generator.h"

namespace {

class CADisplayLinkTest : public testing::Test {
 protected:
  void SetUp() override { mac::test::ResetAppKitForTesting(); }
  void TearDown() override {
    // The run loop is shared by the tests, so timers left in it would carry over. The task
    // environment still exists here, as members are destroyed after TearDown.
    NSRunLoop::currentRunLoop()->ResetForTesting();
    mac::test::ResetAppKitForTesting();
  }

  // The block keeps the bare pointer, so `count` must outlive the link's last refresh.
  mac::Strong<CADisplayLink> Counting(NSView* view, int* count) {
    return CADisplayLink::ForView(
        view, base::BindRepeating([](int* n, CADisplayLink*) { ++*n; }, count));
  }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
};

TEST_F(CADisplayLinkTest, RefreshesAtSixtyHertzUntilInvalidated) {
  mac::Strong<NSView> view = mac::Make<NSView>();
  int count = 0;
  mac::Strong<CADisplayLink> link = Counting(view.get(), &count);
  // Not added: no refresh.
  task_environment_.FastForwardBy(base::Milliseconds(100));
  EXPECT_EQ(0, count);
  link->addToRunLoop(NSRunLoop::mainRunLoop(), NSRunLoopCommonModes);
  EXPECT_EQ(1, CADisplayLink::LiveCountForTesting());
  task_environment_.FastForwardBy(base::Milliseconds(17));
  EXPECT_EQ(1, count);
  // 1.017 s in total holds 61 whole refreshes, as 61 / 60 is about 1.0167 s.
  task_environment_.FastForwardBy(base::Seconds(1));
  EXPECT_EQ(61, count);
  EXPECT_EQ(61, link->frames());
  link->invalidate();
  EXPECT_FALSE(link->isValid());
  EXPECT_EQ(0, CADisplayLink::LiveCountForTesting());
  task_environment_.FastForwardBy(base::Seconds(1));
  EXPECT_EQ(61, count);
  // Adding an invalidated link does nothing.
  link->addToRunLoop(NSRunLoop::mainRunLoop(), NSDefaultRunLoopMode);
  task_environment_.FastForwardBy(base::Seconds(1));
  EXPECT_EQ(61, count);
}

TEST_F(CADisplayLinkTest, TheRunLoopHoldsAnAddedLinkButNotItsView) {
  mac::Strong<NSView> view = mac::Make<NSView>();
  int count = 0;
  mac::Weak<CADisplayLink> weak;
  {
    mac::Strong<CADisplayLink> link = Counting(view.get(), &count);
    link->addToRunLoop(NSRunLoop::mainRunLoop(), NSDefaultRunLoopMode);
    // The weak pointer watches the link without holding it; once the scope ends, the timer's block
    // is what keeps it alive.
    weak = link;
  }
  // Two refreshes are due by 33.3 ms.
  task_environment_.FastForwardBy(base::Milliseconds(34));
  EXPECT_EQ(2, count);
  ASSERT_TRUE(weak);
  // The view goes: the link stays until invalidated but calls nothing.
  view = nullptr;
  task_environment_.FastForwardBy(base::Seconds(1));
  EXPECT_EQ(2, count);
  // Invalidating drops the block's reference, the last one, so the link is gone when the call
  // returns.
  weak->invalidate();
  EXPECT_FALSE(weak);
}

TEST_F(CADisplayLinkTest, RefreshesOnlyInItsModes) {
  mac::Strong<NSView> view = mac::Make<NSView>();
  int count = 0;
  mac::Strong<CADisplayLink> link = Counting(view.get(), &count);
  link->addToRunLoop(NSRunLoop::mainRunLoop(), NSEventTrackingRunLoopMode);
  // At the top level the loop runs the default mode only.
  task_environment_.FastForwardBy(base::Milliseconds(100));
  EXPECT_EQ(0, count);
  // Runs the tracking mode by hand. The timer has long been due, but how many missed refreshes are
  // made up is left open, so the check asks for at least one.
  NSRunLoop::currentRunLoop()->RunDueWork(
      NSEventTrackingRunLoopMode,
      base::TimeTicks::Now() + base::Milliseconds(1));
  EXPECT_GE(count, 1);
  link->invalidate();
}

}  // namespace

/*
 * Checks timers, modes and main-queue tasks under mock time, which moves when a test fast-forwards
 * it or a nested event loop waits. The run loop is shared by the whole process, so the fixture
 * resets the state around each test. Timer blocks count into locals of the test, and the counts
 * show which modes ran.
 */
#include "mac/foundation/ns_run_loop.h"

#include <vector>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "mac/appkit/ns_application.h"
#include "mac/test/event_generator.h"

namespace {

class NSRunLoopTest : public testing::Test {
 protected:
  void SetUp() override { mac::test::ResetAppKitForTesting(); }
  void TearDown() override { mac::test::ResetAppKitForTesting(); }

  // Declared before the generator, which takes its address.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  mac::test::EventGenerator generator_{&task_environment_};
};

// The timer is in no loop yet, so each test picks the modes. `count` must outlive the timer's last
// firing.
mac::Strong<NSTimer> Counting(int* count, bool repeats, double interval) {
  return NSTimer::timerWithTimeInterval(
      interval, repeats,
      base::BindRepeating([](int* count, NSTimer*) { ++*count; }, count));
}

TEST_F(NSRunLoopTest, TimersFireUnderMockTimeInTheDefaultMode) {
  int once = 0, repeating = 0;
  mac::Strong<NSTimer> a = Counting(&once, false, 0.5);
  mac::Strong<NSTimer> b = Counting(&repeating, true, 0.15);
  NSRunLoop::currentRunLoop()->addTimer(a.get(), NSDefaultRunLoopMode);
  NSRunLoop::currentRunLoop()->addTimer(b.get(), NSRunLoopCommonModes);
  // The 0.15 s timer fires at 150, 300, 450, 600, 750 and 900 ms, six times; the next would be at
  // 1050 ms. The 0.5 s timer fires once.
  task_environment_.FastForwardBy(base::Milliseconds(1000));
  EXPECT_EQ(1, once);
  EXPECT_FALSE(a->isValid());
  EXPECT_EQ(6, repeating);
  b->invalidate();
  task_environment_.FastForwardBy(base::Milliseconds(1000));
  EXPECT_EQ(6, repeating);
}

TEST_F(NSRunLoopTest, ANestedTrackingLoopRunsOnlyCommonModeWork) {
  int common = 0, plain = 0;
  mac::Strong<NSTimer> a = Counting(&common, true, 0.1);
  mac::Strong<NSTimer> b = Counting(&plain, true, 0.1);
  NSRunLoop::currentRunLoop()->addTimer(a.get(), NSRunLoopCommonModes);
  NSRunLoop::currentRunLoop()->addTimer(b.get(), NSDefaultRunLoopMode);
  const base::TimeTicks start = base::TimeTicks::Now();
  // Nothing queued: the loop waits out its deadline in mock time.
  mac::Strong<NSEvent> event = NSApp->nextEventMatchingMask(
      NSEventMaskLeftMouseUp, start + base::Milliseconds(450),
      NSEventTrackingRunLoopMode, true);
  EXPECT_FALSE(event);
  EXPECT_EQ(start + base::Milliseconds(450), base::TimeTicks::Now());
  // Within 450 ms the common timer fires at 100, 200, 300 and 400 ms. The plain one is due just as
  // often, but its mode is not running.
  EXPECT_EQ(4, common);
  EXPECT_EQ(0, plain);
  // Both blocks point at locals, so the timers are stopped before the test returns.
  a->invalidate();
  b->invalidate();
}

TEST_F(NSRunLoopTest, ANestedLoopJumpsToTheNextEvent) {
  const base::TimeTicks start = base::TimeTicks::Now();
  generator_.Wait(base::Milliseconds(200));
  generator_.ReleaseLeft();
  // With the deadline at Max only the release can end the wait, and the clock must then read 200
  // ms past the start.
  mac::Strong<NSEvent> event = NSApp->nextEventMatchingMask(
      NSEventMaskLeftMouseUp, base::TimeTicks::Max(),
      NSEventTrackingRunLoopMode, true);
  ASSERT_TRUE(event);
  EXPECT_EQ(NSEventTypeLeftMouseUp, event->type());
  EXPECT_EQ(start + base::Milliseconds(200), base::TimeTicks::Now());
  EXPECT_EQ(0u, NSApp->queued_event_count());
}

TEST_F(NSRunLoopTest, ATimerInvalidatedAsItFiresStops) {
  int count = 0;
  mac::Strong<NSTimer> timer = NSTimer::scheduledTimerWithTimeInterval(
      0.1, true,
      base::BindRepeating(
          [](int* count, NSTimer* timer) {
            ++*count;
            timer->invalidate();
          },
          &count));
  timer.reset();  // The run loop holds it.
  // One second has room for about ten firings; the block's own invalidate() leaves one.
  task_environment_.FastForwardBy(base::Seconds(1));
  EXPECT_EQ(1, count);
  EXPECT_EQ(0u, NSRunLoop::currentRunLoop()->timer_count());
}

TEST_F(NSRunLoopTest, MainQueueWorkIsUiSequenceTasks) {
  std::vector<int> order;
  mac::DispatchAfterMain(
      FROM_HERE, base::Milliseconds(50),
      base::BindOnce([](std::vector<int>* order) { order->push_back(2); },
                     &order));
  // Posted second but without delay, so it runs ahead of the 50 ms task.
  mac::DispatchAsyncMain(
      FROM_HERE,
      base::BindOnce([](std::vector<int>* order) { order->push_back(1); },
                     &order));
  // Neither task runs inside the call that posts it.
  EXPECT_TRUE(order.empty());
  task_environment_.FastForwardBy(base::Milliseconds(50));
  EXPECT_EQ((std::vector<int>{1, 2}), order);
}

}  // namespace

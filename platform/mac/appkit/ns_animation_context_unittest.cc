/*
 * Checks that animated values reach the view immediately, that the completion waits for the
 * group's duration, and that each change is recorded with the settings in force when it was made.
 * Time is mocked, so the delays are stepped through exactly and nothing really waits.
 */
#include "mac/appkit/ns_animation_context.h"

#include <array>
#include <limits>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "mac/appkit/ns_view.h"
#include "mac/test/event_generator.h"

namespace {

class NSAnimationContextTest : public testing::Test {
 protected:
  // The record list is static and outlives a test, so the exact sizes checked below depend on it
  // being empty at the start.
  void SetUp() override { mac::test::ResetAppKitForTesting(); }
  void TearDown() override { mac::test::ResetAppKitForTesting(); }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
};

TEST_F(NSAnimationContextTest, ModelValuesLandAtOnceCompletionAfterDuration) {
  mac::Strong<NSView> view = mac::Make<NSView>(NSMakeRect(0, 0, 10, 10));
  int completed = 0;
  NSAnimationContext::runAnimationGroup(
      base::BindOnce(
          [](NSView* view, NSAnimationContext* context) {
            // Set before the animate calls, because each record copies the duration and curve at
            // the moment of its call.
            context->setDuration(0.3);
            context->setTimingFunction(
                CAMediaTimingFunctionName::kEaseInEaseOut);
            context->animateFrame(view, NSMakeRect(5, 0, 10, 10));
            context->animateAlpha(view, 0.5);
          },
          view.get()),
      base::BindOnce([](int* n) { ++*n; }, &completed));
  // No task has run and no time has passed yet, so the new values can only come from the changes
  // callback itself.
  EXPECT_EQ(NSMakeRect(5, 0, 10, 10), view->frame());
  EXPECT_EQ(0.5, view->alphaValue());
  const auto& recorded = NSAnimationContext::RecordedForTesting();
  ASSERT_EQ(2u, recorded.size());
  EXPECT_EQ("frame", recorded[0].property);
  EXPECT_EQ(0, recorded[0].from_frame.origin.x);
  EXPECT_EQ(5, recorded[0].to_frame.origin.x);
  EXPECT_EQ(0.3, recorded[0].duration);
  EXPECT_EQ(CAMediaTimingFunctionName::kEaseInEaseOut, recorded[0].timing);
  EXPECT_EQ("alphaValue", recorded[1].property);
  // A new view is fully opaque, which gives the starting alpha of 1.
  EXPECT_EQ(1, recorded[1].from_alpha);
  EXPECT_EQ(0.5, recorded[1].to_alpha);

  // Steps to 290 ms, just short of the 300 ms duration, then to 310 ms, just past it.
  task_environment_.FastForwardBy(base::Milliseconds(290));
  EXPECT_EQ(0, completed);
  task_environment_.FastForwardBy(base::Milliseconds(20));
  EXPECT_EQ(1, completed);
}

TEST_F(NSAnimationContextTest, BadDurationsCompleteOnTheNextTask) {
  // One value for each way a duration can be unusable as a delay: negative, zero, infinite and not
  // a number.
  for (double duration : {-1.0, 0.0, std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()}) {
    int completed = 0;
    NSAnimationContext::runAnimationGroup(
        base::BindOnce(
            [](double d, NSAnimationContext* context) {
              context->setDuration(d);
            },
            duration),
        base::BindOnce([](int* n) { ++*n; }, &completed));
    // Runs the tasks that are due without moving the mock clock, so a completion posted with any
    // real delay would not be counted.
    task_environment_.RunUntilIdle();
    EXPECT_EQ(1, completed) << duration;
  }
}

// A curve set by its control points goes with each change, beside the
// group's leave to animate implicitly; a named curve has its own points.
TEST_F(NSAnimationContextTest, CurvesByControlPointsAreRecorded) {
  mac::Strong<NSView> view = mac::Make<NSView>(NSMakeRect(0, 0, 10, 10));
  NSAnimationContext::runAnimationGroup(
      base::BindOnce(
          [](NSView* view, NSAnimationContext* context) {
            context->setAllowsImplicitAnimation(true);
            context->setTimingFunction(
                CAMediaTimingFunction::functionWithControlPoints(0.2, 0.85,
                                                                 0.25, 1));
            context->animateFrame(view, NSMakeRect(0, 5, 10, 10));
            // Changing the settings in the middle of a group must affect only the changes that
            // follow; the first record keeps its own curve and flag.
            context->setAllowsImplicitAnimation(false);
            context->setTimingFunction(CAMediaTimingFunctionName::kEaseOut);
            context->animateAlpha(view, 0);
          },
          view.get()),
      base::OnceClosure());
  const auto& recorded = NSAnimationContext::RecordedForTesting();
  ASSERT_EQ(2u, recorded.size());
  EXPECT_TRUE(recorded[0].allows_implicit_animation);
  EXPECT_EQ((std::array<double, 4>{0.2, 0.85, 0.25, 1}),
            recorded[0].timing_function.controlPoints);
  EXPECT_FALSE(recorded[1].allows_implicit_animation);
  EXPECT_EQ((std::array<double, 4>{0, 0, 0.58, 1}),
            recorded[1].timing_function.controlPoints);
  // Picking a curve by name must store its points too, not just the name.
  EXPECT_EQ(CAMediaTimingFunction::functionWithName(
                CAMediaTimingFunctionName::kEaseOut),
            recorded[1].timing_function);
}

}  // namespace

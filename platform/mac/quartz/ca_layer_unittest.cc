/*
 * Checks animation values at given times, the layer tree and its records, and the timing of
 * transactions. The value tests call ValueAt directly and need no clock. Tests that add animations
 * run on mock time, since removal and completion are delayed tasks on the main queue and the shown
 * values follow the media clock. Many of them give the model a value other than the animated one,
 * so that it is clear which of the two is shown.
 */
#include "mac/quartz/ca_layer.h"

#include <cmath>
#include <optional>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"

namespace {

// The flash holds 1 until t = 0.4, which is 0.64 s, and then falls to 0. Second 1.36 is t = 0.85,
// three quarters of the way down, so 0.25. The end at 1.6 has no value.
TEST(CAKeyframeAnimationTest, ValuesAtTimes) {
  mac::Strong<CAKeyframeAnimation> flash =
      CAKeyframeAnimation::animationWithKeyPath("opacity");
  flash->values = {1, 1, 0};
  flash->keyTimes = {0, 0.4, 1};
  flash->duration = 1.6;
  struct Case {
    double seconds;
    std::optional<double> value;
  } cases[] = {
      {-0.1, std::nullopt}, {0, 1.0},          {0.32, 1.0},
      {0.64, 1.0},          {1.12, 0.5},       {1.36, 0.25},
      {1.6, std::nullopt},  {9, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<double> value = flash->ValueAt(c.seconds);
    // Stops here on a mismatch, so the value below is not read from an empty optional.
    ASSERT_EQ(c.value.has_value(), value.has_value()) << c.seconds;
    if (c.value) {
      EXPECT_NEAR(*c.value, *value, 1e-9) << c.seconds;
    }
  }
  // Without key times the values are spread evenly; without values there
  // is nothing to show.
  flash->keyTimes.clear();
  // Evenly spread times are 0, 0.5 and 1; 1.2 of 1.6 seconds is t = 0.75, halfway from 1 to 0.
  EXPECT_NEAR(0.5, *flash->ValueAt(1.2), 1e-9);
  flash->values.clear();
  EXPECT_FALSE(flash->ValueAt(0.1));
}

TEST(CALayerTest, RecordKeepsTheTurnAndItsPivot) {
  auto layer = mac::Make<CALayer>();
  NSLayerRecord record = layer->Record();
  EXPECT_EQ(record.zRotation, 0);
  EXPECT_EQ(record.anchorPoint.x, 0.5);
  EXPECT_EQ(record.anchorPoint.y, 0.5);
  layer->zRotation = 1.5;
  layer->anchorPoint = NSPoint{0, 1};
  layer->position = NSPoint{6, 7};
  // A record is a snapshot, so it has to be taken again after the layer changes.
  record = layer->Record();
  EXPECT_EQ(record.zRotation, 1.5);
  EXPECT_EQ(record.anchorPoint.x, 0);
  EXPECT_EQ(record.anchorPoint.y, 1);
  EXPECT_EQ(record.position.x, 6);
  EXPECT_EQ(record.position.y, 7);
}

TEST(CALayerTest, SublayersJoinAndLeave) {
  mac::Strong<CALayer> a = mac::Make<CALayer>();
  mac::Strong<CALayer> b = mac::Make<CALayer>();
  mac::Strong<CALayer> child = mac::Make<CALayer>();
  child->frame = NSMakeRect(8, 0, 100, 37);
  child->opacity = 0.5;
  a->addSublayer(child.get());
  // Adding a layer to itself is ignored, so the count below stays at 1.
  a->addSublayer(a.get());
  ASSERT_EQ(1u, a->sublayers().size());
  EXPECT_EQ(a.get(), child->superlayer());
  // Moving to a new parent takes the child out of the old one without a separate call.
  b->addSublayer(child.get());
  EXPECT_TRUE(a->sublayers().empty());
  const NSLayerRecord record = b->Record();
  ASSERT_EQ(1u, record.sublayers.size());
  EXPECT_EQ(child->frame, record.sublayers[0].frame);
  EXPECT_EQ(0.5, record.sublayers[0].opacity);
  child->removeFromSuperlayer();
  EXPECT_TRUE(b->sublayers().empty());
  EXPECT_EQ(nullptr, child->superlayer());
}

class CATransactionTest : public testing::Test {
 protected:
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
};

TEST_F(CATransactionTest, CompletesAfterItsLongestAnimation) {
  mac::Strong<CALayer> layer = mac::Make<CALayer>();
  layer->opacity = 0;
  mac::Strong<CAKeyframeAnimation> flash =
      CAKeyframeAnimation::animationWithKeyPath("opacity");
  flash->values = {1, 1, 0};
  flash->keyTimes = {0, 0.4, 1};
  flash->duration = 1.6;
  int done = 0;
  CATransaction::begin();
  CATransaction::setCompletionBlock(
      base::BindOnce([](int* done) { ++*done; }, &done));
  // The completion belongs to the outer transaction and the animation to the inner one, so this
  // checks that the inner length of 1.6 s reaches the outer.
  CATransaction::begin();
  layer->addAnimation(flash.get(), "flash");
  CATransaction::commit();
  CATransaction::commit();
  // The model's opacity is 0, so a 1 here comes from the running animation.
  EXPECT_EQ(1.0, layer->presentationOpacity());
  EXPECT_EQ(1.0, layer->Record().opacity);
  task_environment_.FastForwardBy(base::Seconds(1.12));
  EXPECT_NEAR(0.5, layer->presentationOpacity(), 1e-6);
  EXPECT_EQ(0, done);
  EXPECT_EQ(flash.get(), layer->animationForKey("flash"));
  // 1.12 and 0.48 make up the full 1.6 s, when both the removal and the completion are due.
  task_environment_.FastForwardBy(base::Seconds(0.48));
  EXPECT_EQ(1, done);
  EXPECT_EQ(nullptr, layer->animationForKey("flash"));
  EXPECT_EQ(0.0, layer->presentationOpacity());

  // A transaction without animations completes on the next turn; a commit
  // without a begin does nothing.
  CATransaction::begin();
  CATransaction::setCompletionBlock(
      base::BindOnce([](int* done) { ++*done; }, &done));
  CATransaction::commit();
  CATransaction::commit();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(2, done);
}

TEST_F(CATransactionTest, FreedLayersAndReplacedAnimations) {
  mac::Strong<CALayer> layer = mac::Make<CALayer>();
  mac::Strong<CAKeyframeAnimation> first =
      CAKeyframeAnimation::animationWithKeyPath("opacity");
  // No values are set, as this test is about when animations leave and not about what they show.
  first->duration = 1;
  layer->addAnimation(first.get(), "k");
  task_environment_.FastForwardBy(base::Seconds(0.5));
  mac::Strong<CAKeyframeAnimation> second =
      CAKeyframeAnimation::animationWithKeyPath("opacity");
  second->duration = 1;
  layer->addAnimation(second.get(), "k");
  // The first one's end leaves the newer animation under the key.
  task_environment_.FastForwardBy(base::Seconds(0.6));
  EXPECT_EQ(second.get(), layer->animationForKey("k"));
  // The second removal is still pending here and must cope with a layer that is gone.
  layer.reset();
  task_environment_.FastForwardBy(base::Seconds(2));
  // Getting this far without a crash is the real check.
  EXPECT_GT(CACurrentMediaTime(), 0);
}

}  // namespace

namespace {

// One autoreversing cycle lasts 2 s, so second 1.5 is halfway back, at 20. Three plain repeats end
// at 3 s, and second 2.5 is halfway through the last. The inputs are exact in binary, which lets
// the results be compared without a tolerance.
TEST(CABasicAnimationTest, ValuesAtTimes) {
  mac::Strong<CABasicAnimation> move =
      CABasicAnimation::animationWithKeyPath("position.x");
  move->fromValue = 10;
  move->toValue = 30;
  move->duration = 1;
  struct Case {
    bool autoreverses;
    double repeat;
    double at;
    std::optional<double> value;
  } cases[] = {
      {false, 0, 0.5, 20},          {false, 0, 1.0, std::nullopt},
      {false, 0, -1, std::nullopt}, {true, 0, 1.5, 20},
      {true, 0, 2.0, std::nullopt}, {true, HUGE_VAL, 7.25, 25},
      {false, 3, 2.5, 20},          {false, 3, 3.0, std::nullopt},
  };
  for (const Case& c : cases) {
    move->autoreverses = c.autoreverses;
    move->repeatCount = c.repeat;
    EXPECT_EQ(move->ValueAt(c.at), c.value)
        << c.autoreverses << " " << c.repeat << " " << c.at;
  }
}

// First a fade of 0.7 s that is checked halfway and at its end, then an animation without an end.
TEST_F(CATransactionTest, BasicOpacityFadeAndEndlessAnimations) {
  mac::Strong<CALayer> layer = mac::Make<CALayer>();
  layer->opacity = 0;
  mac::Strong<CABasicAnimation> fade =
      CABasicAnimation::animationWithKeyPath("opacity");
  fade->fromValue = 1;
  fade->toValue = 0;
  fade->duration = 0.7;
  int done = 0;
  CATransaction::begin();
  CATransaction::setCompletionBlock(
      base::BindOnce([](int* done) { ++*done; }, &done));
  layer->addAnimation(fade.get(), "start");
  CATransaction::commit();
  task_environment_.FastForwardBy(base::Seconds(0.35));
  EXPECT_NEAR(0.5, layer->presentationOpacity(), 1e-6);
  task_environment_.FastForwardBy(base::Seconds(0.35));
  EXPECT_EQ(1, done);
  EXPECT_EQ(nullptr, layer->animationForKey("start"));

  // An endless animation neither holds its transaction nor leaves.
  mac::Strong<CABasicAnimation> move =
      CABasicAnimation::animationWithKeyPath("position.x");
  move->duration = 1;
  move->autoreverses = true;
  move->repeatCount = HUGE_VAL;
  CATransaction::begin();
  CATransaction::setCompletionBlock(
      base::BindOnce([](int* done) { ++*done; }, &done));
  // An endless animation returns before it reports a length, so the transaction's wait stays 0 and
  // its completion does not depend on the animation.
  layer->addAnimation(move.get(), "move");
  CATransaction::commit();
  task_environment_.FastForwardBy(base::Seconds(30));
  EXPECT_EQ(2, done);
  EXPECT_EQ(move.get(), layer->animationForKey("move"));
}

}  // namespace

namespace {

// A bar grown and shrunk by an endless animation that starts part-way in,
// and a layer placed by its bounds and position about its anchor point.
TEST(CALayerTest, BoundsAnimationsShowWithTheirOffset) {
  // This is a plain TEST, so it makes its own mock clock, before the layer that depends on it.
  base::test::TaskEnvironment task_environment{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  mac::Strong<CALayer> bar = mac::Make<CALayer>();
  bar->bounds = NSMakeRect(0, 0, 3, 9);
  bar->position = NSPoint{8.5, 2};
  NSLayerRecord record = bar->Record();
  // The anchor is in the middle: 8.5 - 1.5 = 7 and 2 - 4.5 = -2.5.
  EXPECT_EQ(NSMakeRect(7, -2.5, 3, 9), record.frame);
  // A frame of its own wins.
  bar->frame = NSMakeRect(1, 1, 2, 2);
  EXPECT_EQ(NSMakeRect(1, 1, 2, 2), bar->Record().frame);
  // Emptied again, so that the records below follow the bounds and the position.
  bar->frame = NSRect{};

  mac::Strong<CABasicAnimation> grow =
      CABasicAnimation::animationWithKeyPath("bounds.size.height");
  grow->fromValue = 4;
  grow->toValue = 12;
  grow->duration = 0.4;
  grow->autoreverses = true;
  grow->repeatCount = HUGE_VAL;
  // Half of the 0.4 s way up, so the bar starts at 8 on its way from 4 to 12. It reaches 12 after
  // 0.2 s and is back at 4 after 0.6 s.
  grow->timeOffset = 0.2;
  EXPECT_NEAR(8, *grow->ValueAt(0), 1e-9);
  EXPECT_NEAR(12, *grow->ValueAt(0.2), 1e-9);
  EXPECT_NEAR(8, *grow->ValueAt(0.4), 1e-9);
  EXPECT_NEAR(4, *grow->ValueAt(0.6), 1e-9);
  bar->addAnimation(grow.get(), "sound");
  EXPECT_NEAR(8, bar->presentationBounds().size.height, 1e-9);
  task_environment.FastForwardBy(base::Milliseconds(200));
  EXPECT_NEAR(12, bar->presentationBounds().size.height, 1e-9);
  record = bar->Record();
  // The animated height moves the origin too: 2 - 0.5 * 12 = -4.
  EXPECT_NEAR(-4, record.frame.origin.y, 1e-9);
  EXPECT_NEAR(12, record.frame.size.height, 1e-9);
  // Endless: still there an hour later; the model keeps its own height.
  task_environment.FastForwardBy(base::Hours(1));
  EXPECT_EQ(bar->animationForKey("sound"), grow.get());
  EXPECT_EQ(9, bar->bounds.size.height);
  bar->removeAllAnimations();
  // With the animation gone the model's height shows again.
  EXPECT_EQ(9, bar->presentationBounds().size.height);
}

TEST(CATransactionFlushTest, FlushesAreCounted) {
  // The count is shared by the whole process, so it is cleared before it is used and again at the
  // end.
  CATransaction::ResetFlushCountForTesting();
  CATransaction::flush();
  CATransaction::flush();
  EXPECT_EQ(2, CATransaction::FlushCountForTesting());
  CATransaction::ResetFlushCountForTesting();
  EXPECT_EQ(0, CATransaction::FlushCountForTesting());
}

}  // namespace

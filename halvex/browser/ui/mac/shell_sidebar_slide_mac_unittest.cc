#include "halvex/browser/ui/mac/shell_sidebar_slide_mac.h"

#include <cmath>
#include <limits>
#include <memory>

#include "gtest/gtest.h"
#include "halvex/browser/ui/mac/test/sidebar_space_fixture.h"
#include "mac/appkit/ns_accessibility.h"
#include "mac/appkit/ns_event.h"
#include "mac/appkit/ns_haptic_feedback.h"
#include "mac/appkit/ns_workspace.h"

namespace halvex {
namespace {

TEST(SidebarSwipeDecisionTest, DecidesOnceSixPointsAreTravelled) {
  const struct {
    double travel;
    double vertical;
    std::optional<bool> captured;
  } kCases[] = {
      {0, 0, std::nullopt},
      {5.9, 0, std::nullopt},
      {2, 3.9, std::nullopt},
      {6, 0, true},
      // 3 sideways and 4 down: vertical, the list scrolls.
      {3, 4, false},
      {3, 3, false},
      {3.5, 2.5, true},
      {0, 6, false},
      {1e6, 0, true},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(SidebarSwipeDecision(c.travel, c.vertical), c.captured)
        << c.travel << "/" << c.vertical;
  }
}

TEST(SidebarSwipeOffsetTest, FollowsTheFingersByKind) {
  const struct {
    double swipe;
    double width;
    bool private_slide;
    bool has_target;
    double offset;
  } kCases[] = {
      {100, 240, false, true, 100},
      {-300, 240, false, true, -240},
      // Beyond the last space: a quarter, at most a quarter of the width.
      {100, 240, false, false, 25},
      {1e6, 240, false, false, 60},
      {-1e6, 240, false, false, -60},
      // The private pull moves at half speed.
      {100, 240, true, true, 50},
      {1e6, 240, true, true, 240},
      {100, 0, false, true, 0},
  };
  for (const auto& c : kCases) {
    EXPECT_DOUBLE_EQ(
        SidebarSwipeOffset(c.swipe, c.width, c.private_slide, c.has_target),
        c.offset)
        << c.swipe << " in " << c.width;
  }
  EXPECT_TRUE(SidebarPrivatePast(132, 240));
  EXPECT_FALSE(SidebarPrivatePast(131.9, 240));
  EXPECT_TRUE(SidebarPrivatePast(-132, 240));
}

TEST(SidebarReleaseTest, CommitsFarOrFastReleasesOnly) {
  auto space = [](double x, double since, double recent, bool ended = true,
                  int64_t target = 1) {
    SidebarReleaseFacts f;
    f.ended = ended;
    f.slide_x = x;
    f.width = 240;
    f.target = target;
    f.since_move = since;
    f.recent = recent;
    return f;
  };
  const struct {
    const char* name;
    SidebarReleaseFacts facts;
    bool commit;
    double to;
  } kCases[] = {
      {"half way", space(-120, 1, 0), true, -240},
      {"not half way", space(-119, 1, 0), false, 0},
      {"flick of 30", space(-30, 0.02, -10), true, -240},
      {"30 released slowly", space(-30, 0.06, -10), false, 0},
      {"flick of 20", space(-20, 0.0, -10), false, 0},
      {"flick against its sign", space(-30, 0.0, 10), false, 0},
      {"slow flick", space(-30, 0.0, -6), false, 0},
      {"cancelled", space(-200, 1, 0, false), false, 0},
      {"no space there", space(-200, 1, 0, true, -1), false, 0},
      {"to the previous", space(130, 1, 0, true, 0), true, 240},
  };
  for (const auto& c : kCases) {
    const SidebarRelease release = SidebarReleaseFor(c.facts);
    EXPECT_EQ(release.commit, c.commit) << c.name;
    EXPECT_EQ(release.to, c.to) << c.name;
  }

  SidebarReleaseFacts into;
  into.private_slide = true;
  into.ended = true;
  into.slide_x = 140;
  into.width = 240;
  into.private_past = true;
  EXPECT_EQ(SidebarReleaseFor(into).to, 240);
  into.private_past = false;
  EXPECT_FALSE(SidebarReleaseFor(into).commit);
  // Out of the private space without a space to go back to: back to rest.
  SidebarReleaseFacts out = into;
  out.private_past = true;
  out.private_mode = true;
  out.slide_x = -140;
  out.target = -1;
  EXPECT_FALSE(SidebarReleaseFor(out).commit);
  out.target = 0;
  EXPECT_EQ(SidebarReleaseFor(out).to, -240);
}

TEST(SidebarSettleTest, DurationsAndEasing) {
  const struct {
    double from, to, width;
    bool reduce;
    double seconds;
  } kCases[] = {
      {0, -240, 240, false, 0.22},
      {-120, -240, 240, false, 0.11},
      {-10, 0, 240, false, 0.08},
      {0, 0, 240, false, 0.08},
      {0, -240, 240, true, 0},
      // A zero width counts as one point.
      {0, 1, 0, false, 0.22},
  };
  for (const auto& c : kCases) {
    EXPECT_NEAR(SidebarSettleDuration(c.from, c.to, c.width, c.reduce),
                c.seconds, 1e-9)
        << c.from << "→" << c.to;
  }
  EXPECT_DOUBLE_EQ(SidebarSettleOffset(0, -240, 0), 0);
  EXPECT_DOUBLE_EQ(SidebarSettleOffset(0, -240, 1), -240);
  EXPECT_DOUBLE_EQ(SidebarSettleOffset(0, -240, 0.5), -240 * 0.875);
  EXPECT_DOUBLE_EQ(SidebarSettleOffset(100, 0, 2), 0);
}

TEST(SidebarSlideFramesTest, ListAndPeekMoveTogether) {
  const NSRect list = NSMakeRect(0, 40, 240, 500);
  SidebarSlideFrames f = SidebarSlideFramesFor(list, -60, 240, true, false);
  EXPECT_EQ(f.list.origin.x, -60);
  EXPECT_EQ(f.list.origin.y, 40);
  EXPECT_EQ(f.peek.origin.x, 180);
  EXPECT_DOUBLE_EQ(f.list_alpha, 0.75);
  EXPECT_DOUBLE_EQ(f.peek_alpha, 0.25);

  f = SidebarSlideFramesFor(list, 60, 240, false, false);
  EXPECT_EQ(f.peek.origin.x, -180);

  // Once the new rows are in, the peek alone carries the picture.
  f = SidebarSlideFramesFor(list, -200, 240, true, true);
  EXPECT_EQ(f.list_alpha, 0);

  // Width 0 and offsets past the width stay finite and in range.
  f = SidebarSlideFramesFor(list, 1e6, 0, true, false);
  EXPECT_EQ(f.peek_alpha, 1);
  EXPECT_EQ(f.list_alpha, 0);
  EXPECT_TRUE(std::isfinite(f.peek.origin.x));
}

class SidebarSlideTest : public SidebarSpaceTest {
 protected:
  void SetUp() override {
    SidebarSpaceTest::SetUp();
    generator_ =
        std::make_unique<mac::test::EventGenerator>(&task_environment_);
    generator_->MoveTo(mac::test::EventGenerator::CenterOf(content_.get()));
    generator_->Run();
  }
  void TearDown() override {
    generator_.reset();
    SidebarSpaceTest::TearDown();
  }
  // A gesture: its begin, a changed event per step (natural scrolling,
  // `dx` sideways and `dy` down) 10 ms apart, and its end.
  void Begin() {
    generator_->ScrollPhase(0, 0, NSEventPhaseMayBegin);
    generator_->ScrollPhase(0, 0, NSEventPhaseBegan);
    generator_->Run();
  }
  void Move(double dx, int steps, double dy = 0) {
    for (int i = 0; i < steps; ++i) {
      generator_->Wait(base::Milliseconds(10));
      generator_->ScrollPhase(dx, dy, NSEventPhaseChanged);
    }
    generator_->Run();
  }
  void End(uint64_t phase = NSEventPhaseEnded) {
    generator_->Wait(base::Milliseconds(10));
    generator_->ScrollPhase(0, 0, phase);
    generator_->Run();
  }
  void Swipe(double dx, int steps) {
    Begin();
    Move(dx, steps);
    End();
  }
  // Scroll events the sidebar let through to the views.
  bool Swallowed(NSEvent* event) { return content_->handleSwipe(event); }

  std::unique_ptr<mac::test::EventGenerator> generator_;
};

TEST_F(SidebarSlideTest, ChoosingASpaceSlidesBesideItsPeek) {
  ShellRow other = Tab(7);
  delegate_.peek.tabs = {other};
  content_->spaceChosen(2);
  EXPECT_EQ(delegate_.calls(), (std::vector<std::string>{"BuildSpacePeek(2)",
                                                         "OnSpaceChosen(2)"}));
  // The rows arrived at once: the list turns invisible under the peek.
  ASSERT_TRUE(content_->peekHolder());
  EXPECT_EQ(content_->scrollView()->alphaValue(), 0);
  EXPECT_EQ(content_->slideState(), 2);
  Advance(base::Milliseconds(110));
  EXPECT_LT(content_->slideX(), 0);
  EXPECT_GT(content_->slideX(), -280);
  EXPECT_GT(content_->peekHolder()->alphaValue(), 0);
  EXPECT_EQ(content_->peekHolder()->frame().origin.x, content_->slideX() + 280);
  Advance(base::Milliseconds(140));
  EXPECT_EQ(content_->slideState(), 0);
  EXPECT_FALSE(content_->peekHolder());
  EXPECT_EQ(content_->scrollView()->frame().origin.x, 0);
  EXPECT_EQ(content_->scrollView()->alphaValue(), 1);
}

TEST_F(SidebarSlideTest, CurrentSpaceOrARunningSlide) {
  content_->spaceChosen(1);
  EXPECT_EQ(delegate_.calls(), std::vector<std::string>{"OnSpaceChosen(1)"});
  EXPECT_EQ(content_->slideState(), 0);
  delegate_.ClearCalls();
  content_->spaceChosen(0);
  content_->spaceChosen(2);
  EXPECT_EQ(delegate_.Count("OnSpaceChosen("), 1u);
  // Out of range: no slide; the window is asked and ignores it.
  Advance(base::Seconds(1));
  delegate_.ClearCalls();
  content_->spaceChosen(-1);
  EXPECT_TRUE(delegate_.calls().empty());
}

TEST_F(SidebarSlideTest, ReduceMotionJumpsToTheEnd) {
  NSWorkspace::sharedWorkspace()->SetReduceMotion(true);
  content_->spaceChosen(0);
  EXPECT_EQ(content_->slideState(), 0);
  EXPECT_EQ(content_->currentSpaceIndex(), 0);
}

TEST_F(SidebarSlideTest, RowsThatNeverArriveEndTheSlideAfterASecond) {
  delegate_.switches = false;
  content_->spaceChosen(2);
  Advance(base::Milliseconds(250));
  EXPECT_EQ(content_->slideState(), 3);
  Advance(base::Milliseconds(950));
  EXPECT_EQ(content_->slideState(), 3);
  Advance(base::Milliseconds(100));
  EXPECT_EQ(content_->slideState(), 0);
}

TEST_F(SidebarSlideTest, AStaleWaitLeavesANewerSlideAlone) {
  delegate_.switches = false;
  content_->spaceChosen(2);
  Advance(base::Milliseconds(300));
  ASSERT_EQ(content_->slideState(), 3);
  // The rows arrive late; a new slide starts and waits in its turn.
  SetSpaces(2);
  EXPECT_EQ(content_->slideState(), 0);
  content_->spaceChosen(0);
  Advance(base::Milliseconds(300));
  ASSERT_EQ(content_->slideState(), 3);
  // The first slide's wait ends now: it does nothing.
  Advance(base::Milliseconds(700));
  EXPECT_EQ(content_->slideState(), 3);
  Advance(base::Milliseconds(300));
  EXPECT_EQ(content_->slideState(), 0);
}

TEST_F(SidebarSlideTest, SwipesSwitchFarOrFastAndSettleBackOtherwise) {
  // Natural scrolling: fingers to the left (negative x) bring the next
  // space.
  Swipe(-20, 8);
  EXPECT_EQ(delegate_.Count("OnSpaceChosen(2)"), 1u);
  Advance(base::Seconds(1));
  EXPECT_EQ(content_->currentSpaceIndex(), 2);
  delegate_.ClearCalls();
  // Beyond the last space: a quarter of the travel, at most a quarter of
  // the width, and back.
  Begin();
  Move(-40, 5);
  EXPECT_EQ(content_->slideState(), 1);
  EXPECT_DOUBLE_EQ(content_->slideX(), -50);
  Move(-1e6, 1);
  EXPECT_DOUBLE_EQ(content_->slideX(), -70);
  End();
  Advance(base::Seconds(1));
  EXPECT_EQ(content_->slideState(), 0);
  EXPECT_EQ(delegate_.Count("OnSpaceChosen("), 0u);
  // A quick flick of 30 points to the previous space switches.
  Swipe(15, 2);
  EXPECT_EQ(delegate_.Count("OnSpaceChosen(1)"), 1u);
  Advance(base::Seconds(1));
  delegate_.ClearCalls();
  // The same 30 points released slowly settle back, and so does a quick
  // flick of 20.
  Begin();
  Move(15, 2);
  generator_->Wait(base::Milliseconds(80));
  End();
  Advance(base::Seconds(1));
  Swipe(10, 2);
  Advance(base::Seconds(1));
  EXPECT_EQ(delegate_.Count("OnSpaceChosen("), 0u);
  EXPECT_EQ(content_->currentSpaceIndex(), 1);
}

TEST_F(SidebarSlideTest, AVerticalGestureIsNeverCaptured) {
  // 3 sideways and 4 down when the sum first reaches 6.
  Begin();
  Move(1.5, 2, 2);
  EXPECT_EQ(content_->slideState(), 0);
  // However far it then moves sideways.
  Move(-100, 5);
  EXPECT_EQ(content_->slideState(), 0);
  End();
  Advance(base::Seconds(1));
  EXPECT_EQ(delegate_.Count("OnSpaceChosen("), 0u);
}

TEST_F(SidebarSlideTest, OddScrollEventsAreLetThrough) {
  auto event = [&](uint64_t phase, uint64_t momentum, NSWindow* window) {
    mac::Strong<NSEvent> e =
        mac::Make<NSEvent>(NSEventTypeScrollWheel, base::TimeTicks::Now());
    e->set_scroll(-50, 0, true, true);
    e->set_phases(phase, momentum);
    e->SetWindow(window);
    e->set_screen_location(mac::test::EventGenerator::CenterOf(content_.get()));
    return e;
  };
  mac::Strong<NSWindow> other = mac::Make<NSWindow>(NSMakeRect(0, 0, 50, 50));
  // Another window's, momentum of an uncaptured gesture, an end or a
  // change without a begin.
  EXPECT_FALSE(Swallowed(event(NSEventPhaseBegan, 0, other.get()).get()));
  EXPECT_FALSE(Swallowed(event(0, NSEventPhaseChanged, window_.get()).get()));
  EXPECT_FALSE(Swallowed(event(NSEventPhaseEnded, 0, window_.get()).get()));
  EXPECT_FALSE(Swallowed(event(NSEventPhaseChanged, 0, window_.get()).get()));
  EXPECT_EQ(content_->slideState(), 0);
  // Momentum after a captured gesture is swallowed.
  EXPECT_TRUE(Swallowed(event(NSEventPhaseBegan, 0, window_.get()).get()));
  EXPECT_TRUE(Swallowed(event(0, NSEventPhaseChanged, window_.get()).get()));
  EXPECT_TRUE(Swallowed(event(NSEventPhaseCancelled, 0, window_.get()).get()));
  Advance(base::Seconds(1));
  EXPECT_EQ(delegate_.Count("OnSpaceChosen("), 0u);
  // A sidebar of width 0 moves nothing.
  content_->setFrame(NSMakeRect(0, 0, 0, 700));
  EXPECT_FALSE(Swallowed(event(NSEventPhaseBegan, 0, window_.get()).get()));
}

TEST_F(SidebarSlideTest, PullingIntoThePrivateSpace) {
  SetSpaces(0);
  Private(false);
  mac::TakePostedAccessibilityNotificationsForTesting();
  // Half speed: 200 points of travel move the list 100.
  Begin();
  Move(40, 5);
  EXPECT_EQ(content_->peekHolder(), content_->privatePeek());
  EXPECT_DOUBLE_EQ(content_->slideX(), 100);
  EXPECT_FALSE(content_->privatePast());
  EXPECT_TRUE(mac::PerformedHapticFeedbackForTesting().empty());
  // Past 55 % (154 of 280): one tap and the announcement.
  Move(40, 3);
  EXPECT_TRUE(content_->privatePast());
  EXPECT_TRUE(content_->privatePeekRing()->past());
  EXPECT_FALSE(content_->privatePeekCapsule()->isHidden());
  EXPECT_EQ(mac::PerformedHapticFeedbackForTesting().size(), 1u);
  std::vector<mac::PostedAccessibilityNotification> posted =
      mac::TakePostedAccessibilityNotificationsForTesting();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].announcement, u"Release for private");
  EXPECT_EQ(posted[0].priority, 90);
  // Back and forth: a tap per crossing.
  Move(-40, 1);
  EXPECT_FALSE(content_->privatePast());
  EXPECT_TRUE(mac::TakePostedAccessibilityNotificationsForTesting().empty());
  Move(40, 1);
  EXPECT_EQ(mac::PerformedHapticFeedbackForTesting().size(), 3u);
  End();
  EXPECT_EQ(delegate_.Count("EnterPrivateSpace()"), 1u);
}

TEST_F(SidebarSlideTest, PrivatePullReleasedEarlySettlesBack) {
  SetSpaces(0);
  Swipe(40, 5);
  Advance(base::Seconds(1));
  EXPECT_EQ(content_->slideState(), 0);
  EXPECT_TRUE(content_->privatePeek()->isHidden());
  EXPECT_EQ(delegate_.Count("EnterPrivateSpace()"), 0u);
}

TEST_F(SidebarSlideTest, ReturnsMeetingASlideGiveUpAfterTenTries) {
  // A swipe being followed keeps a slide running.
  Begin();
  Move(-20, 2);
  ASSERT_EQ(content_->slideState(), 1);
  content_->returnToSpace(0, 10);
  Advance(base::Milliseconds(1600));
  EXPECT_EQ(delegate_.Count("OnSpaceChosen("), 0u);
  // Once the slide ends, no return is left to happen.
  End(NSEventPhaseCancelled);
  Advance(base::Seconds(2));
  EXPECT_EQ(content_->slideState(), 0);
  EXPECT_EQ(delegate_.Count("OnSpaceChosen("), 0u);
  EXPECT_EQ(content_->currentSpaceIndex(), 1);
}

TEST_F(SidebarSlideTest, TeardownMidSlideLeavesNothingRunning) {
  content_->spaceChosen(2);
  ASSERT_TRUE(content_->swipeMonitored());
  content_->detachDelegate();
  EXPECT_EQ(content_->slideState(), 0);
  EXPECT_FALSE(content_->swipeMonitored());
  content_->spaceChosen(0);
  content_->removeFromSuperview();
  delegate_.content = nullptr;
  content_.reset();
  Advance(base::Seconds(2));
  EXPECT_EQ(delegate_.Count("OnSpaceChosen("), 1u);
}

}  // namespace
}  // namespace halvex

/*
 * Runs the container with a real content view in a test window, on a mock clock that moves when a
 * test waits. The fixture builds the window, and each test calls Make() after setting the system
 * version it needs; pointer moves then go through an event generator in screen coordinates. The
 * tests check frames and hit testing at their limits, the timing of slides and delayed slide
 * backs, and what happens when the window goes away or has no buttons. Expected numbers follow
 * from a 300 by 600 container with a 280-wide panel inset by 6.
 */
#include "halvex/browser/ui/mac/shell_sidebar_container_mac.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "halvex/browser/ui/mac/shell_sidebar_content_mac.h"
#include "halvex/browser/ui/mac/shell_traffic_lights_mac.h"
#include "halvex/browser/ui/mac/test/fake_shell_sidebar_delegate.h"
#include "mac/appkit/ns_animation_context.h"
#include "mac/appkit/ns_box.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_visual_effect_view.h"
#include "mac/appkit/ns_window.h"
#include "mac/appkit/ns_workspace.h"
#include "mac/foundation/ns_run_loop.h"
#include "mac/test/event_generator.h"
#include "mac/test/window_png.h"

namespace halvex {
namespace {

// Window and container share this height, so a full panel is 600 - 2 * 6 = 588 tall.
constexpr double kHeight = 600;

ShellRow TabRow(int tab_id) {
  ShellRow row;
  row.kind = 1;
  row.tab_id = tab_id;
  return row;
}

class SidebarContainerTest : public testing::Test {
 protected:
  void SetUp() override {
    mac::test::ResetAppKitForTesting();
    window_ = mac::Make<NSWindow>(NSMakeRect(100, 100, 800, kHeight));
    window_->makeKeyAndOrderFront(nullptr);
  }
  void TearDown() override {
    // The views go before the window, and the toolkit state is reset last, when the fixture no
    // longer holds objects that use it.
    container_.reset();
    content_.reset();
    window_.reset();
    mac::test::ResetAppKitForTesting();
  }

  // Makes the container (after any system settings) and puts it in the
  // window.
  void Make(bool in_window = true) {
    content_ = mac::Make<HalvexSidebarContent>(&delegate_);
    // The constructor picks the panel's class from the system version, so a version set after this
    // line has no effect on the container.
    container_ = mac::Make<HalvexSidebarContainer>(content_.get());
    // The width of 300 puts the hairline at x 299 and leaves page to the right of the panel, which
    // ends at x 286.
    container_->setFrame(NSMakeRect(0, 0, 300, kHeight));
    if (in_window) {
      window_->contentView()->addSubview(container_.get());
    }
  }

  // A point in the container (flipped) on the screen.
  NSPoint Screen(double x, double y) const {
    // A null view stands for the window's own coordinates, which are then moved to the screen.
    return window_->convertPointToScreen(
        container_->convertPointToView(NSPoint{x, y}, nullptr));
  }
  void MoveTo(double x, double y) {
    generator_.MoveTo(Screen(x, y));
    generator_.Run();
  }
  // Advancing the mock clock runs the delayed slide backs and animation completions that fall due
  // in the span.
  void Wait(double seconds) {
    task_environment_.FastForwardBy(base::Seconds(seconds));
  }
  // The close button speaks for the three, since updateLights() gives them the same value.
  bool LightsHidden() const {
    return window_->standardWindowButton(NSWindowButton::kClose)->isHidden();
  }
  NSPoint LightsCentre() const {
    // Neither expected centre, 16 or 22, can be mistaken for this starting value if no centre is
    // filled in.
    NSPoint centre{-1, -1};
    GetTrafficLightsCentre(window_.get(), &centre);
    return centre;
  }
  double PanelX() const { return container_->panel()->frame().origin.x; }

  // Declared first because the generator takes its address; members are destroyed in reverse
  // order, so it also outlives the views below.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  mac::test::EventGenerator generator_{&task_environment_};
  // The content is given a pointer to this, so it is declared before content_ and destroyed after
  // it.
  FakeShellSidebarDelegate delegate_;
  mac::Strong<NSWindow> window_;
  mac::Strong<HalvexSidebarContent> content_;
  mac::Strong<HalvexSidebarContainer> container_;
};

// Checks the state the constructor and the first setFrame() leave behind. The hairline takes the
// last point of the width, 300 - 1 = 299, and the panel exists but has no superview while pinned.
TEST_F(SidebarContainerTest, StartsPinnedWithTheColumnParts) {
  Make();
  EXPECT_TRUE(container_->isPinned());
  EXPECT_TRUE(container_->isFlipped());
  EXPECT_TRUE(container_->trackingAreas().empty());
  EXPECT_FALSE(container_->material()->isHidden());
  EXPECT_EQ(container_->material()->material(),
            NSVisualEffectMaterial::kSidebar);
  EXPECT_EQ(container_->hairline()->boxType(), NSBoxType::kSeparator);
  EXPECT_FALSE(container_->hairline()->isHidden());
  EXPECT_EQ(container_->hairline()->frame(), NSMakeRect(299, 0, 1, kHeight));
  EXPECT_EQ(content_->superview(), container_.get());
  EXPECT_EQ(content_->frame(), NSMakeRect(0, 0, 300, kHeight));
  EXPECT_EQ(container_->panel()->superview(), nullptr);
  EXPECT_FALSE(LightsHidden());
  EXPECT_EQ(LightsCentre(), (NSPoint{16, 16}));
}

// panelFrame() depends on the bounds alone, so it can be checked while pinned. Heights 11 and 12
// both give 0, the first by clamping -1; 13 gives 1; a NaN height is taken as 0 before the inset
// is subtracted.
TEST_F(SidebarContainerTest, PanelFrameForContainerSizes) {
  Make();
  const struct {
    double height;
    double panel_height;
  } cases[] = {{0, 0},          {11, 0},
               {12, 0},         {13, 1},
               {1e6, 1e6 - 12}, {std::numeric_limits<double>::quiet_NaN(), 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    container_->setFrame(NSMakeRect(0, 0, 300, c.height));
    EXPECT_EQ(container_->panelFrame(true),
              NSMakeRect(6, 6, 280, c.panel_height));
    EXPECT_EQ(container_->panelFrame(false),
              NSMakeRect(-286, 6, 280, c.panel_height));
  }
}

TEST_F(SidebarContainerTest, UnpinnedPlacesContentInTheHiddenPanel) {
  // Version 15 gets the visual effect panel and 26, the first glass version, gets the glass one.
  // Placement, zones and lights must come out the same for both.
  for (int version : {15, 26}) {
    SCOPED_TRACE(version);
    mac::SetMacOSMajorVersionForTesting(version);
    Make();
    container_->setPinned(false);
    EXPECT_TRUE(container_->material()->isHidden());
    EXPECT_TRUE(container_->hairline()->isHidden());
    EXPECT_TRUE(container_->panel()->isHidden());
    // Unpinning alone does not slide the panel out, so it waits at 6 - 292 = -286.
    EXPECT_EQ(container_->panel()->frame(),
              NSMakeRect(-286, 6, 280, kHeight - 12));
    EXPECT_EQ(content_->superview(), container_->panel());
    EXPECT_EQ(content_->frame(), NSMakeRect(0, 0, 280, kHeight - 12));
    EXPECT_FALSE(content_->isPinned());
    EXPECT_TRUE(LightsHidden());
    EXPECT_EQ(LightsCentre(), (NSPoint{22, 22}));
    if (version >= 26) {
      auto* glass = static_cast<NSGlassEffectView*>(container_->panel());
      EXPECT_EQ(glass->contentView(), content_.get());
      EXPECT_EQ(glass->cornerRadius(), 16);
    } else {
      auto* effect = static_cast<NSVisualEffectView*>(container_->panel());
      EXPECT_EQ(effect->material(), NSVisualEffectMaterial::kPopover);
      EXPECT_EQ(effect->layer()->cornerRadius, 16);
      EXPECT_TRUE(effect->layer()->masksToBounds);
    }
    ASSERT_EQ(container_->trackingAreas().size(), 2u);
    EXPECT_EQ(container_->edgeTracking()->rect(), NSMakeRect(0, 0, 6, kHeight));
    EXPECT_EQ(container_->edgeTracking()->userInfo().at("zone"), "edge");
    // The zone sits at the panel's place when out, although the panel itself is at x -286 now.
    EXPECT_EQ(container_->panelTracking()->rect(),
              NSMakeRect(6, 6, 280, kHeight - 12));
    EXPECT_EQ(container_->panelTracking()->userInfo().at("zone"), "panel");
    EXPECT_EQ(container_->edgeTracking()->options(),
              NSTrackingMouseEnteredAndExited | NSTrackingActiveInActiveApp);

    // Pinning again brings the column back and drops the zones.
    container_->setPinned(true);
    EXPECT_TRUE(container_->trackingAreas().empty());
    EXPECT_EQ(content_->superview(), container_.get());
    EXPECT_FALSE(LightsHidden());
    // Takes this container out of the shared window before the next version adds its own.
    container_->removeFromSuperview();
  }
}

// Pointer and window inputs against time: where the panel is, whether it
// shows, and whether the lights show.
TEST_F(SidebarContainerTest, SlideScripts) {
  enum Step {
    kEdge,      // pointer into the edge zone
    kPanel,     // pointer over the panel (away from the edge)
    kAway,      // pointer over the page
    kHold,      // the window holds the panel out
    kRelease,   // and releases it
    kReveal,    // a reveal
    kTakeKeys,  // the list takes the keyboard
    kDropKeys,  // and loses it
    kWait01,    // 0.1 s pass
    kWait03,    // 0.3 s pass
    kWait1,     // 1 s passes
  };
  // The two flags are the state expected once the script has run. Waits are chosen around the
  // delays: leaving schedules a slide back after 0.3 s that takes 0.2 s, so 0.1 s is too early and
  // 1 s is enough. A reveal is still out at 0.3 s, starts back at 0.6 s and is in by 0.8 s.
  struct Case {
    const char* name;
    std::vector<Step> script;
    bool out;
    bool panel_hidden;
  } cases[] = {
      {"edge slides out", {kEdge, kWait1}, true, false},
      {"leaving slides back after 0.3 s + 0.2 s",
       {kEdge, kWait1, kAway, kWait1},
       false,
       true},
      {"not yet back 0.1 s after leaving",
       {kEdge, kWait1, kAway, kWait01},
       true,
       false},
      {"edge into panel keeps it out", {kEdge, kPanel, kWait1}, true, false},
      {"leaving the panel later slides back",
       {kEdge, kPanel, kWait1, kAway, kWait1},
       false,
       true},
      {"coming back in time cancels the slide back",
       {kEdge, kWait1, kAway, kWait01, kPanel, kWait1},
       true,
       false},
      {"held out stays out", {kHold, kAway, kWait1}, true, false},
      {"release slides back", {kHold, kWait1, kRelease, kWait1}, false, true},
      {"release while over the panel stays",
       {kHold, kPanel, kWait1, kRelease, kWait1},
       true,
       false},
      {"reveal slides out", {kReveal, kWait03}, true, false},
      {"reveal slides back after 0.6 s", {kReveal, kWait1}, false, true},
      {"reveal with the pointer over the panel stays",
       {kReveal, kPanel, kWait1},
       true,
       false},
      {"keyboard keeps it out",
       {kEdge, kWait1, kTakeKeys, kAway, kWait1},
       true,
       false},
      {"losing the keyboard slides back",
       {kEdge, kWait1, kTakeKeys, kAway, kWait1, kDropKeys, kWait1},
       false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp() runs once for the whole table, so each script gets a fresh window and container
    // here.
    mac::test::ResetAppKitForTesting();
    window_ = mac::Make<NSWindow>(NSMakeRect(100, 100, 800, kHeight));
    window_->makeKeyAndOrderFront(nullptr);
    Make();
    // The list has a row before a script asks it to take the keyboard.
    content_->setEntryRows({}, {TabRow(1)});
    // The pointer starts over the page, outside both zones, before unpinning creates them.
    MoveTo(500, 300);
    container_->setPinned(false);
    for (Step step : c.script) {
      switch (step) {
        case kEdge:
          // x 2 lies in the edge zone, 0 to 6, and left of the panel.
          MoveTo(2, 300);
          break;
        case kPanel:
          // x 150 lies within the panel's 6 to 286 and well clear of the edge zone.
          MoveTo(150, 300);
          break;
        case kAway:
          MoveTo(500, 300);
          break;
        case kHold:
          container_->setHeldOut(true);
          break;
        case kRelease:
          container_->setHeldOut(false);
          break;
        case kReveal:
          container_->reveal();
          break;
        case kTakeKeys:
          ASSERT_TRUE(content_->takeKeys());
          break;
        case kDropKeys:
          // Clearing the first responder takes the keyboard from the list, whose callback then
          // schedules a slide back after 0.3 s.
          window_->makeFirstResponder(nullptr);
          break;
        case kWait01:
          Wait(0.1);
          break;
        case kWait03:
          Wait(0.3);
          break;
        case kWait1:
          Wait(1);
          break;
      }
    }
    EXPECT_EQ(container_->isOut(), c.out);
    EXPECT_EQ(container_->panel()->isHidden(), c.panel_hidden);
    // A panel that is in must have reached its resting frame, and the lights must agree with it.
    EXPECT_EQ(PanelX(), c.out ? 6 : -286);
    EXPECT_EQ(LightsHidden(), !c.out);
    EXPECT_EQ(container_->panel()->alphaValue(), 1);
  }
}

// Runs the same out and back slides with and without reduced motion and compares the recorded
// animations. Both ways must end in the same hidden state, at x -286 with alpha 1.
TEST_F(SidebarContainerTest, SlideAnimatesTheFrameOrFadesUnderReduceMotion) {
  for (bool reduce : {false, true}) {
    SCOPED_TRACE(reduce);
    mac::test::ResetAppKitForTesting();
    window_ = mac::Make<NSWindow>(NSMakeRect(100, 100, 800, kHeight));
    window_->makeKeyAndOrderFront(nullptr);
    NSWorkspace::sharedWorkspace()->SetReduceMotion(reduce);
    Make();
    container_->setPinned(false);
    // Drops earlier records, so the counts below start with the first slide.
    NSAnimationContext::ResetForTesting();

    container_->slide(true);
    ASSERT_EQ(NSAnimationContext::RecordedForTesting().size(), 1u);
    // Taken as a copy, since the next slide adds to the recorded list.
    const auto out = NSAnimationContext::RecordedForTesting()[0];
    EXPECT_EQ(out.duration, 0.3);
    EXPECT_EQ(out.timing, CAMediaTimingFunctionName::kEaseInEaseOut);
    if (reduce) {
      // In place at x 6, fading in from 0.
      EXPECT_EQ(out.property, "alphaValue");
      EXPECT_EQ(out.from_alpha, 0);
      EXPECT_EQ(out.to_alpha, 1);
    } else {
      EXPECT_EQ(out.property, "frame");
      EXPECT_EQ(out.from_frame.origin.x, -286);
      EXPECT_EQ(out.to_frame.origin.x, 6);
    }
    // No time has passed: the frame already holds the end value, set directly by slide() for a
    // fade and through the animation otherwise.
    EXPECT_EQ(PanelX(), 6);
    EXPECT_FALSE(LightsHidden());  // they come with the panel

    container_->slide(false);
    ASSERT_EQ(NSAnimationContext::RecordedForTesting().size(), 2u);
    const auto back = NSAnimationContext::RecordedForTesting()[1];
    EXPECT_EQ(back.duration, 0.2);
    if (reduce) {
      EXPECT_EQ(back.property, "alphaValue");
      EXPECT_EQ(back.to_alpha, 0);
      EXPECT_EQ(PanelX(), 6);  // never moves while fading
    } else {
      EXPECT_EQ(back.to_frame.origin.x, -286);
    }
    // The panel stays visible while it goes back; the completion hides it once the 0.2 s are over.
    EXPECT_FALSE(container_->panel()->isHidden());
    Wait(0.2);
    EXPECT_TRUE(container_->panel()->isHidden());
    EXPECT_EQ(PanelX(), -286);
    EXPECT_EQ(container_->panel()->alphaValue(), 1);
    EXPECT_TRUE(LightsHidden());
    container_->removeFromSuperview();
  }
}

// The slide back would end after 0.2 s, but at 0.1 s a new slide out sets the out flag again. The
// older completion then finds the panel out and must leave it shown.
TEST_F(SidebarContainerTest, SlideOutDuringSlideBackWins) {
  Make();
  container_->setPinned(false);
  container_->slide(true);
  Wait(1);
  container_->slide(false);
  Wait(0.1);
  container_->slide(true);  // before the slide back's completion
  Wait(1);
  EXPECT_TRUE(container_->isOut());
  EXPECT_FALSE(container_->panel()->isHidden());
  EXPECT_EQ(PanelX(), 6);
}

// No time passes inside the loop, so slides, holds and slide backs pile up before a completion can
// run. The last pass, i = 999, releases the hold and then pins and unpins, which leaves the panel
// in with a request still pending.
TEST_F(SidebarContainerTest, ThousandTogglesInOneSlideSettle) {
  Make();
  container_->setPinned(false);
  for (int i = 0; i < 1000; ++i) {
    container_->setHeldOut(i % 2 == 0);
    container_->reveal();
    container_->setPinned(i % 3 == 0);
    container_->setPinned(false);
  }
  container_->setHeldOut(false);
  MoveTo(500, 300);
  // Two seconds outlast the longest chain, a 0.6 s reveal delay and a 0.2 s slide back.
  Wait(2);
  EXPECT_FALSE(container_->isOut());
  EXPECT_TRUE(container_->panel()->isHidden());
  EXPECT_EQ(PanelX(), -286);
  // The leftover requests have run or been cancelled, and none has scheduled another.
  EXPECT_EQ(mac::PendingPerformRequests(container_.get()), 0);
}

TEST_F(SidebarContainerTest, ForeignTrackingEventsAreIgnored) {
  Make();
  container_->setPinned(false);
  // This area has the same rectangle and zone name as the real edge zone, so only the identity
  // check can turn it away.
  auto foreign = mac::Make<NSTrackingArea>(
      NSMakeRect(0, 0, 6, kHeight), NSTrackingMouseEnteredAndExited,
      container_.get(), NSTrackingArea::UserInfo{{"zone", "edge"}});
  auto entered =
      mac::Make<NSEvent>(NSEventTypeMouseEntered, base::TimeTicks::Now());
  entered->SetTrackingArea(foreign.get());
  container_->mouseEntered(entered.get());
  // An event without a tracking area, and then a null event, must be ignored as well.
  auto bare =
      mac::Make<NSEvent>(NSEventTypeMouseEntered, base::TimeTicks::Now());
  container_->mouseEntered(bare.get());
  container_->mouseEntered(nullptr);
  EXPECT_FALSE(container_->isOut());
  EXPECT_FALSE(container_->isOwnTrackingEvent(entered.get()));

  auto own =
      mac::Make<NSEvent>(NSEventTypeMouseEntered, base::TimeTicks::Now());
  // The container's own edge area on the same kind of event does slide the panel out, which shows
  // the earlier events failed because of their area.
  own->SetTrackingArea(container_->edgeTracking());
  EXPECT_TRUE(container_->isOwnTrackingEvent(own.get()));
  container_->mouseEntered(own.get());
  EXPECT_TRUE(container_->isOut());
}

TEST_F(SidebarContainerTest, HitTestingAndTakesPoint) {
  Make();
  // The button covers x 10 to 50 and y 10 to 30 of the content, so (20, 15) hits it and (200, 300)
  // hits bare background.
  auto control = mac::Make<NSButton>(NSMakeRect(10, 10, 40, 20));
  content_->addSubview(control.get());
  const NSPoint in_window_control =
      container_->convertPointToView(NSPoint{20, 15}, nullptr);
  const NSPoint in_window_background =
      container_->convertPointToView(NSPoint{200, 300}, nullptr);
  // hitTest() takes the superview's coordinates and takesPoint() the container's, so the same
  // places are kept in both forms.
  const NSPoint in_super_control =
      window_->contentView()->convertPointFromView(in_window_control, nullptr);
  const NSPoint in_super_background =
      window_->contentView()->convertPointFromView(in_window_background,
                                                   nullptr);
  // Comparisons with NaN are false, so such a point falls outside every rectangle.
  const double nan = std::numeric_limits<double>::quiet_NaN();

  // Pinned: the bare background belongs to the content, not taken.
  EXPECT_EQ(container_->hitTest(in_super_background), content_.get());
  EXPECT_EQ(container_->hitTest(in_super_control), control.get());
  EXPECT_TRUE(container_->takesPoint({20, 15}));
  EXPECT_FALSE(container_->takesPoint({200, 300}));
  EXPECT_FALSE(container_->takesPoint({-1, 300}));
  EXPECT_FALSE(container_->takesPoint({nan, nan}));

  // Unpinned and in: nothing is the sidebar's.
  container_->setPinned(false);
  // The container still spans this point, but with the panel in the click must pass through to the
  // page.
  EXPECT_EQ(container_->hitTest(in_super_background), nullptr);
  EXPECT_FALSE(container_->takesPoint({20, 15}));
  EXPECT_FALSE(container_->takesPoint({200, 300}));

  // Out: the panel frame is, edges included at the top left only.
  container_->slide(true);
  // The panel covers x from 6 up to 286 and y from 6 up to 594, without the upper ends: 285.9 and
  // 593.9 are taken, 286 and 594 are not.
  const struct {
    NSPoint point;
    bool taken;
  } cases[] = {{{20, 15}, true},     {{200, 300}, true},   {{6, 6}, true},
               {{5.9, 300}, false},  {{286, 300}, false},  {{285.9, 300}, true},
               {{100, 594}, false},  {{100, 593.9}, true}, {{nan, 300}, false},
               {{-1e9, -1e9}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
    EXPECT_EQ(container_->takesPoint(c.point), c.taken);
  }
  // The content now sits in the panel, 6 points in.
  const NSPoint control_now = window_->contentView()->convertPointFromView(
      control->convertPointToView(NSPoint{20, 10}, nullptr), nullptr);
  EXPECT_EQ(container_->hitTest(control_now), control.get());
  // The content fills the panel, so either may answer. What matters is that the container does not
  // return itself.
  NSView* background_hit = container_->hitTest(in_super_background);
  EXPECT_TRUE(background_hit == content_.get() ||
              background_hit == container_->panel());
}

// A reveal leaves one slide back pending. Removing the view calls viewDidMoveToWindow() with no
// window, which must drop it.
TEST_F(SidebarContainerTest, LeavingTheWindowCancelsSlideBacks) {
  Make();
  container_->setPinned(false);
  container_->reveal();
  EXPECT_EQ(mac::PendingPerformRequests(container_.get()), 1);
  container_->removeFromSuperview();
  EXPECT_EQ(mac::PendingPerformRequests(container_.get()), 0);
  // The slide's completion still runs, windowless, and finds it out.
  Wait(1);
  // With its slide back cancelled, nothing brings the panel in again.
  EXPECT_TRUE(container_->isOut());
}

// Delayed requests run in the default run loop mode, so one that falls due while an event tracking
// loop is active has to wait for that loop to end.
TEST_F(SidebarContainerTest, DelayedSlideBackWaitsOutATrackingLoop) {
  Make();
  container_->setPinned(false);
  container_->reveal();
  NSRunLoop::currentRunLoop()->PushMode(NSEventTrackingRunLoopMode);
  // This is past the 0.6 s reveal delay, yet the panel must still be out.
  Wait(1);
  EXPECT_TRUE(container_->isOut());
  NSRunLoop::currentRunLoop()->PopMode();
  // Back in the default mode the overdue request runs, and the 0.2 s wait after it covers the
  // slide back.
  NSRunLoop::currentRunLoop()->RunDueWork(NSDefaultRunLoopMode,
                                          base::TimeTicks::Now());
  Wait(0.2);
  EXPECT_FALSE(container_->isOut());
  EXPECT_TRUE(container_->panel()->isHidden());
}

// Without a window updateLights() returns early, so the test window's buttons keep their state,
// while slides and their completions still run. The second half adds the view to a borderless
// window, whose missing buttons must be skipped.
TEST_F(SidebarContainerTest, WithoutAWindowTheLightsAreLeftAlone) {
  Make(/*in_window=*/false);
  container_->setPinned(false);
  EXPECT_FALSE(LightsHidden());
  container_->slide(true);
  container_->slide(false);
  Wait(1);
  EXPECT_TRUE(container_->panel()->isHidden());
  auto borderless = mac::Make<NSWindow>(NSMakeRect(0, 0, 400, 300),
                                        NSWindowStyleMaskBorderless);
  EXPECT_EQ(borderless->standardWindowButton(NSWindowButton::kClose), nullptr);
  borderless->contentView()->addSubview(container_.get());
  container_->slide(true);  // no buttons to show: nothing breaks
  EXPECT_TRUE(container_->isOut());
}

TEST_F(SidebarContainerTest, DisplayListShowsTheColumnOrThePanel) {
  Make();
  window_->display();
  // This is a reference to the window's own list, so the pinned checks come before the next
  // display().
  const NSDisplayList& pinned = window_->displayList();
  ASSERT_EQ(pinned.GroupsOf("HalvexSidebarContainer").size(), 1u);
  // One effect view is the material; the panel is out of the view tree while pinned.
  ASSERT_EQ(pinned.GroupsOf("NSVisualEffectView").size(), 1u);
  EXPECT_EQ(pinned.GroupsOf("NSVisualEffectView")[0]->rectInWindow,
            NSMakeRect(0, 0, 300, kHeight));
  ASSERT_EQ(pinned.GroupsOf("NSBox").size(), 1u);
  EXPECT_EQ(pinned.GroupsOf("NSBox")[0]->rectInWindow.origin.x, 299);
  EXPECT_EQ(pinned.GroupsOf("HalvexSidebarContent").size(), 1u);

  // Unpinned and in: the panel (and the content in it) is not drawn.
  container_->setPinned(false);
  window_->display();
  EXPECT_TRUE(window_->displayList().GroupsOf("HalvexSidebarContent").empty());
  EXPECT_TRUE(window_->displayList().GroupsOf("NSBox").empty());

  container_->slide(true);
  window_->display();
  const auto panels = window_->displayList().GroupsOf("NSVisualEffectView");
  // The one group is now the panel, as the column's material is hidden while unpinned.
  ASSERT_EQ(panels.size(), 1u);
  ASSERT_TRUE(panels[0]->layer.has_value());
  EXPECT_EQ(panels[0]->layer->cornerRadius, 16);
  // Flipped y 6 from the top of a 600-point window.
  EXPECT_EQ(panels[0]->rectInWindow, NSMakeRect(6, 6, 280, kHeight - 12));

  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const base::FilePath png = dir.GetPath().AppendASCII("sidebar.png");
  ASSERT_TRUE(mac::test::WriteWindowPng(window_.get(), png.value()));
  int64_t size = 0;
  ASSERT_TRUE(base::GetFileSize(png, &size));
  // The picture itself is not compared; it is enough that something was written. The temporary
  // directory is deleted at the end of the test.
  EXPECT_GT(size, 0);
  mac::test::MaybeWriteWindowPng(window_.get(), "sidebar_panel_out");
}

}  // namespace
}  // namespace halvex

/*
 * Exercises placement, reveals and ring drawing, reading the results back from the buttons' frames
 * and hidden flags and from a recorded display list. The fixture gives each test a fresh window,
 * and a test that calls setHidden plays the part of the buttons' owner. The set of patched frame
 * classes lives as long as the process, so a test can't count on meeting an unpatched class;
 * windows without a centre must show the system metrics either way.
 */
#include "halvex/browser/ui/mac/shell_traffic_lights_mac.h"

#include <vector>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_frame_view.h"
#include "mac/appkit/ns_graphics.h"
#include "mac/appkit/ns_window.h"
#include "mac/test/event_generator.h"

namespace halvex {
namespace {

// CentreFromTop flips against this value, so a window measured with it must be this tall.
constexpr double kHeight = 400;

class TrafficLightsTest : public testing::Test {
 protected:
  void SetUp() override {
    mac::test::ResetAppKitForTesting();
    window_ = mac::Make<NSWindow>(NSMakeRect(50, 50, 600, kHeight));
  }
  void TearDown() override {
    window_.reset();
    mac::test::ResetAppKitForTesting();
  }

  NSButton* Button(NSWindowButton kind) const {
    return window_->standardWindowButton(kind);
  }
  // The button's centre, measured from the top left of the window.
  static NSPoint CentreFromTop(const NSButton* button) {
    // Frames count y from the bottom: a centre 386 up in a 400-high window reads as 14 from the
    // top.
    const NSRect f = button->frame();
    return {f.origin.x + f.size.width / 2,
            kHeight - (f.origin.y + f.size.height / 2)};
  }
  void HideAll(bool hidden) {
    for (NSWindowButton kind :
         {NSWindowButton::kClose, NSWindowButton::kMiniaturize,
          NSWindowButton::kZoom}) {
      Button(kind)->setHidden(hidden);
    }
  }
  // AllHidden(false) asks whether every button is visible, which is stricter than
  // !AllHidden(true).
  bool AllHidden(bool hidden) const {
    for (NSWindowButton kind :
         {NSWindowButton::kClose, NSWindowButton::kMiniaturize,
          NSWindowButton::kZoom}) {
      if (Button(kind)->isHidden() != hidden) {
        return false;
      }
    }
    return true;
  }

  base::test::TaskEnvironment task_environment_;
  mac::Strong<NSWindow> window_;
};

TEST_F(TrafficLightsTest, SystemMetricsBeforeAnyPlacement) {
  EXPECT_EQ(CentreFromTop(Button(NSWindowButton::kClose)), (NSPoint{14, 14}));
  // Zoom is the third button, two steps of 20 to the right of close: 14 + 40 = 54.
  EXPECT_EQ(CentreFromTop(Button(NSWindowButton::kZoom)), (NSPoint{54, 14}));
}

TEST_F(TrafficLightsTest, CentresFollowTheGivenPoint) {
  // One window takes these centres in turn, so the later ones show that a new centre replaces the
  // stored one. The negative and huge values show that nothing is clamped; whole numbers of this
  // size are exact in a double, so plain equality holds.
  const NSPoint centres[] = {
      {16, 16}, {22, 22}, {16, 14}, {-100, -40}, {1e9, 1e9}};
  auto* frame = static_cast<NSThemeFrame*>(window_->contentView()->superview());
  for (const NSPoint& centre : centres) {
    SCOPED_TRACE(testing::Message() << centre.x << "," << centre.y);
    const int refreshes = frame->titlebar_refreshes();
    PlaceTrafficLights(window_.get(), centre);
    EXPECT_EQ(CentreFromTop(Button(NSWindowButton::kClose)), centre);
    EXPECT_EQ(CentreFromTop(Button(NSWindowButton::kMiniaturize)),
              (NSPoint{centre.x + 20, centre.y}));
    EXPECT_EQ(CentreFromTop(Button(NSWindowButton::kZoom)),
              (NSPoint{centre.x + 40, centre.y}));
    NSPoint stored;
    ASSERT_TRUE(GetTrafficLightsCentre(window_.get(), &stored));
    EXPECT_EQ(stored, centre);
    EXPECT_EQ(frame->titlebar_refreshes(), refreshes + 1);
  }
}

TEST_F(TrafficLightsTest, OtherWindowsOfAPatchedClassKeepTheSystemMetrics) {
  PlaceTrafficLights(window_.get(), {22, 22});
  auto other = mac::Make<NSWindow>(NSMakeRect(0, 0, 300, kHeight));
  // Asks for a layout through the replaced metrics on a window that carries no centre, so the
  // fallback is what gets measured.
  mac::SendIfResponds(other->contentView()->superview(),
                      SEL("_updateButtonPositions"));
  EXPECT_EQ(CentreFromTop(other->standardWindowButton(NSWindowButton::kClose)),
            (NSPoint{14, 14}));
  NSPoint stored;
  EXPECT_FALSE(GetTrafficLightsCentre(other.get(), &stored));
  // Resizing keeps the placed window's centre.
  window_->setFrame(NSMakeRect(50, 50, 600, kHeight), false);
  EXPECT_EQ(CentreFromTop(Button(NSWindowButton::kClose)), (NSPoint{22, 22}));
}

TEST_F(TrafficLightsTest, FramesWithoutTheMetricsAreLeftAlone) {
  auto borderless = mac::Make<NSWindow>(NSMakeRect(0, 0, 300, 300),
                                        NSWindowStyleMaskBorderless);
  PlaceTrafficLights(borderless.get(), {16, 16});
  NSPoint stored;
  EXPECT_FALSE(GetTrafficLightsCentre(borderless.get(), &stored));
  PlaceTrafficLights(nullptr, {16, 16});
  // Without a content view there is no superview to reach the frame through, so the call below
  // returns before storing anything.
  window_->setContentView(nullptr);
  PlaceTrafficLights(window_.get(), {16, 16});  // no content view
  EXPECT_FALSE(GetTrafficLightsCentre(window_.get(), &stored));
  // A borderless window has no buttons to reveal.
  SetLightsRevealed(borderless.get(), true, {16, 16});
  // The reveal object is made before the buttons are looked for, so it exists here, but without
  // buttons it doesn't count as revealing.
  ASSERT_NE(HalvexLightsReveal::Of(borderless.get()), nullptr);
  EXPECT_FALSE(HalvexLightsReveal::Of(borderless.get())->isRevealing());
  SetLightsRevealed(nullptr, true, {16, 16});
}

TEST_F(TrafficLightsTest, RevealShowsHiddenLightsAtTheCentreAndRestores) {
  // Starting hidden matters: a reveal places the buttons only when it finds them hidden.
  HideAll(true);
  SetLightsRevealed(window_.get(), true, {16, 16});
  EXPECT_TRUE(AllHidden(false));
  EXPECT_EQ(CentreFromTop(Button(NSWindowButton::kClose)), (NSPoint{16, 16}));
  SetLightsRevealed(window_.get(), false, {16, 16});
  EXPECT_TRUE(AllHidden(true));
}

TEST_F(TrafficLightsTest, TheOwnersWishesAreRecordedNotObeyed) {
  // owner_sets is applied in order and the last entry wins. In the second case the buttons are
  // already visible when the owner unhides them, so it passes only if setHidden notifies observers
  // even when the value doesn't change.
  const struct {
    const char* name;
    bool hidden_before;
    std::vector<bool> owner_sets;
    bool hidden_after;
  } cases[] = {
      {"owner hides while revealed", false, {true}, true},
      {"owner unhides while revealed", true, {false}, false},
      {"owner changes twice", false, {true, false}, false},
      {"nothing asked", true, {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs its own window, so the fixture's steps are run by hand. The fixture's own
    // TearDown runs once more at the end, when window_ is already null.
    SetUp();
    HideAll(c.hidden_before);
    SetLightsRevealed(window_.get(), true, {16, 16});
    for (bool hidden : c.owner_sets) {
      HideAll(hidden);
      EXPECT_TRUE(AllHidden(false));  // still shown
    }
    SetLightsRevealed(window_.get(), false, {16, 16});
    EXPECT_TRUE(AllHidden(c.hidden_after));
    TearDown();
  }
}

TEST_F(TrafficLightsTest, RepeatedRevealsAndStrayUnrevealsDoNothing) {
  SetLightsRevealed(window_.get(), false, {16, 16});
  EXPECT_EQ(HalvexLightsReveal::Of(window_.get()), nullptr);  // none made
  HideAll(true);
  SetLightsRevealed(window_.get(), true, {16, 16});
  SetLightsRevealed(window_.get(), true, {30, 30});  // no second reveal
  EXPECT_EQ(CentreFromTop(Button(NSWindowButton::kClose)), (NSPoint{16, 16}));
  EXPECT_TRUE(HalvexLightsReveal::Of(window_.get())->ownerHidden());
  SetLightsRevealed(window_.get(), false, {16, 16});
  SetLightsRevealed(window_.get(), false, {16, 16});
  EXPECT_TRUE(AllHidden(true));
  // The reveal stays with the window for the next time.
  EXPECT_NE(HalvexLightsReveal::Of(window_.get()), nullptr);
}

TEST_F(TrafficLightsTest, AWindowReleasedWhileRevealedRestoresItsLights) {
  // Holds the button past the window's end, so its state can still be read after the reset.
  mac::Strong<NSButton> close(Button(NSWindowButton::kClose));
  HideAll(true);
  SetLightsRevealed(window_.get(), true, {16, 16});
  EXPECT_FALSE(close->isHidden());
  // Releasing the window releases its reveal, whose destructor calls stop() and puts back the
  // hidden state.
  window_.reset();
  EXPECT_TRUE(close->isHidden());
  close->setHidden(false);  // nobody observes it any more
  EXPECT_FALSE(close->isHidden());
}

TEST_F(TrafficLightsTest, KeyFocusRing) {
  // The corner is radius - 1, held at 0: 8 gives 7, while 0.5 and -3 both give 0.
  const struct {
    double radius;
    double corner;
  } cases[] = {{0.5, 0}, {0, 0}, {8, 7}, {-3, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.radius);
    NSDisplayList list;
    NSGraphicsContext::BeginRecording(&list);
    NSGraphicsContext::currentContext()->BeginGroup(NSDisplayGroup(),
                                                    NSAppearance::Aqua());
    DrawKeyFocusRing(NSMakeRect(10, 10, 100, 30), c.radius);
    NSGraphicsContext::EndRecording();
    ASSERT_EQ(list.groups.size(), 1u);
    ASSERT_EQ(list.groups[0].items.size(), 1u);
    const NSDisplayItem& ring = list.groups[0].items[0];
    EXPECT_EQ(ring.kind, NSDisplayItem::Kind::kStroke);
    EXPECT_EQ(ring.path.lineWidth, 2);
    ASSERT_EQ(ring.path.shapes.size(), 1u);
    // One point off each side: 10 + 1 = 11, 100 - 2 = 98, 30 - 2 = 28.
    EXPECT_EQ(ring.path.shapes[0].rect, NSMakeRect(11, 11, 98, 28));
    EXPECT_EQ(ring.path.shapes[0].x_radius, c.corner);
    EXPECT_EQ(ring.color, NSColor::keyboardFocusIndicatorColor());
  }
}

}  // namespace
}  // namespace halvex

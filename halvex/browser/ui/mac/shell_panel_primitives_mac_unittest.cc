/*
 * Plays scripted pointer input at the panel controls and checks callback counts, recorded drawing
 * and layer values. Steps are given to the event generator before Run() plays them, because a
 * press is tracked in a blocking loop that needs its later moves and release to come from the
 * script. Time is mocked, so a long press costs no real waiting. The fixture keeps one pressable
 * with a label inside it, and its callbacks write to the fixture's counters; the plain tests after
 * it build their own views.
 */
#include "halvex/browser/ui/mac/shell_panel_primitives_mac.h"

#include <cmath>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_screen.h"
#include "mac/appkit/ns_text.h"
#include "mac/foundation/ns_run_loop.h"
#include "mac/test/event_generator.h"

namespace halvex {
namespace {

class PressableTest : public testing::Test {
 protected:
  void SetUp() override {
    mac::test::ResetAppKitForTesting();
    window_ = mac::Make<NSWindow>(NSMakeRect(100, 100, 400, 300));
    pressable_ =
        mac::Make<HalvexExtensionPressable>(NSMakeRect(20, 20, 100, 30));
    label_ = NSTextField::labelWithString(u"Open");
    label_->setFrame(NSMakeRect(5, 5, 40, 16));
    pressable_->addSubview(label_.get());
    window_->contentView()->addSubview(pressable_.get());
    // The window has to be key, since a control without track-always reports hover only in a key
    // window.
    window_->makeKeyAndOrderFront(nullptr);
  }
  void TearDown() override { mac::test::ResetAppKitForTesting(); }

  void CountActions() {
    pressable_->setAction(base::BindRepeating([](int* n) { ++*n; }, &actions_));
  }
  void CountContextActions() {
    pressable_->setContextAction(
        base::BindRepeating([](int* n) { ++*n; }, &contexts_));
  }
  NSPoint Inside() const {
    return mac::test::EventGenerator::CenterOf(pressable_.get());
  }
  // The control's centre is at x 70 in the window, so this point is at 370: past the control's
  // edge at 120, yet still within the 400-point window.
  NSPoint Outside() const { return {Inside().x + 300, Inside().y}; }

  // Declared ahead of generator_, which is constructed with its address.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  mac::test::EventGenerator generator_{&task_environment_};
  mac::Strong<NSWindow> window_;
  mac::Strong<HalvexExtensionPressable> pressable_;
  mac::Strong<NSTextField> label_;
  int actions_ = 0;
  int contexts_ = 0;
};

TEST_F(PressableTest, EventScripts) {
  enum Step { kDown, kControlDown, kOut, kIn, kUp, kWait, kRight };
  // A row names the callbacks to set, the steps to play and the runs expected of each callback.
  // Without a context action the press has no deadline, so even a 600 ms hold counts as a click.
  struct Case {
    const char* name;
    bool with_action;
    bool with_context;
    std::vector<Step> script;
    int actions;
    int contexts;
  } cases[] = {
      {"click", true, true, {kDown, kUp}, 1, 0},
      {"long press", true, true, {kDown, kWait, kUp}, 0, 1},
      {"long press without a context action",
       true,
       false,
       {kDown, kWait, kUp},
       1,
       0},
      {"out and back", true, true, {kDown, kOut, kWait, kIn, kUp}, 1, 0},
      {"release outside", true, true, {kDown, kOut, kUp}, 0, 0},
      {"control-click", true, true, {kControlDown, kUp}, 0, 1},
      {"right click", true, true, {kRight}, 0, 1},
      {"right click without a context action", true, false, {kRight}, 0, 0},
      {"click without an action", false, true, {kDown, kUp}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one control, so the counters and both callbacks are cleared first. A context
    // action left from an earlier row would give the next one a long press it does not expect.
    actions_ = contexts_ = 0;
    pressable_->setAction(base::RepeatingClosure());
    pressable_->setContextAction(base::RepeatingClosure());
    if (c.with_action) {
      CountActions();
    }
    if (c.with_context) {
      CountContextActions();
    }
    generator_.MoveTo(Inside());
    for (Step step : c.script) {
      switch (step) {
        case kDown:
          generator_.PressLeft();
          break;
        case kControlDown:
          generator_.PressLeft(NSEventModifierFlagControl);
          break;
        case kOut:
          // Well short of the 450 ms long press, so the pointer leaves while the deadline is still
          // pending and the crossing cancels it.
          generator_.Wait(base::Milliseconds(50));
          generator_.MoveTo(Outside());
          break;
        case kIn:
          generator_.MoveTo(Inside());
          break;
        case kUp:
          generator_.ReleaseLeft();
          break;
        case kWait:
          // Longer than kPressableLongPress, so a deadline still pending is sure to pass.
          generator_.Wait(base::Milliseconds(600));
          break;
        case kRight:
          generator_.PressRight();
          break;
      }
    }
    generator_.Run();
    EXPECT_EQ(c.actions, actions_);
    EXPECT_EQ(c.contexts, contexts_);
    // However the script ended, the control must not be left looking pressed.
    EXPECT_FALSE(pressable_->pressed());
  }
}

TEST_F(PressableTest, IsPressedOnlyWhileThePointerIsInside) {
  // A common-mode timer samples the state during the press.
  std::vector<bool> samples;
  // The ticks at 100 and 200 ms find the pointer inside. It leaves at 250, so those at 300 and 400
  // find it outside, and the release at 450 comes before a fifth tick.
  mac::Strong<NSTimer> timer = NSTimer::timerWithTimeInterval(
      0.1, true,
      base::BindRepeating(
          [](std::vector<bool>* samples, HalvexExtensionPressable* p,
             NSTimer*) { samples->push_back(p->pressed()); },
          &samples, pressable_.get()));
  // mouseDown waits in NSEventTrackingRunLoopMode, where a timer added to the default mode alone
  // would not fire.
  NSRunLoop::currentRunLoop()->addTimer(timer.get(), NSRunLoopCommonModes);
  generator_.MoveTo(Inside());
  generator_.PressLeft();
  generator_.Wait(base::Milliseconds(250));
  generator_.MoveTo(Outside());
  generator_.Wait(base::Milliseconds(200));
  generator_.ReleaseLeft();
  generator_.Run();
  // The timer repeats and holds a pointer to the local samples, so it must stop before the test
  // returns.
  timer->invalidate();
  EXPECT_EQ((std::vector<bool>{true, true, false, false}), samples);
  EXPECT_EQ(0, actions_);
}

TEST_F(PressableTest, ALabelInsideAPressableSendsItsClicksToIt) {
  CountActions();
  // The point lies on the label, but the control's hitTest answers for its subviews, so the click
  // below reaches the control's own mouseDown.
  EXPECT_EQ(pressable_.get(),
            window_->contentView()->hitTest(
                label_->convertPointToView({10, 8}, nullptr)));
  generator_.ClickView(label_.get());
  EXPECT_EQ(1, actions_);
}

TEST_F(PressableTest, AccessibilityActionsAlwaysSucceed) {
  // With no callbacks set, both requests must still report success; the counts further down come
  // from the second pair alone.
  EXPECT_TRUE(pressable_->accessibilityPerformPress());
  EXPECT_TRUE(pressable_->accessibilityPerformShowMenu());
  CountActions();
  CountContextActions();
  EXPECT_TRUE(pressable_->accessibilityPerformPress());
  EXPECT_TRUE(pressable_->accessibilityPerformShowMenu());
  EXPECT_EQ(1, actions_);
  EXPECT_EQ(1, contexts_);
  EXPECT_EQ(NSAccessibilityButtonRole, pressable_->accessibilityRole());
}

TEST_F(PressableTest,
       TrackAlwaysHoversAndTakesTheFirstClickInAnInactiveWindow) {
  for (bool track_always : {true, false}) {
    SCOPED_TRACE(track_always);
    actions_ = 0;
    mac::Strong<NSWindow> other =
        mac::Make<NSWindow>(NSMakeRect(600, 600, 50, 50));
    // Takes the key state from window_, since the two settings differ only while the control's
    // window is inactive.
    other->makeKeyAndOrderFront(nullptr);
    ASSERT_FALSE(window_->isKeyWindow());
    pressable_->setTrackAlways(track_always);
    CountActions();
    // Starting outside ensures that the next move crosses the control's edge, which is what
    // produces an entered event.
    generator_.MoveTo(Outside());
    generator_.MoveTo(Inside());
    generator_.Run();
    EXPECT_EQ(track_always, pressable_->hovered());
    generator_.PressLeft();
    generator_.ReleaseLeft();
    generator_.Run();
    // When tracking always, acceptsFirstMouse is true and the click acts; otherwise the first
    // click in the inactive window is not passed to the control.
    EXPECT_EQ(track_always ? 1 : 0, actions_);
    generator_.MoveTo(Outside());
    generator_.Run();
    EXPECT_FALSE(pressable_->hovered());
    other->orderOut(nullptr);
    window_->makeKeyWindow();
  }
}

TEST_F(PressableTest, HoverAndPressFills) {
  class Drawn : public HalvexExtensionPressable {
   public:
    using HalvexExtensionPressable::HalvexExtensionPressable;
    // The helper only draws when called, so a subclass has to call it from drawRect for its fill
    // to be recorded.
    void drawRect(NSRect) override { drawHoverWithRadius(6); }
  };
  mac::Strong<Drawn> drawn = mac::Make<Drawn>(NSMakeRect(200, 20, 50, 20));
  window_->contentView()->addSubview(drawn.get());
  window_->display();
  EXPECT_TRUE(window_->displayList().GroupsOf("Drawn")[0]->items.empty());
  generator_.MoveTo(mac::test::EventGenerator::CenterOf(drawn.get()));
  generator_.Run();
  // The fill is recorded only when the window is displayed again after the hover.
  window_->display();
  const auto& items = window_->displayList().GroupsOf("Drawn")[0]->items;
  ASSERT_EQ(1u, items.size());
  EXPECT_EQ("labelColor", items[0].color.name());
  EXPECT_DOUBLE_EQ(0.08, items[0].rgba.a);
  EXPECT_EQ(6, items[0].path.shapes[0].x_radius);
}

TEST_F(PressableTest, APressableItsActionRemovesIsFreedSafely) {
  mac::Weak<HalvexExtensionPressable> weak(pressable_.get());
  // The action drops the superview's reference and the fixture's, leaving the one mouseDown holds
  // to keep the control alive during the call. Once mouseDown returns, the weak pointer must be
  // null.
  pressable_->setAction(base::BindRepeating(
      [](mac::Strong<HalvexExtensionPressable>* held) {
        (*held)->removeFromSuperview();
        held->reset();
      },
      &pressable_));
  generator_.ClickView(label_.get());
  EXPECT_FALSE(weak);
}

TEST(PanelButtonTest, FitsItsTextPlusTheCapsulePadding) {
  for (int style = 0; style < 4; ++style) {
    mac::Strong<HalvexPanelButton> button = mac::Make<HalvexPanelButton>(style);
    button->setText(u"Keep");
    const NSSize text = mac::SizeOfText(u"Keep", NSFont::systemFontOfSize(12));
    // Styles 2 and 3 are the capsules, padded by 12 points at each side and 3 above and below.
    const double pad_w = style >= 2 ? 24 : 0;
    const double pad_h = style >= 2 ? 6 : 0;
    EXPECT_EQ(std::ceil(text.width) + pad_w, button->fittingSize().width);
    EXPECT_EQ(std::ceil(text.height) + pad_h, button->fittingSize().height);
    EXPECT_EQ(u"Keep", button->accessibilityLabel());
    EXPECT_TRUE(button->trackAlways());
  }
  EXPECT_EQ("controlAccentColor",
            mac::Make<HalvexPanelButton>(0)->attributes().color.name());
  EXPECT_EQ("secondaryLabelColor",
            mac::Make<HalvexPanelButton>(1)->attributes().color.name());
}

TEST(PanelButtonTest, CapsuleColoursFollowTheState) {
  mac::test::ResetAppKitForTesting();
  mac::Strong<NSWindow> window =
      mac::Make<NSWindow>(NSMakeRect(0, 0, 200, 100));
  mac::Strong<HalvexPanelButton> grey = mac::Make<HalvexPanelButton>(2);
  grey->setText(u"Later");
  grey->setFrame(NSMakeRect(0, 0, 80, 24));
  window->contentView()->addSubview(grey.get());
  window->display();
  const auto& items =
      window->displayList().GroupsOf("HalvexPanelButton")[0]->items;
  // The capsule comes first and the text over it. An idle grey capsule has alpha 0.16, and its
  // height of 24 gives a radius of 12.
  ASSERT_EQ(2u, items.size());
  EXPECT_DOUBLE_EQ(0.16, items[0].rgba.a);
  EXPECT_EQ(12, items[0].path.shapes[0].x_radius);
  EXPECT_EQ(u"Later", items[1].text);
  EXPECT_EQ(std::round((80 - items[1].rect.size.width) / 2),
            items[1].rect.origin.x);
}

TEST(CardShadowTest, ShowsOnlyAroundCardsLargerThanTwiceTheRadius) {
  // The wrap is 100 by 100, which leaves the shadow a 20-point card. That is not above twice the
  // radius, 24, so layout returns before it makes a mask.
  mac::Strong<NSView> small_card = mac::Make<NSView>(NSMakeRect(0, 0, 20, 20));
  mac::Strong<NSView> small = ShadowWrap(small_card.get(), 12);
  small->layoutSubtreeIfNeeded();
  // The cast relies on ShadowWrap adding the shadow first, which makes it subview 0.
  auto* small_shadow =
      static_cast<HalvexCardShadow*>(small->subviews()[0].get());
  EXPECT_FALSE(small_shadow->layer()->mask);

  mac::Strong<NSView> card = mac::Make<NSView>(NSMakeRect(7, 9, 300, 200));
  mac::Strong<NSView> wrap = ShadowWrap(card.get(), 12);
  EXPECT_EQ(NSMakeRect(0, 0, 380, 280), wrap->frame());
  // The card's own origin, (7, 9), has been replaced by the margin.
  EXPECT_EQ(NSMakeRect(40, 40, 300, 200), card->frame());
  // The container grows by 40 and 20 points and the card takes up all of it, becoming 340 by 220.
  // The shadow's caster and mask change only in layout, so that has to run before they are read.
  wrap->setFrameSize({420, 300});
  EXPECT_EQ(NSMakeRect(40, 40, 340, 220), card->frame());
  wrap->layoutSubtreeIfNeeded();
  auto* shadow = static_cast<HalvexCardShadow*>(wrap->subviews()[0].get());
  EXPECT_EQ(nullptr, shadow->hitTest({50, 50}));
  EXPECT_EQ(NSMakeRect(40, 40, 340, 220), shadow->caster()->frame());
  const NSLayerRecord mask = shadow->layer()->Record();
  ASSERT_TRUE(mask.mask);
  EXPECT_EQ(NSWindingRule::kEvenOdd, mask.mask->windingRule);
  ASSERT_EQ(2u, mask.mask->shapes.size());
  // The cut-out is the 340 by 220 card less half a point on each side, and its radius is 12 less
  // the same half.
  EXPECT_EQ(NSMakeRect(40.5, 40.5, 339, 219), mask.mask->shapes[1].rect);
  EXPECT_EQ(11.5, mask.mask->shapes[1].x_radius);
  const NSLayerRecord caster = shadow->caster()->layer()->Record();
  EXPECT_EQ(16, caster.shadowRadius);
  EXPECT_EQ((NSSize{0, -5}), caster.shadowOffset);
  EXPECT_DOUBLE_EQ(0.24, caster.shadowOpacity);
}

TEST(ExtensionsPanelTest, KeyableDecidesKeyAndConstraint) {
  mac::test::ResetAppKitForTesting();
  mac::Strong<HalvexExtensionsPanel> panel = mac::Make<HalvexExtensionsPanel>(
      NSMakeRect(0, 0, 300, 44), NSWindowStyleMaskNonactivatingPanel);
  // The top edge is at 880 + 44 = 924. The base class moves this frame while the panel is not
  // keyable, and the same frame comes back unchanged once it is.
  const NSRect high = NSMakeRect(0, 880, 300, 44);
  EXPECT_FALSE(panel->canBecomeKeyWindow());
  EXPECT_FALSE(panel->canBecomeMainWindow());
  EXPECT_NE(high, panel->constrainFrameRect(high, NSScreen::mainScreen()));
  panel->setKeyable(true);
  EXPECT_TRUE(panel->canBecomeKeyWindow());
  EXPECT_EQ(high, panel->constrainFrameRect(high, NSScreen::mainScreen()));
}

TEST(PanelTintTest, FollowsTheAppearance) {
  mac::test::ResetAppKitForTesting();
  mac::Strong<NSWindow> window =
      mac::Make<NSWindow>(NSMakeRect(0, 0, 100, 100));
  mac::Strong<HalvexPanelTint> tint =
      mac::Make<HalvexPanelTint>(NSMakeRect(0, 0, 100, 100));
  window->contentView()->addSubview(tint.get());
  // The tint covers the whole content view but answers hit tests with null, so the hit falls to
  // the view beneath it.
  EXPECT_EQ(window->contentView(), window->contentView()->hitTest({50, 50}));
  window->setAppearance(NSAppearance::DarkAqua());
  window->display();
  const auto groups = window->displayList().GroupsOf("HalvexPanelTint");
  ASSERT_EQ(1u, groups.size());
  EXPECT_EQ("windowBackgroundColor", groups[0]->layer->background.name());
  EXPECT_EQ(12, groups[0]->layer->cornerRadius);
  // The background is a named colour that resolves for the dark appearance here, and its alpha
  // must still be 0.72.
  EXPECT_DOUBLE_EQ(
      0.72, groups[0]->layer->background.Resolve(NSAppearance::DarkAqua()).a);
}

}  // namespace
}  // namespace halvex

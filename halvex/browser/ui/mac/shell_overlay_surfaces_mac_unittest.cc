/*
 * Exercises the small overlay views of the shell window against an AppKit that is reset around
 * each test: the empty state, the status pill, the zoom notice, the pane fills and focus line, and
 * the overlay backgrounds. A test builds a view, feeds it a state and then reads back frames,
 * strings or the recorded display list, so geometry and colours are compared as numbers rather
 * than as pixels. The zoom notice also runs on mock time, because its fade depends on when notices
 * and hover events arrive. What its buttons report is collected by a fake delegate, whose Take()
 * is compared with the expected list of calls.
 */
#include "halvex/browser/ui/mac/shell_overlay_surfaces_mac.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/strings/utf_string_conversions.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/ui/mac/shell_bar_controls_mac.h"
#include "halvex/browser/ui/mac/test/fake_shell_page_overlay_delegate.h"
#include "mac/appkit/ns_visual_effect_view.h"
#include "mac/appkit/ns_window.h"
#include "mac/appkit/ns_workspace.h"
#include "mac/test/event_generator.h"

namespace halvex {
namespace {

// Gives each test a fresh AppKit state, a 1000 by 600 key window and an empty delegate. AppKit is
// reset on both sides of a test, so an appearance, a system version or a reduce-motion setting
// chosen by one test does not leak into the next.
class OverlaySurfacesTest : public testing::Test {
 protected:
  void SetUp() override {
    mac::test::ResetAppKitForTesting();
    window_ = mac::Make<NSWindow>(NSMakeRect(0, 0, 1000, 600));
    window_->makeKeyAndOrderFront(nullptr);
  }
  void TearDown() override { mac::test::ResetAppKitForTesting(); }

  // Mock time lets the tests jump over the two-second wait of the zoom notice instead of sleeping
  // through it.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  test::ScopedUiLocale locale_{"en-US"};
  mac::Strong<NSWindow> window_;
  FakeShellPageOverlayDelegate delegate_;
};

TEST_F(OverlaySurfacesTest, EmptyStateCentresItsTextsRightOfWhatIsCovered) {
  // One layout input, the covered width and the card's hole, with the left edge and width that the
  // texts should get.
  struct Case {
    const char* name;
    double covered;
    NSRect hole;
    double x;
    double width;
  };
  const double kNaN = std::numeric_limits<double>::quiet_NaN();
  // The texts run from the covered width to the hole's left edge, or to the bounds' right edge
  // without a hole. With 100 covered and a card from 600 that gives x 100 and width 500.
  // Out-of-range input is clamped: -40 and NaN count as 0, 1e9 stops at 1000, and 700 covered
  // behind a card from 600 gives x 600 and width 0.
  const Case cases[] = {
      {"nothing covered", 0, NSRect{}, 0, 1000},
      {"sidebar over it", 292, NSRect{}, 292, 708},
      {"negative", -40, NSRect{}, 0, 1000},
      {"not a number", kNaN, NSRect{}, 0, 1000},
      {"huge", 1e9, NSRect{}, 1000, 0},
      {"card on the right", 100, NSMakeRect(600, 40, 400, 520), 100, 500},
      {"covered past the card", 700, NSMakeRect(600, 40, 400, 520), 600, 0},
      {"card wider than the bounds", 0, NSMakeRect(-50, 0, 2000, 600), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto empty = mac::Make<HalvexEmptyState>();
    empty->setFrame(NSMakeRect(0, 0, 1000, 600));
    empty->setHole(c.hole);
    empty->setCovered(c.covered);
    EXPECT_EQ(c.x, NSMinX(empty->title()->frame()));
    EXPECT_EQ(c.width, empty->title()->frame().size.width);
    EXPECT_EQ(c.x, NSMinX(empty->body()->frame()));
    // The body sits 4 pt under the title, the pair centred on the height.
    EXPECT_NEAR(NSMaxY(empty->title()->frame()) + 4,
                NSMinY(empty->body()->frame()), 1);
    // Half of the 600 pt height is 300; the tolerance of 1 leaves room for rounding the text
    // heights to whole points.
    EXPECT_NEAR(
        300,
        (NSMinY(empty->title()->frame()) + NSMaxY(empty->body()->frame())) / 2,
        1);
  }
}

TEST_F(OverlaySurfacesTest, EmptyStateTextsInBothLanguages) {
  auto english = mac::Make<HalvexEmptyState>();
  EXPECT_EQ(u"No Open Tabs", english->title()->stringValue());
  EXPECT_EQ(u"Press ⌘T to open a page, or open a saved page from the sidebar",
            english->body()->stringValue());
  locale_.Use("zh-CN");
  // A new view is made after the language switch, so the test does not depend on an existing view
  // changing its strings.
  auto chinese = mac::Make<HalvexEmptyState>();
  EXPECT_EQ(u"没有打开的标签页", chinese->title()->stringValue());
  EXPECT_EQ(u"按 ⌘T 打开网页，或从侧栏打开一条收藏",
            chinese->body()->stringValue());
  auto zoom = mac::Make<HalvexZoomNotice>(nullptr);
  EXPECT_EQ(u"重置", zoom->resetButton()->title());
  EXPECT_EQ(u"缩小", zoom->zoomOut()->accessibilityLabel());
}

TEST_F(OverlaySurfacesTest, EmptyStateDrawsTheHolesAndTheCardShadow) {
  auto empty = mac::Make<HalvexEmptyState>();
  empty->setFrame(NSMakeRect(0, 0, 1000, 600));
  window_->contentView()->addSubview(empty.get());
  // Displays the window again on each call and returns a copy of the items, so the plain and the
  // holed drawing can be compared without one overwriting the other.
  auto items = [&] {
    window_->display();
    return window_->displayList().GroupsOf("HalvexEmptyState")[0]->items;
  };
  std::vector<NSDisplayItem> plain = items();
  ASSERT_FALSE(plain.empty());
  // Without a hole the surface is one shape and casts no shadow.
  EXPECT_EQ(1u, plain[0].path.shapes.size());
  EXPECT_FALSE(plain[0].shadow);

  empty->setHole(NSMakeRect(600, 40, 380, 520));
  empty->setRestoreHole(true);
  std::vector<NSDisplayItem> holed = items();
  ASSERT_EQ(2u, holed.size());
  const NSBezierPath& surface = holed[0].path;
  EXPECT_EQ(NSWindingRule::kEvenOdd, surface.windingRule);
  // The shapes are the surface itself, the card's outline and the restore button's circle. Under
  // the even-odd rule the two inner shapes become openings in the first.
  ASSERT_EQ(3u, surface.shapes.size());
  // The card's outline: square on the right, rounded 12 on the left.
  const NSBezierPath::Shape& card = surface.shapes[1];
  auto has = [&](NSPoint p) {
    for (const NSPoint& q : card.points) {
      if (std::abs(q.x - p.x) < 1e-6 && std::abs(q.y - p.y) < 1e-6) {
        return true;
      }
    }
    return false;
  };
  // The card spans x 600 to 980 and y 40 to 560. A square corner is itself a point of the path, so
  // (980, 40) is present; a corner rounded by 12 is replaced by the point where its curve begins,
  // so (612, 40) is present and (600, 40) is not.
  EXPECT_TRUE(has({980, 40}));
  EXPECT_TRUE(has({980, 560}));
  EXPECT_FALSE(has({600, 40}));
  EXPECT_TRUE(has({612, 40}));
  // The restore button's circle, centred 16 pt from the right and bottom.
  EXPECT_TRUE(surface.shapes[2].oval);
  // A 22 pt box at (973, 573) has its centre at (984, 584), which is 16 short of 1000 and of 600.
  EXPECT_EQ(NSMakeRect(973, 573, 22, 22), surface.shapes[2].rect);
  // The shadow: cast by the card's shape, to the left only.
  const NSDisplayItem& shadow = holed[1];
  ASSERT_TRUE(shadow.shadow);
  EXPECT_EQ(20, shadow.shadow->shadowBlurRadius);
  EXPECT_EQ((NSSize{-8, 0}), shadow.shadow->shadowOffset);
  EXPECT_NEAR(0.24, shadow.shadowRgba.a, 1e-6);
}

TEST_F(OverlaySurfacesTest, StatusPillMeasuresItsText) {
  auto pill = mac::Make<HalvexStatusPill>();
  pill->setText(u"");
  // Empty text still yields 24 pt, the part of the width that does not come from the text.
  EXPECT_EQ(24, pill->preferredWidth());
  pill->setText(u"https://example.com/a/long/path");
  const double width = pill->preferredWidth();
  EXPECT_GT(width, 100);
  EXPECT_EQ(width, std::ceil(width));
  // A frame of 15 is narrower than those 24 pt, so the label's width must stop at 0 instead of
  // going negative, while the background still fills the frame.
  pill->setFrame(NSMakeRect(0, 0, 15, 22));
  EXPECT_EQ(0, pill->label()->frame().size.width);
  EXPECT_EQ(NSMakeRect(0, 0, 15, 22), pill->background()->frame());
  // Nothing of the pill takes a click.
  EXPECT_EQ(nullptr, pill->hitTest({5, 5}));
}

// A zoom notice over mock time, step by step.
TEST_F(OverlaySurfacesTest, ZoomNoticeShowsFadesAndHoldsWhileHovered) {
  // One moment of a script: the time in seconds since the script began, what happens then, and
  // whether the notice should be visible right afterwards.
  struct Step {
    double at;
    // "notice S P D", "hover", "leave", "motion", "none".
    std::string act;
    bool shown;
  };
  struct Script {
    const char* name;
    bool reduce_motion;
    std::vector<Step> steps;
  };
  // The expected times follow from a two-second wait that starts at the last new serial or when
  // the pointer leaves. A notice at 1 s starts to fade at 3 s, so it still shows at 2.9 and is
  // gone by 3.25. The steps sample either side of the fade and not its middle, where the alpha
  // would be neither 0 nor 1.
  const Script scripts[] = {
      {"fades 2 s after the last new serial",
       false,
       {{0, "notice 1 110 0", true},
        {1, "notice 2 120 0", true},
        {2.5, "none", true},
        {2.9, "none", true},
        {3.25, "none", false}}},
      {"the same serial keeps the first fade",
       false,
       {{0, "notice 1 110 0", true},
        {1.5, "notice 1 125 0", true},
        {2.25, "none", false}}},
      {"the same serial after the fade shows and fades again",
       false,
       {{0, "notice 3 90 0", true},
        {2.25, "none", false},
        {5, "notice 3 80 0", true},
        {6.9, "none", true},
        {7.25, "none", false}}},
      {"hover holds it; it fades 2 s after leaving",
       false,
       {{0, "notice 4 110 0", true},
        {1, "hover", true},
        {4, "none", true},
        {4.5, "leave", true},
        {6.3, "none", true},
        {6.75, "none", false}}},
      {"serial 0 hides at once",
       false,
       {{0, "notice 5 110 0", true}, {0.5, "notice 0 100 1", false}}},
      {"reduce motion hides at the fade without animating",
       true,
       {{0, "notice 6 110 0", true}, {2.01, "none", false}}},
  };
  for (const Script& script : scripts) {
    SCOPED_TRACE(script.name);
    NSWorkspace::sharedWorkspace()->SetReduceMotion(script.reduce_motion);
    auto notice = mac::Make<HalvexZoomNotice>(&delegate_);
    window_->contentView()->addSubview(notice.get());
    const base::TimeTicks start = base::TimeTicks::Now();
    for (const Step& step : script.steps) {
      SCOPED_TRACE(step.act + " at " + std::to_string(step.at));
      // Step times count from the script's start, so the clock is moved by the difference to now;
      // steps must therefore be listed in ascending order.
      task_environment_.FastForwardBy(start + base::Seconds(step.at) -
                                      base::TimeTicks::Now());
      int serial = 0, percent = 0, is_default = 0;
      // An action that does not match all three numbers falls through to the hover and leave
      // cases; "none" matches nothing and just checks the state at that time.
      if (sscanf(step.act.c_str(), "notice %d %d %d", &serial, &percent,
                 &is_default) == 3) {
        ShellZoomNotice record;
        record.serial = serial;
        record.tab_id = 7;
        record.percent = percent;
        record.is_default = is_default;
        notice->setNotice(record);
        // Serial 0 is the request to hide, so the texts and the reset button are not checked for
        // it.
        if (serial) {
          EXPECT_EQ(base::UTF8ToUTF16(std::to_string(percent) + "%"),
                    notice->percent()->stringValue());
          EXPECT_EQ(!is_default, notice->resetButton()->isEnabled());
        }
      } else if (step.act == "hover") {
        notice->mouseEntered(nullptr);
      } else if (step.act == "leave") {
        notice->mouseExited(nullptr);
      }
      EXPECT_EQ(step.shown, !notice->isHidden());
      if (step.shown) {
        // A visible notice must be fully opaque, which also catches a fade that was cancelled
        // without restoring the alpha.
        EXPECT_EQ(1, notice->alphaValue());
      }
    }
    notice->removeFromSuperview();
    // Lets timers and animations left over from this script run out before the next one builds its
    // notice.
    task_environment_.FastForwardBy(base::Seconds(10));
  }
}

TEST_F(OverlaySurfacesTest, ZoomNoticeReportsItsButtonsForItsTab) {
  auto notice = mac::Make<HalvexZoomNotice>(&delegate_);
  // No notice has been set yet, so there is no tab to report for and the press must be dropped.
  notice->run(1);
  EXPECT_TRUE(delegate_.Take().empty()) << "serial 0 reports nothing";
  ShellZoomNotice record;
  record.serial = 9;
  record.tab_id = 42;
  record.percent = 1000000;
  record.is_default = false;
  notice->setNotice(record);
  EXPECT_EQ(u"1000000%", notice->percent()->stringValue());
  // The codes in the expected strings are 0 for zoom out, 1 for zoom in and 2 for reset, each
  // after the tab id 42 from the record.
  notice->zoomOut()->action().Run();
  notice->zoomIn()->action().Run();
  notice->resetButton()->performClick(nullptr);
  EXPECT_EQ(delegate_.Take(),
            (std::vector<std::string>{"zoom 42 0", "zoom 42 1", "zoom 42 2"}));
  record.percent = -1;
  record.is_default = true;
  notice->setNotice(record);
  EXPECT_EQ(u"-1%", notice->percent()->stringValue());
  EXPECT_FALSE(notice->resetButton()->isEnabled());
  // After detaching, a press must not reach the delegate even though the notice still holds a
  // non-zero serial.
  notice->detachDelegate();
  notice->run(0);
  EXPECT_TRUE(delegate_.Take().empty());
  // Layout: the reset button after the two buttons, the width following it.
  notice->setFrame(NSMakeRect(0, 0, notice->preferredWidth(), 30));
  // Buttons are 22 wide with 4 between them: 60 + 22 + 4 is 86, and 86 + 22 + 4 is 112. The
  // remaining 8 of the fixed 120 lie to the right of the reset button's fitting width.
  EXPECT_EQ(NSMakeRect(60, 4, 22, 22), notice->zoomOut()->frame());
  EXPECT_EQ(NSMakeRect(86, 4, 22, 22), notice->zoomIn()->frame());
  EXPECT_EQ(112, NSMinX(notice->resetButton()->frame()));
  EXPECT_EQ(std::ceil(notice->resetButton()->fittingSize().width) + 120,
            notice->preferredWidth());
}

TEST_F(OverlaySurfacesTest, AFadeOutlivingItsNoticeDoesNothing) {
  auto notice = mac::Make<HalvexZoomNotice>(&delegate_);
  ShellZoomNotice record;
  // The largest serial checks the upper end of the range as well as starting the wait whose end is
  // tested below.
  record.serial = std::numeric_limits<int32_t>::max();
  notice->setNotice(record);
  mac::Weak<HalvexZoomNotice> weak(notice.get());
  notice = nullptr;
  EXPECT_FALSE(weak);
  // Three seconds pass the two-second wait, so a pending fade would fire here, after its view is
  // gone.
  task_environment_.FastForwardBy(base::Seconds(3));
}

TEST_F(OverlaySurfacesTest, FillsFollowTheAppearance) {
  auto shade = mac::Make<HalvexPaneFill>(NSMakeRect(0, 0, 100, 100));
  auto blank = mac::Make<HalvexPaneFill>(NSMakeRect(100, 0, 100, 100));
  auto line = mac::Make<HalvexFocusLine>(NSMakeRect(0, 0, 200, 2));
  blank->setBlank(true);
  for (NSView* view :
       {static_cast<NSView*>(shade.get()), static_cast<NSView*>(blank.get()),
        static_cast<NSView*>(line.get())}) {
    window_->contentView()->addSubview(view);
    EXPECT_EQ(nullptr, view->hitTest({1, 1}));
  }
  for (bool dark : {false, true}) {
    window_->setAppearance(dark ? NSAppearance::DarkAqua()
                                : NSAppearance::Aqua());
    window_->display();
    const NSDisplayList& list = window_->displayList();
    // The fills are listed in the order in which they were added to the window, so index 0 is the
    // shade and index 1 the blank one.
    const auto fills = list.GroupsOf("HalvexPaneFill");
    ASSERT_EQ(2u, fills.size());
    EXPECT_NEAR(dark ? 0.22 : 0.06, fills[0]->items[0].rgba.a, 1e-6);
    EXPECT_EQ("windowBackgroundColor", fills[1]->items[0].color.name());
    EXPECT_NEAR(0.7, list.GroupsOf("HalvexFocusLine")[0]->items[0].rgba.a,
                1e-6);
  }
}

TEST_F(OverlaySurfacesTest, BackgroundsAreGlassFromMacOS26) {
  struct Case {
    int major;
    bool tint_on_glass;
    bool tint_on_effect;
    const char* background;
    bool tinted;
  };
  // Each background obeys its own tint flag: on 15 the glass flag is true in both rows, yet the
  // tint follows the effect flag alone.
  const Case cases[] = {
      {15, true, false, "NSVisualEffectView", false},
      {15, true, true, "NSVisualEffectView", true},
      {26, true, true, "NSGlassEffectView", true},
      {26, false, false, "NSGlassEffectView", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.major) + " " + c.background);
    mac::SetMacOSMajorVersionForTesting(c.major);
    mac::Strong<NSView> background =
        MakeOverlayBackground(15, c.tint_on_glass, c.tint_on_effect);
    EXPECT_EQ(c.background, background->className());
    // The two kinds carry the tint differently: glass as its content view, the effect view as a
    // subview. The effect view also needs its layer to mask, or its corners would stay square.
    if (auto* glass = dynamic_cast<NSGlassEffectView*>(background.get())) {
      EXPECT_EQ(15, glass->cornerRadius());
      EXPECT_EQ(c.tinted, glass->contentView() != nullptr);
    } else {
      auto* effect = static_cast<NSVisualEffectView*>(background.get());
      EXPECT_EQ(NSVisualEffectMaterial::kHUDWindow, effect->material());
      EXPECT_EQ(NSVisualEffectState::kActive, effect->state());
      EXPECT_TRUE(effect->layer()->masksToBounds);
      EXPECT_EQ(15, effect->layer()->cornerRadius);
      EXPECT_EQ(c.tinted, !effect->subviews().empty());
    }
  }
  // The tint follows the appearance through its layer.
  mac::Strong<HalvexZoomNoticeTint> tint = mac::Make<HalvexZoomNoticeTint>(18);
  EXPECT_EQ(18, tint->layer()->cornerRadius);
  EXPECT_NEAR(0.72, tint->layer()->backgroundColor.alphaComponent(), 1e-9);
  EXPECT_EQ(nullptr, tint->hitTest({1, 1}));
}

}  // namespace
}  // namespace halvex

/*
 * Exercises the symbol button, the address pill and the strip behind them through their public
 * methods, synthetic mouse events and a mock clock, then checks state, layout and recorded
 * drawing. Drawing and layout checks need no window: a view is made, set up by direct calls and
 * recorded on its own. Presses, drags and the lights' delays need the view inside the fixture's
 * window, where the event generator moves the pointer and the clock decides which timers have run.
 * Expectations on those paths are read only after the generator has run its events.
 */
#include "halvex/browser/ui/mac/shell_bar_controls_mac.h"

#include <cmath>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_event.h"
#include "mac/appkit/ns_text.h"
#include "mac/appkit/ns_window.h"
#include "mac/test/event_generator.h"
#include "mac/test/menu_chooser.h"

namespace halvex {
namespace {

// Each test gets its own fixture, so clock, pointer script and window are not carried from one
// test to the next.
class BarControlsTest : public testing::Test {
 protected:
  // The reset comes first so that the window is created and made key in fresh AppKit state.
  void SetUp() override {
    mac::test::ResetAppKitForTesting();
    window_ = mac::Make<NSWindow>(NSMakeRect(100, 100, 400, 300));
    window_->makeKeyAndOrderFront(nullptr);
  }
  // Runs while window_ still holds its window, since members are destroyed only after TearDown.
  void TearDown() override { mac::test::ResetAppKitForTesting(); }

  // What `view` drew, recorded alone.
  static NSDisplayList Draw(NSView* view) {
    // The recording context writes through a pointer to this local, so recording has to end before
    // the list is returned.
    NSDisplayList list;
    NSGraphicsContext::BeginRecording(&list);
    view->Record(&list, 0);
    NSGraphicsContext::EndRecording();
    return list;
  }

  // With mock time the 450 ms press and the lights' delays pass without real waiting. Declared
  // ahead of generator_, which keeps its address, so it is built first and destroyed last.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  mac::test::EventGenerator generator_{&task_environment_};
  mac::Strong<NSWindow> window_;
};

// Covers the "|" fallback list and how enabled, hovered and tint combine. An unknown name, an
// empty string or bare separators all end in an empty symbol name and a null image, while the
// button keeps its size, tooltip and label.
TEST_F(BarControlsTest, ButtonSymbolsAndLook) {
  const struct {
    const char* symbol;
    const char* shown;
  } symbols[] = {
      {"chevron.left", "chevron.left"},
      {"no.such.symbol|chevron.right", "chevron.right"},
      {"xmark|chevron.right", "xmark"},
      {"no.such.symbol", ""},
      {"", ""},
      {"||", ""},
  };
  for (const auto& c : symbols) {
    SCOPED_TRACE(c.symbol);
    auto button = mac::Make<HalvexBarButton>(c.symbol, u"Back");
    EXPECT_EQ(button->symbolName(), c.shown);
    // `!*c.shown` is true for an empty expected name, so a null image is wanted exactly when no
    // symbol was found.
    EXPECT_EQ(button->imageView()->image().IsNull(), !*c.shown);
    if (*c.shown) {
      EXPECT_EQ(button->imageView()->image().symbolConfiguration()->pointSize,
                12);
    }
    EXPECT_EQ(button->frame(), NSMakeRect(0, 0, 22, 22));
    EXPECT_EQ(button->toolTip(), u"Back");
    EXPECT_EQ(button->accessibilityLabel(), u"Back");
  }

  const struct {
    bool enabled;
    bool hovered;
    NSColor tint;
    double alpha;
  } looks[] = {
      {true, false, NSColor(), 0.7},
      {true, true, NSColor(), 1},
      {true, false, NSColor::systemRedColor(), 1},
      {false, true, NSColor::systemRedColor(), 0.25},
      {false, false, NSColor(), 0.25},
  };
  // Disabled wins over everything and gives 0.25, even with hover and a tint. Otherwise either
  // hover or a tint lifts the symbol from 0.7 to full opacity. The tint colour itself is kept
  // while disabled; only the alpha changes.
  for (const auto& c : looks) {
    auto button = mac::Make<HalvexBarButton>("xmark", u"Stop");
    button->setEnabled(c.enabled);
    button->setTint(c.tint);
    if (c.hovered) {
      // Called directly with a null event, so hover is set without a window or a real pointer.
      button->mouseEntered(nullptr);
    }
    EXPECT_EQ(button->imageView()->alphaValue(), c.alpha);
    EXPECT_EQ(button->imageView()->contentTintColor(),
              c.tint.IsNull() ? NSColor::labelColor() : c.tint);
    // A disabled button shows no hover fill.
    const NSDisplayList list = Draw(button.get());
    // `own` points into the recorded list, which is why the list is kept in a named local rather
    // than used as a temporary.
    const auto* own = list.GroupsOf("HalvexBarButton")[0];
    EXPECT_EQ(own->items.size(), c.enabled && c.hovered ? 1u : 0u);
  }
}

TEST_F(BarControlsTest, ButtonDrawing) {
  auto button = mac::Make<HalvexBarButton>("info.circle", u"Info");
  button->mouseEntered(nullptr);
  button->setDot(true);
  NSDisplayList list = Draw(button.get());
  auto items = list.GroupsOf("HalvexBarButton")[0]->items;
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].path.shapes[0].x_radius, 6);
  EXPECT_EQ(items[0].color,
            NSColor::labelColor().colorWithAlphaComponent(0.08));
  // The dot is recorded after the hover fill and so lies over it. Its right edge is at 14 + 6 =
  // 20, 2 points in from the 22-point button's edge, and it sits 3 points below the top because
  // the view is flipped.
  EXPECT_EQ(items[1].path.shapes[0].rect, NSMakeRect(14, 3, 6, 6));
  EXPECT_TRUE(items[1].path.shapes[0].oval);
  EXPECT_EQ(items[1].color, NSColor::controlAccentColor());

  button->setRound(true);
  button->setDot(false);
  // A round button's radius follows its size: 30 / 2 = 15, instead of the fixed 6. The button is
  // still hovered from above, so with the dot off the fill is the one item left.
  button->setFrameSize(NSSize{30, 30});
  items = Draw(button.get()).GroupsOf("HalvexBarButton")[0]->items;
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].path.shapes[0].x_radius, 15);
}

// Each script must end in an action, a menu or neither, never both. The deadline counts from the
// press: in "off and back" the pointer is inside again after 100 ms and the 600 ms wait then
// crosses 450 ms. Being outside at the deadline does not stop the menu, but a release outside
// before it does nothing. Without a provider a long hold remains a click.
TEST_F(BarControlsTest, ButtonPressesAndMenus) {
  enum Step { kDown, kOut, kIn, kUp, kWait, kRight };
  const struct {
    const char* name;
    bool enabled;
    bool with_menu;
    std::vector<Step> script;
    int actions;
    int menus;
  } cases[] = {
      {"click", true, true, {kDown, kUp}, 1, 0},
      {"long press", true, true, {kDown, kWait, kUp}, 0, 1},
      {"long press without a menu", true, false, {kDown, kWait, kUp}, 1, 0},
      // Leaving and coming back does not move the deadline.
      {"off and back", true, true, {kDown, kOut, kIn, kWait, kUp}, 0, 1},
      {"off for the deadline",
       true,
       true,
       {kDown, kOut, kWait, kIn, kUp},
       0,
       1},
      {"release outside", true, true, {kDown, kOut, kUp}, 0, 0},
      {"right click", true, true, {kRight}, 0, 1},
      {"right click without a menu", true, false, {kRight}, 0, 0},
      {"disabled click", false, true, {kDown, kUp}, 0, 0},
      {"disabled long press", false, true, {kDown, kWait, kUp}, 0, 0},
      {"disabled right click", false, true, {kRight}, 0, 0},
  };
  mac::test::MenuChooser chooser;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto button = mac::Make<HalvexBarButton>("chevron.left", u"Back");
    button->setFrameOrigin(NSPoint{50, 50});
    window_->contentView()->addSubview(button.get());
    int actions = 0;
    button->setAction(base::BindRepeating([](int* n) { ++*n; }, &actions));
    if (c.with_menu) {
      button->setMenuProvider(base::BindRepeating([] {
        mac::Strong<NSMenu> menu = mac::Make<NSMenu>();
        menu->addItemWithTitle(u"Earlier page");
        return menu;
      }));
    }
    button->setEnabled(c.enabled);
    // The chooser is shared by all cases and its count keeps growing, so each case compares
    // against the count at its start.
    const int pop_ups = chooser.popUps();
    const NSPoint inside = mac::test::EventGenerator::CenterOf(button.get());
    generator_.MoveTo(inside);
    for (Step step : c.script) {
      switch (step) {
        case kDown:
          generator_.PressLeft();
          break;
        case kOut:
          generator_.Wait(base::Milliseconds(50));
          // The button reaches only 11 points from its centre, so 200 points to the right is well
          // outside.
          generator_.MoveTo(NSPoint{inside.x + 200, inside.y});
          break;
        case kIn:
          generator_.Wait(base::Milliseconds(50));
          generator_.MoveTo(inside);
          break;
        case kUp:
          generator_.ReleaseLeft();
          break;
        case kWait:
          generator_.Wait(base::Milliseconds(600));
          break;
        case kRight:
          generator_.PressRight();
          break;
      }
    }
    generator_.Run();
    EXPECT_EQ(actions, c.actions);
    EXPECT_EQ(chooser.popUps() - pop_ups, c.menus);
    // Holds for every script, including those where a menu took over the press or the release came
    // outside.
    EXPECT_FALSE(button->pressed());
    if (c.menus) {
      // Under the button, from its left edge.
      EXPECT_EQ(chooser.lastView(), button.get());
      // In the button's flipped coordinates y grows downward: 22 points of height plus a gap of 4
      // give 26.
      EXPECT_EQ(chooser.lastLocation(), (NSPoint{0, 26}));
    }
    // The next case puts its button at the same origin, so this one has to go first. Its action
    // also points at this iteration's counter, which is about to go out of scope.
    button->removeFromSuperview();
  }
}

TEST_F(BarControlsTest, ButtonAccessibility) {
  auto button = mac::Make<HalvexBarButton>("ellipsis", u"More");
  int actions = 0;
  button->setAction(base::BindRepeating([](int* n) { ++*n; }, &actions));
  EXPECT_FALSE(button->accessibilityIsIgnored());
  EXPECT_EQ(button->accessibilityRole(), NSAccessibilityButtonRole);
  EXPECT_TRUE(button->accessibilityPerformPress());
  EXPECT_EQ(actions, 1);
  EXPECT_FALSE(button->accessibilityPerformShowMenu());
  // This provider hands back a null menu, yet the call below still returns true: the result tells
  // whether the button is enabled and has a provider, not whether a menu appeared.
  button->setMenuProvider(
      base::BindRepeating([] { return mac::Strong<NSMenu>(); }));
  EXPECT_TRUE(button->accessibilityPerformShowMenu());
  button->setEnabled(false);
  EXPECT_FALSE(button->accessibilityPerformShowMenu());
  // A disabled button still reports the press as handled, but the action does not run and the
  // count stays at 1.
  EXPECT_TRUE(button->accessibilityPerformPress());
  EXPECT_EQ(actions, 1);
}

// The expected width is measured here with the same 11-point system font, so the numbers do not
// depend on the machine's font metrics.
TEST_F(BarControlsTest, AddressWidthsAndLayout) {
  auto pill = mac::Make<HalvexBarAddress>(NSMakeRect(0, 0, 300, 16));
  pill->setAddress(u"example.com/path", false);
  pill->setEmpty(false);
  const double text = std::ceil(mac::SizeOfText(u"example.com/path",
                                                NSFont::systemFontOfSize(11))
                                    .width) +
                      4;
  EXPECT_EQ(pill->textWidth(), text);
  EXPECT_EQ(pill->preferredWidth(), text + 16);
  EXPECT_TRUE(pill->lock()->isHidden());

  pill->setAddress(u"example.com/path", true);
  EXPECT_FALSE(pill->lock()->isHidden());
  // A secure address adds 13 points for the lock and its gap to the text and the 16 points of
  // padding.
  EXPECT_EQ(pill->preferredWidth(), text + 16 + 9 + 4);
  pill->layoutSubtreeIfNeeded();
  // Lock and text centred together.
  const double x = std::round((300 - 13 - text) / 2);
  // For a text width of 90, x would be round((300 - 13 - 90) / 2) = round(98.5) = 99, with the
  // text starting at 112.
  EXPECT_EQ(NSMinX(pill->lock()->frame()), x);
  EXPECT_EQ(NSMinX(pill->text()->frame()), x + 13);
  EXPECT_EQ(NSWidth(pill->text()->frame()), text);

  // Narrower than the text: the text takes what is left.
  pill->setFrameSize(NSSize{40, 16});
  pill->layout();
  // 40 - 16 - 13 leaves 11 points for the text.
  EXPECT_EQ(NSWidth(pill->text()->frame()), 40 - 16 - 13);
  pill->setFrameSize(NSSize{10, 16});
  pill->layout();
  // Here the sum would be 10 - 16 - 13 = -19; the width stops at zero instead of going negative.
  EXPECT_EQ(NSWidth(pill->text()->frame()), 0);

  // The empty state overrides the secure address set earlier: a fixed preferred width, no lock,
  // and a larger placeholder that also becomes the accessibility label.
  pill->setEmpty(true);
  EXPECT_EQ(pill->preferredWidth(), 460);
  EXPECT_TRUE(pill->lock()->isHidden());
  EXPECT_EQ(pill->text()->stringValue(), IsUiLanguageChinese()
                                             ? u"搜索或输入网址"
                                             : u"Search or type a URL");
  EXPECT_EQ(pill->text()->textColor(), NSColor::placeholderTextColor());
  EXPECT_EQ(pill->text()->font().pointSize, 12);
  EXPECT_EQ(pill->accessibilityLabel(), pill->text()->stringValue());
}

// The 4-point limit is inclusive: 3 points still click, 4 begin a drag, and a press that became a
// drag no longer runs the action on release.
TEST_F(BarControlsTest, AddressClicksAndDrags) {
  const struct {
    const char* name;
    std::vector<double> moves;
    int actions;
    int drags;
  } cases[] = {
      {"click", {}, 1, 0},
      {"under the distance", {3}, 1, 0},
      {"at the distance", {4}, 0, 1},
      {"a long drag begins once", {5, 20, 60}, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto pill = mac::Make<HalvexBarAddress>(NSMakeRect(100, 100, 200, 16));
    window_->contentView()->addSubview(pill.get());
    int actions = 0;
    int drags = 0;
    pill->setAction(base::BindRepeating([](int* n) { ++*n; }, &actions));
    pill->setDragBegan(base::BindRepeating(
        [](int* n, NSEvent* event) {
          ASSERT_TRUE(event);
          ++*n;
        },
        &drags));
    const NSPoint at = mac::test::EventGenerator::CenterOf(pill.get());
    generator_.MoveTo(at);
    generator_.PressLeft();
    for (double dx : c.moves) {
      // Offsets are taken from the press point, not from the previous move, so {5, 20, 60} is one
      // growing drag.
      generator_.MoveTo(NSPoint{at.x + dx, at.y});
    }
    generator_.ReleaseLeft();
    generator_.Run();
    EXPECT_EQ(actions, c.actions);
    EXPECT_EQ(drags, c.drags);
    pill->removeFromSuperview();
  }
}

// An address at rest draws no ground. Hover adds one with radius 5, while an empty pill has one
// even without hover, with ends rounded to half its height: 20 / 2 = 10.
TEST_F(BarControlsTest, AddressGround) {
  auto pill = mac::Make<HalvexBarAddress>(NSMakeRect(0, 0, 200, 20));
  pill->setAddress(u"a.test", false);
  EXPECT_TRUE(Draw(pill.get()).GroupsOf("HalvexBarAddress")[0]->items.empty());
  pill->mouseEntered(nullptr);
  auto items = Draw(pill.get()).GroupsOf("HalvexBarAddress")[0]->items;
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].path.shapes[0].x_radius, 5);
  pill->setEmpty(true);
  pill->mouseExited(nullptr);
  items = Draw(pill.get()).GroupsOf("HalvexBarAddress")[0]->items;
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].path.shapes[0].x_radius, 10);
  EXPECT_EQ(items[0].color,
            NSColor::labelColor().colorWithAlphaComponent(0.045));
}

TEST_F(BarControlsTest, StripDrawsGroundAndDivider) {
  auto strip = mac::Make<HalvexBarStrip>(NSMakeRect(0, 0, 800, 44));
  auto items = Draw(strip.get()).GroupsOf("HalvexBarStrip")[0]->items;
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].color, NSColor::windowBackgroundColor());
  strip->setDividerX(400);
  items = Draw(strip.get()).GroupsOf("HalvexBarStrip")[0]->items;
  ASSERT_EQ(items.size(), 2u);
  // The 16-point divider is centred in the 44-point strip: (44 - 16) / 2 = 14. At the default x of
  // 0 none was drawn.
  EXPECT_EQ(items[1].path.bounds(), NSMakeRect(400, 14, 1, 16));
  EXPECT_EQ(items[1].color,
            NSColor::labelColor().colorWithAlphaComponent(0.12));
  strip->setFloating(true);
  // The divider is still set to 400, but floating suppresses it along with the ground.
  EXPECT_TRUE(Draw(strip.get()).GroupsOf("HalvexBarStrip")[0]->items.empty());
  // Its own background lets clicks through.
  EXPECT_EQ(strip->hitTest(NSPoint{10, 10}), nullptr);
}

TEST_F(BarControlsTest, StripLightsTimeline) {
  // The strip across the top of the window; its corner is the zone.
  auto strip = mac::Make<HalvexBarStrip>(NSMakeRect(0, 256, 400, 44));
  window_->contentView()->addSubview(strip.get());
  const NSPoint corner = window_->convertPointToScreen(NSPoint{40, 280});
  const NSPoint away = window_->convertPointToScreen(NSPoint{300, 100});
  // Starting outside makes the first move to the corner a real entry into the zone.
  generator_.MoveTo(away);
  generator_.Run();
  strip->setFloating(true);
  strip->setLightsZone(true);
  ASSERT_TRUE(strip->lightsArea());

  const struct {
    NSPoint to;
    int wait_ms;
    bool revealed;
  } steps[] = {
      {corner, 100, false},  // not yet
      {corner, 60, true},    // 0.15 s in the zone
      {away, 300, true},     // still within the hide delay
      {corner, 500, true},   // came back: the hide is cancelled
      {away, 410, false},    // 0.4 s away
      {corner, 200, true},
  };
  for (const auto& step : steps) {
    generator_.MoveTo(step.to);
    // The move must be delivered before the clock advances, or the delay would not yet be running.
    // The second step stays in the corner and does not restart it: 100 + 60 = 160 ms passes the
    // 150 ms limit.
    generator_.Run();
    task_environment_.FastForwardBy(base::Milliseconds(step.wait_ms));
    EXPECT_EQ(strip->lightsRevealed(), step.revealed);
  }
  // Turning the zone off hides the lights at once; so does leaving
  // floating mode.
  strip->setLightsZone(false);
  // The clock is not advanced before this check, so the hide cannot rely on the 0.4 s delay.
  EXPECT_FALSE(strip->lightsRevealed());
  EXPECT_FALSE(strip->lightsArea());
  strip->setLightsZone(true);
  // The pointer was left in the corner, so it goes out and back to give the new tracking area a
  // fresh entry.
  generator_.MoveTo(away);
  generator_.MoveTo(corner);
  generator_.Run();
  task_environment_.FastForwardBy(base::Milliseconds(200));
  ASSERT_TRUE(strip->lightsRevealed());
  strip->setFloating(false);
  EXPECT_FALSE(strip->lightsRevealed());
  // Leaving the window hides them as well.
  strip->setFloating(true);
  generator_.MoveTo(away);
  generator_.MoveTo(corner);
  generator_.Run();
  task_environment_.FastForwardBy(base::Milliseconds(200));
  ASSERT_TRUE(strip->lightsRevealed());
  strip->removeFromSuperview();
  EXPECT_FALSE(strip->lightsRevealed());
  // The zone is measured from the strip's own top-left corner, so it can still be asked for once
  // the strip has left the window.
  EXPECT_EQ(strip->lightsZoneRect(), NSMakeRect(0, 0, 85, 44));
}

}  // namespace
}  // namespace halvex

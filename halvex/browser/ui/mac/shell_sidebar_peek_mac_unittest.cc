/*
 * Checks the small sidebar views mostly by recording what they draw and comparing the display
 * items in paint order. Tables of cases set a view's state, draw it and match the shapes, colours
 * and positions that the state should give. The remaining tests cover behaviour: hit testing, the
 * highlight after a click, the peek's hold on its owner, and a block run through a button's
 * action.
 */
#include "halvex/browser/ui/mac/shell_sidebar_peek_mac.h"

#include <cmath>
#include <string>
#include <vector>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "mac/appkit/ns_text.h"
#include "mac/appkit/ns_window.h"
#include "mac/test/event_generator.h"

namespace halvex {
namespace {

using Kind = NSDisplayItem::Kind;

// Records the view into a fresh list and returns the items of the first group. A view that drew
// nothing gives an empty vector, so the size assertions in the tests fail before any item is
// indexed.
std::vector<NSDisplayItem> Draw(NSView* view) {
  NSDisplayList list;
  NSGraphicsContext::BeginRecording(&list);
  view->Record(&list, 0);
  NSGraphicsContext::EndRecording();
  return list.groups.empty() ? std::vector<NSDisplayItem>()
                             : list.groups[0].items;
}

const NSColor kIndigo = NSColor::systemIndigoColor();

// What the ring draws for a progress and the past flag: the disc, the
// track, and the arc from the top clockwise to 90 - 360 x progress degrees.
TEST(PrivateRingTest, DrawTable) {
  // `stored` is the progress expected after clamping, while `disc` and `arc` say which optional
  // parts get drawn. The out-of-range and not-a-number rows show that the arc follows the stored
  // value and not the one passed in.
  struct Case {
    double progress;
    bool past;
    double stored;
    bool disc;
    bool arc;
  } cases[] = {
      {0, false, 0, false, false},  {0.25, false, 0.25, false, true},
      {1, false, 1, false, true},   {0, true, 0, true, false},
      {0.5, true, 0.5, true, true}, {-0.5, false, 0, false, false},
      {1.7, false, 1, false, true}, {std::nan(""), false, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress);
    mac::Strong<HalvexPrivateRing> ring =
        mac::Make<HalvexPrivateRing>(NSMakeRect(0, 0, 46, 46));
    ring->setProgress(c.progress);
    ring->setPast(c.past);
    EXPECT_EQ(c.stored, ring->progress());
    const std::vector<NSDisplayItem> items = Draw(ring.get());
    // The track is there in every case, and each flag adds one item. Progress 0.5 with past set
    // gives 1 + 1 + 1 = 3.
    ASSERT_EQ(1u + c.disc + c.arc, items.size());
    // Walks the items in paint order, stepping past the disc only when there is one, so the track
    // and arc checks work at either position.
    size_t i = 0;
    if (c.disc) {
      EXPECT_EQ(Kind::kFill, items[i].kind);
      EXPECT_TRUE(items[i].path.shapes[0].oval);
      EXPECT_EQ(NSMakeRect(5, 5, 36, 36), items[i].path.shapes[0].rect);
      EXPECT_EQ(kIndigo.colorWithAlphaComponent(0.22), items[i].color);
      ++i;
    }
    EXPECT_EQ(Kind::kStroke, items[i].kind);
    EXPECT_EQ(2.5, items[i].path.lineWidth);
    EXPECT_EQ(NSMakeRect(5, 5, 36, 36), items[i].path.shapes[0].rect);
    EXPECT_EQ(kIndigo.colorWithAlphaComponent(0.25), items[i].color);
    ++i;
    if (c.arc) {
      const NSDisplayItem& arc = items[i];
      EXPECT_EQ(Kind::kStroke, arc.kind);
      EXPECT_EQ(kIndigo, arc.color);
      EXPECT_EQ(NSLineCapStyleRound, arc.path.lineCapStyle);
      const std::vector<NSPoint>& points = arc.path.shapes[0].points;
      ASSERT_GE(points.size(), 2u);
      // Starts at the top and ends where the progress says.
      EXPECT_NEAR(23, points.front().x, 1e-9);
      // The view isn't flipped, so y grows upwards and the top of the ring is 23 + 18 = 41.
      EXPECT_NEAR(41, points.front().y, 1e-9);
      // The end point is worked out from the stored progress. For 0.25 the angle is 0 and the
      // point is (41, 23); for 1 it is -270 degrees, which is back at the top.
      const double end = (90 - 360 * c.stored) * M_PI / 180;
      EXPECT_NEAR(23 + 18 * std::cos(end), points.back().x, 1e-9);
      EXPECT_NEAR(23 + 18 * std::sin(end), points.back().y, 1e-9);
    }
  }
}

TEST(PrivateTintTest, IndigoByAppearance) {
  for (bool dark : {false, true}) {
    mac::Strong<HalvexPrivateTint> tint =
        mac::Make<HalvexPrivateTint>(NSMakeRect(0, 0, 100, 80));
    // The appearance is set on the view itself, so the expected strength doesn't depend on the
    // machine's own setting.
    tint->setAppearance(dark ? NSAppearance::DarkAqua() : NSAppearance::Aqua());
    const std::vector<NSDisplayItem> items = Draw(tint.get());
    ASSERT_EQ(1u, items.size());
    EXPECT_EQ(kIndigo.colorWithAlphaComponent(dark ? 0.22 : 0.14),
              items[0].color);
    EXPECT_EQ(NSMakeRect(0, 0, 100, 80), items[0].path.bounds());
    EXPECT_EQ(NSCompositingOperationSourceOver, items[0].operation);
  }
}

// Covers the four combinations of confirming and pressed. The last two rows expect the same
// colours, because pressing changes nothing once the button is confirming.
TEST(ResetButtonTest, StatesAndTheCentredGroup) {
  struct Case {
    bool confirming;
    bool pressed;
    NSColor fill;
    NSColor words;
  } cases[] = {
      {false, false, NSColor::systemRedColor().colorWithAlphaComponent(0.14),
       NSColor::systemRedColor()},
      {false, true, NSColor::systemRedColor().colorWithAlphaComponent(0.24),
       NSColor::systemRedColor()},
      {true, false, NSColor::systemRedColor(), NSColor::whiteColor()},
      {true, true, NSColor::systemRedColor(), NSColor::whiteColor()},
  };
  for (const Case& c : cases) {
    // Gives each case its own number from 0 to 3; confirming and pressed together make 3.
    SCOPED_TRACE(c.confirming * 2 + c.pressed);
    mac::Strong<HalvexResetButton> button =
        mac::Make<HalvexResetButton>(NSMakeRect(0, 0, 260, 36));
    button->setWords(u"Clear", c.confirming);
    button->setHighlighted(c.pressed);
    EXPECT_EQ(u"Clear", button->accessibilityLabel());
    const std::vector<NSDisplayItem> items = Draw(button.get());
    // The order is fixed: the capsule first, then the icon and the words on top of it. The checks
    // below index the items by that order.
    ASSERT_EQ(3u, items.size());
    EXPECT_EQ(Kind::kFill, items[0].kind);
    EXPECT_EQ(c.fill, items[0].color);
    EXPECT_EQ(10, items[0].path.shapes[0].x_radius);
    EXPECT_EQ(Kind::kImage, items[1].kind);
    EXPECT_EQ("trash", items[1].image.name());
    EXPECT_EQ(c.words, items[1].image.symbolConfiguration()->paletteColor);
    EXPECT_EQ(Kind::kText, items[2].kind);
    EXPECT_EQ(c.words, items[2].color);
    // One group centred across the button with 6 points between.
    const NSRect icon = items[1].rect;
    const NSRect text = items[2].rect;
    EXPECT_EQ(std::round(icon.origin.x), icon.origin.x);
    EXPECT_EQ(NSMaxX(icon) + 6, text.origin.x);
    // Rounding can shift the group by up to half a point, which widens one margin and narrows the
    // other. The two can therefore differ by 1, and the extra 0.01 absorbs floating-point error.
    EXPECT_NEAR(NSMinX(icon), 260 - NSMaxX(text), 1.01);
    // The button is 36 high, so its middle is 18, and rounding the icon's y moves it by half a
    // point at most.
    EXPECT_NEAR(18, NSMidY(icon), 0.51);
  }
}

// Sends a complete click through a real window and looks at the highlight afterwards, when the
// button must be back to its normal state.
TEST(ResetButtonTest, HighlightedOnlyWhilePressed) {
  base::test::TaskEnvironment environment{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  mac::test::ResetAppKitForTesting();
  mac::test::EventGenerator generator(&environment);
  mac::Strong<NSWindow> window =
      mac::Make<NSWindow>(NSMakeRect(0, 0, 300, 100));
  window->makeKeyAndOrderFront(nullptr);
  mac::Strong<HalvexResetButton> button =
      mac::Make<HalvexResetButton>(NSMakeRect(20, 20, 260, 36));
  window->contentView()->addSubview(button.get());
  generator.ClickView(button.get());
  EXPECT_FALSE(button->isHighlighted());
  // The point is the button's centre: 20 + 260 / 2 = 150 and 20 + 36 / 2 = 38. Unlike the
  // decorations, the button has to be found there.
  EXPECT_EQ(button.get(), window->contentView()->hitTest({150, 38}));
  window->orderOut(nullptr);
  mac::test::ResetAppKitForTesting();
}

// The point (10, 10) lies inside the peek, the ring and the tint alike. Each of them answers null
// to the hit test, so the view below gets the click.
TEST(PeekViewsTest, DecorationsLetClicksThrough) {
  mac::Strong<NSView> below = mac::Make<NSView>(NSMakeRect(0, 0, 100, 100));
  mac::Strong<HalvexSidebarPeek> peek =
      mac::Make<HalvexSidebarPeek>(NSMakeRect(0, 0, 100, 100));
  mac::Strong<HalvexPrivateRing> ring =
      mac::Make<HalvexPrivateRing>(NSMakeRect(0, 0, 46, 46));
  mac::Strong<HalvexPrivateTint> tint =
      mac::Make<HalvexPrivateTint>(NSMakeRect(0, 0, 100, 100));
  below->addSubview(peek.get());
  peek->addSubview(ring.get());
  below->addSubview(tint.get());
  EXPECT_EQ(below.get(), below->hitTest({10, 10}));
  // The peek keeps its owner alive.
  mac::Strong<NSObject> owner = mac::Make<NSObject>();
  // The weak reference watches the owner without keeping it alive. Once the local strong reference
  // is dropped, the peek's is the only one left, and clearing that must free the object.
  mac::Weak<NSObject> weak(owner.get());
  peek->setOwner(owner.get());
  owner = nullptr;
  EXPECT_TRUE(weak.get());
  peek->setOwner(nullptr);
  EXPECT_FALSE(weak.get());
}

TEST(BlockTargetTest, RunsItsBlockAndANullOneDoesNothing) {
  // Declared before the target because the block keeps a raw pointer to it, so the counter
  // outlives the block.
  int runs = 0;
  mac::Strong<HalvexBlockTarget> target = mac::Make<HalvexBlockTarget>(
      base::BindRepeating([](int* runs) { ++*runs; }, &runs));
  mac::Strong<NSButton> button = mac::Make<NSButton>();
  button->setTarget(target.get());
  button->setAction(SEL("invoke:"));
  button->performClick(nullptr);
  // Calling invoke directly adds a second run to the one from the click, which makes 2.
  target->invoke(nullptr);
  EXPECT_EQ(2, runs);
  mac::Strong<HalvexBlockTarget> empty =
      mac::Make<HalvexBlockTarget>(base::RepeatingClosure());
  empty->invoke(button.get());
  button->setTarget(empty.get());
  // Sending the action succeeds although there is no block to run, and the counter stays at 2.
  EXPECT_TRUE(button->sendAction());
  EXPECT_EQ(2, runs);
}

}  // namespace
}  // namespace halvex

/*
 * Checks the icon and colour helpers against tables of good and malformed input, then drives a
 * real swatch in a window with generated keys and clicks. The swatch sits inside a view that
 * counts key events, so a key the swatch passes on shows up there and a consumed one does not.
 * Drawing is checked through the window's recorded display list, item by item and in order. The
 * expected geometry follows from a 30 x 30 swatch, whose disc lies at (6, 6).
 */
#include "halvex/browser/ui/mac/shell_space_icons_mac.h"

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_event.h"
#include "mac/appkit/ns_window.h"
#include "mac/test/event_generator.h"
#include "mac/test/window_png.h"

namespace halvex {
namespace {

const NSAppearance kAppearances[] = {NSAppearance::Aqua(),
                                     NSAppearance::DarkAqua()};

// The rows that give no image cover wrong case, stray spaces, a missing or cut prefix, invalid
// UTF-8, embedded NULs and a name of a megabyte. The explicit lengths of the NUL rows keep the
// bytes after the NUL in the string, so "house" followed by a NUL must not be taken for "house".
TEST(SpaceSymbolImageTest, SpecsToImages) {
  const std::string huge = "symbol:" + std::string(1 << 20, 'a');
  struct Case {
    std::string spec;
    // The symbol's name, or empty for no image.
    std::string symbol;
  } cases[] = {
      {"symbol:house", "house"},
      {"symbol:sun", "sun.max"},
      {"symbol:sun.max", "sun.max"},
      {"symbol:chevron.left.forwardslash.chevron.right",
       "chevron.left.forwardslash.chevron.right"},
      // A name that merely starts with "sun" is used as it is.
      {"symbol:sunset", ""},
      {"symbol:", ""},
      {"Symbol:sun", ""},
      {"SYMBOL:house", ""},
      {"symbol:House", ""},
      {"symbol:house ", ""},
      {" symbol:house", ""},
      {"symbol", ""},
      {"symbo", ""},
      {"sun", ""},
      {"house", ""},
      {"emoji:\xF0\x9F\x8C\x9E", ""},
      {"", ""},
      {huge, ""},
      {"symbol:\xFF\xFE", ""},
      {"symbol:hou\xC3", ""},
      {std::string("symbol:house\0x", 14), ""},
      {std::string("symbol:\0house", 13), ""},
  };
  for (const Case& c : cases) {
    // Cut to 40 bytes so that a failure on the huge spec does not print a megabyte.
    SCOPED_TRACE(c.spec.substr(0, 40));
    const NSImage image = SpaceSymbolImage(c.spec, 14);
    // Asserted, since the checks below read the name and configuration of an image that must
    // exist.
    ASSERT_EQ(c.symbol.empty(), image.IsNull());
    if (c.symbol.empty()) {
      continue;
    }
    EXPECT_EQ(c.symbol, image.name());
    ASSERT_TRUE(image.symbolConfiguration());
    EXPECT_EQ(14, image.symbolConfiguration()->pointSize);
    EXPECT_EQ(NSFontWeightMedium, image.symbolConfiguration()->weight);
    // A template image takes its colour from the view's tint.
    EXPECT_TRUE(image.isTemplate());
  }
}

// Ties the two helpers together: each spec the form can hand out must resolve to a symbol,
// including "sun", which passes only because of its mapping to "sun.max". The image is expected to
// be a square with the point size as its side.
TEST(SpaceSymbolImageTest, EveryFormSymbolHasAnImageAtItsSize) {
  for (int index = 1; index <= kSpaceSymbolCount; ++index) {
    for (double size : {8.0, 9.0, 14.0, 512.0}) {
      SCOPED_TRACE(index);
      const NSImage image = SpaceSymbolImage(SpaceIconSpecAt(index), size);
      ASSERT_FALSE(image.IsNull());
      EXPECT_EQ(size, image.size().width);
      EXPECT_EQ(size, image.size().height);
    }
  }
}

// Covers both edges of the valid range, 0 and 1 on one side and 23 and 24 on the other, and the
// extreme ints, for which index - 1 must not be computed before the range check.
TEST(SpaceIconSpecAtTest, IndicesToSpecs) {
  struct Case {
    int index;
    const char* spec;
  } cases[] = {
      {INT_MIN, ""},
      {-1, ""},
      {0, ""},
      {1, "symbol:house"},
      {2, "symbol:briefcase"},
      {13, "symbol:chevron.left.forwardslash.chevron.right"},
      {22, "symbol:sun"},
      {23, "symbol:flag"},
      // Past the table: the initial's spec, never a read past it.
      {24, ""},
      {25, ""},
      {1000, ""},
      {INT_MAX, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.spec, SpaceIconSpecAt(c.index)) << c.index;
  }
}

// Walks the table itself, so a colour added to it is covered without a change here.
TEST(SpaceColorTest, EveryKeyInBothAppearances) {
  for (const SpaceColorEntry& entry : kSpaceColors) {
    for (const NSAppearance& appearance : kAppearances) {
      SCOPED_TRACE(std::string(entry.key) + " " + appearance.name());
      const ArgbColor argb =
          appearance.dark ? entry.dark_argb : entry.light_argb;
      const NSColor color = SpaceColor(entry.key, appearance);
      ASSERT_FALSE(color.IsNull());
      // Alpha is expected to be 1 whatever the table's top byte holds. The other bytes are split
      // as in SpaceColor: 0x80 in the red byte becomes 128 / 255.
      const SRGBA expected{((argb >> 16) & 0xff) / 255.0,
                           ((argb >> 8) & 0xff) / 255.0, (argb & 0xff) / 255.0,
                           1};
      EXPECT_EQ(expected, color.Resolve(appearance));
      // Full, the tint is the colour itself; else the colour at 0.16.
      EXPECT_EQ(color, SpaceTintColor(entry.key, true, appearance));
      const NSColor tint = SpaceTintColor(entry.key, false, appearance);
      EXPECT_DOUBLE_EQ(0.16, tint.alphaComponent());
      EXPECT_DOUBLE_EQ(0.16, tint.Resolve(appearance).a);
      // Lowering the alpha must leave the colour components alone, not blend or premultiply them.
      EXPECT_EQ(expected.r, tint.Resolve(appearance).r);
    }
  }
  // The two appearances differ where the table says so.
  EXPECT_NE(SpaceColor("blue", NSAppearance::Aqua()),
            SpaceColor("blue", NSAppearance::DarkAqua()));
}

// Keys match exactly: other case, added spaces and a trailing NUL all miss. The NUL key is built
// with length 5, since a plain literal would end at the NUL and be the valid key "blue".
TEST(SpaceColorTest, UnknownKeysAreTheAccentColour) {
  const std::string keys[] = {"",
                              "Blue",
                              "BLUE",
                              "blue ",
                              " blue",
                              "grey",
                              "default",
                              "\xFF\xFE",
                              std::string("blue\0", 5),
                              std::string(1 << 20, 'b')};
  for (const std::string& key : keys) {
    for (const NSAppearance& appearance : kAppearances) {
      // Shortened because the last key is a megabyte long.
      SCOPED_TRACE(key.substr(0, 20));
      EXPECT_TRUE(SpaceColor(key, appearance).IsNull());
      EXPECT_EQ(NSColor::controlAccentColor(),
                SpaceTintColor(key, true, appearance));
      EXPECT_EQ(NSColor::controlAccentColor().colorWithAlphaComponent(0.16),
                SpaceTintColor(key, false, appearance));
    }
  }
}

// A view that counts the keys that reach it.
class KeySink : public NSView {
 public:
  using NSView::NSView;
  // Does not call the base class, so the event ends here and is counted once.
  void keyDown(NSEvent* event) override { ++keys; }
  int keys = 0;
};

// Counts the actions it is sent.
class ActionTarget : public NSObject {
 public:
  // Returning true tells the sender that the action was handled.
  bool performAction(SEL action, NSObject* sender) override {
    ++actions;
    return true;
  }
  int actions = 0;
};

// Puts a focused swatch in a visible window, with the key sink as its superview and so as its next
// responder.
class ColorSwatchTest : public testing::Test {
 protected:
  void SetUp() override {
    // AppKit state is shared by the whole process, so it is reset before and after each test to
    // keep windows and focus from leaking into the next.
    mac::test::ResetAppKitForTesting();
    window_ = mac::Make<NSWindow>(NSMakeRect(100, 100, 300, 100));
    sink_ = mac::Make<KeySink>(NSMakeRect(0, 0, 300, 100));
    window_->contentView()->addSubview(sink_.get());
    swatch_ = mac::Make<HalvexColorSwatch>(NSMakeRect(20, 20, 30, 30));
    swatch_->setColor("blue");
    sink_->addSubview(swatch_.get());
    window_->makeKeyAndOrderFront(nullptr);
    // Without focus the generated keys would not start at the swatch, and the key tests would say
    // nothing about it.
    ASSERT_TRUE(window_->makeFirstResponder(swatch_.get()));
  }
  void TearDown() override { mac::test::ResetAppKitForTesting(); }

  void CountSteps() {
    // The block holds a bare pointer to steps_, a member of the fixture, so it must not run once
    // the fixture is being destroyed.
    swatch_->setStepped(
        base::BindRepeating([](std::vector<NSInteger>* steps,
                               NSInteger step) { steps->push_back(step); },
                            &steps_));
  }

  // The swatch's draws, recorded as the window displays it.
  std::vector<NSDisplayItem> Draws() {
    // Displaying first makes the list reflect the latest colour, chosen state and appearance.
    window_->display();
    const auto groups = window_->displayList().GroupsOf(swatch_->className());
    // Anything but exactly one group for the swatch's class gives an empty list, which then fails
    // the caller's size check.
    return groups.size() == 1 ? groups[0]->items : std::vector<NSDisplayItem>();
  }

  // Declared before the generator, which is built with its address.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  mac::test::EventGenerator generator_{&task_environment_};
  mac::Strong<NSWindow> window_;
  mac::Strong<KeySink> sink_;
  mac::Strong<HalvexColorSwatch> swatch_;
  std::vector<NSInteger> steps_;
};

// A row with step 0 expects the key in the sink and no step; the others expect one step and
// nothing in the sink. "right then more" and "letter then arrow" pin down that the first character
// decides.
TEST_F(ColorSwatchTest, Keys) {
  struct Case {
    const char* name;
    uint16_t key_code;
    std::u16string characters;
    uint64_t modifiers;
    // The step asked for, or 0 when the key goes on to the next responder.
    NSInteger step;
  } cases[] = {
      {"up", kVK_UpArrow, std::u16string(1, NSUpArrowFunctionKey), 0, -1},
      {"left", kVK_LeftArrow, std::u16string(1, NSLeftArrowFunctionKey), 0, -1},
      {"down", kVK_DownArrow, std::u16string(1, NSDownArrowFunctionKey), 0, 1},
      {"right", kVK_RightArrow, std::u16string(1, NSRightArrowFunctionKey), 0,
       1},
      {"shift left", kVK_LeftArrow, std::u16string(1, NSLeftArrowFunctionKey),
       NSEventModifierFlagShift, -1},
      {"right then more", kVK_RightArrow,
       std::u16string(1, NSRightArrowFunctionKey) + u"x", 0, 1},
      {"letter", 0, u"a", 0, 0},
      {"return", kVK_Return, u"\r", 0, 0},
      {"tab", kVK_Tab, u"\t", 0, 0},
      {"dead key", 33, u"", 0, 0},
      {"dead key with option", 33, u"", NSEventModifierFlagOption, 0},
      {"letter then arrow", 0, u"a" + std::u16string(1, NSLeftArrowFunctionKey),
       0, 0},
  };
  CountSteps();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The swatch and sink are shared by all rows, so both counters start afresh for each.
    steps_.clear();
    sink_->keys = 0;
    generator_.PressKey(c.key_code, c.characters, c.modifiers);
    if (c.step == 0) {
      EXPECT_TRUE(steps_.empty());
      EXPECT_EQ(1, sink_->keys);
    } else {
      EXPECT_EQ(std::vector<NSInteger>{c.step}, steps_);
      EXPECT_EQ(0, sink_->keys);
    }
  }
}

// No block is set here: the two arrows must still stop at the swatch, while the dead key after
// them reaches the sink. That last key also shows that the sink would have counted the arrows.
TEST_F(ColorSwatchTest, ArrowsWithoutABlockAreConsumed) {
  generator_.PressKey(kVK_LeftArrow, std::u16string(1, NSLeftArrowFunctionKey));
  generator_.PressKey(kVK_DownArrow, std::u16string(1, NSDownArrowFunctionKey));
  EXPECT_EQ(0, sink_->keys);
  generator_.PressKey(33, u"");
  EXPECT_EQ(1, sink_->keys);
}

TEST_F(ColorSwatchTest, ClicksSendTheAction) {
  mac::Strong<ActionTarget> target = mac::Make<ActionTarget>();
  swatch_->setTarget(target.get());
  swatch_->setAction(SEL("colorClicked:"));
  generator_.ClickView(swatch_.get());
  generator_.ClickView(swatch_.get());
  EXPECT_EQ(2, target->actions);
  // A press that ends outside is no click.
  generator_.MoveTo(mac::test::EventGenerator::CenterOf(swatch_.get()));
  generator_.PressLeft();
  generator_.MoveTo({10, 10});
  generator_.ReleaseLeft();
  generator_.Run();
  EXPECT_EQ(2, target->actions);
  // A disabled button ignores the click, so the count still does not move.
  swatch_->setEnabled(false);
  generator_.ClickView(swatch_.get());
  EXPECT_EQ(2, target->actions);
  // Clicks go through the target and action, not through the stepped block.
  EXPECT_TRUE(steps_.empty());
}

// The first check runs before any setChosen call and so tests the value set by the constructor.
TEST_F(ColorSwatchTest, ChosenIsTheAccessibilityValue) {
  EXPECT_EQ(u"0", swatch_->accessibilityValue());
  swatch_->setChosen(true);
  EXPECT_TRUE(swatch_->chosen());
  EXPECT_EQ(u"1", swatch_->accessibilityValue());
  swatch_->setChosen(false);
  EXPECT_EQ(u"0", swatch_->accessibilityValue());
}

// Shows the rounding on both axes: 31 x 28 gives 15.5 - 9 = 6.5, rounded to 7, and 14 - 9 = 5. The
// 10 x 0 row gives 5 - 9 = -4 and 0 - 9 = -9: the disc keeps its size and hangs out of the bounds.
TEST_F(ColorSwatchTest, DiscRect) {
  struct Case {
    NSSize size;
    NSRect disc;
  } cases[] = {
      {{30, 30}, NSMakeRect(6, 6, 18, 18)},
      {{25, 25}, NSMakeRect(4, 4, 18, 18)},
      {{31, 28}, NSMakeRect(7, 5, 18, 18)},
      {{18, 18}, NSMakeRect(0, 0, 18, 18)},
      {{10, 0}, NSMakeRect(-4, -9, 18, 18)},
  };
  for (const Case& c : cases) {
    // The frame's origin of (20, 20) must not show in the result, which is in the swatch's own
    // coordinates.
    swatch_->setFrame(NSRect{{20, 20}, c.size});
    EXPECT_EQ(c.disc, swatch_->discRect())
        << c.size.width << "x" << c.size.height;
  }
}

// Each row lists the draws in painting order. A colour gives one fill, plus the outer ring and the
// check when chosen; the default gives ring and dot, plus the outer ring when chosen.
TEST_F(ColorSwatchTest, Drawing) {
  using Kind = NSDisplayItem::Kind;
  // The disc of a 30 x 30 swatch is at (6, 6).
  const NSRect disc = NSMakeRect(6, 6, 18, 18);
  struct Draw {
    Kind kind;
    NSRect rect;
    NSColor color;
    double line_width;
  };
  const NSColor blue = SpaceColor("blue", NSAppearance::Aqua());
  const NSColor red_dark = SpaceColor("red", NSAppearance::DarkAqua());
  const Draw ring = {Kind::kStroke, NSInsetRect(disc, 0.75, 0.75),
                     NSColor::secondaryLabelColor(), 1.5};
  // Fills expect a line width of 1, the value of a path whose width was not set.
  const Draw dot = {Kind::kFill, NSInsetRect(disc, 4, 4),
                    NSColor::controlAccentColor(), 1};
  const Draw outer = {Kind::kStroke, NSInsetRect(disc, -2.25, -2.25),
                      NSColor::labelColor(), 1.5};
  // The bounding box of the check's points: x from 6 + 5 = 11 to 6 + 13 = 19, y from 6 + 6 = 12 to
  // 6 + 12.5 = 18.5, hence 8 by 6.5.
  const Draw check = {Kind::kStroke, NSMakeRect(11, 12, 8, 6.5),
                      NSColor::whiteColor(), 1.8};
  struct Case {
    const char* color;
    bool chosen;
    bool dark;
    std::vector<Draw> draws;
  } cases[] = {
      {"blue", false, false, {{Kind::kFill, disc, blue, 1}}},
      {"blue", true, false, {{Kind::kFill, disc, blue, 1}, outer, check}},
      {"red", true, true, {{Kind::kFill, disc, red_dark, 1}, outer, check}},
      {"", false, false, {ring, dot}},
      // The default swatch shows the outer ring when chosen, never a check.
      {"", true, false, {ring, dot, outer}},
      {"nope", true, true, {ring, dot, outer}},
  };
  // One swatch runs through all rows, so each row sets appearance, colour and chosen state and
  // inherits nothing from the row before.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.color) + (c.chosen ? " chosen" : "") +
                 (c.dark ? " dark" : ""));
    window_->setAppearance(c.dark ? NSAppearance::DarkAqua()
                                  : NSAppearance::Aqua());
    swatch_->setColor(c.color);
    swatch_->setChosen(c.chosen);
    const std::vector<NSDisplayItem> items = Draws();
    // Asserted because the loop indexes the expected draws by the recorded ones.
    ASSERT_EQ(c.draws.size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(c.draws[i].kind, items[i].kind);
      EXPECT_EQ(c.draws[i].rect, items[i].rect);
      EXPECT_EQ(c.draws[i].color, items[i].color);
      EXPECT_EQ(c.draws[i].line_width, items[i].path.lineWidth);
    }
    // A third draw can be the check or the default swatch's outer ring; the width, 1.8 against
    // 1.5, tells them apart.
    if (c.draws.size() == 3 && c.draws[2].line_width == check.line_width) {
      const NSBezierPath& path = items[2].path;
      ASSERT_EQ(1u, path.shapes.size());
      // The rect above would also fit a mirrored check, so the points are compared in order: down
      // to the right, then up.
      EXPECT_EQ((std::vector<NSPoint>{{11, 15.5}, {14, 18.5}, {19, 12}}),
                path.shapes[0].points);
      EXPECT_EQ(NSLineCapStyleRound, path.lineCapStyle);
      EXPECT_EQ(NSLineJoinStyleRound, path.lineJoinStyle);
    }
  }
}

// The mask is drawn straight into a recording, without the window. The group has to be opened
// first so that the fill has a group to land in.
TEST_F(ColorSwatchTest, FocusRing) {
  EXPECT_EQ(swatch_->bounds(), swatch_->focusRingMaskBounds());
  NSDisplayList list;
  NSGraphicsContext::BeginRecording(&list);
  NSGraphicsContext::currentContext()->BeginGroup(NSDisplayGroup{},
                                                  NSAppearance::Aqua());
  swatch_->drawFocusRingMask();
  NSGraphicsContext::EndRecording();
  ASSERT_EQ(1u, list.groups[0].items.size());
  const NSDisplayItem& mask = list.groups[0].items[0];
  EXPECT_EQ(NSDisplayItem::Kind::kFill, mask.kind);
  ASSERT_EQ(1u, mask.path.shapes.size());
  EXPECT_TRUE(mask.path.shapes[0].oval);
  // The disc at (6, 6) grown by 3 on each side: origin 3, side 18 + 6 = 24.
  EXPECT_EQ(NSMakeRect(3, 3, 24, 24), mask.rect);
}

// The form's row of colours and a few symbols, as pictures.
TEST_F(ColorSwatchTest, Picture) {
  window_->setFrame(NSMakeRect(100, 100, 320, 90), false);
  sink_->setFrame(NSMakeRect(0, 0, 320, 90));
  // Takes the fixture's own swatch out so that the row below is all the picture shows of swatches.
  swatch_->removeFromSuperview();
  std::vector<mac::Strong<NSView>> views;
  // The empty key comes first and gives the default swatch ahead of the table's colours.
  std::vector<std::string> keys = {""};
  for (const SpaceColorEntry& entry : kSpaceColors) {
    keys.push_back(entry.key);
  }
  for (size_t i = 0; i < keys.size(); ++i) {
    // A step of 32 leaves 2 points between swatches 30 wide.
    auto swatch = mac::Make<HalvexColorSwatch>(
        NSMakeRect(10 + 32 * static_cast<double>(i), 50, 30, 30));
    swatch->setColor(keys[i]);
    // Shows both chosen looks: the default with its outer ring alone, and a colour with ring and
    // check.
    swatch->setChosen(i == 0 || i == 3);
    sink_->addSubview(swatch.get());
    views.push_back(swatch);
  }
  const int symbols[] = {1, 7, 9, 10, 11, 13, 20, 21, 22, 23};
  for (size_t i = 0; i < std::size(symbols); ++i) {
    auto image_view = mac::Make<NSImageView>(
        NSMakeRect(10 + 30 * static_cast<double>(i), 10, 24, 24));
    image_view->setImage(SpaceSymbolImage(SpaceIconSpecAt(symbols[i]), 18));
    // An index without an image would leave a gap in the picture and spoil the count below.
    ASSERT_FALSE(image_view->image().IsNull());
    sink_->addSubview(image_view.get());
    views.push_back(image_view);
  }
  for (const NSAppearance& appearance : kAppearances) {
    window_->setAppearance(appearance);
    window_->display();
    size_t symbol_draws = 0;
    for (const NSDisplayGroup& group : window_->displayList().groups) {
      for (const NSDisplayItem& item : group.items) {
        // The condition adds 1 for an image that carries a symbol configuration and 0 for other
        // draws, so the swatches' fills and strokes do not count.
        symbol_draws += item.kind == NSDisplayItem::Kind::kImage &&
                        item.image.symbolConfiguration();
      }
    }
    // Checked for both appearances, so a symbol that fails to draw in one of them is noticed even
    // when no picture is looked at.
    EXPECT_EQ(std::size(symbols), symbol_draws);
    EXPECT_TRUE(mac::test::MaybeWriteWindowPng(
        window_.get(),
        std::string("space_swatches_") + (appearance.dark ? "dark" : "light")));
  }
}

}  // namespace
}  // namespace halvex

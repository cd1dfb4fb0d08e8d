/*
 * Checks what a NativeWidgetMacNSWindow reports and accepts as its accessibility position and
 * size, against worked rectangles and against a plain NSWindow given the same calls. With an
 * outset, reads give the frame grown on each side, and writes have the outset taken off before
 * they reach the frame. Tests of independent writes make a new window for each case, since a write
 * starts from the frame the last one left.
 */
#include "components/remote_cocoa/app_shim/native_widget_mac_nswindow.h"

#include <cmath>
#include <limits>
#include <string>

#include "gtest/gtest.h"

namespace {

// The origin is the lower left corner, so the top edge is at 200 + 600 = 800, which the resize
// cases rely on.
constexpr NSRect kFrame{{100, 200}, {800, 600}};
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

class NativeWidgetMacNSWindowTest : public testing::Test {
 protected:
  NativeWidgetMacNSWindowTest() : window_(kFrame) {
    window_.setMinSize({200, 100});
    window_.setTitle("Page");
  }

  NSAccessibilityObject Read(std::string_view attribute) const {
    return window_.accessibilityAttributeValue(attribute);
  }

  NativeWidgetMacNSWindow window_;
};

TEST_F(NativeWidgetMacNSWindowTest, WithoutOutsetActsAsThePlatformWindow) {
  NSWindow plain(kFrame);
  plain.setMinSize({200, 100});
  plain.setTitle("Page");
  for (std::string_view attribute :
       {NSAccessibilityPositionAttribute, NSAccessibilitySizeAttribute,
        NSAccessibilityTitleAttribute, std::string_view("AXRole")}) {
    SCOPED_TRACE(attribute);
    EXPECT_EQ(Read(attribute), plain.accessibilityAttributeValue(attribute));
  }
  const std::pair<std::string_view, NSAccessibilityObject> writes[] = {
      {NSAccessibilityPositionAttribute, NSPoint{50, 50}},
      {NSAccessibilitySizeAttribute, NSSize{412, 312}},
      {NSAccessibilitySizeAttribute, NSSize{10, 10}},
      {NSAccessibilitySizeAttribute, std::string("big")},
  };
  // Both windows carry their frame from one write to the next. 10 by 10 is under the 200 by 100
  // minimum, and a string is no size.
  for (const auto& [attribute, value] : writes) {
    window_.accessibilitySetValue(value, attribute);
    plain.accessibilitySetValue(value, attribute);
    EXPECT_EQ(window_.frame(), plain.frame());
  }
}

TEST_F(NativeWidgetMacNSWindowTest, ReadsTheOutsetRectangle) {
  // The origin moves out by 6, 100 - 6 = 94 and 200 - 6 = 194, and each dimension grows by both
  // sides, 800 + 12 = 812.
  window_.setHalvexAccessibilityOutset(6);
  EXPECT_EQ(Read(NSAccessibilityPositionAttribute),
            NSAccessibilityObject(NSPoint{94, 194}));
  EXPECT_EQ(Read(NSAccessibilitySizeAttribute),
            NSAccessibilityObject(NSSize{812, 612}));
  EXPECT_EQ(Read(NSAccessibilityTitleAttribute),
            NSAccessibilityObject(std::string("Page")));
  window_.setHalvexAccessibilityOutset(0);
  EXPECT_EQ(Read(NSAccessibilityPositionAttribute),
            NSAccessibilityObject(NSPoint{100, 200}));
}

// One write to a window with an outset of 6: value includes the outset, frame_after is the
// window's own frame without it.
struct WriteCase {
  const char* name;
  std::string_view attribute;
  NSAccessibilityObject value;
  NSRect frame_after;
};

TEST_F(NativeWidgetMacNSWindowTest, WritesThroughTheOutset) {
  // A written size loses 12 each way, is raised to the minimum, and keeps the top edge at 800. 412
  // by 312 becomes 400 by 300, so y is 800 - 300 = 500; a height of 50 becomes 38, is raised to
  // 100 and gives y = 700.
  const WriteCase cases[] = {
      {"move",
       NSAccessibilityPositionAttribute,
       NSPoint{50, 50},
       {{56, 56}, {800, 600}}},
      {"same size", NSAccessibilitySizeAttribute, NSSize{812, 612}, kFrame},
      {"smaller, top edge kept",
       NSAccessibilitySizeAttribute,
       NSSize{412, 312},
       {{100, 500}, {400, 300}}},
      {"width below minimum",
       NSAccessibilitySizeAttribute,
       NSSize{100, 312},
       {{100, 500}, {200, 300}}},
      {"height below minimum",
       NSAccessibilitySizeAttribute,
       NSSize{412, 50},
       {{100, 700}, {400, 100}}},
      {"size of the wrong kind", NSAccessibilitySizeAttribute, NSPoint{10, 10},
       kFrame},
      {"not a value", NSAccessibilityPositionAttribute, std::string("x"),
       kFrame},
      {"other attribute", NSAccessibilityTitleAttribute, NSSize{1, 1}, kFrame},
  };
  for (const WriteCase& test_case : cases) {
    SCOPED_TRACE(test_case.name);
    NativeWidgetMacNSWindow window(kFrame);
    window.setMinSize({200, 100});
    window.setHalvexAccessibilityOutset(6);
    window.accessibilitySetValue(test_case.value, test_case.attribute);
    EXPECT_EQ(window.frame(), test_case.frame_after);
  }
}

TEST_F(NativeWidgetMacNSWindowTest, ReadingBackGivesTheWrittenRectangle) {
  window_.setHalvexAccessibilityOutset(6);
  // The size has to go first: it moves y to 500 to keep the top edge, and the position write then
  // sets the origin to (36, 46). The other way round, the resize would shift the written position.
  window_.accessibilitySetValue(NSSize{412, 312}, NSAccessibilitySizeAttribute);
  window_.accessibilitySetValue(NSPoint{30, 40},
                                NSAccessibilityPositionAttribute);
  EXPECT_EQ(Read(NSAccessibilityPositionAttribute),
            NSAccessibilityObject(NSPoint{30, 40}));
  EXPECT_EQ(Read(NSAccessibilitySizeAttribute),
            NSAccessibilityObject(NSSize{412, 312}));
  EXPECT_EQ(window_.display_count(), 2);
}

// Values that are not finite, and negative sizes, go to the platform's
// window unchanged, which never takes a frame with a value that is not
// finite.
TEST_F(NativeWidgetMacNSWindowTest, NonFiniteOrNegativeWritesGoToThePlatform) {
  const std::pair<std::string_view, NSAccessibilityObject> writes[] = {
      {NSAccessibilityPositionAttribute, NSPoint{kNaN, 10}},
      {NSAccessibilityPositionAttribute, NSPoint{10, kInfinity}},
      {NSAccessibilitySizeAttribute, NSSize{kNaN, 300}},
      {NSAccessibilitySizeAttribute, NSSize{400, -kInfinity}},
      {NSAccessibilitySizeAttribute, NSSize{-400, 300}},
      {NSAccessibilitySizeAttribute, NSSize{4, -3}},
  };
  for (const auto& [attribute, value] : writes) {
    NativeWidgetMacNSWindow window(kFrame);
    window.setMinSize({200, 100});
    window.setHalvexAccessibilityOutset(6);
    NSWindow plain(kFrame);
    plain.setMinSize({200, 100});
    window.accessibilitySetValue(value, attribute);
    plain.accessibilitySetValue(value, attribute);
    const NSRect frame = window.frame();
    EXPECT_EQ(frame, plain.frame());
    // Two equal infinities would pass the comparison above, so the frame is also checked to be
    // finite.
    EXPECT_TRUE(
        std::isfinite(frame.origin.x) && std::isfinite(frame.origin.y) &&
        std::isfinite(frame.size.width) && std::isfinite(frame.size.height));
  }
  // The plain window is tried alone too, by attribute and by setFrame, so that the comparisons
  // above rest on a known result.
  NSWindow plain(kFrame);
  plain.accessibilitySetValue(NSSize{kNaN, 300}, NSAccessibilitySizeAttribute);
  plain.setFrame({{kNaN, 0}, {10, 10}}, true);
  EXPECT_EQ(plain.frame(), kFrame);
}

TEST_F(NativeWidgetMacNSWindowTest, NonFiniteOutsetCountsAsNone) {
  for (double outset : {kNaN, kInfinity}) {
    window_.setHalvexAccessibilityOutset(outset);
    EXPECT_EQ(Read(NSAccessibilitySizeAttribute),
              NSAccessibilityObject(NSSize{800, 600}));
  }
}

}  // namespace

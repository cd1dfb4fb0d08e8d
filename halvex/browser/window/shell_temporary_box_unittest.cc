/*
 * Checks the box geometry functions against tables of literal cases, mostly in a 900x700
 * container. A saved size goes through BoxCardRect to become a card, and that card feeds
 * BoxInputRegion; ResizedBoxSize and ToggledBoxSize give back a size to save. Throughout, 0 on a
 * saved axis stands for the default, so the tests tell a stored 0 from the pixels it yields.
 */
#include "halvex/browser/window/shell_temporary_box.h"

#include <limits>

#include "gtest/gtest.h"

namespace halvex {
namespace {

// As a saved width or height, this overflows if anything is added to it before it is limited.
constexpr int kMax = std::numeric_limits<int>::max();

// The card touches the container's right edge and ends 10 above its bottom. The largest card
// leaves 50 free on each axis: 900x700 gives 850x650, so y = 700 - 10 - 650 = 40. The minimum of
// 360x240 yields to that limit, and sizes stop at 0.
TEST(ShellTemporaryBoxGeometryTest, CardFromSavedSizeAndContainer) {
  struct Case {
    const char* name;
    gfx::Size saved;
    gfx::Size container;
    gfx::Rect card;
  } cases[] = {
      {"default", {0, 0}, {900, 700}, {450, 40, 450, 650}},
      {"narrow saved width grows to the minimum",
       {200, 0},
       {900, 700},
       {540, 40, 360, 650}},
      {"short saved height grows to the minimum",
       {0, 100},
       {900, 700},
       {450, 450, 450, 240}},
      {"saved size kept", {500, 400}, {900, 700}, {400, 290, 500, 400}},
      {"larger than the container",
       {5000, 5000},
       {900, 700},
       {50, 40, 850, 650}},
      {"the largest size wins over the minimum",
       {0, 0},
       {300, 200},
       {50, 40, 250, 150}},
      // Sizes hold no negative values: such a size reads as the default.
      {"negative saved size", {-40, -9000}, {900, 700}, {450, 40, 450, 650}},
      {"huge saved size", {kMax, kMax}, {900, 700}, {50, 40, 850, 650}},
      {"container smaller than the margin",
       {400, 300},
       {30, 20},
       {30, 10, 0, 0}},
      {"empty container", {400, 300}, {0, 0}, {0, -10, 0, 0}},
  };
  for (const Case& test_case : cases) {
    SCOPED_TRACE(test_case.name);
    EXPECT_EQ(test_case.card,
              BoxCardRect(test_case.saved, test_case.container));
    // BoxCardSize must agree with the rectangle, also where the card is empty.
    EXPECT_EQ(test_case.card.size(),
              BoxCardSize(test_case.saved, test_case.container));
  }
}

// The grips add 6 at the left and top: 450 - 6 = 444 and 450 + 6 = 456. The folded handle depends
// on the container alone: 900 - 5 - 22 = 873.
TEST(ShellTemporaryBoxGeometryTest, InputRegionOfEachState) {
  const gfx::Size container(900, 700);
  const gfx::Rect card = BoxCardRect(gfx::Size(), container);
  struct Case {
    const char* name;
    // A plain int, so that a row can pass a value such as 7, which must give an empty region.
    int state;
    gfx::Rect card;
    gfx::Size container;
    gfx::Rect region;
  } cases[] = {
      {"closed", kBoxClosed, card, container, {}},
      {"open: the card and its top and left grips",
       kBoxOpen,
       card,
       container,
       {444, 34, 456, 656}},
      {"open with an empty card", kBoxOpen, gfx::Rect(), container, {}},
      {"folded: the handle", kBoxFolded, card, container, {873, 673, 22, 22}},
      {"folded in a tiny container stays inside it",
       kBoxFolded,
       gfx::Rect(),
       {30, 30},
       {3, 3, 22, 22}},
      {"folded in an empty container", kBoxFolded, gfx::Rect(), {0, 0}, {}},
      {"unknown state", 7, card, container, {}},
  };
  for (const Case& test_case : cases) {
    SCOPED_TRACE(test_case.name);
    EXPECT_EQ(test_case.region, BoxInputRegion(test_case.state, test_case.card,
                                               test_case.container));
  }
}

// An axis whose limited wish equals the present card keeps its saved value. A wished height of
// 5000 is limited to 650, already the default height here, so 0 stays.
TEST(ShellTemporaryBoxGeometryTest, DragKeepsWhatDidNotChange) {
  const gfx::Size container(900, 700);
  struct Case {
    const char* name;
    gfx::Size saved;
    gfx::Size wanted;
    gfx::Size result;
  } cases[] = {
      {"left edge only: the default height stays 0",
       {0, 0},
       {600, 650},
       {600, 0}},
      {"top edge only: the default width stays 0",
       {0, 0},
       {450, 300},
       {0, 300}},
      {"both edges", {0, 0}, {500, 300}, {500, 300}},
      {"beyond the largest size", {0, 0}, {5000, 5000}, {850, 0}},
      {"below the minimum", {500, 400}, {10, 10}, {360, 240}},
      {"negative wish", {500, 400}, {-100, -100}, {360, 240}},
      {"no change keeps a saved size", {500, 400}, {500, 400}, {500, 400}},
  };
  for (const Case& test_case : cases) {
    SCOPED_TRACE(test_case.name);
    EXPECT_EQ(test_case.result,
              ResizedBoxSize(test_case.saved, test_case.wanted, container));
  }
}

// Only a card at the largest size on both axes goes back to the default. Saved 9000x9000 is
// limited to 850x650 first, so it counts.
TEST(ShellTemporaryBoxGeometryTest, DoubleClickTogglesLargestAndDefault) {
  struct Case {
    const char* name;
    gfx::Size saved;
    gfx::Size container;
    gfx::Size result;
  } cases[] = {
      {"default becomes largest", {0, 0}, {900, 700}, {850, 650}},
      {"largest becomes default", {850, 650}, {900, 700}, {0, 0}},
      {"full height only still grows", {0, 650}, {900, 700}, {850, 650}},
      {"saved beyond the container counts as largest",
       {9000, 9000},
       {900, 700},
       {0, 0}},
      {"empty container", {0, 0}, {0, 0}, {0, 0}},
  };
  for (const Case& test_case : cases) {
    SCOPED_TRACE(test_case.name);
    EXPECT_EQ(test_case.result,
              ToggledBoxSize(test_case.saved, test_case.container));
  }
}

}  // namespace
}  // namespace halvex

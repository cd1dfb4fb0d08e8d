/*
 * Checks the strip and card-cut functions against fixed rectangles, including some at the limits
 * of int. The table tests give each row a name that SCOPED_TRACE prints with a failure, so a new
 * case needs only a new row.
 */
#include "halvex/browser/window/shell_pane_geometry.h"

#include <limits>
#include <optional>

#include "gtest/gtest.h"

namespace halvex {
namespace {

constexpr int kMax = std::numeric_limits<int>::max();

TEST(ShellPaneGeometryTest, BarStripAboveOrOnThePage) {
  // The right edge is at 1100 and the card limit at y 140, so a card top of 139 cuts and 140 does
  // not. A card at 900 with width 150 ends at 1050 and is ignored; one at 1000 with width 100 ends
  // on 1100 and counts.
  const gfx::Rect pane(300, 100, 800, 600);
  struct Case {
    const char* what;
    bool floating;
    std::optional<gfx::Rect> card;
    gfx::Rect strip;
  } cases[] = {
      {"above the page", false, std::nullopt, {300, 76, 800, 24}},
      {"above, a card never cuts",
       false,
       gfx::Rect(900, 90, 400, 300),
       {300, 76, 800, 24}},
      {"floating", true, std::nullopt, {300, 100, 800, 24}},
      {"card over the right end",
       true,
       gfx::Rect(900, 90, 400, 300),
       {300, 100, 600, 24}},
      {"card ending exactly at the right edge",
       true,
       gfx::Rect(1000, 120, 100, 100),
       {300, 100, 700, 24}},
      {"card top 39 below the strip",
       true,
       gfx::Rect(900, 139, 400, 300),
       {300, 100, 600, 24}},
      {"card top 40 below the strip",
       true,
       gfx::Rect(900, 140, 400, 300),
       {300, 100, 800, 24}},
      {"card short of the right edge",
       true,
       gfx::Rect(900, 90, 150, 300),
       {300, 100, 800, 24}},
      {"card right of the strip",
       true,
       gfx::Rect(1100, 90, 100, 300),
       {300, 100, 800, 24}},
      {"card covering all of it",
       true,
       gfx::Rect(0, 0, 2000, 2000),
       {300, 100, 0, 24}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.strip, PaneBarStrip(pane, 24, c.floating, c.card));
  }
}

TEST(ShellPaneGeometryTest, BarStripSaturatesAndNeverGoesNegative) {
  // Taking 24 from the lowest int would wrap, so the strip's y stays at that lowest value.
  EXPECT_EQ(gfx::Rect(0, std::numeric_limits<int>::min(), 10, 24),
            PaneBarStrip(gfx::Rect(0, std::numeric_limits<int>::min(), 10, 5),
                         24, false, std::nullopt));
  // A negative strip height counts as 0, which also leaves y at 10.
  EXPECT_EQ(gfx::Rect(10, 10, 5, 0),
            PaneBarStrip(gfx::Rect(10, 10, 5, 5), -3, false, std::nullopt));
  // The pane and the card both end exactly at kMax; the cut leaves (kMax - 5) - (kMax - 10) = 5.
  const gfx::Rect far(kMax - 10, 0, 10, 10);
  EXPECT_EQ(gfx::Rect(kMax - 10, 0, 5, 24),
            PaneBarStrip(far, 24, true, gfx::Rect(kMax - 5, 0, 5, 10)));
}

TEST(ShellPaneGeometryTest, TheBoxCardCutsThePaneBesideTheFocusedOne) {
  // In the bottom right row the left part is 400 * 800 = 320000 and the top part 600 * 600 =
  // 360000, so the top wins. In the tie row both are 240000. A card over the whole pane makes both
  // areas 0, also a tie, hence width 0 with the height kept at 800.
  const gfx::Rect other(600, 0, 600, 800);
  struct Case {
    const char* what;
    gfx::Rect card;
    gfx::Rect cut;
  } cases[] = {
      {"apart", {0, 0, 100, 100}, other},
      {"bottom right: the top part is larger",
       {1000, 600, 400, 400},
       {600, 0, 600, 600}},
      {"a tall card at the right: the left part is larger",
       {1000, 100, 400, 800},
       {600, 0, 400, 800}},
      {"a wide card low down: the top part is larger",
       {650, 700, 600, 200},
       {600, 0, 600, 700}},
      {"covering the pane: nothing left",
       {500, -10, 800, 900},
       {600, 0, 0, 800}},
      {"a tie keeps the left part", {900, 400, 400, 400}, {600, 0, 300, 800}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.cut, CutPaneByBoxCard(other, c.card));
  }
}

}  // namespace
}  // namespace halvex

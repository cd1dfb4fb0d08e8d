/*
 * Checks the drop zones and fold frames against numbers worked out by hand. Zones are tested for
 * single, split, empty and far-out pages and in both label languages. Folds are sampled at chosen
 * times around the points where the fade or the travel starts or ends, so a change to a duration
 * in the geometry code shows up here as a wrong content, alpha or done value.
 */
#include "halvex/browser/window/shell_fold_geometry.h"

#include <limits>

#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"

namespace halvex {
namespace {

class ShellFoldGeometryTest : public testing::Test {
 protected:
  // Fixes the language for each test, since the zone labels follow the UI language. A test can
  // switch it with Use().
  test::ScopedUiLocale locale_{"en-US"};
};

TEST_F(ShellFoldGeometryTest, EdgeZonesOfASinglePage) {
  // Expected widths of the drop area and of the left hint. A fifth of 1000 is cut to 160 and a
  // fifth of 200 is raised to 60, while 500 gives its plain 100. The width 999 tests rounding (499
  // left, 500 right), and 30 tests an area wider than its page.
  struct Case {
    gfx::Rect page;
    int zone;
    int half;
  } cases[] = {
      {gfx::Rect(0, 0, 1000, 600), 160, 500},
      {gfx::Rect(10, 20, 200, 600), 60, 100},
      {gfx::Rect(0, 0, 500, 600), 100, 250},
      {gfx::Rect(5, 0, 999, 600), 160, 499},
      {gfx::Rect(0, 0, 30, 600), 60, 15},
  };
  for (const Case& c : cases) {
    const std::vector<ShellPageDropZone> zones =
        ComputePageDropZones(c.page, gfx::Rect(), gfx::Rect());
    ASSERT_EQ(zones.size(), 2u);
    const gfx::Rect& p = c.page;
    EXPECT_EQ(zones[0].kind, 1);
    EXPECT_EQ(zones[0].area, gfx::Rect(p.x(), p.y(), c.zone, p.height()));
    EXPECT_EQ(zones[0].hint, gfx::Rect(p.x(), p.y(), c.half, p.height()));
    EXPECT_EQ(zones[0].label, u"Open in a Split on the Left");
    EXPECT_EQ(zones[1].kind, 2);
    // Measured back from the right edge, so on the page 30 wide the area starts at -30.
    EXPECT_EQ(zones[1].area,
              gfx::Rect(p.x() + p.width() - c.zone, p.y(), c.zone, p.height()));
    EXPECT_EQ(zones[1].hint,
              gfx::Rect(p.x() + c.half, p.y(), p.width() - c.half, p.height()));
    EXPECT_EQ(zones[1].label, u"Open in a Split on the Right");
  }
}

TEST_F(ShellFoldGeometryTest, SplitPanesAreReplacedAndEmptyPagesHaveNone) {
  const gfx::Rect page(0, 0, 1000, 600);
  // The panes leave a gap of 1 between them (500 + 1 + 499), so zones computed from the page's
  // middle instead of the panes would not match.
  const gfx::Rect left(0, 0, 500, 600);
  const gfx::Rect right(501, 0, 499, 600);
  const std::vector<ShellPageDropZone> zones =
      ComputePageDropZones(page, left, right);
  ASSERT_EQ(zones.size(), 2u);
  EXPECT_EQ(zones[0], (ShellPageDropZone{3, left, left, u"Replace Left Pane"}));
  EXPECT_EQ(zones[1],
            (ShellPageDropZone{4, right, right, u"Replace Right Pane"}));
  // An empty right pane: the page is not split.
  EXPECT_EQ(ComputePageDropZones(page, left, gfx::Rect())[0].kind, 1);
  // The panes are filled in on purpose: an empty page has no zones even when both panes have a
  // size.
  EXPECT_TRUE(
      ComputePageDropZones(gfx::Rect(0, 0, 0, 600), left, right).empty());
  EXPECT_TRUE(
      ComputePageDropZones(gfx::Rect(0, 0, 600, 0), left, right).empty());
  // Far out coordinates saturate instead of wrapping.
  const int max = std::numeric_limits<int>::max();
  const std::vector<ShellPageDropZone> far = ComputePageDropZones(
      gfx::Rect(max - 10, 0, 1000, 600), gfx::Rect(), gfx::Rect());
  // The left edge still fits. The right area would start at max - 10 + 1000 - 160 and the right
  // hint at max - 10 + 500, both past the limit.
  EXPECT_EQ(far[0].area.x(), max - 10);
  EXPECT_EQ(far[1].area.x(), max);
  EXPECT_EQ(far[1].hint.x(), max);
}

TEST_F(ShellFoldGeometryTest, ZoneLabelsInChinese) {
  // Switched before the zones are computed, because the label is stored in the zone at that
  // moment.
  locale_.Use("zh-CN");
  const std::vector<ShellPageDropZone> zones =
      ComputePageDropZones(gfx::Rect(0, 0, 800, 600), gfx::Rect(0, 0, 400, 600),
                           gfx::Rect(401, 0, 399, 600));
  EXPECT_EQ(zones[0].label, u"替换左格");
  EXPECT_EQ(zones[1].label, u"替换右格");
}

TEST_F(ShellFoldGeometryTest, FoldingAwayWithAFadingOutline) {
  const ShellFold fold = MakeShellFold(gfx::RectF(100, 100, 400, 300),
                                       gfx::RectF(10, 10, 20, 20), 12, 4);
  EXPECT_EQ(fold.outline_fade, 0.06);
  EXPECT_EQ(fold.from_radii, (ShellCornerRadii{12, 12, 12, 12}));

  // The outline starts travelling at 0.04, so at 0 its rect equals `from` exactly and needs no
  // tolerance.
  const ShellFoldFrame start = ComputeShellFoldFrame(fold, 0);
  EXPECT_EQ(start.content, 1);
  ASSERT_EQ(start.outlines.size(), 1u);
  EXPECT_EQ(start.outlines[0].rect, fold.from);  // not moving yet
  EXPECT_FALSE(start.done);

  const ShellFoldFrame fading = ComputeShellFoldFrame(fold, 0.30);
  EXPECT_EQ(fading.content, 0);
  ASSERT_EQ(fading.outlines.size(), 1u);
  // The outline ends at 0.32, so 0.02 of its 0.06 fade is left: 0.02 / 0.06 = 1/3.
  EXPECT_NEAR(fading.outlines[0].alpha, 1.0 / 3, 1e-4);
  EXPECT_FALSE(fading.done);
  // Close to the target by then.
  EXPECT_NEAR(fading.outlines[0].rect.x(), 10, 5);

  // The end time itself already counts as done.
  const ShellFoldFrame done = ComputeShellFoldFrame(fold, 0.32);
  EXPECT_TRUE(done.done);
  EXPECT_EQ(done.content, 0);
  EXPECT_TRUE(done.outlines.empty());
}

TEST_F(ShellFoldGeometryTest, UnfoldingAndFadingOnly) {
  // Card first and target second, although this fold runs from the target to the card; the checks
  // below confirm the swap.
  const ShellFold unfold =
      MakeShellBoxFold(false, true, gfx::RectF(200, 100, 600, 400),
                       gfx::RectF(5, 5, 30, 30), 12, 8);
  EXPECT_EQ(unfold.from, gfx::RectF(5, 5, 30, 30));
  EXPECT_EQ(unfold.to_radii, (ShellCornerRadii{12, 0, 0, 12}));
  EXPECT_EQ(unfold.outline_fade, 0);

  // The content waits for the outline to arrive at 0.28, so at 0.1 it is still 0. At 0.32 it is
  // halfway: (0.32 - 0.28) / 0.08 = 0.5.
  const ShellFoldFrame early = ComputeShellFoldFrame(unfold, 0.1);
  EXPECT_EQ(early.content, 0);
  ASSERT_EQ(early.outlines.size(), 1u);
  EXPECT_EQ(early.outlines[0].alpha, 1);
  const ShellFoldFrame later = ComputeShellFoldFrame(unfold, 0.32);
  EXPECT_NEAR(later.content, 0.5, 1e-6);
  EXPECT_TRUE(later.outlines.empty());
  const ShellFoldFrame done = ComputeShellFoldFrame(unfold, 0.37);
  EXPECT_TRUE(done.done);
  EXPECT_EQ(done.content, 1);

  // No outline, so there is no start delay and the whole fold is the 0.08 fade, half done at 0.04.
  const ShellFold plain = MakeShellBoxFold(
      true, false, gfx::RectF(0, 0, 10, 10), gfx::RectF(0, 0, 1, 1), 12, 8);
  const ShellFoldFrame half = ComputeShellFoldFrame(plain, 0.04);
  EXPECT_NEAR(half.content, 0.5, 1e-6);
  EXPECT_TRUE(half.outlines.empty());
  EXPECT_TRUE(ComputeShellFoldFrame(plain, 0.08).done);
  // Before the start the content stays as it was.
  EXPECT_EQ(ComputeShellFoldFrame(plain, -1).content, 1);
}

TEST_F(ShellFoldGeometryTest, TinySizesBecomeZeroAndFramesReuseStorage) {
  // Start and end are equal, so the size is the same at whatever time is sampled. The limit lies
  // near 9.5e-7, between the width and the height: one becomes 0 and the other is kept.
  const ShellFold tiny = MakeShellFold(gfx::RectF(0, 0, 5e-7f, 1e-6f),
                                       gfx::RectF(0, 0, 5e-7f, 1e-6f), 0, 0);
  ShellFoldFrame frame;
  ComputeShellFoldFrameInto(tiny, 0.1, &frame);
  ASSERT_EQ(frame.outlines.size(), 1u);
  EXPECT_EQ(frame.outlines[0].rect.width(), 0);
  EXPECT_EQ(frame.outlines[0].rect.height(), 1e-6f);
  // A reused frame holds at most one outline and drops it when done.
  ComputeShellFoldFrameInto(tiny, 0.2, &frame);
  EXPECT_EQ(frame.outlines.size(), 1u);
  ComputeShellFoldFrameInto(tiny, 1, &frame);
  EXPECT_TRUE(frame.outlines.empty());
  EXPECT_TRUE(frame.done);
}

}  // namespace
}  // namespace halvex

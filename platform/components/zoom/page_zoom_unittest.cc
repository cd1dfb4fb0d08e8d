/*
 * Checks NextFactor alone, without a page: steps from a preset, steps from 1.05, which lies
 * between two presets, both ends of the list, and a reset.
 */
#include "components/zoom/page_zoom.h"

#include "gtest/gtest.h"

namespace zoom {
namespace {

TEST(PageZoomTest, StepsGoThroughThePresetsAndStopAtTheEnds) {
  struct Case {
    double factor;
    PageZoom direction;
    double next;
  } cases[] = {
      {1.0, PageZoom::kIn, 1.1},    {1.0, PageZoom::kOut, 0.9},
      {1.05, PageZoom::kIn, 1.1},   {1.05, PageZoom::kOut, 1.0},
      {5.0, PageZoom::kIn, 5.0},    {0.25, PageZoom::kOut, 0.25},
      {2.5, PageZoom::kReset, 1.0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.factor);
    EXPECT_DOUBLE_EQ(PageZoomSteps::NextFactor(test.factor, test.direction),
                     test.next);
  }
}

}  // namespace
}  // namespace zoom

/*
 * Tests the solver by its results at the ends, outside them and on curves with known values, then
 * by feeding solved parameters back into the x polynomial.
 */
#include "ui/gfx/geometry/cubic_bezier.h"

#include <cmath>

#include "gtest/gtest.h"

namespace gfx {
namespace {

TEST(CubicBezierTest, EndsAndKnownCurves) {
  const CubicBezier linear(0, 0, 1, 1);
  for (double x : {0.0, 0.1, 0.25, 0.5, 0.9, 1.0}) {
    EXPECT_NEAR(linear.Solve(x), x, 1e-6) << x;
  }
  const CubicBezier ease(0.3, 0, 0.2, 1);
  EXPECT_EQ(ease.Solve(0), 0);
  EXPECT_EQ(ease.Solve(1), 1);
  EXPECT_EQ(ease.Solve(-3), 0);
  EXPECT_EQ(ease.Solve(7), 1);
  EXPECT_EQ(ease.Solve(std::nan("")), 0);
  // Symmetric curve: the middle maps to the middle.
  EXPECT_NEAR(CubicBezier(0.42, 0, 0.58, 1).Solve(0.5), 0.5, 1e-6);
}

// CubicBezier(1, 0, 0, 1) has zero slope in x at t = 0.5, where Newton's method has to give up.
TEST(CubicBezierTest, SolvedParameterReproducesX) {
  const CubicBezier curves[] = {
      CubicBezier(0.3, 0, 0.2, 1), CubicBezier(0.25, 0.1, 0.25, 1),
      CubicBezier(1, 0, 0, 1), CubicBezier(0, 0, 1, 0),
      CubicBezier(0.9, -1, 0.1, 2)};
  for (const CubicBezier& curve : curves) {
    double previous_t = 0;
    for (int i = 0; i <= 1000; ++i) {
      const double x = i / 1000.0;
      const double t = curve.SolveCurveX(x, 1e-7);
      EXPECT_NEAR(curve.SampleCurveX(t), x, 1e-6) << x;
      // x grows with t, so t may not step back as x rises, apart from rounding.
      EXPECT_GE(t, previous_t - 1e-9);
      previous_t = t;
    }
  }
}

}  // namespace
}  // namespace gfx

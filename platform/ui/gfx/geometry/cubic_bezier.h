// A CSS cubic-bezier timing curve from (0, 0) to (1, 1) with the control
// points (x1, y1) and (x2, y2). Solve(x) finds the curve parameter whose x
// is `x` and returns the y there.
#ifndef UI_GFX_GEOMETRY_CUBIC_BEZIER_H_
#define UI_GFX_GEOMETRY_CUBIC_BEZIER_H_

#include <array>

namespace gfx {

class CubicBezier {
 public:
  // x1 and x2 are clamped to [0, 1], so x grows with the parameter.
  CubicBezier(double x1, double y1, double x2, double y2);

  double SampleCurveX(double t) const {
    return ((ax_ * t + bx_) * t + cx_) * t;
  }
  double SampleCurveY(double t) const {
    return ((ay_ * t + by_) * t + cy_) * t;
  }
  double SampleCurveDerivativeX(double t) const {
    return (3.0 * ax_ * t + 2.0 * bx_) * t + cx_;
  }

  // The parameter t in [0, 1] whose x is `x` (x clamped to [0, 1]), to
  // within `epsilon`.
  double SolveCurveX(double x, double epsilon) const;
  // y at the point whose x is `x`.
  double Solve(double x) const;
  double SolveWithEpsilon(double x, double epsilon) const;

 private:
  static constexpr int kSplineSamples = 11;

  double ax_, bx_, cx_;
  double ay_, by_, cy_;
  // x at t = i / (kSplineSamples - 1): the first guess of the solver.
  std::array<double, kSplineSamples> spline_samples_;
};

}  // namespace gfx

#endif  // UI_GFX_GEOMETRY_CUBIC_BEZIER_H_

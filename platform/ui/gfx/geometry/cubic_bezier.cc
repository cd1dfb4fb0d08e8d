/*
 * Evaluates a timing curve whose x and y are both cubic polynomials of a parameter t. The
 * constructor computes the coefficients and a table of x values; solving looks up x in the table,
 * refines t by Newton's method or else by bisection, and evaluates y there.
 */
#include "ui/gfx/geometry/cubic_bezier.h"

#include <algorithm>
#include <cmath>

namespace gfx {

namespace {
constexpr double kDefaultEpsilon = 1e-7;
constexpr int kMaxNewtonIterations = 4;
}  // namespace

CubicBezier::CubicBezier(double x1, double y1, double x2, double y2) {
  x1 = std::clamp(x1, 0.0, 1.0);
  x2 = std::clamp(x2, 0.0, 1.0);
  // For x1 = 0.3 and x2 = 0.2 this gives c = 0.9, b = -1.2 and a = 1.3; they sum to 1, so the
  // curve ends at x = 1.
  cx_ = 3.0 * x1;
  bx_ = 3.0 * (x2 - x1) - cx_;
  ax_ = 1.0 - cx_ - bx_;
  cy_ = 3.0 * y1;
  by_ = 3.0 * (y2 - y1) - cy_;
  ay_ = 1.0 - cy_ - by_;
  for (int i = 0; i < kSplineSamples; ++i) {
    spline_samples_[i] = SampleCurveX(i / double(kSplineSamples - 1));
  }
}

double CubicBezier::SolveCurveX(double x, double epsilon) const {
  // Negated so that NaN also gives 0.
  if (!(x > 0.0)) {
    return 0.0;
  }
  if (x >= 1.0) {
    return 1.0;
  }
  // First guess: linear between the two samples around x.
  constexpr double kStep = 1.0 / (kSplineSamples - 1);
  double t_low = 0.0;
  double t_high = 1.0;
  double t = x;
  for (int i = 1; i < kSplineSamples; ++i) {
    if (x <= spline_samples_[i]) {
      t_low = kStep * (i - 1);
      t_high = kStep * i;
      const double span = spline_samples_[i] - spline_samples_[i - 1];
      t = span > 0 ? t_low + kStep * (x - spline_samples_[i - 1]) / span
                   : t_low;
      break;
    }
  }
  // Newton's method from the guess.
  double newton = t;
  for (int i = 0; i < kMaxNewtonIterations; ++i) {
    const double error = SampleCurveX(newton) - x;
    if (std::fabs(error) < epsilon) {
      return newton;
    }
    const double derivative = SampleCurveDerivativeX(newton);
    // On a nearly flat stretch the next step would jump far away.
    if (std::fabs(derivative) < 1e-6) {
      break;
    }
    newton -= error / derivative;
  }
  if (newton >= t_low && newton <= t_high &&
      std::fabs(SampleCurveX(newton) - x) < epsilon) {
    return newton;
  }
  // Bisection inside the bracketing samples: x grows with t.
  while (t_low < t_high) {
    const double mid = (t_low + t_high) * 0.5;
    const double value = SampleCurveX(mid);
    // The width test guarantees an end: a bracket of 0.1 falls below 1e-7 after 20 halvings.
    if (std::fabs(value - x) < epsilon || t_high - t_low < epsilon) {
      return mid;
    }
    if (value < x) {
      t_low = mid;
    } else {
      t_high = mid;
    }
  }
  return t_low;
}

double CubicBezier::Solve(double x) const {
  return SolveWithEpsilon(x, kDefaultEpsilon);
}

double CubicBezier::SolveWithEpsilon(double x, double epsilon) const {
  return SampleCurveY(SolveCurveX(x, epsilon));
}

}  // namespace gfx

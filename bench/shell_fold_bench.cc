// Fold frames and page drop zones, computed as the views do every frame,
// with the storage of the answer reused; beside a textbook cubic-bezier
// solver (Newton's method from x, then bisection from [0, 1]). Figures:
// nanoseconds per call (ns_per_call) and heap allocations per call
// (allocs_per_call, 0 expected).

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/allocation_counter.h"
#include "benchmark/benchmark.h"
#include "halvex/browser/window/shell_fold_geometry.h"
#include "ui/gfx/geometry/cubic_bezier.h"

namespace halvex {
namespace {

// Times two geometry calls and two curve solvers, and hands each run to a shared routine that
// turns it into counters. A benchmark prepares its inputs, reads the allocation count just before
// its loop and passes that reading on afterwards, so preparation stays out of the figure. The
// input moves a little on each pass and wraps around. The time counter is an inverted rate:
// 2,000,000 iterations in 0.1 s give 0.002 / 0.1 = 0.02, inverted to 50 ns.
void Report(benchmark::State& state, int64_t allocations_before) {
  state.SetItemsProcessed(state.iterations());
  state.counters["ns_per_call"] = benchmark::Counter(
      static_cast<double>(state.iterations()) / 1e9,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_call"] =
      static_cast<double>(halvex_bench::AllocationCount() -
                          allocations_before) /
      static_cast<double>(state.iterations());
}

void BM_ComputeShellFoldFrame(benchmark::State& state) {
  const ShellFold fold = MakeShellFold(gfx::RectF(100, 80, 640, 480),
                                       gfx::RectF(12, 600, 24, 24), 12, 6);
  ShellFoldFrame frame;
  ComputeShellFoldFrameInto(fold, 0.1, &frame);  // storage for one outline
  double t = 0;
  const int64_t before = halvex_bench::AllocationCount();
  for (auto _ : state) {
    ComputeShellFoldFrameInto(fold, t, &frame);
    benchmark::DoNotOptimize(frame);
    // Sweeps t from 0 to just past 0.34, then starts over, so the figure is an average over that
    // stretch rather than one moment.
    t = t > 0.34 ? 0 : t + 0.001;
  }
  Report(state, before);
}
BENCHMARK(BM_ComputeShellFoldFrame);

void BM_ComputePageDropZones(benchmark::State& state) {
  std::vector<ShellPageDropZone> zones;
  // This call comes before the count is read, so the storage it gives the vector is not charged to
  // the loop.
  ComputePageDropZonesInto(gfx::Rect(0, 0, 1200, 800), gfx::Rect(), gfx::Rect(),
                           &zones);
  int width = 200;
  const int64_t before = halvex_bench::AllocationCount();
  for (auto _ : state) {
    ComputePageDropZonesInto(gfx::Rect(0, 0, width, 800), gfx::Rect(),
                             gfx::Rect(), &zones);
    benchmark::DoNotOptimize(zones);
    width = width > 1600 ? 200 : width + 1;
  }
  Report(state, before);
}
BENCHMARK(BM_ComputePageDropZones);

void BM_CubicBezierSolve(benchmark::State& state) {
  const gfx::CubicBezier curve(0.3, 0, 0.2, 1);
  double x = 0;
  const int64_t before = halvex_bench::AllocationCount();
  for (auto _ : state) {
    benchmark::DoNotOptimize(curve.Solve(x));
    x = x > 0.999 ? 0 : x + 0.001;
  }
  Report(state, before);
}
BENCHMARK(BM_CubicBezierSolve);

// The textbook solver: coefficients from the control points on every call,
// Newton's method from t = x, bisection over [0, 1] when it stalls.
double TextbookSolve(double x1, double y1, double x2, double y2, double x) {
  // For the curve (0.3, 0, 0.2, 1) these come to cx 0.9, bx -1.2, ax 1.3 and cy 0, by 3, ay -2;
  // each set sums to 1, so the curve ends at 1 when t is 1.
  const double cx = 3 * x1;
  const double bx = 3 * (x2 - x1) - cx;
  const double ax = 1 - cx - bx;
  const double cy = 3 * y1;
  const double by = 3 * (y2 - y1) - cy;
  const double ay = 1 - cy - by;
  auto sample_x = [&](double t) { return ((ax * t + bx) * t + cx) * t; };
  auto slope_x = [&](double t) { return (3 * ax * t + 2 * bx) * t + cx; };
  constexpr double kEpsilon = 1e-7;
  double t = x;
  bool solved = false;
  for (int i = 0; i < 8; ++i) {
    const double error = sample_x(t) - x;
    if (std::fabs(error) < kEpsilon) {
      solved = true;
      break;
    }
    const double d = slope_x(t);
    // A nearly flat slope would make error / d huge and throw t far off, so the search is left to
    // bisection.
    if (std::fabs(d) < 1e-6) {
      break;
    }
    t -= error / d;
  }
  if (!solved) {
    double lo = 0;
    double hi = 1;
    t = x;
    while (lo < hi) {
      const double value = sample_x(t);
      if (std::fabs(value - x) < kEpsilon) {
        break;
      }
      // Relies on sample_x rising over [0, 1], as it does when x1 and x2 lie in that range. With
      // the curve above and x = 0.5, the first sample is 0.3125, too low, so lo becomes 0.5 and t
      // 0.75.
      if (x > value) {
        lo = t;
      } else {
        hi = t;
      }
      t = (hi - lo) / 2 + lo;
      if (hi - lo < kEpsilon) {
        break;
      }
    }
  }
  return ((ay * t + by) * t + cy) * t;
}

void BM_TextbookBezierSolve(benchmark::State& state) {
  double x = 0;
  const int64_t before = halvex_bench::AllocationCount();
  for (auto _ : state) {
    // Same control points and sweep of x as BM_CubicBezierSolve, which builds its curve once,
    // outside the loop.
    benchmark::DoNotOptimize(TextbookSolve(0.3, 0, 0.2, 1, x));
    x = x > 0.999 ? 0 : x + 0.001;
  }
  Report(state, before);
}
BENCHMARK(BM_TextbookBezierSolve);

}  // namespace
}  // namespace halvex

BENCHMARK_MAIN();

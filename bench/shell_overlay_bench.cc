// The page overlay's views on the toolkit stand-in: a toast given a new
// record against the same one again, the drop zones laid out at every step
// of a drag (no allocation once the first layout made the zone views), and
// a hundred zoom notices within two seconds, which fade once.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "bench/allocation_counter.h"
#include "halvex/browser/ui/mac/shell_overlay_surfaces_mac.h"
#include "halvex/browser/ui/mac/shell_page_overlay_mac.h"
#include "halvex/browser/ui/mac/shell_toast_mac.h"
#include "mac/appkit/ns_animation_context.h"
#include "mac/appkit/ns_window.h"

namespace halvex {
namespace {

ShellToast Toast(int serial) {
  ShellToast toast;
  toast.serial = serial;
  toast.text = {{u"Press ", false},
                {u"⌘", true},
                {u"K", true},
                {u" to open the command bar", false}};
  toast.action_text = u"Undo";
  return toast;
}

// range(0): 1 a new serial each time, 0 the same serial again.
void BM_ToastSetToast(benchmark::State& state) {
  base::test::TaskEnvironment env{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  mac::Strong<HalvexToast> toast = mac::Make<HalvexToast>(nullptr);
  toast->setFrame(NSMakeRect(0, 0, 400, 30));
  const bool fresh = state.range(0) == 1;
  int serial = 1;
  toast->setToast(Toast(serial));
  int64_t allocations = 0;
  for (auto _ : state) {
    if (fresh) {
      ++serial;
    }
    const int64_t before = halvex_bench::AllocationCount();
    toast->setToast(Toast(serial));
    allocations += halvex_bench::AllocationCount() - before;
    state.PauseTiming();
    NSAnimationContext::ResetForTesting();
    state.ResumeTiming();
  }
  state.counters["allocs_per_set"] = benchmark::Counter(
      static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.SetLabel(fresh ? "new serial" : "same serial");
}
BENCHMARK(BM_ToastSetToast)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The zones of a split laid out as a drag moves over the overlay.
void BM_PlaceDropZones(benchmark::State& state) {
  base::test::TaskEnvironment env{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  mac::Strong<HalvexDownloadsPresenter> presenter =
      mac::Make<HalvexDownloadsPresenter>();
  mac::Strong<HalvexPageOverlay> overlay =
      mac::Make<HalvexPageOverlay>(presenter.get(), nullptr);
  overlay->setFrame(NSMakeRect(0, 0, 1200, 800));
  ShellSplitPanes panes;
  panes.focused = gfx::Rect(0, 0, 600, 800);
  panes.left = gfx::Rect(0, 0, 600, 800);
  panes.right = gfx::Rect(600, 0, 600, 800);
  panes.left_tab = 1;
  panes.right_tab = 2;
  overlay->setSplitPanes(panes);
  overlay->placeDropZones();
  int64_t allocations = 0;
  for (auto _ : state) {
    const int64_t before = halvex_bench::AllocationCount();
    overlay->placeDropZones();
    allocations += halvex_bench::AllocationCount() - before;
  }
  state.counters["allocs_after_first"] = benchmark::Counter(
      static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlaceDropZones)->Unit(benchmark::kMicrosecond);

// A hundred serials 20 ms apart, then the fade: one fade runs.
void BM_ZoomNoticeSerials(benchmark::State& state) {
  base::test::TaskEnvironment env{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  int64_t fades = 0;
  int runs = 0;
  for (auto _ : state) {
    mac::Strong<HalvexZoomNotice> notice = mac::Make<HalvexZoomNotice>(nullptr);
    int hidden = 0;
    for (int i = 1; i <= 100; ++i) {
      ShellZoomNotice record;
      record.serial = i;
      record.percent = 100 + i;
      notice->setNotice(record);
      env.FastForwardBy(base::Milliseconds(20));
    }
    env.FastForwardBy(base::Seconds(3));
    for (const auto& animation : NSAnimationContext::RecordedForTesting()) {
      hidden += animation.to_alpha == 0 ? 1 : 0;
    }
    fades += hidden;
    ++runs;
    state.PauseTiming();
    NSAnimationContext::ResetForTesting();
    state.ResumeTiming();
  }
  state.counters["fades_run"] =
      benchmark::Counter(static_cast<double>(fades) / std::max(runs, 1));
}
BENCHMARK(BM_ZoomNoticeSerials)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace halvex

BENCHMARK_MAIN();

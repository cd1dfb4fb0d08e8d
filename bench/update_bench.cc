// The update model's download reports and the app icon's icns image.
//
// BM_UpdateDownloadReports: a 100 MB download reported in 16 KB blocks to
// the update model with one observer; figures: microseconds per report
// (us_per_report) and observer notifications per download (notifications,
// at most 101: one per whole percent).
//
// BM_ApplyDockIcon: the icns image made on the calling (UI) thread from the
// seven PNGs of an icon, 16 to 1024 pixels, as the Dock icon is; figures:
// milliseconds per image (ms_per_icns), heap allocations per image
// (allocs_per_icns) and the image's size (icns_bytes).
// BM_ApplyDockIconOnFinderRunner: the same image made on a sequenced runner
// that may block, as the Finder step makes it, waited for on the UI thread.

#include <memory>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/thread_pool.h"
#include "base/test/task_environment.h"
#include "bench/allocation_counter.h"
#include "benchmark/benchmark.h"
#include "halvex/browser/ui/mac/shell_app_icon_mac.h"
#include "halvex/browser/update/shell_update.h"
#include "halvex/browser/window/shell_app_icon.h"

namespace halvex {
namespace {

constexpr int64_t kDownloadBytes = 100 * 1000 * 1000;
constexpr int64_t kBlockBytes = 16 * 1024;

class NullDriver : public ShellUpdateDriver {
 public:
  void CheckNow() override {}
  void Download() override {}
  void CancelDownload() override {}
  void Dismiss() override {}
  bool InstallAndRelaunch() override { return true; }
  bool AutoDownloadEnabled() override { return false; }
  void SetAutoDownloadEnabled(bool) override {}
  base::Time LastCheckTime() override { return base::Time(); }
};

class CountingObserver : public ShellUpdateObserver {
 public:
  void OnShellUpdateChanged() override { ++count; }
  int64_t count = 0;
};

void BM_UpdateDownloadReports(benchmark::State& state) {
  ShellUpdate update;
  update.RegisterDriver(std::make_unique<NullDriver>());
  CountingObserver observer;
  update.AddObserver(&observer);
  int64_t reports = 0;
  int64_t notifications = 0;
  int64_t downloads = 0;
  for (auto _ : state) {
    state.PauseTiming();
    update.OnUpdateFound("2.0.0", kDownloadBytes);
    update.Download();
    observer.count = 0;
    state.ResumeTiming();
    for (int64_t received = 0; received < kDownloadBytes;) {
      received = std::min(received + kBlockBytes, kDownloadBytes);
      update.OnDownloadProgress(received, kDownloadBytes);
      ++reports;
    }
    notifications += observer.count;
    ++downloads;
  }
  update.RemoveObserver(&observer);
  state.SetItemsProcessed(reports);
  state.counters["us_per_report"] = benchmark::Counter(
      static_cast<double>(reports) / 1e6,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["notifications"] =
      static_cast<double>(notifications) / static_cast<double>(downloads);
}
BENCHMARK(BM_UpdateDownloadReports)->Unit(benchmark::kMillisecond);

std::vector<AppIconPng> IconPngs() {
  std::vector<AppIconPng> pngs;
  for (int size : {16, 32, 64, 128, 256, 512, 1024}) {
    pngs.push_back({size, LoadAppIconImage("horizon", size)});
  }
  return pngs;
}

void ReportIcns(benchmark::State& state,
                int64_t allocations,
                size_t icns_bytes) {
  state.SetItemsProcessed(state.iterations());
  state.counters["ms_per_icns"] = benchmark::Counter(
      static_cast<double>(state.iterations()) / 1e3,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_icns"] = static_cast<double>(allocations) /
                                      static_cast<double>(state.iterations());
  state.counters["icns_bytes"] = static_cast<double>(icns_bytes);
}

void BM_ApplyDockIcon(benchmark::State& state) {
  const std::vector<AppIconPng> pngs = IconPngs();
  size_t bytes = 0;
  const int64_t before = halvex_bench::AllocationCount();
  for (auto _ : state) {
    std::string icns = MakeAppIconIcns(pngs);
    bytes = icns.size();
    benchmark::DoNotOptimize(icns);
  }
  ReportIcns(state, halvex_bench::AllocationCount() - before, bytes);
}
BENCHMARK(BM_ApplyDockIcon)->Unit(benchmark::kMillisecond);

void BM_ApplyDockIconOnFinderRunner(benchmark::State& state) {
  base::test::TaskEnvironment task_environment;
  const scoped_refptr<base::SequencedTaskRunner> runner =
      base::ThreadPool::CreateSequencedTaskRunner(
          {base::MayBlock(), base::TaskPriority::USER_VISIBLE});
  const std::vector<AppIconPng> pngs = IconPngs();
  size_t bytes = 0;
  const int64_t before = halvex_bench::AllocationCount();
  for (auto _ : state) {
    base::RunLoop run_loop;
    runner->PostTaskAndReplyWithResult(
        FROM_HERE, base::BindOnce(&MakeAppIconIcns, pngs),
        base::BindOnce(
            [](size_t* out, base::OnceClosure done, std::string icns) {
              *out = icns.size();
              std::move(done).Run();
            },
            &bytes, run_loop.QuitClosure()));
    run_loop.Run();
  }
  ReportIcns(state, halvex_bench::AllocationCount() - before, bytes);
}
BENCHMARK(BM_ApplyDockIconOnFinderRunner)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex

BENCHMARK_MAIN();

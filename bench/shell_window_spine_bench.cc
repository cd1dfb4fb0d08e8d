// The refresh spine of a shell window at 500 tabs.
//
// Coalescing: 500 tabs inserted in one turn of the message loop, then the
// loop runs; counters "rows" and "now_playing" are the rebuilds made (each
// must be 1) and "per_notification" the cost per insertion. Beside it the
// same burst under a naive handler that rebuilds the rows in every
// notification (the total for the burst shows the difference).
//
// Per notification: one OnTabStripModelChanged (a selection-only change),
// one TabChangedAt (loading-only) and one UpdatePanes, in a window whose
// browser holds 500 tabs.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "base/strings/string_number_conversions.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/tabs/tab_strip_model_observer.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/test/shell_adapter_harness.h"
#include "url/gurl.h"

namespace halvex {
namespace {

// Loads a window's tab strip with 500 pages and times how the window keeps up. The burst runs use
// a fresh harness per iteration, append the pages, then run the message loop so that posted
// refreshes happen inside the timing. The other runs fill one harness beforehand, call a single
// window method repeatedly, and run the loop only after the last call, so work the window posts
// stays out of their figure.
constexpr int kTabs = 500;

GURL Page(int n) {
  return GURL("https://p" + base::NumberToString(n) + ".test/");
}

class Harness : public ShellAdapterHarness {
 public:
  // Runs the loop after opening the window, so that refreshes posted by the opening are done
  // before a caller reads its starting counts.
  Harness() {
    adapter_ = CreateAdapterInNewWindow();
    env_->task_environment().RunUntilIdle();
  }

  // No call here runs the message loop, so refreshes the window posts wait for RunUntilIdle. With
  // rebuild_each the rows are also rebuilt directly after each append, over a strip that grows by
  // one tab every time.
  void InsertPages(int count, bool rebuild_each) {
    TabStripModel* strip = adapter_->browser()->tab_strip_model();
    for (int i = 0; i < count; ++i) {
      std::unique_ptr<content::WebContents> page = content::WebContents::Create(
          content::WebContents::CreateParams(env_->profile()));
      // The load starts while `page` still owns the contents, so the tab already has a pending
      // address when the strip announces it; the append then moves ownership to the strip.
      page->GetController().LoadURLWithParams(
          content::NavigationController::LoadURLParams(Page(i)));
      strip->AppendWebContents(std::move(page), /*foreground=*/false);
      if (rebuild_each) {
        window()->UpdateSidebarRows();
      }
    }
  }

  void RunUntilIdle() { env_->task_environment().RunUntilIdle(); }
  ShellWindow* window() { return adapter_->GetShellWindow(); }
  TabStripModel* strip() { return adapter_->browser()->tab_strip_model(); }

 private:
  ShellBrowserWindow* adapter_ = nullptr;
};

// Building and tearing down a harness fall in paused time. Page creation, the appends and the loop
// run are timed.
void RunInsertionBurst(benchmark::State& state, bool rebuild_each) {
  int64_t rows = 0;
  int64_t now_playing = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto harness = std::make_unique<Harness>();
    // Starting counts are needed because opening the window may already have run refreshes and
    // sent rows; only the differences enter the totals.
    const ShellWindow::RefreshRuns before = harness->window()->refresh_runs();
    const int64_t rows_sent_before = static_cast<int64_t>(
        harness->log_.Matching("sidebar.SetEntryRows").size());
    state.ResumeTiming();
    harness->InsertPages(kTabs, rebuild_each);
    harness->RunUntilIdle();
    state.PauseTiming();
    rows += static_cast<int64_t>(
                harness->log_.Matching("sidebar.SetEntryRows").size()) -
            rows_sent_before;
    now_playing +=
        harness->window()->refresh_runs().now_playing - before.now_playing;
    harness.reset();
    state.ResumeTiming();
  }
  // Averaged over iterations: three bursts with one rebuild each sum to 3 and report 1.
  state.counters["rows"] = benchmark::Counter(
      static_cast<double>(rows), benchmark::Counter::kAvgIterations);
  state.counters["now_playing"] = benchmark::Counter(
      static_cast<double>(now_playing), benchmark::Counter::kAvgIterations);
  // An inverted rate gives time / (500 * iterations): two bursts of 50 ms each yield 0.1 s / 1000
  // = 100 us per insertion.
  state.counters["per_notification"] =
      benchmark::Counter(static_cast<double>(kTabs),
                         benchmark::Counter::kIsIterationInvariantRate |
                             benchmark::Counter::kInvert);
}

void BM_CoalescedInsertionBurst500(benchmark::State& state) {
  RunInsertionBurst(state, /*rebuild_each=*/false);
}
BENCHMARK(BM_CoalescedInsertionBurst500)->Unit(benchmark::kMillisecond);

void BM_NaiveRowsPerInsertion500(benchmark::State& state) {
  RunInsertionBurst(state, /*rebuild_each=*/true);
}
BENCHMARK(BM_NaiveRowsPerInsertion500)->Unit(benchmark::kMillisecond);

void BM_TabStripNotificationAt500Tabs(benchmark::State& state) {
  Harness harness;
  harness.InsertPages(kTabs, /*rebuild_each=*/false);
  harness.RunUntilIdle();
  ShellWindow* window = harness.window();
  TabStripModel* strip = harness.strip();
  // A default-built change carries no insertion, removal or move, so the strip stays as it is and
  // each call gets the same input.
  const TabStripModelChange change;
  const TabStripSelectionChange selection;
  for (auto _ : state) {
    window->OnTabStripModelChanged(strip, change, selection);
  }
  // Tasks posted by the calls run here, after the timing has ended and while the harness is still
  // alive.
  harness.RunUntilIdle();
}
BENCHMARK(BM_TabStripNotificationAt500Tabs)->Unit(benchmark::kMicrosecond);

void BM_TabChangedAtAt500Tabs(benchmark::State& state) {
  Harness harness;
  harness.InsertPages(kTabs, /*rebuild_each=*/false);
  harness.RunUntilIdle();
  ShellWindow* window = harness.window();
  TabStripModel* strip = harness.strip();
  int index = 0;
  for (auto _ : state) {
    window->TabChangedAt(strip->GetWebContentsAt(index), index,
                         TabChangeType::kLoadingOnly);
    // Successive calls name different tabs, and with 500 tabs index 499 is followed by 0. The
    // strip must not be empty, which the insertion above ensures.
    index = (index + 1) % strip->count();
  }
  harness.RunUntilIdle();
}
BENCHMARK(BM_TabChangedAtAt500Tabs)->Unit(benchmark::kMicrosecond);

void BM_UpdatePanesAt500Tabs(benchmark::State& state) {
  Harness harness;
  harness.InsertPages(kTabs, /*rebuild_each=*/false);
  harness.RunUntilIdle();
  ShellWindow* window = harness.window();
  for (auto _ : state) {
    window->UpdatePanes();
  }
  harness.RunUntilIdle();
}
BENCHMARK(BM_UpdatePanesAt500Tabs)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace halvex

BENCHMARK_MAIN();

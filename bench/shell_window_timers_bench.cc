// The shell window's periodic work, in one real window with recording
// bridges on mock time.
//
// Now playing: the cost of one update over 500 tabs (50 of them playing
// sound out of view), and the lists sent during a simulated minute of
// updates in which nothing changes (0 expected).
//
// Tab cycling: the CPU spent in a simulated minute with no cycle (the
// Control poll does not run) and in a minute of a cycle held open (25 polls
// a second); and the time from releasing Control to the target tab being
// active, for the 40 ms poll and for a variant that reacts to a
// modifier-change event at once. Releases are spread evenly over the poll
// period.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "base/time/time.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/browser/web_contents/web_contents_impl.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/ui/mac/shell_mac_platform.h"
#include "halvex/browser/window/shell_tab_cycling.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "url/gurl.h"

namespace halvex {
namespace {

constexpr int kSelectNextTab = 34062;

// One window with one browser of `tabs` tabs of a space, the last active.
class WindowWorld : public ShellWindowTestBase {
 public:
  explicit WindowWorld(int tabs) {
    SetUp();
    neighbours_->set_real_overview(true);
    space_ = library().CreateSpace(u"Work", "Default", "", "");
    adapter_ = CreateAdapter(nullptr, space_);
    window_ = adapter_->GetShellWindow();
    for (int i = 0; i < tabs; ++i) {
      pages_.push_back(static_cast<content::WebContentsImpl*>(AddTab(
          adapter_, GURL("https://site" + base::NumberToString(i) + ".test/"),
          space_)));
    }
    window_->ActivateBrowser(adapter_, true);
    RunUntilIdle();
  }
  ~WindowWorld() override {
    SetControlKeyDownForTesting(false);
    TearDown();
  }
  void TestBody() override {}

  ShellWindow* window() { return window_; }
  Browser* browser() { return adapter_->browser(); }
  const std::vector<content::WebContentsImpl*>& pages() { return pages_; }
  int sent() const { return bridges_.sidebar->now_playing_sent(); }
  using ShellWindowTestBase::task_environment;

 private:
  std::string space_;
  ShellBrowserWindow* adapter_ = nullptr;
  ShellWindow* window_ = nullptr;
  std::vector<content::WebContentsImpl*> pages_;
};

// --- now playing -------------------------------------------------------------

void BM_NowPlayingUpdate(benchmark::State& state) {
  WindowWorld world(static_cast<int>(state.range(0)));
  for (size_t i = 0; i < world.pages().size(); i += 10) {
    world.pages()[i]->OnAudioStateChanged(true);
  }
  world.window()->UpdateNowPlaying();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    world.window()->UpdateNowPlaying();
  }
  const double elapsed_us = std::chrono::duration<double, std::micro>(
                                std::chrono::steady_clock::now() - start)
                                .count();
  state.counters["tabs"] = static_cast<double>(state.range(0));
  state.counters["us_per_update"] =
      elapsed_us / static_cast<double>(state.iterations());
}
BENCHMARK(BM_NowPlayingUpdate)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_NowPlayingUnchangedMinute(benchmark::State& state) {
  WindowWorld world(static_cast<int>(state.range(0)));
  for (size_t i = 0; i < world.pages().size(); i += 10) {
    world.pages()[i]->OnAudioStateChanged(true);
  }
  world.window()->UpdateNowPlaying();
  int sends = 0;
  for (auto _ : state) {
    const int before = world.sent();
    // The window's own 1 s timer runs the updates.
    world.task_environment().FastForwardBy(base::Minutes(1));
    sends += world.sent() - before;
  }
  state.counters["tabs"] = static_cast<double>(state.range(0));
  state.counters["sends_per_minute"] =
      static_cast<double>(sends) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_NowPlayingUnchangedMinute)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond);

// --- tab cycling -------------------------------------------------------------

void BM_CycleIdleMinute(benchmark::State& state) {
  WindowWorld world(20);
  for (auto _ : state) {
    world.task_environment().FastForwardBy(base::Minutes(1));
  }
  state.counters["poll_running"] = world.window()->cycle_timer_running();
}
BENCHMARK(BM_CycleIdleMinute)->Unit(benchmark::kMicrosecond);

void BM_CycleHeldMinute(benchmark::State& state) {
  WindowWorld world(20);
  SetControlKeyDownForTesting(true);
  world.window()->ExecuteBrowserCommand(world.browser(), kSelectNextTab);
  for (auto _ : state) {
    world.task_environment().FastForwardBy(base::Minutes(1));
  }
  state.counters["poll_running"] = world.window()->cycle_timer_running();
  SetControlKeyDownForTesting(false);
}
BENCHMARK(BM_CycleHeldMinute)->Unit(benchmark::kMicrosecond);

// One cycle per iteration: Control-Tab, then Control released `offset`
// after a poll; the latency is how long until the target tab is active.
void ReleaseToActivation(benchmark::State& state, bool event_driven) {
  WindowWorld world(20);
  constexpr int kOffsets = 40;
  int64_t total_us = 0;
  int64_t max_us = 0;
  int64_t cycles = 0;
  for (auto _ : state) {
    const base::TimeDelta offset = base::Milliseconds(cycles % kOffsets);
    SetControlKeyDownForTesting(true);
    world.window()->ExecuteBrowserCommand(world.browser(), kSelectNextTab);
    content::WebContents* before =
        world.browser()->tab_strip_model()->GetActiveWebContents();
    world.task_environment().FastForwardBy(kCycleControlPoll + offset);
    const base::TimeTicks released = base::TimeTicks::Now();
    SetControlKeyDownForTesting(false);
    if (event_driven) {
      // What a modifier-change event would run at once.
      world.window()->CommitCycle();
    }
    while (world.browser()->tab_strip_model()->GetActiveWebContents() ==
           before) {
      world.task_environment().FastForwardBy(base::Milliseconds(1));
    }
    const int64_t latency =
        (base::TimeTicks::Now() - released).InMicroseconds();
    total_us += latency;
    max_us = std::max(max_us, latency);
    ++cycles;
  }
  state.counters["mean_latency_ms"] =
      static_cast<double>(total_us) / 1000.0 / static_cast<double>(cycles);
  state.counters["max_latency_ms"] = static_cast<double>(max_us) / 1000.0;
}

void BM_CycleReleaseToActivationPolled(benchmark::State& state) {
  ReleaseToActivation(state, /*event_driven=*/false);
}
BENCHMARK(BM_CycleReleaseToActivationPolled)->Unit(benchmark::kMicrosecond);

void BM_CycleReleaseToActivationEventDriven(benchmark::State& state) {
  ReleaseToActivation(state, /*event_driven=*/true);
}
BENCHMARK(BM_CycleReleaseToActivationEventDriven)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace halvex

BENCHMARK_MAIN();

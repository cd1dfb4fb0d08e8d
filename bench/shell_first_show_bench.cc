// The first show of a shell window, on the task runner's mock clock:
// show-to-reveal latency (mock milliseconds, counter "latency_ms") for a
// page that paints at 5 ms and for one that never paints, and the cost of
// one 16 ms tick with 1 and 20 windows waiting. The reference, measured in
// the same run, reveals on the first-paint notification (with the same 2 s
// limit as a timer) instead of polling.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "bench/bench_report.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/browser/web_contents/web_contents_impl.h"
#include "content/public/browser/web_contents_observer.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/test/shell_adapter_harness.h"
#include "url/gurl.h"

namespace halvex {
namespace {

constexpr base::TimeDelta kPaintAt = base::Milliseconds(5);
// The clock moves in these steps while a reveal is awaited, so latencies
// are measured to the millisecond.
constexpr base::TimeDelta kStep = base::Milliseconds(1);

// The adapter harness with the two steps every benchmark here takes.
class Fixture : public ShellAdapterHarness {
 public:
  // A browser in a new window, with one real page.
  ShellBrowserWindow* NewWindow() {
    ShellBrowserWindow* adapter = CreateAdapterInNewWindow();
    env_->AddTab(adapter->browser(), GURL("https://page.example/"));
    return adapter;
  }

  static content::WebContentsImpl* PageOf(ShellBrowserWindow* adapter) {
    return static_cast<content::WebContentsImpl*>(
        adapter->browser()->tab_strip_model()->GetActiveWebContents());
  }

  base::test::TaskEnvironment& tasks() { return env_->task_environment(); }
};

// The reference: reveals when the page reports its first paint, or when a
// one-shot 2 s timer fires, with no polling in between.
class EventDrivenReveal : public content::WebContentsObserver {
 public:
  explicit EventDrivenReveal(content::WebContents* page)
      : content::WebContentsObserver(page) {
    limit_.Start(
        FROM_HERE, ShellWindow::kFirstShowLimit,
        base::BindOnce(&EventDrivenReveal::Reveal, base::Unretained(this)));
  }
  bool revealed() const { return revealed_; }

  // content::WebContentsObserver:
  void DidFirstVisuallyNonEmptyPaint() override { Reveal(); }

 private:
  void Reveal() {
    limit_.Stop();
    revealed_ = true;
  }

  base::OneShotTimer limit_;
  bool revealed_ = false;
};

// Shows a window and runs the mock clock until it is revealed; returns
// the mock time that took.
base::TimeDelta PollingReveal(Fixture& fixture, bool paints) {
  ShellBrowserWindow* adapter = fixture.NewWindow();
  ShellWindow* window = adapter->GetShellWindow();
  const base::TimeTicks asked = base::TimeTicks::Now();
  adapter->Show();
  if (paints) {
    fixture.tasks().FastForwardBy(kPaintAt);
    Fixture::PageOf(adapter)->DidFirstVisuallyNonEmptyPaint();
  }
  while (!window->first_show_done()) {
    fixture.tasks().FastForwardBy(kStep);
  }
  return base::TimeTicks::Now() - asked;
}

base::TimeDelta EventReveal(Fixture& fixture, bool paints) {
  ShellBrowserWindow* adapter = fixture.NewWindow();
  const base::TimeTicks asked = base::TimeTicks::Now();
  EventDrivenReveal reveal(Fixture::PageOf(adapter));
  if (paints) {
    fixture.tasks().FastForwardBy(kPaintAt);
    Fixture::PageOf(adapter)->DidFirstVisuallyNonEmptyPaint();
  }
  while (!reveal.revealed()) {
    fixture.tasks().FastForwardBy(kStep);
  }
  return base::TimeTicks::Now() - asked;
}

template <base::TimeDelta (*Reveal)(Fixture&, bool)>
void RunLatency(benchmark::State& state) {
  Fixture fixture;
  const bool paints = state.range(0) != 0;
  double latency_ms = 0;
  for (auto _ : state) {
    latency_ms = Reveal(fixture, paints).InMicroseconds() / 1000.0;
    state.PauseTiming();
    fixture.CloseAllWindows();
    state.ResumeTiming();
  }
  state.counters["latency_ms"] = latency_ms;
  state.SetLabel(paints ? "paints at 5 ms" : "never paints");
}

void BM_FirstShowLatency(benchmark::State& state) {
  RunLatency<PollingReveal>(state);
}
BENCHMARK(BM_FirstShowLatency)->Arg(1)->Arg(0);

void BM_EventDrivenShowLatency(benchmark::State& state) {
  RunLatency<EventReveal>(state);
}
BENCHMARK(BM_EventDrivenShowLatency)->Arg(1)->Arg(0);

// Moves the clock one 16 ms tick per iteration while windows wait;
// |start| makes them wait, |stop| ends the waits, which are renewed before
// they reach the 2 s limit.
void RunTicks(benchmark::State& state,
              Fixture& fixture,
              const std::function<void()>& start,
              const std::function<void()>& stop) {
  start();
  int ticks = 0;
  for (auto _ : state) {
    fixture.tasks().FastForwardBy(ShellWindow::kFirstShowTick);
    if (++ticks == 100) {
      state.PauseTiming();
      stop();
      start();
      ticks = 0;
      state.ResumeTiming();
    }
  }
  stop();
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["windows"] = static_cast<double>(state.range(0));
}

// One tick with that many windows waiting for pages that never paint.
void BM_FirstShowTick(benchmark::State& state) {
  Fixture fixture;
  RunTicks(
      state, fixture,
      [&] {
        for (int i = 0; i < state.range(0); ++i) {
          fixture.NewWindow()->Show();
        }
      },
      [&] { fixture.CloseAllWindows(); });
}
BENCHMARK(BM_FirstShowTick)->Arg(1)->Arg(20);

// The reference's idle tick: nothing polls, only the clock moves.
void BM_EventDrivenTick(benchmark::State& state) {
  Fixture fixture;
  std::vector<std::unique_ptr<EventDrivenReveal>> reveals;
  RunTicks(
      state, fixture,
      [&] {
        for (int i = 0; i < state.range(0); ++i) {
          reveals.push_back(std::make_unique<EventDrivenReveal>(
              Fixture::PageOf(fixture.NewWindow())));
        }
      },
      [&] {
        reveals.clear();
        fixture.CloseAllWindows();
      });
}
BENCHMARK(BM_EventDrivenTick)->Arg(1)->Arg(20);

}  // namespace
}  // namespace halvex

int main(int argc, char** argv) {
  return halvex_bench::RunWithRatios(
      argc, argv,
      {{"BM_FirstShowLatency/1", "BM_EventDrivenShowLatency/1"},
       {"BM_FirstShowLatency/0", "BM_EventDrivenShowLatency/0"},
       {"BM_FirstShowTick/1", "BM_EventDrivenTick/1"},
       {"BM_FirstShowTick/20", "BM_EventDrivenTick/20"}});
}

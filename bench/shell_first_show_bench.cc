// The first show of a shell window, on the task runner's mock clock:
// show-to-reveal latency (mock milliseconds, counter "latency_ms") for a
// page that paints at 5 ms and for one that never paints, and the cost of
// one 16 ms tick with 1 and 20 windows waiting. The reference, measured in
// the same run, reveals on the first-paint notification (with the same 2 s
// limit as a timer) instead of polling.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/test/scoped_path_override.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "bench/bench_report.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/common/chrome_paths.h"
#include "chrome/test/base/test_browser_environment.h"
#include "content/browser/web_contents/web_contents_impl.h"
#include "content/public/browser/web_contents_observer.h"
#include "halvex/browser/ui/mac/test/fake_shell_mac_views.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_call_log.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/shell_window_layout.h"
#include "halvex/browser/window/shell_window_placement.h"
#include "halvex/browser/window/test/fake_shell_window_neighbours.h"
#include "url/gurl.h"

namespace halvex {
namespace {

constexpr base::TimeDelta kPaintAt = base::Milliseconds(5);
// The clock moves in these steps while a reveal is awaited, so latencies
// are measured to the millisecond.
constexpr base::TimeDelta kStep = base::Milliseconds(1);

// A profile, the recording neighbours and views, and shell windows made
// for every new browser.
class Fixture {
 public:
  Fixture() {
    CHECK(temp_.CreateUniqueTempDir());
    user_data_.emplace(chrome::DIR_USER_DATA, temp_.GetPath());
    ResetShellWindowLayoutForTesting();
    env_ = std::make_unique<TestBrowserEnvironment>(
        temp_.GetPath().Append("Default"));
    neighbours_ =
        std::make_unique<FakeShellWindowNeighbours>(&log_, temp_.GetPath());
    SetShellBrowserWindowFactoryForTesting(
        base::BindRepeating(&Fixture::Create, base::Unretained(this)));
    env_->task_environment().RunUntilIdle();
  }
  ~Fixture() {
    SetShellBrowserWindowFactoryForTesting(ShellBrowserWindowFactory());
    for (ShellWindow* window : made_) {
      while (!window->browser_windows().empty()) {
        Close(window->browser_windows().back());
      }
    }
    windows_.clear();
    env_->task_environment().RunUntilIdle();
    neighbours_.reset();
    env_.reset();
    ResetShellWindowLayoutForTesting();
  }

  // A browser in a new window, with one real page.
  ShellBrowserWindow* NewWindow() {
    SetPendingBrowserTarget(nullptr, /*new_window=*/true, "sp_bench");
    Browser* browser = Browser::Create(
        Browser::CreateParams(env_->profile(), /*user_gesture=*/true));
    env_->AddTab(browser, GURL("https://page.example/"));
    return ShellBrowserWindow::FromBrowser(browser);
  }

  static content::WebContentsImpl* PageOf(ShellBrowserWindow* adapter) {
    return static_cast<content::WebContentsImpl*>(
        adapter->browser()->tab_strip_model()->GetActiveWebContents());
  }

  void Close(ShellBrowserWindow* adapter) {
    adapter->browser()->OnWindowClosing();
    adapter->browser()->tab_strip_model()->CloseAllTabs();
    delete adapter;
  }

  // Closes every window made so far.
  void CloseAll() {
    for (ShellWindow* window : made_) {
      while (!window->browser_windows().empty()) {
        Close(window->browser_windows().back());
      }
    }
    made_.clear();
    windows_.clear();
    env_->task_environment().RunUntilIdle();
  }

  base::test::TaskEnvironment& tasks() { return env_->task_environment(); }

 private:
  ShellBrowserWindow* Create(std::unique_ptr<Browser>& browser,
                             const ShellPlacement& placement) {
    ShellWindow* window = placement.window;
    if (!window) {
      windows_.push_back(std::make_unique<ShellWindow>(
          browser.get(), placement.new_window_key, placement.new_window_kind));
      window = windows_.back().get();
      made_.push_back(window);
    }
    return new ShellBrowserWindow(std::move(browser), window,
                                  placement.space_id);
  }

  base::ScopedTempDir temp_;
  ShellCallLog log_;
  FakeShellBridges bridges_;
  ScopedFakeShellMacViews fake_views_{&log_, &bridges_};
  std::optional<base::ScopedPathOverride> user_data_;
  std::unique_ptr<TestBrowserEnvironment> env_;
  std::unique_ptr<FakeShellWindowNeighbours> neighbours_;
  std::vector<std::unique_ptr<ShellWindow>> windows_;
  std::vector<ShellWindow*> made_;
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
    fixture.CloseAll();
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

// One 16 ms tick with |windows| windows waiting for pages that never
// paint; the waits are renewed before they reach the 2 s limit.
void BM_FirstShowTick(benchmark::State& state) {
  Fixture fixture;
  const int windows = static_cast<int>(state.range(0));
  const auto start_waiting = [&] {
    for (int i = 0; i < windows; ++i) {
      fixture.NewWindow()->Show();
    }
  };
  start_waiting();
  int ticks = 0;
  for (auto _ : state) {
    fixture.tasks().FastForwardBy(ShellWindow::kFirstShowTick);
    if (++ticks == 100) {
      state.PauseTiming();
      fixture.CloseAll();
      start_waiting();
      ticks = 0;
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations() * windows);
  state.counters["windows"] = windows;
}
BENCHMARK(BM_FirstShowTick)->Arg(1)->Arg(20);

// The reference's idle tick: nothing polls, only the clock moves.
void BM_EventDrivenTick(benchmark::State& state) {
  Fixture fixture;
  const int windows = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<EventDrivenReveal>> reveals;
  const auto start_waiting = [&] {
    for (int i = 0; i < windows; ++i) {
      reveals.push_back(std::make_unique<EventDrivenReveal>(
          Fixture::PageOf(fixture.NewWindow())));
    }
  };
  start_waiting();
  int ticks = 0;
  for (auto _ : state) {
    fixture.tasks().FastForwardBy(ShellWindow::kFirstShowTick);
    if (++ticks == 100) {
      state.PauseTiming();
      reveals.clear();
      fixture.CloseAll();
      start_waiting();
      ticks = 0;
      state.ResumeTiming();
    }
  }
  reveals.clear();
  state.SetItemsProcessed(state.iterations() * windows);
  state.counters["windows"] = windows;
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

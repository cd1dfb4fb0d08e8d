// The window's commands over a large space, in one real window with
// recording bridges on mock time: the command state every command list of
// the bar reads (500 tabs, 200 spaces), the next-tab command with key
// repeat in mind (500 tabs, 100 of them in splits), closing the other 499
// tabs, and the internal-page scan that finds an existing tab.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "base/strings/string_number_conversions.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/window/shell_command_table.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "url/gurl.h"

namespace halvex {
namespace {

// Times window commands against a real window filled by CommandsWorld. Three benchmarks fill the
// window once before their loop; the one that closes tabs refills and empties it in each iteration
// with the timer paused. Commands go through ExecuteBrowserCommand with the ids below, while the
// command state and the internal page are asked of the window directly. Because commands change
// the active tab or the strip, what one iteration leaves behind matters to the next.
constexpr int kSelectNextTab = 34016;
constexpr int kCloseOtherTabs = 35023;

// One window with `tabs` tabs of a space (the first `split_tabs` of them
// paired into splits) and `spaces` library spaces.
class CommandsWorld : public ShellWindowTestBase {
 public:
  // SetUp is called by hand because no test runner drives this fixture, and it has to come before
  // the library is used. Work counts as one of the spaces, so 200 adds 199 more.
  CommandsWorld(int tabs, int split_tabs, int spaces) {
    SetUp();
    space_ = library().CreateSpace(u"Work", "Default", "", "");
    for (int i = 1; i < spaces; ++i) {
      library().CreateSpace(u"Space " + base::NumberToString16(i), "Default",
                            "", "");
    }
    adapter_ = CreateAdapter(nullptr, space_);
    window_ = adapter_->GetShellWindow();
    AddTabs(tabs, split_tabs);
    window_->ActivateBrowser(adapter_, true);
    RunUntilIdle();
  }
  ~CommandsWorld() override { TearDown(); }
  // Gives the test base's abstract method a body, so the class can be created directly.
  void TestBody() override {}

  void AddTabs(int tabs, int split_tabs) {
    TabStripModel* strip = adapter_->browser()->tab_strip_model();
    for (int i = 0; i < tabs; ++i) {
      AddTab(adapter_,
             GURL("https://site" + base::NumberToString(i) + ".test/"), space_);
    }
    // Pairs neighbours from the start of the strip: 100 gives 0/1 to 98/99, 50 splits, and an odd
    // 5 gives only 0/1 and 2/3. The indexes fit the tabs just added only if the strip was empty
    // before.
    for (int i = 0; i + 1 < split_tabs && i + 1 < strip->count(); i += 2) {
      strip->ActivateTabAt(i);
      strip->AddToNewSplit(i + 1);
    }
  }

  ShellWindow* window() { return window_; }
  ShellBrowserWindow* adapter() { return adapter_; }
  TabStripModel* strip() { return adapter_->browser()->tab_strip_model(); }

 private:
  std::string space_;
  ShellBrowserWindow* adapter_ = nullptr;
  ShellWindow* window_ = nullptr;
};

void BM_BuildCommandState(benchmark::State& state) {
  CommandsWorld world(static_cast<int>(state.range(0)), 0,
                      static_cast<int>(state.range(1)));
  size_t spaces = 0;
  for (auto _ : state) {
    const ShellCommandState command_state = world.window()->BuildCommandState();
    spaces = command_state.spaces.size();
    benchmark::DoNotOptimize(spaces);
  }
  state.counters["tabs"] = static_cast<double>(state.range(0));
  state.counters["other_spaces"] = static_cast<double>(spaces);
}
BENCHMARK(BM_BuildCommandState)
    ->Args({500, 200})
    ->Unit(benchmark::kMicrosecond);

void BM_NextTabCommand(benchmark::State& state) {
  CommandsWorld world(static_cast<int>(state.range(0)),
                      static_cast<int>(state.range(1)), 1);
  // Taken after the world is built, so us_per_command is wall time for the loop alone. Each
  // command starts from the tab the previous one left active.
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        world.window()->ExecuteBrowserCommand(world.adapter(), kSelectNextTab));
  }
  const double elapsed_us = std::chrono::duration<double, std::micro>(
                                std::chrono::steady_clock::now() - start)
                                .count();
  state.counters["tabs"] = static_cast<double>(state.range(0));
  state.counters["split_tabs"] = static_cast<double>(state.range(1));
  state.counters["us_per_command"] =
      elapsed_us / static_cast<double>(state.iterations());
}
BENCHMARK(BM_NextTabCommand)->Args({500, 100})->Unit(benchmark::kMicrosecond);

void BM_CloseOtherTabs(benchmark::State& state) {
  const int tabs = static_cast<int>(state.range(0));
  CommandsWorld world(0, 0, 1);
  int closed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    world.AddTabs(tabs, static_cast<int>(state.range(1)));
    // The last tab, 499, lies outside the splits at 0 to 99, so the tab that stays is a single one
    // and the other 499 are to be closed.
    world.strip()->ActivateTabAt(world.strip()->count() - 1);
    const int before = world.strip()->count();
    state.ResumeTiming();
    world.window()->ExecuteBrowserCommand(world.adapter(), kCloseOtherTabs);
    state.PauseTiming();
    // Read before the cleanup below, which would otherwise be counted as closed by the command.
    closed = before - world.strip()->count();
    // Empties the strip so that the next AddTabs pairs its own tabs from index 0.
    while (world.strip()->count() > 0) {
      world.strip()->CloseWebContentsAt(0, TabStripModel::CLOSE_NONE);
    }
    state.ResumeTiming();
  }
  state.counters["tabs_closed"] = static_cast<double>(closed);
}
// The count is fixed because each iteration also opens 500 tabs untimed, which the library would
// not weigh when choosing a count from the timed part.
BENCHMARK(BM_CloseOtherTabs)
    ->Args({500, 100})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The matching settings tab sits just before the active one, so the scan
// from the active tab visits every other tab first.
void BM_OpenInternalPageScan(benchmark::State& state) {
  CommandsWorld world(static_cast<int>(state.range(0)),
                      static_cast<int>(state.range(1)), 1);
  TabStripModel* strip = world.strip();
  const int settings_index = strip->count() - 1;
  strip->GetWebContentsAt(settings_index)
      ->GetController()
      .LoadURLWithParams(content::NavigationController::LoadURLParams(
          GURL("chrome://settings/")));
  for (auto _ : state) {
    state.PauseTiming();
    // OpenInternalPage is expected to leave the settings tab active, so the start is put back to
    // 0; otherwise the next scan would begin at its match.
    strip->ActivateTabAt(0);
    state.ResumeTiming();
    world.window()->OpenInternalPage("settings", "/");
  }
  state.counters["tabs"] = static_cast<double>(strip->count());
  // 1 when the last call ended on the existing settings tab, 0 otherwise.
  state.counters["found"] = strip->active_index() == settings_index;
}
BENCHMARK(BM_OpenInternalPageScan)
    ->Args({500, 100})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace halvex

BENCHMARK_MAIN();

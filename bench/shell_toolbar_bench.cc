// The toolbar's work on every pane update: one pane bar's setPane and
// layout with 0 and 10 pinned extensions, and the bridge's SetPanes for one
// and two panes (the bars reused, each given its record and laid out).
// Figures: microseconds per update (us_per_update) and heap allocations
// per update (allocs_per_update).

#include <cstdint>
#include <vector>

#include "allocation_counter.h"
#include "base/strings/string_number_conversions.h"
#include "base/test/task_environment.h"
#include "benchmark/benchmark.h"
#include "halvex/browser/ui/mac/shell_bar_controls_mac.h"
#include "halvex/browser/ui/mac/shell_pane_bar_mac.h"
#include "halvex/browser/ui/mac/shell_toolbar_bridge_mac.h"
#include "halvex/browser/ui/mac/test/fake_shell_toolbar_delegate.h"
#include "halvex/browser/window/shell_view_records.h"
#include "mac/appkit/ns_window.h"
#include "mac/test/event_generator.h"

namespace halvex {
namespace {

// Measures what a toolbar update costs when the bars already exist and are given the same record
// again. Pane builds such a record, with tab 1 as the focused one. Both benchmarks apply it once
// before reading the allocation count, so first-time work stays out of allocs_per_update, then
// repeat it with a layout in the timed loop and hand the starting count to Report. AppKit's test
// state is reset before the views are made and again after they are gone.
ShellPaneBar Pane(int tab_id, int pins, int x, int width) {
  ShellPaneBar pane;
  pane.tab_id = tab_id;
  pane.rect = gfx::Rect(x, 0, width, 44);
  pane.address = u"example.com/a/page/" + base::NumberToString16(tab_id);
  pane.url = u"https://example.com/a/page";
  pane.secure = true;
  pane.can_back = true;
  pane.focused = tab_id == 1;
  for (int i = 0; i < pins; ++i) {
    ShellExtensionItem item;
    item.id = "ext-" + base::NumberToString(i);
    item.name = u"Extension";
    pane.extensions.push_back(item);
  }
  return pane;
}

// Call it after the loop, with the count read just before it. The scaled rate is inverted to give
// microseconds: 1,000 updates in 0.002 s are 0.001 / 0.002 = 0.5, inverted to 2 us.
void Report(benchmark::State& state, int64_t allocations_before) {
  const double updates = static_cast<double>(state.iterations());
  state.counters["us_per_update"] =
      benchmark::Counter(updates * 1e-6, benchmark::Counter::kIsRate |
                                             benchmark::Counter::kInvert);
  state.counters["allocs_per_update"] =
      (halvex_bench::AllocationCount() - allocations_before) / updates;
}

void BM_PaneBarSetPaneLayout(benchmark::State& state) {
  base::test::TaskEnvironment task_environment;
  mac::test::ResetAppKitForTesting();
  FakeShellToolbarDelegate delegate;
  {
    // The inner block releases the bar before AppKit is reset below, while the delegate it was
    // given still exists.
    mac::Strong<HalvexPaneBar> bar = mac::Make<HalvexPaneBar>(&delegate);
    bar->setFrame(NSMakeRect(0, 0, 1000, 44));
    const ShellPaneBar pane =
        Pane(1, static_cast<int>(state.range(0)), 0, 1000);
    bar->setPane(pane);
    bar->layoutSubtreeIfNeeded();
    const int64_t allocations_before = halvex_bench::AllocationCount();
    for (auto _ : state) {
      bar->setPane(pane);
      bar->layoutSubtreeIfNeeded();
    }
    Report(state, allocations_before);
  }
  mac::test::ResetAppKitForTesting();
}
BENCHMARK(BM_PaneBarSetPaneLayout)
    ->ArgName("pins")
    ->Arg(0)
    ->Arg(10)
    ->Unit(benchmark::kMicrosecond);

void BM_ToolbarSetPanes(benchmark::State& state) {
  base::test::TaskEnvironment task_environment;
  mac::test::ResetAppKitForTesting();
  FakeShellToolbarDelegate delegate;
  {
    ShellToolbarBridgeMac bridge(&delegate, DefaultShellToolbarPanelMakers());
    mac::Strong<NSWindow> window =
        mac::Make<NSWindow>(NSMakeRect(0, 0, 1200, 800));
    // AppKit's origin is at the bottom left, so y = 800 - 44 = 756 puts the strip along the top of
    // the window.
    bridge.strip()->setFrame(NSMakeRect(0, 756, 1200, 44));
    window->contentView()->addSubview(bridge.strip());
    const int count = static_cast<int>(state.range(0));
    std::vector<ShellPaneBar> panes;
    for (int i = 0; i < count; ++i) {
      // The panes share the 1,200 points evenly: two of them start at 0 and 600, each 600 wide.
      panes.push_back(Pane(i + 1, 2, i * 1200 / count, 1200 / count));
    }
    bridge.SetPanes(panes);
    const int64_t allocations_before = halvex_bench::AllocationCount();
    for (auto _ : state) {
      bridge.SetPanes(panes);
      // Layout is forced here for each bar, so its cost falls inside the update being timed.
      for (const auto& bar : bridge.bars()) {
        bar->layoutSubtreeIfNeeded();
      }
    }
    Report(state, allocations_before);
  }
  mac::test::ResetAppKitForTesting();
}
BENCHMARK(BM_ToolbarSetPanes)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace halvex

BENCHMARK_MAIN();

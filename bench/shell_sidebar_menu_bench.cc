// The sidebar's menu for a selection of 500 rows (tabs, favorites with and
// without tabs, folders) in a library of 200 spaces, built and torn down as
// on every right-click. Figures: microseconds per menu (us_per_menu) and
// heap allocations per menu (allocs_per_menu).

#include <cstdint>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "base/strings/string_number_conversions.h"
#include "benchmark/benchmark.h"
#include "halvex/browser/window/shell_sidebar_menu.h"

namespace halvex {
namespace {

constexpr int kRows = 500;
constexpr int kSpaces = 200;

ShellMenuTarget MakeSelection() {
  ShellMenuTarget target;
  target.kind = kMenuTargetSelection;
  for (int i = 0; i < kRows; ++i) {
    ShellRow row;
    row.kind = i % 10 == 9 ? 2 : i % 3 == 0 ? 1 : 0;
    const std::u16string n = base::NumberToString16(i);
    row.title = u"Row " + n;
    row.url = u"https://site" + n + u".test/page";
    row.entry_id = row.kind == 1 ? "" : "en_" + base::NumberToString(i);
    row.tab_id = row.kind == 2 || i % 2 ? 0 : 1000 + i;
    target.rows.push_back(std::move(row));
  }
  target.row = target.rows.front();
  return target;
}

ShellContextMenuState MakeState() {
  ShellContextMenuState state;
  state.single_page = true;
  state.box_allowed = true;
  for (int i = 0; i < kSpaces; ++i) {
    state.spaces.push_back({"sp_" + base::NumberToString(i),
                            u"Space " + base::NumberToString16(i), i == 0});
  }
  return state;
}

void BM_SidebarMenuBuild500Rows200Spaces(benchmark::State& state) {
  const ShellMenuTarget target = MakeSelection();
  const ShellContextMenuState menu_state = MakeState();
  const int64_t allocations_before = halvex_bench::AllocationCount();
  for (auto _ : state) {
    std::vector<ShellContextMenuItem> items =
        BuildSidebarContextMenu(target, menu_state);
    benchmark::DoNotOptimize(items.data());
  }
  const double menus = static_cast<double>(state.iterations());
  state.counters["us_per_menu"] = benchmark::Counter(
      menus * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_menu"] =
      (halvex_bench::AllocationCount() - allocations_before) / menus;
}
BENCHMARK(BM_SidebarMenuBuild500Rows200Spaces)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace halvex

BENCHMARK_MAIN();

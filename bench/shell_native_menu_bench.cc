// A context menu of 100 command items with shortcuts and two submenus of 10
// items, built into an AppKit menu and thrown away as on every right-click.
// Figures: microseconds per menu (us_per_menu) and heap allocations per
// menu (allocs_per_menu).

#include <cstdint>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "base/functional/bind.h"
#include "base/strings/string_number_conversions.h"
#include "benchmark/benchmark.h"
#include "halvex/browser/ui/mac/shell_native_menu_mac.h"
#include "halvex/browser/window/shell_view_records.h"

namespace halvex {
namespace {

// Measures the cost of turning a list of item records into a native menu and releasing it. The
// records are made once, before the allocation count is read, and the loop reuses them unchanged,
// so both figures cover the menu alone. No item is ever chosen, so the callback can be empty.
ShellContextMenuItem Command(int i) {
  ShellContextMenuItem item;
  item.command = "row.command_" + base::NumberToString(i);
  item.arg = "t:" + base::NumberToString(i);
  item.title = u"Command number " + base::NumberToString16(i);
  item.shortcut = u"⌘" + base::NumberToString16(i % 10);
  // Marks items 0, 17, 34, 51, 68 and 85 of the first 100, and 1003 and 2006 in the submenus.
  item.destructive = i % 17 == 0;
  return item;
}

// A count of 100 gives 102 top-level items and 120 commands in all; submenu commands are numbered
// from 1000 and 2000 to keep them apart from the others.
std::vector<ShellContextMenuItem> MakeItems(int count) {
  std::vector<ShellContextMenuItem> items;
  for (int i = 0; i < count; ++i) {
    items.push_back(Command(i));
  }
  for (int s = 0; s < 2; ++s) {
    ShellContextMenuItem submenu;
    submenu.kind = 2;
    submenu.title = u"Move to space " + base::NumberToString16(s);
    for (int i = 0; i < 10; ++i) {
      submenu.submenu.push_back(Command(1000 * (s + 1) + i));
    }
    items.push_back(std::move(submenu));
  }
  return items;
}

void BM_BuildNativeMenu(benchmark::State& state) {
  const std::vector<ShellContextMenuItem> items =
      MakeItems(static_cast<int>(state.range(0)));
  const ShellMenuChosenCallback chosen = base::BindRepeating(
      [](const std::string& command, const std::string& arg) {});
  const int64_t allocations_before = halvex_bench::AllocationCount();
  for (auto _ : state) {
    // The Strong reference ends with each pass, so letting the menu go is timed along with
    // building it.
    mac::Strong<NSMenu> menu = BuildNativeMenu(items, chosen, {});
    benchmark::DoNotOptimize(menu.get());
  }
  const double menus = static_cast<double>(state.iterations());
  state.counters["us_per_menu"] = benchmark::Counter(
      menus * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_menu"] =
      (halvex_bench::AllocationCount() - allocations_before) / menus;
}
BENCHMARK(BM_BuildNativeMenu)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace halvex

BENCHMARK_MAIN();

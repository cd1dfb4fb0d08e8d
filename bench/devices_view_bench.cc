// The devices layer's views and the now-playing line over the stand-in
// toolkit: the layer view given 300 rows again unchanged (ns, beside the
// bare record comparison BM_DeviceLayerEqual), with only the header changed
// (us, row views made: 0), with the rows changed (us, allocations per
// update) and with 3,000 changed rows; the 300 rows laid out (us); the line
// given lists of 2 and 500 pages (us); and the count menu of 500 pages
// built (us).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "bench/allocation_counter.h"
#include "halvex/browser/ui/mac/shell_devices_layer_mac.h"
#include "halvex/browser/ui/mac/shell_now_playing_mac.h"
#include "halvex/browser/window/shell_view_records.h"

namespace halvex {
namespace {

// The serial goes into the row ids and nowhere else, so Layer(300, 0) and Layer(300, 1) show the
// same text while every row has a different id.
ShellDeviceLayer Layer(int rows, int serial = 0) {
  ShellDeviceLayer layer;
  layer.open = true;
  layer.tall = true;
  layer.title = u"Other Devices";
  layer.select = u"Select";
  layer.close = u"Close";
  layer.height = u"Extend to Top";
  layer.opened_mark = u"Opened";
  for (int i = 0; i < rows; ++i) {
    ShellDeviceRow row;
    // Rows 0, 30, 60 and so on get kind 0. With 300 rows that makes 10 of kind 0, each with a
    // one-item menu, and 290 of kind 1.
    row.kind = i % 30 == 0 ? 0 : 1;
    row.id =
        "t:" + base::NumberToString(i) + ":" + base::NumberToString(serial);
    row.title = u"Page title number " + base::NumberToString16(i);
    row.detail = u"https://example.test/" + base::NumberToString16(i);
    row.platform = "mac";
    // Rows 5, 15, 25 and so on. A kind 0 row has an index divisible by 10, so it never starts a
    // group here.
    row.group_start = i % 10 == 5;
    row.opened = i % 7 == 0;
    if (row.kind == 0) {
      ShellDeviceMenuItem item;
      item.command = 1;
      item.title = u"Hide This Device";
      row.menu.push_back(item);
    }
    layer.rows.push_back(row);
  }
  return layer;
}

// All the layer benchmarks take their view from here, so their figures refer to the same frame
// size.
mac::Strong<HalvexDeviceLayerView> View() {
  mac::Strong<HalvexDeviceLayerView> view =
      mac::Make<HalvexDeviceLayerView>(nullptr);
  view->setFrame(NSMakeRect(0, 0, 288, 600));
  return view;
}

// The two records have equal contents in separate storage, so the comparison finds no early
// difference to stop at.
void BM_DeviceLayerEqual(benchmark::State& state) {
  const ShellDeviceLayer a = Layer(300);
  const ShellDeviceLayer b = Layer(300);
  for (auto _ : state) {
    benchmark::DoNotOptimize(a == b);
  }
}
BENCHMARK(BM_DeviceLayerEqual);

// The first call, outside the loop, brings the rows in. The loop then gives the identical record
// again.
void BM_SetDeviceLayerSame(benchmark::State& state) {
  mac::Strong<HalvexDeviceLayerView> view = View();
  const ShellDeviceLayer layer = Layer(300);
  view->setDeviceLayer(layer);
  for (auto _ : state) {
    view->setDeviceLayer(layer);
  }
}
BENCHMARK(BM_SetDeviceLayerSame);

void BM_SetDeviceLayerHeaderOnly(benchmark::State& state) {
  mac::Strong<HalvexDeviceLayerView> view = View();
  ShellDeviceLayer layer = Layer(300);
  view->setDeviceLayer(layer);
  // Read after the first fill, so that the counter reports only the row views made inside the
  // loop.
  const int builds = view->rowBuildsForTesting();
  int n = 0;
  for (auto _ : state) {
    // The number grows each time, so the header text differs from the one before while the rows
    // stay untouched.
    layer.picked = base::NumberToString16(++n) + u" tabs picked";
    view->setDeviceLayer(layer);
  }
  state.counters["row_builds"] = view->rowBuildsForTesting() - builds;
}
BENCHMARK(BM_SetDeviceLayerHeaderOnly)->Unit(benchmark::kMicrosecond);

// Both records are built before the loop and then given in turn, so building the strings costs
// neither time nor allocations in the figures.
void SetRows(benchmark::State& state, int rows) {
  mac::Strong<HalvexDeviceLayerView> view = View();
  const ShellDeviceLayer layers[] = {Layer(rows, 0), Layer(rows, 1)};
  view->setDeviceLayer(layers[1]);
  int n = 0;
  int64_t allocations = 0;
  for (auto _ : state) {
    const int64_t before = halvex_bench::AllocationCount();
    view->setDeviceLayer(layers[++n % 2]);
    allocations += halvex_bench::AllocationCount() - before;
  }
  // The sum over the run is divided by the iterations, giving allocations per update.
  state.counters["allocations"] = benchmark::Counter(
      static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_SetDeviceLayerRows(benchmark::State& state) {
  SetRows(state, 300);
}
BENCHMARK(BM_SetDeviceLayerRows)->Unit(benchmark::kMillisecond);

// Ten times the rows of BM_SetDeviceLayerRows with the same steps, so the two figures show how the
// cost grows with the row count.
void BM_SetDeviceLayer3000Rows(benchmark::State& state) {
  SetRows(state, 3000);
}
BENCHMARK(BM_SetDeviceLayer3000Rows)->Unit(benchmark::kMillisecond);

void BM_LayoutRows(benchmark::State& state) {
  mac::Strong<HalvexDeviceLayerView> view = View();
  view->setDeviceLayer(Layer(300));
  // One full layout beforehand, so the loop repeats the row pass alone on a view that is already
  // laid out.
  view->layout();
  for (auto _ : state) {
    view->layoutRows();
  }
}
BENCHMARK(BM_LayoutRows)->Unit(benchmark::kMicrosecond);

// The serial shifts the titles but not the tab ids: Pages(2, 0) holds "Song 0" and "Song 1",
// Pages(2, 1) holds "Song 1" and "Song 2", both for tabs 1 and 2. Only the first page is playing.
std::vector<ShellNowPlaying> Pages(int count, int serial) {
  std::vector<ShellNowPlaying> pages;
  for (int i = 0; i < count; ++i) {
    ShellNowPlaying page;
    page.tab_id = i + 1;
    page.title = u"Song " + base::NumberToString16(i + serial);
    page.site = u"music.test";
    page.playing = i == 0;
    page.has_video = i % 2 == 0;
    pages.push_back(page);
  }
  return pages;
}

void BM_NowPlayingSetItems(benchmark::State& state) {
  mac::Strong<HalvexNowPlayingLine> line =
      mac::Make<HalvexNowPlayingLine>(NSMakeRect(0, 0, 260, 37));
  const int count = static_cast<int>(state.range(0));
  const std::vector<ShellNowPlaying> lists[] = {Pages(count, 0),
                                                Pages(count, 1)};
  // The first iteration gives lists[1] to a line without items, and after that the lists
  // alternate, so each call brings titles that differ from those before.
  int n = 0;
  for (auto _ : state) {
    line->setItems(lists[++n % 2]);
    // Layout belongs to the timed step, so the figure runs from a new list to a line that is laid
    // out.
    line->layout();
  }
}
BENCHMARK(BM_NowPlayingSetItems)
    ->Arg(2)
    ->Arg(500)
    ->Unit(benchmark::kMicrosecond);

void BM_NowPlayingCountMenu(benchmark::State& state) {
  mac::Strong<HalvexNowPlayingLine> line =
      mac::Make<HalvexNowPlayingLine>(NSMakeRect(0, 0, 260, 37));
  line->setItems(Pages(500, 0));
  for (auto _ : state) {
    // The menu is released at the end of each iteration, so the time covers dropping it as well as
    // building it.
    mac::Strong<NSMenu> menu = line->countMenu();
    benchmark::DoNotOptimize(menu.get());
  }
}
BENCHMARK(BM_NowPlayingCountMenu)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace halvex

BENCHMARK_MAIN();

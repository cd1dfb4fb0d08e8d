// The window frame band around a 5120 x 2880 window in each style at two
// widths (time per display and items drawn), beside rendering that display
// to a picture with cairo; 1, 10 and 100 fold flights started, drawn for a
// frame and ended; and the space symbols rendered as PNG at three sizes
// (time, bytes).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/task_environment.h"
#include "halvex/browser/ui/mac/shell_fold_flight_mac.h"
#include "halvex/browser/ui/mac/shell_page_helpers_mac.h"
#include "halvex/browser/ui/mac/shell_window_frame_mac.h"
#include "mac/appkit/ns_window.h"
#include "mac/appkit/window_drawing.h"

namespace halvex {
namespace {

constexpr double kWidth = 5120;
constexpr double kHeight = 2880;

size_t ItemsOf(const NSDisplayList& list) {
  size_t items = 0;
  for (const NSDisplayGroup& group : list.groups) {
    items += group.items.size();
  }
  return items;
}

// A band window of `style` and `width` around the 5120 x 2880 window.
struct Band {
  Band(int style, double width) {
    const NSRect rect =
        NSMakeRect(0, 0, kWidth + 2 * width, kHeight + 2 * width);
    window = mac::Make<NSWindow>(rect);
    view = mac::Make<HalvexWindowFrameView>(rect);
    view->setStyle(style);
    view->setFrameWidth(width);
    view->setSpaceName(u"Work");
    window->contentView()->addSubview(view.get());
  }
  mac::Strong<NSWindow> window;
  mac::Strong<HalvexWindowFrameView> view;
};

void BM_WindowFrameDraw(benchmark::State& state) {
  base::test::TaskEnvironment environment;
  Band band(static_cast<int>(state.range(0)),
            static_cast<double>(state.range(1)));
  size_t items = 0;
  for (auto _ : state) {
    NSDisplayList list;
    NSGraphicsContext::BeginRecording(&list);
    band.view->Record(&list, 0);
    NSGraphicsContext::EndRecording();
    items = ItemsOf(list);
    benchmark::DoNotOptimize(list);
  }
  state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_WindowFrameDraw)
    ->ArgsProduct({{0, 1, 2}, {8, 16}})
    ->Unit(benchmark::kMicrosecond);

// The same band drawn by cairo into a picture file, the cost a screen
// picture of it has (the PNG encoding included).
void BM_WindowFrameCairo(benchmark::State& state) {
  base::test::TaskEnvironment environment;
  Band band(static_cast<int>(state.range(0)),
            static_cast<double>(state.range(1)));
  band.window->orderFront(nullptr);
  base::ScopedTempDir dir;
  CHECK(dir.CreateUniqueTempDir());
  const std::string path = dir.GetPath().AppendASCII("band.png").value();
  for (auto _ : state) {
    band.window->display();
    CHECK(mac::DrawWindowToPng(band.window.get(), path));
  }
}
BENCHMARK(BM_WindowFrameCairo)
    ->ArgsProduct({{0, 1, 2}, {8, 16}})
    ->Unit(benchmark::kMillisecond);

void BM_FoldFlights(benchmark::State& state) {
  base::test::TaskEnvironment environment;
  auto window = mac::Make<NSWindow>(NSMakeRect(100, 100, 1200, 800));
  auto entry = mac::Make<NSView>(NSMakeRect(20, 20, 200, 30));
  window->contentView()->addSubview(entry.get());
  window->orderFront(nullptr);
  // A flight lasts a fraction of a second: each round starts N flights,
  // draws one frame of each and ends them.
  for (auto _ : state) {
    std::vector<mac::Strong<HalvexFoldFlight>> flights;
    for (int64_t i = 0; i < state.range(0); ++i) {
      flights.push_back(mac::Make<HalvexFoldFlight>(
          NSMakeRect(300 + i, 400 + i, 120, 80), 8, entry.get(), 6));
      flights.back()->start();
    }
    for (const auto& flight : flights) {
      flight->step();
    }
    for (const auto& flight : flights) {
      flight->end();
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FoldFlights)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond);

void BM_RenderSpaceSymbolPng(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  size_t bytes = 0;
  for (auto _ : state) {
    std::optional<std::vector<uint8_t>> png =
        RenderSpaceSymbolPng("star", size);
    CHECK(png);
    bytes = png->size();
    benchmark::DoNotOptimize(png);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_RenderSpaceSymbolPng)
    ->Arg(16)
    ->Arg(64)
    ->Arg(512)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace halvex

BENCHMARK_MAIN();

// Benchmarks of the Mac sidebar: making and tearing down a window's bridges
// (100 windows a round), the sidebar's hit test over a column of 1,000
// controls, pinned and unpinned, beside the toolbar's over a strip of two
// pane bars, and one frame of a slide (the panel moved and the window's
// display list recorded, with the content never resized).
// Then the rows list: an equal push of 2,000 rows (beside a plain vector
// comparison), a push that renames one tab (in place) and one that adds a
// tab (a reload) at 100, 1,000 and 2,000 rows, the favicon map compared at
// 500 images, and 1,000 rows scrolled by pages (cells made).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "base/test/task_environment.h"
#include "bench/allocation_counter.h"
#include "benchmark/benchmark.h"
#include "halvex/browser/ui/mac/shell_bar_controls_mac.h"
#include "halvex/browser/ui/mac/shell_mac_views.h"
#include "halvex/browser/ui/mac/shell_sidebar_container_mac.h"
#include "halvex/browser/ui/mac/shell_sidebar_content_mac.h"
#include "halvex/browser/ui/mac/shell_space_bar_mac.h"
#include "halvex/browser/ui/mac/shell_toolbar_bridge_mac.h"
#include "halvex/browser/ui/mac/test/fake_shell_sidebar_delegate.h"
#include "halvex/browser/ui/mac/test/fake_shell_toolbar_delegate.h"
#include "halvex/browser/window/shell_view_records.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_window.h"
#include "mac/test/event_generator.h"
#include "ui/views/widget/widget.h"

namespace halvex {
namespace {

constexpr int kWindows = 100;
constexpr int kControls = 1000;
constexpr double kRowHeight = 20;

void BM_CreateShellMacViews(benchmark::State& state) {
  base::test::TaskEnvironment task_environment;
  FakeShellSidebarDelegate delegate;
  for (auto _ : state) {
    std::vector<ShellMacViews> windows;
    windows.reserve(kWindows);
    for (int i = 0; i < kWindows; ++i) {
      windows.push_back(CreateShellMacViews(&delegate, nullptr, nullptr,
                                            nullptr, nullptr, nullptr));
    }
    windows.clear();
  }
  // Seconds per window, shown by the time unit's scale.
  state.counters["per_window"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kWindows,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CreateShellMacViews)->Unit(benchmark::kMicrosecond);

// A window whose sidebar column holds 1,000 controls, one per row.
class SidebarWorld {
 public:
  explicit SidebarWorld(bool pinned) {
    mac::test::ResetAppKitForTesting();
    window_ = mac::Make<NSWindow>(
        NSMakeRect(0, 0, 1200, kControls * kRowHeight + 40));
    content_ = mac::Make<HalvexSidebarContent>(&delegate_);
    container_ = mac::Make<HalvexSidebarContainer>(content_.get());
    container_->setFrame(NSMakeRect(0, 0, 300, kControls * kRowHeight + 40));
    window_->contentView()->addSubview(container_.get());
    for (int i = 0; i < kControls; ++i) {
      controls_.push_back(mac::Make<NSButton>(
          NSMakeRect(10, 10 + i * kRowHeight, 200, kRowHeight - 2)));
      content_->addSubview(controls_.back().get());
    }
    if (!pinned) {
      container_->setPinned(false);
      container_->setHeldOut(true);
    }
  }
  ~SidebarWorld() { mac::test::ResetAppKitForTesting(); }

  HalvexSidebarContainer* container() { return container_.get(); }
  HalvexSidebarContent* content() { return content_.get(); }
  NSWindow* window() { return window_.get(); }

 private:
  FakeShellSidebarDelegate delegate_;
  mac::Strong<NSWindow> window_;
  mac::Strong<HalvexSidebarContent> content_;
  mac::Strong<HalvexSidebarContainer> container_;
  std::vector<mac::Strong<NSButton>> controls_;
};

void BM_SidebarHitTest(benchmark::State& state) {
  base::test::TaskEnvironment task_environment;
  SidebarWorld world(state.range(0) != 0);
  int i = 0;
  int taken = 0;
  for (auto _ : state) {
    const NSPoint point{100, 15 + (i++ % kControls) * kRowHeight};
    taken += world.container()->takesPoint(point);
  }
  benchmark::DoNotOptimize(taken);
}
BENCHMARK(BM_SidebarHitTest)->ArgName("pinned")->Arg(1)->Arg(0);

// The toolbar's hit test across a strip of two 600-point pane bars, from
// the left edge to the right one, over buttons, pills and backgrounds.
void BM_ToolbarHitTest(benchmark::State& state) {
  base::test::TaskEnvironment task_environment;
  mac::test::ResetAppKitForTesting();
  FakeShellToolbarDelegate delegate;
  {
    ShellToolbarBridgeMac bridge(&delegate, DefaultShellToolbarPanelMakers());
    views::Widget widget;
    views::Widget::InitParams params;
    params.bounds = gfx::Rect(0, 0, 1200, 800);
    widget.Init(std::move(params));
    views::View* host = bridge.CreateHostView();
    widget.GetRootView()->AddChildView(std::unique_ptr<views::View>(host));
    host->SetBoundsRect(gfx::Rect(0, 0, 1200, 44));
    mac::Strong<NSWindow> window =
        mac::Make<NSWindow>(NSMakeRect(0, 0, 1200, 800));
    bridge.strip()->setFrame(NSMakeRect(0, 756, 1200, 44));
    window->contentView()->addSubview(bridge.strip());
    std::vector<ShellPaneBar> panes(2);
    for (int i = 0; i < 2; ++i) {
      panes[i].tab_id = i + 1;
      panes[i].rect = gfx::Rect(i * 600, 0, 600, 44);
      panes[i].address = u"example.com";
      panes[i].url = u"https://example.com/";
    }
    bridge.SetPanes(panes);
    int i = 0;
    int codes = 0;
    for (auto _ : state) {
      codes += bridge.HitTest(gfx::Point(i++ % 1200, 22));
    }
    benchmark::DoNotOptimize(codes);
  }
  mac::test::ResetAppKitForTesting();
}
BENCHMARK(BM_ToolbarHitTest);

void BM_SlideFrame(benchmark::State& state) {
  base::test::TaskEnvironment task_environment;
  SidebarWorld world(/*pinned=*/true);
  world.container()->setPinned(false);
  const NSSize content_size = world.content()->frame().size;
  bool out = true;
  int content_layouts = 0;
  for (auto _ : state) {
    world.container()->slide(out);
    world.window()->display();
    content_layouts += world.content()->frame().size != content_size;
    out = !out;
  }
  // The slide moves the panel only; the content keeps its size.
  state.counters["content_layouts"] = content_layouts;
}
BENCHMARK(BM_SlideFrame)->Unit(benchmark::kMicrosecond);

std::vector<ShellRow> BenchTabs(int count) {
  std::vector<ShellRow> tabs;
  for (int id = 1; id <= count; ++id) {
    ShellRow row;
    row.kind = kShellRowTab;
    row.tab_id = id;
    row.title = u"Page " + base::NumberToString16(id);
    row.url = u"https://p" + base::NumberToString16(id) + u".test/";
    row.active = id == 1;
    tabs.push_back(std::move(row));
  }
  return tabs;
}

// A window with the sidebar content showing `rows` tabs.
class RowsWorld {
 public:
  explicit RowsWorld(int rows) : tabs_(BenchTabs(rows)) {
    mac::test::ResetAppKitForTesting();
    window_ = mac::Make<NSWindow>(NSMakeRect(0, 0, 300, 800));
    content_ = mac::Make<HalvexSidebarContent>(&delegate_);
    content_->setFrame(NSMakeRect(0, 0, 280, 800));
    window_->contentView()->addSubview(content_.get());
    window_->display();
    content_->setEntryRows({}, tabs_);
    window_->display();
  }
  ~RowsWorld() {
    content_->removeFromSuperview();
    content_.reset();
    mac::test::ResetAppKitForTesting();
  }

  HalvexSidebarContent* content() { return content_.get(); }
  NSWindow* window() { return window_.get(); }
  std::vector<ShellRow>& tabs() { return tabs_; }

 private:
  FakeShellSidebarDelegate delegate_;
  mac::Strong<NSWindow> window_;
  mac::Strong<HalvexSidebarContent> content_;
  std::vector<ShellRow> tabs_;
};

void BM_SidebarPushEqual(benchmark::State& state) {
  base::test::TaskEnvironment task_environment;
  RowsWorld world(2000);
  const std::vector<ShellRow> same = world.tabs();
  const std::vector<ShellRow> no_entries;
  const int64_t allocations = halvex_bench::AllocationCount();
  for (auto _ : state) {
    world.content()->setEntryRows(no_entries, same);
  }
  state.counters["allocations"] = benchmark::Counter(
      static_cast<double>(halvex_bench::AllocationCount() - allocations),
      benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SidebarPushEqual)->Unit(benchmark::kMicrosecond);

// The comparison alone, as a plain vector comparison does it.
void BM_SidebarPushEqualVectorCompare(benchmark::State& state) {
  const std::vector<ShellRow> a = BenchTabs(2000);
  const std::vector<ShellRow> b = a;
  for (auto _ : state) {
    benchmark::DoNotOptimize(a == b);
  }
}
BENCHMARK(BM_SidebarPushEqualVectorCompare)->Unit(benchmark::kMicrosecond);

// Alternates two pushes, each either renaming one shown tab (in place) or
// adding a tab (a reload). The rows shown get their views at once; the
// window is not redisplayed.
void RunPushes(benchmark::State& state, bool reload) {
  base::test::TaskEnvironment task_environment;
  RowsWorld world(static_cast<int>(state.range(0)));
  std::vector<ShellRow> a = world.tabs();
  std::vector<ShellRow> b = a;
  if (reload) {
    b.push_back(BenchTabs(static_cast<int>(a.size()) + 1).back());
  } else {
    b[2].title = u"Renamed";
  }
  const std::vector<ShellRow> no_entries;
  const int64_t cells = world.content()->cellsConfigured();
  const int64_t reloads = world.content()->reloads();
  const int64_t allocations = halvex_bench::AllocationCount();
  bool flip = false;
  for (auto _ : state) {
    world.content()->setEntryRows(no_entries, flip ? a : b);
    flip = !flip;
  }
  state.counters["cells_configured"] = benchmark::Counter(
      static_cast<double>(world.content()->cellsConfigured() - cells),
      benchmark::Counter::kAvgIterations);
  state.counters["reloads"] = benchmark::Counter(
      static_cast<double>(world.content()->reloads() - reloads),
      benchmark::Counter::kAvgIterations);
  state.counters["allocations"] = benchmark::Counter(
      static_cast<double>(halvex_bench::AllocationCount() - allocations),
      benchmark::Counter::kAvgIterations);
}

void BM_SidebarPushInPlace(benchmark::State& state) {
  RunPushes(state, /*reload=*/false);
}
BENCHMARK(BM_SidebarPushInPlace)
    ->ArgName("rows")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMicrosecond);

void BM_SidebarPushReload(benchmark::State& state) {
  RunPushes(state, /*reload=*/true);
}
BENCHMARK(BM_SidebarPushReload)
    ->ArgName("rows")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMicrosecond);

// An equal map of 500 favicons: compared by shared pixels, never by value.
void BM_SidebarFaviconCompare(benchmark::State& state) {
  base::test::TaskEnvironment task_environment;
  RowsWorld world(10);
  std::map<std::string, gfx::Image> icons;
  for (int i = 0; i < 500; ++i) {
    icons["t:" + base::NumberToString(i)] = gfx::Image::CreateFromRGBA(
        16, 16, std::vector<uint8_t>(16 * 16 * 4, static_cast<uint8_t>(i)));
  }
  world.content()->setFavicons(icons);
  const std::map<std::string, gfx::Image> same = icons;
  for (auto _ : state) {
    world.content()->setFavicons(same);
  }
}
BENCHMARK(BM_SidebarFaviconCompare)->Unit(benchmark::kMicrosecond);

// 1,000 rows scrolled a page at a time, top to bottom and back.
void BM_SidebarScroll(benchmark::State& state) {
  base::test::TaskEnvironment task_environment;
  RowsWorld world(1000);
  NSClipView* clip = world.content()->scrollView()->contentView();
  const double page = clip->bounds().size.height;
  const double end = world.content()->outline()->frame().size.height;
  const int64_t cells = world.content()->cellsConfigured();
  double offset = 0;
  double step = page;
  for (auto _ : state) {
    offset += step;
    if (offset > end || offset < 0) {
      step = -step;
      offset += 2 * step;
    }
    clip->scrollToPoint({0, offset});
    world.window()->display();
  }
  state.counters["cells_made"] = benchmark::Counter(
      static_cast<double>(world.content()->cellsConfigured() - cells),
      benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SidebarScroll)->Unit(benchmark::kMicrosecond);

std::vector<ShellSpaceRow> BenchSpaces(int count) {
  std::vector<ShellSpaceRow> rows;
  for (int i = 0; i < count; ++i) {
    ShellSpaceRow row;
    row.id = "space-" + base::NumberToString(i);
    row.name = u"Space " + base::NumberToString16(i);
    row.icon = i % 3 == 0   ? "symbol:briefcase"
               : i % 3 == 1 ? "emoji:\u2615"
                            : "";
    row.color = i % 2 ? "cyan" : "amber";
    row.active = i == 0;
    rows.push_back(std::move(row));
  }
  return rows;
}

void BM_SpaceBarSetRows(benchmark::State& state) {
  base::test::TaskEnvironment task_environment;
  mac::test::ResetAppKitForTesting();
  {
    const std::vector<ShellSpaceRow> rows =
        BenchSpaces(static_cast<int>(state.range(0)));
    mac::Strong<HalvexSpaceBar> bar =
        mac::Make<HalvexSpaceBar>(NSMakeRect(0, 0, 280, 38));
    const int64_t allocations = halvex_bench::AllocationCount();
    for (auto _ : state) {
      bar->setRows(rows);
    }
    state.counters["allocations"] = benchmark::Counter(
        static_cast<double>(halvex_bench::AllocationCount() - allocations),
        benchmark::Counter::kAvgIterations);
  }
  mac::test::ResetAppKitForTesting();
}
BENCHMARK(BM_SpaceBarSetRows)
    ->ArgName("spaces")
    ->Arg(10)
    ->Arg(50)
    ->Arg(200)
    ->Unit(benchmark::kMicrosecond);

// The floor: copying the rows, as the content does when it keeps them.
void BM_SpaceBarRowsCopy(benchmark::State& state) {
  const std::vector<ShellSpaceRow> rows =
      BenchSpaces(static_cast<int>(state.range(0)));
  const int64_t allocations = halvex_bench::AllocationCount();
  for (auto _ : state) {
    std::vector<ShellSpaceRow> copy = rows;
    benchmark::DoNotOptimize(copy.data());
  }
  state.counters["allocations"] = benchmark::Counter(
      static_cast<double>(halvex_bench::AllocationCount() - allocations),
      benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SpaceBarRowsCopy)
    ->ArgName("spaces")
    ->Arg(10)
    ->Arg(50)
    ->Arg(200)
    ->Unit(benchmark::kMicrosecond);

// One layout of a sidebar showing 200 rows with the downloads line, the
// now-playing line, three notices and the private block.
void BM_SidebarLayout(benchmark::State& state) {
  base::test::TaskEnvironment task_environment;
  RowsWorld world(200);
  ShellDownloads downloads;
  ShellDownloadItem item;
  item.id = 1;
  item.name = u"report.pdf";
  downloads.items.push_back(item);
  world.content()->setDownloads(downloads);
  ShellNowPlaying page;
  page.tab_id = 1;
  page.title = u"Song";
  page.site = u"music.test";
  world.content()->setNowPlaying({page});
  ShellNotices notices;
  for (int i = 0; i < 3; ++i) {
    ShellNotice notice;
    notice.id = "n" + base::NumberToString(i);
    notice.title = u"Notice " + base::NumberToString16(i);
    notices.items.push_back(notice);
  }
  world.content()->setNotices(notices);
  ShellPrivateMode mode;
  mode.active = true;
  mode.note = u"Nothing here is kept after you clear it.";
  mode.reset = u"Clear Private Space";
  world.content()->setPrivateMode(mode);
  world.window()->display();
  for (auto _ : state) {
    world.content()->layout();
  }
}
BENCHMARK(BM_SidebarLayout)->Unit(benchmark::kMicrosecond);

// The pointer moving from row to row over 1,000 rows: the time per move,
// and the row views whose hover mark changed per move (at most two).
void BM_SidebarHover(benchmark::State& state) {
  base::test::TaskEnvironment task_environment;
  RowsWorld world(1000);
  HalvexSidebarOutline* outline = world.content()->outline();
  const NSInteger shown = 12;
  NSInteger row = 2;
  for (auto _ : state) {
    world.content()->setHoveredRow(row);
    row = row + 1 < 2 + shown ? row + 1 : 2;
  }
  auto marks = [outline] {
    std::vector<bool> hovered(outline->numberOfRows());
    outline->enumerateAvailableRowViewsUsingBlock(
        [&](NSTableRowView* view, NSInteger r) {
          auto* sidebar_view = dynamic_cast<HalvexSidebarRowView*>(view);
          hovered[r] = sidebar_view && sidebar_view->hovered();
        });
    return hovered;
  };
  constexpr int kSamples = 50;
  int64_t touched = 0;
  for (int i = 0; i < kSamples; ++i) {
    const std::vector<bool> before = marks();
    world.content()->setHoveredRow(row);
    row = row + 1 < 2 + shown ? row + 1 : 2;
    const std::vector<bool> after = marks();
    for (size_t r = 0; r < before.size(); ++r) {
      touched += before[r] != after[r];
    }
  }
  state.counters["row_views_touched"] = static_cast<double>(touched) / kSamples;
}
BENCHMARK(BM_SidebarHover)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace halvex

BENCHMARK_MAIN();

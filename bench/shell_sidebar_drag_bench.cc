// Benchmarks of dragging and sliding in the Mac sidebar: one validation of
// a tab dragged over lists of 200 and 2,000 rows (measuring the list and
// asking where the drop lands) beside DescribeSidebarDrop alone over the
// same drop list, the peek of a 1,000-row space built (with the heap it
// holds), one settle step of a running slide, and one scroll event of a
// captured swipe.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "base/test/task_environment.h"
#include "bench/allocation_counter.h"
#include "benchmark/benchmark.h"
#include "halvex/browser/ui/mac/shell_sidebar_content_mac.h"
#include "halvex/browser/ui/mac/test/fake_shell_sidebar_delegate.h"
#include "halvex/browser/window/shell_drag_payload.h"
#include "halvex/browser/window/shell_drop_targets.h"
#include "mac/appkit/ns_event.h"
#include "mac/appkit/ns_window.h"
#include "mac/test/drag_driver.h"
#include "mac/test/event_generator.h"

namespace halvex {
namespace {

ShellRow Tab(int id) {
  ShellRow row;
  row.kind = kShellRowTab;
  row.tab_id = id;
  row.title = u"Tab " + base::NumberToString16(id);
  row.url = u"https://t" + base::NumberToString16(id) + u".example/";
  return row;
}

ShellRow Entry(int id) {
  ShellRow row;
  row.kind = kShellRowEntry;
  row.entry_id = "e" + base::NumberToString(id);
  row.title = u"Favorite " + base::NumberToString16(id);
  row.url = u"https://f" + base::NumberToString16(id) + u".example/";
  return row;
}

// Half favorites, half tabs.
void RowsOf(int count,
            std::vector<ShellRow>* entries,
            std::vector<ShellRow>* tabs) {
  // The halves come from integer division, so 10 gives favorites e0 to e4 and tabs 1 to 5, and an
  // odd count yields one row fewer. Rows are appended, so a list that must hold only these has to
  // come in empty.
  for (int i = 0; i < count / 2; ++i) {
    entries->push_back(Entry(i));
    tabs->push_back(Tab(i + 1));
  }
}

class PeekDelegate : public FakeShellSidebarDelegate {
 public:
  // Returns a copy of the stored peek whatever index is asked for, so a caller pays for copying
  // all its rows as well as for using them.
  ShellSpacePeek BuildSpacePeek(size_t) override { return peek; }
  ShellSpacePeek peek;
};

// A sidebar in a window, its outline as tall as its rows.
class Sidebar {
 public:
  explicit Sidebar(int rows) {
    // AppKit's test state is reset before the first window is made, and again as the last step of
    // the destructor, so that no benchmark starts with what another left.
    mac::test::ResetAppKitForTesting();
    window_ = mac::Make<NSWindow>(NSMakeRect(0, 0, 400, 800));
    content_ = mac::Make<HalvexSidebarContent>(&delegate_);
    content_->setFrame(NSMakeRect(0, 0, 280, 800));
    window_->contentView()->addSubview(content_.get());
    std::vector<ShellSpaceRow> spaces(3);
    for (size_t i = 0; i < spaces.size(); ++i) {
      spaces[i].id = "s" + base::NumberToString(i);
      spaces[i].name = u"Space";
      // The middle of three spaces is active, which leaves a neighbor on either side: space 0 for
      // buildPeek(0) and space 2 for showPeek(2).
      spaces[i].active = i == 1;
    }
    content_->setSpaceRows(spaces);
    std::vector<ShellRow> entries;
    std::vector<ShellRow> tabs;
    RowsOf(rows, &entries, &tabs);
    content_->setEntryRows(entries, tabs);
    // Displays the window once during setup, with its rows in place, so that this first pass stays
    // out of the timed loops.
    window_->display();
  }
  ~Sidebar() {
    // The content leaves the window and is released first, while the window and the delegate it
    // was given still exist.
    content_->removeFromSuperview();
    content_.reset();
    window_.reset();
    // The drag mode is set through a free function rather than held by this object, so it is put
    // back to 0 here for the next benchmark in the process.
    SetShellDragMode(0);
    mac::test::ResetAppKitForTesting();
  }
  HalvexSidebarContent* content() { return content_.get(); }
  NSWindow* window() { return window_.get(); }
  PeekDelegate* delegate() { return &delegate_; }

 private:
  // Declared first and so destroyed last: the content gets this object's address in the
  // constructor and must not outlive it.
  PeekDelegate delegate_;
  mac::Strong<NSWindow> window_;
  mac::Strong<HalvexSidebarContent> content_;
};

void BM_SidebarDropValidation(benchmark::State& state) {
  // Comes before the sidebar so that it outlives it. Under mock time the clock moves only when
  // told to, so delayed tasks do not come due by themselves during the loop.
  base::test::TaskEnvironment task_environment{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  Sidebar sidebar(static_cast<int>(state.range(0)));
  HalvexSidebarOutline* outline = sidebar.content()->outline();
  NSMutableIndexSet dragged;
  // Drags the last row of the outline. The index is taken from the row count, so the outline must
  // hold at least one row.
  dragged.addIndex(outline->numberOfRows() - 1);
  mac::Strong<NSDraggingSession> session =
      outline->BeginDraggingRows(dragged, nullptr);
  mac::test::DragDriver drag(sidebar.window(), session.get());
  // The dragging location is in window coordinates, hence the conversion from the outline's own
  // point to a null view. It is set once, so every validation answers for the same spot.
  drag.info()->setDraggingLocation(
      outline->convertPointToView({100, 200}, nullptr));
  int64_t operations = 0;
  const int64_t allocations = halvex_bench::AllocationCount();
  for (auto _ : state) {
    // A null item with index -1 is how AppKit proposes a drop on the outline as a whole, so the
    // place has to come from the dragging location. Summing the results keeps each call's answer
    // in use.
    operations += sidebar.content()->outlineViewValidateDrop(
        outline, drag.info(), nullptr, -1);
  }
  state.counters["allocs_per_validation"] = benchmark::Counter(
      static_cast<double>(halvex_bench::AllocationCount() - allocations) /
      static_cast<double>(state.iterations()));
  benchmark::DoNotOptimize(operations);
  // Ends the drag while the window it runs in still exists.
  drag.Cancel();
}
BENCHMARK(BM_SidebarDropValidation)
    ->Arg(200)
    ->Arg(2000)
    ->Unit(benchmark::kMicrosecond);

void BM_DescribeSidebarDropAlone(benchmark::State& state) {
  ShellDropList list;
  const int rows = static_cast<int>(state.range(0));
  list.library_top = 30;
  for (int i = 0; i < rows; ++i) {
    ShellDropRow row;
    row.in_tabs = i >= rows / 2;
    // Tab rows start 30 lower than an unbroken list would put them, leaving room for the gap and
    // heading between the halves. With 200 rows, row 99 spans 3000 to 3030 and row 100 starts at
    // 3060.
    row.top = 30 + i * 30 + (row.in_tabs ? 30 : 0);
    row.height = 30;
    row.label = u"Row " + base::NumberToString16(i);
    list.rows.push_back(row);
  }
  // Must agree with the row tops above. For 200 rows the tabs part starts at 30 + 3000 + 8 = 3038
  // and its rows at 3038 + 22 = 3060, which is the top of row 100.
  list.tabs_top = 30 + rows / 2 * 30 + 8;
  list.tab_rows_top = list.tabs_top + 22;
  ShellDragSummary summary;
  summary.own_rows = true;
  summary.tabs = true;
  const int64_t allocations = halvex_bench::AllocationCount();
  for (auto _ : state) {
    // Taken as a height, 200 falls in row 5, which spans 180 to 210 and is in the library half for
    // both list sizes. What differs between the two runs is therefore the length of the list, not
    // the place of the drop.
    benchmark::DoNotOptimize(DescribeSidebarDrop(list, summary, 100, 200));
  }
  state.counters["allocs_per_call"] = benchmark::Counter(
      static_cast<double>(halvex_bench::AllocationCount() - allocations) /
      static_cast<double>(state.iterations()));
}
BENCHMARK(BM_DescribeSidebarDropAlone)
    ->Arg(200)
    ->Arg(2000)
    ->Unit(benchmark::kMicrosecond);

void BM_BuildPeekOf1000Rows(benchmark::State& state) {
  base::test::TaskEnvironment task_environment{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  // The sidebar itself stays small; the 500 favorites and 500 tabs go into the delegate's peek
  // instead.
  Sidebar sidebar(10);
  RowsOf(1000, &sidebar.delegate()->peek.entries,
         &sidebar.delegate()->peek.tabs);
  int64_t held = 0;
  for (auto _ : state) {
    // Read anew in each pass, after the previous peek has been released at the end of its scope,
    // so that the difference covers one peek only.
    const int64_t before = halvex_bench::LiveHeapBytes();
    mac::Strong<HalvexSidebarPeek> peek = sidebar.content()->buildPeek(0);
    // Counts what is still allocated once buildPeek has returned; memory used and freed while
    // building does not show. The largest pass is kept.
    held = std::max(held, halvex_bench::LiveHeapBytes() - before);
    benchmark::DoNotOptimize(peek.get());
  }
  state.counters["peak_heap_mb"] =
      benchmark::Counter(static_cast<double>(held) / (1024 * 1024));
}
BENCHMARK(BM_BuildPeekOf1000Rows)->Unit(benchmark::kMillisecond);

void BM_SettleStep(benchmark::State& state) {
  base::test::TaskEnvironment task_environment{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  Sidebar sidebar(200);
  HalvexSidebarContent* content = sidebar.content();
  // A settle that never reaches its end while measured.
  content->showPeek(2);
  // The distance is the full width of the content, 280, to the left, toward the peek of space 2.
  // The mock clock stands still in the loop, so no time passes between steps.
  content->settleTo(-280, false);
  for (auto _ : state) {
    content->settleStep();
  }
  content->endSlide();
}
BENCHMARK(BM_SettleStep)->Unit(benchmark::kMicrosecond);

void BM_HandleSwipeEvent(benchmark::State& state) {
  base::test::TaskEnvironment task_environment{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  Sidebar sidebar(200);
  HalvexSidebarContent* content = sidebar.content();
  auto event = [&](uint64_t phase, double dx) {
    mac::Strong<NSEvent> e =
        mac::Make<NSEvent>(NSEventTypeScrollWheel, base::TimeTicks::Now());
    e->set_scroll(dx, 0, true, true);
    e->set_phases(phase, 0);
    e->SetWindow(sidebar.window());
    e->set_screen_location(mac::test::EventGenerator::CenterOf(content));
    return e;
  };
  // The order matters: a swipe has to begin, then move by -10 to be captured, before the timed
  // events can stand for the middle of a running swipe.
  content->handleSwipe(event(NSEventPhaseBegan, 0).get());
  // Both events are made before the loop, so only their handling is timed.
  mac::Strong<NSEvent> left = event(NSEventPhaseChanged, -1);
  mac::Strong<NSEvent> right = event(NSEventPhaseChanged, 1);
  content->handleSwipe(event(NSEventPhaseChanged, -10).get());
  bool flip = false;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        content->handleSwipe(flip ? left.get() : right.get()));
    // Alternating keeps the swipe in place. The first timed event is +1, so the summed movement
    // goes from -10 to -9 and back, however many iterations run.
    flip = !flip;
  }
  // Cancels the swipe and ends the slide, so that neither is still running when the sidebar is
  // destroyed.
  content->handleSwipe(event(NSEventPhaseCancelled, 0).get());
  content->endSlide();
}
BENCHMARK(BM_HandleSwipeEvent)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace halvex

BENCHMARK_MAIN();

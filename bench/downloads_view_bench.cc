// The downloads list and the notices stack under updates. Figures:
// BM_DownloadsListReload/N: setDownloads while the list of N downloads is
//   open, one download's progress changing each time: microseconds and
//   heap allocations per update, and rows made after warm-up (0).
// BM_DownloadsListDisplay/N: the floor, one display of that list unchanged.
// BM_SummarizeDownloads/N: the summary of N downloads.
// BM_NoticesProgress: one of 50 notices changing its progress at each
//   update: microseconds per update and cards rebuilt (0).
// BM_NoticesRebuild/50: a new record of 50 notices each time.

#include <cstdint>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "base/strings/string_number_conversions.h"
#include "base/test/task_environment.h"
#include "benchmark/benchmark.h"
#include "halvex/browser/ui/mac/shell_downloads_line_mac.h"
#include "halvex/browser/ui/mac/shell_downloads_list_mac.h"
#include "halvex/browser/ui/mac/shell_notices_mac.h"
#include "halvex/browser/window/shell_view_delegates.h"
#include "mac/appkit/ns_window.h"

namespace halvex {
namespace {

// Every third item, starting with the first, has state 0 at 30 percent, and the others have state
// 2 at 100: 17 against 33 for a count of 50. The items are stored twice, in the flat list and in
// the one group, as separate copies.
ShellDownloads MakeDownloads(int count) {
  ShellDownloads downloads;
  ShellDownloadGroup group;
  group.id = "Default";
  group.name = u"Default";
  for (int i = 0; i < count; ++i) {
    ShellDownloadItem item;
    item.id = static_cast<uint64_t>(i + 1);
    item.name = u"download-" + base::NumberToString16(i) + u".zip";
    item.detail = u"12 MB / 40 MB";
    item.state = i % 3 == 0 ? 0 : 2;
    item.percent = i % 3 == 0 ? 30 : 100;
    group.items.push_back(item);
  }
  downloads.items = group.items;
  downloads.groups = {group};
  return downloads;
}

// Leaves the list open: the window is shown and holds the anchor before the presenter opens from
// it, and the downloads are set before that so the list opens filled.
struct OpenList {
  OpenList(int count) : downloads(MakeDownloads(count)) {
    window = mac::Make<NSWindow>(NSMakeRect(100, 100, 400, 800));
    window->makeKeyAndOrderFront(nullptr);
    anchor = mac::Make<NSView>(NSMakeRect(20, 20, 200, 30));
    window->contentView()->addSubview(anchor.get());
    presenter = mac::Make<HalvexDownloadsPresenter>();
    presenter->setDownloads(downloads);
    presenter->showFromView(anchor.get());
  }
  // First member, so it exists before the window and presenter and outlives them. With mock time
  // the clock does not advance by itself, so delayed tasks do not come due during a measured loop.
  base::test::TaskEnvironment task_environment{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  ShellDownloads downloads;
  mac::Strong<NSWindow> window;
  mac::Strong<NSView> anchor;
  mac::Strong<HalvexDownloadsPresenter> presenter;
};

void BM_DownloadsListReload(benchmark::State& state) {
  OpenList open(static_cast<int>(state.range(0)));
  ShellDownloads downloads = open.downloads;
  // Warm-up: the rows exist.
  open.presenter->setDownloads(downloads);
  // Rows made up to this point belong to the setup and are subtracted at the end.
  const int made = open.presenter->list()->rows_made();
  int percent = 0;
  const int64_t allocations_before = halvex_bench::AllocationCount();
  for (auto _ : state) {
    // Runs 1, 2 up to 99, then 0 again, so it never repeats the value before it. The first value
    // also differs from the 30 set by MakeDownloads.
    percent = (percent + 1) % 100;
    // Item 0 is one of those in state 0. Both copies are changed, since the flat list and the
    // group would otherwise disagree about the same download.
    downloads.items[0].percent = percent;
    downloads.groups[0].items[0].percent = percent;
    open.presenter->setDownloads(downloads);
  }
  const double updates = static_cast<double>(state.iterations());
  // The rate divides by the elapsed seconds and the inversion turns it over: 1,000 updates in 0.02
  // s give 0.001 / 0.02 = 0.05, inverted 20 microseconds per update.
  state.counters["us_per_update"] =
      benchmark::Counter(updates * 1e-6, benchmark::Counter::kIsRate |
                                             benchmark::Counter::kInvert);
  // Already divided by the updates, so it is a plain number and needs no averaging flag.
  state.counters["allocs_per_update"] =
      static_cast<double>(halvex_bench::AllocationCount() -
                          allocations_before) /
      updates;
  state.counters["rows_made"] = open.presenter->list()->rows_made() - made;
}
BENCHMARK(BM_DownloadsListReload)
    ->Arg(50)
    ->Arg(500)
    ->Unit(benchmark::kMicrosecond);

// Records the drawing of the open list without giving it new data, so the reload figure can be
// read against it.
void BM_DownloadsListDisplay(benchmark::State& state) {
  OpenList open(static_cast<int>(state.range(0)));
  NSView* view = open.presenter->list()->view();
  for (auto _ : state) {
    NSDisplayList list;
    // Recording has to end before the display list goes out of scope, as the graphics context is
    // given its address. A fresh list each time keeps the groups from piling up.
    NSGraphicsContext::BeginRecording(&list);
    view->Record(&list, 0);
    NSGraphicsContext::EndRecording();
    benchmark::DoNotOptimize(list.groups.size());
  }
}
BENCHMARK(BM_DownloadsListDisplay)
    ->Arg(50)
    ->Arg(500)
    ->Unit(benchmark::kMicrosecond);

// The record is built once outside the loop. Sizes 10 and 1,000 lie a factor of 100 apart, which
// shows whether the cost grows in step with the count.
void BM_SummarizeDownloads(benchmark::State& state) {
  const ShellDownloads downloads =
      MakeDownloads(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    DownloadsSummary summary = SummarizeDownloads(downloads);
    benchmark::DoNotOptimize(summary.text.data());
  }
}
BENCHMARK(BM_SummarizeDownloads)->Arg(10)->Arg(1000);

// Ids run from n0 upwards and depend only on the position, so a changed text or progress still
// belongs to the same notice. Each one carries a progress, a detail line and two buttons.
ShellNotices MakeNotices(int count) {
  ShellNotices notices;
  notices.expanded = true;
  for (int i = 0; i < count; ++i) {
    ShellNotice notice;
    notice.id = "n" + base::NumberToString(i);
    notice.text = u"A notice about something that happened, number " +
                  base::NumberToString16(i);
    notice.title = u"Notice";
    notice.progress = 0.5;
    notice.detail = u"5 of 10";
    notice.buttons = {{u"Open", u"", true, true}, {u"Later", u"", false, true}};
    notices.items.push_back(notice);
  }
  return notices;
}

void BM_NoticesProgress(benchmark::State& state) {
  base::test::TaskEnvironment task_environment{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  auto stack = mac::Make<HalvexNoticesStack>();
  ShellNotices notices = MakeNotices(50);
  stack->setNotices(notices);
  stack->layoutForWidth(260, 2000);
  // Taken after the first fill and layout, so the cards built there do not count as rebuilt.
  const int rebuilds = stack->rebuild_count();
  int step = 0;
  for (auto _ : state) {
    step = (step + 1) % 100;
    // Dividing by 100.0 keeps the fraction, so step 37 gives 0.37 and a detail of "37 of 100".
    // Text, title and buttons stay the same, which leaves progress and detail as the only
    // difference.
    notices.items[25].progress = step / 100.0;
    notices.items[25].detail = base::NumberToString16(step) + u" of 100";
    stack->setNotices(notices);
  }
  const double updates = static_cast<double>(state.iterations());
  state.counters["us_per_update"] =
      benchmark::Counter(updates * 1e-6, benchmark::Counter::kIsRate |
                                             benchmark::Counter::kInvert);
  state.counters["rebuilt_cards"] = stack->rebuild_count() - rebuilds;
}
BENCHMARK(BM_NoticesProgress)->Unit(benchmark::kMicrosecond);

// Changes the text of the first notice instead of its progress. Nothing is set before the loop, so
// the first iteration also brings in all the notices.
void BM_NoticesRebuild(benchmark::State& state) {
  base::test::TaskEnvironment task_environment{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  auto stack = mac::Make<HalvexNoticesStack>();
  ShellNotices notices = MakeNotices(static_cast<int>(state.range(0)));
  int step = 0;
  for (auto _ : state) {
    // The number keeps rising, so no text equals the one before it.
    notices.items[0].text = u"Changed " + base::NumberToString16(++step);
    stack->setNotices(notices);
    // Layout is timed here, unlike in BM_NoticesProgress, where it happens once before the loop.
    stack->layoutForWidth(260, 2000);
  }
}
BENCHMARK(BM_NoticesRebuild)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace halvex

BENCHMARK_MAIN();

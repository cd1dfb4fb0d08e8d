// The window's side of a right-click and of "Close Other Tabs".
//
// Menu state: BuildContextMenuState for a folder row of 2,000 favorites in
// a window whose Temporary Box holds 50 pages with long titles (Latin and
// East Asian) cut to the menu's 360 points, as on every right-click
// (counter "us_per_state"). Beside it, the cutting of those 50 titles alone,
// done afresh and through a cache of cut titles kept by the benchmark
// (counters "us_per_cut"): what a cache could save of each menu.
//
// Closing: CloseTabsOfRow (mode 0, the space's other tabs) on a strip of
// 500 tabs, the clicked tab in the middle (counter "ms_per_close").
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_sidebar_menu.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/test/shell_adapter_harness.h"
#include "url/gurl.h"

namespace halvex {
namespace {

// Measures building the menu state in a populated window, eliding long titles with and without a
// cache, and closing nearly a whole tab strip. The first and last run in a test window kept by a
// harness, which creates a space and adds background pages to it. Settle has to run after the
// pages are added and before timing, or work left over from loading them would be timed too.
// Titles and addresses are generated from an index, so they differ from one another. The two
// window benchmarks also check their result, so that a run that did not do its work is not taken
// for a fast one.
constexpr int kBoxPages = 50;
constexpr int kFolderEntries = 2000;
constexpr int kTabs = 500;

GURL Page(int n) {
  return GURL("https://p" + base::NumberToString(n) + ".test/" +
              std::string(120, 'x'));
}

// Odd n gives a Chinese title and even n a Latin one, with the number last to keep each text
// distinct. LongTitle(2) has 26 + 80 + 1 = 107 characters, LongTitle(1) 12 + 40 + 1 = 53.
std::u16string LongTitle(int n) {
  return (n % 2 ? u"一个很长的中文网页标题，" : u"A rather long page title, ") +
         std::u16string(n % 2 ? 40 : 80, n % 2 ? u'字' : u'w') +
         base::NumberToString16(n);
}

class Harness : public ShellAdapterHarness {
 public:
  Harness() {
    work_ = neighbours_->library()->CreateSpace(u"Work", "Default", "", "");
    adapter_ = CreateAdapterInNewWindow();
    adapter_->SetSpaceId(work_);
    env_->task_environment().RunUntilIdle();
  }

  content::WebContents* AddPage(const GURL& url) {
    std::unique_ptr<content::WebContents> page = content::WebContents::Create(
        content::WebContents::CreateParams(env_->profile()));
    // Set before the append, so that whatever reacts to the insertion already finds the space id
    // on the page.
    SetTabSpaceId(page.get(), work_);
    page->GetController().LoadURLWithParams(
        content::NavigationController::LoadURLParams(url));
    // The strip takes ownership in the next statement, so this pointer is good only while the tab
    // stays open.
    content::WebContents* raw = page.get();
    strip()->AppendWebContents(std::move(page), /*foreground=*/false);
    return raw;
  }

  TabStripModel* strip() { return adapter_->browser()->tab_strip_model(); }
  ShellWindow* window() { return adapter_->GetShellWindow(); }
  LibraryModel* library() { return neighbours_->library(); }
  const std::string& work() const { return work_; }
  void Settle() { env_->task_environment().RunUntilIdle(); }

 private:
  std::string work_;
  ShellBrowserWindow* adapter_ = nullptr;
};

void BM_BuildContextMenuState50BoxPages2000Entries(benchmark::State& state) {
  Harness harness;
  for (int i = 0; i < kBoxPages; ++i) {
    content::WebContents* page = harness.AddPage(Page(i));
    page->UpdateTitleForEntry(nullptr, LongTitle(i));
    SetTabInBox(page, true);
  }
  ShellRow folder;
  folder.kind = 2;
  folder.entry_id =
      harness.library()->AddFolder(harness.work(), u"Many", "", -1);
  for (int i = 0; i < kFolderEntries; ++i) {
    harness.library()->AddEntry(harness.work(),
                                u"Entry " + base::NumberToString16(i), Page(i),
                                folder.entry_id, -1);
  }
  harness.Settle();
  // Brings the rows up to date with the new entries before the loop, which should time the menu
  // state alone.
  harness.window()->UpdateSidebarRows();
  ShellMenuTarget target;
  target.kind = kMenuTargetRow;
  target.row = folder;
  size_t entries = 0;
  for (auto _ : state) {
    ShellContextMenuState menu_state =
        harness.window()->BuildContextMenuState(target);
    entries = menu_state.folder_entries;
    benchmark::DoNotOptimize(menu_state.box_pages.data());
  }
  if (entries != static_cast<size_t>(kFolderEntries)) {
    state.SkipWithError("the folder's favorites were not counted");
  }
  // An inverted rate in microseconds: 1,000 iterations in 0.5 s give 0.001 / 0.5 = 0.002, inverted
  // to 500.
  state.counters["us_per_state"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * 1e-6,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BuildContextMenuState50BoxPages2000Entries)
    ->Unit(benchmark::kMicrosecond);

void BM_BoxTitleCuts(benchmark::State& state) {
  const bool cached = state.range(0) != 0;
  std::vector<std::u16string> titles;
  for (int i = 0; i < kBoxPages; ++i) {
    titles.push_back(LongTitle(i));
  }
  // Bench-only: cut titles by their text, as a window could keep them.
  std::unordered_map<std::u16string, std::u16string> cache;
  for (auto _ : state) {
    for (const std::u16string& title : titles) {
      if (!cached) {
        benchmark::DoNotOptimize(ElideMenuTitle(title, kBoxPageTitleWidth));
        continue;
      }
      auto it = cache.find(title);
      // Misses happen only in the first pass, one for each of the 50 titles; later passes time the
      // lookup, which hashes and compares the whole text.
      if (it == cache.end()) {
        it = cache.emplace(title, ElideMenuTitle(title, kBoxPageTitleWidth))
                 .first;
      }
      benchmark::DoNotOptimize(it->second);
    }
  }
  // One iteration goes over all 50 titles, so the figure is for the set: 100 microseconds here
  // mean 2 per title.
  state.counters["us_per_cut"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * 1e-6,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BoxTitleCuts)
    ->ArgName("cached")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

void BM_CloseTabsOfRow500Tabs(benchmark::State& state) {
  // Closing uses up the strip, so each iteration needs a fresh window, built and destroyed while
  // the timer is paused.
  for (auto _ : state) {
    state.PauseTiming();
    auto harness = std::make_unique<Harness>();
    ShellRow row;
    for (int i = 0; i < kTabs; ++i) {
      content::WebContents* page = harness->AddPage(Page(i));
      if (i == kTabs / 2) {
        row.kind = 1;
        row.tab_id = ShellWindow::TabIdOf(page);
      }
    }
    harness->Settle();
    state.ResumeTiming();
    harness->window()->CloseTabsOfRow(row, 0);
    state.PauseTiming();
    // Counted without another Settle, so the tabs have to be gone from the strip by the time the
    // call returns.
    if (harness->strip()->count() > 2) {
      state.SkipWithError("the other tabs did not close");
    }
    harness.reset();
    state.ResumeTiming();
  }
  state.counters["ms_per_close"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * 1e-3,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// The iteration count is fixed because the library would otherwise repeat until enough timed work
// adds up, and each repeat opens 500 tabs off the clock.
BENCHMARK(BM_CloseTabsOfRow500Tabs)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
}  // namespace halvex

BENCHMARK_MAIN();

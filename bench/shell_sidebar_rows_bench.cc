// The sidebar rows of one space: BuildShellSidebarRows over 500 tabs (the
// first 250 opened from favorites, 50 splits among them) and 2,000
// favorites in nested folders, beside a naive build that finds each
// favorite's tab by scanning the whole strip (tabs x favorites). Reported
// per build: time, allocations and rows built.

#include <memory>
#include <string>
#include <vector>

#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/strings/string_number_conversions.h"
#include "base/test/task_environment.h"
#include "bench/allocation_counter.h"
#include "benchmark/benchmark.h"
#include "chrome/browser/lifetime/application_lifetime.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "chrome/browser/ui/browser_window.h"
#include "chrome/browser/ui/tabs/tab_interface.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/test/base/testing_profile.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/window/shell_sidebar_rows.h"
#include "halvex/browser/window/test/fake_shell_browser_window.h"
#include "url/gurl.h"

namespace halvex {
namespace {

// Times two ways of turning one space's library tree and tab strip into sidebar rows. World builds
// the space once and both benchmarks reach it through GetWorld, so they start from the same
// fixture. RunRowsBench repeats whichever build it is handed, counts the rows and averages the
// allocations. Tabs are tied to favorites by entry id, and the naive build matches on that id, not
// on the address.
constexpr int kTabs = 500;
constexpr int kFavorites = 2000;
constexpr int kSplits = 50;

class World {
 public:
  World() {
    CHECK(temp_.CreateUniqueTempDir());
    library_ = LibraryModel::CreateForTesting(temp_.GetPath());
    task_environment_.RunUntilIdle();
    space_ = library_->CreateSpace(u"Work", "Default", "", "");
    // 20 top-level folders, each holding 4 nested folders of 25 favorites.
    library_->BeginBatch();
    // Each folder is added inside the one before it, so a top-level folder starts a chain four
    // levels deep with 2000 / 80 = 25 favorites at each level: 20 x 4 x 25 = 2,000.
    for (int f = 0; f < 20; ++f) {
      std::string parent = library_->AddFolder(space_, u"f", "", -1);
      for (int depth = 0; depth < 4; ++depth) {
        parent = library_->AddFolder(space_, u"d", parent, -1);
        for (int i = 0; i < kFavorites / 80; ++i) {
          // n is both the entry's index in entries_ and the number in its address, so entries_[n]
          // is the favorite for Url(n).
          const int n = static_cast<int>(entries_.size());
          entries_.push_back(
              library_->AddEntry(space_, u"favorite", Url(n), parent, -1));
        }
      }
    }
    library_->EndBatch();
    browser_ = Browser::Create(
        Browser::CreateParams(&profile_, /*user_gesture=*/true));
    browser_->window()->Show();
    TabStripModel* tabs = browser_->tab_strip_model();
    for (int i = 0; i < kTabs; ++i) {
      content::WebContents* contents =
          chrome::AddTabAt(browser_, Url(i * 7), -1, /*foreground=*/true);
      SetTabSpaceId(contents, space_);
      // Tabs 0 to 249 are tied to every seventh favorite: tab 3 opens Url(21) and gets
      // entries_[21]. The highest index is 249 * 7 = 1,743, which must stay below the 2,000
      // entries if kTabs or the step changes.
      if (i < kTabs / 2) {
        SetTabEntryId(contents, entries_[i * 7]);
      }
    }
    // The split is made with the active tab, hence the activation first. The pairs run 0/1, 8/9
    // and so on to 392/393, so 32 lie among the tied tabs and 18 among the others.
    for (int s = 0; s < kSplits; ++s) {
      tabs->ActivateTabAt(s * 8);
      tabs->AddToNewSplit(s * 8 + 1);
    }
  }
  ~World() {
    chrome::CloseAllBrowsers();
    task_environment_.RunUntilIdle();
  }

  static GURL Url(int n) {
    return GURL("https://p" + base::NumberToString(n) + ".test/");
  }

  const LibraryModel& library() const { return *library_; }
  const std::string& space() const { return space_; }
  TabStripModel* tabs() { return browser_->tab_strip_model(); }

 private:
  // Members are destroyed in reverse order, so being first keeps the task environment alive until
  // the profile and the library are gone.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  base::ScopedTempDir temp_;
  TestingProfile profile_;
  FakeShellWindowFactory shell_windows_;
  std::unique_ptr<LibraryModel> library_;
  std::string space_;
  std::vector<std::string> entries_;
  Browser* browser_ = nullptr;
};

// Built on the first call, before a timed loop starts, and reused by later calls, so its cost
// stays out of the figures. It is never deleted.
World& GetWorld() {
  static World* world = new World();
  return *world;
}

gfx::Image NoIcon(const GURL&) {
  return gfx::Image();
}

// Counts a list and everything below it: one folder holding three favorites gives 1 + 3 = 4.
size_t CountRows(const std::vector<ShellRow>& rows) {
  size_t count = rows.size();
  for (const ShellRow& row : rows) {
    count += CountRows(row.children);
  }
  return count;
}

template <typename Build>
void RunRowsBench(benchmark::State& state, const Build& build) {
  size_t rows = 0;
  const int64_t before = halvex_bench::AllocationCount();
  for (auto _ : state) {
    // The result lives inside the loop, so freeing its rows is timed along with building and
    // counting them.
    ShellSidebarRows result = build();
    // Library rows are counted through their children, tab rows only at the top level.
    rows = CountRows(result.entries) + result.tabs.size();
    benchmark::DoNotOptimize(result);
  }
  state.counters["allocations"] = benchmark::Counter(
      static_cast<double>(halvex_bench::AllocationCount() - before) /
      static_cast<double>(state.iterations()));
  state.counters["rows"] = static_cast<double>(rows);
}

void BM_BuildShellSidebarRows(benchmark::State& state) {
  World& world = GetWorld();
  // Bound before the loop, so the callback's own allocation is not counted.
  const ShellFaviconLookup lookup = base::BindRepeating(&NoIcon);
  RunRowsBench(state, [&] {
    return BuildShellSidebarRows(world.library(), world.space(), world.tabs(),
                                 lookup, /*pair_splits=*/true);
  });
}
BENCHMARK(BM_BuildShellSidebarRows)->Unit(benchmark::kMicrosecond);

// The reference: each favorite scans the strip for its tab, then every tab
// not claimed becomes a row. Only the claims are built, no split folding.
ShellRow NaiveNode(const LibraryNode& node, TabStripModel* tabs) {
  ShellRow row;
  row.entry_id = node.id;
  row.title = node.title;
  row.kind = node.is_folder() ? 2 : 0;
  for (const LibraryNode& child : node.children) {
    row.children.push_back(NaiveNode(child, tabs));
  }
  if (node.is_entry()) {
    // Stops at the first tab with this id. The 1,750 favorites without a tab each read all 500
    // ids, 875,000 reads per build.
    for (int i = 0; i < tabs->count(); ++i) {
      if (GetTabEntryId(tabs->GetWebContentsAt(i)) == node.id) {
        row.tab_id = tabs->GetTabAtIndex(i)->GetHandle().raw_value();
        break;
      }
    }
  }
  return row;
}

void BM_NaiveClaimScan(benchmark::State& state) {
  World& world = GetWorld();
  TabStripModel* tabs = world.tabs();
  RunRowsBench(state, [&] {
    ShellSidebarRows result;
    for (const LibraryNode& node :
         world.library().GetSpaceNodes(world.space())) {
      result.entries.push_back(NaiveNode(node, tabs));
    }
    // A tab that carries an entry id gets no row of its own here; the 250 untied tabs do.
    for (int i = 0; i < tabs->count(); ++i) {
      if (!GetTabEntryId(tabs->GetWebContentsAt(i))) {
        ShellRow row;
        row.kind = 1;
        row.tab_id = tabs->GetTabAtIndex(i)->GetHandle().raw_value();
        result.tabs.push_back(row);
      }
    }
    return result;
  });
}
BENCHMARK(BM_NaiveClaimScan)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace halvex

BENCHMARK_MAIN();

// Moving sidebar rows in a shell window.
//
// A move of 1,000 rows: 1000 favorites refiled into a folder (counter
// "commits": the library changes it commits, which must be 1); 1000 tab
// rows moved to another space of the same browser; 500 tabs dropped into
// Open Tabs in reverse order.
//
// Nested rows: 500 selected rows over a tree of 5000 nodes (50 folders of
// 99 entries), 10 of the rows folders, filtered by the window (one
// node-to-path index per call) and, beside it, with a depth-first path
// search per row; counter "kept" must agree.
#include <benchmark/benchmark.h>

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/shell_row.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_favorites_tree.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/test/shell_adapter_harness.h"
#include "url/gurl.h"

namespace halvex {
namespace {

// Times moving and filtering many sidebar rows through one shell window. Harness makes two spaces
// and a window showing the first, and the benchmarks pass it rows that carry only a kind and an
// id. Setup and restoring run outside the timed part. NestedHarness adds a folder tree with a
// selection over it, which two benchmarks filter in different ways and report as the same counter,
// so a difference between them means the filters disagree.
GURL Page(int n) {
  return GURL("https://p" + base::NumberToString(n) + ".test/");
}

// Counts change notifications, so a move committed row by row would show up as many instead of
// one.
class CommitCounter : public LibraryModel::Observer {
 public:
  void OnLibraryChanged() override { ++commits; }
  int commits = 0;
};

class Harness : public ShellAdapterHarness {
 public:
  Harness() {
    work_ = library()->CreateSpace(u"Work", "Default", "", "");
    home_ = library()->CreateSpace(u"Home", "Default", "", "");
    adapter_ = CreateAdapterInNewWindow();
    window_ = adapter_->GetShellWindow();
    window_->SetBrowserSpace(adapter_, work_, true);
    env_->task_environment().RunUntilIdle();
  }
  ~Harness() override { CloseAllWindows(); }

  LibraryModel* library() { return neighbours_->library(); }
  TabStripModel* strip() { return adapter_->browser()->tab_strip_model(); }
  // `count` tab rows of Work.
  std::vector<ShellRow> OpenTabs(int count) {
    std::vector<ShellRow> rows;
    for (int i = 0; i < count; ++i) {
      // Opened in the background at the end of the strip, so the rows come out in strip order.
      content::WebContents* page =
          chrome::AddTabAt(adapter_->browser(), Page(i), -1, false);
      SetTabSpaceId(page, work_);
      ShellRow row;
      row.kind = kShellRowTab;
      row.tab_id = ShellWindow::TabIdOf(page);
      rows.push_back(row);
    }
    return rows;
  }

  std::string work_;
  std::string home_;
  ShellBrowserWindow* adapter_ = nullptr;
  ShellWindow* window_ = nullptr;
};

void BM_MoveEntries1000IntoFolder(benchmark::State& state) {
  Harness harness;
  LibraryModel* library = harness.library();
  int commits = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Each iteration gets its own folder and 1,000 favorites beside it at the top level, because
    // the move uses them up.
    const std::string folder =
        library->AddFolder(harness.work_, u"Into", "", -1);
    std::vector<ShellRow> rows;
    for (int i = 0; i < 1000; ++i) {
      ShellRow row;
      row.kind = kShellRowEntry;
      row.entry_id = library->AddEntry(harness.work_, u"f", Page(i), "", -1);
      rows.push_back(row);
    }
    CommitCounter counter;
    // Registered after the favorites are added, so the commits made while adding them are not
    // counted.
    library->AddObserver(&counter);
    state.ResumeTiming();
    harness.window_->MoveEntries(rows, folder, 0);
    state.PauseTiming();
    // The counter is a local of this iteration, so it has to leave the library before it goes out
    // of scope, and before the folder's removal makes another change.
    library->RemoveObserver(&counter);
    commits = counter.commits;
    library->RemoveNode(folder);
    state.ResumeTiming();
  }
  state.counters["commits"] = commits;
}
BENCHMARK(BM_MoveEntries1000IntoFolder)->Unit(benchmark::kMillisecond);

void BM_MoveRowsToSpace1000SameProfile(benchmark::State& state) {
  Harness harness;
  const std::vector<ShellRow> rows = harness.OpenTabs(1000);
  for (auto _ : state) {
    harness.window_->MoveRowsToSpace(rows, harness.home_);
    state.PauseTiming();
    // Puts the tabs back in Work, so the next iteration again moves them between spaces instead of
    // to where they already are.
    for (int i = 0; i < harness.strip()->count(); ++i) {
      SetTabSpaceId(harness.strip()->GetWebContentsAt(i), harness.work_);
    }
    state.ResumeTiming();
  }
  state.counters["rows"] = static_cast<double>(rows.size());
}
BENCHMARK(BM_MoveRowsToSpace1000SameProfile)->Unit(benchmark::kMillisecond);

void BM_MoveTabs500(benchmark::State& state) {
  Harness harness;
  const std::vector<ShellRow> rows = harness.OpenTabs(500);
  std::vector<int> reversed;
  // Handing over the ids last to first asks for the opposite of the order in which the tabs were
  // opened.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    reversed.push_back(it->tab_id);
  }
  for (auto _ : state) {
    harness.window_->MoveTabs(reversed, 0);
  }
  state.counters["tabs"] = static_cast<double>(reversed.size());
}
BENCHMARK(BM_MoveTabs500)->Unit(benchmark::kMillisecond);

// A library of 50 folders of 99 entries (5000 nodes) and 500 rows of it:
// 10 folders and 490 entries spread over all folders.
class NestedHarness : public Harness {
 public:
  NestedHarness() {
    LibraryModel* model = library();
    std::vector<std::string> folders;
    std::vector<std::string> entries;
    // One batch covers all 50 x (1 + 99) = 5,000 nodes, instead of a separate change for each.
    model->BeginBatch();
    for (int f = 0; f < 50; ++f) {
      folders.push_back(model->AddFolder(work_, u"d", "", -1));
      for (int e = 0; e < 99; ++e) {
        // Entry e of folder f lands at index f * 99 + e, which the row selection below relies on.
        entries.push_back(
            model->AddEntry(work_, u"e", Page(e), folders.back(), -1));
      }
    }
    model->EndBatch();
    for (int r = 0; r < 500; ++r) {
      ShellRow row;
      row.kind = r % 50 == 0 ? kShellRowFolder : kShellRowEntry;
      // Rows 0, 50 up to 450 take folders 0, 5 up to 45. Other rows take an entry of folder r %
      // 50: row 123 gives 23 * 99 + 24 = 2,301, entry 24 of folder 23. Folders 5, 10 up to 45 hold
      // ten selected entries each, so 90 of the 490 entries are nested in a selected folder and
      // 400 are not.
      row.entry_id =
          r % 50 == 0 ? folders[r / 10] : entries[(r % 50) * 99 + r % 99];
      rows_.push_back(row);
    }
  }
  std::vector<ShellRow> rows_;
};

void BM_DropNestedRows(benchmark::State& state) {
  NestedHarness harness;
  size_t kept = 0;
  for (auto _ : state) {
    kept = harness.window_->DropNestedRows(harness.work_, harness.rows_).size();
  }
  state.counters["kept"] = static_cast<double>(kept);
}
BENCHMARK(BM_DropNestedRows)->Unit(benchmark::kMicrosecond);

// The same filter with a depth-first path search per row.
void BM_DropNestedRowsPerRowSearch(benchmark::State& state) {
  NestedHarness harness;
  const std::vector<LibraryNode>& tree =
      harness.library()->GetSpaceNodes(harness.work_);
  size_t kept = 0;
  for (auto _ : state) {
    // The views point into the ids of rows_, which outlives the set and is not changed here.
    std::set<std::string_view> folders;
    // All selected folders are gathered first because a nested row can come before its folder: row
    // 5 is an entry of folder 5, whose own row is 50.
    for (const ShellRow& row : harness.rows_) {
      if (row.kind == kShellRowFolder) {
        folders.insert(row.entry_id);
      }
    }
    std::vector<ShellRow> result;
    std::vector<const LibraryNode*> path;
    for (const ShellRow& row : harness.rows_) {
      // The vector is reused to save allocations, so the previous row's path has to be cleared.
      path.clear();
      bool inside = false;
      // A row whose id is not in the tree leaves inside false and is kept.
      if (FindNodePath(tree, row.entry_id, path)) {
        for (const LibraryNode* folder : path) {
          inside = inside || folders.contains(folder->id);
        }
      }
      if (!inside) {
        result.push_back(row);
      }
    }
    kept = result.size();
    benchmark::DoNotOptimize(result);
  }
  state.counters["kept"] = static_cast<double>(kept);
}
BENCHMARK(BM_DropNestedRowsPerRowSearch)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace halvex

BENCHMARK_MAIN();

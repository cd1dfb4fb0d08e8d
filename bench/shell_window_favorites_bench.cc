// Favorites actions of a shell window on large spaces.
//
// Saving open tabs: a window whose browser holds 500 tabs of its space
// saves them all into a new folder (SaveOpenTabsToFolder); counter
// "library_changes" is the number of committed library changes, each of
// which requests one save and one notification (it must be 1).
//
// Removing a folder: a folder of 2,000 favorites, 500 of them tied to open
// tabs, is removed from its row; the tabs stay open, unlinked (counter
// "unlinked", which must be 500) and the library commits once
// ("library_changes").
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/shell_row.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/test/shell_adapter_harness.h"
#include "url/gurl.h"

namespace halvex {
namespace {

GURL Page(int n) {
  return GURL("https://p" + base::NumberToString(n) + ".test/");
}

class ChangeCounter : public LibraryModel::Observer {
 public:
  void OnLibraryChanged() override { ++count; }
  int count = 0;
};

// A window showing the Work space, with `tabs` pages of it open.
class Harness : public ShellAdapterHarness {
 public:
  explicit Harness(int tabs) {
    LibraryModel* library = neighbours_->library();
    work_ = library->CreateSpace(u"Work", "Default", "", "");
    adapter_ = CreateAdapterInNewWindow();
    adapter_->SetSpaceId(work_);
    for (int i = 0; i < tabs; ++i) {
      content::WebContents* page =
          chrome::AddTabAt(adapter_->browser(), Page(i), -1,
                           /*foreground=*/false);
      SetTabSpaceId(page, work_);
      pages_.push_back(page);
    }
    env_->task_environment().RunUntilIdle();
    library->AddObserver(&changes_);
  }
  ~Harness() override { library()->RemoveObserver(&changes_); }

  LibraryModel* library() { return neighbours_->library(); }
  ShellWindow* window() { return adapter_->GetShellWindow(); }
  TabStripModel* tabs() { return adapter_->browser()->tab_strip_model(); }
  const std::string& work() const { return work_; }
  content::WebContents* page(int i) { return pages_[i]; }
  int changes() const { return changes_.count; }
  int LinkedTabs() {
    int linked = 0;
    for (int i = 0; i < tabs()->count(); ++i) {
      linked += GetTabEntryId(tabs()->GetWebContentsAt(i)) ? 1 : 0;
    }
    return linked;
  }

 private:
  std::string work_;
  ShellBrowserWindow* adapter_ = nullptr;
  std::vector<content::WebContents*> pages_;
  ChangeCounter changes_;
};

void BM_SaveOpenTabsToFolder(benchmark::State& state) {
  const int tab_count = static_cast<int>(state.range(0));
  int changes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto harness = std::make_unique<Harness>(tab_count);
    state.ResumeTiming();
    benchmark::DoNotOptimize(harness->window()->SaveOpenTabsToFolder());
    state.PauseTiming();
    changes = harness->changes();
    harness.reset();
    state.ResumeTiming();
  }
  state.counters["tabs"] = tab_count;
  state.counters["library_changes"] = changes;
}
BENCHMARK(BM_SaveOpenTabsToFolder)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_RemoveFolderWithLinkedTabs(benchmark::State& state) {
  constexpr int kEntries = 2000;
  constexpr int kLinkedTabs = 500;
  int changes = 0;
  int unlinked = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto harness = std::make_unique<Harness>(kLinkedTabs);
    LibraryModel* library = harness->library();
    library->BeginBatch();
    const std::string folder =
        library->AddFolder(harness->work(), u"Big", "", -1);
    for (int i = 0; i < kEntries; ++i) {
      const std::string entry =
          library->AddEntry(harness->work(), u"Page", Page(i), folder, -1);
      // Every fourth favorite is open in a tab.
      if (i % 4 == 0) {
        SetTabEntryId(harness->page(i / 4), entry);
      }
    }
    library->EndBatch();
    const int changes_before = harness->changes();
    const int linked_before = harness->LinkedTabs();
    ShellRow row;
    row.kind = 2;
    row.entry_id = folder;
    state.ResumeTiming();
    harness->window()->RemoveFromFavorites(row);
    state.PauseTiming();
    changes = harness->changes() - changes_before;
    unlinked = linked_before - harness->LinkedTabs();
    harness.reset();
    state.ResumeTiming();
  }
  state.counters["entries"] = kEntries;
  state.counters["unlinked"] = unlinked;
  state.counters["library_changes"] = changes;
}
BENCHMARK(BM_RemoveFolderWithLinkedTabs)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex

BENCHMARK_MAIN();

// The favorites and lab page handlers on large data.
//
// Favorites snapshot: GetSnapshot of a library of 10,000 favorites (100
// folders of 100) in one space; counter "nodes" is the number of records
// in the reply (10,100), "allocations" the heap allocations per snapshot.
//
// Favorites move: Move of 500 ids of the same space to index 0 of its top
// level; "allocations" per move, "library_changes" the committed library
// changes of one move (it must be 1).
//
// Lab recent visits: GetRecentVisits(50) on a History file of 100,000
// visits of 20,000 addresses, from the call until the reply; counter
// "visits" is the length of the reply (50).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "base/files/scoped_temp_dir.h"
#include "base/run_loop.h"
#include "base/strings/string_number_conversions.h"
#include "base/test/task_environment.h"
#include "bench/allocation_counter.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "components/history/core/browser/history_service.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/ui/webui/favorites/favorites_page_handler.h"
#include "halvex/browser/ui/webui/lab/lab_page_handler.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/test/shell_adapter_harness.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "sql/database.h"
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

class NullFavoritesPage : public favorites::mojom::Page {
 public:
  void OnChanged() override {}
};

size_t CountRecords(const std::vector<favorites::mojom::NodePtr>& nodes) {
  size_t count = nodes.size();
  for (const auto& node : nodes) {
    count += CountRecords(node->children);
  }
  return count;
}

// A shell window showing the Work space with the favorites page in a tab
// and `folders` folders of `per_folder` favorites.
class FavoritesHarness : public ShellAdapterHarness {
 public:
  FavoritesHarness(int folders, int per_folder) {
    LibraryModel* library = neighbours_->library();
    work_ = library->CreateSpace(u"Work", "Default", "", "");
    ShellBrowserWindow* adapter = CreateAdapterInNewWindow();
    adapter->SetSpaceId(work_);
    content::WebContents* page =
        chrome::AddTabAt(adapter->browser(), GURL("https://page.test/"), -1,
                         /*foreground=*/true);
    library->BeginBatch();
    for (int f = 0; f < folders; ++f) {
      const std::string folder = library->AddFolder(work_, u"Folder", "", -1);
      for (int i = 0; i < per_folder; ++i) {
        library->AddEntry(work_, u"Page", Page(f * per_folder + i), folder, -1);
      }
      top_.push_back(folder);
    }
    library->EndBatch();
    env_->task_environment().RunUntilIdle();
    handler_ = std::make_unique<FavoritesPageHandler>(
        page, library, page_receiver_.BindNewPipeAndPassRemote(),
        remote_.BindNewPipeAndPassReceiver());
    library->AddObserver(&changes_);
  }
  ~FavoritesHarness() override {
    neighbours_->library()->RemoveObserver(&changes_);
    handler_.reset();
  }

  FavoritesPageHandler& handler() { return *handler_; }
  const std::string& work() const { return work_; }
  const std::vector<std::string>& top() const { return top_; }
  int changes() const { return changes_.count; }
  void RunUntilIdle() { env_->task_environment().RunUntilIdle(); }

 private:
  std::string work_;
  std::vector<std::string> top_;
  ChangeCounter changes_;
  NullFavoritesPage page_;
  mojo::Receiver<favorites::mojom::Page> page_receiver_{&page_};
  mojo::Remote<favorites::mojom::PageHandler> remote_;
  std::unique_ptr<FavoritesPageHandler> handler_;
};

void BM_FavoritesSnapshot(benchmark::State& state) {
  FavoritesHarness harness(100, 100);
  size_t nodes = 0;
  int64_t allocations = 0;
  for (auto _ : state) {
    const int64_t before = halvex_bench::AllocationCount();
    harness.handler().GetSnapshot(base::BindOnce(
        [](size_t* nodes, favorites::mojom::SnapshotPtr s) {
          *nodes = CountRecords(s->spaces[0]->nodes);
        },
        &nodes));
    allocations = halvex_bench::AllocationCount() - before;
  }
  state.counters["nodes"] = static_cast<double>(nodes);
  state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_FavoritesSnapshot)->Unit(benchmark::kMillisecond);

void BM_FavoritesMove500(benchmark::State& state) {
  int64_t allocations = 0;
  int changes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // 500 folders of 2 favorites, the last 500 top-level ids moved first.
    auto harness = std::make_unique<FavoritesHarness>(1000, 2);
    std::vector<std::string> ids(harness->top().end() - 500,
                                 harness->top().end());
    const int changes_before = harness->changes();
    const int64_t before = halvex_bench::AllocationCount();
    state.ResumeTiming();
    harness->handler().Move(
        ids, harness->work(), "", 0,
        base::BindOnce([](bool moved) { benchmark::DoNotOptimize(moved); }));
    state.PauseTiming();
    allocations = halvex_bench::AllocationCount() - before;
    changes = harness->changes() - changes_before;
    harness.reset();
    state.ResumeTiming();
  }
  state.counters["allocations"] = static_cast<double>(allocations);
  state.counters["library_changes"] = changes;
}
BENCHMARK(BM_FavoritesMove500)->Unit(benchmark::kMicrosecond);

class NullLabPage : public lab::mojom::Page {
 public:
  void OnLibraryChanged(lab::mojom::LibrarySummaryPtr) override {}
  void OnVisitsChanged(std::vector<lab::mojom::VisitPtr>) override {}
};

void BM_LabRecentVisits(benchmark::State& state) {
  constexpr int kVisits = 100000;
  constexpr int kAddresses = 20000;
  base::test::TaskEnvironment env;
  base::ScopedTempDir dir;
  CHECK(dir.CreateUniqueTempDir());
  {
    // The tables as the service makes them, then filled in one
    // transaction.
    auto made = std::make_unique<history::HistoryService>(dir.GetPath());
    base::RunLoop flushed;
    made->FlushForTesting(flushed.QuitClosure());
    flushed.Run();
    made.reset();
    env.RunUntilIdle();
    sql::Database db;
    CHECK(db.Open(dir.GetPath().Append(history::kHistoryFilename)));
    CHECK(db.BeginTransaction());
    for (int i = 1; i <= kAddresses; ++i) {
      CHECK(db.Execute("INSERT INTO urls(id, url, title, visit_count) VALUES(" +
                       base::NumberToString(i) + ", '" + Page(i).spec() +
                       "', 'Page " + base::NumberToString(i) + "', 5)"));
    }
    for (int v = 1; v <= kVisits; ++v) {
      CHECK(db.Execute(
          "INSERT INTO visits(id, url, visit_time) VALUES(" +
          base::NumberToString(v) + ", " +
          base::NumberToString(1 + v % kAddresses) + ", " +
          base::NumberToString(int64_t{1700000000000000} + v * 1000000ll) +
          ")"));
    }
    CHECK(db.CommitTransaction());
  }
  history::HistoryService history(dir.GetPath());
  NullLabPage page;
  mojo::Receiver<lab::mojom::Page> page_receiver(&page);
  mojo::Remote<lab::mojom::PageHandler> remote;
  LabPageHandler handler(dir.GetPath(), &history, nullptr,
                         page_receiver.BindNewPipeAndPassRemote(),
                         remote.BindNewPipeAndPassReceiver());
  size_t visits = 0;
  for (auto _ : state) {
    base::RunLoop replied;
    handler.GetRecentVisits(LabPageHandler::kMaxRecentVisits,
                            base::BindOnce(
                                [](size_t* visits, base::OnceClosure done,
                                   std::vector<lab::mojom::VisitPtr> got) {
                                  *visits = got.size();
                                  std::move(done).Run();
                                },
                                &visits, replied.QuitClosure()));
    replied.Run();
  }
  state.counters["visits"] = static_cast<double>(visits);
}
BENCHMARK(BM_LabRecentVisits)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex

BENCHMARK_MAIN();

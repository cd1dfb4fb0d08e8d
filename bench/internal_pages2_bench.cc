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
//
// Footprints snapshot: GetSnapshot over a History file of 100,000 visits
// and 2,000 downloads, from the call until the reply is encoded as the
// page receives it: the history query, the records and the encoding.
// Counters: "visits" and "downloads" of the reply, "bytes" of the encoded
// reply, "peak_rss_mb" the process's peak resident size afterwards.
// Footprints plain select: the same visit rows read with one SQL select,
// for comparison.
//
// Footprints burst: 10,000 history notifications at once, then until
// everything settled; "queries" is the visit queries the handler ran (at
// most 2), "pushes" the snapshots it sent (1).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/run_loop.h"
#include "base/strings/string_number_conversions.h"
#include "base/test/task_environment.h"
#include "bench/allocation_counter.h"
#include "chrome/browser/history/history_service_factory.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "components/download/public/common/test/fake_download_item.h"
#include "components/history/core/browser/history_service.h"
#include "content/public/browser/download_manager.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/ui/webui/favorites/favorites_page_handler.h"
#include "halvex/browser/ui/webui/footprints/footprints_page_handler.h"
#include "halvex/browser/ui/webui/lab/lab_page_handler.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/test/shell_adapter_harness.h"
#include "mojo/public/cpp/bindings/lib/generated_support.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "sql/database.h"
#include "sql/statement.h"
#include "url/gurl.h"

namespace halvex {
namespace {

// Times the page handlers on large data and reports sizes, allocations or call counts beside the
// times. The harnesses and the lab benchmark fill a library or a History file outside the timed
// part, then the loops call the handler's C++ methods directly, while a null or counting page sits
// at the far end of the mojo pipe. Favorites replies are read straight after the call, whereas
// history replies are awaited with a run loop. Results travel back through pointers to locals that
// each iteration overwrites, so apart from the peak memory figure the counters describe the last
// iteration, not a sum or an average.
GURL Page(int n) {
  return GURL("https://p" + base::NumberToString(n) + ".test/");
}

// Counts every notification it gets, so callers take the difference of two readings to isolate one
// operation.
class ChangeCounter : public LibraryModel::Observer {
 public:
  void OnLibraryChanged() override { ++count; }
  int count = 0;
};

class NullFavoritesPage : public favorites::mojom::Page {
 public:
  void OnChanged() override {}
};

// Counts folders and entries alike by adding each list's length on the way down. For 100 folders
// of 100 the outer call starts at 100 and each folder adds 100 more, since an entry's own child
// list is empty, which gives 10,100.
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
    // The batch spans both loops, so the whole population sits between one BeginBatch and its
    // matching EndBatch.
    library->BeginBatch();
    for (int f = 0; f < folders; ++f) {
      const std::string folder = library->AddFolder(work_, u"Folder", "", -1);
      for (int i = 0; i < per_folder; ++i) {
        // The number keeps every address distinct across folders: with 100 per folder, folder 2
        // and item 5 give page 205.
        library->AddEntry(work_, u"Page", Page(f * per_folder + i), folder, -1);
      }
      // Ids are kept in creation order; the move benchmark takes its ids from the tail of this
      // list.
      top_.push_back(folder);
    }
    library->EndBatch();
    // Runs the tasks left over from building the library and the tab before the handler exists, so
    // they don't fall into a measurement.
    env_->task_environment().RunUntilIdle();
    handler_ = std::make_unique<FavoritesPageHandler>(
        page, library, page_receiver_.BindNewPipeAndPassRemote(),
        remote_.BindNewPipeAndPassReceiver());
    // Registered only after the population, so the counter starts at zero for the finished
    // library.
    library->AddObserver(&changes_);
  }
  ~FavoritesHarness() override {
    // The library belongs to the base harness and outlives this class's members, so the observer
    // has to be removed before changes_ is destroyed.
    neighbours_->library()->RemoveObserver(&changes_);
    // The handler goes first, while the page, the pipe ends and the library it was given still
    // exist.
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
  // Holds a pointer to page_, which must therefore stay declared above it, so that it is
  // constructed earlier and destroyed later.
  mojo::Receiver<favorites::mojom::Page> page_receiver_{&page_};
  mojo::Remote<favorites::mojom::PageHandler> remote_;
  std::unique_ptr<FavoritesPageHandler> handler_;
};

void BM_FavoritesSnapshot(benchmark::State& state) {
  // Built once for all iterations, which is possible because taking a snapshot leaves the library
  // as it was.
  FavoritesHarness harness(100, 100);
  size_t nodes = 0;
  int64_t allocations = 0;
  for (auto _ : state) {
    const int64_t before = halvex_bench::AllocationCount();
    // No run loop follows, so the node count and the allocation difference rely on the callback
    // running inside this call. The allocations include binding the callback as well as building
    // the reply.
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
    // A move changes the library, so each iteration needs a new one; building it takes far longer
    // than the move and is kept off the clock.
    state.PauseTiming();
    // 500 folders of 2 favorites, the last 500 top-level ids moved first.
    auto harness = std::make_unique<FavoritesHarness>(1000, 2);
    // Of the 1,000 top-level folders these are the ids at positions 500 to 999, so moving them to
    // index 0 carries them past the other 500.
    std::vector<std::string> ids(harness->top().end() - 500,
                                 harness->top().end());
    // Both baselines are read after the harness and the id list exist, so neither building them
    // nor copying the ids counts towards the move.
    const int changes_before = harness->changes();
    const int64_t before = halvex_bench::AllocationCount();
    state.ResumeTiming();
    harness->handler().Move(
        ids, harness->work(), "", 0,
        base::BindOnce([](bool moved) { benchmark::DoNotOptimize(moved); }));
    state.PauseTiming();
    allocations = halvex_bench::AllocationCount() - before;
    changes = harness->changes() - changes_before;
    // Destroying the library is also kept off the clock; the harness is held by pointer so that
    // this can happen at a chosen point.
    harness.reset();
    // The timer must be running again when the iteration ends, because the benchmark loop stops it
    // itself after the last one.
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
    // Waits for the service's pending work, so that the tables are there before a second
    // connection inserts into them.
    made->FlushForTesting(flushed.QuitClosure());
    flushed.Run();
    // The service is destroyed and its remaining tasks are run before the file is opened directly,
    // so the two don't hold it at the same time.
    made.reset();
    env.RunUntilIdle();
    sql::Database db;
    CHECK(db.Open(dir.GetPath().Append(history::kHistoryFilename)));
    // A single transaction spares a commit for each of the 120,000 inserts.
    CHECK(db.BeginTransaction());
    for (int i = 1; i <= kAddresses; ++i) {
      CHECK(db.Execute("INSERT INTO urls(id, url, title, visit_count) VALUES(" +
                       base::NumberToString(i) + ", '" + Page(i).spec() +
                       "', 'Page " + base::NumberToString(i) + "', 5)"));
    }
    // Visit v goes to address 1 + v % 20000: visit 1 to address 2, visit 20,000 to address 1. Each
    // address thus gets exactly five visits, which agrees with the visit_count of 5 written above.
    // Times rise by 1,000,000 microseconds, one second, per visit, so the highest ids are the
    // newest.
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
  // A second service over the filled file; the direct connection was closed at the end of the
  // block above.
  history::HistoryService history(dir.GetPath());
  NullLabPage page;
  mojo::Receiver<lab::mojom::Page> page_receiver(&page);
  mojo::Remote<lab::mojom::PageHandler> remote;
  LabPageHandler handler(dir.GetPath(), &history, nullptr,
                         page_receiver.BindNewPipeAndPassRemote(),
                         remote.BindNewPipeAndPassReceiver());
  size_t visits = 0;
  for (auto _ : state) {
    // A RunLoop can run only once, so each iteration needs its own.
    base::RunLoop replied;
    handler.GetRecentVisits(LabPageHandler::kMaxRecentVisits,
                            base::BindOnce(
                                [](size_t* visits, base::OnceClosure done,
                                   std::vector<lab::mojom::VisitPtr> got) {
                                  *visits = got.size();
                                  // Quits the loop only after the size is stored, so the wait ends
                                  // with the result in place.
                                  std::move(done).Run();
                                },
                                &visits, replied.QuitClosure()));
    replied.Run();
  }
  state.counters["visits"] = static_cast<double>(visits);
}
BENCHMARK(BM_LabRecentVisits)->Unit(benchmark::kMillisecond);

// Each push travels through the mojo pipe, so it is counted only once the task environment has run
// the delivery.
class CountingFootprintsPage : public footprints::mojom::Page {
 public:
  void OnChanged(footprints::mojom::SnapshotPtr) override { ++pushes; }
  int pushes = 0;
};

// The peak resident size of the process so far, in MB.
double PeakRssMb() {
  std::string status;
  // Without a readable status file the result is 0 rather than a failure.
  if (!base::ReadFileToString(base::FilePath("/proc/self/status"), &status)) {
    return 0;
  }
  // This is the high-water mark of the whole process, so it also covers the setup and any
  // benchmark that ran earlier.
  const size_t at = status.find("VmHWM:");
  // Skips the six characters of the label; strtod then passes over the blanks and stops at the
  // unit. The value is in kB, so 204800 becomes 200.
  return at == std::string::npos
             ? 0
             : std::strtod(status.c_str() + at + 6, nullptr) / 1024.0;
}

// A profile whose History file holds `visits` visits of `visits / 5`
// addresses within the last days, and `downloads` finished downloads.
class FootprintsHarness : public ShellAdapterHarness {
 public:
  FootprintsHarness(int visits, int downloads) {
    Profile* profile = env_->profile();
    history_ = HistoryServiceFactory::GetForProfile(
        profile, ServiceAccessType::EXPLICIT_ACCESS);
    base::RunLoop flushed;
    history_->FlushForTesting(flushed.QuitClosure());
    // The tables must exist before the inserts below. Unlike in the lab benchmark the service
    // stays alive, as it belongs to the profile.
    flushed.Run();
    // Rows written beside the service, in one transaction.
    sql::Database db;
    CHECK(db.Open(profile->GetPath().Append(history::kHistoryFilename)));
    CHECK(db.BeginTransaction());
    // At least one address, because fewer than five visits would give 0 and the modulo below would
    // divide by zero. 100,000 visits give 20,000 addresses.
    const int addresses = std::max(1, visits / 5);
    for (int i = 1; i <= addresses; ++i) {
      CHECK(db.Execute("INSERT INTO urls(id, url, title, visit_count) VALUES(" +
                       base::NumberToString(i) + ", '" + Page(i).spec() +
                       "', 'Page " + base::NumberToString(i) + "', 5)"));
    }
    const int64_t now_us =
        (base::Time::Now() - base::Time::UnixEpoch()).InMicroseconds();
    // Visit v lies v times 20 seconds in the past, so here the lowest id is the newest, and
    // 100,000 visits reach back about 23 days. The product is computed in 64 bits because a 32-bit
    // int would overflow from v = 108 on.
    for (int v = 1; v <= visits; ++v) {
      CHECK(db.Execute(
          "INSERT INTO visits(id, url, visit_time, transition) VALUES(" +
          base::NumberToString(v) + ", " +
          base::NumberToString(1 + v % addresses) + ", " +
          base::NumberToString(now_us - int64_t{v} * 20000000) +
          ", 805306368)"));
    }
    CHECK(db.CommitTransaction());
    // Closes the direct connection before the handler is created and starts to read.
    db.Close();
    content::DownloadManager* manager =
        content::DownloadManager::GetForBrowserContext(profile);
    for (int d = 0; d < downloads; ++d) {
      auto item = std::make_unique<download::test::FakeDownloadItem>(
          manager->GetNextId());
      item->state = download::DownloadItem::COMPLETE;
      // Downloads start one minute apart, the first one now; 2,000 of them span a little over 33
      // hours.
      item->start_time = base::Time::Now() - base::Minutes(d);
      item->url_chain = {Page(d)};
      item->target_path = base::FilePath("/downloads/file.bin");
      manager->AddDownloadItem(std::move(item));
    }
    // Created last, so the handler starts with the rows and downloads already in place.
    handler_ = std::make_unique<FootprintsPageHandler>(
        profile, nullptr, page_receiver_.BindNewPipeAndPassRemote(),
        remote_.BindNewPipeAndPassReceiver());
  }
  ~FootprintsHarness() override { handler_.reset(); }

  FootprintsPageHandler& handler() { return *handler_; }
  history::HistoryService* history() { return history_; }
  Profile* profile() { return env_->profile(); }
  int pushes() const { return page_.pushes; }
  // Advances the mock clock and runs the tasks that fall due, so delayed work finishes without
  // real waiting.
  void FastForward(base::TimeDelta delta) {
    env_->task_environment().FastForwardBy(delta);
  }

 private:
  // Not owned; it comes from the profile's service factory.
  history::HistoryService* history_ = nullptr;
  CountingFootprintsPage page_;
  mojo::Receiver<footprints::mojom::Page> page_receiver_{&page_};
  mojo::Remote<footprints::mojom::PageHandler> remote_;
  std::unique_ptr<FootprintsPageHandler> handler_;
};

void BM_FootprintsSnapshot(benchmark::State& state) {
  FootprintsHarness harness(100000, 2000);
  size_t visits = 0;
  size_t downloads = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    base::RunLoop replied;
    harness.handler().GetSnapshot(base::BindOnce(
        [](size_t* visits, size_t* downloads, size_t* bytes,
           base::OnceClosure done, footprints::mojom::SnapshotPtr snapshot) {
          *visits = snapshot->visits.size();
          *downloads = snapshot->downloads.size();
          footprints::mojom::internal::PageHandler_GetSnapshot_ResponseParams
              reply;
          // The move empties the local pointer, so the two lengths have to be read before it.
          // Encoding takes place inside the callback, before the loop quits, and so is part of the
          // measured time.
          reply.snapshot = std::move(snapshot);
          *bytes =
              mojo::internal::EncodeBody(0, mojo::kMessageIsResponse, 0, reply)
                  .bytes()
                  .size();
          std::move(done).Run();
        },
        &visits, &downloads, &bytes, replied.QuitClosure()));
    replied.Run();
  }
  state.counters["visits"] = static_cast<double>(visits);
  state.counters["downloads"] = static_cast<double>(downloads);
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["peak_rss_mb"] = PeakRssMb();
}
BENCHMARK(BM_FootprintsSnapshot)->Unit(benchmark::kMillisecond);

void BM_FootprintsPlainSelect(benchmark::State& state) {
  // No downloads are needed, as the query reads only visits and addresses.
  FootprintsHarness harness(100000, 0);
  sql::Database db;
  CHECK(
      db.Open(harness.profile()->GetPath().Append(history::kHistoryFilename)));
  size_t rows = 0;
  for (auto _ : state) {
    // Made anew in each iteration, so preparing the SQL is part of the time.
    sql::Statement select(
        db,
        "SELECT u.url, u.title, v.visit_time, v.id, v.transition,"
        " v.from_visit, v.opener_visit, v.external_referrer_url FROM visits v"
        " JOIN urls u ON u.id=v.url ORDER BY v.visit_time DESC, v.id DESC");
    // Reset per pass; otherwise the counter would add up the rows of all iterations.
    rows = 0;
    while (select.Step()) {
      // Only the address is turned into a string; the other columns are selected but not read on
      // the C++ side.
      benchmark::DoNotOptimize(select.ColumnString(0));
      ++rows;
    }
  }
  state.counters["visits"] = static_cast<double>(rows);
}
BENCHMARK(BM_FootprintsPlainSelect)->Unit(benchmark::kMillisecond);

void BM_FootprintsNotificationBurst(benchmark::State& state) {
  FootprintsHarness harness(1000, 0);
  size_t queries = 0;
  int pushes = 0;
  for (auto _ : state) {
    // The handler and page counters keep growing across iterations, so each burst is measured
    // against its own starting values.
    const size_t before = harness.handler().queries_started();
    const int pushed = harness.pushes();
    // The calls follow each other without running any tasks, so no posted query or reply can
    // complete in the middle of the burst.
    for (int i = 0; i < 10000; ++i) {
      harness.handler().OnURLVisited(harness.history(), history::URLRow(),
                                     history::VisitRow());
    }
    // One second of mock time lets the handler's delayed work, its queries and the push to the
    // page complete before the counters are read.
    harness.FastForward(base::Seconds(1));
    queries = harness.handler().queries_started() - before;
    pushes = harness.pushes() - pushed;
  }
  state.counters["queries"] = static_cast<double>(queries);
  state.counters["pushes"] = pushes;
}
BENCHMARK(BM_FootprintsNotificationBurst)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex

BENCHMARK_MAIN();

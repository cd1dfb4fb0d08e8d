// The downloads model on large histories, one progress notice, and a real
// 1 GB transfer over loopback beside the curl program writing the same file.
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/strings/strcat.h"
#include "base/strings/string_number_conversions.h"
#include "base/test/task_environment.h"
#include "benchmark/benchmark.h"
#include "chrome/test/base/testing_profile.h"
#include "components/download/public/common/download_url_parameters.h"
#include "components/download/public/common/test/fake_download_item.h"
#include "content/public/browser/download_item_utils.h"
#include "content/public/browser/download_manager.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/window/shell_downloads.h"
#include "net/test/loopback_http_server.h"
#include "sql/database.h"
#include "sql/statement.h"

namespace {

using download::test::FakeDownloadItem;

// Dealt out in turn over the profiles: profile 0 gets 3,334 downloads, the other two 3,333 each.
constexpr int kDownloads = 10000;
constexpr int kProfiles = 3;

// Gives the model someone to notify without adding work of its own to the measurement.
class NullObserver : public halvex::ShellDownloadsModel::Observer {
 public:
  void OnDownloadsChanged() override {}
  void OnDownloadStarted(content::WebContents*, base::Time) override {}
};

// 10k downloads of this run across three watched profiles.
struct DownloadsFixture {
  // The run start is reset before the start times are taken from the clock, so no item begins
  // before the run. The profiles are watched before the downloads are added to their managers.
  DownloadsFixture() {
    CHECK(dir.CreateUniqueTempDir());
    halvex::ShellDownloadsModel::ResetRunStartForTesting();
    library = halvex::LibraryModel::CreateForTesting(dir.GetPath());
    model = halvex::ShellDownloadsModel::CreateForTesting(library.get());
    for (int p = 0; p < kProfiles; ++p) {
      profiles.push_back(std::make_unique<TestingProfile>(
          dir.GetPath().Append(base::StrCat({"P", base::NumberToString(p)}))));
      model->WatchProfile(profiles.back().get());
    }
    const base::Time start = base::Time::Now();
    for (int i = 0; i < kDownloads; ++i) {
      Profile* profile = profiles[i % kProfiles].get();
      content::DownloadManager* manager = profile->GetDownloadManager();
      auto item = std::make_unique<FakeDownloadItem>(manager->GetNextId());
      const std::string name = base::StrCat({"f", base::NumberToString(i)});
      item->url_chain = {GURL(base::StrCat({"https://files.test/", name}))};
      item->target_path = dir.GetPath().Append(name);
      // 7919 shares no factor with 10,000, so the offsets are all different and out of order: 0,
      // 7919, 5838, 3757 and so on, in seconds. The model therefore does not receive its items
      // already sorted by time.
      item->start_time = start + base::Seconds((i * 7919) % kDownloads);
      item->state = download::DownloadItem::COMPLETE;
      item->total_bytes = 1000 + i;
      // The raw pointer has to be taken before the move, which empties the unique_ptr. The manager
      // owns the item from then on.
      items.push_back(item.get());
      manager->AddDownloadItem(std::move(item));
    }
    env.RunUntilIdle();
  }

  // Declared first so that it exists before the members that may post tasks, and is destroyed
  // after them. The profiles likewise go before the model that watches them.
  base::test::TaskEnvironment env;
  base::ScopedTempDir dir;
  std::unique_ptr<halvex::LibraryModel> library;
  std::unique_ptr<halvex::ShellDownloadsModel> model;
  std::vector<std::unique_ptr<TestingProfile>> profiles;
  std::vector<FakeDownloadItem*> items;
};

// Asks on behalf of the first profile. The listed counter shows how many items came back, which
// tells how much of the 10,000 the model passes on.
void BM_GetDownloads(benchmark::State& state) {
  DownloadsFixture fixture;
  size_t listed = 0;
  for (auto _ : state) {
    halvex::ShellDownloads downloads =
        fixture.model->GetDownloads(fixture.profiles[0].get());
    listed = downloads.items.size();
    benchmark::DoNotOptimize(downloads);
  }
  state.counters["downloads"] = kDownloads;
  state.counters["listed"] = static_cast<double>(listed);
}
BENCHMARK(BM_GetDownloads)->Unit(benchmark::kMicrosecond);

// The same selection as SQLite queries: the newest 20 per profile.
void BM_GetDownloadsSqliteTop20(benchmark::State& state) {
  sql::Database db;
  CHECK(db.OpenInMemory());
  // The index begins with the profile and continues with the start time, so SQLite can walk it
  // backwards for one profile and stop after 20 rows without sorting.
  CHECK(db.Execute(
      "CREATE TABLE downloads(id INTEGER PRIMARY KEY, profile INTEGER,"
      "target_path TEXT, start_time INTEGER, state INTEGER,"
      "total_bytes INTEGER);"
      "CREATE INDEX downloads_start ON downloads(profile, start_time);"));
  // A single transaction around all inserts spares a commit for each of the 10,000 rows.
  CHECK(db.BeginTransaction());
  for (int i = 0; i < kDownloads; ++i) {
    sql::Statement insert(db, "INSERT INTO downloads VALUES(?,?,?,?,?,?)");
    insert.BindInt64(0, i + 1);
    insert.BindInt64(1, i % kProfiles);
    insert.BindString(2, "/downloads/f" + std::to_string(i));
    // The same scattered order as in DownloadsFixture, here as plain numbers from 0 to 9,999.
    insert.BindInt64(3, (i * 7919) % kDownloads);
    insert.BindInt64(4, 1);
    insert.BindInt64(5, 1000 + i);
    CHECK(insert.Run());
  }
  CHECK(db.CommitTransaction());
  size_t rows = 0;
  for (auto _ : state) {
    // Reset for each iteration, so the counter reports one round: 3 profiles with 20 rows each, 60
    // in all.
    rows = 0;
    for (int p = 0; p < kProfiles; ++p) {
      // The statement is made anew for each profile, so preparing the SQL is part of the measured
      // time.
      sql::Statement query(
          db,
          "SELECT id, target_path, start_time, state, total_bytes FROM "
          "downloads WHERE profile=? ORDER BY start_time DESC LIMIT 20");
      query.BindInt64(0, p);
      while (query.Step()) {
        // Reading the path makes SQLite deliver the text, not merely step over the row.
        benchmark::DoNotOptimize(query.ColumnString(1));
        ++rows;
      }
    }
  }
  state.counters["downloads"] = kDownloads;
  state.counters["listed"] = static_cast<double>(rows);
}
BENCHMARK(BM_GetDownloadsSqliteTop20)->Unit(benchmark::kMicrosecond);

// One progress notice of a running download, through the notifier and
// the watcher (the change notice stays posted, as within one turn).
void BM_ProgressNotification(benchmark::State& state) {
  DownloadsFixture fixture;
  NullObserver observer;
  fixture.model->AddObserver(&observer);
  // The last item is number 9,999 and belongs to profile 0. It was added as complete and is turned
  // into a running download here.
  FakeDownloadItem* item = fixture.items.back();
  item->state = download::DownloadItem::IN_PROGRESS;
  // At 4,096 bytes per notice it would take 2^28 iterations, about 268 million, to reach this
  // total, so the item does not run past its size in a normal run.
  item->total_bytes = int64_t{1} << 40;
  for (auto _ : state) {
    item->received_bytes += 4096;
    item->Update();
  }
  // The observer is destroyed before the fixture, being declared after it, so the model must let
  // go of the pointer first.
  fixture.model->RemoveObserver(&observer);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ProgressNotification);

constexpr int64_t kTransferBytes = int64_t{1} << 30;

struct TransferFixture {
  TransferFixture() {
    CHECK(dir.CreateUniqueTempDir());
    CHECK(server.Start());
    net::test::LoopbackHttpServer::Resource resource;
    // The server makes up a body of this length, so no source file of 1 GB has to be prepared.
    resource.generated_length = kTransferBytes;
    server.Serve("/big.bin", resource);
  }
  base::ScopedTempDir dir;
  net::test::LoopbackHttpServer server;
};

// Each iteration makes its own task environment and profile, and both count towards the time. The
// environment is declared first because the profile needs it until its own destruction.
void BM_LoopbackTransfer1GB(benchmark::State& state) {
  TransferFixture fixture;
  for (auto _ : state) {
    base::test::TaskEnvironment env;
    TestingProfile profile(fixture.dir.GetPath().Append("P"));
    content::DownloadManager* manager = profile.GetDownloadManager();
    const uint32_t id = manager->GetNextId();
    manager->DownloadUrl(std::make_unique<download::DownloadUrlParameters>(
        fixture.server.GetURL("/big.bin"), net::NetworkTrafficAnnotationTag{}));
    // Looked up by the id fetched before the start, and used at once, so the download must be
    // registered under that id when DownloadUrl returns.
    download::DownloadItem* item = manager->GetDownload(id);
    // The loop can be idle while data is still on its way, so it is run again until the state
    // changes. A failed transfer also ends the wait, and the check below then stops the program.
    while (item->GetState() == download::DownloadItem::IN_PROGRESS) {
      env.RunUntilIdle();
    }
    CHECK_EQ(item->GetState(), download::DownloadItem::COMPLETE);
    CHECK_EQ(item->GetReceivedBytes(), kTransferBytes);
    // Deleting is kept out of the time. It frees the gigabyte and the file name before the next
    // iteration.
    state.PauseTiming();
    base::DeleteFile(item->GetTargetFilePath());
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * kTransferBytes);
}
// Two iterations are fixed because each moves a whole gigabyte. Wall time is used since the work
// of other threads, or of the curl process below, would not show in this thread's CPU time.
BENCHMARK(BM_LoopbackTransfer1GB)
    ->Iterations(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The curl program writing the same file from the same server.
void BM_CurlProgram1GB(benchmark::State& state) {
  TransferFixture fixture;
  const std::string target = fixture.dir.GetPath().Append("curl.bin").value();
  // The quotes keep the path and the address one shell word each, and -s turns off the progress
  // meter.
  const std::string command = "curl -s -o '" + target + "' '" +
                              fixture.server.GetURL("/big.bin").spec() + "'";
  for (auto _ : state) {
    CHECK_EQ(0, std::system(command.c_str()));
  }
  // Without -f, curl also exits with 0 on an HTTP error page, so the size is what proves the
  // transfer. Each run overwrites the same file, so this sees the last one.
  int64_t size = 0;
  CHECK(base::GetFileSize(base::FilePath(target), &size));
  CHECK_EQ(size, kTransferBytes);
  state.SetBytesProcessed(state.iterations() * kTransferBytes);
}
BENCHMARK(BM_CurlProgram1GB)
    ->Iterations(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

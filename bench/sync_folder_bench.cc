// Benchmarks of sync through the sync folder, on real files in a temporary
// folder:
// - the idle poll: the 5 s read of a folder whose logs did not change, over
//   10 devices with 10k operations each (time per tick; the background read
//   alone and the whole tick of a model, UI and background);
// - the merge of 100k operations from 5 devices, as the time spent on the UI
//   sequence (adoption and the save that follows), which is what a user
//   feels, and that save alone; the background read and the background
//   half of the merge (the replay) that precede it are shown apart;
// - the UI side of the first read of the same operations by a new Mac, and
//   of the first read by a Mac whose large library the folder lacks (whose
//   diff, the background half, is shown apart).

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/test/task_environment.h"
#include "base/time/time.h"
#include "bench/bench_report.h"
#include "benchmark/benchmark.h"
#include "halvex/browser/library/first_upload.h"
#include "halvex/browser/library/library_diff.h"
#include "halvex/browser/library/library_files.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/library/sync_folder.h"
#include "halvex/browser/library/sync_merge.h"
#include "halvex/browser/library/sync_op.h"
#include "halvex/browser/library/test/library_test_util.h"

namespace halvex {
namespace {

// Writes `devices` logs into `folder`/devices, each of about `ops_per_device`
// operations: the creation of a library of its own (about 80 %), then
// renames of its entries.
int64_t WriteLogs(const base::FilePath& folder,
                  int devices,
                  int ops_per_device) {
  LibraryFixtureBuilder builder;
  int64_t total = 0;
  for (int d = 0; d < devices; ++d) {
    const std::string device_id =
        "dv_0000000" + base::NumberToString(d) + "-bch";
    SyncClock clock(device_id);
    PositionMap positions;
    // About two operations per entry.
    std::vector<LibrarySpace> spaces = builder.Build(2, ops_per_device / 5, 3);
    SyncOpList ops = DiffLibraryToOps({}, {}, spaces, {}, positions, clock);
    for (size_t round = 0; static_cast<int>(ops.size()) < ops_per_device;
         ++round) {
      const std::vector<LibraryNode>& nodes = spaces[round % 2].nodes;
      SyncOp op;
      op.Set(kOpKey, kOpNode);
      op.Set(kOpIdKey, nodes[round % nodes.size()].id);
      op.Set(kOpStampKey, clock.Next());
      base::DictValue set;
      set.Set("title", "Renamed " + base::NumberToString(round));
      op.Set(kOpSetKey, std::move(set));
      ops.push_back(std::move(op));
    }
    total += static_cast<int64_t>(ops.size());
    CHECK(AppendToOpLog(OpLogPath(folder, device_id), JoinOpLines(ops)));
  }
  return total;
}

// A model over its own user-data folder whose location file names
// `folder`, after its start-up tasks ran.
std::unique_ptr<LibraryModel> CreateModelOverFolder(
    base::test::TaskEnvironment& env,
    const base::FilePath& user_data,
    const base::FilePath& folder) {
  const base::FilePath library_folder = user_data.Append(kLibraryFolderName);
  CHECK(base::CreateDirectory(library_folder));
  LibraryLocation location;
  location.folder = folder;
  CHECK(WriteLocationFile(library_folder, location));
  std::unique_ptr<LibraryModel> model =
      LibraryModel::CreateForTesting(user_data);
  env.RunUntilIdle();
  return model;
}

// A model over its own user-data folder, synced with `folder`.
std::unique_ptr<LibraryModel> StartModel(base::test::TaskEnvironment& env,
                                         const base::FilePath& user_data,
                                         const base::FilePath& folder) {
  std::unique_ptr<LibraryModel> model =
      CreateModelOverFolder(env, user_data, folder);
  CHECK(model->sync_enabled());
  // The first steady read merges; later ones are idle.
  env.FastForwardBy(base::Seconds(5));
  env.RunUntilIdle();
  return model;
}

void BM_IdlePollRead(benchmark::State& state) {
  base::ScopedTempDir dir;
  CHECK(dir.CreateUniqueTempDir());
  const int64_t ops = WriteLogs(dir.GetPath(), 10, 10000);
  const SyncFolderRead first = ReadSyncFolder(dir.GetPath(), {}, "");
  CHECK_EQ(static_cast<int64_t>(first.ops.size()), ops);
  for (auto _ : state) {
    SyncFolderRead read = ReadSyncFolder(dir.GetPath(), first.snapshots.stamps,
                                         first.fingerprint);
    CHECK(read.unchanged);
    benchmark::DoNotOptimize(read);
  }
  state.counters["ops_in_folder"] = static_cast<double>(ops);
  state.counters["ticks_per_s"] = benchmark::Counter(
      static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_IdlePollRead)->Unit(benchmark::kMicrosecond);

void BM_IdlePollTick(benchmark::State& state) {
  base::test::TaskEnvironment env(
      base::test::TaskEnvironment::TimeSource::MOCK_TIME);
  base::ScopedTempDir dir;
  CHECK(dir.CreateUniqueTempDir());
  const base::FilePath folder = dir.GetPath().Append("Cloud");
  const int64_t ops = WriteLogs(folder, 10, 10000);
  std::unique_ptr<LibraryModel> model =
      StartModel(env, dir.GetPath().Append("mac"), folder);
  for (auto _ : state) {
    env.FastForwardBy(base::Seconds(5));
    env.RunUntilIdle();
  }
  state.counters["ops_in_folder"] = static_cast<double>(ops);
  state.counters["ticks_per_s"] = benchmark::Counter(
      static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// Fewer ticks than make an hour: the hourly compaction read of every log is
// not an idle tick (BM_MergeRead shows what such a read costs).
BENCHMARK(BM_IdlePollTick)->Iterations(600)->Unit(benchmark::kMicrosecond);

// The background read of a folder whose logs changed: every log is read
// and parsed.
void BM_MergeRead(benchmark::State& state) {
  base::ScopedTempDir dir;
  CHECK(dir.CreateUniqueTempDir());
  const int64_t ops = WriteLogs(dir.GetPath(), 5, 20000);
  for (auto _ : state) {
    SyncFolderRead read = ReadSyncFolder(dir.GetPath(), {}, "");
    benchmark::DoNotOptimize(read);
  }
  state.counters["ops_per_s"] =
      benchmark::Counter(static_cast<double>(ops * state.iterations()),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MergeRead)->Unit(benchmark::kMillisecond);

// A read of the folder of BM_MergeOnUiSequence with one more change than the
// last: a rename of `space_id` stamped by another device.
SyncFolderRead NextMergeRead(const SyncFolderRead& full,
                             const base::FilePath& folder,
                             const std::string& space_id,
                             SyncClock& other,
                             int round) {
  SyncFolderRead read;
  read.folder = folder;
  read.exists = true;
  read.fingerprint = "round " + base::NumberToString(round);
  read.snapshots.folder = folder;
  read.ops = CloneOps(full.ops);
  read.placeholder_count = full.placeholder_count;
  read.file_count = full.file_count;
  SyncOp rename;
  rename.Set(kOpKey, kOpSpace);
  rename.Set(kOpIdKey, space_id);
  rename.Set(kOpStampKey, other.Next());
  base::DictValue set;
  set.Set("name", "Space " + base::NumberToString(round));
  rename.Set(kOpSetKey, std::move(set));
  read.ops.push_back(std::move(rename));
  return read;
}

// A synced Mac over a folder of 5 devices' logs of about 20000 operations
// each, and reads of that folder each with one more change than the last.
class SteadyMergeFolder {
 public:
  SteadyMergeFolder()
      : env_(base::test::TaskEnvironment::TimeSource::MOCK_TIME),
        other_("dv_99999999-bch") {
    CHECK(dir_.CreateUniqueTempDir());
    folder_ = dir_.GetPath().Append("Cloud");
    ops_ = WriteLogs(folder_, 5, 20000);
    model_ = StartModel(env_, dir_.GetPath().Append("mac"), folder_);
    // The other devices' operations and the model's own.
    full_ = ReadSyncFolder(folder_, {}, "");
    CHECK_GE(static_cast<int64_t>(full_.ops.size()), ops_);
    space_id_ = model_->spaces().at(0).id;
    other_.Observe(MaxOpTime(full_.ops) + 1);
  }

  SyncFolderRead NextRead() {
    return NextMergeRead(full_, folder_, space_id_, other_, ++round_);
  }

  base::test::TaskEnvironment& env() { return env_; }
  LibraryModel& model() { return *model_; }
  // The operations written into the logs.
  int64_t ops() const { return ops_; }

 private:
  base::test::TaskEnvironment env_;
  base::ScopedTempDir dir_;
  base::FilePath folder_;
  int64_t ops_ = 0;
  std::unique_ptr<LibraryModel> model_;
  SyncFolderRead full_;
  std::string space_id_;
  SyncClock other_;
  int round_ = 0;
};

// The UI side of one merge of 100k operations from 5 devices: from the reply
// of the read and of the merge prepared on the background runner to the
// adopted library and the save it posts. Each iteration merges a read with
// one more change than the last.
void BM_MergeOnUiSequence(benchmark::State& state) {
  SteadyMergeFolder setup;
  LibraryModel& model = setup.model();
  for (auto _ : state) {
    state.PauseTiming();
    PreparedSyncRead prepared =
        model.PrepareSyncReadForTesting(setup.NextRead());
    CHECK(prepared.merge);
    state.ResumeTiming();

    model.OnPreparedSyncReadForTesting(std::move(prepared));

    state.PauseTiming();
    // The writes the merge posted run off the UI sequence.
    setup.env().RunUntilIdle();
    state.ResumeTiming();
  }
  const int64_t ops = setup.ops();
  state.counters["ops_merged"] = static_cast<double>(ops);
  state.counters["ops_per_s"] =
      benchmark::Counter(static_cast<double>(ops * state.iterations()),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MergeOnUiSequence)->Iterations(5)->Unit(benchmark::kMillisecond);

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now() - start)
      .count();
}

// The save that follows the adoption of the merge of BM_MergeOnUiSequence
// (the same folder, each iteration a read with one more change than the
// last), as the time it keeps the UI sequence busy; the writes it posts run
// off the UI sequence and are not timed. "ui_total_ms" is the whole reply of
// the read, the merge's adoption and the save, as BM_MergeOnUiSequence
// times it.
void BM_SaveAfterMergeOnUiSequence(benchmark::State& state) {
  SteadyMergeFolder setup;
  LibraryModel& model = setup.model();
  std::vector<std::chrono::steady_clock::time_point> marks;
  model.SetMergeSaveProbeForTesting(base::BindRepeating(
      [](std::vector<std::chrono::steady_clock::time_point>* marks) {
        marks->push_back(std::chrono::steady_clock::now());
      },
      &marks));
  double ui_total_ms = 0;
  for (auto _ : state) {
    PreparedSyncRead prepared =
        model.PrepareSyncReadForTesting(setup.NextRead());
    CHECK(prepared.merge);
    marks.clear();
    const auto start = std::chrono::steady_clock::now();
    model.OnPreparedSyncReadForTesting(std::move(prepared));
    ui_total_ms += MillisecondsSince(start);
    CHECK_EQ(marks.size(), 2u);
    state.SetIterationTime(
        std::chrono::duration<double>(marks[1] - marks[0]).count());
    setup.env().RunUntilIdle();
  }
  model.SetMergeSaveProbeForTesting(base::RepeatingClosure());
  state.counters["ops_merged"] = static_cast<double>(setup.ops());
  state.counters["ui_total_ms"] =
      benchmark::Counter(ui_total_ms, benchmark::Counter::kAvgIterations);
  halvex_bench::ReportPeakRss(state);
}
BENCHMARK(BM_SaveAfterMergeOnUiSequence)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The background half of the same merge: what the logs hold of each entity,
// and the replay.
void BM_MergeOnBackground(benchmark::State& state) {
  SteadyMergeFolder setup;
  for (auto _ : state) {
    state.PauseTiming();
    SyncFolderRead read = setup.NextRead();
    state.ResumeTiming();
    PreparedSyncRead prepared =
        setup.model().PrepareSyncReadForTesting(std::move(read));
    state.PauseTiming();
    CHECK(prepared.merge && prepared.merge->merged);
    prepared = PreparedSyncRead();
    state.ResumeTiming();
  }
  state.counters["ops_merged"] = static_cast<double>(setup.ops());
}
BENCHMARK(BM_MergeOnBackground)->Iterations(5)->Unit(benchmark::kMillisecond);

// The UI side of the first read of the same 100k operations by a Mac
// without a merge base, which takes the folder's library: from the reply of
// the read prepared on the background runner to the library taken, the
// local changes appended and the merge posted. Each iteration starts a new
// model while the folder is away, so that its first read is still to come.
void BM_FirstMergeOnUiSequence(benchmark::State& state) {
  base::test::TaskEnvironment env(
      base::test::TaskEnvironment::TimeSource::MOCK_TIME);
  base::ScopedTempDir dir;
  CHECK(dir.CreateUniqueTempDir());
  const base::FilePath folder = dir.GetPath().Append("Cloud");
  const base::FilePath away = dir.GetPath().Append("Away");
  const int64_t ops = WriteLogs(folder, 5, 20000);
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    CHECK(base::Move(folder, away));
    const base::FilePath user_data =
        dir.GetPath().Append("mac" + base::NumberToString(++round));
    std::unique_ptr<LibraryModel> model =
        CreateModelOverFolder(env, user_data, folder);
    CHECK(!model->sync_enabled());
    CHECK(base::Move(away, folder));
    PreparedFirstSyncRead prepared =
        model->PrepareFirstSyncReadForTesting(ReadSyncFolder(folder, {}, ""));
    state.ResumeTiming();

    model->OnPreparedFirstSyncReadForTesting(std::move(prepared));

    state.PauseTiming();
    CHECK(model->sync_enabled());
    // The merge and the writes posted run off the UI sequence. The folder
    // is left as it was for the next Mac.
    env.RunUntilIdle();
    CHECK(base::DeleteFile(OpLogPath(folder, model->device_id())));
    model.reset();
    env.RunUntilIdle();
    state.ResumeTiming();
  }
  state.counters["ops_merged"] = static_cast<double>(ops);
}
BENCHMARK(BM_FirstMergeOnUiSequence)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// A Mac over its own user-data folder holding `library_text`, whose
// location file names `folder`, with its first read of the empty folder
// prepared as on the background runner. The folder is created.
struct FirstUploadMac {
  std::unique_ptr<LibraryModel> model;
  PreparedFirstSyncRead prepared;
};
FirstUploadMac StartFirstUploadMac(base::test::TaskEnvironment& env,
                                   const base::FilePath& user_data,
                                   const base::FilePath& folder,
                                   const std::string& library_text) {
  const base::FilePath library_folder = user_data.Append(kLibraryFolderName);
  CHECK(base::CreateDirectory(library_folder));
  CHECK(base::WriteFile(library_folder.Append(kLibraryFileName), library_text));
  FirstUploadMac mac;
  mac.model = CreateModelOverFolder(env, user_data, folder);
  CHECK(!mac.model->sync_enabled());
  CHECK(base::CreateDirectory(folder));
  mac.prepared =
      mac.model->PrepareFirstSyncReadForTesting(ReadSyncFolder(folder, {}, ""));
  return mac;
}

// Drops the Mac after the tasks it posted ran, and empties both folders.
void EndFirstUploadMac(base::test::TaskEnvironment& env,
                       FirstUploadMac& mac,
                       const base::FilePath& user_data,
                       const base::FilePath& folder) {
  env.RunUntilIdle();
  mac.model.reset();
  env.RunUntilIdle();
  CHECK(base::DeletePathRecursively(folder));
  CHECK(base::DeletePathRecursively(user_data));
}

// The UI side of the first read by a Mac whose library of 50,000 entries
// is not in the folder yet, in its two halves: the reply of the read
// prepared on the background runner, up to the library taken for the diff
// ("take_ms"), and the reply of the diff, from there to the local library
// appended (the merge base kept, library.json and the merge base posted for
// writing) and the merge posted ("adopt_ms"). The diff between them is not
// timed. Each iteration starts a new Mac over the same library while the
// folder is away, and empties the folder afterwards.
void BM_FirstUploadOnUiSequence(benchmark::State& state) {
  base::test::TaskEnvironment env(
      base::test::TaskEnvironment::TimeSource::MOCK_TIME);
  base::ScopedTempDir dir;
  CHECK(dir.CreateUniqueTempDir());
  const base::FilePath folder = dir.GetPath().Append("Cloud");
  LibraryFixtureBuilder builder;
  const std::vector<LibrarySpace> spaces = builder.Build(2, 25000, 3);
  const std::string library_text = LibraryToText(spaces, spaces[0].id, {});
  int round = 0;
  double take_ms = 0;
  double adopt_ms = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const base::FilePath user_data =
        dir.GetPath().Append("mac" + base::NumberToString(++round));
    FirstUploadMac mac =
        StartFirstUploadMac(env, user_data, folder, library_text);
    state.ResumeTiming();

    auto start = std::chrono::steady_clock::now();
    std::unique_ptr<FirstUpload> upload =
        mac.model->OnPreparedFirstSyncReadKeepingUploadForTesting(
            std::move(mac.prepared));
    take_ms += MillisecondsSince(start);

    state.PauseTiming();
    CHECK(upload);
    upload = DiffFirstUpload(std::move(upload));
    state.ResumeTiming();

    start = std::chrono::steady_clock::now();
    mac.model->OnFirstUploadDiffedForTesting(std::move(upload));
    adopt_ms += MillisecondsSince(start);

    state.PauseTiming();
    CHECK(mac.model->sync_enabled());
    EndFirstUploadMac(env, mac, user_data, folder);
    state.ResumeTiming();
  }
  state.counters["entries"] = 50000;
  state.counters["take_ms"] =
      benchmark::Counter(take_ms, benchmark::Counter::kAvgIterations);
  state.counters["adopt_ms"] =
      benchmark::Counter(adopt_ms, benchmark::Counter::kAvgIterations);
  halvex_bench::ReportPeakRss(state);
}
BENCHMARK(BM_FirstUploadOnUiSequence)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// The background half of the same first read: the diff of the library
// taken, from the empty merge base, and the text of library.json.
void BM_FirstUploadOnBackground(benchmark::State& state) {
  base::test::TaskEnvironment env(
      base::test::TaskEnvironment::TimeSource::MOCK_TIME);
  base::ScopedTempDir dir;
  CHECK(dir.CreateUniqueTempDir());
  const base::FilePath folder = dir.GetPath().Append("Cloud");
  LibraryFixtureBuilder builder;
  const std::vector<LibrarySpace> spaces = builder.Build(2, 25000, 3);
  const std::string library_text = LibraryToText(spaces, spaces[0].id, {});
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const base::FilePath user_data =
        dir.GetPath().Append("mac" + base::NumberToString(++round));
    FirstUploadMac mac =
        StartFirstUploadMac(env, user_data, folder, library_text);
    std::unique_ptr<FirstUpload> upload =
        mac.model->OnPreparedFirstSyncReadKeepingUploadForTesting(
            std::move(mac.prepared));
    CHECK(upload);
    state.ResumeTiming();

    upload = DiffFirstUpload(std::move(upload));

    state.PauseTiming();
    CHECK(!upload->ops.empty());
    mac.model->OnFirstUploadDiffedForTesting(std::move(upload));
    EndFirstUploadMac(env, mac, user_data, folder);
    state.ResumeTiming();
  }
  state.counters["entries"] = 50000;
  halvex_bench::ReportPeakRss(state);
}
BENCHMARK(BM_FirstUploadOnBackground)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex

BENCHMARK_MAIN();

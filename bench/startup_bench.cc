// The start of the whole program: the built `halvex` launched over a
// user-data folder with a 50k-entry library that syncs with a folder of ten
// devices (this Mac's log of the whole library, nine others' small logs and
// every device's tab snapshot), timed from the launch to its log line "the
// first window is shown". Beside it, in the same run, the library's load
// alone (the model over the same library.json, without sync) and a launch
// with no library at all.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/test/launcher_process.h"
#include "base/test/spawned_process.h"
#include "base/test/task_environment.h"
#include "base/time/time.h"
#include "bench/bench_report.h"
#include "halvex/browser/library/device_snapshot.h"
#include "halvex/browser/library/library_files.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/library/sync_folder.h"
#include "halvex/browser/library/test/library_test_util.h"

namespace halvex {
namespace {

constexpr int kEntries = 50000;
constexpr int kSpaces = 20;
constexpr int kDepth = 5;
constexpr int kOtherDevices = 9;
constexpr char kShownLine[] = "halvex: the first window is shown";
constexpr char kThisDevice[] = "dv_bench-this-mac";

std::string Read(const base::FilePath& path) {
  std::string text;
  base::ReadFileToString(path, &text);
  return text;
}

// Polls `path` every millisecond for `text`, for at most `timeout`.
bool WaitForText(const base::FilePath& path,
                 const std::string& text,
                 base::test::SpawnedProcess& process,
                 base::TimeDelta timeout) {
  return process.WaitUntil(
      [&] { return Read(path).find(text) != std::string::npos; }, timeout);
}

// Nine other Macs: each a log of its own space with 20 renames and a tab
// snapshot of 20 tabs.
void WriteOtherDevices(const base::FilePath& sync_folder) {
  for (int device = 0; device < kOtherDevices; ++device) {
    const std::string id = "dv_bench-other-" + base::NumberToString(device);
    const std::string space = "sp_other_" + base::NumberToString(device);
    std::string log;
    for (int step = 1; step <= 20; ++step) {
      const std::string clock = "[" + base::NumberToString(step) + ".0,\"" +
                                id + "\"," + base::NumberToString(step) + ".0]";
      log += R"({"c":)" + clock + R"(,"id":")" + space +
             R"(","op":"space","set":{"color":"","icon":"","name":"Other )" +
             base::NumberToString(step) +
             R"(","profile":""}})"
             "\n";
    }
    CHECK(base::CreateDirectory(OpLogPath(sync_folder, id).DirName()));
    CHECK(base::WriteFile(OpLogPath(sync_folder, id), log));
    std::vector<DeviceTab> tabs;
    for (int tab = 0; tab < 20; ++tab) {
      DeviceTab entry;
      entry.id = "tb_00000000" + base::NumberToString(1000 + tab);
      entry.url = "https://tab" + base::NumberToString(tab) + ".example/";
      entry.title = u"Tab";
      tabs.push_back(std::move(entry));
    }
    const base::FilePath snapshot = DeviceSnapshotPath(sync_folder, id);
    CHECK(base::CreateDirectory(snapshot.DirName()));
    CHECK(base::WriteFile(
        snapshot, DeviceSnapshotToText(BuildDeviceSnapshot(
                      id, u"Other Mac", base::Time::Now(), /*quit=*/false,
                      /*share_tabs=*/true, tabs))));
  }
}

// The user-data folder of the timed starts, made once per process: the
// library published to the sync folder by a first start, then the other
// devices' files added.
struct StartupFixture {
  StartupFixture() {
    CHECK(dir.CreateUniqueTempDir());
    user_data = dir.GetPath().Append("user data");
    sync_folder = dir.GetPath().Append("Synced").Append("Halvex");
    empty_user_data = dir.GetPath().Append("empty user data");
    load_only = dir.GetPath().Append("load only");
    const base::FilePath library_folder = user_data.Append(kLibraryFolderName);
    CHECK(base::CreateDirectory(library_folder));
    CHECK(base::CreateDirectory(sync_folder));
    CHECK(base::CreateDirectory(empty_user_data));

    LibraryFixtureBuilder builder;
    std::vector<LibrarySpace> spaces =
        builder.Build(kSpaces, kEntries / kSpaces, kDepth);
    library_text =
        LibraryObjectToText(SerializeLibrary(spaces, spaces[0].id, {}));
    CHECK(!library_text.empty());
    CHECK(
        base::WriteFile(library_folder.Append(kLibraryFileName), library_text));
    CHECK(base::WriteFile(
        library_folder.Append(kLocationFileName),
        R"({"folder":")" + sync_folder.value() + R"(","layout":2})"));
    CHECK(base::WriteFile(
        library_folder.Append(kDeviceFileName),
        std::string(R"({"id":")") + kThisDevice + R"(","name":"This Mac"})"));
    // The library alone, for the load beside the starts.
    CHECK(base::CreateDirectory(load_only.Append(kLibraryFolderName)));
    CHECK(base::WriteFile(
        load_only.Append(kLibraryFolderName).Append(kLibraryFileName),
        library_text));

    // The first start publishes the library; its quit writes the merge
    // base that later starts begin from.
    const base::FilePath log = dir.GetPath().Append("first-start.log");
    std::unique_ptr<base::test::SpawnedProcess> first =
        base::test::SpawnLauncher(user_data, log);
    CHECK(first->started());
    CHECK(first->WaitUntil(
        [&] {
          return base::PathExists(sync_folder.Append(kSyncLibraryFileName)) &&
                 base::PathExists(library_folder.Append(kSyncBaseFileName));
        },
        base::Minutes(5)))
        << Read(log);
    CHECK(first->Stop(SIGTERM, base::Minutes(1))) << Read(log);
    WriteOtherDevices(sync_folder);
  }

  base::ScopedTempDir dir;
  base::FilePath user_data;
  base::FilePath sync_folder;
  base::FilePath empty_user_data;
  base::FilePath load_only;
  std::string library_text;
};

StartupFixture& Fixture() {
  static StartupFixture* fixture = new StartupFixture();
  return *fixture;
}

// Launch to the first window shown, then a quit untimed.
void TimeStarts(benchmark::State& state, const base::FilePath& user_data) {
  const base::FilePath log = Fixture().dir.GetPath().Append("start.log");
  for (auto _ : state) {
    const base::TimeTicks start = base::TimeTicks::Now();
    std::unique_ptr<base::test::SpawnedProcess> process =
        base::test::SpawnLauncher(user_data, log);
    CHECK(process->started());
    CHECK(WaitForText(log, kShownLine, *process, base::Minutes(1)))
        << Read(log);
    state.SetIterationTime((base::TimeTicks::Now() - start).InSecondsF());
    CHECK(process->Stop(SIGTERM, base::Minutes(1))) << Read(log);
  }
  state.counters["entries"] = user_data == Fixture().user_data ? kEntries : 0;
}

void BM_StartupToFirstWindow(benchmark::State& state) {
  TimeStarts(state, Fixture().user_data);
}

void BM_StartupToFirstWindowEmpty(benchmark::State& state) {
  TimeStarts(state, Fixture().empty_user_data);
}

// The library model's own load of the same library.json, sync off.
void BM_StartupLibraryLoad(benchmark::State& state) {
  base::test::TaskEnvironment env;
  for (auto _ : state) {
    const base::TimeTicks start = base::TimeTicks::Now();
    std::unique_ptr<LibraryModel> model =
        LibraryModel::CreateForTesting(Fixture().load_only);
    env.RunUntilIdle();
    CHECK(model->loaded());
    state.SetIterationTime((base::TimeTicks::Now() - start).InSecondsF());
    model.reset();
    env.RunUntilIdle();
  }
  state.counters["entries"] = kEntries;
}

BENCHMARK(BM_StartupToFirstWindow)
    ->UseManualTime()
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupToFirstWindowEmpty)
    ->UseManualTime()
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupLibraryLoad)
    ->UseManualTime()
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex

int main(int argc, char** argv) {
  return halvex_bench::RunWithRatios(
      argc, argv,
      {{"BM_StartupToFirstWindow/iterations:8/manual_time",
        "BM_StartupLibraryLoad/iterations:8/manual_time"},
       {"BM_StartupToFirstWindow/iterations:8/manual_time",
        "BM_StartupToFirstWindowEmpty/iterations:8/manual_time"}});
}

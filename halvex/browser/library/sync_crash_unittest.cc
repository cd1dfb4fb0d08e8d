// Kills the real browser at every file operation of a scripted library and
// sync workload in turn, and at a few random instants, restarts it over
// what the kill left, and checks that nothing saved before was lost.
//
// Every file operation is a kill point by default; HALVEX_CRASH_POINTS=<n>
// spreads n kill points over the workload instead (a quicker run).
// HALVEX_CRASH_RANDOM_KILLS=<n> makes n random kills (3 by default).
// HALVEX_TEST_SLICE=<k>/<n> runs only the kill points whose index i has
// i % n == k, so that the sweep can run as n processes side by side.
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_writer.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/test/launcher_process.h"
#include "base/test/spawned_process.h"
#include "base/test/test_slice.h"
#include "base/values.h"
#include "gtest/gtest.h"
#include "halvex/browser/library/library_files.h"
#include "halvex/browser/library/op_replay.h"
#include "halvex/browser/library/sync_folder.h"
#include "halvex/browser/library/test/sync_test_util.h"

namespace halvex {
namespace {

using base::test::ExitCodeOf;
using base::test::SpawnedProcess;

// The exit code of a process stopped by the file seam's kill action.
constexpr int kKilledExitCode = 86;
constexpr base::TimeDelta kRunTimeout = base::Seconds(60);
constexpr char kRemoteDevice[] = "dv_0000beef-001";
// Kill points the sweep tries past the end of the counted run: background
// work (a merge prepared off the UI sequence that no longer applies and is
// redone) changes a run's count by a few operations from run to run.
constexpr int64_t kOperationCountSlack = 8;

// The first sync of a library of 40 entries over an empty folder, and an
// edit saved after it.
constexpr char kFirstSyncWorkload[] =
    "wait-sync\n"
    "add https://added.example/ Added\n"
    "save\n"
    "sync\n"
    "quit\n";
// Over a folder that this device published to and that holds a second
// device's log: the first read merges that log, then edits, a save and a
// compacting read, a folder switch and more.
constexpr char kSteadyWorkload[] =
    "wait-sync\n"
    "sync\n"
    "add https://added.example/ Added\n"
    "rename-all Renamed\n"
    "save\n"
    "sync\n"
    "switch {B} 2\n"
    "add https://after.example/ After\n"
    "save\n"
    "sync\n"
    "quit\n";
// The start after a kill: sync once more and quit.
constexpr char kRecovery[] = "wait-sync\nsync\nsync\nquit\n";

// The count a run that ended before its kill point reported.
std::optional<int64_t> OperationsSeen(const std::string& log) {
  constexpr std::string_view kSeen = "file operations seen: ";
  const size_t at = log.rfind(kSeen);
  int64_t operations = 0;
  if (at == std::string::npos ||
      !base::StringToInt64(
          std::string_view(log).substr(at + kSeen.size(),
                                       log.find('\n', at) - at - kSeen.size()),
          &operations)) {
    return std::nullopt;
  }
  return operations;
}

void CopyTree(const base::FilePath& from, const base::FilePath& to) {
  ASSERT_TRUE(base::CreateDirectory(to));
  base::FileEnumerator entries(
      from, /*recursive=*/false,
      base::FileEnumerator::FILES | base::FileEnumerator::DIRECTORIES);
  for (base::FilePath path = entries.Next(); !path.empty();
       path = entries.Next()) {
    const base::FilePath target = to.Append(path.BaseName());
    if (entries.GetInfo().IsDirectory()) {
      CopyTree(path, target);
    } else {
      ASSERT_TRUE(base::CopyFile(path, target)) << path;
    }
  }
}

// Every space and node id of `spaces`.
void CollectIds(const std::vector<LibraryNode>& nodes,
                std::set<std::string>& ids) {
  for (const LibraryNode& node : nodes) {
    ids.insert(node.id);
    CollectIds(node.children, ids);
  }
}
std::set<std::string> IdsOf(const std::vector<LibrarySpace>& spaces) {
  std::set<std::string> ids;
  for (const LibrarySpace& space : spaces) {
    ids.insert(space.id);
    CollectIds(space.nodes, ids);
  }
  return ids;
}

void CollectUrls(const std::vector<LibraryNode>& nodes,
                 std::set<std::string>& urls) {
  for (const LibraryNode& node : nodes) {
    if (node.is_entry()) {
      urls.insert(node.url.possibly_invalid_spec());
    }
    CollectUrls(node.children, urls);
  }
}
std::set<std::string> UrlsOf(const std::vector<LibrarySpace>& spaces) {
  std::set<std::string> urls;
  for (const LibrarySpace& space : spaces) {
    CollectUrls(space.nodes, urls);
  }
  return urls;
}

// The addresses that `workload` added and then saved in the steps that
// `log` reports done ("halvex: workload step <n> done"): acknowledged.
std::set<std::string> AcknowledgedUrls(const std::string& workload,
                                       const std::string& log) {
  int done = 0;
  constexpr std::string_view kDone = "halvex: workload step ";
  for (size_t at = log.find(kDone); at != std::string::npos;
       at = log.find(kDone, at + 1)) {
    int step = 0;
    const size_t end = log.find(' ', at + kDone.size());
    if (base::StringToInt(std::string_view(log).substr(at + kDone.size(),
                                                       end - at - kDone.size()),
                          &step) &&
        log.compare(end, 5, " done") == 0) {
      done = std::max(done, step);
    }
  }
  std::set<std::string> acknowledged;
  std::vector<std::string> added;
  int step = 0;
  for (const std::string& line : base::SplitString(
           workload, "\n", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
    if (++step > done) {
      break;
    }
    if (line.starts_with("add ")) {
      added.push_back(line.substr(4, line.find(' ', 4) - 4));
    } else if (line == "save") {
      acknowledged.insert(added.begin(), added.end());
    }
  }
  return acknowledged;
}

std::string Describe(const std::set<std::string>& ids) {
  std::string text;
  for (const std::string& id : ids) {
    text += id + " ";
  }
  return text;
}

// One scratch place: a user-data folder and the sync folders A and B.
struct Scratch {
  explicit Scratch(const base::FilePath& root) : root(root) {}
  base::FilePath user_data() const { return root.Append("ud"); }
  base::FilePath library_folder() const {
    return user_data().Append(kLibraryFolderName);
  }
  base::FilePath sync_root() const { return root.Append("sync"); }
  base::FilePath folder_a() const { return sync_root().Append("A"); }
  base::FilePath folder_b() const { return sync_root().Append("B"); }

  // Runs halvex with `script`; with `kill_at`, stopped at that file
  // operation. The exit status, or nothing after a timeout.
  std::optional<int> Run(const std::string& name,
                         std::string script,
                         std::optional<int64_t> kill_at,
                         std::optional<base::TimeDelta> sigkill_after) {
    const size_t b = script.find("{B}");
    if (b != std::string::npos) {
      script.replace(b, 3, folder_b().value());
    }
    const base::FilePath script_path = root.Append(name + ".workload");
    if (!base::WriteFile(script_path, script)) {
      return std::nullopt;
    }
    std::vector<std::pair<std::string, std::string>> env = {
        {"HALVEX_LIBRARY_WORKLOAD", script_path.value()}};
    if (kill_at) {
      env.emplace_back("CHROME_EXIT_AT_FILE_OPERATION",
                       base::NumberToString(*kill_at));
      env.emplace_back("CHROME_EXIT_FILE_OPERATION_FOLDERS",
                       library_folder().value() + ":" + sync_root().value());
    }
    log_path = root.Append(name + ".log");
    std::vector<std::string> argv = base::test::LauncherArgv(
        user_data(), {"--halvex-sync-settle-seconds=0"});
    if (file_size_limit) {
      // The shell's ulimit, as a user would set it.
      argv.insert(argv.begin(),
                  {"/bin/sh", "-c",
                   "ulimit -f " + base::NumberToString(*file_size_limit) +
                       " && exec \"$@\"",
                   "sh"});
    }
    SpawnedProcess process(std::move(argv), log_path, std::move(env));
    if (!process.started()) {
      return std::nullopt;
    }
    if (sigkill_after) {
      if (process.WaitForExit(*sigkill_after)) {
        return process.WaitForExit(base::TimeDelta());
      }
      process.Signal(SIGKILL);
    }
    return process.WaitForExit(kRunTimeout);
  }

  std::string Log() const {
    std::string text;
    base::ReadFileToString(log_path, &text);
    return text;
  }

  base::FilePath root;
  base::FilePath log_path;
  // The shell's file size limit for the next runs (ulimit -f blocks).
  std::optional<int> file_size_limit;
};

class SyncCrashTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp_dir_.CreateUniqueTempDir()); }

  // The state every run starts from: a library of 40 entries whose
  // location.json names the empty folder A; `published`: the library was
  // published to A, which also holds a second device's log.
  void MakeStartState(bool published) {
    Scratch start(temp_dir_.GetPath().Append("start"));
    ASSERT_TRUE(base::CreateDirectory(start.library_folder()));
    ASSERT_TRUE(base::CreateDirectory(start.folder_a()));
    base::ListValue nodes;
    for (int i = 0; i < 40; ++i) {
      base::DictValue node;
      node.Set("id", "en_" + base::NumberToString(i));
      node.Set("type", "entry");
      // Long titles make the renames worth a compaction.
      node.Set("title", "Entry " + base::NumberToString(i) + " " +
                            std::string(400, 'x'));
      node.Set("url", "https://e" + base::NumberToString(i) + ".example/");
      node.Set("created_at", "2026-01-01T00:00:00.000Z");
      nodes.Append(std::move(node));
    }
    base::DictValue space;
    space.Set("id", "sp_home");
    space.Set("name", "Home");
    space.Set("profile", "Default");
    space.Set("nodes", std::move(nodes));
    base::ListValue spaces;
    spaces.Append(std::move(space));
    base::DictValue library;
    library.Set("schema_version", 2);
    library.Set("active_space", "sp_home");
    library.Set("spaces", std::move(spaces));
    ASSERT_TRUE(base::WriteFile(start.library_folder().Append(kLibraryFileName),
                                LibraryObjectToText(library)));
    base::DictValue location;
    location.Set("folder", start.folder_a().value());
    location.Set("layout", 2);
    ASSERT_TRUE(
        base::WriteFile(start.library_folder().Append(kLocationFileName),
                        base::WriteJson(location).value()));

    required_ = {"sp_home"};
    for (int i = 0; i < 40; ++i) {
      required_.insert("en_" + base::NumberToString(i));
    }
    start_ = start.root;
    if (!published) {
      return;
    }
    const std::optional<int> status = start.Run(
        "publish", "wait-sync\nsync\nquit\n", std::nullopt, std::nullopt);
    ASSERT_TRUE(status && ExitCodeOf(*status) == 0) << start.Log();

    const std::string remote = std::string(R"({"c":[1.0,")") + kRemoteDevice +
                               R"(",1.0],"id":"sp_remote","op":"space",)"
                               R"("set":{"color":"","icon":"","name":"Remote",)"
                               R"("profile":""}})"
                               "\n";
    std::string log = remote;
    const char* kRemoteOps[] = {
        R"({"c":[2.0,"%s",2.0],"id":"sp_remote","op":"space_pos","pos":"z"})",
        R"({"c":[3.0,"%s",3.0],"id":"en_r1","op":"node","set":{"created_at":"","title":"R1","type":"entry","url":"https://r1.example/"}})",
        R"({"c":[4.0,"%s",4.0],"id":"en_r1","op":"place","parent":"","pos":"m","space":"sp_remote"})",
        R"({"c":[5.0,"%s",5.0],"id":"en_r2","op":"node","set":{"created_at":"","title":"R2","type":"entry","url":"https://r2.example/"}})",
        R"({"c":[6.0,"%s",6.0],"id":"en_r2","op":"place","parent":"","pos":"n","space":"sp_remote"})",
    };
    for (const char* op : kRemoteOps) {
      std::string line(op);
      line.replace(line.find("%s"), 2, kRemoteDevice);
      log += line + "\n";
    }
    ASSERT_TRUE(
        base::WriteFile(OpLogPath(start.folder_a(), kRemoteDevice), log));
    required_.insert({"sp_remote", "en_r1", "en_r2"});
  }

  // A scratch place holding a copy of the start state, at the same paths
  // the start state names (location.json holds absolute paths).
  void Restore(Scratch& scratch) {
    ASSERT_TRUE(base::DeletePathRecursively(scratch.root));
    CopyTree(start_, scratch.root);
    // location.json names the start folder: point it at this copy.
    base::DictValue location;
    location.Set("folder", scratch.folder_a().value());
    location.Set("layout", 2);
    ASSERT_TRUE(
        base::WriteFile(scratch.library_folder().Append(kLocationFileName),
                        base::WriteJson(location).value()));
  }

  // After one more start: library.json parses and holds every entry saved
  // before the run and every one the run acknowledged (`acknowledged`
  // addresses), the folder location.json names holds them too, and folder
  // and library are the same library.
  void CheckRecovered(Scratch& scratch,
                      const std::string& what,
                      const std::set<std::string>& acknowledged = {}) {
    SCOPED_TRACE(what);
    const std::optional<int> status =
        scratch.Run("recovery", kRecovery, std::nullopt, std::nullopt);
    ASSERT_TRUE(status && ExitCodeOf(*status) == 0) << scratch.Log();

    std::string text;
    ASSERT_TRUE(base::ReadFileToString(
        scratch.library_folder().Append(kLibraryFileName), &text));
    std::optional<base::DictValue> library = ParseLibraryJsonObject(text);
    ASSERT_TRUE(library) << text;
    std::string active;
    const std::vector<LibrarySpace> local_spaces =
        ParseLibrarySpaces(*library, &active);
    const std::set<std::string> local = IdsOf(local_spaces);

    std::string location_text;
    ASSERT_TRUE(base::ReadFileToString(
        scratch.library_folder().Append(kLocationFileName), &location_text));
    std::optional<base::DictValue> location =
        ParseLibraryJsonObject(location_text);
    ASSERT_TRUE(location && location->FindString("folder"));
    SyncOpList ops =
        ReadSyncFolder(base::FilePath(*location->FindString("folder")), {}, "")
            .ops;
    PositionMap positions;
    const ReplayResult replayed = ReplayOps(ops, positions);
    const std::set<std::string> folder = IdsOf(replayed.spaces);

    std::vector<std::string> lost;
    std::set_difference(required_.begin(), required_.end(), local.begin(),
                        local.end(), std::back_inserter(lost));
    EXPECT_TRUE(lost.empty())
        << "lost from library.json: " << Describe({lost.begin(), lost.end()});
    const std::set<std::string> urls = UrlsOf(local_spaces);
    for (const std::string& url : acknowledged) {
      EXPECT_TRUE(urls.contains(url)) << "lost the acknowledged " << url;
    }
    EXPECT_EQ(Describe(folder), Describe(local)) << "folder and library differ";
    // Another device reading the folder now sees this library, order and
    // titles included.
    EXPECT_EQ(
        test::DescribeLibrary(replayed.spaces, replayed.profiles),
        test::DescribeLibrary(local_spaces, ParseLibraryProfiles(*library)));
  }

  // The kill points of the sweep: every file operation of a clean run, or
  // as many spread over it as HALVEX_CRASH_POINTS asks.
  std::vector<int64_t> KillPoints(int64_t operations) const {
    int64_t wanted = operations;
    if (const char* points = std::getenv("HALVEX_CRASH_POINTS")) {
      base::StringToInt64(points, &wanted);
    }
    std::vector<int64_t> chosen;
    if (wanted <= 0) {
      return chosen;
    }
    const double step = std::max(1.0, static_cast<double>(operations) / wanted);
    for (double n = 1; n <= operations; n += step) {
      chosen.push_back(static_cast<int64_t>(n));
    }
    return chosen;
  }

  // The number of watched file operations of a clean run of the workload,
  // as the exit action reports it when the run ends before its kill point.
  int64_t CountOperations(const std::string& workload) {
    Scratch scratch(temp_dir_.GetPath().Append("count"));
    Restore(scratch);
    constexpr int64_t kNeverReached = int64_t{1} << 40;
    const std::optional<int> status =
        scratch.Run("count", workload, kNeverReached, std::nullopt);
    const std::string log = scratch.Log();
    if (!status || ExitCodeOf(*status) != 0) {
      ADD_FAILURE() << "the clean run did not end by itself\n" << log;
      return 0;
    }
    const std::optional<int64_t> operations = OperationsSeen(log);
    if (!operations) {
      ADD_FAILURE() << "the clean run reported no operation count\n" << log;
      return 0;
    }
    return *operations;
  }

  // Kills a run of `workload` at every kill point in turn (those of this
  // process's HALVEX_TEST_SLICE), on a few workers each in its own scratch
  // place, and checks each restart.
  void SweepKillPoints(const std::string& workload) {
    const base::test::TestSlice slice =
        base::test::TestSliceFromEnvironment().value_or(
            base::test::TestSlice());
    ASSERT_FALSE(HasFailure());
    const int64_t operations = CountOperations(workload);
    ASSERT_GT(operations, 10);
    std::vector<int64_t> points;
    const std::vector<int64_t> all_points =
        KillPoints(operations + kOperationCountSlack);
    for (size_t i = 0; i < all_points.size(); ++i) {
      if (slice.Contains(i)) {
        points.push_back(all_points[i]);
      }
    }
    std::atomic<size_t> next{0};
    // Kill points after a saved edit: the workload's acknowledged entries
    // are checked at those.
    std::atomic<size_t> with_acknowledged{0};
    std::atomic<size_t> ended_first{0};
    auto worker = [&](int index) {
      Scratch scratch(
          temp_dir_.GetPath().Append("w" + base::NumberToString(index)));
      for (size_t i = next++; i < points.size(); i = next++) {
        const int64_t n = points[i];
        const std::string what = "killed at file operation " +
                                 base::NumberToString(n) + " of " +
                                 base::NumberToString(operations);
        Restore(scratch);
        const std::optional<int> status =
            scratch.Run("killed", workload, n, std::nullopt);
        // The last few points may lie past the end of this run, which then
        // ends by itself having made fewer operations; it must have lost
        // nothing either.
        if (status && ExitCodeOf(*status) == 0 &&
            OperationsSeen(scratch.Log()).value_or(n) < n) {
          ++ended_first;
          CheckRecovered(scratch, what + " (the run ended first)");
          continue;
        }
        if (!status || ExitCodeOf(*status) != kKilledExitCode) {
          ADD_FAILURE() << what << ": the run did not stop there\n"
                        << scratch.Log();
          continue;
        }
        const std::set<std::string> acknowledged =
            AcknowledgedUrls(workload, scratch.Log());
        if (!acknowledged.empty()) {
          ++with_acknowledged;
        }
        CheckRecovered(scratch, what, acknowledged);
      }
    };
    std::vector<std::thread> workers;
    for (int i = 0; i < 3; ++i) {
      workers.emplace_back(worker, i);
    }
    for (std::thread& thread : workers) {
      thread.join();
    }
    // The sweep reaches past saved edits: an eighth of the points at least
    // lie after one. (How many do depends on when the child's save timers
    // fire against its edits, which a loaded machine shifts: a slice held
    // 6 of 28 once.)
    EXPECT_GE(with_acknowledged.load(), std::max<size_t>(1, points.size() / 8));
    // Only points near the end may lie past it.
    EXPECT_LE(ended_first.load(), points.size() / 4)
        << "runs ended before their kill point: the count is off";
  }

  base::ScopedTempDir temp_dir_;
  base::FilePath start_;
  std::set<std::string> required_;
};

TEST_F(SyncCrashTest, KillDuringTheFirstSyncLosesNothing) {
  ASSERT_NO_FATAL_FAILURE(MakeStartState(/*published=*/false));
  SweepKillPoints(kFirstSyncWorkload);
}

TEST_F(SyncCrashTest, KillDuringMergeCompactionSwitchOrSaveLosesNothing) {
  ASSERT_NO_FATAL_FAILURE(MakeStartState(/*published=*/true));
  SweepKillPoints(kSteadyWorkload);
}

TEST_F(SyncCrashTest, SigkillAtRandomInstantsLosesNothing) {
  ASSERT_NO_FATAL_FAILURE(MakeStartState(/*published=*/true));
  int kills = 3;
  if (const char* count = std::getenv("HALVEX_CRASH_RANDOM_KILLS")) {
    base::StringToInt(count, &kills);
  }
  std::mt19937 random(20261219);
  Scratch scratch(temp_dir_.GetPath().Append("random"));
  for (int i = 0; i < kills; ++i) {
    const int delay_ms = std::uniform_int_distribution<int>(30, 600)(random);
    const std::string what =
        "SIGKILL after " + base::NumberToString(delay_ms) + " ms";
    Restore(scratch);
    scratch.Run("killed", kSteadyWorkload, std::nullopt,
                base::Milliseconds(delay_ms));
    CheckRecovered(scratch, what,
                   AcknowledgedUrls(kSteadyWorkload, scratch.Log()));
  }
}

// A file size limit makes writes fail (as a full disk does) instead of
// killing the browser in the middle of one: the first sync under a limit
// smaller than the library loses nothing, and the next start without the
// limit publishes the whole library.
TEST_F(SyncCrashTest, FileSizeLimitIsAWriteFailureNotADeath) {
  ASSERT_NO_FATAL_FAILURE(MakeStartState(/*published=*/false));
  Scratch scratch(temp_dir_.GetPath().Append("limited"));
  Restore(scratch);
  scratch.file_size_limit = 2;
  // Every failed write is tried five times with pauses: only the first
  // read and the quit.
  const std::optional<int> status =
      scratch.Run("limited", "wait-sync\nquit\n", std::nullopt, std::nullopt);
  ASSERT_TRUE(status);
  EXPECT_FALSE(WIFSIGNALED(*status)) << "ended by signal " << WTERMSIG(*status);
  EXPECT_EQ(ExitCodeOf(*status), 0);
  scratch.file_size_limit.reset();
  CheckRecovered(scratch, "after a run under a file size limit");
}

}  // namespace
}  // namespace halvex

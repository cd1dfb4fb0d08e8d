// Runs the built launcher over a user-data folder whose location.json names
// a sync folder, and checks that the running browser syncs with it both
// ways.
#include <signal.h>
#include <sys/stat.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/launcher_process.h"
#include "base/test/spawned_process.h"
#include "gtest/gtest.h"
#include "halvex/browser/library/library_files.h"
#include "halvex/browser/library/op_replay.h"
#include "halvex/browser/library/sync_folder.h"

namespace halvex {
namespace {

constexpr char kLibrary[] = R"({"active_space":"sp_1","spaces":[
    {"id":"sp_1","name":"Home","profile":"Default","nodes":[
      {"id":"en_1","type":"entry","title":"News",
       "url":"https://news.example/"}]}]})";

// A space another Mac made, as its log holds it.
constexpr char kRemoteLog[] =
    R"({"c":[1.0,"dv_00000000-000",1.0],"id":"sp_remote","op":"space",)"
    R"("set":{"color":"","icon":"","name":"Remote","profile":""}})"
    "\n"
    R"({"c":[2.0,"dv_00000000-000",2.0],"id":"sp_remote","op":"space_pos",)"
    R"("pos":"z"})"
    "\n";

class SyncStartupTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    user_data_ = temp_dir_.GetPath().Append("user data");
    folder_ = user_data_.Append("Halvex");
    sync_folder_ = temp_dir_.GetPath().Append("iCloud").Append("Halvex");
    log_ = temp_dir_.GetPath().Append("stderr.txt");
    ASSERT_TRUE(base::CreateDirectory(folder_));
    ASSERT_TRUE(base::CreateDirectory(sync_folder_));
  }

  void TearDown() override { Stop(); }

  void Start() {
    process_ = base::test::SpawnLauncher(user_data_, log_);
    ASSERT_TRUE(process_->started()) << "cannot start halvex";
  }

  // Waits for `ready` while the browser runs.
  bool WaitFor(std::function<bool()> ready) {
    if (process_->WaitUntil(ready, base::test::kLauncherTimeout)) {
      return true;
    }
    if (process_->WaitForExit(base::TimeDelta())) {
      ADD_FAILURE() << "halvex exited early: " << Log();
    }
    return false;
  }

  void Stop() {
    if (!process_) {
      return;
    }
    const std::optional<int> status =
        process_->Stop(SIGTERM, base::test::kLauncherTimeout);
    process_.reset();
    if (!status) {
      ADD_FAILURE() << "halvex did not quit";
      return;
    }
    EXPECT_EQ(base::test::ExitCodeOf(*status), 0) << Log();
  }

  // The library the sync folder's logs replay into, as ids.
  std::string FolderSpaces() const {
    SyncOpList ops = ReadSyncFolder(sync_folder_, {}, "").ops;
    PositionMap positions;
    std::string ids;
    for (const LibrarySpace& space : ReplayOps(ops, positions).spaces) {
      ids += space.id + ";";
    }
    return ids;
  }

  std::string Read(const base::FilePath& path) const {
    std::string text;
    base::ReadFileToString(path, &text);
    return text;
  }

  std::string Log() const { return Read(log_); }

  base::ScopedTempDir temp_dir_;
  base::FilePath user_data_;
  base::FilePath folder_;
  base::FilePath sync_folder_;
  base::FilePath log_;
  std::unique_ptr<base::test::SpawnedProcess> process_;
};

TEST_F(SyncStartupTest, RunningBrowserSyncsWithTheFolderOfLocationJson) {
  ASSERT_TRUE(base::WriteFile(folder_.Append("library.json"), kLibrary));
  LibraryLocation location;
  location.folder = sync_folder_;
  ASSERT_TRUE(WriteLocationFile(folder_, location));
  Start();

  // This Mac's library reaches the folder.
  EXPECT_TRUE(WaitFor([&] { return FolderSpaces() == "sp_1;"; }))
      << FolderSpaces() << Log();
  EXPECT_TRUE(base::PathExists(sync_folder_.Append("halvex.json")));
  // The folder's library copy is written after the append; wait for it.
  EXPECT_TRUE(WaitFor([&] {
    return Read(sync_folder_.Append("library.json")) ==
           Read(folder_.Append("library.json"));
  })) << Log();

  // Another Mac's space reaches this one at a later poll. (The two-poll
  // bound is checked under mock time; a loaded test machine gets slack.)
  ASSERT_TRUE(
      base::WriteFile(OpLogPath(sync_folder_, "dv_00000000-000"), kRemoteLog));
  EXPECT_TRUE(WaitFor([&] {
    return Read(folder_.Append("library.json")).find("sp_remote") !=
           std::string::npos;
  })) << Log();
  Stop();
  EXPECT_NE(Read(folder_.Append("sync_base.json")).find("sp_remote"),
            std::string::npos);
}

// The log says whether sync started, with which folder, or why not. A
// location.json of the older layout names the parent of the sync folder,
// whose subfolder "Halvex" is made when missing.
TEST_F(SyncStartupTest, LogSaysWhetherSyncStarted) {
  const base::FilePath parent = sync_folder_.DirName();
  const struct {
    const char* name;
    std::string location;
    std::string line;
    // The sync folder exists once the line is logged.
    bool made;
  } kCases[] = {
      {"layout 1 without the subfolder",
       R"({"folder":")" + parent.value() + R"(","layout":1})",
       "halvex: syncing the library with " + sync_folder_.value(), true},
      {"missing folder",
       R"({"folder":")" + sync_folder_.value() + R"(","layout":2})",
       "halvex: the sync folder " + sync_folder_.value() +
           " does not exist; sync starts when it does",
       false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(base::DeletePathRecursively(sync_folder_));
    ASSERT_TRUE(base::WriteFile(folder_.Append(kLocationFileName), c.location));
    Start();
    EXPECT_TRUE(WaitFor([&] {
      return Log().find(c.line) != std::string::npos;
    })) << Log();
    EXPECT_EQ(base::DirectoryExists(sync_folder_), c.made);
    Stop();
    ASSERT_TRUE(base::DeleteFile(log_));
  }
}

TEST_F(SyncStartupTest, FifoAndDeviceLinkAmongTheLogsNeitherHangNorStopSync) {
  // What another device or the folder's service may leave among the logs:
  // a FIFO no one writes to, and a link to an endless device.
  const base::FilePath devices = sync_folder_.Append("devices");
  ASSERT_TRUE(base::CreateDirectory(devices));
  ASSERT_EQ(mkfifo(devices.Append("dv_peer.jsonl").value().c_str(), 0600), 0);
  ASSERT_EQ(
      symlink("/dev/zero", devices.Append("dv_zero.jsonl").value().c_str()), 0);
  ASSERT_TRUE(base::WriteFile(folder_.Append("library.json"), kLibrary));
  LibraryLocation location;
  location.folder = sync_folder_;
  ASSERT_TRUE(WriteLocationFile(folder_, location));
  Start();

  // This Mac's own log is written, and another Mac's log is read.
  EXPECT_TRUE(WaitFor([&] { return FolderSpaces() == "sp_1;"; }))
      << FolderSpaces() << Log();
  ASSERT_TRUE(
      base::WriteFile(OpLogPath(sync_folder_, "dv_00000000-000"), kRemoteLog));
  EXPECT_TRUE(WaitFor([&] {
    return Read(folder_.Append("library.json")).find("sp_remote") !=
           std::string::npos;
  })) << Log();
  // SIGTERM ends it in its usual time (Stop fails the test otherwise).
  Stop();
  EXPECT_NE(Log().find("dv_peer.jsonl: a FIFO"), std::string::npos) << Log();
  EXPECT_NE(Log().find("dv_zero.jsonl: a link"), std::string::npos) << Log();
}

}  // namespace
}  // namespace halvex

// Runs the built launcher over a user-data folder whose location.json names
// a sync folder, and checks that the running browser syncs with it both
// ways.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "gtest/gtest.h"
#include "halvex/browser/library/library_files.h"
#include "halvex/browser/library/op_replay.h"
#include "halvex/browser/library/sync_folder.h"

extern char** environ;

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
    std::vector<std::string> args = {HALVEX_LAUNCHER_PATH,
                                     "--user-data-dir=" + user_data_.value()};
    std::vector<char*> argv;
    for (std::string& arg : args) {
      argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO,
                                     log_.value().c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int spawned =
        posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(spawned, 0) << "cannot start " << argv[0];
  }

  // Waits up to `seconds` for `ready` while the browser runs.
  bool WaitFor(std::function<bool()> ready, int seconds) {
    for (int i = 0; i < seconds * 20; ++i) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = 0;
        ADD_FAILURE() << "halvex exited early: " << Log();
        return false;
      }
      if (ready()) {
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  void Stop() {
    if (pid_ == 0) {
      return;
    }
    kill(pid_, SIGTERM);
    int status = 0;
    for (int i = 0; i < 600; ++i) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = 0;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Log();
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
    pid_ = 0;
    ADD_FAILURE() << "halvex did not quit";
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
  pid_t pid_ = 0;
};

TEST_F(SyncStartupTest, RunningBrowserSyncsWithTheFolderOfLocationJson) {
  ASSERT_TRUE(base::WriteFile(folder_.Append("library.json"), kLibrary));
  LibraryLocation location;
  location.folder = sync_folder_;
  ASSERT_TRUE(WriteLocationFile(folder_, location));
  Start();

  // This Mac's library reaches the folder.
  EXPECT_TRUE(WaitFor([&] { return FolderSpaces() == "sp_1;"; }, 30))
      << FolderSpaces() << Log();
  EXPECT_TRUE(base::PathExists(sync_folder_.Append("halvex.json")));
  // The folder's library copy is written after the append; wait for it.
  EXPECT_TRUE(WaitFor(
      [&] {
        return Read(sync_folder_.Append("library.json")) ==
               Read(folder_.Append("library.json"));
      },
      30))
      << Log();

  // Another Mac's space reaches this one at a later poll. (The two-poll
  // bound is checked under mock time; a loaded test machine gets slack.)
  ASSERT_TRUE(
      base::WriteFile(OpLogPath(sync_folder_, "dv_00000000-000"), kRemoteLog));
  EXPECT_TRUE(WaitFor(
      [&] {
        return Read(folder_.Append("library.json")).find("sp_remote") !=
               std::string::npos;
      },
      30))
      << Log();
  Stop();
  EXPECT_NE(Read(folder_.Append("sync_base.json")).find("sp_remote"),
            std::string::npos);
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
  EXPECT_TRUE(WaitFor([&] { return FolderSpaces() == "sp_1;"; }, 30))
      << FolderSpaces() << Log();
  ASSERT_TRUE(
      base::WriteFile(OpLogPath(sync_folder_, "dv_00000000-000"), kRemoteLog));
  EXPECT_TRUE(WaitFor(
      [&] {
        return Read(folder_.Append("library.json")).find("sp_remote") !=
               std::string::npos;
      },
      30))
      << Log();
  // SIGTERM ends it in its usual time (Stop fails the test otherwise).
  Stop();
  EXPECT_NE(Log().find("dv_peer.jsonl: a FIFO"), std::string::npos) << Log();
  EXPECT_NE(Log().find("dv_zero.jsonl: a link"), std::string::npos) << Log();
}

}  // namespace
}  // namespace halvex

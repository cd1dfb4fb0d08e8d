// Runs the built launcher with a sync folder and checks that this Mac's tab
// snapshot is published while it runs and marked as quit when it is stopped
// with a signal.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "gtest/gtest.h"
#include "halvex/browser/library/device_snapshot.h"

extern char** environ;

namespace halvex {
namespace {

constexpr char kDeviceId[] = "dv_0123abcd-4ef";

class DeviceTabsStartupTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    user_data_ = temp_dir_.GetPath().Append("user data");
    sync_folder_ = temp_dir_.GetPath().Append("Sync");
    log_ = temp_dir_.GetPath().Append("stderr.txt");
    const base::FilePath library = user_data_.Append("Halvex");
    ASSERT_TRUE(base::CreateDirectory(library));
    ASSERT_TRUE(base::CreateDirectory(sync_folder_));
    ASSERT_TRUE(base::WriteFile(
        library.Append("location.json"),
        "{\"folder\":\"" + sync_folder_.value() + "\",\"layout\":2}"));
    ASSERT_TRUE(base::WriteFile(
        library.Append("device.json"),
        std::string("{\"id\":\"") + kDeviceId + "\",\"name\":\"Launcher\"}"));
  }

  // The snapshot's "state", or nothing while there is no readable one.
  std::optional<std::string> SnapshotState() const {
    std::string text;
    if (!base::ReadFileToString(DeviceSnapshotPath(sync_folder_, kDeviceId),
                                &text)) {
      return std::nullopt;
    }
    std::optional<base::DictValue> snapshot = base::JSONReader::ReadDict(text);
    const std::string* state =
        snapshot ? snapshot->FindString("state") : nullptr;
    if (!state) {
      return std::nullopt;
    }
    return *state;
  }

  std::optional<std::string> SnapshotName() const {
    std::string text;
    if (!base::ReadFileToString(DeviceSnapshotPath(sync_folder_, kDeviceId),
                                &text)) {
      return std::nullopt;
    }
    std::optional<base::DictValue> snapshot = base::JSONReader::ReadDict(text);
    const std::string* name = snapshot ? snapshot->FindString("name") : nullptr;
    return name ? std::optional<std::string>(*name) : std::nullopt;
  }

  std::string Log() const {
    std::string log;
    base::ReadFileToString(log_, &log);
    return log;
  }

  base::ScopedTempDir temp_dir_;
  base::FilePath user_data_;
  base::FilePath sync_folder_;
  base::FilePath log_;
};

TEST_F(DeviceTabsStartupTest, SignalWritesTheQuitSnapshot) {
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
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ASSERT_EQ(0, spawned);

  // The first read of the folder forces a snapshot 2 s later.
  int status = 0;
  bool exited = false;
  for (int i = 0; i < 600 && !exited && SnapshotState() != "running"; ++i) {
    exited = waitpid(pid, &status, WNOHANG) == pid;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_FALSE(exited) << Log();
  EXPECT_EQ("running", SnapshotState()) << Log();
  EXPECT_EQ("Launcher", SnapshotName());

  kill(pid, SIGTERM);
  for (int i = 0; i < 600 && !exited; ++i) {
    exited = waitpid(pid, &status, WNOHANG) == pid;
    if (!exited) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  if (!exited) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    FAIL() << "halvex did not quit: " << Log();
  }
  ASSERT_TRUE(WIFEXITED(status)) << Log();
  EXPECT_EQ(0, WEXITSTATUS(status)) << Log();
  EXPECT_EQ("quit", SnapshotState()) << Log();
}

}  // namespace
}  // namespace halvex

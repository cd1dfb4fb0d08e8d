// Runs the built launcher as a separate process with a fresh user-data
// folder, stops it with a signal and checks what it left on disk.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "gtest/gtest.h"

extern char** environ;

namespace {

class LauncherTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    user_data_ = temp_dir_.GetPath().Append("user data");
    log_ = temp_dir_.GetPath().Append("stderr.txt");
  }

  // Starts halvex, waits until the default profile exists (start-up is then
  // past the point where the signals are taken), sends `signal` and returns
  // the exit status.
  int RunUntilSignal(int signal, std::vector<std::string> extra_args = {}) {
    std::vector<std::string> args = {HALVEX_LAUNCHER_PATH,
                                     "--user-data-dir=" + user_data_.value()};
    args.insert(args.end(), extra_args.begin(), extra_args.end());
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
    int spawned =
        posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(0, spawned);
    if (spawned != 0) {
      return -1;
    }

    int status = 0;
    bool exited = false;
    for (int i = 0; i < 600 && !exited; ++i) {
      if (base::PathExists(user_data_.Append("Default"))) {
        break;
      }
      exited = waitpid(pid, &status, WNOHANG) == pid;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (exited) {
      ADD_FAILURE() << "halvex exited early: " << Log();
      return -1;
    }
    kill(pid, signal);
    for (int i = 0; i < 600; ++i) {
      if (waitpid(pid, &status, WNOHANG) == pid) {
        return status;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    ADD_FAILURE() << "halvex did not quit on signal " << signal;
    return -1;
  }

  std::string Log() const {
    std::string log;
    base::ReadFileToString(log_, &log);
    return log;
  }

  // The file parsed as a JSON dictionary; fails the test otherwise.
  base::Value::Dict ReadDict(const base::FilePath& path) const {
    std::string contents;
    EXPECT_TRUE(base::ReadFileToString(path, &contents)) << path;
    auto value = base::JSONReader::Read(contents);
    EXPECT_TRUE(value && value->is_dict()) << contents;
    return value && value->is_dict() ? std::move(*value).TakeDict()
                                     : base::Value::Dict();
  }

  base::ScopedTempDir temp_dir_;
  base::FilePath user_data_;
  base::FilePath log_;
};

TEST_F(LauncherTest, WritesBothPreferenceFilesAndQuitsOnSignals) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    // A fresh folder each time: its profile folder shows that start-up
    // is far enough.
    user_data_ =
        temp_dir_.GetPath().Append("user data " + std::to_string(signal));
    int status = RunUntilSignal(signal, {"--lang=zh-CN"});
    ASSERT_TRUE(WIFEXITED(status)) << Log();
    EXPECT_EQ(0, WEXITSTATUS(status)) << Log();
    ReadDict(user_data_.Append("Local State"));
    ReadDict(user_data_.Append("Default").Append("Preferences"));
    EXPECT_NE(std::string::npos, Log().find("(zh-CN)")) << Log();
  }
}

TEST_F(LauncherTest, DamagedLocalStateIsMovedAsideAndReplaced) {
  ASSERT_TRUE(base::CreateDirectory(user_data_));
  ASSERT_TRUE(base::WriteFile(user_data_.Append("Local State"), "{oops"));
  int status = RunUntilSignal(SIGTERM);
  ASSERT_TRUE(WIFEXITED(status)) << Log();
  EXPECT_EQ(0, WEXITSTATUS(status));
  std::string bad;
  ASSERT_TRUE(
      base::ReadFileToString(user_data_.Append("Local State.bad"), &bad));
  EXPECT_EQ("{oops", bad);
  ReadDict(user_data_.Append("Local State"));
}

TEST_F(LauncherTest, EmptyUserDataDirIsRefused) {
  // $HOME points into the test folder, so that a fallback to the default
  // folder would show there.
  const base::FilePath home = temp_dir_.GetPath().Append("home");
  const std::string home_variable = "HOME=" + home.value();
  std::vector<char*> env;
  env.push_back(const_cast<char*>(home_variable.c_str()));
  env.push_back(nullptr);
  std::string program = HALVEX_LAUNCHER_PATH;
  std::string empty_switch = "--user-data-dir=";
  char* argv[] = {program.data(), empty_switch.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO,
                                   log_.value().c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, argv[0], &actions, nullptr, argv, env.data());
  posix_spawn_file_actions_destroy(&actions);
  ASSERT_EQ(spawned, 0);
  int status = 0;
  bool exited = false;
  for (int i = 0; i < 600 && !exited; ++i) {
    exited = waitpid(pid, &status, WNOHANG) == pid;
    if (!exited) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  if (!exited) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    FAIL() << "halvex did not exit: " << Log();
  }
  ASSERT_TRUE(WIFEXITED(status)) << Log();
  EXPECT_EQ(1, WEXITSTATUS(status)) << Log();
  EXPECT_NE(Log().find("--user-data-dir needs a folder: its value is empty"),
            std::string::npos)
      << Log();
  EXPECT_FALSE(base::PathExists(home));
}

}  // namespace

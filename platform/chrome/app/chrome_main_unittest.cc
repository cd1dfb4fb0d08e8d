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

#include "base/files/file_enumerator.h"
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
    const pid_t pid = Spawn(log_, std::move(extra_args));
    if (pid == -1) {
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

  std::string Log() const { return Log(log_); }
  static std::string Log(const base::FilePath& path) {
    std::string log;
    base::ReadFileToString(path, &log);
    return log;
  }

  // Starts halvex over user_data_ with `args`, its stderr in `log`.
  pid_t Spawn(const base::FilePath& log, std::vector<std::string> extra_args) {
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
                                     log.value().c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(0, spawned);
    return spawned == 0 ? pid : -1;
  }

  // Waits up to 30 s for the process to exit; its status, or -1.
  static int WaitForExit(pid_t pid) {
    int status = 0;
    for (int i = 0; i < 600; ++i) {
      if (waitpid(pid, &status, WNOHANG) == pid) {
        return status;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
  }

  // Waits until `log` shows that the browser runs; false when the process
  // ended first or took too long.
  static bool WaitUntilRunning(pid_t pid, const base::FilePath& log) {
    for (int i = 0; i < 600; ++i) {
      if (Log(log).find("Halvex running with user data") != std::string::npos) {
        return true;
      }
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  // Ends a running process with SIGTERM; true when it exited with 0.
  static bool Quit(pid_t pid) {
    kill(pid, SIGTERM);
    const int status = WaitForExit(pid);
    if (status == -1) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  // The bytes of every file of the saved session, one after the other.
  std::string SessionBytes() const {
    std::string bytes;
    base::FileEnumerator files(user_data_.Append("Default").Append("Sessions"),
                               false, base::FileEnumerator::FILES);
    for (base::FilePath path = files.Next(); !path.empty();
         path = files.Next()) {
      std::string file;
      base::ReadFileToString(path, &file);
      bytes += file;
    }
    return bytes;
  }

  base::FilePath LogPath(const std::string& name) const {
    return temp_dir_.GetPath().Append(name + ".txt");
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
  base::FileEnumerator backups(user_data_, false, base::FileEnumerator::FILES,
                               "Local State.bad-*");
  const base::FilePath backup = backups.Next();
  ASSERT_FALSE(backup.empty());
  EXPECT_TRUE(backups.Next().empty());
  std::string bad;
  ASSERT_TRUE(base::ReadFileToString(backup, &bad));
  EXPECT_EQ("{oops", bad);
  // The log names the backup.
  EXPECT_NE(Log().find(backup.value()), std::string::npos) << Log();
  ReadDict(user_data_.Append("Local State"));
}

// A second start over a folder in use hands its addresses to the running
// browser, which opens them as tabs, and exits 0 without starting a
// browser of its own.
TEST_F(LauncherTest, SecondStartHandsItsAddressesToTheRunningOne) {
  const base::FilePath first_log = LogPath("first");
  const pid_t first = Spawn(first_log, {});
  ASSERT_TRUE(WaitUntilRunning(first, first_log)) << Log(first_log);

  const base::FilePath second_log = LogPath("second");
  const pid_t second = Spawn(second_log, {"second.test", "localhost:8080"});
  const int status = WaitForExit(second);
  ASSERT_TRUE(WIFEXITED(status)) << Log(second_log);
  EXPECT_EQ(WEXITSTATUS(status), 0) << Log(second_log);
  EXPECT_EQ(Log(second_log).find("did not end cleanly"), std::string::npos);
  EXPECT_EQ(Log(second_log).find("Halvex running"), std::string::npos);

  EXPECT_TRUE(Quit(first)) << Log(first_log);
  EXPECT_NE(Log(first_log).find("handed over 2 address"), std::string::npos)
      << Log(first_log);
  const std::string session = SessionBytes();
  EXPECT_NE(session.find("http://second.test/"), std::string::npos);
  EXPECT_NE(session.find("http://localhost:8080/"), std::string::npos);
}

// The lock of a killed browser is taken over by the next start, which
// then takes the hand-over of the start after it.
TEST_F(LauncherTest, LockOfAKilledBrowserIsTakenOver) {
  const base::FilePath killed_log = LogPath("killed");
  const pid_t killed = Spawn(killed_log, {});
  ASSERT_TRUE(WaitUntilRunning(killed, killed_log)) << Log(killed_log);
  kill(killed, SIGKILL);
  waitpid(killed, nullptr, 0);
  ASSERT_TRUE(base::PathExists(user_data_.Append("SingletonLock")));
  ASSERT_TRUE(base::PathExists(user_data_.Append("SingletonSocket")));

  const base::FilePath next_log = LogPath("next");
  const pid_t next = Spawn(next_log, {"after.test"});
  ASSERT_TRUE(WaitUntilRunning(next, next_log)) << Log(next_log);
  const base::FilePath later_log = LogPath("later");
  const int status = WaitForExit(Spawn(later_log, {"later.test"}));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Log(later_log);
  EXPECT_TRUE(Quit(next)) << Log(next_log);
  const std::string session = SessionBytes();
  EXPECT_NE(session.find("http://after.test/"), std::string::npos);
  EXPECT_NE(session.find("http://later.test/"), std::string::npos);
}

// Two starts at the same instant over a fresh folder: one runs, the other
// hands its address to it.
TEST_F(LauncherTest, RacingStartsLeaveOneBrowser) {
  const base::FilePath a_log = LogPath("a");
  const base::FilePath b_log = LogPath("b");
  const pid_t a = Spawn(a_log, {"a.test"});
  const pid_t b = Spawn(b_log, {"b.test"});
  pid_t running = 0;
  for (int i = 0; i < 600 && running == 0; ++i) {
    for (pid_t pid : {a, b}) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << Log(a_log) << Log(b_log);
        running = pid == a ? b : a;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_NE(running, 0) << "neither start handed over";
  const base::FilePath& running_log = running == a ? a_log : b_log;
  ASSERT_TRUE(WaitUntilRunning(running, running_log)) << Log(running_log);
  EXPECT_TRUE(Quit(running)) << Log(running_log);
  const std::string session = SessionBytes();
  EXPECT_NE(session.find("http://a.test/"), std::string::npos);
  EXPECT_NE(session.find("http://b.test/"), std::string::npos);
}

}  // namespace

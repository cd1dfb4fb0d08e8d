// Runs the built launcher as a separate process with a fresh user-data
// folder, stops it with a signal and checks what it left on disk.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files/file_enumerator.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "base/test/launcher_process.h"
#include "base/test/non_regular_files.h"
#include "base/test/spawned_process.h"
#include "gtest/gtest.h"
#include "sql/database.h"
#include "sql/statement.h"

namespace {

using base::test::ExitCodeOf;
using base::test::kLauncherTimeout;
using base::test::SpawnedProcess;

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
    std::unique_ptr<SpawnedProcess> process =
        Spawn(log_, std::move(extra_args));
    process->WaitUntil(
        [&] { return base::PathExists(user_data_.Append("Default")); },
        kLauncherTimeout);
    if (process->WaitForExit(base::TimeDelta())) {
      ADD_FAILURE() << "halvex exited early: " << Log();
      return -1;
    }
    const std::optional<int> status = process->Stop(signal, kLauncherTimeout);
    if (!status) {
      ADD_FAILURE() << "halvex did not quit on signal " << signal;
      return -1;
    }
    return *status;
  }

  std::string Log() const { return Log(log_); }
  static std::string Log(const base::FilePath& path) {
    std::string log;
    base::ReadFileToString(path, &log);
    return log;
  }

  // Starts halvex over user_data_ with `args`, its stderr in `log`.
  std::unique_ptr<SpawnedProcess> Spawn(const base::FilePath& log,
                                        std::vector<std::string> extra_args) {
    auto process =
        base::test::SpawnLauncher(user_data_, log, std::move(extra_args));
    EXPECT_TRUE(process->started());
    return process;
  }

  // Waits until `log` shows that the browser runs; false when the process
  // ended first or took too long.
  static bool WaitUntilRunning(SpawnedProcess& process,
                               const base::FilePath& log) {
    return process.WaitUntil(
        [&] {
          return Log(log).find("Halvex running with user data") !=
                 std::string::npos;
        },
        kLauncherTimeout);
  }

  // Ends a running process with SIGTERM; true when it exited with 0.
  static bool Quit(SpawnedProcess& process) {
    const std::optional<int> status = process.Stop(SIGTERM, kLauncherTimeout);
    return status && ExitCodeOf(*status) == 0;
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
  std::unique_ptr<SpawnedProcess> first = Spawn(first_log, {});
  ASSERT_TRUE(WaitUntilRunning(*first, first_log)) << Log(first_log);

  const base::FilePath second_log = LogPath("second");
  const std::optional<int> status =
      Spawn(second_log, {"second.test", "localhost:8080"})
          ->WaitForExit(kLauncherTimeout);
  ASSERT_TRUE(status) << Log(second_log);
  EXPECT_EQ(ExitCodeOf(*status), 0) << Log(second_log);
  EXPECT_EQ(Log(second_log).find("did not end cleanly"), std::string::npos);
  EXPECT_EQ(Log(second_log).find("Halvex running"), std::string::npos);

  EXPECT_TRUE(Quit(*first)) << Log(first_log);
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
  std::unique_ptr<SpawnedProcess> killed = Spawn(killed_log, {});
  ASSERT_TRUE(WaitUntilRunning(*killed, killed_log)) << Log(killed_log);
  killed->Signal(SIGKILL);
  ASSERT_TRUE(killed->WaitForExit(kLauncherTimeout));
  ASSERT_TRUE(base::PathExists(user_data_.Append("SingletonLock")));
  ASSERT_TRUE(base::PathExists(user_data_.Append("SingletonSocket")));

  const base::FilePath next_log = LogPath("next");
  std::unique_ptr<SpawnedProcess> next = Spawn(next_log, {"after.test"});
  ASSERT_TRUE(WaitUntilRunning(*next, next_log)) << Log(next_log);
  const base::FilePath later_log = LogPath("later");
  const std::optional<int> status =
      Spawn(later_log, {"later.test"})->WaitForExit(kLauncherTimeout);
  EXPECT_TRUE(status && ExitCodeOf(*status) == 0) << Log(later_log);
  EXPECT_TRUE(Quit(*next)) << Log(next_log);
  const std::string session = SessionBytes();
  EXPECT_NE(session.find("http://after.test/"), std::string::npos);
  EXPECT_NE(session.find("http://later.test/"), std::string::npos);
}

// A clean quit removes the lock and the socket; a killed browser leaves
// them (see above).
TEST_F(LauncherTest, CleanQuitRemovesTheLock) {
  const base::FilePath log = LogPath("clean");
  std::unique_ptr<SpawnedProcess> browser = Spawn(log, {});
  ASSERT_TRUE(WaitUntilRunning(*browser, log)) << Log(log);
  ASSERT_TRUE(base::PathExists(user_data_.Append("SingletonLock")));
  EXPECT_TRUE(Quit(*browser)) << Log(log);
  EXPECT_FALSE(base::PathExists(user_data_.Append("SingletonLock")));
  EXPECT_FALSE(base::PathExists(user_data_.Append("SingletonSocket")));
}

// A second start over a socket in a folder that others can enter keeps its
// addresses to itself and fails; the running browser opens nothing.
TEST_F(LauncherTest, SecondStartRefusesAFolderOthersCanEnter) {
  const base::FilePath first_log = LogPath("first");
  std::unique_ptr<SpawnedProcess> first = Spawn(first_log, {});
  ASSERT_TRUE(WaitUntilRunning(*first, first_log)) << Log(first_log);
  // The socket's own folder, which the link in the user-data folder names.
  base::FilePath socket;
  ASSERT_TRUE(
      base::ReadSymbolicLink(user_data_.Append("SingletonSocket"), &socket));
  const base::FilePath socket_folder = socket.DirName();
  ASSERT_EQ(chmod(socket_folder.value().c_str(), 0755), 0);

  const base::FilePath second_log = LogPath("second");
  const std::optional<int> status =
      Spawn(second_log, {"secret.test"})->WaitForExit(kLauncherTimeout);
  ASSERT_TRUE(status) << Log(second_log);
  EXPECT_EQ(ExitCodeOf(*status), 1) << Log(second_log);
  EXPECT_NE(Log(second_log).find("Not handing the command line"),
            std::string::npos)
      << Log(second_log);

  EXPECT_TRUE(Quit(*first)) << Log(first_log);
  EXPECT_EQ(Log(first_log).find("handed over"), std::string::npos)
      << Log(first_log);
}

// A start that the stopped browser does not answer gives up and fails,
// without sending its addresses a second time: once continued, the
// browser opens them once, and the next start is answered as usual.
TEST_F(LauncherTest, StoppedBrowserOpensAHandedAddressOnce) {
  const base::FilePath first_log = LogPath("first");
  std::unique_ptr<SpawnedProcess> first = Spawn(first_log, {});
  ASSERT_TRUE(WaitUntilRunning(*first, first_log)) << Log(first_log);

  first->Signal(SIGSTOP);
  const base::FilePath unanswered_log = LogPath("unanswered");
  const std::optional<int> unanswered =
      Spawn(unanswered_log, {"once.test"})->WaitForExit(kLauncherTimeout);
  first->Signal(SIGCONT);
  ASSERT_TRUE(unanswered) << Log(unanswered_log);
  EXPECT_EQ(ExitCodeOf(*unanswered), 1) << Log(unanswered_log);

  // Taken after everything queued before it.
  const base::FilePath next_log = LogPath("next");
  const std::optional<int> next = Spawn(next_log, {"next.test", "next2.test"})
                                      ->WaitForExit(kLauncherTimeout);
  ASSERT_TRUE(next) << Log(next_log);
  EXPECT_EQ(ExitCodeOf(*next), 0) << Log(next_log);

  EXPECT_TRUE(Quit(*first)) << Log(first_log);
  const std::string log = Log(first_log);
  const size_t once = log.find("handed over 1 address");
  ASSERT_NE(once, std::string::npos) << log;
  EXPECT_EQ(log.find("handed over 1 address", once + 1), std::string::npos)
      << log;
  EXPECT_NE(log.find("handed over 2 address"), std::string::npos) << log;
  const std::string session = SessionBytes();
  EXPECT_NE(session.find("http://once.test/"), std::string::npos);
  EXPECT_NE(session.find("http://next.test/"), std::string::npos);
}

// Two starts at the same instant over a fresh folder: one runs, the other
// hands its address to it.
TEST_F(LauncherTest, RacingStartsLeaveOneBrowser) {
  const base::FilePath a_log = LogPath("a");
  const base::FilePath b_log = LogPath("b");
  std::unique_ptr<SpawnedProcess> a = Spawn(a_log, {"a.test"});
  std::unique_ptr<SpawnedProcess> b = Spawn(b_log, {"b.test"});
  SpawnedProcess* running = nullptr;
  // Each round waits 25 ms on each of the two.
  const int64_t rounds = kLauncherTimeout.InMilliseconds() / 50;
  for (int64_t i = 0; i < rounds && !running; ++i) {
    for (SpawnedProcess* process : {a.get(), b.get()}) {
      if (std::optional<int> status =
              process->WaitForExit(base::Milliseconds(25))) {
        EXPECT_EQ(ExitCodeOf(*status), 0) << Log(a_log) << Log(b_log);
        running = process == a.get() ? b.get() : a.get();
        break;
      }
    }
  }
  ASSERT_TRUE(running) << "neither start handed over";
  const base::FilePath& running_log = running == a.get() ? a_log : b_log;
  ASSERT_TRUE(WaitUntilRunning(*running, running_log)) << Log(running_log);
  EXPECT_TRUE(Quit(*running)) << Log(running_log);
  const std::string session = SessionBytes();
  EXPECT_NE(session.find("http://a.test/"), std::string::npos);
  EXPECT_NE(session.find("http://b.test/"), std::string::npos);
}

TEST_F(LauncherTest, EmptyUserDataDirIsRefused) {
  // $HOME points into the test folder, so that a fallback to the default
  // folder would show there.
  const base::FilePath home = temp_dir_.GetPath().Append("home");
  std::unique_ptr<SpawnedProcess> process = base::test::SpawnLauncher(
      base::FilePath(), log_, {}, {{"HOME", home.value()}},
      SpawnedProcess::Environment::kOnlyGiven);
  ASSERT_TRUE(process->started());
  const std::optional<int> exited = process->WaitForExit(kLauncherTimeout);
  ASSERT_TRUE(exited) << "halvex did not exit: " << Log();
  const int status = *exited;
  ASSERT_TRUE(WIFEXITED(status)) << Log();
  EXPECT_EQ(1, WEXITSTATUS(status)) << Log();
  EXPECT_NE(Log().find("--user-data-dir needs a folder: its value is empty"),
            std::string::npos)
      << Log();
  EXPECT_FALSE(base::PathExists(home));
}

// The display scheme is registered before the command line is read: its
// address opens as the internal page and the tab shows it in display form.
// Addresses given at launch wait for the first shell window and its
// library, then open in its Temporary Box.
TEST_F(LauncherTest, DisplaySchemeAddressOpensTheInternalPage) {
  const base::FilePath log = LogPath("display");
  std::unique_ptr<SpawnedProcess> browser =
      Spawn(log, {"halvex://settings", "chrome://gpu"});
  ASSERT_TRUE(WaitUntilRunning(*browser, log)) << Log(log);
  ASSERT_TRUE(browser->WaitUntil(
      [&] {
        return Log(log).find("2 waiting link(s) open in the Temporary Box") !=
               std::string::npos;
      },
      kLauncherTimeout))
      << Log(log);
  EXPECT_TRUE(Quit(*browser)) << Log(log);
  EXPECT_EQ(Log(log).find("Not an address"), std::string::npos) << Log(log);
  const std::string session = SessionBytes();
  EXPECT_NE(session.find("halvex://settings/"), std::string::npos);
  EXPECT_NE(session.find("halvex://gpu/"), std::string::npos);
}

// Extension folders whose manifest or icon is a FIFO are refused with the
// loader's error, and no read waits on the FIFO: quitting still ends the
// browser.
TEST_F(LauncherTest, ExtensionFilesThatAreFifosAreRefusedAndQuitWorks) {
  const base::FilePath manifest_fifo = temp_dir_.GetPath().Append("fifo ext");
  ASSERT_TRUE(base::CreateDirectory(manifest_fifo));
  ASSERT_TRUE(base::test::CreateFifo(manifest_fifo.Append("manifest.json")));
  const base::FilePath icon_fifo = temp_dir_.GetPath().Append("icon ext");
  ASSERT_TRUE(base::CreateDirectory(icon_fifo));
  ASSERT_TRUE(base::WriteFile(icon_fifo.Append("manifest.json"),
                              R"({"manifest_version": 3, "name": "I",
                                  "version": "1", "action": {},
                                  "icons": {"16": "icon.png"}})"));
  ASSERT_TRUE(base::test::CreateFifo(icon_fifo.Append("icon.png")));

  std::unique_ptr<SpawnedProcess> browser = Spawn(
      log_,
      {"--load-extension=" + manifest_fifo.value() + "," + icon_fifo.value()});
  for (const base::FilePath& folder : {manifest_fifo, icon_fifo}) {
    SCOPED_TRACE(folder.value());
    EXPECT_TRUE(browser->WaitUntil(
        [&] {
          return Log().find("Failed to load extension from: " + folder.value() +
                            ".") != std::string::npos;
        },
        kLauncherTimeout))
        << Log();
  }
  EXPECT_NE(Log().find("not a regular file"), std::string::npos) << Log();
  EXPECT_TRUE(Quit(*browser)) << Log();
}

// The pages the tabs open are visits in the profile's history file.
TEST_F(LauncherTest, OpenedAddressesAreVisitsInTheHistoryFile) {
  const base::FilePath page = temp_dir_.GetPath().Append("page.html");
  ASSERT_TRUE(base::WriteFile(page, "<title>Page</title>"));
  std::unique_ptr<SpawnedProcess> browser =
      Spawn(log_, {"http://example.com/", page.value()});
  ASSERT_TRUE(browser->WaitUntil(
      [&] {
        return Log().find("2 waiting link(s) open in the Temporary Box") !=
               std::string::npos;
      },
      kLauncherTimeout))
      << Log();
  EXPECT_TRUE(Quit(*browser)) << Log();

  sql::Database db;
  ASSERT_TRUE(db.Open(user_data_.Append("Default").Append("History"))) << Log();
  sql::Statement visits(db,
                        "SELECT urls.url FROM visits JOIN urls ON "
                        "urls.id = visits.url ORDER BY visits.id");
  ASSERT_TRUE(visits.is_valid()) << db.GetErrorMessage();
  std::vector<std::string> urls;
  while (visits.Step()) {
    urls.push_back(visits.ColumnString(0));
  }
  EXPECT_EQ(std::vector<std::string>(
                {"http://example.com/", "file://" + page.value()}),
            urls)
      << Log();
}
// With HALVEX_SCREEN_DIR set, the running program draws its window into
// that folder.
TEST_F(LauncherTest, ScreenFolderShowsTheWindow) {
  const base::FilePath screen = temp_dir_.GetPath().Append("screen");
  ASSERT_TRUE(base::CreateDirectory(screen));
  const base::FilePath picture = screen.Append("window-1.png");
  std::unique_ptr<SpawnedProcess> browser =
      base::test::SpawnLauncher(user_data_, log_, {"example.com"},
                                {{"HALVEX_SCREEN_DIR", screen.value()}});
  ASSERT_TRUE(browser->started());
  ASSERT_TRUE(WaitUntilRunning(*browser, log_)) << Log();
  ASSERT_TRUE(browser->WaitUntil([&] { return base::PathExists(picture); },
                                 kLauncherTimeout))
      << Log();
  EXPECT_TRUE(Quit(*browser)) << Log();
  std::string png;
  ASSERT_TRUE(base::ReadFileToString(picture, &png));
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ("\x89PNG\r\n\x1a\n", png.substr(0, 8));
  // A window's width and height, big-endian, are not zero.
  EXPECT_NE(std::string(4, '\0'), png.substr(16, 4));
  EXPECT_NE(std::string(4, '\0'), png.substr(20, 4));
}
}  // namespace

// Runs the built launcher over a real user-data folder: a flag set through
// the flags page's handler is on the command line of the next run, the one
// the version page shows.
#include <signal.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/memory/scoped_refptr.h"
#include "base/test/launcher_process.h"
#include "base/test/spawned_process.h"
#include "base/test/task_environment.h"
#include "chrome/browser/prefs/browser_prefs.h"
#include "components/prefs/json_pref_store.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/ui/webui/flags/flags.mojom.h"
#include "halvex/browser/ui/webui/flags/flags_page_handler.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace halvex {
namespace {

constexpr char kFlagLine[] =
    "Halvex command line with the flags page's entries: ";

class FlagsStartupTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    user_data_ = temp_dir_.GetPath().Append("user data");
  }

  std::string Log(const base::FilePath& log) const {
    std::string text;
    base::ReadFileToString(log, &text);
    return text;
  }

  // Starts halvex, waits until it runs, quits it with SIGTERM; the log of
  // that run.
  std::string RunOnce(const std::string& name) {
    const base::FilePath log = temp_dir_.GetPath().Append(name + ".txt");
    std::unique_ptr<base::test::SpawnedProcess> process =
        base::test::SpawnLauncher(user_data_, log);
    EXPECT_TRUE(process->started());
    EXPECT_TRUE(process->WaitUntil(
        [&] {
          return Log(log).find("Halvex running with user data") !=
                 std::string::npos;
        },
        base::test::kLauncherTimeout))
        << Log(log);
    const std::optional<int> status =
        process->Stop(SIGTERM, base::test::kLauncherTimeout);
    EXPECT_TRUE(status && base::test::ExitCodeOf(*status) == 0) << Log(log);
    return Log(log);
  }

  // The flags page's calls, made on the folder's local state as the running
  // browser's page makes them.
  void SetFlags() {
    base::test::TaskEnvironment task_environment;
    test::ScopedUiLocale locale("en-US");
    auto registry = base::MakeRefCounted<PrefRegistrySimple>();
    RegisterLocalState(registry.get());
    PrefService local_state(registry, base::MakeRefCounted<JsonPrefStore>(
                                          user_data_.Append("Local State")));
    mojo::Remote<flags::mojom::Page> page;
    auto page_end = page.BindNewPipeAndPassReceiver();
    mojo::Remote<flags::mojom::PageHandler> remote;
    FlagsPageHandler handler(&local_state, page.Unbind(),
                             remote.BindNewPipeAndPassReceiver());
    handler.SetFlag("smooth-scrolling", "enabled");
    handler.SetFlag("force-color-profile", "force-color-profile@2");
    handler.SetFlag("enable-parallel-downloading", "enabled");
    // Refused: nothing of it reaches the command line.
    handler.SetFlag("windows-gaming-input", "enabled");
    task_environment.RunUntilIdle();
    local_state.CommitPendingWrite();
    task_environment.RunUntilIdle();
    ResetFlagsLaunchValuesForTesting();
  }

  base::ScopedTempDir temp_dir_;
  base::FilePath user_data_;
};

TEST_F(FlagsStartupTest, FlagSetThenRestartShowsItsSwitchOnTheCommandLine) {
  // A first run makes the folder and its local state, without flags.
  const std::string first = RunOnce("first");
  EXPECT_EQ(std::string::npos, first.find(kFlagLine)) << first;

  SetFlags();

  const std::string second = RunOnce("second");
  const size_t at = second.find(kFlagLine);
  ASSERT_NE(std::string::npos, at) << second;
  const std::string line =
      second.substr(at + sizeof(kFlagLine) - 1,
                    second.find('\n', at) - at - (sizeof(kFlagLine) - 1));
  for (const char* expected :
       {"--flag-switches-begin", "--enable-smooth-scrolling",
        "--force-color-profile=display-p3-d65",
        "--enable-features=ParallelDownloading", "--flag-switches-end",
        "--user-data-dir="}) {
    EXPECT_NE(std::string::npos, line.find(expected))
        << expected << " in " << line;
  }
  EXPECT_EQ(std::string::npos, line.find("windows-gaming-input")) << line;
  // The stored entries stay for the runs after.
  const std::string third = RunOnce("third");
  EXPECT_NE(std::string::npos, third.find("--enable-smooth-scrolling"))
      << third;
}

// The real restart: the browser quits, starts again in the same process
// with the arguments it was given, and the new run applies the stored
// flags, until it is quit.
TEST_F(FlagsStartupTest, RestartStartsTheBrowserAgainWithTheStoredFlags) {
  RunOnce("first");
  SetFlags();
  const base::FilePath log = temp_dir_.GetPath().Append("restart.txt");
  std::unique_ptr<base::test::SpawnedProcess> process =
      base::test::SpawnLauncher(user_data_, log, {},
                                {{"CHROME_RESTART_ONCE_FOR_TESTING", "1"}});
  ASSERT_TRUE(process->started());
  auto count = [&](const std::string& text) {
    const std::string shown = Log(log);
    size_t found = 0;
    for (size_t at = shown.find(text); at != std::string::npos;
         at = shown.find(text, at + 1)) {
      ++found;
    }
    return found;
  };
  EXPECT_TRUE(process->WaitUntil(
      [&] { return count("Halvex running with user data") == 2; },
      base::test::kLauncherTimeout))
      << Log(log);
  EXPECT_FALSE(process->WaitForExit(base::TimeDelta())) << Log(log);
  const std::optional<int> status =
      process->Stop(SIGTERM, base::test::kLauncherTimeout);
  ASSERT_TRUE(status) << Log(log);
  EXPECT_EQ(0, base::test::ExitCodeOf(*status)) << Log(log);
  EXPECT_EQ(1u, count("Halvex restarting")) << Log(log);
  EXPECT_EQ(2u, count(kFlagLine)) << Log(log);
  EXPECT_EQ(2u, count("--enable-smooth-scrolling")) << Log(log);
}

}  // namespace
}  // namespace halvex

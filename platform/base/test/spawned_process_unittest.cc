/*
 * Runs real /bin/sh children to check the ways WaitUntil() can end, the wait statuses, the
 * captured standard error and the choice of environment. Each test has its own temporary directory
 * for the files it needs. The 60-second timeouts are upper bounds that a passing run does not
 * reach, while the 100-millisecond one is meant to run out.
 */
#include "base/test/spawned_process.h"

#include <signal.h>
#include <sys/wait.h>

#include <optional>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/scoped_environment_variable_override.h"
#include "gtest/gtest.h"

namespace base::test {
namespace {

class SpawnedProcessTest : public testing::Test {
 protected:
  // A fatal failure here keeps GoogleTest from running the test body without a directory.
  void SetUp() override { ASSERT_TRUE(temp_dir_.CreateUniqueTempDir()); }

  FilePath Path(const char* name) const {
    return temp_dir_.GetPath().Append(name);
  }

  ScopedTempDir temp_dir_;
};

TEST_F(SpawnedProcessTest, WaitUntilSeesTheConditionWhileTheProcessRuns) {
  const FilePath marker = Path("marker");
  // With exec, sleep takes over the shell's pid, so the SIGTERM sent below reaches it directly.
  SpawnedProcess process({"/bin/sh", "-c", "touch \"$MARKER\"; exec sleep 60"},
                         Path("err"), {{"MARKER", marker.value()}});
  ASSERT_TRUE(process.started());
  EXPECT_TRUE(
      process.WaitUntil([&] { return PathExists(marker); }, Seconds(60)));
  const std::optional<int> status = process.Stop(SIGTERM, Seconds(60));
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFSIGNALED(*status));
  EXPECT_EQ(WTERMSIG(*status), SIGTERM);
  EXPECT_EQ(ExitCodeOf(*status), -1);
}

TEST_F(SpawnedProcessTest, WaitUntilGivesUpWhenTheProcessEndsFirst) {
  SpawnedProcess process({"/bin/sh", "-c", "echo gone >&2; exit 3"},
                         Path("err"));
  ASSERT_TRUE(process.started());
  EXPECT_FALSE(process.WaitUntil([] { return false; }, Seconds(60)));
  // WaitUntil() has already reaped the child, so a zero timeout is enough to get the status it
  // kept.
  const std::optional<int> status = process.WaitForExit(TimeDelta());
  ASSERT_TRUE(status);
  EXPECT_EQ(ExitCodeOf(*status), 3);
  EXPECT_EQ(process.ReadStderr(), "gone\n");
}

TEST_F(SpawnedProcessTest, WaitUntilGivesUpAfterTheTimeout) {
  SpawnedProcess process({"/bin/sh", "-c", "exec sleep 60"}, Path("err"));
  ASSERT_TRUE(process.started());
  EXPECT_FALSE(process.WaitUntil([] { return false; }, Milliseconds(100)));
  // The child still runs here; the destructor kills it rather than waiting out the sleep.
  EXPECT_FALSE(process.WaitForExit(TimeDelta()));
}

TEST_F(SpawnedProcessTest, OnlyGivenEnvironmentHidesTheTestsVariables) {
  ScopedEnvironmentVariableOverride variable("SPAWNED_PROCESS_TEST_VARIABLE",
                                             "inherited");
  // The shell expands an unset variable to nothing, so [] in the output means the child did not
  // get it.
  const char* script = "echo \"[$SPAWNED_PROCESS_TEST_VARIABLE][$GIVEN]\" >&2";
  for (auto [inherit, expected] :
       {std::pair{SpawnedProcess::Environment::kInherit, "[inherited][g]\n"},
        std::pair{SpawnedProcess::Environment::kOnlyGiven, "[][g]\n"}}) {
    // Both rounds use the same file, which each start truncates, so the text read below is this
    // round's alone.
    SpawnedProcess process({"/bin/sh", "-c", script}, Path("err"),
                           {{"GIVEN", "g"}}, inherit);
    ASSERT_TRUE(process.WaitForExit(Seconds(60)));
    EXPECT_EQ(process.ReadStderr(), expected);
  }
}

}  // namespace
}  // namespace base::test

/*
 * Exercises the session folder backup on real files, in a temporary directory that serves as the
 * profile folder. The first three tests call BackUpSessionsFolder directly and compare its result
 * with what is on disk: with no sessions, with a backup already made, with a leftover temporary
 * folder and with each file operation failing in turn. The last test goes through
 * BackUpSessionsOnce and has to drain the thread pool before it looks at the disk. The record of
 * profiles already backed up is process-wide, so the fixture clears it before and after each test.
 */
#include "halvex/browser/window/shell_session_backup.h"

#include <string>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/file_failure_injector.h"
#include "base/test/task_environment.h"
#include "chrome/test/base/testing_profile.h"
#include "gtest/gtest.h"

namespace halvex {
namespace {

class ShellSessionBackupTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    ResetSessionsBackupsForTesting();
  }
  void TearDown() override { ResetSessionsBackupsForTesting(); }

  base::FilePath profile() const { return temp_dir_.GetPath(); }
  base::FilePath sessions() const {
    return profile().Append(kSessionsFolderName);
  }
  base::FilePath backup() const {
    return profile().Append(kSessionsBackupFolderName);
  }
  base::FilePath temporary() const {
    return profile().Append(kSessionsBackupTemporaryName);
  }
  // The nested folder makes the copy show that it recurses. A failed ASSERT here leaves only this
  // helper, not the test that called it.
  void WriteSessions() {
    ASSERT_TRUE(base::CreateDirectory(sessions().Append("old")));
    ASSERT_TRUE(base::WriteFile(sessions().Append("Session_1"), "session"));
    ASSERT_TRUE(
        base::WriteFile(sessions().Append("old").Append("Tabs_1"), "tabs"));
  }
  // Whether |backup()| holds the whole copy of WriteSessions.
  bool BackupIsWhole() const {
    std::string session, tabs;
    return base::ReadFileToString(backup().Append("Session_1"), &session) &&
           base::ReadFileToString(backup().Append("old").Append("Tabs_1"),
                                  &tabs) &&
           session == "session" && tabs == "tabs";
  }

  // BackUpSessionsOnce posts to the thread pool, which needs a task environment to exist.
  base::test::TaskEnvironment task_environment_;
  base::ScopedTempDir temp_dir_;
};

TEST_F(ShellSessionBackupTest, CopiesOnceAndNeverReplacesABackup) {
  EXPECT_EQ(BackUpSessionsFolder(profile()),
            SessionsBackupResult::kNothingToBackUp);
  EXPECT_FALSE(base::PathExists(backup()));

  WriteSessions();
  EXPECT_EQ(BackUpSessionsFolder(profile()), SessionsBackupResult::kCopied);
  EXPECT_TRUE(BackupIsWhole());
  EXPECT_FALSE(base::PathExists(temporary()));

  // Changing the source makes a replaced backup visible: BackupIsWhole still expects "session",
  // not "newer".
  ASSERT_TRUE(base::WriteFile(sessions().Append("Session_1"), "newer"));
  EXPECT_EQ(BackUpSessionsFolder(profile()),
            SessionsBackupResult::kAlreadyThere);
  EXPECT_TRUE(BackupIsWhole());
}

TEST_F(ShellSessionBackupTest, LeftoverOfACrashedCopyIsRedone) {
  WriteSessions();
  ASSERT_TRUE(base::CreateDirectory(temporary()));
  // Both files betray a copy that merges into the leftover folder: "half" would fail BackupIsWhole
  // if it were kept, and "stray" has no counterpart in the sessions.
  ASSERT_TRUE(base::WriteFile(temporary().Append("Session_1"), "half"));
  ASSERT_TRUE(base::WriteFile(temporary().Append("stray"), "x"));

  EXPECT_EQ(BackUpSessionsFolder(profile()), SessionsBackupResult::kCopied);
  EXPECT_TRUE(BackupIsWhole());
  EXPECT_FALSE(base::PathExists(backup().Append("stray")));
  EXPECT_FALSE(base::PathExists(temporary()));
}

TEST_F(ShellSessionBackupTest, EachFailedOperationLeavesNoBackupOrAWholeOne) {
  WriteSessions();
  int steps = 0;
  {
    // A run with no failure set counts the file operations, so that the loop below can fail each
    // of them once.
    base::test::ScopedFileFailureInjector injector;
    ASSERT_EQ(BackUpSessionsFolder(profile()), SessionsBackupResult::kCopied);
    steps = injector.operation_count();
  }
  // Without this check a count of 0 would skip the loop and the test would pass having tried
  // nothing.
  ASSERT_GT(steps, 3);
  for (int n = 1; n <= steps; ++n) {
    SCOPED_TRACE(n);
    // A backup left by the round before would end the run early with kAlreadyThere.
    ASSERT_TRUE(base::DeletePathRecursively(backup()));
    SessionsBackupResult result;
    {
      // The injector's scope closes before the checks, so PathExists and the retry below run on
      // undisturbed file operations.
      base::test::ScopedFileFailureInjector injector;
      injector.FailNthOperation(n);
      result = BackUpSessionsFolder(profile());
    }
    if (base::PathExists(backup())) {
      EXPECT_TRUE(BackupIsWhole());
    } else {
      // A failed look at the folders reads as nothing to back up.
      EXPECT_NE(result, SessionsBackupResult::kCopied);
      EXPECT_NE(result, SessionsBackupResult::kAlreadyThere);
      EXPECT_FALSE(base::PathExists(temporary()));
      // The next run finds no backup and makes a whole one.
      EXPECT_EQ(BackUpSessionsFolder(profile()), SessionsBackupResult::kCopied);
      EXPECT_TRUE(BackupIsWhole());
    }
  }
}

TEST_F(ShellSessionBackupTest, OncePerRegularProfileOnTheThreadPool) {
  WriteSessions();
  // Both profiles share one folder, so a copy wrongly made for the off-the-record one would show
  // up under backup().
  TestingProfile regular(profile());
  TestingProfile off_the_record(profile());
  off_the_record.set_off_the_record(true);

  EXPECT_FALSE(BackUpSessionsOnce(nullptr));
  EXPECT_FALSE(BackUpSessionsOnce(&off_the_record));
  // The absence of a backup proves something only after posted tasks had their chance to run.
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(base::PathExists(backup()));

  EXPECT_TRUE(BackUpSessionsOnce(&regular));
  // Refused even though the first copy may not have run yet: the call is what counts, not a
  // finished copy.
  EXPECT_FALSE(BackUpSessionsOnce(&regular));
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(BackupIsWhole());

  // Not retried in this run even once the backup is gone.
  ASSERT_TRUE(base::DeletePathRecursively(backup()));
  EXPECT_FALSE(BackUpSessionsOnce(&regular));
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(base::PathExists(backup()));
}

}  // namespace
}  // namespace halvex

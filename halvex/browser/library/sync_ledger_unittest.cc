/*
 * Runs SyncLedger on real files in a temporary folder and reads them back, so that the tests can
 * compare the disk with the returned values. Failures come from an injector that makes the rename
 * of one named file fail, which stops WriteLibraryAndMergeBase at a chosen step. The tests follow
 * the gate that holds appends back: shut at first, opened by a written or marked merge base, shut
 * again when sync is turned off. The last test does without the fixture and checks the binding to
 * one sequence.
 */
#include "halvex/browser/library/sync_ledger.h"

#include <string>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/task/thread_pool.h"
#include "base/test/bind.h"
#include "base/test/file_failure_injector.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "halvex/browser/library/library_files.h"
#include "halvex/browser/library/sync_folder.h"

namespace halvex {
namespace {

using base::test::ScopedFileFailureInjector;

constexpr char kDeviceId[] = "dv_0123abcd-4ef";
constexpr char kOpLine[] = "{\"op\":\"space\"}\n";

class SyncLedgerTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    library_folder_ = temp_dir_.GetPath().Append("Halvex");
    ASSERT_TRUE(base::CreateDirectory(library_folder_));
    library_path_ = library_folder_.Append(kLibraryFileName);
    log_path_ = OpLogPath(temp_dir_.GetPath().Append("Cloud"), kDeviceId);
  }

  // The marker tells a file that cannot be read from an empty one, which gives an empty string.
  std::string Read(const base::FilePath& path) const {
    std::string text;
    if (!base::ReadFileToString(path, &text)) {
      return "<missing>";
    }
    return text;
  }

  std::string MergeBase() const {
    return Read(library_folder_.Append(kSyncBaseFileName));
  }

  base::ScopedTempDir temp_dir_;
  base::FilePath library_folder_;
  base::FilePath library_path_;
  base::FilePath log_path_;
  // New for each test, as gtest makes a fixture object per test; the first call binds it to the
  // test's thread.
  SyncLedger ledger_;
};

TEST_F(SyncLedgerTest, AppendsWaitForAMergeBaseOnDisk) {
  // Id 1 ends up recorded as failed although it is also in `covers`: only a success erases covered
  // ids.
  EXPECT_FALSE(ledger_.AppendOps(log_path_, kOpLine, 1, {1}));
  EXPECT_EQ(Read(log_path_), "<missing>");
  EXPECT_EQ(ledger_.failed_appends(), std::set<int64_t>{1});

  // A save without a merge base to write does not open the gate.
  EXPECT_TRUE(ledger_.WriteLibraryAndMergeBase(library_path_, "{}", "", ""));
  EXPECT_FALSE(ledger_.merge_base_written());
  // Leaves both 1 and 2 failed, which makes the next save choose "older" over "base".
  EXPECT_FALSE(ledger_.AppendOps(log_path_, kOpLine, 2, {1, 2}));

  EXPECT_TRUE(
      ledger_.WriteLibraryAndMergeBase(library_path_, "{}", "base", "older"));
  EXPECT_TRUE(ledger_.merge_base_written());
  // Appends had failed: the older base is what sync_base.json records.
  EXPECT_EQ(MergeBase(), "older");

  // One append carrying both failed ones clears them.
  EXPECT_TRUE(ledger_.AppendOps(log_path_, kOpLine, 3, {1, 2, 3}));
  EXPECT_EQ(Read(log_path_), kOpLine);
  EXPECT_TRUE(ledger_.failed_appends().empty());
  // The same arguments as before now record "base", because no failed append is left.
  EXPECT_TRUE(
      ledger_.WriteLibraryAndMergeBase(library_path_, "{}", "base", "older"));
  EXPECT_EQ(MergeBase(), "base");
}

TEST_F(SyncLedgerTest, MarkedMergeBaseLetsAppendsThrough) {
  ledger_.MarkMergeBaseWritten();
  EXPECT_TRUE(ledger_.AppendOps(log_path_, kOpLine, 1, {1}));
  EXPECT_EQ(Read(log_path_), kOpLine);
}

TEST_F(SyncLedgerTest, FailedLibraryWriteWritesNoMergeBase) {
  ScopedFileFailureInjector injector;
  injector.FailOperationsMatching(base::FileOperation::kRename,
                                  kLibraryFileName);
  // A failed write of library.json is tried again, so the pause between attempts is replaced by
  // one that returns at once.
  SetRetryPauseForTesting(base::BindRepeating([](base::TimeDelta) {}));
  EXPECT_FALSE(
      ledger_.WriteLibraryAndMergeBase(library_path_, "{}", "base", ""));
  EXPECT_EQ(MergeBase(), "<missing>");
  EXPECT_FALSE(ledger_.merge_base_written());
  // The pause is set outside the ledger and the fixture, so it is put back for the tests that
  // follow.
  SetRetryPauseForTesting(RetryPauseCallback());
}

TEST_F(SyncLedgerTest, FailedMergeBaseWriteKeepsAppendsWaiting) {
  ScopedFileFailureInjector injector;
  injector.FailOperationsMatching(base::FileOperation::kRename,
                                  kSyncBaseFileName);
  // library.json is already written when the merge base fails, so false here does not mean that
  // nothing was saved.
  EXPECT_FALSE(
      ledger_.WriteLibraryAndMergeBase(library_path_, "{}", "base", ""));
  EXPECT_EQ(Read(library_path_), "{}");
  EXPECT_FALSE(ledger_.AppendOps(log_path_, kOpLine, 1, {1}));
}

TEST_F(SyncLedgerTest, TurningSyncOffClosesTheGateAndForgetsTheFolder) {
  LibraryLocation location;
  location.folder = temp_dir_.GetPath().Append("Cloud");
  ASSERT_TRUE(WriteLocationFile(library_folder_, location));
  ASSERT_TRUE(
      ledger_.WriteLibraryAndMergeBase(library_path_, "{}", "base", ""));

  ledger_.TurnOffSync(library_folder_);
  EXPECT_FALSE(ledger_.merge_base_written());
  EXPECT_EQ(MergeBase(), "<missing>");
  // Writing a location without a folder leaves no location.json at all.
  EXPECT_EQ(Read(library_folder_.Append("location.json")), "<missing>");
  EXPECT_FALSE(ledger_.AppendOps(log_path_, kOpLine, 1, {1}));
}

TEST(SyncLedgerDeathTest, UsedOnlyOnTheSequenceOfItsFirstUse) {
  base::test::TaskEnvironment env;
  SyncLedger ledger;
  scoped_refptr<base::SequencedTaskRunner> runner =
      base::ThreadPool::CreateSequencedTaskRunner({});
  // Made here, bound by its first use on the runner.
  runner->PostTask(FROM_HERE, base::BindLambdaForTesting(
                                  [&] { ledger.MarkMergeBaseWritten(); }));
  // The posted call holds the ledger by reference and binds it to the runner, so it must have run
  // before the next check and before this scope ends.
  env.RunUntilIdle();
  EXPECT_DEATH(ledger.MarkMergeBaseWritten(), "sequence");
}

}  // namespace
}  // namespace halvex

#include "base/files/file_operation_seam.h"

#include <errno.h>

#include <string>
#include <thread>
#include <vector>

#include "base/files/file.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/file_failure_injector.h"
#include "gtest/gtest.h"

namespace base {
namespace {

using test::RecordedFileOperation;
using test::ScopedFileFailureInjector;

class FileFailureInjectorTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp_dir_.CreateUniqueTempDir()); }
  FilePath Path(std::string_view name) const {
    return temp_dir_.GetPath().Append(name);
  }

  // The exit action's tests: a watched folder and one beside it, the
  // death tests re-run in a new process.
  void MakeExitActionFolders() {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    watched_ = Path("watched");
    other_ = Path("other");
    ASSERT_TRUE(CreateDirectory(watched_));
    ASSERT_TRUE(CreateDirectory(other_));
  }

  ScopedTempDir temp_dir_;
  FilePath watched_;
  FilePath other_;
};

TEST_F(FileFailureInjectorTest, RecordsEachCallWithItsPath) {
  const FilePath log = Path("dv_1.jsonl");
  ScopedFileFailureInjector injector;
  ASSERT_TRUE(WriteFile(log, "a\n"));
  ASSERT_TRUE(AppendToFile(log, "b\n"));
  ASSERT_TRUE(Move(log, Path("moved.jsonl")));

  const std::vector<RecordedFileOperation> ops = injector.operations();
  ASSERT_EQ(ops.size(), 5u);
  const FileOperation kinds[] = {FileOperation::kOpen, FileOperation::kWrite,
                                 FileOperation::kOpen, FileOperation::kAppend,
                                 FileOperation::kRename};
  for (size_t i = 0; i < ops.size(); ++i) {
    EXPECT_EQ(ops[i].operation, kinds[i]) << ops[i];
    EXPECT_EQ(ops[i].path, log) << ops[i];
    EXPECT_EQ(ops[i].error, 0);
  }
  EXPECT_EQ(ops[4].target, Path("moved.jsonl"));
  EXPECT_EQ(injector.operation_count(FileOperation::kOpen), 2);
  injector.ClearRecord();
  EXPECT_EQ(injector.operation_count(), 0);
}

TEST_F(FileFailureInjectorTest, FailsTheNthCallOnceAsTheSystemWould) {
  ScopedFileFailureInjector injector;
  // The second write from now, with ENOSPC.
  injector.FailNthOperation(2, FileOperation::kWrite, ENOSPC);
  EXPECT_TRUE(WriteFile(Path("a"), "a"));
  errno = 0;
  EXPECT_FALSE(WriteFile(Path("b"), "b"));
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_TRUE(WriteFile(Path("c"), "c"));
  EXPECT_EQ(injector.failure_count(), 1);

  // The failure reaches File's error codes.
  injector.FailNthOperation(1, FileOperation::kOpen, EACCES);
  File file(Path("a"), File::FLAG_OPEN | File::FLAG_READ);
  EXPECT_FALSE(file.IsValid());
  EXPECT_EQ(file.error_details(), File::FILE_ERROR_ACCESS_DENIED);

  // Without a kind any call counts.
  injector.FailNthOperation(3);
  std::string contents;
  EXPECT_TRUE(PathExists(Path("a")));                    // 1: stat
  EXPECT_FALSE(ReadFileToString(Path("a"), &contents));  // 2: open, 3: read
  EXPECT_TRUE(ReadFileToString(Path("a"), &contents));
  EXPECT_EQ(contents, "a");
}

TEST_F(FileFailureInjectorTest, ReadFailureFailsTheWholeRead) {
  ASSERT_TRUE(WriteFile(Path("a"), "content"));
  ScopedFileFailureInjector injector;
  injector.FailNthOperation(1, FileOperation::kRead, EIO);
  std::string contents;
  EXPECT_FALSE(ReadFileToString(Path("a"), &contents));
  EXPECT_EQ(contents, "");
}

TEST_F(FileFailureInjectorTest, FailsMatchingPathsUntilCleared) {
  const FilePath devices = Path("devices");
  ASSERT_TRUE(CreateDirectory(devices));
  ASSERT_TRUE(WriteFile(devices.Append("dv_1.jsonl"), "a\n"));
  ASSERT_TRUE(WriteFile(Path("other.jsonl"), "a\n"));

  ScopedFileFailureInjector injector;
  injector.FailOperationsMatching(FileOperation::kAppend, "devices/");
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(AppendToFile(devices.Append("dv_1.jsonl"), "b\n"));
  }
  EXPECT_TRUE(AppendToFile(Path("other.jsonl"), "b\n"));
  // A plain write to the same file is another kind.
  EXPECT_TRUE(WriteFile(devices.Append("dv_1.jsonl"), "c\n"));
  EXPECT_EQ(injector.failure_count(), 3);

  injector.ClearFailures();
  EXPECT_TRUE(AppendToFile(devices.Append("dv_1.jsonl"), "d\n"));
  std::string contents;
  ASSERT_TRUE(ReadFileToString(devices.Append("dv_1.jsonl"), &contents));
  EXPECT_EQ(contents, "c\nd\n");

  // A rename matches by its target too.
  injector.FailOperationsMatching(FileOperation::kRename, "library.json");
  EXPECT_FALSE(Move(Path("other.jsonl"), Path("library.json")));
  EXPECT_TRUE(PathExists(Path("other.jsonl")));
}

TEST_F(FileFailureInjectorTest, CountsCallsFromManyThreads) {
  constexpr int kThreads = 8;
  constexpr int kWritesPerThread = 25;
  ScopedFileFailureInjector injector;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([this, t] {
      for (int i = 0; i < kWritesPerThread; ++i) {
        EXPECT_TRUE(WriteFile(Path("t" + std::to_string(t)), "x"));
      }
    });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  EXPECT_EQ(injector.operation_count(FileOperation::kOpen),
            kThreads * kWritesPerThread);
  EXPECT_EQ(injector.operation_count(FileOperation::kWrite),
            kThreads * kWritesPerThread);
}

TEST_F(FileFailureInjectorTest, RemovedHookLetsEverythingThrough) {
  {
    ScopedFileFailureInjector injector;
    injector.FailOperationsMatching(FileOperation::kOpen, "");
    EXPECT_FALSE(WriteFile(Path("a"), "a"));
    {
      // An inner injector replaces the outer one while it lives.
      ScopedFileFailureInjector inner;
      EXPECT_TRUE(WriteFile(Path("a"), "a"));
    }
    EXPECT_FALSE(WriteFile(Path("a"), "b"));
  }
  EXPECT_TRUE(WriteFile(Path("a"), "c"));
}

// The kill action ends the process before the counted call runs: what the
// file holds afterwards is what a kill at that instant would have left.
TEST_F(FileFailureInjectorTest, ExitActionEndsTheProcessAtTheNthWatchedCall) {
  ASSERT_NO_FATAL_FAILURE(MakeExitActionFolders());
  const FilePath& watched = watched_;
  const FilePath& other = other_;
  const FilePath file = watched.Append("library.json");
  const FilePath outside = other.Append("library.json");
  EXPECT_EXIT(
      {
        internal::ExitAtFileOperationForTesting(3, {watched}, 37);
        // Calls outside the watched folder are not counted.
        WriteFile(outside, "x");
        WriteFile(outside, "y");
        // Open (1), write (2) of the first file; the append's open is 3.
        WriteFile(file, "whole");
        AppendToFile(file, "cut");
        _exit(0);
      },
      testing::ExitedWithCode(37),
      "file operation 3: exit before open .*watched/library.json");

  // A write chosen so is cut in the middle. The child is forked, so that
  // the file it leaves is the one this test reads.
  GTEST_FLAG_SET(death_test_style, "fast");
  ASSERT_TRUE(WriteFile(file, ""));
  EXPECT_EXIT(
      {
        internal::ExitAtFileOperationForTesting(2, {watched}, 40);
        AppendToFile(file, "0123456789");
        _exit(0);
      },
      testing::ExitedWithCode(40), "exit in the middle of append");
  std::string cut;
  ASSERT_TRUE(ReadFileToString(file, &cut));
  EXPECT_EQ(cut, "01234");

  // The rename target counts too, and a removed hook counts nothing.
  EXPECT_EXIT(
      {
        WriteFile(outside, "x");
        internal::ExitAtFileOperationForTesting(1, {watched}, 38);
        Move(outside, file);
        _exit(0);
      },
      testing::ExitedWithCode(38), "exit before rename");
  internal::ExitAtFileOperationForTesting(1, {watched}, 39);
  internal::SetFileOperationHookForTesting(nullptr);
  EXPECT_TRUE(WriteFile(file, "kept"));
}

// The count the exit action reports for a run that it did not stop is the
// last kill point of that run: a run stopped there stops at its last
// watched call, and one past it ends by itself.
TEST_F(FileFailureInjectorTest, ExitActionCountsTheKillPointsOfARun) {
  ASSERT_NO_FATAL_FAILURE(MakeExitActionFolders());
  const FilePath& watched = watched_;
  const FilePath& other = other_;
  const FilePath file = watched.Append("library.json");
  auto run = [&] {
    WriteFile(other.Append("x"), "x");
    WriteFile(file, "whole");
    AppendToFile(file, "more");
    Move(other.Append("x"), watched.Append("x"));
  };
  internal::ExitAtFileOperationForTesting(1000, {watched}, 41);
  EXPECT_EQ(internal::FileOperationsSeenByExitForTesting(), 0);
  run();
  const int64_t seen = internal::FileOperationsSeenByExitForTesting();
  internal::SetFileOperationHookForTesting(nullptr);
  ASSERT_GE(seen, 5);
  ASSERT_TRUE(DeletePathRecursively(watched));
  ASSERT_TRUE(CreateDirectory(watched));

  EXPECT_EXIT(
      {
        internal::ExitAtFileOperationForTesting(seen, {watched}, 42);
        run();
        _exit(0);
      },
      testing::ExitedWithCode(42), "exit before rename");
  EXPECT_EXIT(
      {
        internal::ExitAtFileOperationForTesting(seen + 1, {watched}, 43);
        run();
        _exit(internal::FileOperationsSeenByExitForTesting() == seen ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
  // A new exit action counts from zero.
  internal::ExitAtFileOperationForTesting(1000, {watched}, 44);
  EXPECT_EQ(internal::FileOperationsSeenByExitForTesting(), 0);
  internal::SetFileOperationHookForTesting(nullptr);
}

}  // namespace
}  // namespace base

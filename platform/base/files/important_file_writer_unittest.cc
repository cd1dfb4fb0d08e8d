/*
 * Runs the atomic write against a real folder and checks both the target's text and the folder's
 * full listing, which would reveal a temporary file left behind. Where the order of steps or a
 * failure matters, a ScopedFileFailureInjector records the file operations and can make a chosen
 * one fail, while ScopedLogCapture collects the log lines. Both act for as long as they are in
 * scope, so tests prepare the target before creating them.
 */
#include "base/files/important_file_writer.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/logging.h"
#include "base/test/file_failure_injector.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// The texts differ in length, 18 bytes against 31, so a mixture of the two or a cut-off write
// cannot compare equal to either.
constexpr char kOld[] = "{\"spaces\":[\"old\"]}";
constexpr char kNew[] = "{\"spaces\":[\"new\",\"and longer\"]}";

// Lists files and directories alike, so a directory at the target's path shows up too. The names
// are sorted because the comparisons must not depend on the order of enumeration.
std::vector<std::string> Entries(const FilePath& dir) {
  std::vector<std::string> names;
  FileEnumerator enumerator(
      dir, false, FileEnumerator::FILES | FileEnumerator::DIRECTORIES);
  for (FilePath path = enumerator.Next(); !path.empty();
       path = enumerator.Next()) {
    names.push_back(path.BaseName().value());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Swaps in a log handler that stores the lines, and puts the previous handler back on destruction.
// The handler captures this, so the object must stay where it was built while it is installed;
// nested captures must end in reverse order.
class ScopedLogCapture {
 public:
  ScopedLogCapture() {
    previous_ = logging::SetLogMessageHandler(
        [this](logging::LogSeverity, const std::string& line) {
          lines_.push_back(line);
        });
  }
  ~ScopedLogCapture() { logging::SetLogMessageHandler(std::move(previous_)); }
  bool Contains(const std::string& text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const auto& line) {
      return line.find(text) != std::string::npos;
    });
  }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  logging::LogMessageHandler previous_;
  std::vector<std::string> lines_;
};

class ImportantFileWriterTest : public testing::Test {
 protected:
  // The folder under test lies one level below the temporary directory, so a test can put other
  // files beside it without changing what Entries(folder_) returns.
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    folder_ = temp_dir_.GetPath().Append("Halvex");
    ASSERT_TRUE(CreateDirectory(folder_));
    target_ = folder_.Append("library.json");
  }
  std::string Target() {
    std::string contents;
    EXPECT_TRUE(ReadFileToString(target_, &contents));
    return contents;
  }

  ScopedTempDir temp_dir_;
  FilePath folder_;
  FilePath target_;
};

// The target goes from missing to 18 bytes, to 31, to none. The last write shows that empty data
// is a valid result and that nothing of the longer text remains.
TEST_F(ImportantFileWriterTest, CreatesAndReplacesTheTarget) {
  ASSERT_TRUE(ImportantFileWriter::WriteFileAtomically(target_, kOld));
  EXPECT_EQ(Target(), kOld);
  ASSERT_TRUE(ImportantFileWriter::WriteFileAtomically(target_, kNew));
  EXPECT_EQ(Target(), kNew);
  ASSERT_TRUE(ImportantFileWriter::WriteFileAtomically(target_, ""));
  EXPECT_EQ(Target(), "");
  EXPECT_EQ(Entries(folder_), std::vector<std::string>{"library.json"});
}

// The index of the rename over |target| among |ops|, or ops.size().
size_t RenameIndex(const std::vector<test::RecordedFileOperation>& ops,
                   const FilePath& target) {
  for (size_t i = 0; i < ops.size(); ++i) {
    if (ops[i].operation == FileOperation::kRename && ops[i].target == target) {
      return i;
    }
  }
  // Returning the size rather than a valid index lets callers detect a missing rename with a plain
  // less-than check.
  return ops.size();
}

TEST_F(ImportantFileWriterTest, WritesInTheTargetsFolderRenamesAndFlushesIt) {
  ASSERT_TRUE(WriteFile(target_, kOld));
  // Created after the old target is written; otherwise that write would be among the recorded
  // operations and break the check that nothing before the rename touches the target.
  test::ScopedFileFailureInjector injector;
  ASSERT_TRUE(ImportantFileWriter::WriteFileAtomically(target_, kNew));
  const std::vector<test::RecordedFileOperation> ops = injector.operations();
  const size_t rename = RenameIndex(ops, target_);
  ASSERT_LT(rename, ops.size());
  // Everything before the rename works on a file beside the target, which
  // is flushed before it is renamed over the target.
  EXPECT_EQ(ops[rename].path.DirName(), folder_);
  bool flushed = false;
  for (size_t i = 0; i < rename; ++i) {
    EXPECT_NE(ops[i].path, target_) << ops[i];
    flushed |= ops[i].operation == FileOperation::kFlush;
  }
  EXPECT_TRUE(flushed);
  // After it, only the folder is opened and flushed.
  bool folder_flushed = false;
  for (size_t i = rename + 1; i < ops.size(); ++i) {
    EXPECT_EQ(ops[i].path, folder_) << ops[i];
    folder_flushed |= ops[i].operation == FileOperation::kFlush;
  }
  EXPECT_TRUE(folder_flushed);
}

TEST_F(ImportantFileWriterTest, LinkAtTheTargetIsReplacedNotWrittenThrough) {
  const FilePath outside = temp_dir_.GetPath().Append("outside.json");
  ASSERT_TRUE(WriteFile(outside, kOld));
  // The link leads out of the folder, so writing through it would change outside.json. The rename
  // has to replace the link itself and leave the file it points to with the old text.
  ASSERT_EQ(::symlink(outside.value().c_str(), target_.value().c_str()), 0);
  ASSERT_TRUE(ImportantFileWriter::WriteFileAtomically(target_, kNew));
  EXPECT_FALSE(IsLink(target_));
  EXPECT_EQ(Target(), kNew);
  std::string contents;
  ASSERT_TRUE(ReadFileToString(outside, &contents));
  EXPECT_EQ(contents, kOld);

  // A dangling link creates nothing where it points.
  const FilePath nowhere = temp_dir_.GetPath().Append("nowhere.json");
  // The previous write left a regular file here, and symlink fails when the name is already taken.
  ASSERT_TRUE(DeleteFile(target_));
  ASSERT_EQ(::symlink(nowhere.value().c_str(), target_.value().c_str()), 0);
  ASSERT_TRUE(ImportantFileWriter::WriteFileAtomically(target_, kNew));
  EXPECT_FALSE(IsLink(target_));
  EXPECT_FALSE(PathExists(nowhere));
}

// Every step of one atomic write is made to fail in turn: the target must
// then hold the old text whole, and no temporary file may stay behind.
TEST_F(ImportantFileWriterTest, TargetSurvivesAFailureAtEveryStep) {
  for (const bool target_exists : {true, false}) {
    for (const int error : {EIO, ENOSPC}) {
      SCOPED_TRACE(testing::Message()
                   << "target exists " << target_exists << ", errno " << error);
      // A run without failures counts the operations, which sets the range of the loop below, so a
      // step added to the writer is covered without changing this test.
      int steps = 0;
      {
        // The first pass starts with no target, so this relies on DeleteFile succeeding for a
        // missing file.
        ASSERT_TRUE(DeleteFile(target_));
        if (target_exists) {
          ASSERT_TRUE(WriteFile(target_, kOld));
        }
        test::ScopedFileFailureInjector injector;
        ASSERT_TRUE(ImportantFileWriter::WriteFileAtomically(target_, kNew));
        steps = injector.operation_count();
      }
      ASSERT_GE(steps, 4);  // Create, write, flush, rename at least.
      int rename_step = 0;
      {
        ASSERT_TRUE(DeleteFile(target_));
        if (target_exists) {
          ASSERT_TRUE(WriteFile(target_, kOld));
        }
        test::ScopedFileFailureInjector injector;
        ASSERT_TRUE(ImportantFileWriter::WriteFileAtomically(target_, kNew));
        // Turns the zero-based index into a step number counted from one: index 4 is step 5. A
        // missing rename gives one more than the number of operations, which the check below
        // rejects. That check also demands at least one step after the rename.
        rename_step =
            static_cast<int>(RenameIndex(injector.operations(), target_)) + 1;
      }
      ASSERT_LT(rename_step, steps);

      // If there were 8 steps with the rename at 5, failing 1 to 5 would have to return false and
      // leave the old state, while failing 6 to 8 would have to return true with the new text in
      // place.
      for (int n = 1; n <= steps; ++n) {
        SCOPED_TRACE(testing::Message() << "failing step " << n);
        // Each round starts from the same state, since a failure after the rename leaves the new
        // text behind.
        ASSERT_TRUE(DeleteFile(target_));
        if (target_exists) {
          ASSERT_TRUE(WriteFile(target_, kOld));
        }
        test::ScopedFileFailureInjector injector;
        injector.FailNthOperation(n, std::nullopt, error);
        ScopedLogCapture log;
        const bool written =
            ImportantFileWriter::WriteFileAtomically(target_, kNew, "Library");
        // Exactly one failure shows that step n was reached and that the clean-up afterwards ran
        // without an injected error of its own.
        ASSERT_EQ(injector.failure_count(), 1);
        const std::vector<test::RecordedFileOperation> ops =
            injector.operations();
        // Guards the ops[n - 1] lookup that follows.
        ASSERT_GE(ops.size(), static_cast<size_t>(n));
        SCOPED_TRACE(testing::Message() << "failed: " << ops[n - 1]);
        EXPECT_TRUE(log.Contains("WriteFileAtomically.Library: failed to "));
        std::string contents;
        if (n > rename_step) {
          // The folder's flush: the new file is in place, the failure only
          // logged.
          EXPECT_TRUE(written);
          ASSERT_TRUE(ReadFileToString(target_, &contents));
          EXPECT_EQ(contents, kNew);
          EXPECT_EQ(Entries(folder_), std::vector<std::string>{"library.json"});
          continue;
        }
        // Each step up to the rename is needed, so each failure fails it.
        EXPECT_FALSE(written);
        // Without an earlier target, the state to keep is an empty folder: neither the target nor
        // a temporary file may appear.
        if (target_exists) {
          ASSERT_TRUE(ReadFileToString(target_, &contents));
          EXPECT_EQ(contents, kOld);
          EXPECT_EQ(Entries(folder_), std::vector<std::string>{"library.json"});
        } else {
          EXPECT_FALSE(PathExists(target_));
          EXPECT_EQ(Entries(folder_), std::vector<std::string>{});
        }
      }
    }
  }
}

TEST_F(ImportantFileWriterTest, FailsWhenTheFolderCannotTakeNewFiles) {
  ASSERT_TRUE(WriteFile(target_, kOld));
  {
    test::ScopedFileFailureInjector injector;
    // Refusing the open on the folder's path stops the writer at its first step, so the log must
    // name the creation of the temporary file and carry the translated EACCES.
    injector.FailOperationsMatching(FileOperation::kOpen, folder_.value(),
                                    EACCES);
    ScopedLogCapture log;
    EXPECT_FALSE(ImportantFileWriter::WriteFileAtomically(target_, kNew));
    EXPECT_TRUE(log.Contains("failed to create the temporary file"));
    EXPECT_TRUE(log.Contains("FILE_ERROR_ACCESS_DENIED"));
  }
  EXPECT_EQ(Target(), kOld);

  // A missing folder, and a file where the folder should be.
  EXPECT_FALSE(ImportantFileWriter::WriteFileAtomically(
      temp_dir_.GetPath().Append("missing/library.json"), kNew));
  // Here library.json, a regular file, stands where the parent folder should be.
  EXPECT_FALSE(
      ImportantFileWriter::WriteFileAtomically(target_.Append("x"), kNew));
  EXPECT_EQ(Target(), kOld);
  EXPECT_EQ(Entries(folder_), std::vector<std::string>{"library.json"});
}

TEST_F(ImportantFileWriterTest, FailsInAFolderWithoutWritePermission) {
  ASSERT_TRUE(WriteFile(target_, kOld));
  // Mode 0500 lets the owner list and enter the folder but not add or rename entries.
  ASSERT_EQ(::chmod(folder_.value().c_str(), 0500), 0);
  if (PathIsWritable(folder_)) {
    // Permissions do not bind this user (root); the injected EACCES of the
    // test above covers the same path.
    ASSERT_EQ(::chmod(folder_.value().c_str(), 0700), 0);
    GTEST_SKIP() << "file permissions are not enforced for this user";
  }
  EXPECT_FALSE(ImportantFileWriter::WriteFileAtomically(target_, kNew));
  // Restored before the remaining checks so that the fixture can delete the folder's contents. The
  // expectation above is not fatal, so this line runs even if it fails.
  ASSERT_EQ(::chmod(folder_.value().c_str(), 0700), 0);
  EXPECT_EQ(Target(), kOld);
  EXPECT_EQ(Entries(folder_), std::vector<std::string>{"library.json"});
}

// The target's path is a directory that is not empty, and a file cannot be renamed over it. The
// failure comes at the rename, after the temporary file was written, so the listing also checks
// its removal.
TEST_F(ImportantFileWriterTest, DirectoryInTheWayIsLeftAlone) {
  ASSERT_TRUE(CreateDirectory(target_.Append("inside")));
  EXPECT_FALSE(ImportantFileWriter::WriteFileAtomically(target_, kNew));
  EXPECT_TRUE(DirectoryExists(target_.Append("inside")));
  EXPECT_EQ(Entries(folder_), std::vector<std::string>{"library.json"});
}

}  // namespace
}  // namespace base

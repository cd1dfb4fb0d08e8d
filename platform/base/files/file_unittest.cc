/*
 * Exercises File against real files: how each open flag treats a file that exists or is missing,
 * reads and writes at offsets, appends, moves and hand-over of descriptors, and the mapping from
 * errno values to File errors. FileTest gives each test its own temporary directory, so fixed
 * names such as "f" cannot collide between tests. Within a test the blocks often build on each
 * other, since one leaves the file in the state the next one expects. The inner scopes end each
 * File's life before the contents are read back by path.
 */
#include "base/files/file.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// Owns the temporary directory that the paths of each test are built in. If it cannot be created,
// the fatal assertion in SetUp keeps the test body from running.
class FileTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp_dir_.CreateUniqueTempDir()); }
  FilePath Path(std::string_view name) const {
    return temp_dir_.GetPath().Append(name);
  }
  // A failed read is recorded as a test failure but does not stop the test, which then compares
  // whatever was read.
  std::string Contents(const FilePath& path) {
    std::string contents;
    EXPECT_TRUE(ReadFileToString(path, &contents));
    return contents;
  }

  ScopedTempDir temp_dir_;
};

// The check that an operation log ends in a line break before appending.
TEST_F(FileTest, ReadsTheLastByte) {
  // The same file is rewritten for each row, so the expected length is that of the row alone. For
  // the first row it is 8, and the last byte is read at offset 7.
  struct Case {
    const char* contents;
    char last;
  } cases[] = {{"{\"op\":1}", '}'}, {"{\"op\":1}\n", '\n'}, {"x", 'x'}};
  for (const Case& c : cases) {
    const FilePath log = Path("dv_1.jsonl");
    ASSERT_TRUE(WriteFile(log, c.contents));
    File file(log, File::FLAG_OPEN | File::FLAG_READ);
    ASSERT_TRUE(file.IsValid());
    const int64_t length = file.GetLength();
    ASSERT_EQ(length, static_cast<int64_t>(std::string(c.contents).size()));

    char byte = 0;
    EXPECT_EQ(file.Read(length - 1, &byte, 1), 1);
    EXPECT_EQ(byte, c.last);
    // Cleared so that the second read has to fetch the byte itself and cannot pass on the value
    // left by the first.
    byte = 0;
    EXPECT_EQ(file.Seek(File::FROM_END, -1), length - 1);
    EXPECT_EQ(file.ReadAtCurrentPos(&byte, 1), 1);
    EXPECT_EQ(byte, c.last);
    EXPECT_EQ(file.ReadAtCurrentPos(&byte, 1), 0);  // At the end now.
  }

  // An empty file has no last byte. Reading at offset 0 reports 0 bytes, the end of the file, and
  // not an error.
  ASSERT_TRUE(WriteFile(Path("empty"), ""));
  File empty(Path("empty"), File::FLAG_OPEN | File::FLAG_READ);
  ASSERT_TRUE(empty.IsValid());
  EXPECT_EQ(empty.GetLength(), 0);
  char byte = 0;
  EXPECT_EQ(empty.Read(0, &byte, 1), 0);
}

// The blocks follow one file through its life, so their order matters: missing, created with
// "hello", opened without change, then emptied.
TEST_F(FileTest, OpenDispositions) {
  const FilePath path = Path("f");
  {
    File missing(path, File::FLAG_OPEN | File::FLAG_READ);
    EXPECT_FALSE(missing.IsValid());
    EXPECT_EQ(missing.error_details(), File::FILE_ERROR_NOT_FOUND);
    // Truncating needs an existing file and must not create one; the exclusive create in the next
    // block would fail if it did.
    File truncated(path, File::FLAG_OPEN_TRUNCATED | File::FLAG_WRITE);
    EXPECT_FALSE(truncated.IsValid());
  }
  {
    File created(path, File::FLAG_CREATE | File::FLAG_WRITE);
    ASSERT_TRUE(created.IsValid());
    EXPECT_TRUE(created.created());
    EXPECT_EQ(created.error_details(), File::FILE_OK);
    EXPECT_EQ(created.Write(0, "hello", 5), 5);
  }
  {
    // An exclusive create fails on an existing file, while FLAG_OPEN_ALWAYS opens it and reports
    // that it created nothing. Neither may touch the contents, which the "hello" check after this
    // block confirms.
    File again(path, File::FLAG_CREATE | File::FLAG_WRITE);
    EXPECT_FALSE(again.IsValid());
    EXPECT_EQ(again.error_details(), File::FILE_ERROR_EXISTS);
    File always(path, File::FLAG_OPEN_ALWAYS | File::FLAG_READ);
    ASSERT_TRUE(always.IsValid());
    EXPECT_FALSE(always.created());
  }
  EXPECT_EQ(Contents(path), "hello");
  {
    File always(Path("g"), File::FLAG_OPEN_ALWAYS | File::FLAG_WRITE);
    ASSERT_TRUE(always.IsValid());
    EXPECT_TRUE(always.created());
  }
  {
    // FLAG_CREATE_ALWAYS succeeds on the existing file but drops its contents, hence the empty
    // string below.
    File replaced(path, File::FLAG_CREATE_ALWAYS | File::FLAG_WRITE);
    ASSERT_TRUE(replaced.IsValid());
  }
  EXPECT_EQ(Contents(path), "");
  {
    // A directory exists but cannot be opened for writing, and that has an error of its own,
    // distinct from a missing file.
    File directory(temp_dir_.GetPath(), File::FLAG_OPEN | File::FLAG_WRITE);
    EXPECT_FALSE(directory.IsValid());
    EXPECT_EQ(directory.error_details(), File::FILE_ERROR_NOT_A_FILE);
  }
}

TEST_F(FileTest, WritesAtOffsetsAndAppends) {
  const FilePath path = Path("f");
  {
    File file(path, File::FLAG_CREATE | File::FLAG_READ | File::FLAG_WRITE);
    ASSERT_TRUE(file.IsValid());
    EXPECT_EQ(file.Write(0, "0123456789", 10), 10);
    // Overwrites bytes 2 and 3 in place, turning "0123456789" into "01ab456789" without changing
    // the length.
    EXPECT_EQ(file.Write(2, "ab", 2), 2);
    // Writing past the end leaves a hole of zero bytes.
    EXPECT_EQ(file.Write(12, "z", 1), 1);
    char buffer[16] = {};
    // Asks for 16 bytes but gets the 13 that exist: ten digits and letters, the two zero bytes at
    // 10 and 11, and "z" at 12. The expected string needs its explicit length because of those
    // zeros.
    EXPECT_EQ(file.Read(0, buffer, sizeof(buffer)), 13);
    EXPECT_EQ(std::string(buffer, 13), std::string("01ab456789\0\0z", 13));
    EXPECT_EQ(file.Read(100, buffer, 4), 0);
    // Cuts the file to "01ab", which the append block below starts from.
    EXPECT_TRUE(file.SetLength(4));
    EXPECT_EQ(file.GetLength(), 4);
    EXPECT_TRUE(file.Flush());
    File::Info info;
    ASSERT_TRUE(file.GetInfo(&info));
    EXPECT_EQ(info.size, 4);
    EXPECT_FALSE(info.is_directory);
  }
  {
    // FLAG_APPEND is enough to write with; FLAG_WRITE is not given.
    File file(path, File::FLAG_OPEN | File::FLAG_APPEND);
    ASSERT_TRUE(file.IsValid());
    // The offset does not matter: appends go to the end.
    EXPECT_EQ(file.Write(0, "+1", 2), 2);
    EXPECT_EQ(file.WriteAtCurrentPos("+2", 2), 2);
  }
  EXPECT_EQ(Contents(path), "01ab+1+2");
}

TEST_F(FileTest, MovesCloseAndTimes) {
  const FilePath path = Path("f");
  File file(path, File::FLAG_CREATE | File::FLAG_WRITE);
  ASSERT_TRUE(file.IsValid());
  const Time modified = Time::FromMillisecondsSinceUnixEpoch(1234567890123);
  // Nothing is written after this, so the time should still be there when the closed file is
  // examined by path. The value has a fraction of 123 milliseconds, which must survive as well.
  EXPECT_TRUE(file.SetTimes(modified, modified));
  File moved(std::move(file));
  // Moving hands over the descriptor and the path, and leaves the source invalid.
  EXPECT_FALSE(file.IsValid());
  ASSERT_TRUE(moved.IsValid());
  EXPECT_EQ(moved.path(), path);
  moved.Close();
  EXPECT_FALSE(moved.IsValid());

  File::Info info;
  ASSERT_TRUE(GetFileInfo(path, &info));
  EXPECT_EQ(info.last_modified, modified);

  // TakePlatformFile releases the descriptor from the temporary File, so the end of that temporary
  // does not close it and the new File becomes its owner.
  File adopted(
      File(path, File::FLAG_OPEN | File::FLAG_READ).TakePlatformFile());
  EXPECT_TRUE(adopted.IsValid());
  EXPECT_EQ(adopted.GetLength(), 0);
}

// For files that others can replace: only a regular file opens, and no
// link, FIFO or device is followed, waited on or kept open.
TEST_F(FileTest, RegularOnlyOpensRegularFilesAndNeverBlocks) {
  // One object of each kind is set up: a regular file, a link to it, a link to nothing, a FIFO
  // without a writer, and a link to a device that has no end. An ordinary open of the FIFO for
  // reading would wait for a writer and hang the test.
  const FilePath file = Path("file");
  ASSERT_TRUE(WriteFile(file, "abc"));
  const FilePath link = Path("link");
  ASSERT_EQ(::symlink(file.value().c_str(), link.value().c_str()), 0);
  const FilePath dangling = Path("dangling");
  ASSERT_EQ(
      ::symlink(Path("nowhere").value().c_str(), dangling.value().c_str()), 0);
  const FilePath fifo = Path("fifo");
  ASSERT_EQ(::mkfifo(fifo.value().c_str(), 0600), 0);
  const FilePath zero = Path("zero");
  ASSERT_EQ(::symlink("/dev/zero", zero.value().c_str()), 0);

  // Links are refused even when they lead to a regular file. A missing path keeps its own error,
  // so callers can tell absence from a wrong kind of file.
  struct Case {
    FilePath path;
    uint32_t flags;
    File::Error error;
  } cases[] = {
      {file, File::FLAG_OPEN | File::FLAG_READ, File::FILE_OK},
      {file, File::FLAG_OPEN | File::FLAG_APPEND, File::FILE_OK},
      {link, File::FLAG_OPEN | File::FLAG_READ, File::FILE_ERROR_NOT_A_FILE},
      {link, File::FLAG_OPEN | File::FLAG_APPEND, File::FILE_ERROR_NOT_A_FILE},
      {dangling, File::FLAG_OPEN | File::FLAG_READ,
       File::FILE_ERROR_NOT_A_FILE},
      // Creating exclusively never creates where a dangling link points.
      {dangling, File::FLAG_CREATE | File::FLAG_WRITE, File::FILE_ERROR_EXISTS},
      {fifo, File::FLAG_OPEN | File::FLAG_READ, File::FILE_ERROR_NOT_A_FILE},
      {fifo, File::FLAG_OPEN | File::FLAG_APPEND, File::FILE_ERROR_NOT_A_FILE},
      {fifo, File::FLAG_OPEN_ALWAYS | File::FLAG_READ,
       File::FILE_ERROR_NOT_A_FILE},
      {zero, File::FLAG_OPEN | File::FLAG_READ, File::FILE_ERROR_NOT_A_FILE},
      {temp_dir_.GetPath(), File::FLAG_OPEN | File::FLAG_READ,
       File::FILE_ERROR_NOT_A_FILE},
      {Path("missing"), File::FLAG_OPEN | File::FLAG_READ,
       File::FILE_ERROR_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.value());
    // The flag is added here so that the table lists only the ordinary flags.
    File opened(c.path, c.flags | File::FLAG_REGULAR_ONLY);
    EXPECT_EQ(opened.error_details(), c.error);
    EXPECT_EQ(opened.IsValid(), c.error == File::FILE_OK);
  }
  // Shows that the exclusive create on the dangling link made nothing at its target.
  EXPECT_FALSE(PathExists(Path("nowhere")));

  // The restriction must not get in the way of normal use: appending to and creating regular files
  // still work.
  File appended(file,
                File::FLAG_OPEN | File::FLAG_APPEND | File::FLAG_REGULAR_ONLY);
  ASSERT_EQ(appended.Write(0, "d", 1), 1);
  appended.Close();
  EXPECT_EQ(Contents(file), "abcd");
  File created(Path("new"),
               File::FLAG_CREATE | File::FLAG_WRITE | File::FLAG_REGULAR_ONLY);
  EXPECT_TRUE(created.IsValid());
  EXPECT_TRUE(created.created());
}

// Several system errors share one File error, such as EACCES and EROFS, or ENOSPC and EDQUOT.
// ELOOP has no match of its own and becomes FILE_ERROR_FAILED. Each name has to equal the spelling
// of its enumerator.
TEST(FileErrorTest, SystemErrorsAndTheirNames) {
  struct Case {
    int os_error;
    File::Error error;
    const char* name;
  } cases[] = {
      {0, File::FILE_OK, "FILE_OK"},
      {ENOENT, File::FILE_ERROR_NOT_FOUND, "FILE_ERROR_NOT_FOUND"},
      {EACCES, File::FILE_ERROR_ACCESS_DENIED, "FILE_ERROR_ACCESS_DENIED"},
      {EROFS, File::FILE_ERROR_ACCESS_DENIED, "FILE_ERROR_ACCESS_DENIED"},
      {EEXIST, File::FILE_ERROR_EXISTS, "FILE_ERROR_EXISTS"},
      {ENOSPC, File::FILE_ERROR_NO_SPACE, "FILE_ERROR_NO_SPACE"},
      {EDQUOT, File::FILE_ERROR_NO_SPACE, "FILE_ERROR_NO_SPACE"},
      {EIO, File::FILE_ERROR_IO, "FILE_ERROR_IO"},
      {ENOTDIR, File::FILE_ERROR_NOT_A_DIRECTORY, "FILE_ERROR_NOT_A_DIRECTORY"},
      {EISDIR, File::FILE_ERROR_NOT_A_FILE, "FILE_ERROR_NOT_A_FILE"},
      {ENOTEMPTY, File::FILE_ERROR_NOT_EMPTY, "FILE_ERROR_NOT_EMPTY"},
      {EMFILE, File::FILE_ERROR_TOO_MANY_OPENED, "FILE_ERROR_TOO_MANY_OPENED"},
      {ELOOP, File::FILE_ERROR_FAILED, "FILE_ERROR_FAILED"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(File::OSErrorToFileError(c.os_error), c.error) << c.os_error;
    EXPECT_EQ(File::ErrorToString(c.error), c.name);
  }
}

}  // namespace
}  // namespace base

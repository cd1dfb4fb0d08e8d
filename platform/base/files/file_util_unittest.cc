/*
 * Checks the file utilities against a real file system, with links, FIFOs and sockets created on
 * disk instead of mocks. Tests share one fixture that gives each of them its own temporary
 * directory, so fixed names such as "f" or "link" cannot collide between tests. The usual path is
 * to build a small tree, run one operation, then read back both its result and the files it should
 * have left alone. Where a failure is hard to provoke, such as a full disk or a move between
 * volumes, a scoped injector makes a chosen operation fail; it is created after the setup writes
 * so that they succeed and are not counted.
 */
#include "base/files/file_util.h"

#include <errno.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/files/file_enumerator.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/file_failure_injector.h"
#include "base/test/non_regular_files.h"
#include "base/test/scoped_environment_variable_override.h"
#include "base/time/time.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// Does not abort despite its name: a failed read is recorded as a non-fatal failure, and the
// caller goes on with whatever |contents| then holds.
std::string ReadOrDie(const FilePath& path) {
  std::string contents;
  EXPECT_TRUE(ReadFileToString(path, &contents)) << path;
  return contents;
}

// Names in |dir|, sorted.
std::vector<std::string> ListNames(const FilePath& dir) {
  std::vector<std::string> names;
  // The false argument keeps the listing to |dir| itself, so a subdirectory shows up as one name
  // and its contents do not.
  FileEnumerator enumerator(
      dir, false, FileEnumerator::FILES | FileEnumerator::DIRECTORIES);
  for (FilePath path = enumerator.Next(); !path.empty();
       path = enumerator.Next()) {
    names.push_back(path.BaseName().value());
  }
  // Directory entries come in no guaranteed order; sorting lets callers compare with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

// GoogleTest builds a new fixture object for every test, so no files carry over from one test to
// the next. Path() just joins names and creates nothing, which is why tests can also use it for
// paths that must be missing.
class FileUtilTest : public testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so no test runs with an empty base
  // path.
  void SetUp() override { ASSERT_TRUE(temp_dir_.CreateUniqueTempDir()); }
  FilePath Path(std::string_view name) const {
    return temp_dir_.GetPath().Append(name);
  }

  // Deletes the directory with its contents on destruction, so tests need not clean up, even after
  // a failed ASSERT returns early.
  ScopedTempDir temp_dir_;
};

TEST_F(FileUtilTest, UniqueBadFilePathSkipsTakenNames) {
  // A clock stopped at 1000 ms after the epoch.
  subtle::ScopedTimeClockOverrides clock(
      [] { return Time::FromMillisecondsSinceUnixEpoch(1000); }, nullptr);
  // This file is not created: the backup name is derived from the path and the clock alone.
  const FilePath file = Path("Preferences");
  EXPECT_EQ(GetUniqueBadFilePath(file), Path("Preferences.bad-1000"));
  ASSERT_TRUE(WriteFile(Path("Preferences.bad-1000"), "first"));
  ASSERT_TRUE(WriteFile(Path("Preferences.bad-1001"), "second"));
  // With the clock at 1000, the candidates 1000 and 1001 are both taken, so counting up ends at
  // 1002.
  EXPECT_EQ(GetUniqueBadFilePath(file), Path("Preferences.bad-1002"));
}

TEST_F(FileUtilTest, WriteAndReadBack) {
  const FilePath file = Path("library.json");
  // 204817 bytes: large enough to need several rounds with a modest buffer, and the odd 17 leaves
  // a partial last block for any power-of-two block size above one.
  std::string large(200 * 1024 + 17, '\0');
  for (size_t i = 0; i < large.size(); ++i) {
    // 31 is odd, so the low byte runs through all 256 values before repeating. The text thus
    // contains NUL bytes and bytes above 127, which text-oriented handling would damage.
    large[i] = static_cast<char>(i * 31);
  }
  // The order matters, because every text goes to the same file: "" follows a longer text and
  // "short" follows the large one, so missing truncation would leave old bytes behind. The
  // explicit length 3 keeps the NUL in the middle, where a plain literal would end at "a".
  const std::string texts[] = {"{\"spaces\":[]}", "", std::string("a\0b", 3),
                               large, "short"};
  for (const std::string& text : texts) {
    ASSERT_TRUE(WriteFile(file, text));
    // Each write replaces the whole file, also with a shorter text.
    EXPECT_EQ(ReadOrDie(file), text);
    // Starts at -1 so that an output left unset cannot pass for the size 0 of the empty text.
    int64_t size = -1;
    ASSERT_TRUE(GetFileSize(file, &size));
    EXPECT_EQ(size, static_cast<int64_t>(text.size()));
  }
}

TEST_F(FileUtilTest, ReadFailuresAndLimits) {
  // The old value shows that a failed open clears the output instead of leaving the caller with
  // earlier data.
  std::string contents = "stale";
  EXPECT_FALSE(ReadFileToString(Path("missing"), &contents));
  EXPECT_EQ(contents, "");
  EXPECT_FALSE(ReadFileToString(temp_dir_.GetPath(), &contents));

  const FilePath file = Path("f");
  ASSERT_TRUE(WriteFile(file, "0123456789"));
  EXPECT_TRUE(ReadFileToString(file, nullptr));
  EXPECT_TRUE(ReadFileToStringWithMaxSize(file, &contents, 10));
  EXPECT_EQ(contents, "0123456789");
  // One byte over the limit fails, yet the first nine bytes are kept. ReadRegularFileToString
  // differs here: it returns empty contents for a file that is too large.
  EXPECT_FALSE(ReadFileToStringWithMaxSize(file, &contents, 9));
  EXPECT_EQ(contents, "012345678");
  EXPECT_FALSE(ReadFileToStringWithMaxSize(file, &contents, 0));
  EXPECT_EQ(contents, "");
  // The limit also counts when there is nowhere to store the bytes: 10 bytes against a limit of 3
  // fails.
  EXPECT_FALSE(ReadFileToStringWithMaxSize(file, nullptr, 3));
}

// Only a regular file within the limit is read; nothing else is followed,
// waited on or read, and a refused read leaves no partial contents.
TEST_F(FileUtilTest, ReadRegularFileRefusesEveryOtherKind) {
  const FilePath file = Path("f");
  ASSERT_TRUE(WriteFile(file, "0123456789"));
  // No process has the FIFO open for writing, so an ordinary blocking open for reading would hang
  // the test here.
  const FilePath fifo = Path("fifo");
  ASSERT_TRUE(test::CreateFifo(fifo));
  const FilePath socket = Path("socket");
  ASSERT_TRUE(test::CreateSocketFile(socket));
  const FilePath link = Path("link");
  ASSERT_TRUE(test::CreateLink(file, link));
  // /dev/zero has no end, so following this link would give data up to any limit. Expecting
  // kNotRegular rather than kTooLarge shows that the kind is what refuses it.
  const FilePath device_link = Path("zero");
  ASSERT_TRUE(test::CreateLink(FilePath("/dev/zero"), device_link));

  // One row per kind of path. The two rows for |file| fix the limit as inclusive: its 10 bytes
  // pass with 10 and fail with 9.
  struct Case {
    const char* label;
    FilePath path;
    size_t max_size;
    RegularFileRead result;
  } cases[] = {
      {"regular file", file, 10, RegularFileRead::kRead},
      {"one byte too many", file, 9, RegularFileRead::kTooLarge},
      {"missing", Path("missing"), 10, RegularFileRead::kMissing},
      {"FIFO", fifo, 10, RegularFileRead::kNotRegular},
      {"socket", socket, 10, RegularFileRead::kNotRegular},
      {"link to a regular file", link, 10, RegularFileRead::kNotRegular},
      {"link to a device", device_link, 10, RegularFileRead::kNotRegular},
      {"device", FilePath("/dev/null"), 10, RegularFileRead::kNotRegular},
      {"directory", temp_dir_.GetPath(), 10, RegularFileRead::kNotRegular},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Set anew for every row, so that each refusal has to clear the contents itself.
    std::string contents = "stale";
    EXPECT_EQ(ReadRegularFileToString(c.path, &contents, c.max_size), c.result);
    EXPECT_EQ(contents, c.result == RegularFileRead::kRead ? "0123456789" : "");
  }
}

TEST_F(FileUtilTest, AppendToFileAddsToTheEndOfAnExistingFileOnly) {
  const FilePath log = Path("dv_1.jsonl");
  // Appending must not create the file, as the missing path checked next confirms.
  EXPECT_FALSE(AppendToFile(log, "{}\n"));
  EXPECT_FALSE(PathExists(log));
  ASSERT_TRUE(WriteFile(log, "{\"a\":1}\n"));
  ASSERT_TRUE(AppendToFile(log, "{\"b\":2}\n"));
  // Appending nothing succeeds and adds nothing, so the read below finds just the two lines.
  ASSERT_TRUE(AppendToFile(log, ""));
  EXPECT_EQ(ReadOrDie(log), "{\"a\":1}\n{\"b\":2}\n");
}

TEST_F(FileUtilTest, CreateDirectoryMakesMissingParents) {
  const FilePath deep = Path("sync/Halvex/devices");
  // Starts as an error so that FILE_OK below proves the call wrote the value.
  File::Error error = File::FILE_ERROR_FAILED;
  ASSERT_TRUE(CreateDirectoryAndGetError(deep, &error));
  EXPECT_EQ(error, File::FILE_OK);
  EXPECT_TRUE(DirectoryExists(deep));
  // Again: it exists, nothing to do.
  EXPECT_TRUE(CreateDirectory(deep));

  const FilePath file = Path("plain");
  ASSERT_TRUE(WriteFile(file, "x"));
  // A file at the path itself gives EXISTS, while a file in the place of a parent, as in the next
  // call, gives NOT_A_DIRECTORY.
  EXPECT_FALSE(CreateDirectoryAndGetError(file, &error));
  EXPECT_EQ(error, File::FILE_ERROR_EXISTS);
  EXPECT_FALSE(CreateDirectoryAndGetError(file.Append("sub"), &error));
  EXPECT_EQ(error, File::FILE_ERROR_NOT_A_DIRECTORY);
  EXPECT_EQ(ReadOrDie(file), "x");
}

TEST_F(FileUtilTest, DeleteFileIsNotRecursive) {
  const FilePath file = Path("f");
  ASSERT_TRUE(WriteFile(file, "x"));
  EXPECT_TRUE(DeleteFile(file));
  EXPECT_FALSE(PathExists(file));
  EXPECT_TRUE(DeleteFile(file));  // Already gone.
  // Here the parent is missing as well, which still counts as gone.
  EXPECT_TRUE(DeleteFile(Path("missing/deeper")));

  const FilePath dir = Path("d");
  ASSERT_TRUE(CreateDirectory(dir.Append("sub")));
  // |dir| still holds "sub", so it must be refused; the calls below succeed because they go from
  // the inside out.
  EXPECT_FALSE(DeleteFile(dir));
  EXPECT_TRUE(DirectoryExists(dir.Append("sub")));
  EXPECT_TRUE(DeleteFile(dir.Append("sub")));
  EXPECT_TRUE(DeleteFile(dir));
  EXPECT_FALSE(PathExists(dir));

  // A link goes, what it points to stays.
  ASSERT_TRUE(WriteFile(file, "target"));
  const FilePath link = Path("link");
  ASSERT_EQ(::symlink(file.value().c_str(), link.value().c_str()), 0);
  EXPECT_TRUE(DeleteFile(link));
  EXPECT_EQ(ReadOrDie(file), "target");
}

TEST_F(FileUtilTest, DeletePathRecursivelyRemovesTreeButNotLinkTargets) {
  const FilePath outside = Path("outside");
  ASSERT_TRUE(CreateDirectory(outside));
  ASSERT_TRUE(WriteFile(outside.Append("keep"), "keep"));

  const FilePath tree = Path("tree");
  ASSERT_TRUE(CreateDirectory(tree.Append("a/b")));
  // A hidden file at the deepest level: a walk that passed over it would find "a/b" not empty and
  // could not remove it.
  ASSERT_TRUE(WriteFile(tree.Append("a/b/.hidden"), "h"));
  ASSERT_TRUE(WriteFile(tree.Append("top"), "t"));
  ASSERT_EQ(
      ::symlink(outside.value().c_str(), tree.Append("a/link").value().c_str()),
      0);

  EXPECT_TRUE(DeletePathRecursively(tree));
  EXPECT_FALSE(PathExists(tree));
  // The link inside the tree pointed here. Had the walk entered it, this file would be gone.
  EXPECT_EQ(ReadOrDie(outside.Append("keep")), "keep");
  EXPECT_TRUE(DeletePathRecursively(tree));  // Nothing left to delete.
  ASSERT_TRUE(WriteFile(Path("single"), "s"));
  EXPECT_TRUE(DeletePathRecursively(Path("single")));
  EXPECT_FALSE(PathExists(Path("single")));
}

TEST_F(FileUtilTest, MoveRenamesFilesAndDirectories) {
  const FilePath from = Path("library.json");
  const FilePath to = Path("library.corrupt-1.json");
  ASSERT_TRUE(WriteFile(from, "broken"));
  ASSERT_TRUE(WriteFile(to, "older"));
  ASSERT_TRUE(Move(from, to));
  EXPECT_FALSE(PathExists(from));
  EXPECT_EQ(ReadOrDie(to), "broken");

  // The former-name folder becomes the library folder.
  const FilePath legacy = Path("Norvik");
  ASSERT_TRUE(CreateDirectory(legacy));
  ASSERT_TRUE(WriteFile(legacy.Append("library.json"), "{}"));
  ASSERT_TRUE(Move(legacy, Path("Halvex")));
  EXPECT_FALSE(PathExists(legacy));
  EXPECT_EQ(ReadOrDie(Path("Halvex/library.json")), "{}");

  EXPECT_FALSE(Move(Path("missing"), Path("other")));
  EXPECT_FALSE(PathExists(Path("other")));
  // A directory does not replace a file, nor a file a non-empty directory.
  EXPECT_FALSE(Move(Path("Halvex"), to));
  // "Halvex" holds library.json, so it is not the empty directory that a rename may replace.
  EXPECT_FALSE(Move(to, Path("Halvex")));
  EXPECT_EQ(ReadOrDie(to), "broken");
}

TEST_F(FileUtilTest, MoveAcrossFileSystemsCopiesThenDeletes) {
  const FilePath from = Path("source.json");
  ASSERT_TRUE(WriteFile(from, "payload"));
  // Differs from the 0644 that a new file gets under the common umask 022, so the check below can
  // tell a copied mode from a default one.
  ASSERT_EQ(::chmod(from.value().c_str(), 0640), 0);
  const FilePath to = Path("moved.json");
  ASSERT_TRUE(WriteFile(to, "old"));
  const FilePath dir = Path("Norvik");
  ASSERT_TRUE(CreateDirectory(dir.Append("nested")));
  ASSERT_TRUE(WriteFile(dir.Append("nested/.x.icloud"), ""));
  ASSERT_TRUE(WriteFile(dir.Append("library.json"), "{}"));

  test::ScopedFileFailureInjector injector;
  // The first rename reports another file system, as a move between
  // volumes would.
  injector.FailNthOperation(1, FileOperation::kRename, EXDEV);
  // The fallback itself ends with a rename, from the temporary file over |to|. Failing the first
  // rename alone lets that one through.
  ASSERT_TRUE(Move(from, to));
  EXPECT_FALSE(PathExists(from));
  EXPECT_EQ(ReadOrDie(to), "payload");
  struct stat info;
  ASSERT_EQ(::stat(to.value().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);

  // Arming again starts a new count, so 1 means the first rename of the next move although the
  // move above has already renamed.
  injector.FailNthOperation(1, FileOperation::kRename, EXDEV);
  ASSERT_TRUE(Move(dir, Path("moved")));
  // Adds up over both moves, one forced rename failure for each. It proves that the copy path ran
  // and not a plain rename.
  EXPECT_EQ(injector.failure_count(), 2);
  EXPECT_FALSE(PathExists(dir));
  EXPECT_EQ(ReadOrDie(Path("moved/library.json")), "{}");
  EXPECT_TRUE(PathExists(Path("moved/nested/.x.icloud")));
  // Neither the sources nor a temporary file remains beside the targets.
  EXPECT_EQ(ListNames(temp_dir_.GetPath()),
            (std::vector<std::string>{"moved", "moved.json"}));
}

TEST_F(FileUtilTest, FailedCopyOfAMoveKeepsTheSource) {
  const FilePath from = Path("source.json");
  ASSERT_TRUE(WriteFile(from, "payload"));
  const FilePath to = Path("moved.json");
  ASSERT_TRUE(WriteFile(to, "old"));
  const FilePath dir = Path("tree");
  ASSERT_TRUE(CreateDirectory(dir));
  ASSERT_TRUE(WriteFile(dir.Append("a"), "a"));
  ASSERT_TRUE(WriteFile(dir.Append("b"), "b"));

  test::ScopedFileFailureInjector injector;
  // Unlike a failure of the nth operation, this one stays in force, so the two directory moves
  // further down take the copy path too.
  injector.FailOperationsMatching(FileOperation::kRename, "", EXDEV);
  injector.FailNthOperation(1, FileOperation::kWrite, ENOSPC);
  EXPECT_FALSE(Move(from, to));
  EXPECT_EQ(injector.failure_count(), 2);  // The rename and the write.
  EXPECT_EQ(ReadOrDie(from), "payload");
  // The bytes went to a temporary file, so the failed write never touched the old target.
  EXPECT_EQ(ReadOrDie(to), "old");

  // The second file of the tree cannot be written.
  injector.FailNthOperation(2, FileOperation::kWrite, EIO);
  // Which of "a" and "b" is written second depends on the listing order, so both are checked
  // afterwards. The source may be deleted only once the whole tree is copied.
  EXPECT_FALSE(Move(dir, Path("moved")));
  EXPECT_EQ(ReadOrDie(dir.Append("a")), "a");
  EXPECT_EQ(ReadOrDie(dir.Append("b")), "b");

  // Anything but files and directories is not copied across.
  ASSERT_EQ(::symlink("a", dir.Append("link").value().c_str()), 0);
  EXPECT_FALSE(Move(dir, Path("moved")));
  EXPECT_EQ(ReadOrDie(dir.Append("a")), "a");

  injector.ClearFailures();
  // No "moved" and no temporary file: Move removes its partial copy, whereas CopyDirectory leaves
  // that to its caller.
  EXPECT_EQ(ListNames(temp_dir_.GetPath()),
            (std::vector<std::string>{"moved.json", "source.json", "tree"}));
}

TEST_F(FileUtilTest, CopyAndReplace) {
  const FilePath from = Path("library.json");
  ASSERT_TRUE(WriteFile(from, "library"));
  const FilePath copy = Path("library.replaced-1.json");
  ASSERT_TRUE(CopyFile(from, copy));
  EXPECT_EQ(ReadOrDie(copy), "library");
  EXPECT_EQ(ReadOrDie(from), "library");

  // Onto itself, also through a link: refused, content kept.
  EXPECT_FALSE(CopyFile(from, from));
  const FilePath link = Path("link");
  ASSERT_EQ(::symlink(from.value().c_str(), link.value().c_str()), 0);
  // The two paths differ but lead to the same file, so comparing path strings would not be enough.
  // Opening the target with truncation would wipe the source before it is read.
  EXPECT_FALSE(CopyFile(link, from));
  EXPECT_EQ(ReadOrDie(from), "library");
  // A missing source must be noticed before the target is truncated, or |copy| would lose its
  // content.
  EXPECT_FALSE(CopyFile(Path("missing"), copy));
  EXPECT_EQ(ReadOrDie(copy), "library");
  EXPECT_FALSE(CopyFile(temp_dir_.GetPath(), Path("dir-copy")));

  File::Error error = File::FILE_OK;
  EXPECT_FALSE(ReplaceFile(Path("missing"), copy, &error));
  EXPECT_EQ(error, File::FILE_ERROR_NOT_FOUND);
  ASSERT_TRUE(WriteFile(Path("new"), "new"));
  // |error| still holds NOT_FOUND from the call above, so success has to set it back to FILE_OK.
  EXPECT_TRUE(ReplaceFile(Path("new"), copy, &error));
  EXPECT_EQ(error, File::FILE_OK);
  EXPECT_EQ(ReadOrDie(copy), "new");
}

TEST_F(FileUtilTest, FileInfoReportsSizeKindAndTimes) {
  const FilePath file = Path("dv_1.tabs.json");
  ASSERT_TRUE(WriteFile(file, "12345"));
  // The two times differ so that swapping them would show, and the trailing 123 ms would be lost
  // if times were stored in whole seconds.
  const Time modified = Time::FromMillisecondsSinceUnixEpoch(1700000000123);
  const Time accessed = Time::FromMillisecondsSinceUnixEpoch(1600000000000);
  ASSERT_TRUE(TouchFile(file, accessed, modified));

  File::Info info;
  ASSERT_TRUE(GetFileInfo(file, &info));
  EXPECT_EQ(info.size, 5);
  EXPECT_FALSE(info.is_directory);
  EXPECT_EQ(info.last_modified, modified);
  EXPECT_EQ(info.last_modified.InMillisecondsSinceUnixEpoch(), 1700000000123);
  EXPECT_EQ(info.last_accessed, accessed);
  EXPECT_FALSE(info.creation_time.is_null());

  ASSERT_TRUE(GetFileInfo(temp_dir_.GetPath(), &info));
  EXPECT_TRUE(info.is_directory);
  EXPECT_FALSE(GetFileInfo(Path("missing"), &info));
  int64_t size = 0;
  EXPECT_FALSE(GetFileSize(Path("missing"), &size));
  EXPECT_FALSE(TouchFile(Path("missing"), accessed, modified));
}

TEST_F(FileUtilTest, ExistenceChecks) {
  const FilePath file = Path("f");
  ASSERT_TRUE(WriteFile(file, ""));
  EXPECT_TRUE(PathExists(file));
  EXPECT_FALSE(DirectoryExists(file));
  EXPECT_TRUE(DirectoryExists(temp_dir_.GetPath()));
  EXPECT_TRUE(PathIsWritable(file));
  EXPECT_FALSE(PathExists(Path("missing")));
  EXPECT_FALSE(PathIsWritable(Path("missing")));
  EXPECT_FALSE(PathExists(FilePath()));

  const FilePath dangling = Path("dangling");
  ASSERT_EQ(
      ::symlink(Path("nowhere").value().c_str(), dangling.value().c_str()), 0);
  // Existence follows the link and finds nothing, although the link itself is there; IsLink below
  // gives the opposite answer for the same path.
  EXPECT_FALSE(PathExists(dangling));
  const FilePath dir_link = Path("dir_link");
  ASSERT_EQ(
      ::symlink(temp_dir_.GetPath().value().c_str(), dir_link.value().c_str()),
      0);
  EXPECT_TRUE(DirectoryExists(dir_link));

  // IsLink looks at the path itself, dangling or not.
  EXPECT_TRUE(IsLink(dangling));
  EXPECT_TRUE(IsLink(dir_link));
  EXPECT_FALSE(IsLink(file));
  EXPECT_FALSE(IsLink(temp_dir_.GetPath()));
  EXPECT_FALSE(IsLink(Path("missing")));
  EXPECT_FALSE(IsLink(FilePath()));

  // ReadSymbolicLink gives the target as the link holds it.
  const FilePath relative = Path("relative");
  ASSERT_TRUE(test::CreateLink(FilePath("sub/target"), relative));
  FilePath target;
  ASSERT_TRUE(ReadSymbolicLink(dangling, &target));
  EXPECT_EQ(target, Path("nowhere"));
  ASSERT_TRUE(ReadSymbolicLink(relative, &target));
  // The target comes back as stored, neither joined to the directory of the link nor checked for
  // existence.
  EXPECT_EQ(target, FilePath("sub/target"));
  EXPECT_FALSE(ReadSymbolicLink(file, &target));
  EXPECT_FALSE(ReadSymbolicLink(Path("missing"), &target));
}

TEST_F(FileUtilTest, TemporaryFilesAndDirectories) {
  FilePath temp_file;
  ASSERT_TRUE(CreateTemporaryFileInDir(temp_dir_.GetPath(), &temp_file));
  EXPECT_EQ(temp_file.DirName(), temp_dir_.GetPath());
  EXPECT_EQ(temp_file.BaseName().value()[0], '.');
  EXPECT_EQ(ReadOrDie(temp_file), "");

  FilePath second;
  File open = CreateAndOpenTemporaryFileInDir(temp_dir_.GetPath(), &second);
  ASSERT_TRUE(open.IsValid());
  EXPECT_NE(second, temp_file);
  EXPECT_EQ(open.WriteAtCurrentPos("abc", 3), 3);
  open.Close();
  EXPECT_EQ(ReadOrDie(second), "abc");

  FilePath missing_dir_file;
  EXPECT_FALSE(CreateTemporaryFileInDir(Path("missing"), &missing_dir_file));
  EXPECT_FALSE(
      CreateAndOpenTemporaryFileInDir(Path("missing"), &missing_dir_file)
          .IsValid());

  FilePath new_dir;
  ASSERT_TRUE(CreateTemporaryDirInDir(temp_dir_.GetPath(), "sync-", &new_dir));
  EXPECT_TRUE(DirectoryExists(new_dir));
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(new_dir.BaseName().value().rfind("sync-", 0), 0u);
  // 5 characters of "sync-" and 6 random ones, 11 in all.
  EXPECT_EQ(new_dir.BaseName().value().size(), 5u + 6u);
}

TEST_F(FileUtilTest, CopyDirectoryCopiesFilesAndWithRecursiveTheTree) {
  ASSERT_TRUE(CreateDirectory(Path("from").Append("sub").Append("deep")));
  ASSERT_TRUE(WriteFile(Path("from").Append("a"), "top"));
  ASSERT_TRUE(WriteFile(Path("from").Append("sub").Append("b"), "middle"));
  ASSERT_TRUE(
      WriteFile(Path("from").Append("sub").Append("deep").Append("c"), "low"));

  ASSERT_TRUE(CopyDirectory(Path("from"), Path("all"), /*recursive=*/true));
  EXPECT_EQ(ListNames(Path("all")), (std::vector<std::string>{"a", "sub"}));
  EXPECT_EQ(ReadOrDie(Path("all").Append("sub").Append("b")), "middle");
  EXPECT_EQ(ReadOrDie(Path("all").Append("sub").Append("deep").Append("c")),
            "low");

  ASSERT_TRUE(CopyDirectory(Path("from"), Path("flat"), /*recursive=*/false));
  // "sub" is left out altogether, not created as an empty directory.
  EXPECT_EQ(ListNames(Path("flat")), (std::vector<std::string>{"a"}));
  EXPECT_EQ(ReadOrDie(Path("flat").Append("a")), "top");
}

TEST_F(FileUtilTest, CopyDirectoryRefusesFilesLinksAndAnExistingTarget) {
  ASSERT_TRUE(CreateDirectory(Path("from")));
  ASSERT_TRUE(WriteFile(Path("file"), "x"));
  // An empty directory is enough to refuse the copy; nothing is merged into it.
  ASSERT_TRUE(CreateDirectory(Path("taken")));
  EXPECT_FALSE(CopyDirectory(Path("file"), Path("to"), true));
  EXPECT_FALSE(CopyDirectory(Path("missing"), Path("to"), true));
  // Checked after both refusals: a bad source is found before the target is created.
  EXPECT_FALSE(PathExists(Path("to")));
  EXPECT_FALSE(CopyDirectory(Path("from"), Path("taken"), true));

  // Following this link would copy a tree from outside |from|, so the copy has to fail instead.
  ASSERT_EQ(symlink("/etc", Path("from").Append("link").value().c_str()), 0);
  EXPECT_FALSE(CopyDirectory(Path("from"), Path("copy"), true));
}

// Fails every step of the copy in turn. A run without failures first counts the operations, then
// the copy is repeated once per operation with the nth one failing. A step whose error is ignored
// shows up as a copy that reports success.
TEST_F(FileUtilTest, CopyDirectoryFailsWhereAnyOperationFails) {
  ASSERT_TRUE(CreateDirectory(Path("from").Append("sub")));
  ASSERT_TRUE(WriteFile(Path("from").Append("sub").Append("b"), "bytes"));
  int steps = 0;
  {
    test::ScopedFileFailureInjector injector;
    ASSERT_TRUE(CopyDirectory(Path("from"), Path("clean"), true));
    steps = injector.operation_count();
  }
  // With a count of 0 the loop below would not run and the test would pass without checking
  // anything.
  ASSERT_GT(steps, 0);
  for (int n = 1; n <= steps; ++n) {
    // A new target for every round: a failed copy leaves its partial tree, and an existing target
    // would make the next call fail for the wrong reason.
    const FilePath to = Path("copy" + std::to_string(n));
    test::ScopedFileFailureInjector injector;
    // Names no kind of operation, so n runs over the same total that operation_count() gave.
    injector.FailNthOperation(n);
    EXPECT_FALSE(CopyDirectory(Path("from"), to, true)) << "step " << n;
  }
}

TEST_F(FileUtilTest, IsDirectoryEmptyCountsHiddenEntries) {
  const FilePath dir = Path("d");
  ASSERT_TRUE(CreateDirectory(dir));
  EXPECT_TRUE(IsDirectoryEmpty(dir));
  ASSERT_TRUE(WriteFile(dir.Append(".DS_Store"), ""));
  EXPECT_FALSE(IsDirectoryEmpty(dir));
  EXPECT_FALSE(IsDirectoryEmpty(Path("missing")));
  // A file without content is no empty directory: it cannot be listed, so the answer is false.
  EXPECT_FALSE(IsDirectoryEmpty(dir.Append(".DS_Store")));
}

TEST_F(FileUtilTest, AbsoluteAndNormalizedPaths) {
  ASSERT_TRUE(CreateDirectory(Path("a/b")));
  ASSERT_TRUE(WriteFile(Path("a/b/f"), ""));
  // The temporary directory may itself lie behind a link, as /tmp does on macOS. Expected paths
  // are therefore built from its resolved form, not from Path().
  const FilePath real_root = MakeAbsoluteFilePath(temp_dir_.GetPath());
  ASSERT_FALSE(real_root.empty());
  EXPECT_EQ(MakeAbsoluteFilePath(Path("a/b/../b/./f")),
            real_root.Append("a/b/f"));
  EXPECT_TRUE(MakeAbsoluteFilePath(Path("a/missing")).empty());

  ASSERT_EQ(
      ::symlink(Path("a/b/f").value().c_str(), Path("link").value().c_str()),
      0);
  FilePath normalized;
  ASSERT_TRUE(NormalizeFilePath(Path("link"), &normalized));
  EXPECT_EQ(normalized, real_root.Append("a/b/f"));
  // "a" exists, but it is a directory, which MakeAbsoluteFilePath would accept and this function
  // refuses.
  EXPECT_FALSE(NormalizeFilePath(Path("a"), &normalized));
  EXPECT_FALSE(NormalizeFilePath(Path("missing"), &normalized));
}

TEST_F(FileUtilTest, TempAndHomeDirectoriesFollowTheEnvironment) {
  FilePath dir;
  {
    // "t" is not created, so the value is returned as it stands, without a check that the
    // directory exists. The block scope ends the override before the next case sets its own.
    base::ScopedEnvironmentVariableOverride tmpdir("TMPDIR",
                                                   Path("t").value().c_str());
    ASSERT_TRUE(GetTempDir(&dir));
    EXPECT_EQ(dir, Path("t"));
  }
  {
    base::ScopedEnvironmentVariableOverride tmpdir("TMPDIR", nullptr);
    ASSERT_TRUE(GetTempDir(&dir));
    EXPECT_EQ(dir, FilePath("/tmp"));
  }
  {
    base::ScopedEnvironmentVariableOverride home("HOME",
                                                 Path("home").value().c_str());
    EXPECT_EQ(GetHomeDir(), Path("home"));
  }
  {
    // Without $HOME the account's directory is used.
    base::ScopedEnvironmentVariableOverride home("HOME", nullptr);
    // The path depends on the account that runs the test, so it can only be checked for not being
    // empty.
    EXPECT_FALSE(GetHomeDir().empty());
  }
  FilePath current;
  ASSERT_TRUE(GetCurrentDirectory(&current));
  EXPECT_TRUE(current.IsAbsolute());
}

}  // namespace
}  // namespace base

/*
 * Runs the sync folder's file functions against real files, links, FIFOs, sockets and folders, and
 * checks the log lines they leave. The first tests need no disk: they feed text to the line reader
 * and names to the id check. The fixture's tests each build a folder in a fresh temporary
 * directory, plant entries in it, call one function and then compare results, logs and what lies
 * outside. Flush failures and a file that arrives midway are staged through the hooks of the file
 * layer. The memory of lines already logged lasts for the whole process and is keyed by path and
 * message, so counting warnings relies on each test having paths of its own.
 */
#include "halvex/browser/library/sync_folder_files.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "base/files/file.h"
#include "base/files/file_enumerator.h"
#include "base/files/file_operation_seam.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/file_failure_injector.h"
#include "base/test/non_regular_files.h"
#include "gtest/gtest.h"
#include "halvex/browser/library/test/library_test_util.h"

namespace halvex {
namespace {

using base::FileOperation;
using base::test::ScopedFileFailureInjector;

// One operation that parses, without a line break, so that each test decides how its line ends.
constexpr char kOp[] =
    R"({"c":[1000.0,"dv_aaaaaaaa-aaa",1.0],"id":"sp_1","op":"space"})";

// A list of 201 nested lists: one level past the log lines' limit.
std::string TooDeep() {
  // The brackets balance, so depth alone is wrong with the line and it counts as too deep rather
  // than as junk.
  return std::string(kOpLineMaxDepth + 1, '[') +
         std::string(kOpLineMaxDepth + 1, ']');
}

// Parses `text` fed to an OpLineReader in pieces of `piece` bytes.
OpLineReader& Feed(OpLineReader& reader, std::string_view text, size_t piece) {
  // The last piece may be shorter, since substr() stops at the end of the text: 10 bytes in pieces
  // of 7 arrive as 7 and 3.
  for (size_t at = 0; at < text.size(); at += piece) {
    reader.Add(text.substr(at, piece));
  }
  // Only this tells the reader that no more bytes follow, which an unterminated last line needs
  // before it can be taken as whole.
  reader.Finish();
  return reader;
}

// Ten lines go in: two are kept, six are counted under four reasons, and two blank ones leave no
// trace in either number.
TEST(OpLineReaderTest, SkippedLinesAreCountedByReason) {
  const std::string text = std::string(kOp) + "\n" +     // kept
                           "not json\n" +                // junk
                           "[1,2]\n" +                   // junk: not an object
                           R"({"op":"space"})" + "\n" +  // junk: no "c"
                           "\n   \n" +                   // blank: not counted
                           "{\"op\":\"\xff\",\"c\":[]}\n" +  // not UTF-8
                           TooDeep() + "\n" +                // too deep
                           std::string(kMaxOpLineBytes + 1, ' ') + "\n" +
                           kOp;  // kept, without a final "\n"
  // Fields not set here stay at zero, and the comparison below covers the whole struct, so a line
  // counted under a second reason fails the test too.
  SkippedOpLines expected;
  expected.junk = 3;
  expected.invalid_utf8 = 1;
  expected.too_deep = 1;
  expected.too_long = 1;
  // Whatever the pieces the log arrives in.
  for (const size_t piece : {size_t{1}, size_t{7}, size_t{4096}, text.size()}) {
    SCOPED_TRACE(piece);
    // A new reader for each piece size, as operations and counts add up within one reader.
    OpLineReader reader;
    Feed(reader, text, piece);
    EXPECT_EQ(reader.TakeOps().size(), 2u);
    EXPECT_EQ(reader.skipped(), expected);
  }
  EXPECT_EQ(expected.ToString(),
            "3 not an operation, 1 not UTF-8, 1 nested too deep, 1 too long");

  // The in-memory parser takes lines of any length (the long one is blank
  // to it) and counts the rest alike.
  SkippedOpLines in_memory;
  EXPECT_EQ(ParseOpLines(text, &in_memory).size(), 2u);
  expected.too_long = 0;
  EXPECT_EQ(in_memory, expected);
}

// Spaces after a JSON value are legal, so padding changes the length of the line and nothing else
// about it.
TEST(OpLineReaderTest, LineLimitIsExact) {
  // A line of exactly the limit is parsed; one byte more is dropped, also
  // when it is the log's unterminated last line.
  std::string at_limit = kOp;
  at_limit.resize(kMaxOpLineBytes, ' ');
  OpLineReader reader;
  // The line break is not part of the length: the first line has exactly the limit before its
  // "\n". The second has one byte more and no "\n", so it is judged at Finish(). The pieces are
  // 65536 bytes, the same size ReadOpLog() reads in.
  Feed(reader, at_limit + "\n" + at_limit + " ", 65536);
  EXPECT_EQ(reader.TakeOps().size(), 1u);
  EXPECT_EQ(reader.skipped().too_long, 1);
  // The total shows that the long line is counted once, not also as junk.
  EXPECT_EQ(reader.skipped().total(), 1);
}

// An id becomes a file name, so the refused cases include path separators, dots, spaces, upper
// case and bytes outside ASCII, next to a missing or bare prefix.
TEST(DeviceIdFormTest, OnlyDeviceIdsNameFiles) {
  struct Case {
    const char* id;
    bool valid;
  } cases[] = {
      {"dv_0123abcd-4ef", true},
      {"dv_a", true},
      {"dv_office_2", true},
      {"dv_", false},
      {"", false},
      {"dv", false},
      {"xx_0123abcd-4ef", false},
      {"DV_a", false},
      {"dv_A", false},
      {"dv_a/b", false},
      {"dv_..", false},
      {"../../outside/x", false},
      {"dv_a b", false},
      {"dv_a.b", false},
      {"dv_\xc3\xa9", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(IsDeviceIdForm(c.id), c.valid);
  }
  // The prefix counts towards the limit of 64: 3 + 61 characters pass, 3 + 62 do not.
  EXPECT_TRUE(IsDeviceIdForm("dv_" + std::string(kMaxDeviceIdLength - 3, 'a')));
  EXPECT_FALSE(
      IsDeviceIdForm("dv_" + std::string(kMaxDeviceIdLength - 2, 'a')));
  // The explicit length keeps the NUL as a fifth character. Without it the view would end before
  // the NUL and hold the valid id "dv_a".
  EXPECT_FALSE(IsDeviceIdForm(std::string_view("dv_a\0", 5)));

  EXPECT_EQ(DeviceIdFromFileName("dv_a.jsonl", ".jsonl"), "dv_a");
  EXPECT_EQ(DeviceIdFromFileName("dv_a.tabs.json", ".tabs.json"), "dv_a");
  EXPECT_EQ(DeviceIdFromFileName("dv_a.jsonl", ".tabs.json"), std::nullopt);
  // Less its suffix this name is empty, which is no id.
  EXPECT_EQ(DeviceIdFromFileName(".jsonl", ".jsonl"), std::nullopt);
  EXPECT_EQ(DeviceIdFromFileName("notes.jsonl", ".jsonl"), std::nullopt);
  // A placeholder has the log's name inside it but does not end in the log's suffix, so it yields
  // no id and cannot pass for the log.
  EXPECT_EQ(DeviceIdFromFileName(".dv_a.jsonl.icloud", ".jsonl"), std::nullopt);
}

// Puts the sync folder one level below the temporary directory, with a known file next to it.
// Links planted in the folder point out to that level, so a write that follows one shows up as
// changed text in outside_ or as a new name beside it.
class SyncFolderFilesTest : public testing::Test {
 public:
  // Public, for the table of hostile entries below.
  void SetUp() override {
    // A fatal failure in SetUp() keeps the test body from running, so no test works on a
    // half-built folder.
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    folder_ = temp_dir_.GetPath().Append("Halvex");
    outside_ = temp_dir_.GetPath().Append("outside.txt");
    // Creates folder_ as well, as the missing parent of "devices".
    ASSERT_TRUE(base::CreateDirectory(folder_.Append("devices")));
    ASSERT_TRUE(base::WriteFile(outside_, "outside\n"));
  }

  // Only builds the path; nothing is created. Tests also use it for entries that are not logs.
  base::FilePath Log(const std::string& name) const {
    return folder_.Append("devices").Append(name);
  }
  // The target need not exist, which is how the dangling links are made. A failed assertion here
  // ends this helper but not the test that called it.
  void Link(const base::FilePath& target, const base::FilePath& link) {
    ASSERT_EQ(::symlink(target.value().c_str(), link.value().c_str()), 0);
  }
  // No process holds the other end, so code that opened the FIFO in the ordinary blocking way
  // would hang the test instead of failing it.
  void Fifo(const base::FilePath& path) {
    ASSERT_EQ(::mkfifo(path.value().c_str(), 0600), 0);
  }
  // Follows links, so it cannot tell a file from a link to one; tests that care also check
  // IsLink(). The marker text keeps a missing file apart from an empty one.
  static std::string Read(const base::FilePath& path) {
    std::string text;
    if (!base::ReadFileToString(path, &text)) {
      return "<missing>";
    }
    return text;
  }
  // The names in the temporary directory outside the folder.
  std::vector<std::string> OutsideNames() const {
    std::vector<std::string> names;
    // Not recursive: the list starts out as "Halvex" and "outside.txt", and what a test plants
    // inside the folder does not change it.
    base::FileEnumerator entries(temp_dir_.GetPath(), false,
                                 base::FileEnumerator::FILES |
                                     base::FileEnumerator::DIRECTORIES |
                                     base::FileEnumerator::SHOW_SYM_LINKS);
    for (base::FilePath path = entries.Next(); !path.empty();
         path = entries.Next()) {
      names.push_back(path.BaseName().value());
    }
    // The enumerator promises no order, and two of these lists are compared element by element.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Every path under the folder with its kind and size, sorted.
  std::vector<std::string> ListTree() const {
    std::vector<std::string> entries;
    base::FileEnumerator all(folder_, /*recursive=*/true,
                             base::FileEnumerator::FILES |
                                 base::FileEnumerator::DIRECTORIES |
                                 base::FileEnumerator::SHOW_SYM_LINKS);
    for (base::FilePath path = all.Next(); !path.empty(); path = all.Next()) {
      // The mode holds the entry's type and its permission bits, so a file swapped for a folder or
      // a link shows up. Changed text of the same length does not; a test that cares has to read
      // the file.
      entries.push_back(path.value() + " " +
                        std::to_string(all.GetInfo().stat().st_mode) + " " +
                        std::to_string(all.GetInfo().GetSize()));
    }
    std::sort(entries.begin(), entries.end());
    return entries;
  }

  // Deletes the whole directory when the fixture goes away.
  base::ScopedTempDir temp_dir_;
  base::FilePath folder_;
  base::FilePath outside_;
};

// Plants ten entries: one is listed, eight are ignored with a warning, and the placeholder is
// passed over in silence because it is one of Halvex's own names.
TEST_F(SyncFolderFilesTest, ListingTakesRegularFilesOfDeviceIdsOnly) {
  ASSERT_TRUE(base::WriteFile(Log("dv_a.jsonl"), "a\n"));
  ASSERT_TRUE(base::WriteFile(Log("notes.jsonl"), "n\n"));
  ASSERT_TRUE(base::WriteFile(Log("dv_a.txt"), "t\n"));
  ASSERT_TRUE(base::WriteFile(Log(".dv_b.jsonl.icloud"), ""));
  Fifo(Log("dv_fifo.jsonl"));
  Link(outside_, Log("dv_link.jsonl"));
  // The enumerator reports the link itself, so this counts as a link and not as the device behind
  // it.
  Link(base::FilePath("/dev/zero"), Log("dv_zero.jsonl"));
  Link(temp_dir_.GetPath().Append("gone"), Log("dv_dangling.jsonl"));
  ASSERT_TRUE(base::CreateDirectory(Log("dv_dir.jsonl")));
  ASSERT_TRUE(base::test::CreateSocketFile(Log("dv_sock.jsonl")));

  ScopedLogRecorder logs;
  std::vector<SyncFolderEntry> entries = ListDeviceFiles(
      folder_.Append("devices"), ".jsonl", SyncFolderPlace::kDevices);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "dv_a.jsonl");
  EXPECT_EQ(entries[0].device_id, "dv_a");
  EXPECT_EQ(entries[0].path, Log("dv_a.jsonl"));
  EXPECT_EQ(entries[0].size, 2);
  // One line per entry ignored, saying what it is.
  for (const auto& [name, kind] :
       std::vector<std::pair<std::string, std::string>>{
           {"dv_fifo.jsonl", "a FIFO"},
           {"dv_link.jsonl", "a link"},
           {"dv_zero.jsonl", "a link"},
           {"dv_dangling.jsonl", "a link"},
           {"dv_dir.jsonl", "a directory"},
           {"dv_sock.jsonl", "a socket"},
           {"notes.jsonl", "its name holds no device id"},
           {"dv_a.txt", "a file Halvex does not use"}}) {
    // Matches part of a line: for the FIFO the full text goes on with ", not a file".
    EXPECT_TRUE(
        logs.Contains(logging::LOGGING_WARNING,
                      "halvex: ignoring " + Log(name).value() + ": " + kind))
        << name;
  }
  EXPECT_EQ(logs.CountAtLeast(logging::LOGGING_WARNING), 8);
  // The next listings, every few seconds, say it no more.
  ListDeviceFiles(folder_.Append("devices"), ".jsonl",
                  SyncFolderPlace::kDevices);
  // The same path and message were remembered by the first listing, so the count stays at eight.
  EXPECT_EQ(logs.CountAtLeast(logging::LOGGING_WARNING), 8);

  // A linked folder is not listed.
  const base::FilePath linked = folder_.Append("linked");
  // Planted after the counts above, because refusing a linked folder logs a warning of its own.
  Link(folder_.Append("devices"), linked);
  EXPECT_TRUE(
      ListDeviceFiles(linked, ".jsonl", SyncFolderPlace::kDevices).empty());
  EXPECT_TRUE(ListDeviceFiles(folder_.Append("missing"), ".jsonl",
                              SyncFolderPlace::kDevices)
                  .empty());
}

TEST_F(SyncFolderFilesTest, ReadsOnlyRegularFilesWithinTheLimit) {
  const base::FilePath file = folder_.Append("library.json");
  // Starts out non-empty to show that a failed read clears the string instead of leaving old text
  // for the caller to mistake for the file's.
  std::string contents = "x";
  EXPECT_EQ(ReadSyncFolderFile(file, &contents), SyncFileRead::kMissing);
  EXPECT_EQ(contents, "");

  ASSERT_TRUE(base::WriteFile(file, "0123456789"));
  // The limit is inclusive: ten bytes fit a limit of 10 and are too large for 9.
  EXPECT_EQ(ReadSyncFolderFile(file, &contents, 10), SyncFileRead::kRead);
  EXPECT_EQ(contents, "0123456789");
  EXPECT_EQ(ReadSyncFolderFile(file, &contents, 9), SyncFileRead::kTooLarge);
  EXPECT_EQ(contents, "");

  // Past the real limit, as a sparse file: read up to the limit, no more.
  const base::FilePath big = folder_.Append("big.json");
  {
    // The inner scope closes the file before it is read.
    base::File out(big, base::File::FLAG_CREATE | base::File::FLAG_WRITE);
    ASSERT_TRUE(out.SetLength(kMaxSyncFileBytes + 1));
  }
  EXPECT_EQ(ReadSyncFolderFile(big, &contents), SyncFileRead::kTooLarge);

  // Links are not followed, FIFOs not waited on, folders not read.
  const base::FilePath hostile = folder_.Append("hostile.json");
  // The three entries take turns at one path, so each has to be deleted before the next is
  // planted.
  Link(outside_, hostile);
  EXPECT_EQ(ReadSyncFolderFile(hostile, &contents), SyncFileRead::kNotRegular);
  ASSERT_TRUE(base::DeleteFile(hostile));
  Link(base::FilePath("/dev/zero"), hostile);
  EXPECT_EQ(ReadSyncFolderFile(hostile, &contents), SyncFileRead::kNotRegular);
  ASSERT_TRUE(base::DeleteFile(hostile));
  Fifo(hostile);
  EXPECT_EQ(ReadSyncFolderFile(hostile, &contents), SyncFileRead::kNotRegular);
  EXPECT_EQ(ReadSyncFolderFile(folder_, &contents), SyncFileRead::kNotRegular);
  EXPECT_EQ(contents, "");
}

// Four lines with two bad ones between two good ones: a skipped line must not stop the reading,
// and both skips share one warning.
TEST_F(SyncFolderFilesTest, LogIsReadLineByLineAndSkipsAreLoggedOnce) {
  const base::FilePath log = Log("dv_a.jsonl");
  ASSERT_TRUE(base::WriteFile(
      log, std::string(kOp) + "\nnot json\n" + TooDeep() + "\n" + kOp + "\n"));
  ScopedLogRecorder logs;
  OpLogRead read = ReadOpLog(log);
  EXPECT_TRUE(read.read);
  EXPECT_EQ(read.ops.size(), 2u);
  EXPECT_EQ(read.skipped.total(), 2);
  EXPECT_EQ(logs.CountAtLeast(logging::LOGGING_WARNING), 1);
  // Reasons with a count of zero are left out of the text.
  EXPECT_TRUE(logs.Contains(logging::LOGGING_WARNING,
                            "halvex: skipped 2 line(s) of " + log.value() +
                                " (1 not an operation, 1 nested too deep)"));

  // A clean log says nothing; a FIFO is not read and does not block.
  ASSERT_TRUE(base::WriteFile(log, std::string(kOp) + "\n"));
  // WriteFile() replaces the old text, so the log now holds this one line.
  EXPECT_EQ(ReadOpLog(log).ops.size(), 1u);
  EXPECT_EQ(logs.CountAtLeast(logging::LOGGING_WARNING), 1);
  ASSERT_TRUE(base::DeleteFile(log));
  Fifo(log);
  // The flag is what tells a log that could not be read from one that is merely empty; both have
  // no operations.
  EXPECT_FALSE(ReadOpLog(log).read);
}

TEST_F(SyncFolderFilesTest, HugeLogIsReadInBoundedMemory) {
  // 300 MB without a line break (a sparse file reads as zero bytes), then
  // an operation: the long line is dropped as it streams by.
  const base::FilePath log = Log("dv_big.jsonl");
  constexpr int64_t kSize = int64_t{300} * 1024 * 1024;
  {
    base::File out(log, base::File::FLAG_CREATE | base::File::FLAG_WRITE);
    ASSERT_TRUE(out.SetLength(kSize));
    const std::string tail = std::string("\n") + kOp + "\n";
    // Written at the offset where the zero bytes end. The leading "\n" closes the long line;
    // without it the operation would be part of that line and be dropped with it.
    ASSERT_EQ(out.Write(kSize, tail.data(), static_cast<int>(tail.size())),
              static_cast<int>(tail.size()));
  }
  OpLogRead read = ReadOpLog(log);
  EXPECT_TRUE(read.read);
  EXPECT_EQ(read.ops.size(), 1u);
  EXPECT_EQ(read.skipped.too_long, 1);
}

// Each case puts something other than a regular file at the log's path. The append has to fail
// with an error in the log, and nothing outside the folder may change.
TEST_F(SyncFolderFilesTest, AppendNeverWritesThroughALinkOrIntoAFifo) {
  struct Case {
    const char* name;
    // Takes the fixture as an argument, so that the table's functions can use its helpers without
    // capturing anything.
    std::function<void(SyncFolderFilesTest&, const base::FilePath&)> plant;
  } cases[] = {
      {"link out of the folder",
       [](SyncFolderFilesTest& t, const base::FilePath& log) {
         t.Link(t.outside_, log);
       }},
      {"dangling link",
       [](SyncFolderFilesTest& t, const base::FilePath& log) {
         // An open that followed the link and was allowed to create would make "created.txt"
         // outside the folder. The comparison of names catches that; the text of outside_ would
         // not.
         t.Link(t.temp_dir_.GetPath().Append("created.txt"), log);
       }},
      {"link to /dev/null",
       [](SyncFolderFilesTest& t, const base::FilePath& log) {
         // Writes to this device succeed and store nothing, so following the link would report an
         // append that is lost.
         t.Link(base::FilePath("/dev/null"), log);
       }},
      {"FIFO",
       [](SyncFolderFilesTest& t, const base::FilePath& log) { t.Fifo(log); }},
      {"directory",
       [](SyncFolderFilesTest&, const base::FilePath& log) {
         ASSERT_TRUE(base::CreateDirectory(log));
       }},
  };
  const std::vector<std::string> outside_before = OutsideNames();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const base::FilePath log = Log("dv_a.jsonl");
    // Removes what the previous case planted, a link itself and not its target. On the first pass
    // there is nothing to remove, which also counts as success.
    ASSERT_TRUE(base::DeletePathRecursively(log));
    c.plant(*this, log);
    ScopedLogRecorder logs;
    // An empty placeholder path skips the check for a file not downloaded yet.
    EXPECT_FALSE(AppendToSyncFolderFile(log, base::FilePath(), "b\n"));
    EXPECT_TRUE(logs.Contains(logging::LOGGING_ERROR,
                              "halvex: cannot append to " + log.value()));
    EXPECT_EQ(Read(outside_), "outside\n");
    EXPECT_EQ(OutsideNames(), outside_before);
  }
}

TEST_F(SyncFolderFilesTest, AppendIsFlushedBeforeItReturns) {
  const base::FilePath log = Log("dv_a.jsonl");
  {
    ScopedFileFailureInjector injector;
    // The log does not exist yet. That matters, because the folder is flushed only when the append
    // created the file.
    ASSERT_TRUE(AppendToSyncFolderFile(log, base::FilePath(), "a\n"));
    // The new log, then its folder entry, are flushed after the write.
    const auto ops = injector.operations();
    // Each search starts where the one before it ended, so the order is checked too: write, flush
    // of the log, flush of its folder. A flush before the write would not count.
    auto write = std::find_if(ops.begin(), ops.end(), [&](const auto& op) {
      return op.operation == FileOperation::kAppend && op.path == log;
    });
    ASSERT_NE(write, ops.end());
    auto flush = std::find_if(write, ops.end(), [&](const auto& op) {
      return op.operation == FileOperation::kFlush && op.path == log;
    });
    ASSERT_NE(flush, ops.end());
    EXPECT_NE(std::find_if(flush, ops.end(),
                           [&](const auto& op) {
                             return op.operation == FileOperation::kFlush &&
                                    op.path == log.DirName();
                           }),
              ops.end());
  }
  // A flush that fails fails the append: nothing may count it as stored.
  ScopedFileFailureInjector injector;
  // The log exists by now, so its own flush is the one that fails here; an append to an existing
  // log does not flush the folder.
  injector.FailOperationsMatching(FileOperation::kFlush, "dv_a.jsonl");
  EXPECT_FALSE(AppendToSyncFolderFile(log, base::FilePath(), "b\n"));
}

TEST_F(SyncFolderFilesTest, LogArrivingDuringTheAppendIsAppendedTo) {
  // The log appears between the open that finds none and the exclusive
  // create, as when the service downloads it just then.
  const base::FilePath log = Log("dv_a.jsonl");
  // Counts opens of the log alone. The first finds no file, the second is the exclusive create,
  // which fails because the file has just arrived, and the third opens the arrived file.
  int opens = 0;
  base::internal::FileOperationHook previous =
      base::internal::SetFileOperationHookForTesting(
          [&](FileOperation operation, const base::FilePath& path,
              const base::FilePath&) {
            // The counter comes last in the condition, so opens of other paths and other
            // operations do not advance it.
            if (operation == FileOperation::kOpen && path == log &&
                ++opens == 2) {
              // Calls the system directly, as a base::File opened here would go through this same
              // hook again.
              const int fd = ::open(log.value().c_str(),
                                    O_WRONLY | O_CREAT | O_EXCL, 0600);
              EXPECT_GE(fd, 0);
              EXPECT_EQ(::write(fd, "arrived\n", 8), 8);
              ::close(fd);
            }
            // Zero injects no error, so the real operation goes ahead.
            return 0;
          });
  const bool appended = AppendToSyncFolderFile(log, base::FilePath(), "b\n");
  // The hook refers to local variables of this test, so it must not outlive them.
  base::internal::SetFileOperationHookForTesting(std::move(previous));
  EXPECT_TRUE(appended);
  EXPECT_EQ(opens, 3);
  // The arrived text ends in a line break, so the append adds none of its own. Both lines
  // surviving shows that the file was neither truncated nor replaced.
  EXPECT_EQ(Read(log), "arrived\nb\n");
}

TEST_F(SyncFolderFilesTest, CopyTakesRegularFilesOnly) {
  const base::FilePath from = folder_.Append("library.json");
  const base::FilePath to = folder_.Append("library.replaced-1.json");
  ASSERT_TRUE(base::WriteFile(from, "{}"));
  // A link planted at the copy's name is replaced, not written through.
  Link(outside_, to);
  EXPECT_TRUE(CopySyncFolderFile(from, to));
  // Needed beside the text check: had the copy gone through the link, Read() would follow it and
  // return "{}" all the same.
  EXPECT_FALSE(base::IsLink(to));
  EXPECT_EQ(Read(to), "{}");
  EXPECT_EQ(Read(outside_), "outside\n");

  ASSERT_TRUE(base::DeleteFile(from));
  Link(base::FilePath("/dev/zero"), from);
  ScopedLogRecorder logs;
  EXPECT_FALSE(CopySyncFolderFile(from, folder_.Append("copy.json")));
  // The source is refused before a temporary file is made, so the failure leaves nothing at the
  // new name.
  EXPECT_FALSE(base::PathExists(folder_.Append("copy.json")));
  EXPECT_TRUE(logs.Contains(logging::LOGGING_ERROR,
                            "halvex: cannot copy " + from.value()));
}

// A folder inside the sync folder that is really a link would send every file written to it
// elsewhere, so it is refused, while a missing folder is created.
TEST_F(SyncFolderFilesTest, LinkedSubfolderTakesNoFiles) {
  const base::FilePath elsewhere = temp_dir_.GetPath().Append("elsewhere");
  ASSERT_TRUE(base::CreateDirectory(elsewhere));
  const base::FilePath tabs = folder_.Append("tabs");
  Link(elsewhere, tabs);
  ScopedLogRecorder logs;
  EXPECT_FALSE(PrepareSyncSubfolder(tabs));
  EXPECT_TRUE(logs.Contains(logging::LOGGING_ERROR,
                            "halvex: not writing in " + tabs.value()));
  EXPECT_TRUE(PrepareSyncSubfolder(folder_.Append("new")));
  EXPECT_TRUE(base::DirectoryExists(folder_.Append("new")));
}

// The checks for conflict copies, service files and Halvex's temporary files come before the place
// is looked at, so they give the same answer anywhere. Other names depend on place and type:
// "dv_a.jsonl" is a log under devices and foreign under tabs, and "devices" is Halvex's only as a
// folder. A backup's name needs at least one digit and nothing but digits, which rules out
// "library.replaced-.json" and "library.replaced-12x.json".
TEST(ForeignSyncEntryTest, NamesWhatIsNotHalvexs) {
  constexpr char kConflict[] =
      "a conflict copy the file-syncing service left; Halvex does not read it";
  constexpr char kServiceTemporary[] =
      "a temporary file of the file-syncing service";
  constexpr char kOtherFile[] = "a file Halvex does not use";
  const struct {
    const char* name;
    SyncFolderPlace place;
    bool is_directory;
    const char* reason;  // null: Halvex's own
  } cases[] = {
      // Halvex's own names, in their places.
      {"halvex.json", SyncFolderPlace::kTop, false, nullptr},
      {"library.json", SyncFolderPlace::kTop, false, nullptr},
      {"devices", SyncFolderPlace::kTop, true, nullptr},
      {"tabs", SyncFolderPlace::kTop, true, nullptr},
      {"library.replaced-1735000000000.json", SyncFolderPlace::kTop, false,
       nullptr},
      {".library.json.icloud", SyncFolderPlace::kTop, false, nullptr},
      {".org.chromium.Chromium.a1B2c3", SyncFolderPlace::kTop, false, nullptr},
      {"dv_a.jsonl", SyncFolderPlace::kDevices, false, nullptr},
      {".dv_a.jsonl.icloud", SyncFolderPlace::kDevices, false, nullptr},
      {".org.chromium.Chromium.zzzzzz", SyncFolderPlace::kDevices, false,
       nullptr},
      {"dv_a.tabs.json", SyncFolderPlace::kTabs, false, nullptr},
      // A name of its place that is not in its place.
      {"devices", SyncFolderPlace::kTop, false, kOtherFile},
      {"library.json", SyncFolderPlace::kTop, true,
       "a folder Halvex does not use"},
      {"dv_a.jsonl", SyncFolderPlace::kTabs, false, kOtherFile},
      {"dv_a.tabs.json", SyncFolderPlace::kDevices, false, kOtherFile},
      {"library.replaced-.json", SyncFolderPlace::kTop, false, kOtherFile},
      {"library.replaced-12x.json", SyncFolderPlace::kTop, false, kOtherFile},
      // Conflict copies, of every file and in every service's form.
      {"library.sync-conflict-20261228-101500-ABCDEFG.json",
       SyncFolderPlace::kTop, false, kConflict},
      {"dv_a.sync-conflict-20261228-101500-ABCDEFG.jsonl",
       SyncFolderPlace::kDevices, false, kConflict},
      {"dv_a.tabs.sync-conflict-20261228-101500-ABCDEFG.json",
       SyncFolderPlace::kTabs, false, kConflict},
      {"library (conflicted copy 2026-12-28).json", SyncFolderPlace::kTop,
       false, kConflict},
      {"library.Conflict.json", SyncFolderPlace::kTop, false, kConflict},
      // The service's own files.
      {".syncthing.library.json.tmp", SyncFolderPlace::kTop, false,
       kServiceTemporary},
      {"~syncthing~dv_a.jsonl.tmp", SyncFolderPlace::kDevices, false,
       kServiceTemporary},
      {".stfolder", SyncFolderPlace::kTop, true,
       "a folder of the file-syncing service"},
      {".stversions", SyncFolderPlace::kTop, true,
       "a folder of the file-syncing service"},
      {".stignore", SyncFolderPlace::kTop, false,
       "a file of the file-syncing service"},
      // Anything else.
      {"notes.txt", SyncFolderPlace::kTop, false, kOtherFile},
      {".DS_Store", SyncFolderPlace::kTop, false, kOtherFile},
      {"photos", SyncFolderPlace::kTop, true, "a folder Halvex does not use"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<std::string> reason =
        ForeignSyncEntryReason(c.name, c.place, c.is_directory);
    if (c.reason) {
      // Wrapped so that the texts are compared in full, not just whether there is a reason.
      EXPECT_EQ(reason, std::optional<std::string>(c.reason));
    } else {
      EXPECT_EQ(reason, std::nullopt);
    }
  }
}

TEST_F(SyncFolderFilesTest, ForeignFilesAreNamedOnceAndLeftAlone) {
  // folder_ is the sync folder here: a library, a log and a tab snapshot
  // with the files a file-syncing service leaves beside them.
  ASSERT_TRUE(base::WriteFile(folder_.Append("library.json"), "{}"));
  ASSERT_TRUE(base::WriteFile(Log("dv_a.jsonl"), ""));
  const base::FilePath tabs = folder_.Append("tabs");
  ASSERT_TRUE(base::CreateDirectory(tabs));
  ASSERT_TRUE(base::WriteFile(tabs.Append("dv_a.tabs.json"), "{}"));
  // Four entries lie at the top level, where NoteForeignSyncFolderEntries() finds them. The other
  // three lie in devices and tabs, and the listings of those folders report them.
  const std::vector<base::FilePath> foreign = {
      folder_.Append("library.sync-conflict-20261228-101500-ABCDEFG.json"),
      folder_.Append(".stfolder"),
      folder_.Append(".stversions"),
      folder_.Append(".syncthing.library.json.tmp"),
      Log("dv_a.sync-conflict-20261228-101500-ABCDEFG.jsonl"),
      tabs.Append("dv_a.tabs.sync-conflict-20261228-101500-ABCDEFG.json"),
      tabs.Append(".syncthing.dv_a.tabs.json.tmp"),
  };
  for (const base::FilePath& path : foreign) {
    // True for ".stfolder" and ".stversions", which are folders, but not for the temporary files,
    // whose names start with ".sy".
    if (path.BaseName().value().starts_with(".st")) {
      ASSERT_TRUE(base::CreateDirectory(path));
    } else {
      ASSERT_TRUE(base::WriteFile(path, "not for Halvex"));
    }
  }
  // Taken after everything is planted and before the first call, so any difference later is the
  // work of the calls.
  const std::vector<std::string> before = ListTree();

  ScopedLogRecorder logs;
  // Three rounds stand for the repeated listings: the first logs each foreign entry and the other
  // two add nothing.
  for (int read = 0; read < 3; ++read) {
    NoteForeignSyncFolderEntries(folder_);
    EXPECT_EQ(ListDeviceFiles(folder_.Append("devices"), ".jsonl",
                              SyncFolderPlace::kDevices)
                  .size(),
              1u);
    EXPECT_EQ(
        ListDeviceFiles(tabs, ".tabs.json", SyncFolderPlace::kTabs).size(), 1u);
  }
  for (const base::FilePath& path : foreign) {
    const std::string start = "halvex: ignoring " + path.value() + ": ";
    const std::vector<ScopedLogRecorder::Line> lines = logs.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const ScopedLogRecorder::Line& line) {
                              return line.message.find(start) !=
                                     std::string::npos;
                            }),
              1)
        << path.value();
  }
  // Seven lines for seven foreign entries; with one line found for each above, none is left over
  // for the library, the log, the snapshot or the two subfolders.
  EXPECT_EQ(logs.CountAtLeast(logging::LOGGING_WARNING),
            static_cast<int>(foreign.size()));
  // Nothing of them was read, moved or removed.
  EXPECT_EQ(ListTree(), before);
  for (const base::FilePath& path : foreign) {
    std::string text;
    // The two folders cannot be read as files and are passed over. For the files this covers what
    // ListTree() cannot see, a change of text that keeps the size.
    if (base::ReadFileToString(path, &text)) {
      EXPECT_EQ(text, "not for Halvex");
    }
  }
}

}  // namespace
}  // namespace halvex

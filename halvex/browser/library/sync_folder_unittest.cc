/*
 * Runs the sync folder functions against real files in a temporary directory and checks what they
 * return and what they leave on disk. A read lists the device logs, makes a fingerprint from the
 * listing and parses the logs only if the caller's previous fingerprint differs; appends and
 * replacements are checked by reading the file back. Disk failures are injected at chosen file
 * operations, so that retries, cleanup and logged errors can be checked step by step. The fixture
 * swaps the global retry pause for a recorder, which must be taken out again after each test.
 */
#include "halvex/browser/library/sync_folder.h"

#include <unistd.h>

#include <string>
#include <vector>

#include "base/base_paths.h"
#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/strings/string_number_conversions.h"
#include "base/test/file_failure_injector.h"
#include "base/test/scoped_command_line.h"
#include "base/test/scoped_path_override.h"
#include "base/time/time.h"
#include "gtest/gtest.h"
#include "halvex/browser/library/library_files.h"
#include "halvex/browser/library/sync_switches.h"
#include "halvex/browser/library/test/library_test_util.h"

namespace halvex {
namespace {

using base::FileOperation;
using base::test::ScopedFileFailureInjector;

// One operation as a log line without its line break, so that a test can add "\n" or "\r\n", or
// cut it short. The device id inside the stamp tells the tests which log an operation was read
// from.
constexpr char kOpA[] =
    R"({"c":[1000.0,"dv_aaaaaaaa-aaa",1.0],"id":"sp_1","op":"space",)"
    R"("set":{"name":"A"}})";
constexpr char kOpB[] =
    R"({"c":[2000.0,"dv_bbbbbbbb-bbb",1.0],"id":"sp_1","op":"space",)"
    R"("set":{"color":"red"}})";

// Gives each test an existing but empty sync folder inside its own temporary directory, with retry
// pauses recorded in place of real waiting.
class SyncFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    folder_ = temp_dir_.GetPath().Append("Halvex");
    ASSERT_TRUE(base::CreateDirectory(folder_));
    // The callback stores the pause and returns at once, so a test of five attempts takes no real
    // time and can still check how long each wait would have been.
    SetRetryPauseForTesting(base::BindRepeating(
        [](std::vector<base::TimeDelta>* pauses, base::TimeDelta pause) {
          pauses->push_back(pause);
        },
        &pauses_));
  }
  // The hook outlives the fixture unless it is reset, and it holds a raw pointer to `pauses_`; a
  // later retry would write into a destroyed vector.
  void TearDown() override { SetRetryPauseForTesting(RetryPauseCallback()); }

  base::FilePath devices() const { return folder_.Append("devices"); }

  // Creates missing parent directories as well. A failed ASSERT here returns from this helper
  // only, so the calling test records the failure but carries on.
  void Write(const base::FilePath& path, const std::string& text) {
    ASSERT_TRUE(base::CreateDirectory(path.DirName()));
    ASSERT_TRUE(base::WriteFile(path, text));
  }

  // A missing file gives a marker text, not an empty string, so that a test expecting "" also
  // proves that the file exists.
  static std::string Read(const base::FilePath& path) {
    std::string text;
    if (!base::ReadFileToString(path, &text)) {
      return "<missing>";
    }
    return text;
  }

  // Builds the fingerprint part expected for one log, as name:size:milliseconds; with the
  // semicolon at the end. A 9-byte log "a.jsonl" last modified 5000 ms after the Unix epoch gives
  // "a.jsonl:9:5000;".
  static std::string Entry(const base::FilePath& path) {
    base::File::Info info;
    EXPECT_TRUE(base::GetFileInfo(path, &info));
    return path.BaseName().value() + ":" + base::NumberToString(info.size) +
           ":" +
           base::NumberToString(
               info.last_modified.ToDeltaSinceUnixEpoch().InMilliseconds()) +
           ";";
  }

  // Names in `dir`, hidden ones included.
  static std::vector<std::string> Names(const base::FilePath& dir) {
    std::vector<std::string> names;
    base::FileEnumerator entries(
        dir, false,
        base::FileEnumerator::FILES | base::FileEnumerator::DIRECTORIES);
    for (base::FilePath path = entries.Next(); !path.empty();
         path = entries.Next()) {
      names.push_back(path.BaseName().value());
    }
    // The enumerator promises no order, so the names are sorted to make them comparable with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }

  base::ScopedTempDir temp_dir_;
  // Lies one level below `temp_dir_`, which leaves room for siblings that are outside the sync
  // folder, such as link targets.
  base::FilePath folder_;
  // The pauses asked for between attempts, oldest first. A test that checks more than one write
  // clears it in between.
  std::vector<base::TimeDelta> pauses_;
};

TEST_F(SyncFolderTest, FirstReadOfANewFolderWritesTheMarkerAndFindsNothing) {
  SyncFolderRead read = ReadSyncFolder(folder_, {}, "");
  EXPECT_TRUE(read.exists);
  EXPECT_FALSE(read.unchanged);
  EXPECT_TRUE(read.ops.empty());
  EXPECT_EQ(read.fingerprint, "");
  EXPECT_EQ(read.file_count, 0);
  EXPECT_EQ(read.placeholder_count, 0);
  EXPECT_EQ(read.snapshots.folder, folder_);

  // The expected size is that of the marker with an empty time, plus 24 for the time itself, so
  // added whitespace or an extra member would fail the check.
  const std::string marker = Read(folder_.Append("halvex.json"));
  // Compact, members in key order, a 24-character time.
  ASSERT_EQ(
      marker.size(),
      std::string(R"({"created":"","kind":"halvex-sync-folder","version":1})")
              .size() +
          24)
      << marker;
  EXPECT_TRUE(marker.starts_with(R"({"created":")"));
  // The "Z" is the last of the 24 characters of the time, which is why it appears here and not in
  // the size calculation.
  EXPECT_TRUE(
      marker.ends_with(R"(Z","kind":"halvex-sync-folder","version":1})"));
  base::Time created;
  // The time starts at offset 12, because {"created":" is 12 characters long.
  EXPECT_TRUE(base::Time::FromUTCString(marker.substr(12, 24), &created));
  // Nothing else was created.
  EXPECT_EQ(Names(folder_), std::vector<std::string>{"halvex.json"});
}

TEST_F(SyncFolderTest, MissingFolderReadsAsAbsentAndIsNotCreated) {
  const base::FilePath gone = temp_dir_.GetPath().Append("gone");
  // The stamps and the fingerprint passed in must not come back in the result: an absent folder
  // has an empty fingerprint, so it can't be mistaken for one that is present and unchanged.
  SyncFolderRead read = ReadSyncFolder(gone, {{"x.tabs.json", "1:1"}}, "fp");
  EXPECT_FALSE(read.exists);
  EXPECT_TRUE(read.ops.empty());
  EXPECT_EQ(read.fingerprint, "");
  EXPECT_TRUE(read.snapshots.folder.empty());
  EXPECT_FALSE(base::PathExists(gone));
}

// A placeholder stands for a log whose contents are not on this disk. It raises both counts, so
// one log and one placeholder give a `file_count` of 2, while the fingerprint holds the log's
// entry alone.
TEST_F(SyncFolderTest, PlaceholdersAreCountedButTakeNoPartInTheFingerprint) {
  const base::FilePath log = devices().Append("dv_aaaaaaaa-aaa.jsonl");
  Write(log, "not json\n");  // 9 bytes, no operation
  Write(devices().Append(".dv_bbbbbbbb-bbb.jsonl.icloud"), "plist");
  SyncFolderRead read = ReadSyncFolder(folder_, {}, "");
  EXPECT_EQ(read.placeholder_count, 1);
  EXPECT_EQ(read.file_count, 2);
  EXPECT_EQ(read.fingerprint, Entry(log));
  EXPECT_TRUE(read.ops.empty());
}

// The log of device b is written first but must be read second, which shows that the order comes
// from the paths and not from creation.
TEST_F(SyncFolderTest, LogsAreReadInPathOrderAndBadLinesDropped) {
  // A cut last line (an append still arriving), a line that is not JSON, an
  // operation of an unknown kind and a "\r\n" ending.
  Write(devices().Append("dv_bbbbbbbb-bbb.jsonl"),
        std::string(kOpB) + "\nnot json\n" + R"({"c":[1,"dv_b",2],"op":)");
  Write(devices().Append("dv_aaaaaaaa-aaa.jsonl"),
        std::string(kOpA) + "\r\n" +
            R"({"c":[3000.0,"dv_aaaaaaaa-aaa",2.0],"id":"x","op":"future"})" +
            "\n");
  SyncFolderRead read = ReadSyncFolder(folder_, {}, "");
  // Three operations remain: two from the log of device a, then one from that of device b. The
  // line that is not JSON and the cut line are dropped, but the operation of an unknown kind is
  // kept.
  ASSERT_EQ(read.ops.size(), 3u);
  EXPECT_EQ(ParseOpStamp(read.ops[0]).device_id, "dv_aaaaaaaa-aaa");
  EXPECT_EQ(*read.ops[1].FindString("op"), "future");
  EXPECT_EQ(ParseOpStamp(read.ops[2]).device_id, "dv_bbbbbbbb-bbb");
  EXPECT_EQ(read.file_count, 2);
}

// A file without the log extension, a directory named like a log and a log inside that directory
// are all left out, so the listing neither goes by name alone nor descends.
TEST_F(SyncFolderTest, OnlyLogFilesTakePart) {
  Write(devices().Append("notes.txt"), std::string(kOpA) + "\n");
  ASSERT_TRUE(base::CreateDirectory(devices().Append("dir.jsonl")));
  Write(devices().Append("dir.jsonl").Append("dv_x.jsonl"),
        std::string(kOpA) + "\n");
  SyncFolderRead read = ReadSyncFolder(folder_, {}, "");
  EXPECT_TRUE(read.ops.empty());
  EXPECT_EQ(read.fingerprint, "");
  EXPECT_EQ(read.file_count, 0);
}

TEST_F(SyncFolderTest, UnchangedListingOpensNoLogButReadsSnapshots) {
  const base::FilePath log = devices().Append("dv_aaaaaaaa-aaa.jsonl");
  Write(log, std::string(kOpA) + "\n");
  Write(folder_.Append("tabs").Append("dv_bbbbbbbb-bbb.tabs.json"),
        R"({"schema":1,"tabs":[]})");
  SyncFolderRead first = ReadSyncFolder(folder_, {}, "");
  ASSERT_EQ(first.ops.size(), 1u);
  ASSERT_EQ(first.snapshots.snapshots.size(), 1u);

  // Nothing is set to fail here; the injector serves only as a recorder of the file operations
  // made by the second read.
  ScopedFileFailureInjector injector;
  // Passing back both the stamps and the fingerprint of the first read lets the second one skip
  // the logs and the tab snapshot alike. The snapshot's stamp is still reported, but its contents
  // are not loaded again.
  SyncFolderRead second =
      ReadSyncFolder(folder_, first.snapshots.stamps, first.fingerprint);
  EXPECT_TRUE(second.unchanged);
  EXPECT_TRUE(second.ops.empty());
  EXPECT_EQ(second.fingerprint, first.fingerprint);
  EXPECT_EQ(second.snapshots.stamps, first.snapshots.stamps);
  EXPECT_TRUE(second.snapshots.snapshots.empty());
  for (const auto& op : injector.operations()) {
    EXPECT_NE(op.operation, FileOperation::kOpen) << op;
    EXPECT_NE(op.operation, FileOperation::kRead) << op;
  }

  // A changed log is read again; an empty previous fingerprint forces it.
  SyncFolderRead forced = ReadSyncFolder(folder_, {}, "");
  EXPECT_FALSE(forced.unchanged);
  EXPECT_EQ(forced.ops.size(), 1u);
  // The append changes the log's size, which is part of the fingerprint, so the change is noticed
  // even if both writes fall in the same millisecond.
  ASSERT_TRUE(base::AppendToFile(log, std::string(kOpB) + "\n"));
  SyncFolderRead changed = ReadSyncFolder(folder_, {}, first.fingerprint);
  EXPECT_FALSE(changed.unchanged);
  EXPECT_EQ(changed.ops.size(), 2u);
}

TEST_F(SyncFolderTest, LogThatCannotBeReadIsSkippedButListed) {
  Write(devices().Append("dv_aaaaaaaa-aaa.jsonl"), std::string(kOpA) + "\n");
  Write(devices().Append("dv_bbbbbbbb-bbb.jsonl"), std::string(kOpB) + "\n");
  ScopedFileFailureInjector injector;
  // Only opens of this one log fail. The read must go on to the other log, and the unreadable one
  // still takes part in the file count and the fingerprint, since both come from the listing.
  injector.FailOperationsMatching(FileOperation::kOpen,
                                  "dv_aaaaaaaa-aaa.jsonl");
  SyncFolderRead read = ReadSyncFolder(folder_, {}, "");
  ASSERT_EQ(read.ops.size(), 1u);
  EXPECT_EQ(ParseOpStamp(read.ops[0]).device_id, "dv_bbbbbbbb-bbb");
  EXPECT_EQ(read.file_count, 2);
  EXPECT_NE(read.fingerprint.find("dv_aaaaaaaa-aaa.jsonl:"), std::string::npos);
}

// The folder is recognised by the names in it: a marker, a library, a library placeholder or a
// "devices" directory is enough by itself.
TEST_F(SyncFolderTest, WhatCountsAsASyncFolder) {
  struct Case {
    const char* name;
    std::vector<std::string> files;
    std::vector<std::string> dirs;
    bool expected;
  } cases[] = {
      {"marker", {"halvex.json"}, {}, true},
      {"library", {"library.json"}, {}, true},
      {"library placeholder", {".library.json.icloud"}, {}, true},
      {"empty devices", {}, {"devices"}, true},
      {"empty folder", {}, {}, false},
      {"unrelated file", {"notes.txt"}, {}, false},
      {"devices as a file", {"devices"}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    base::ScopedTempDir dir;
    ASSERT_TRUE(dir.CreateUniqueTempDir());
    for (const std::string& f : c.files) {
      // The text "x" is not valid JSON, so the cases expected to be true also show that the
      // contents are not checked.
      Write(dir.GetPath().Append(f), "x");
    }
    for (const std::string& d : c.dirs) {
      ASSERT_TRUE(base::CreateDirectory(dir.GetPath().Append(d)));
    }
    EXPECT_EQ(IsSyncFolder(dir.GetPath()), c.expected);
  }
}

// The marker is written only where nothing has its name. Unreadable text is kept as it is, through
// a direct call and through a read, and so is a directory with that name.
TEST_F(SyncFolderTest, ExistingMarkerOfAnyKindIsLeftAlone) {
  Write(folder_.Append("halvex.json"), "not json at all");
  EnsureSyncFolderMarker(folder_);
  ReadSyncFolder(folder_, {}, "");
  EXPECT_EQ(Read(folder_.Append("halvex.json")), "not json at all");

  base::ScopedTempDir other;
  ASSERT_TRUE(other.CreateUniqueTempDir());
  ASSERT_TRUE(base::CreateDirectory(other.GetPath().Append("halvex.json")));
  EnsureSyncFolderMarker(other.GetPath());
  EXPECT_TRUE(base::DirectoryExists(other.GetPath().Append("halvex.json")));
}

TEST_F(SyncFolderTest, FailedMarkerWriteIsTriedAgainByTheNextRead) {
  {
    ScopedFileFailureInjector injector;
    injector.FailOperationsMatching(FileOperation::kOpen, "");
    // The marker can't be written while opens fail, but that does not make the read fail: the
    // folder is still reported as existing.
    EXPECT_TRUE(ReadSyncFolder(folder_, {}, "").exists);
  }
  EXPECT_FALSE(base::PathExists(folder_.Append("halvex.json")));
  ReadSyncFolder(folder_, {}, "");
  EXPECT_TRUE(base::PathExists(folder_.Append("halvex.json")));
}

TEST_F(SyncFolderTest, PathsOfTheLayout) {
  EXPECT_EQ(OpLogPath(folder_, "dv_12345678-abc"),
            folder_.Append("devices").Append("dv_12345678-abc.jsonl"));
  EXPECT_EQ(PlaceholderPath(folder_.Append("library.json")),
            folder_.Append(".library.json.icloud"));
}

// An append may find a last line without its break. "{}" is a complete line, so it is kept and
// gets its break before the new line is added; a log that is empty or already ends in a break gets
// nothing extra.
TEST_F(SyncFolderTest, AppendStartsOnANewLine) {
  const std::string line = std::string(kOpA) + "\n";
  struct Case {
    const char* name;
    const char* existing;  // null: no file
    std::string expected;
  } cases[] = {
      {"ends in a brace", "{}", "{}\n" + line},
      {"ends in a line break", "{}\n", "{}\n" + line},
      {"empty", "", line},
      {"missing", nullptr, line},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const base::FilePath log = devices().Append("dv_aaaaaaaa-aaa.jsonl");
    // Clears the log of the previous case together with its directory, so the "missing" case also
    // needs the append to create "devices".
    ASSERT_TRUE(base::DeletePathRecursively(devices()));
    // Tests for null, not for empty text: the "empty" case must still create a file of zero bytes.
    if (c.existing) {
      Write(log, c.existing);
    }
    EXPECT_TRUE(AppendToOpLog(log, line));
    EXPECT_EQ(Read(log), c.expected);
  }
}

TEST_F(SyncFolderTest, AppendRecreatesAVanishedFolder) {
  // The sync folder itself is gone, not just "devices", so the append has to create two levels of
  // directories before the log.
  ASSERT_TRUE(base::DeletePathRecursively(folder_));
  const base::FilePath log = OpLogPath(folder_, "dv_aaaaaaaa-aaa");
  EXPECT_TRUE(AppendToOpLog(log, "x\n"));
  EXPECT_EQ(Read(log), "x\n");
}

// A placeholder next to a missing log means the log exists elsewhere. Creating a new file under
// its name would compete with the real contents, so the append is refused until the log is back
// and the placeholder is gone.
TEST_F(SyncFolderTest, AppendNeverReplacesALogThatIsNotDownloaded) {
  const base::FilePath log = OpLogPath(folder_, "dv_aaaaaaaa-aaa");
  Write(PlaceholderPath(log), "placeholder");
  ScopedLogRecorder logs;
  EXPECT_FALSE(AppendToOpLog(log, std::string(kOpA) + "\n"));
  EXPECT_FALSE(base::PathExists(log));
  EXPECT_TRUE(logs.Contains(logging::LOGGING_ERROR,
                            "halvex: cannot append to " + log.value()));
  // Once the log is downloaded the append goes through.
  Write(log, std::string(kOpB) + "\n");
  ASSERT_TRUE(base::DeleteFile(PlaceholderPath(log)));
  EXPECT_TRUE(AppendToOpLog(log, std::string(kOpA) + "\n"));
  EXPECT_EQ(Read(log), std::string(kOpB) + "\n" + kOpA + "\n");
}

TEST_F(SyncFolderTest, FailedAppendsAreReportedAndLogged) {
  const base::FilePath log = OpLogPath(folder_, "dv_aaaaaaaa-aaa");
  ScopedLogRecorder logs;
  {
    // The log is missing: the first open finds nothing, the second would
    // create it.
    ScopedFileFailureInjector injector;
    injector.FailNthOperation(2, FileOperation::kOpen);
    EXPECT_FALSE(AppendToOpLog(log, "a\n"));
    // Shows that the second open was really reached; otherwise the append could have returned
    // false for another reason.
    EXPECT_EQ(injector.failure_count(), 1);
  }
  EXPECT_FALSE(base::PathExists(log));
  EXPECT_TRUE(logs.Contains(logging::LOGGING_ERROR,
                            "halvex: cannot write " + log.value()));
  Write(log, "a\n");
  {
    ScopedFileFailureInjector injector;
    injector.FailOperationsMatching(FileOperation::kAppend, "");
    EXPECT_FALSE(AppendToOpLog(log, "b\n"));
  }
  EXPECT_TRUE(logs.Contains(logging::LOGGING_ERROR,
                            "halvex: cannot append to " + log.value()));
  // The failed append must leave neither "b" nor an additional line break.
  EXPECT_EQ(Read(log), "a\n");
  // Appends are not retried inside the call, unlike replacements and snapshot writes; the caller
  // learns of the failure from the return value.
  EXPECT_TRUE(pauses_.empty());  // one attempt each
}

// The own log's last line cut short (a crash or a full disk in the middle of
// an append) is repaired by the next append; a whole last line is kept.
TEST_F(SyncFolderTest, AppendRepairsACutLastLineOfTheLog) {
  const base::FilePath log = OpLogPath(folder_, "dv_aaaaaaaa-aaa");
  const std::string a = std::string(kOpA) + "\n";
  const std::string b = std::string(kOpB) + "\n";
  // A cut line of 20,030 bytes. To find where it begins, the search for the last line break has to
  // go back further than a short read from the end of the file would reach.
  const std::string long_cut =
      std::string(kOpA).substr(0, 30) + std::string(20000, 'x');
  struct Case {
    const char* name;
    std::string before;
    std::string after;
    // Whether the append must log a warning about a dropped line. This is false for a complete
    // last line that only lacks its break, because nothing is lost there.
    bool repaired;
  } cases[] = {
      {"cut after a whole line", a + std::string(kOpB).substr(0, 25), a + b,
       true},
      {"cut first line", std::string(kOpA).substr(0, 10), b, true},
      {"cut line longer than the read window", a + long_cut, a + b, true},
      {"whole last line without its break", kOpA, a + b, false},
      {"whole lines", a, a + b, false},
      {"empty log", "", b, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Write(log, test.before);
    // A new recorder for each case, so that a warning logged by an earlier case can't satisfy this
    // one.
    ScopedLogRecorder logs;
    EXPECT_TRUE(AppendToOpLog(log, b));
    EXPECT_EQ(Read(log), test.after);
    EXPECT_EQ(logs.Contains(logging::LOGGING_WARNING,
                            "halvex: dropped an unfinished line of"),
              test.repaired);
  }
}

// An append that fails leaves the log as it was: a partial append would be
// a cut line in the middle of the log once the next one lands.
TEST_F(SyncFolderTest, FailedAppendLeavesNoPartOfItBehind) {
  const base::FilePath log = OpLogPath(folder_, "dv_aaaaaaaa-aaa");
  const std::string a = std::string(kOpA) + "\n";
  // The log starts with a cut tail, so this append has two things to do: drop the tail and add the
  // new line. Only the second is made to fail.
  Write(log, a + "{\"c\":[1");
  {
    ScopedFileFailureInjector injector;
    injector.FailOperationsMatching(FileOperation::kAppend, "");
    EXPECT_FALSE(AppendToOpLog(log, std::string(kOpB) + "\n"));
  }
  // The repair stays in effect although the append failed: the cut tail is gone and the whole
  // first line is left.
  EXPECT_EQ(Read(log), a);
  {
    // A first append that cannot be written leaves an empty log.
    const base::FilePath fresh = OpLogPath(folder_, "dv_cccccccc-ccc");
    ScopedFileFailureInjector injector;
    injector.FailOperationsMatching(FileOperation::kAppend, "dv_cccccccc");
    EXPECT_FALSE(AppendToOpLog(fresh, a));
    // Empty text means that the file was created and holds nothing; a file that was never created
    // would read as "<missing>".
    EXPECT_EQ(Read(fresh), "");
  }
}

TEST_F(SyncFolderTest, ReplacingALogNeverLeavesItHalfWritten) {
  const base::FilePath log = OpLogPath(folder_, "dv_aaaaaaaa-aaa");
  const std::string old_text = std::string(kOpA) + "\n" + kOpB + "\n";
  const std::string new_text = std::string(kOpB) + "\n";
  Write(log, old_text);
  int steps = 0;
  {
    // A first run without failures counts the file operations of one successful replacement. That
    // count sets how many failure points the loop below goes through.
    ScopedFileFailureInjector injector;
    ASSERT_TRUE(ReplaceOpLog(log, new_text));
    steps = injector.operation_count();
  }
  // Guards the loop below: with a count of zero it would pass without testing anything.
  ASSERT_GT(steps, 2);
  // A failure at any step of an attempt is retried; the log holds the old
  // text or the new one, never a part, and no temporary file stays behind.
  for (int n = 1; n <= steps; ++n) {
    SCOPED_TRACE(n);
    // The old text is put back before the injector exists, so this write is not counted and
    // operation n belongs to the replacement.
    Write(log, old_text);
    ScopedFileFailureInjector injector;
    injector.FailNthOperation(n);
    EXPECT_TRUE(ReplaceOpLog(log, new_text));
    EXPECT_EQ(Read(log), new_text);
    // The listing includes hidden names, so a temporary file left by the failed attempt would show
    // up here.
    EXPECT_EQ(Names(devices()),
              std::vector<std::string>{log.BaseName().value()});
  }

  // A disk that takes nothing: five attempts, the old log whole, an error.
  Write(log, old_text);
  // The retries in the loop above have recorded pauses of their own, which would spoil the exact
  // comparison below.
  pauses_.clear();
  ScopedLogRecorder logs;
  {
    ScopedFileFailureInjector injector;
    injector.FailOperationsMatching(FileOperation::kWrite, "", ENOSPC);
    EXPECT_FALSE(ReplaceOpLog(log, new_text));
  }
  EXPECT_EQ(Read(log), old_text);
  EXPECT_EQ(Names(devices()), std::vector<std::string>{log.BaseName().value()});
  // Each pause is 200 ms longer than the one before, and there is none after the last attempt:
  // five attempts make four pauses, 2 seconds in total.
  EXPECT_EQ(pauses_, (std::vector<base::TimeDelta>{
                         base::Milliseconds(200), base::Milliseconds(400),
                         base::Milliseconds(600), base::Milliseconds(800)}));
  EXPECT_TRUE(logs.Contains(logging::LOGGING_ERROR,
                            "halvex: cannot write " + log.value()));
}

TEST_F(SyncFolderTest, ReplacingALogReplacesALinkInsteadOfWritingThroughIt) {
  const base::FilePath outside = temp_dir_.GetPath().Append("outside.txt");
  Write(outside, "outside\n");
  const base::FilePath log = OpLogPath(folder_, "dv_aaaaaaaa-aaa");
  ASSERT_TRUE(base::CreateDirectory(log.DirName()));
  // The log is now a link to a file outside the sync folder. Opening it for writing would change
  // that file, so the replacement must put a regular file in place of the link.
  ASSERT_EQ(::symlink(outside.value().c_str(), log.value().c_str()), 0);
  EXPECT_TRUE(ReplaceOpLog(log, "x\n"));
  EXPECT_FALSE(base::IsLink(log));
  EXPECT_EQ(Read(log), "x\n");
  EXPECT_EQ(Read(outside), "outside\n");

  // Nor into a "devices" that is a link out of the folder.
  const base::FilePath elsewhere = temp_dir_.GetPath().Append("elsewhere");
  ASSERT_TRUE(base::CreateDirectory(elsewhere));
  ASSERT_TRUE(base::DeletePathRecursively(devices()));
  ASSERT_EQ(::symlink(elsewhere.value().c_str(), devices().value().c_str()), 0);
  // Replacing only the last part of the path does not help when its parent directory is the link,
  // so both kinds of write must refuse.
  EXPECT_FALSE(ReplaceOpLog(log, "y\n"));
  EXPECT_FALSE(AppendToOpLog(log, "y\n"));
  // An empty directory rules out a stray temporary file as well as the log itself.
  EXPECT_TRUE(base::IsDirectoryEmpty(elsewhere));
  EXPECT_TRUE(ReadSyncFolder(folder_, {}, "").ops.empty());
}

// As with an append, a placeholder blocks the replacement: the text to write was not built from
// the contents that are now missing from this disk.
TEST_F(SyncFolderTest, ReplacingALogThatWasEvictedWritesNothing) {
  const base::FilePath log = OpLogPath(folder_, "dv_aaaaaaaa-aaa");
  Write(PlaceholderPath(log), "placeholder");
  EXPECT_FALSE(ReplaceOpLog(log, "x\n"));
  EXPECT_FALSE(base::PathExists(log));
}

TEST_F(SyncFolderTest, SnapshotWritesAreRetriedAndRenamedIntoPlace) {
  const base::FilePath path = folder_.Append("library.json");
  {
    ScopedFileFailureInjector injector;
    // The first four opens fail, one for each attempt, so the fifth and last attempt succeeds
    // after four pauses.
    for (int n = 1; n <= 4; ++n) {
      injector.FailNthOperation(n, FileOperation::kOpen);
    }
    EXPECT_TRUE(WriteSnapshotWithRetries(path, "{}"));
  }
  EXPECT_EQ(Read(path), "{}");
  EXPECT_EQ(pauses_.size(), 4u);

  pauses_.clear();
  ScopedLogRecorder logs;
  {
    ScopedFileFailureInjector injector;
    // The new contents can be written, but the rename over the old file fails on every attempt.
    // This tests the last step, where a complete temporary file exists and has to be removed.
    injector.FailOperationsMatching(FileOperation::kRename, "library.json");
    EXPECT_FALSE(WriteSnapshotWithRetries(path, "{\"x\":1}"));
  }
  // Each attempt wrote a whole new file beside the old one: the old one is
  // whole, and nothing else is left.
  EXPECT_EQ(Read(path), "{}");
  EXPECT_EQ(Names(folder_), std::vector<std::string>{"library.json"});
  EXPECT_EQ(pauses_.size(), 4u);
  EXPECT_TRUE(logs.Contains(logging::LOGGING_ERROR,
                            "halvex: cannot write " + path.value()));
}

TEST_F(SyncFolderTest, DefaultSyncFolderIsHalvexInICloudDrive) {
  base::test::ScopedCommandLine command_line;
  const base::FilePath drive = temp_dir_.GetPath().Append("drive");

  // The switch names the drive; a missing one gives no default.
  command_line.GetProcessCommandLine()->AppendSwitchPath(
      switches::kHalvexICloudDriveForTesting, drive);
  // The switch alone is not enough: while the drive's directory does not exist, the result is an
  // empty path.
  EXPECT_EQ(GetDefaultSyncFolder(), base::FilePath());
  ASSERT_TRUE(base::CreateDirectory(drive));
  EXPECT_EQ(GetDefaultSyncFolder(), drive.Append("Halvex"));
  // Asking for the default only works out a path. The folder is not created by the question.
  EXPECT_FALSE(base::PathExists(drive.Append("Halvex")));

  // Without the switch: the drive in the home directory.
  command_line.GetProcessCommandLine()->RemoveSwitch(
      switches::kHalvexICloudDriveForTesting);
  const base::FilePath home = temp_dir_.GetPath().Append("home");
  // Points the home directory into the temporary one, so the result does not depend on whether the
  // machine running the test has a drive of its own.
  base::ScopedPathOverride home_override(base::DIR_HOME, home);
  EXPECT_EQ(GetDefaultSyncFolder(), base::FilePath());
  const base::FilePath cloud_docs = home.Append("Library")
                                        .Append("Mobile Documents")
                                        .Append("com~apple~CloudDocs");
  ASSERT_TRUE(base::CreateDirectory(cloud_docs));
  EXPECT_EQ(GetDefaultSyncFolder(), cloud_docs.Append("Halvex"));
}

// The value must be a whole, non-negative number of seconds; anything else falls back to one day.
// Zero is valid and means no settling time, so it must not be treated as a missing value.
TEST_F(SyncFolderTest, SettleTimeComesFromTheSwitch) {
  base::test::ScopedCommandLine command_line;
  EXPECT_EQ(GetSyncSettleTime(), base::Days(1));
  struct Case {
    const char* value;
    base::TimeDelta expected;
  } cases[] = {
      {"0", base::TimeDelta()},
      {"90", base::Seconds(90)},
      {"-1", base::Days(1)},
      {"word", base::Days(1)},
      {"", base::Days(1)},
      {"12x", base::Days(1)},
      {"99999999999", base::Days(1)},
      {"2147483647", base::Seconds(2147483647)},
  };
  // The largest value accepted here is 2147483647, the maximum of a 32-bit int. 99999999999 does
  // not fit and gives one day, not a clamped number, and "12x" is not read as 12.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    command_line.GetProcessCommandLine()->RemoveSwitch(
        switches::kHalvexSyncSettleSeconds);
    command_line.GetProcessCommandLine()->AppendSwitchASCII(
        switches::kHalvexSyncSettleSeconds, c.value);
    EXPECT_EQ(GetSyncSettleTime(), c.expected);
  }
}

}  // namespace
}  // namespace halvex

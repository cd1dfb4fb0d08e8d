/*
 * Runs the enumerator against a real temporary tree and compares the listings with exact
 * expectations. The fixture builds a directory whose entries differ in prefix, suffix and type,
 * and List() drains an enumerator into sorted relative paths, so directory order does not matter.
 * Tests that check GetInfo() or GetError() step an enumerator by hand. A vanished entry is
 * simulated by an injected stat failure, which avoids racing a real deletion.
 */
#include "base/files/file_enumerator.h"

#include <errno.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/file_failure_injector.h"
#include "gtest/gtest.h"

namespace base {
namespace {

using Names = std::vector<std::string>;

// The listing's paths relative to |root|, sorted: the enumerator gives
// them in directory order.
Names List(const FilePath& root,
           bool recursive,
           int file_type,
           const std::string& pattern = std::string()) {
  FileEnumerator enumerator(root, recursive, file_type, pattern);
  Names names;
  for (FilePath path = enumerator.Next(); !path.empty();
       path = enumerator.Next()) {
    FilePath relative;
    EXPECT_TRUE(root.AppendRelativePath(path, &relative)) << path;
    names.push_back(relative.value());
  }
  // Sorts by byte value, so expected lists put names with a leading dot first.
  std::sort(names.begin(), names.end());
  return names;
}

class FileEnumeratorTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    devices_ = temp_dir_.GetPath().Append("devices");
    // Relies on the missing parent, devices_, being created too. The directory's name ends in
    // .jsonl so that only the type filter can keep it out of a listing of *.jsonl files.
    ASSERT_TRUE(CreateDirectory(devices_.Append("sub.jsonl")));
    for (const char* name :
         {"dv_a.jsonl", "dv_b.jsonl", ".hidden.jsonl", ".dv_c.jsonl.icloud",
          "notes.txt", "dv_a.jsonl.bak", "sub.jsonl/inner.jsonl"}) {
      // Each file holds the name given here as its content, so dv_a.jsonl is 10 bytes long.
      ASSERT_TRUE(WriteFile(devices_.Append(name), name));
    }
  }

  ScopedTempDir temp_dir_;
  FilePath devices_;
};

// A pattern has to cover the whole name: *.jsonl leaves out dv_a.jsonl.bak and .dv_c.jsonl.icloud.
// An empty pattern filters by type alone, and inner.jsonl stays out because these listings are not
// recursive.
TEST_F(FileEnumeratorTest, PatternsMatchTheNameIncludingHiddenFiles) {
  struct Case {
    int file_type;
    const char* pattern;
    Names expected;
  } cases[] = {
      {FileEnumerator::FILES,
       "*.jsonl",
       {".hidden.jsonl", "dv_a.jsonl", "dv_b.jsonl"}},
      {FileEnumerator::FILES, ".*.jsonl.icloud", {".dv_c.jsonl.icloud"}},
      {FileEnumerator::FILES, "*.tabs.json", {}},
      {FileEnumerator::FILES, "dv_?.jsonl", {"dv_a.jsonl", "dv_b.jsonl"}},
      {FileEnumerator::FILES, "notes.txt", {"notes.txt"}},
      {FileEnumerator::DIRECTORIES, "*.jsonl", {"sub.jsonl"}},
      {FileEnumerator::DIRECTORIES, "", {"sub.jsonl"}},
      {FileEnumerator::FILES | FileEnumerator::DIRECTORIES,
       "*.jsonl",
       {".hidden.jsonl", "dv_a.jsonl", "dv_b.jsonl", "sub.jsonl"}},
      {FileEnumerator::FILES | FileEnumerator::DIRECTORIES,
       "",
       {".dv_c.jsonl.icloud", ".hidden.jsonl", "dv_a.jsonl", "dv_a.jsonl.bak",
        "dv_b.jsonl", "notes.txt", "sub.jsonl"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(List(devices_, false, c.file_type, c.pattern), c.expected)
        << "pattern " << c.pattern << ", type " << c.file_type;
  }
}

// The placeholder is rejected for its .icloud ending, not for its leading dot, which * would
// match.
TEST_F(FileEnumeratorTest, TabSnapshotPlaceholdersAreNotSeen) {
  const FilePath tabs = temp_dir_.GetPath().Append("tabs");
  ASSERT_TRUE(CreateDirectory(tabs));
  ASSERT_TRUE(WriteFile(tabs.Append("dv_a.tabs.json"), "{}"));
  ASSERT_TRUE(WriteFile(tabs.Append(".dv_b.tabs.json.icloud"), ""));
  EXPECT_EQ(List(tabs, false, FileEnumerator::FILES, "*.tabs.json"),
            Names{"dv_a.tabs.json"});
}

TEST_F(FileEnumeratorTest, RecursiveListingDescendsIntoEverySubdirectory) {
  ASSERT_TRUE(CreateDirectory(devices_.Append("other/deeper")));
  ASSERT_TRUE(WriteFile(devices_.Append("other/deeper/x.jsonl"), ""));
  // A link back up must not make the listing go round.
  ASSERT_EQ(::symlink(devices_.value().c_str(),
                      devices_.Append("other/loop").value().c_str()),
            0);
  // Neither "other" nor "deeper" matches the pattern, yet x.jsonl below them is found. Had the
  // link been entered, the same files would appear again under other/loop.
  EXPECT_EQ(List(devices_, true, FileEnumerator::FILES, "*.jsonl"),
            (Names{".hidden.jsonl", "dv_a.jsonl", "dv_b.jsonl",
                   "other/deeper/x.jsonl", "sub.jsonl/inner.jsonl"}));
  // The link is listed here because the type filter looks at its target's stat.
  EXPECT_EQ(List(devices_, true, FileEnumerator::DIRECTORIES),
            (Names{"other", "other/deeper", "other/loop", "sub.jsonl"}));
}

TEST_F(FileEnumeratorTest, InfoDescribesTheLastEntry) {
  // The 456 ms show that the fraction of a second survives the conversion from the file's
  // timespec.
  const Time modified = Time::FromMillisecondsSinceUnixEpoch(1700000000456);
  ASSERT_TRUE(TouchFile(devices_.Append("dv_a.jsonl"), modified, modified));

  std::map<std::string, FileEnumerator::FileInfo> infos;
  FileEnumerator enumerator(
      devices_, false, FileEnumerator::FILES | FileEnumerator::DIRECTORIES);
  for (FilePath path = enumerator.Next(); !path.empty();
       path = enumerator.Next()) {
    const FileEnumerator::FileInfo info = enumerator.GetInfo();
    EXPECT_EQ(info.GetName(), path.BaseName());
    infos[info.GetName().value()] = info;
  }
  // Checked first because operator[] would insert an empty FileInfo for a missing name.
  ASSERT_EQ(infos.count("dv_a.jsonl"), 1u);
  const FileEnumerator::FileInfo& log = infos["dv_a.jsonl"];
  EXPECT_FALSE(log.IsDirectory());
  EXPECT_EQ(log.GetSize(), 10);
  EXPECT_EQ(log.GetLastModifiedTime(), modified);
  EXPECT_EQ(log.GetLastModifiedTime().InMillisecondsSinceUnixEpoch(),
            1700000000456);
  EXPECT_TRUE(infos["sub.jsonl"].IsDirectory());
  EXPECT_EQ(enumerator.GetError(), File::FILE_OK);
}

// The pattern narrows both listings to the one link, so a single Next() settles each case.
TEST_F(FileEnumeratorTest, ShowSymLinksListsLinksAsThemselves) {
  const FilePath link = devices_.Append("dv_link.jsonl");
  ASSERT_EQ(::symlink(devices_.Append("sub.jsonl").value().c_str(),
                      link.value().c_str()),
            0);
  // Followed, the link is a directory; shown, it is a link, listed with
  // the files.
  FileEnumerator followed(devices_, false, FileEnumerator::FILES,
                          "dv_link.jsonl");
  EXPECT_TRUE(followed.Next().empty());
  FileEnumerator shown(devices_, false,
                       FileEnumerator::FILES | FileEnumerator::SHOW_SYM_LINKS,
                       "dv_link.jsonl");
  EXPECT_EQ(shown.Next(), link);
  EXPECT_TRUE(S_ISLNK(shown.GetInfo().stat().st_mode));
  EXPECT_FALSE(shown.GetInfo().IsDirectory());
  EXPECT_TRUE(shown.Next().empty());
}

TEST_F(FileEnumeratorTest, MissingDirectoryListsNothing) {
  FileEnumerator enumerator(temp_dir_.GetPath().Append("missing"), false,
                            FileEnumerator::FILES);
  EXPECT_TRUE(enumerator.Next().empty());
  // Calling again past the end stays empty and leaves the recorded error in place.
  EXPECT_TRUE(enumerator.Next().empty());
  EXPECT_EQ(enumerator.GetError(), File::FILE_ERROR_NOT_FOUND);

  const FilePath empty = temp_dir_.GetPath().Append("empty");
  ASSERT_TRUE(CreateDirectory(empty));
  EXPECT_EQ(List(empty, true, FileEnumerator::FILES), Names{});
}

TEST_F(FileEnumeratorTest, EntriesThatVanishBeforeTheirStatAreLeftOut) {
  test::ScopedFileFailureInjector injector;
  // The file stays on disk, so its name is still read from the directory; only the LinkStat() that
  // follows fails with ENOENT, as it would after a deletion in between.
  injector.FailOperationsMatching(FileOperation::kStat, "dv_b.jsonl", ENOENT);
  EXPECT_EQ(List(devices_, false, FileEnumerator::FILES, "dv_*.jsonl"),
            Names{"dv_a.jsonl"});
}

}  // namespace
}  // namespace base

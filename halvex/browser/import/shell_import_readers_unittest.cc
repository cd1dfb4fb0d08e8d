/*
 * Checks the readers end to end: a tree builder writes real profile files below a temporary home,
 * ReadImportSource reads them back, and the tests compare nodes, counts, skipped titles, history
 * rows and error texts. The fixture ties the two sides together with a command line switch that
 * sends the readers to that home, a TMPDIR of its own where database copies can be seen, and a
 * clock that gives written visits a fixed age. A test therefore writes its files first, closes any
 * database it changed by hand, and then reads. Expected trees are compared as one line of text,
 * where a folder prints as title[...] and an entry as title<address>. CopyAndOpenDatabase,
 * CountImportNodes and IsImportableUrl are also called directly.
 */
#include "halvex/browser/import/shell_import_readers.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file.h"
#include "base/files/file_operation_seam.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/thread_pool.h"
#include "base/test/file_failure_injector.h"
#include "base/test/non_regular_files.h"
#include "base/test/scoped_command_line.h"
#include "base/test/scoped_environment_variable_override.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/import/import_file_reader.h"
#include "halvex/browser/import/test/import_source_tree.h"
#include "sql/database.h"
#include "sql/statement.h"

namespace halvex {
namespace {

using Kind = ShellImportSourceKind;
using test::ChromiumRoots;
using test::DescribeImportNodes;
using test::Entry;
using test::FirefoxRoots;
using test::Folder;
using test::ImportHistoryEntry;

// ReadImportSource takes its kind as a plain int32_t, so the enum values are cast once here and
// cast back to Kind where the tree builder wants the enum.
constexpr int32_t kChrome = static_cast<int32_t>(Kind::kChrome);
constexpr int32_t kEdge = static_cast<int32_t>(Kind::kEdge);
constexpr int32_t kFirefox = static_cast<int32_t>(Kind::kFirefox);
constexpr int32_t kSafari = static_cast<int32_t>(Kind::kSafari);

// Joins the titles in order with "|" and nothing after the last, so {script, data} gives
// "script|data". The separator depends on the text so far, not on the index: a list holding a
// single empty title reads the same as an empty list.
std::string DescribeSkipped(const std::vector<std::u16string>& skipped) {
  std::string out;
  for (const std::u16string& title : skipped) {
    out += (out.empty() ? "" : "|") + base::UTF16ToUTF8(title);
  }
  return out;
}

// A folder nested |levels| deep below a top folder, each level holding one
// entry and the next level.
ShellImportNode Nested(int levels) {
  // Built from the inside out, because each level has to hold the finished next one. Nested(3)
  // starts with level3[deepest], wraps it as level2[e2, level3] and ends with level1[e1, level2].
  // The result has as many entries as folders, and with 1 level the loop does not run.
  ShellImportNode inner = Folder(u"level" + base::NumberToString16(levels),
                                 {Entry(u"deepest", "https://deep.example/")});
  for (int level = levels - 1; level >= 1; --level) {
    inner = Folder(u"level" + base::NumberToString16(level),
                   {Entry(u"e" + base::NumberToString16(level),
                          "https://e.example/" + base::NumberToString(level)),
                    std::move(inner)});
  }
  return inner;
}

// The depth of the deepest folder below |node| (|node| at 0), and whether
// that folder is empty.
std::pair<int, bool> DeepestFolder(const ShellImportNode& node) {
  // Starts with the node itself at depth 0, so a folder without subfolders reports 0 and whether
  // it has any children, entries included.
  std::pair<int, bool> deepest = {0, node.children.empty()};
  for (const ShellImportNode& child : node.children) {
    if (child.is_folder) {
      auto [depth, empty] = DeepestFolder(child);
      // A child's answer counts from the child, hence the 1 added. The comparison is strict: among
      // folders equally deep the first one met decides the empty flag.
      if (depth + 1 > deepest.first) {
        deepest = {depth + 1, empty};
      }
    }
  }
  return deepest;
}

// The fixture for the tests that read files. Its members are public because the set-up lambdas of
// ErrorTextsInBothLanguages reach them through a ShellImportReadersTest pointer, which protected
// access from a derived test class would not allow.
class ShellImportReadersTest : public testing::Test {
 public:
  // Two sibling folders keep the sources ("home") apart from the temporary copies ("tmp"). The
  // outer folder has to be made before TMPDIR is changed, since both siblings live inside it.
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    root_ = temp_dir_.GetPath().Append("home");
    tmp_ = temp_dir_.GetPath().Append("tmp");
    ASSERT_TRUE(base::CreateDirectory(root_));
    ASSERT_TRUE(base::CreateDirectory(tmp_));
    // From here on temporary folders are expected in tmp_, which holds nothing else; that is what
    // lets TearDown take anything still in it for a copy left behind.
    tmpdir_ = std::make_unique<base::ScopedEnvironmentVariableOverride>(
        "TMPDIR", tmp_.value().c_str());
    // Makes the readers look below root_ instead of in the home of the user running the tests. It
    // must be set before the first reading.
    command_line_.GetProcessCommandLine()->AppendSwitchPath(
        switches::kHalvexImportRootForTesting, root_);
    tree_ = std::make_unique<test::ImportSourceTree>(root_);
    now_ = base::Time::Now();
  }

  void TearDown() override {
    // Every reading removes its copies, whatever happened.
    EXPECT_TRUE(base::IsDirectoryEmpty(tmp_));
  }

  // Returns the tree of the moment: ErrorTextsInBothLanguages replaces tree_ for each of its
  // cases, so a reference kept across that change would dangle.
  test::ImportSourceTree& tree() { return *tree_; }

  // A Firefox profile "Profiles/main" listed as the default.
  base::FilePath AddFirefox(const FirefoxRoots& roots,
                            const std::vector<ImportHistoryEntry>& history) {
    // EXPECT rather than ASSERT, because a function that returns a value cannot use the fatal
    // macros. The path in profiles.ini and the folder below must name the same profile, or the
    // reader will not get to this places.sqlite.
    EXPECT_TRUE(tree().WriteProfilesIni(
        "[Profile0]\nName=main\nIsRelative=1\nPath=Profiles/main\n"
        "Default=1\n"));
    const base::FilePath folder("Profiles/main");
    EXPECT_TRUE(tree().WriteFirefoxPlaces(folder, roots, history));
    return tree().FirefoxProfileDir(folder).Append("places.sqlite");
  }

  // Writes |history| as the history database of |kind|, with a source of
  // that kind and no favorites.
  void AddHistory(int32_t kind,
                  const std::vector<ImportHistoryEntry>& history) {
    // A failed ASSERT in here leaves this helper only, not the calling test, which then goes on
    // and fails at its own expectations. A kind without a case writes nothing.
    switch (kind) {
      case kChrome:
      case kEdge:
        ASSERT_TRUE(tree().AddChromiumProfile(static_cast<Kind>(kind),
                                              "Default", false, false));
        ASSERT_TRUE(tree().WriteChromiumHistory(static_cast<Kind>(kind),
                                                "Default", history));
        break;
      case kFirefox:
        AddFirefox({}, history);
        break;
      case kSafari:
        ASSERT_TRUE(tree().AddSafari(true, false));
        ASSERT_TRUE(tree().WriteSafariHistory(history));
        break;
    }
  }

  // The time is taken from now_, so |ago| is the exact age of the visit. The title "t" and the
  // defaults of the other fields are changed by the tests that need something else.
  ImportHistoryEntry Visit(std::string url, base::TimeDelta ago) {
    ImportHistoryEntry entry;
    entry.url = std::move(url);
    entry.title = "t";
    entry.last_visit = now_ - ago;
    return entry;
  }

  // Mock time stands still while a test body runs, so a visit written at exactly 90 days is still
  // exactly 90 days old when it is read. Declared first, it is destroyed last and outlives the
  // members that may rely on it.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  // English is the default for the expected texts. Tests for Chinese lay a second ScopedUiLocale
  // over this one for their own scope.
  test::ScopedUiLocale locale_{"en-US"};
  base::ScopedTempDir temp_dir_;
  base::FilePath root_;
  base::FilePath tmp_;
  std::unique_ptr<base::ScopedEnvironmentVariableOverride> tmpdir_;
  base::test::ScopedCommandLine command_line_;
  std::unique_ptr<test::ImportSourceTree> tree_;
  base::Time now_;
};

// The four favorites are site, local, b and o; the three folders are empty, docs and inner. The
// two browser roots appear in the tree but are not counted, and an empty folder inside a root is
// kept although an empty root is not.
TEST_F(ShellImportReadersTest, ChromiumRootsAndCounts) {
  ChromiumRoots roots;
  roots.bookmark_bar = {
      Entry(u"site", "https://a.example/"),
      Entry(u"script", "javascript:alert(1)"),
      Folder(u"empty", {}),
      Folder(u"docs", {Entry(u"local", "file:///tmp/x.html"),
                       Entry(u"data", "data:text/plain,x"),
                       Folder(u"inner", {Entry(u"b", "http://b.example/")})}),
  };
  roots.other = {Entry(u"o", "https://o.example/")};
  // "synced" stays empty and makes no folder.
  for (int32_t kind : {kChrome, kEdge}) {
    SCOPED_TRACE(kind);
    ASSERT_TRUE(tree().WriteChromiumBookmarks(static_cast<Kind>(kind),
                                              "Default", roots));
    ShellImportData data = ReadImportSource(kind, "", false, {});
    EXPECT_EQ(u"", data.message);
    EXPECT_EQ(
        "Bookmarks Bar[site<https://a.example/>,empty[],docs[local<file:///tmp/"
        "x.html>,inner[b<http://b.example/>]]],Other Bookmarks[o<https://"
        "o.example/>]",
        DescribeImportNodes(data.nodes));
    // Reading goes depth first, so "script" from the bar comes before "data" from the docs folder
    // inside it. Both leave the tree without leaving a gap.
    EXPECT_EQ("script|data", DescribeSkipped(data.skipped));
    EXPECT_EQ(4, data.favorites);
    EXPECT_EQ(3, data.folders);
    EXPECT_EQ(0, data.history);
    // A profile without a history file is not an unreadable one: the flag stays false and the
    // count 0.
    EXPECT_FALSE(data.history_unreadable);
  }
}

TEST_F(ShellImportReadersTest, ChromiumBookmarkNodeShapes) {
  // A null tree marks a file that must fail as a whole. In the others damage stays local: a root
  // that is not a dictionary is passed over, children that are not dictionaries vanish, and an
  // entry without a name keeps an empty title. The type is compared with case, so "URL" is no
  // entry but a folder without children, "upper[]"; a missing or unknown type is a folder as well.
  const struct {
    const char* name;
    const char* json;
    const char* tree;
    const char* skipped;
  } kCases[] = {
      {"no roots", R"({"version":1})", nullptr, nullptr},
      {"roots not a dictionary", R"({"roots":[]})", nullptr, nullptr},
      {"root of the wrong type",
       R"({"roots":{"bookmark_bar":"x","other":{"children":[
           {"type":"url","url":"https://a.example/","name":"a"}]}}})",
       "Other Bookmarks[a<https://a.example/>]", ""},
      {"children of every type, names missing",
       R"({"roots":{"bookmark_bar":{"children":[1,"s",null,
           {"type":"url","url":"https://a.example/"},
           {"type":"url"},
           {"name":"f"},
           {"type":"URL","url":"https://c.example/","name":"upper"}]}}})",
       "Bookmarks Bar[<https://a.example/>,f[],upper[]]", ""},
      {"unknown type is a folder",
       R"({"roots":{"other":{"children":[{"type":"weird","name":"w",
           "children":[{"type":"url","url":"http://w.example/","name":"x"}]}]}}})",
       "Other Bookmarks[w[x<http://w.example/>]]", ""},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    ASSERT_TRUE(
        tree().WriteChromiumBookmarksText(Kind::kChrome, "Default", test.json));
    ShellImportData data = ReadImportSource(kChrome, "", false, {});
    if (!test.tree) {
      EXPECT_EQ(
          u"The bookmarks file could not be read; it may be in the "
          u"middle of a change, or damaged.",
          data.message);
      // The JSON itself parses in these cases, so the detail gives "no roots" as the reason
      // instead of a parser position. The user's text is the same as for a file that does not
      // parse.
      EXPECT_EQ("Bookmarks: no roots\n" +
                    tree()
                        .ChromiumProfileDir(Kind::kChrome, "Default")
                        .Append("Bookmarks")
                        .value(),
                data.detail);
      // A reading that failed has no tree or skipped titles to compare.
      continue;
    }
    EXPECT_EQ(u"", data.message);
    EXPECT_EQ(test.tree, DescribeImportNodes(data.nodes));
    EXPECT_EQ(test.skipped, DescribeSkipped(data.skipped));
  }
}

TEST_F(ShellImportReadersTest, DamagedChromiumBookmarksStopTheReading) {
  // A good history lies beside the damaged bookmarks, so the zero counts below show that the
  // reading stopped and not that there was nothing to read. It also creates the profile folder,
  // which the plain WriteFile in the loop needs.
  ASSERT_TRUE(tree().WriteChromiumHistory(
      Kind::kChrome, "Default", {Visit("https://h.example/", base::Days(1))}));
  const base::FilePath bookmarks =
      tree().ChromiumProfileDir(Kind::kChrome, "Default").Append("Bookmarks");
  // An opening bracket per level, 1000 in all, far deeper than any real bookmarks file; this must
  // end in a parse error like the other cases.
  std::string deep;
  for (int i = 0; i < 1000; ++i) {
    deep += "[";
  }
  const struct {
    const char* name;
    std::string text;
    std::string reason_start;
  } kCases[] = {
      {"truncated", "{\"roots\":{\n\"other\":{\"children\":[", "Line: 2"},
      {"invalid UTF-8", "{\"roots\":{\"other\":{\"name\":\"\xff\"}}}",
       "Line: 1"},
      {"1000 deep", "{\"roots\":" + deep, "Line: 1"},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    ASSERT_TRUE(base::WriteFile(bookmarks, test.text));
    ShellImportData data = ReadImportSource(kChrome, "", true, {});
    EXPECT_EQ(
        u"The bookmarks file could not be read; it may be in the "
        u"middle of a change, or damaged.",
        data.message);
    // The detail is checked at its start, for one marker and at its end, which leaves the parser
    // free in the rest of its wording.
    EXPECT_TRUE(data.detail.starts_with("Bookmarks: " + test.reason_start))
        << data.detail;
    EXPECT_NE(std::string::npos, data.detail.find(" at line "));
    EXPECT_TRUE(data.detail.ends_with("\n" + bookmarks.value()));
    EXPECT_TRUE(data.nodes.empty());
    EXPECT_TRUE(data.history_rows.empty());
    EXPECT_EQ(0, data.history);
  }
}

// The two profiles are told apart by what they hold: "Default" has one visit and no bookmarks,
// "Profile 1" has one bookmark and no visits. The counts therefore show which one was read.
TEST_F(ShellImportReadersTest, ChromiumProfileChoice) {
  ASSERT_TRUE(
      tree().AddChromiumProfile(Kind::kChrome, "Default", false, false));
  ASSERT_TRUE(
      tree().AddChromiumProfile(Kind::kChrome, "Profile 1", false, false));
  ASSERT_TRUE(tree().WriteChromiumHistory(
      Kind::kChrome, "Default", {Visit("https://d.example/", base::Days(1))}));
  ChromiumRoots roots;
  roots.other = {Entry(u"p1", "https://p1.example/")};
  ASSERT_TRUE(tree().WriteChromiumBookmarks(Kind::kChrome, "Profile 1", roots));
  // Names "Profile 1" as the last used profile, which puts it ahead of "Default" in the list and
  // makes it the answer to an empty name.
  ASSERT_TRUE(tree().WriteLocalState(Kind::kChrome, "Profile 1", {}));

  // Without a name the first listed, the last used one.
  ShellImportData first = ReadImportSource(kChrome, "", false, {});
  EXPECT_EQ(1, first.favorites);
  EXPECT_EQ(0, first.history);
  // History only: no "Bookmarks" file is no error.
  ShellImportData named = ReadImportSource(kChrome, "Default", true, {});
  EXPECT_EQ(u"", named.message);
  EXPECT_EQ(0, named.favorites);
  EXPECT_EQ(1, named.history);
  ASSERT_EQ(1u, named.history_rows.size());

  // Only a listed folder's own name finds it: no path leads elsewhere.
  for (const std::string& name :
       {std::string("Nope"), std::string(".."), std::string("../Default"),
        std::string("Default/"), std::string("./Default"),
        tree().ChromiumProfileDir(Kind::kChrome, "Default").value(),
        std::string("Default\0", 8), std::string("default")}) {
    SCOPED_TRACE(name);
    // Several of these would reach the real folder if they were joined to a path: "./Default",
    // "Default/", or "default" where the file system ignores case. The eight-character string ends
    // in a NUL, which a comparison of C strings would not see. All must fail because the name is
    // compared whole with the listed ones.
    ShellImportData unknown = ReadImportSource(kChrome, name, false, {});
    EXPECT_EQ(u"This profile's data could not be found.", unknown.message);
    // No file was tried, so there is no path to report and the detail stays empty although there
    // is a message.
    EXPECT_EQ("", unknown.detail);
  }
  ShellImportData no_edge = ReadImportSource(kEdge, "", false, {});
  EXPECT_EQ(u"This profile's data could not be found.", no_edge.message);
  ShellImportData no_firefox = ReadImportSource(kFirefox, "", false, {});
  EXPECT_EQ(u"This profile's data could not be found.", no_firefox.message);
  // Kinds out of range read nothing.
  for (int32_t kind : {-1, 5, 1000}) {
    // An unknown kind is not reported as a missing profile: the result is simply empty, message
    // included. Callers cannot tell it from a source that holds nothing.
    ShellImportData none = ReadImportSource(kind, "", true, {});
    EXPECT_EQ(u"", none.message);
    EXPECT_TRUE(none.nodes.empty());
    EXPECT_EQ(0, none.history);
  }
}

TEST_F(ShellImportReadersTest, HistoryWindowRowsAndCounts) {
  // The window written out a second time, so that a changed kImportHistoryWindow fails here: 90
  // days are 7,776,000 seconds, or 7,776,000,000,000 microseconds.
  const base::TimeDelta window = base::Days(90);
  // Of the seven visits the one at 91 days and the one a millisecond past the cutoff are too old,
  // and the javascript one is not importable. That leaves four, or three for Firefox, whose query
  // asks for visit_count > 0.
  const std::vector<ImportHistoryEntry> history = [&] {
    std::vector<ImportHistoryEntry> h = {
        Visit("https://89.example/", base::Days(89)),
        Visit("https://91.example/", base::Days(91)),
        Visit("https://cutoff.example/", window),
        Visit("https://past-cutoff.example/", window + base::Milliseconds(1)),
        Visit("javascript:void(0)", base::Days(2)),
        Visit("https://recent.example/", base::Days(1)),
        Visit("https://unvisited.example/", base::Days(3)),
    };
    // The entries are changed by index: 5 is recent.example, whose title becomes the UTF-8 bytes
    // of 中, and 6 is unvisited.example. Adding a visit in front of them moves both.
    h[5].title = "\xe4\xb8\xad";
    h[6].visit_count = 0;
    return h;
  }();
  for (int32_t kind : {kChrome, kEdge, kFirefox, kSafari}) {
    SCOPED_TRACE(kind);
    AddHistory(kind, history);
    // Firefox leaves out pages never visited; the others read them with a
    // visit count of 1.
    const bool unvisited = kind != kFirefox;
    // Without rows the count must be the same as with them: the window and the address check apply
    // either way, and only history_rows stays empty.
    ShellImportData counted = ReadImportSource(kind, "", false, {});
    EXPECT_EQ(u"", counted.message);
    EXPECT_EQ(unvisited ? 4 : 3, counted.history);
    EXPECT_TRUE(counted.history_rows.empty());

    ShellImportData data = ReadImportSource(kind, "", true, {});
    EXPECT_EQ(unvisited ? 4 : 3, data.history);
    ASSERT_EQ(unvisited ? 4u : 3u, data.history_rows.size());
    // Newest first.
    EXPECT_EQ("https://recent.example/", data.history_rows[0].url.spec());
    EXPECT_EQ(u"中", data.history_rows[0].title);
    if (unvisited) {
      EXPECT_EQ("https://unvisited.example/", data.history_rows[1].url.spec());
      // The visit was written with a count of 0; the reader raises it to 1 to keep the promise
      // that visit_count is at least 1.
      EXPECT_EQ(1, data.history_rows[1].visit_count);
      // Takes out the three-day-old row at index 1, so that the 89-day and the cutoff visit sit at
      // 1 and 2 for every kind.
      data.history_rows.erase(data.history_rows.begin() + 1);
    }
    EXPECT_EQ("https://89.example/", data.history_rows[1].url.spec());
    // A visit exactly on the cutoff is kept, since the queries compare with >=; one a millisecond
    // older is already gone.
    EXPECT_EQ("https://cutoff.example/", data.history_rows[2].url.spec());
    // Each kind's time base gives back the time written (Firefox keeps
    // whole milliseconds, Safari a double's seconds).
    EXPECT_LE(
        (data.history_rows[1].last_visit - (now_ - base::Days(89))).magnitude(),
        base::Milliseconds(1));
    EXPECT_FALSE(data.history_unreadable);
  }
}

TEST_F(ShellImportReadersTest, DamagedTextInDatabases) {
  std::vector<ImportHistoryEntry> history = {
      Visit("https://a.example/", base::Days(1)),
      Visit("https://b.example/", base::Days(2))};
  // The byte 0xFF cannot occur in UTF-8. It must turn into one replacement character while the
  // text around it survives, rather than cost the title or the row.
  history[0].title = "bad \xff byte";
  // The length of 10 is given because the text holds a NUL after "nul"; without it the string
  // would end there. The title has to come back with all ten characters.
  history[1].title = std::string("nul\0inside", 10);
  for (int32_t kind : {kChrome, kFirefox, kSafari}) {
    SCOPED_TRACE(kind);
    AddHistory(kind, history);
    ShellImportData data = ReadImportSource(kind, "", true, {});
    ASSERT_EQ(2u, data.history_rows.size());
    EXPECT_EQ(u"bad \ufffd byte", data.history_rows[0].title);
    EXPECT_EQ(std::u16string(u"nul\0inside", 10), data.history_rows[1].title);
  }
}

// A history database of another schema: Chrome and Edge report it
// unreadable, Safari and Firefox have no rows; the favorites are read.
TEST_F(ShellImportReadersTest, HistoryOfAnotherSchema) {
  ChromiumRoots roots;
  roots.other = {Entry(u"o", "https://o.example/")};
  ASSERT_TRUE(tree().WriteChromiumBookmarks(Kind::kChrome, "Default", roots));
  FirefoxRoots firefox_roots;
  firefox_roots.menu = {Entry(u"m", "https://m.example/")};
  const base::FilePath places = AddFirefox(firefox_roots, {});
  ASSERT_TRUE(tree().WriteSafariBookmarks(
      {Folder(u"BookmarksBar", {Entry(u"s", "https://s.example/")})}));
  // Each change breaks something the history query needs and the favorites do not: Chrome's file
  // gets no urls table, Safari's lacks history_visits, and Firefox loses the hidden column, which
  // the bookmark query on the same file does not use.
  const struct {
    int32_t kind;
    base::FilePath database;
    const char* change;
    bool unreadable;
  } kCases[] = {
      {kChrome,
       tree().ChromiumProfileDir(Kind::kChrome, "Default").Append("History"),
       "CREATE TABLE visits (id)", true},
      {kSafari, tree().SafariDir().Append("History.db"),
       "CREATE TABLE history_items (id, url)", false},
      {kFirefox, places, "ALTER TABLE moz_places DROP COLUMN hidden", false},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.kind);
    {
      // The inner scope closes the connection before the reading copies the file, so the change is
      // complete on disk by then.
      sql::Database db;
      ASSERT_TRUE(db.Open(test.database));
      ASSERT_TRUE(db.Execute(test.change));
    }
    ShellImportData data = ReadImportSource(test.kind, "", true, {});
    EXPECT_EQ(u"", data.message);
    EXPECT_EQ(1, data.favorites);
    EXPECT_EQ(0, data.history);
    EXPECT_EQ(test.unreadable, data.history_unreadable);
  }
}

TEST_F(ShellImportReadersTest, HiddenPagesAreNotRead) {
  std::vector<ImportHistoryEntry> history = {
      Visit("https://shown.example/", base::Days(1)),
      Visit("https://hidden.example/", base::Days(1))};
  history[1].hidden = true;
  // Safari is not in the list because its query has no notion of hidden pages; the other two
  // queries ask for hidden = 0.
  for (int32_t kind : {kChrome, kFirefox}) {
    SCOPED_TRACE(kind);
    AddHistory(kind, history);
    EXPECT_EQ(1, ReadImportSource(kind, "", false, {}).history);
  }
}

TEST_F(ShellImportReadersTest, AtMostTheNewestRowsAreRead) {
  // One row over the limit is enough to tell a limited reading from a whole one.
  const int rows = kMaxImportHistoryRows + 1;
  const std::vector<ImportHistoryEntry> history =
      test::MakeHistory(rows, 0, now_);
  for (int32_t kind : {kChrome, kFirefox, kSafari}) {
    SCOPED_TRACE(kind);
    AddHistory(kind, history);
    ShellImportData data = ReadImportSource(kind, "", true, {});
    EXPECT_EQ(kMaxImportHistoryRows, data.history);
    ASSERT_EQ(static_cast<size_t>(kMaxImportHistoryRows),
              data.history_rows.size());
    EXPECT_EQ(history.front().url, data.history_rows.front().url.spec());
    // The list is newest first, so with 50,001 rows the last one read is index 49,999, which is
    // rows - 2. The oldest, at rows - 1, is the one cut off.
    EXPECT_EQ(history[rows - 2].url, data.history_rows.back().url.spec());
  }
}

// Covers what sets Firefox apart: the toolbar comes before the menu in the result, a root without
// content (here the unfiled one) makes no node, and folders past the depth limit are kept but read
// empty.
TEST_F(ShellImportReadersTest, FirefoxRootsPlacesSeparatorsAndDepth) {
  FirefoxRoots roots;
  roots.menu = {Entry(u"m", "https://m.example/")};
  roots.toolbar = {Entry(u"t", "https://t.example/"),
                   Entry(u"query", "place:sort=8"),
                   Entry(u"ftp", "ftp://f.example/"), Folder(u"empty", {})};
  // 70 levels go past the limit of 64, with some to spare, so levels 66 to 70 and the entries in
  // them must be missing from the result.
  roots.mobile = {Nested(70)};
  const base::FilePath places = AddFirefox(roots, {});
  {
    // A separator under the toolbar.
    sql::Database db;
    ASSERT_TRUE(db.Open(places));
    // The parent is looked up by the toolbar's guid, since row ids depend on how the file was
    // written. The title 'sep' would show up in the toolbar's text or among the skipped titles if
    // the row were taken for a folder or an entry.
    ASSERT_TRUE(db.Execute(
        "INSERT INTO moz_bookmarks (type, parent, position, title, guid) "
        "SELECT 3, id, 9, 'sep', 'separator___' FROM moz_bookmarks WHERE "
        "guid = 'toolbar_____'"));
  }
  ShellImportData data = ReadImportSource(kFirefox, "", false, {});
  EXPECT_EQ(u"", data.message);
  ASSERT_EQ(3u, data.nodes.size());
  EXPECT_EQ("Bookmarks Toolbar[t<https://t.example/>,empty[]]",
            DescribeImportNodes({data.nodes[0]}));
  EXPECT_EQ("Bookmarks Menu[m<https://m.example/>]",
            DescribeImportNodes({data.nodes[1]}));
  EXPECT_EQ(u"Mobile Bookmarks", data.nodes[2].title);
  // The place: query leaves no trace; ftp is skipped.
  EXPECT_EQ("ftp", DescribeSkipped(data.skipped));
  // Below the root, level n sits at depth n: level 65 is there and empty.
  const auto [depth, empty] = DeepestFolder(data.nodes[2]);
  EXPECT_EQ(65, depth);
  EXPECT_TRUE(empty);
  // Folders: empty + levels 1..65; favorites: t, m and e1..e64.
  EXPECT_EQ(66, data.folders);
  EXPECT_EQ(66, data.favorites);
}

TEST_F(ShellImportReadersTest, SafariTitlesDropsAndDepth) {
  // This folder becomes a top-level node at depth 0, so level n lies at depth n - 1, one less than
  // under a Firefox root. 66 levels therefore reach depth 65, just one past the limit.
  ShellImportNode deep = Nested(66);
  deep.title = u"Deep";
  // Four of the six survive. The entry directly at the top level is dropped and not reported as
  // skipped, and so is the empty top folder, whereas the empty "sub" inside the menu stays. The
  // three names of Safari's own folders are replaced by display titles; "Deep" keeps its own.
  const std::vector<ShellImportNode> top = {
      Folder(u"BookmarksBar", {Entry(u"bar", "https://bar.example/"),
                               Entry(u"js", "javascript:x")}),
      Folder(u"BookmarksMenu", {Folder(u"sub", {})}),
      Folder(u"com.apple.ReadingList", {Entry(u"read", "http://r.example/")}),
      Entry(u"top entry", "https://top.example/"),
      Folder(u"Empty", {}),
      deep,
  };
  // A property list can be stored in binary or as XML, and both forms must give the same result.
  for (bool binary : {true, false}) {
    SCOPED_TRACE(binary);
    ASSERT_TRUE(tree().WriteSafariBookmarks(top, binary));
    ShellImportData data = ReadImportSource(kSafari, "", false, {});
    EXPECT_EQ(u"", data.message);
    ASSERT_EQ(4u, data.nodes.size());
    EXPECT_EQ(
        "Favorites[bar<https://bar.example/>],Bookmarks Menu[sub[]],Reading "
        "List[read<http://r.example/>]",
        DescribeImportNodes({data.nodes.begin(), data.nodes.begin() + 3}));
    EXPECT_EQ(u"Deep", data.nodes[3].title);
    // The top folder is at depth 0: the folder at depth 65 is dropped with
    // what it holds, the one at depth 64 is the deepest kept.
    EXPECT_EQ(64, DeepestFolder(data.nodes[3]).first);
    EXPECT_EQ("js", DescribeSkipped(data.skipped));
  }
}

TEST_F(ShellImportReadersTest, SafariPropertyListFailures) {
  const base::FilePath plist = tree().SafariDir().Append("Bookmarks.plist");
  // With 100,000 nested arrays, a parser or reader that recursed once per level could run out of
  // stack. The reading must return with an error instead.
  std::string self_nested;
  for (int i = 0; i < 100000; ++i) {
    self_nested += "<array>";
  }
  // A null reason stands for the parser's own words, which are only required to be there and to
  // differ from "not a list". That text is for a list that parses but has an array at the top
  // instead of a dictionary.
  const struct {
    const char* name;
    std::string bytes;
    const char* reason;
  } kCases[] = {
      {"top-level array", "<plist><array/></plist>", "not a list"},
      {"garbage", "not a plist", nullptr},
      {"nested 100000 deep", "<plist>" + self_nested, nullptr},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    ASSERT_TRUE(tree().WriteSafariBookmarksBytes(test.bytes));
    ShellImportData data = ReadImportSource(kSafari, "", true, {});
    EXPECT_EQ(u"Safari's bookmarks could not be read.", data.message);
    // Fatal, because the cut below relies on the prefix being there.
    ASSERT_TRUE(data.detail.starts_with("Bookmarks.plist: "));
    EXPECT_TRUE(data.detail.ends_with("\n" + plist.value()));
    // Cuts the reason out of "Bookmarks.plist: reason\n<path>". The prefix is 17 characters long;
    // 18 adds the line break, and the path's length goes as well.
    const std::string reason =
        data.detail.substr(17, data.detail.size() - 18 - plist.value().size());
    if (test.reason) {
      EXPECT_EQ(test.reason, reason);
    } else {
      EXPECT_FALSE(reason.empty());
      EXPECT_NE("not a list", reason);
    }
  }
  // A top level without "Children" is a list without favorites.
  ASSERT_TRUE(tree().WriteSafariBookmarksBytes("<plist><dict/></plist>"));
  EXPECT_EQ(u"", ReadImportSource(kSafari, "", false, {}).message);
}

TEST_F(ShellImportReadersTest, SafariDenied) {
  ASSERT_TRUE(tree().AddSafari());
  // The switch stands in for a missing system permission. The files are there, so the message has
  // to ask for permission and not call the bookmarks unreadable.
  command_line_.GetProcessCommandLine()->AppendSwitch(
      switches::kHalvexImportSafariDeniedForTesting);
  ShellImportData data = ReadImportSource(kSafari, "", true, {});
  EXPECT_EQ(u"Reading Safari's data needs permission.", data.message);
  EXPECT_EQ("Safari: access denied (Full Disk Access)", data.detail);
}

// Overwrites the last pages of a database so that the statement prepares
// (the schema on page 1 is intact) but fails on the way through the table.
void DamageLastPages(const base::FilePath& path) {
  // The file must be larger than 16 blocks of 4096 bytes, of which the last 8 are overwritten.
  // More than half stays intact, the first page with it, so the damage is met during reading and
  // not on opening.
  std::string bytes;
  ASSERT_TRUE(base::ReadFileToString(path, &bytes));
  ASSERT_GT(bytes.size(), 16u * 4096);
  for (size_t i = bytes.size() - 8 * 4096; i < bytes.size(); ++i) {
    bytes[i] = static_cast<char>(0xA5);
  }
  ASSERT_TRUE(base::WriteFile(path, bytes));
}

// A statement's Step() returns false at the end of the rows and on an error alike. These cases
// make sure that a reading broken off halfway is noticed and that the rows already read are thrown
// away, not passed on as the whole.
TEST_F(ShellImportReadersTest, HalfReadDatabasesAreNotTakenForWhole) {
  const std::vector<ImportHistoryEntry> history =
      test::MakeHistory(3000, 0, now_);
  // Chrome and Edge: the history is unreadable.
  AddHistory(kChrome, history);
  DamageLastPages(
      tree().ChromiumProfileDir(Kind::kChrome, "Default").Append("History"));
  ShellImportData chrome = ReadImportSource(kChrome, "", true, {});
  EXPECT_EQ(u"", chrome.message);
  EXPECT_TRUE(chrome.history_unreadable);
  EXPECT_EQ(0, chrome.history);
  EXPECT_TRUE(chrome.history_rows.empty());

  // Safari: no rows.
  AddHistory(kSafari, history);
  DamageLastPages(tree().SafariDir().Append("History.db"));
  ShellImportData safari = ReadImportSource(kSafari, "", true, {});
  EXPECT_EQ(u"", safari.message);
  // Unlike Chrome, Safari does not raise the flag for a damaged history; the result looks like an
  // empty one.
  EXPECT_FALSE(safari.history_unreadable);
  EXPECT_EQ(0, safari.history);
  EXPECT_TRUE(safari.history_rows.empty());

  // Firefox: the bookmarks (read first, from the same file) are damaged.
  FirefoxRoots roots;
  // 3000 favorites make the bookmarks themselves fill the pages that get damaged. For Firefox that
  // is an error of the whole source, with no half tree in the result.
  roots.menu = test::MakeBookmarkTree(3000);
  const base::FilePath places = AddFirefox(roots, {});
  DamageLastPages(places);
  ShellImportData firefox = ReadImportSource(kFirefox, "", true, {});
  EXPECT_EQ(u"Firefox's bookmarks could not be read.", firefox.message);
  EXPECT_EQ("places.sqlite: damaged\n" + places.value(), firefox.detail);
  EXPECT_TRUE(firefox.nodes.empty());
}

TEST_F(ShellImportReadersTest, FirefoxHistoryHalfReadGivesNoRows) {
  FirefoxRoots roots;
  roots.menu = {Entry(u"m", "https://m.example/")};
  const base::FilePath places = AddFirefox(roots, {});
  {
    // History added after the favorites lies in the file's last pages,
    // which the favorites' look-ups never reach. The newest rows come first
    // through the index on the visit time, so rows are handed out before
    // the damage is met.
    sql::Database db;
    ASSERT_TRUE(db.Open(places));
    // Generates 3000 pages in one statement. The times are microseconds since the Unix epoch, and
    // each row is 1,000,000 of them, one second, older than the one before. The oldest is 50
    // minutes past the one-day mark and still well inside the window.
    sql::Statement insert(db,
                          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT "
                          "i + 1 FROM n WHERE i < 3000) INSERT INTO "
                          "moz_places (url, title, visit_count, hidden, "
                          "last_visit_date) SELECT 'https://h.example/' || i, "
                          "'title ' || i, 1, 0, ? - i * 1000000 FROM n");
    insert.BindInt64(
        0, (now_ - base::Days(1)).ToDeltaSinceUnixEpoch().InMicroseconds());
    ASSERT_TRUE(insert.Run());
  }
  // Proves that the undamaged file gives all 3000 rows, so that the 0 further down can come from
  // the damage alone.
  ASSERT_EQ(3000, ReadImportSource(kFirefox, "", false, {}).history);
  DamageLastPages(places);
  ShellImportData data = ReadImportSource(kFirefox, "", true, {});
  EXPECT_EQ(u"", data.message) << data.detail;
  // The favorite survives the damaged history: for Firefox the two are read one after the other,
  // and a failure in the second does not undo the first.
  EXPECT_EQ(1, data.favorites);
  EXPECT_EQ(0, data.history);
  EXPECT_TRUE(data.history_rows.empty());
  EXPECT_FALSE(data.history_unreadable);
}

TEST_F(ShellImportReadersTest, FirefoxSchemaAndCopyFailures) {
  // Written for profiles.ini and the profile folder only; the database is deleted at once and made
  // anew by each case.
  const base::FilePath places = AddFirefox({}, {});
  ASSERT_TRUE(base::DeleteFile(places));
  // Two kinds of failure with different texts. A file that is no database, marked by a null
  // schema, costs bookmarks and history together. One that opens but lacks a table fails on the
  // bookmarks, and the message names just those.
  const struct {
    const char* name;
    const char* schema;
    const char* message;
    const char* reason;
  } kCases[] = {
      {"no moz_places",
       "CREATE TABLE moz_bookmarks (id, type, fk, parent, "
       "position, title, guid)",
       "Firefox's bookmarks could not be read.", "unexpected schema"},
      {"no tables", "", "Firefox's bookmarks could not be read.",
       "unexpected schema"},
      {"not a database", nullptr,
       "Firefox's bookmarks and history could not be read.",
       "cannot copy or open"},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    // The previous case's file has to go first, or its tables would still be there when the next
    // schema is created.
    base::DeleteFile(places);
    if (test.schema) {
      sql::Database db;
      ASSERT_TRUE(db.Open(places));
      ASSERT_TRUE(db.Execute(test.schema));
    } else {
      ASSERT_TRUE(base::WriteFile(places, std::string(8192, 'x')));
    }
    ShellImportData data = ReadImportSource(kFirefox, "", true, {});
    EXPECT_EQ(base::UTF8ToUTF16(test.message), data.message);
    EXPECT_EQ(
        std::string("places.sqlite: ") + test.reason + "\n" + places.value(),
        data.detail);
  }
  // History may lack a table and still be no error for Firefox.
  base::DeleteFile(places);
  {
    sql::Database db;
    ASSERT_TRUE(db.Open(places));
    // Holds just the columns the bookmark query uses. The history query fails for want of title,
    // visit_count and others, which for Firefox means no rows and no message.
    ASSERT_TRUE(db.Execute(
        "CREATE TABLE moz_bookmarks (id, type, fk, parent, position, title, "
        "guid); CREATE TABLE moz_places (id, url)"));
  }
  ShellImportData data = ReadImportSource(kFirefox, "", true, {});
  EXPECT_EQ(u"", data.message);
  EXPECT_EQ(0, data.history);
}

// Files of every wrong kind in every place a reader opens: never blocking,
// each the unreadable case of its file.
TEST_F(ShellImportReadersTest, NonRegularFilesAreUnreadable) {
  const base::FilePath chrome =
      tree().ChromiumProfileDir(Kind::kChrome, "Default");
  ASSERT_TRUE(base::CreateDirectory(chrome));
  const base::FilePath outside = temp_dir_.GetPath().Append("outside");
  ASSERT_TRUE(base::CreateDirectory(outside));
  // A plain open of a fifo would wait for a writer, and reading /dev/zero would not end, so the
  // kind of file has to be known before it is read. Each maker needs a free path, which is why
  // every part below deletes before or after it makes something.
  const struct {
    const char* name;
    std::function<bool(const base::FilePath&)> make;
  } kMakers[] = {
      {"fifo",
       [](const base::FilePath& p) { return base::test::CreateFifo(p); }},
      {"socket",
       [](const base::FilePath& p) { return base::test::CreateSocketFile(p); }},
      {"link to /dev/zero",
       [](const base::FilePath& p) {
         return base::test::CreateLink(base::FilePath("/dev/zero"), p);
       }},
      {"directory",
       [](const base::FilePath& p) { return base::CreateDirectory(p); }},
      {"link loop",
       [](const base::FilePath& p) { return base::test::CreateLink(p, p); }},
  };
  for (const auto& maker : kMakers) {
    SCOPED_TRACE(maker.name);
    // Bookmarks: the reading stops with the cannot-read text. A link loop
    // does not exist and is no error.
    const base::FilePath bookmarks = chrome.Append("Bookmarks");
    base::DeletePathRecursively(bookmarks);
    ASSERT_TRUE(maker.make(bookmarks));
    ShellImportData read = ReadImportSource(kChrome, "", false, {});
    if (std::string(maker.name) != "link loop") {
      EXPECT_EQ(
          u"The bookmarks file could not be opened; it may be in the "
          u"middle of a change.",
          read.message);
      EXPECT_EQ("Bookmarks: cannot read\n" + bookmarks.value(), read.detail);
    }
    // Removed before the history part, since unreadable bookmarks would stop the reading before it
    // got to the history.
    base::DeletePathRecursively(bookmarks);

    // History: unreadable, nothing copied. (With a link loop the folder
    // holds no profile file at all.)
    const base::FilePath history = chrome.Append("History");
    ASSERT_TRUE(maker.make(history));
    read = ReadImportSource(kChrome, "", true, {});
    if (std::string(maker.name) != "link loop") {
      EXPECT_EQ(u"", read.message);
      EXPECT_TRUE(read.history_unreadable);
    }
    base::DeletePathRecursively(history);

    // places.sqlite: the copy fails.
    AddFirefox({}, {});
    const base::FilePath places =
        tree()
            .FirefoxProfileDir(base::FilePath("Profiles/main"))
            .Append("places.sqlite");
    base::DeletePathRecursively(places);
    ASSERT_TRUE(maker.make(places));
    read = ReadImportSource(kFirefox, "", true, {});
    if (std::string(maker.name) != "link loop") {
      EXPECT_EQ("places.sqlite: cannot copy or open\n" + places.value(),
                read.detail);
    }
    base::DeletePathRecursively(places);

    // Bookmarks.plist: unreadable.
    ASSERT_TRUE(base::CreateDirectory(tree().SafariDir()));
    const base::FilePath plist = tree().SafariDir().Append("Bookmarks.plist");
    ASSERT_TRUE(maker.make(plist));
    read = ReadImportSource(kSafari, "", true, {});
    // No exception for the link loop here: the folder holds no other Safari file, and this text is
    // expected for each of the makers.
    EXPECT_EQ(u"Safari's bookmarks could not be read.", read.message);
    base::DeletePathRecursively(plist);

    // A side file of the wrong kind is left out; the copy still opens.
    ASSERT_TRUE(tree().WriteChromiumHistory(
        Kind::kChrome, "Default",
        {Visit("https://h.example/", base::Days(1))}));
    // The database itself is good this time. Its one visit must still be read, as a "-wal" that is
    // not a regular file is not worth failing the whole copy for.
    ASSERT_TRUE(maker.make(base::FilePath(history.value() + "-wal")));
    read = ReadImportSource(kChrome, "", true, {});
    EXPECT_FALSE(read.history_unreadable);
    EXPECT_EQ(1, read.history);
    base::DeletePathRecursively(base::FilePath(history.value() + "-wal"));
    // The next maker puts its own file under this name.
    base::DeleteFile(history);
  }
}

// Sparse files larger than the cap are refused before a byte is read; the
// database copies have no cap.
TEST_F(ShellImportReadersTest, FilesOverTheCapAreUnreadable) {
  ChromiumRoots roots;
  roots.other = {Entry(u"o", "https://o.example/")};
  ASSERT_TRUE(tree().WriteChromiumBookmarks(Kind::kChrome, "Default", roots));
  ASSERT_TRUE(tree().WriteSafariBookmarks({}));
  const base::FilePath bookmarks =
      tree().ChromiumProfileDir(Kind::kChrome, "Default").Append("Bookmarks");
  const base::FilePath plist = tree().SafariDir().Append("Bookmarks.plist");
  for (const base::FilePath& path : {bookmarks, plist}) {
    base::File file(path, base::File::FLAG_OPEN | base::File::FLAG_WRITE);
    ASSERT_TRUE(file.IsValid());
    // One byte over the limit is the smallest size that must be refused. Growing the file this way
    // writes no content, so the test stays quick whatever the limit is.
    ASSERT_TRUE(file.SetLength(kMaxImportFileSize + 1));
  }
  // Set up after the files are written, so that its counter covers the two readings and nothing
  // before them.
  base::test::ScopedFileFailureInjector injector;
  ShellImportData chrome = ReadImportSource(kChrome, "", false, {});
  EXPECT_EQ("Bookmarks: cannot read\n" + bookmarks.value(), chrome.detail);
  ShellImportData safari = ReadImportSource(kSafari, "", false, {});
  EXPECT_EQ(u"Safari's bookmarks could not be read.", safari.message);
  // The size is checked before reading starts. Cutting off after the limit would also give an
  // error but would show up as read operations here.
  EXPECT_EQ(0, injector.operation_count(base::FileOperation::kRead));
}

TEST_F(ShellImportReadersTest, RefusedOpensThroughTheFileSeam) {
  const std::vector<ImportHistoryEntry> history = {
      Visit("https://h.example/", base::Days(1))};
  ChromiumRoots roots;
  roots.other = {Entry(u"o", "https://o.example/")};
  ASSERT_TRUE(tree().WriteChromiumBookmarks(Kind::kChrome, "Default", roots));
  ASSERT_TRUE(tree().WriteChromiumHistory(Kind::kChrome, "Default", history));
  AddFirefox({}, history);
  ASSERT_TRUE(tree().WriteSafariBookmarks({}));
  ASSERT_TRUE(tree().WriteSafariHistory(history));
  // An empty detail start marks the cases where the source as a whole succeeds. A refused history
  // file leaves the favorites in place and sets the flag, for Safari too, although a damaged or
  // foreign Safari history does not set it.
  const struct {
    int32_t kind;
    const char* file;
    const char* detail_start;
    bool history_unreadable;
  } kCases[] = {
      {kChrome, "/Bookmarks", "Bookmarks: cannot read\n", false},
      {kChrome, "/History", "", true},
      {kFirefox, "/places.sqlite", "places.sqlite: cannot copy or open\n",
       false},
      // Refused Safari data is the missing permission.
      {kSafari, "/Bookmarks.plist", "Safari: access denied", false},
      {kSafari, "/History.db", "", true},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.file);
    // A new injector for each case, so the refusal of one file does not carry over to the next.
    base::test::ScopedFileFailureInjector injector;
    injector.FailOperationsMatching(base::FileOperation::kOpen, test.file,
                                    EACCES);
    ShellImportData data = ReadImportSource(test.kind, "", true, {});
    EXPECT_TRUE(data.detail.starts_with(test.detail_start)) << data.detail;
    // Message and detail go together: a case that expects a detail must have a message, and one
    // that does not must have none.
    EXPECT_EQ(*test.detail_start == 0, data.message.empty());
    EXPECT_EQ(test.history_unreadable, data.history_unreadable);
  }
}

TEST_F(ShellImportReadersTest, CommittedRowsInTheWriteAheadLogAreRead) {
  AddHistory(kChrome, {Visit("https://old.example/", base::Days(2))});
  const base::FilePath history =
      tree().ChromiumProfileDir(Kind::kChrome, "Default").Append("History");
  // Another program holds the database open in WAL mode and has committed
  // a row that is still only in the log.
  sql::Database writer;
  ASSERT_TRUE(writer.Open(history));
  // Automatic checkpoints are switched off so that the new row remains in the log. It is copied
  // from the one existing row with a time one unit later, which makes it the newest and puts it
  // first in the result.
  ASSERT_TRUE(writer.Execute(
      "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
      "INSERT INTO urls (url, title, visit_count, last_visit_time, hidden) "
      "SELECT 'https://new.example/', 'n', 1, last_visit_time + 1, 0 FROM "
      "urls"));
  ASSERT_TRUE(base::PathExists(base::FilePath(history.value() + "-wal")));

  // Database and log are recorded before the reading to show that both are copied and neither is
  // written: opening the original could have folded the log into it.
  base::File::Info before;
  ASSERT_TRUE(base::GetFileInfo(history, &before));
  std::string bytes_before;
  ASSERT_TRUE(base::ReadFileToString(history, &bytes_before));
  std::string wal_before;
  ASSERT_TRUE(base::ReadFileToString(base::FilePath(history.value() + "-wal"),
                                     &wal_before));

  ShellImportData data = ReadImportSource(kChrome, "", true, {});
  // Two rows mean that the "-wal" file was copied along with the database; from the database file
  // alone just the old row would come.
  EXPECT_EQ(2, data.history);
  ASSERT_EQ(2u, data.history_rows.size());
  EXPECT_EQ("https://new.example/", data.history_rows[0].url.spec());

  // The source is as it was.
  base::File::Info after;
  ASSERT_TRUE(base::GetFileInfo(history, &after));
  EXPECT_EQ(before.last_modified, after.last_modified);
  std::string bytes_after;
  ASSERT_TRUE(base::ReadFileToString(history, &bytes_after));
  EXPECT_EQ(bytes_before, bytes_after);
  std::string wal_after;
  ASSERT_TRUE(base::ReadFileToString(base::FilePath(history.value() + "-wal"),
                                     &wal_after));
  EXPECT_EQ(wal_before, wal_after);
}

TEST_F(ShellImportReadersTest, EachReadingHasItsOwnCopy) {
  AddHistory(kChrome, {Visit("https://h.example/", base::Days(1))});
  const base::FilePath history =
      tree().ChromiumProfileDir(Kind::kChrome, "Default").Append("History");
  // Declared before the databases, so the connections are destroyed, and with them closed, before
  // the folders are deleted.
  base::ScopedTempDir first;
  base::ScopedTempDir second;
  ASSERT_TRUE(first.CreateUniqueTempDir());
  ASSERT_TRUE(second.CreateUniqueTempDir());
  sql::Database a;
  sql::Database b;
  ASSERT_TRUE(CopyAndOpenDatabase(history, first, &a));
  ASSERT_TRUE(CopyAndOpenDatabase(history, second, &b));
  // The tag is this text even though the source is Chrome's history.
  EXPECT_EQ("FirefoxImporter", a.histogram_tag());
  // Both copies are called "History" like the source, so the separate folders are what keeps two
  // readings apart.
  EXPECT_TRUE(base::PathExists(first.GetPath().Append("History")));
  EXPECT_TRUE(base::PathExists(second.GetPath().Append("History")));
  // An inspection and an import at once read the same.
  sql::Statement count_a(a, "SELECT count(*) FROM urls");
  sql::Statement count_b(b, "SELECT count(*) FROM urls");
  ASSERT_TRUE(count_a.Step());
  ASSERT_TRUE(count_b.Step());
  EXPECT_EQ(1, count_a.ColumnInt(0));
  EXPECT_EQ(1, count_b.ColumnInt(0));
  // A folder that is not there, a missing file: failure.
  base::ScopedTempDir none;
  sql::Database c;
  EXPECT_FALSE(CopyAndOpenDatabase(history, none, &c));
  EXPECT_FALSE(
      CopyAndOpenDatabase(history.DirName().Append("nope"), first, &c));
}

// Every error record, in both languages.
TEST_F(ShellImportReadersTest, ErrorTextsInBothLanguages) {
  // The set-up functions get the fixture as a parameter and go through t->tree(), so they write to
  // whichever home the loop has just put in place.
  const struct {
    const char* name;
    std::function<void(ShellImportReadersTest*)> set_up;
    int32_t kind;
    const char16_t* english;
    const char16_t* chinese;
  } kCases[] = {
      {"profile missing", [](ShellImportReadersTest*) {}, kChrome,
       u"This profile's data could not be found.",
       u"找不到这个 Profile 的数据。"},
      {"bookmarks unreadable",
       [](ShellImportReadersTest* t) {
         ASSERT_TRUE(t->tree().AddChromiumProfile(Kind::kChrome, "Default",
                                                  false, false));
         ASSERT_TRUE(base::test::CreateFifo(
             t->tree()
                 .ChromiumProfileDir(Kind::kChrome, "Default")
                 .Append("Bookmarks")));
         ASSERT_TRUE(
             t->tree().WriteChromiumHistory(Kind::kChrome, "Default", {}));
       },
       kChrome,
       u"The bookmarks file could not be opened; it may be in the middle of "
       u"a change.",
       u"书签文件打不开，可能正在被改写。"},
      {"bookmarks damaged",
       [](ShellImportReadersTest* t) {
         ASSERT_TRUE(t->tree().WriteChromiumBookmarksText(Kind::kChrome,
                                                          "Default", "{"));
       },
       kChrome,
       u"The bookmarks file could not be read; it may be in the middle of a "
       u"change, or damaged.",
       u"书签文件打不开，可能正在被改写，或者已经损坏。"},
      {"places unopenable",
       [](ShellImportReadersTest* t) {
         const base::FilePath places = t->AddFirefox({}, {});
         // Replaces a good database by text, so that the profile is still found and the failure
         // comes from opening the file.
         ASSERT_TRUE(base::WriteFile(places, std::string(8192, 'x')));
       },
       kFirefox, u"Firefox's bookmarks and history could not be read.",
       u"Firefox 的书签和浏览历史读不出来。"},
      {"places schema",
       [](ShellImportReadersTest* t) {
         const base::FilePath places = t->AddFirefox({}, {});
         sql::Database db;
         ASSERT_TRUE(db.Open(places));
         // The file remains a working database without the bookmarks table, which gives the text
         // about the bookmarks alone.
         ASSERT_TRUE(db.Execute("DROP TABLE moz_bookmarks"));
       },
       kFirefox, u"Firefox's bookmarks could not be read.",
       u"Firefox 的书签读不出来。"},
      {"safari unreadable",
       [](ShellImportReadersTest* t) {
         ASSERT_TRUE(t->tree().WriteSafariBookmarksBytes("x"));
       },
       kSafari, u"Safari's bookmarks could not be read.",
       u"Safari 的书签读不出来。"},
      {"safari denied",
       [](ShellImportReadersTest* t) {
         t->command_line_.GetProcessCommandLine()->AppendSwitch(
             switches::kHalvexImportSafariDeniedForTesting);
       },
       kSafari, u"Reading Safari's data needs permission.",
       u"需要允许读取 Safari 的数据。"},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    // Each case in a home of its own; the denial switch, once set, stays,
    // so its case comes last.
    const base::FilePath home = temp_dir_.GetPath().Append(test.name);
    ASSERT_TRUE(base::CreateDirectory(home));
    // Given a second time, the switch takes the new value. Switch and tree_ must both point to the
    // new home before set_up runs, or the files would be written where the reader does not look.
    command_line_.GetProcessCommandLine()->AppendSwitchPath(
        switches::kHalvexImportRootForTesting, home);
    tree_ = std::make_unique<test::ImportSourceTree>(home);
    test.set_up(this);
    for (const auto& [locale, text] :
         {std::pair<const char*, const char16_t*>{"en-US", test.english},
          {"zh-CN", test.chinese}}) {
      // Lasts for one pass of the loop. The same files are read once in each language, so the text
      // must be chosen during the reading.
      test::ScopedUiLocale ui_locale(locale);
      ShellImportData data = ReadImportSource(test.kind, "", true, {});
      EXPECT_EQ(text, data.message) << locale;
      EXPECT_TRUE(data.nodes.empty());
      EXPECT_EQ(0, data.favorites);
      EXPECT_EQ(0, data.history);
    }
  }
}

TEST_F(ShellImportReadersTest, RootTitlesInChinese) {
  test::ScopedUiLocale chinese("zh-CN");
  // The synced root is filled here because an empty one makes no folder and its title would go
  // unchecked.
  ChromiumRoots roots;
  roots.bookmark_bar = {Entry(u"a", "https://a.example/")};
  roots.other = {Entry(u"b", "https://b.example/")};
  roots.synced = {Entry(u"c", "https://c.example/")};
  ASSERT_TRUE(tree().WriteChromiumBookmarks(Kind::kChrome, "Default", roots));
  ShellImportData chrome = ReadImportSource(kChrome, "", false, {});
  ASSERT_EQ(3u, chrome.nodes.size());
  EXPECT_EQ(u"书签栏", chrome.nodes[0].title);
  EXPECT_EQ(u"其他书签", chrome.nodes[1].title);
  EXPECT_EQ(u"移动设备书签", chrome.nodes[2].title);

  FirefoxRoots firefox_roots;
  firefox_roots.toolbar = {Entry(u"a", "https://a.example/")};
  firefox_roots.menu = {Entry(u"b", "https://b.example/")};
  firefox_roots.unfiled = {Entry(u"c", "https://c.example/")};
  firefox_roots.mobile = {Entry(u"d", "https://d.example/")};
  AddFirefox(firefox_roots, {});
  ShellImportData firefox = ReadImportSource(kFirefox, "", false, {});
  // The roots come in a fixed order, toolbar, menu, others, mobile, whatever order they were
  // filled in. The titles shared with Chromium and Safari are the same words.
  ASSERT_EQ(4u, firefox.nodes.size());
  EXPECT_EQ(u"书签工具栏", firefox.nodes[0].title);
  EXPECT_EQ(u"书签菜单", firefox.nodes[1].title);
  EXPECT_EQ(u"其他书签", firefox.nodes[2].title);
  EXPECT_EQ(u"移动设备书签", firefox.nodes[3].title);

  ASSERT_TRUE(tree().WriteSafariBookmarks(
      {Folder(u"BookmarksBar", {Entry(u"a", "https://a.example/")}),
       Folder(u"BookmarksMenu", {Entry(u"b", "https://b.example/")}),
       Folder(u"com.apple.ReadingList", {Entry(u"c", "https://c.example/")})}));
  ShellImportData safari = ReadImportSource(kSafari, "", false, {});
  ASSERT_EQ(3u, safari.nodes.size());
  EXPECT_EQ(u"个人收藏", safari.nodes[0].title);
  EXPECT_EQ(u"书签菜单", safari.nodes[1].title);
  EXPECT_EQ(u"阅读列表", safari.nodes[2].title);
}

TEST_F(ShellImportReadersTest, GeneratedProfilesReadAsWritten) {
  // The same tree and history go into all three kinds of source, so each reader is held to the
  // same expected text. Every source gets the tree in a single root, hence one node each, whose
  // children are compared.
  const std::vector<ShellImportNode> tree_nodes = test::MakeBookmarkTree(500);
  const std::vector<ImportHistoryEntry> history =
      test::MakeHistory(300, 200, now_);
  ChromiumRoots chromium;
  chromium.other = tree_nodes;
  ASSERT_TRUE(
      tree().WriteChromiumBookmarks(Kind::kChrome, "Default", chromium));
  ASSERT_TRUE(tree().WriteChromiumHistory(Kind::kChrome, "Default", history));
  FirefoxRoots firefox;
  firefox.unfiled = tree_nodes;
  AddFirefox(firefox, history);
  ASSERT_TRUE(
      tree().WriteSafariBookmarks({Folder(u"BookmarksMenu", tree_nodes)}));
  ASSERT_TRUE(tree().WriteSafariHistory(history));
  const std::string expected = DescribeImportNodes(tree_nodes);
  for (int32_t kind : {kChrome, kFirefox, kSafari}) {
    SCOPED_TRACE(kind);
    ShellImportData data = ReadImportSource(kind, "", true, {});
    EXPECT_EQ(u"", data.message);
    ASSERT_EQ(1u, data.nodes.size());
    EXPECT_EQ(expected, DescribeImportNodes(data.nodes[0].children));
    EXPECT_EQ(500, data.favorites);
    // Of what MakeHistory writes for (300, 200), 300 rows are expected back and none of the 200.
    EXPECT_EQ(300, data.history);
  }
}

// An inspection (counts) and an import (rows) of one profile at once on the
// thread pool, as the import page and the importer post them: each has its
// own copy and its texts in the UI language, chosen on the pool's thread.
TEST_F(ShellImportReadersTest, ReadingsAtOnceOnThePool) {
  test::ScopedUiLocale chinese("zh-CN");
  ChromiumRoots roots;
  roots.other = test::MakeBookmarkTree(200);
  ASSERT_TRUE(tree().WriteChromiumBookmarks(Kind::kChrome, "Default", roots));
  ASSERT_TRUE(tree().WriteChromiumHistory(Kind::kChrome, "Default",
                                          test::MakeHistory(500, 10, now_)));
  // Filled by the replies, which run on this thread and not on the pool, so it needs no lock. It
  // has to stay alive until the run loop has ended.
  std::vector<ShellImportData> results;
  base::RunLoop run_loop;
  for (bool rows : {false, true, false, true}) {
    // The four readings may overlap, so each must manage without the others' copies. MayBlock is
    // required because the reader works on files throughout.
    base::ThreadPool::PostTaskAndReplyWithResult(
        FROM_HERE, {base::MayBlock(), base::TaskPriority::USER_VISIBLE},
        base::BindOnce(&ReadImportSource, kChrome, std::string(), rows,
                       base::FilePath()),
        base::BindOnce(
            [](std::vector<ShellImportData>* results, base::OnceClosure done,
               ShellImportData data) {
              results->push_back(std::move(data));
              // Each reply holds its own closure, but the loop may end only after the last one;
              // the fourth to arrive runs it, whichever that is.
              if (results->size() == 4) {
                std::move(done).Run();
              }
            },
            &results, run_loop.QuitClosure()));
  }
  run_loop.Run();
  ASSERT_EQ(4u, results.size());
  for (const ShellImportData& data : results) {
    EXPECT_EQ(u"", data.message);
    ASSERT_EQ(1u, data.nodes.size());
    EXPECT_EQ(u"其他书签", data.nodes[0].title);
    EXPECT_EQ(200, data.favorites);
    EXPECT_EQ(500, data.history);
    // Readings finish in any order, so the index does not tell whether rows were asked for. Both
    // answers are accepted, but nothing in between, which would be a partial reading.
    EXPECT_TRUE(data.history_rows.empty() || data.history_rows.size() == 500);
  }
}

TEST(ShellImportReadersCountTest, CountImportNodes) {
  ShellImportData data;
  // The node passed in counts itself: f, g and h make three folders, a and b two favorites. To
  // leave a browser's root out of the count, it has to be called on the root's children.
  CountImportNodes(Folder(u"f", {Entry(u"a", "https://a.example/"),
                                 Folder(u"g", {Entry(u"b", "https://b/")}),
                                 Folder(u"h", {})}),
                   &data);
  EXPECT_EQ(2, data.favorites);
  EXPECT_EQ(3, data.folders);
  // Adds to the numbers already there instead of starting at zero, which lets one result be summed
  // over several nodes. An entry is as good a start as a folder.
  CountImportNodes(Entry(u"c", "https://c.example/"), &data);
  EXPECT_EQ(3, data.favorites);
}

TEST(ShellImportReadersUrlTest, ImportableUrls) {
  const struct {
    const char* url;
    bool importable;
  } kCases[] = {
      {"https://a.example/", true},   {"http://a.example/x", true},
      {"file:///tmp/a.html", true},   {"HTTPS://A.EXAMPLE/", true},
      {"javascript:alert(1)", false}, {"data:text/html,x", false},
      {"place:sort=8", false},        {"ftp://a.example/", false},
      {"chrome://settings", false},   {"", false},
      {"not a url", false},           {"http://", false},
  };
  for (const auto& test : kCases) {
    EXPECT_EQ(test.importable, IsImportableUrl(GURL(test.url))) << test.url;
  }
  // The path has 2 << 20, or 2,097,152, characters. Whether GURL still takes that length is GURL's
  // matter; the test only asks that the check follow its verdict and set no limit of its own.
  const std::string huge = "https://a.example/" + std::string(2 << 20, 'a');
  EXPECT_EQ(GURL(huge).is_valid(), IsImportableUrl(GURL(huge)));
}

}  // namespace
}  // namespace halvex

/*
 * Runs browser and bookmark-file imports end to end against a real library model and testing
 * profile, with the sources faked on disk under a temporary folder. A test writes its source,
 * calls Start, and then Done() drains the task queue and hands back the result. One observer
 * listens to both the importer and the library, so tests can check how the work was sliced, and
 * can also cancel, delete or move things from inside a progress report. The importer is shared
 * through Get(), so the fixture resets it before and after each test.
 */
#include "halvex/browser/import/shell_browser_importer.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/scoped_command_line.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "base/values.h"
#include "chrome/browser/history/history_service_factory.h"
#include "chrome/test/base/testing_profile.h"
#include "components/history/core/browser/history_service.h"
#include "components/keyed_service/core/service_access_type.h"
#include "components/prefs/pref_service.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/import/shell_import_sources.h"
#include "halvex/browser/import/test/import_source_tree.h"
#include "halvex/browser/library/library_files.h"
#include "halvex/browser/library/library_model.h"

namespace halvex {
namespace {

using Kind = ShellImportSourceKind;
using test::Entry;
using test::Folder;

// Start takes the kind as a plain int32_t, which also lets a test pass numbers such as 5 and -1
// that it must refuse.
constexpr int32_t kChrome = static_cast<int32_t>(Kind::kChrome);
constexpr int32_t kSafari = static_cast<int32_t>(Kind::kSafari);
constexpr int32_t kHtml = static_cast<int32_t>(Kind::kHtmlFile);

// "sp_a" holds one favorite of the user's; "sp_b" is empty.
constexpr char kLibrary[] = R"({
  "schema_version": 2,
  "active_space": "sp_a",
  "profiles": [],
  "spaces": [
    {"id": "sp_a", "name": "Alpha", "profile": "Default", "nodes": [
      {"id": "en_own", "type": "entry", "title": "Own",
       "url": "https://own.example/"}]},
    {"id": "sp_b", "name": "Beta", "profile": "Default", "nodes": []}
  ]
})";

// Records what the importer and the library report. The optional hook runs synchronously inside
// the importer's notification, which lets a test step in at an exact point between two slices.
class RecordingObserver : public ShellImportObserver,
                          public LibraryModel::Observer {
 public:
  void OnImportProgress(const ShellImportProgress& progress) override {
    // Stored before the hook runs, so the report that triggers a cancel or a removal is itself on
    // record.
    progresses.push_back(progress);
    if (on_progress) {
      on_progress(progress);
    }
  }
  void OnImportDone(const ShellImportResult& result) override {
    results.push_back(result);
  }
  void OnLibraryChanged() override { ++library_changes; }

  std::vector<ShellImportProgress> progresses;
  // Holds one entry per finished import, and one more when an undo changes the result.
  std::vector<ShellImportResult> results;
  int library_changes = 0;
  // Stays set until it is replaced, also across several imports in one test. Hooks may capture
  // locals of the test body, so no report may arrive once that body has returned.
  std::function<void(const ShellImportProgress&)> on_progress;
};

// |folders| folders of |entries| favorites each, a queue of
// folders * (entries + 1) positions.
std::vector<ShellImportNode> Tree(int folders, int entries) {
  std::vector<ShellImportNode> nodes;
  for (int f = 0; f < folders; ++f) {
    std::vector<ShellImportNode> children;
    for (int e = 0; e < entries; ++e) {
      // Numbers start at f * 1000, so Tree(2, 2) gives E0, E1, E1000 and E1001. With more than one
      // folder, names stay unique only up to 1000 entries each.
      children.push_back(Entry(
          u"E" + base::NumberToString16(f * 1000 + e),
          "https://e" + base::NumberToString(f * 1000 + e) + ".example/"));
    }
    nodes.push_back(
        Folder(u"F" + base::NumberToString16(f), std::move(children)));
  }
  return nodes;
}

std::vector<test::ImportHistoryEntry> History(int rows, base::Time now) {
  return test::MakeHistory(rows, 0, now);
}

// Owns everything an import touches: the library, the faked sources, the profile that receives
// history, and the observer. Tests start an import through the helpers or through Start itself,
// and nothing is final until the tasks have run.
class ShellBrowserImporterTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    const base::FilePath folder =
        temp_dir_.GetPath().Append(kLibraryFolderName);
    ASSERT_TRUE(base::CreateDirectory(folder));
    // The file has to be in place before the model is created, because the model reads it from
    // this folder.
    ASSERT_TRUE(base::WriteFile(folder.Append(kLibraryFileName), kLibrary));
    library_ = LibraryModel::CreateForTesting(temp_dir_.GetPath());
    LibraryModel::SetForTesting(library_.get());
    // Loading finishes in tasks, so they are drained here. Tests look up "sp_a" and "sp_b" at once
    // and need the loaded model.
    env_.RunUntilIdle();
    ASSERT_TRUE(library_->loaded());
    const base::FilePath root = temp_dir_.GetPath().Append("home");
    ASSERT_TRUE(base::CreateDirectory(root));
    // Points the importer at the same root that tree_ writes to, so imports find the faked
    // browsers and not those installed on the machine.
    command_line_.GetProcessCommandLine()->AppendSwitchPath(
        switches::kHalvexImportRootForTesting, root);
    tree_ = std::make_unique<test::ImportSourceTree>(root);
    const base::FilePath profile_dir = temp_dir_.GetPath().Append("Default");
    ASSERT_TRUE(base::CreateDirectory(profile_dir));
    profile_ = std::make_unique<TestingProfile>(profile_dir);
    // Clears what an earlier test in the same process may have left. It comes before AddObserver
    // so that the reset cannot show up in this test's records.
    importer()->ResetForTesting();
    importer()->AddObserver(&observer_);
    library_->AddObserver(&observer_);
  }

  void TearDown() override {
    // Observers go first: a hook may still refer to locals of the finished test, and the reset
    // below must not reach it.
    library_->RemoveObserver(&observer_);
    importer()->RemoveObserver(&observer_);
    importer()->ResetForTesting();
    // The profile goes while the library still exists, and the tasks its destruction leaves are
    // run before the library is taken away.
    profile_.reset();
    env_.RunUntilIdle();
    // The global pointer is cleared before the object behind it is destroyed, so that nothing can
    // reach a dead model through it.
    LibraryModel::SetForTesting(nullptr);
    library_.reset();
    env_.RunUntilIdle();
  }

  ShellBrowserImporter* importer() { return ShellBrowserImporter::Get(); }

  // Each call overwrites the same file, so an import must have read it before the next call. The
  // check is an EXPECT because ASSERT macros only work in functions that return void.
  base::FilePath WriteHtml(const std::vector<ShellImportNode>& nodes) {
    const base::FilePath path = temp_dir_.GetPath().Append("bookmarks.html");
    EXPECT_TRUE(base::WriteFile(path, test::HtmlBookmarksText(nodes)));
    return path;
  }

  // "Default" is the profile of the faked Chrome here, not the testing profile that receives the
  // import. A failed ASSERT leaves only this helper; the test itself goes on.
  void WriteChrome(const std::vector<ShellImportNode>& bar, int history_rows) {
    test::ChromiumRoots roots;
    roots.bookmark_bar = bar;
    ASSERT_TRUE(tree_->AddChromiumProfile(Kind::kChrome, "Default"));
    ASSERT_TRUE(tree_->WriteChromiumBookmarks(Kind::kChrome, "Default", roots));
    ASSERT_TRUE(tree_->WriteChromiumHistory(
        Kind::kChrome, "Default", History(history_rows, base::Time::Now())));
  }

  // Only starts the import. Until the tasks run, a test can still cancel it or change the library
  // ahead of the first write.
  void StartHtml(const base::FilePath& path,
                 bool history = false,
                 const std::string& space = "sp_a") {
    importer()->Start(profile_.get(), kHtml, std::string(), path, true, history,
                      space, u"bookmarks.html");
  }

  void StartChrome(bool favorites, bool history) {
    importer()->Start(profile_.get(), kChrome, "Default", base::FilePath(),
                      favorites, history, "sp_a", u"Chrome (Work)");
  }

  // Runs the import to its end. The reference is to the importer's own result, which UndoImport
  // and DismissResult change or drop, so tests that undo and then still need the result copy it.
  const ShellImportResult& Done() {
    env_.RunUntilIdle();
    EXPECT_FALSE(importer()->progress());
    EXPECT_TRUE(importer()->result());
    return *importer()->result();
  }

  std::vector<history::VisitRow> Visits() {
    history::HistoryService* history = HistoryServiceFactory::GetForProfile(
        profile_.get(), ServiceAccessType::EXPLICIT_ACCESS);
    // The history query answers through a callback; Take() runs the loop until the rows have
    // arrived.
    base::test::TestFuture<std::vector<history::VisitRow>> visits;
    history->QueryAllVisits(visits.GetCallback());
    return visits.Take();
  }

  // The titles of the import folder's subtree ("F[E,E]" per folder).
  std::string Describe(const std::string& id) {
    const LibraryNode* node = library_->FindNode(id);
    if (!node) {
      return "gone";
    }
    // A std::function, because the lambda calls itself by name. A folder F0 holding E0 and E1
    // becomes "F0[E0,E1]", and an empty one "F0[]".
    std::function<std::string(const LibraryNode&)> describe =
        [&](const LibraryNode& n) {
          std::string text = base::UTF16ToUTF8(n.title);
          if (n.is_folder()) {
            text += "[";
            for (size_t i = 0; i < n.children.size(); ++i) {
              text += (i ? "," : "") + describe(n.children[i]);
            }
            text += "]";
          }
          return text;
        };
    return describe(*node);
  }

  // The stored record of the last import. It stays empty when reading fails, when the import is
  // cancelled while reading, or when its space is gone before writing.
  const base::Value::Dict& LastImport() {
    return profile_->GetPrefs()->GetDict(prefs::kImportLast);
  }

  // Declared first so that it outlives every other member. Under mock time RunUntilIdle does not
  // advance the clock, so Done() reaches the end only if no step of the import waits on a delay.
  base::test::TaskEnvironment env_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  base::test::ScopedCommandLine command_line_;
  // The expected English folder names and messages depend on this locale.
  test::ScopedUiLocale locale_{"en-US"};
  // Declared ahead of the library, the tree and the profile, so the directory is deleted after
  // they are destroyed.
  base::ScopedTempDir temp_dir_;
  std::unique_ptr<LibraryModel> library_;
  std::unique_ptr<test::ImportSourceTree> tree_;
  std::unique_ptr<TestingProfile> profile_;
  RecordingObserver observer_;
};

TEST_F(ShellBrowserImporterTest, WritesFavoritesInSlicesOf200Positions) {
  // 9 folders of 49: 450 positions, sliced 200, 200 and 50.
  StartHtml(WriteHtml(Tree(9, 49)));
  // Progress is there as soon as Start returns, before any task has run.
  ASSERT_TRUE(importer()->progress());
  const ShellImportResult& result = Done();
  EXPECT_EQ(result.favorites, 441);
  // The top-level folders of an HTML file count.
  EXPECT_EQ(result.folders, 9);
  EXPECT_EQ(result.folder_name, u"Imported Bookmarks");
  EXPECT_EQ(result.space_name, u"Alpha");
  EXPECT_FALSE(result.cancelled);
  EXPECT_TRUE(result.message.empty());
  // Start, the start of writing, then one report per slice.
  std::vector<int32_t> done;
  for (const ShellImportProgress& progress : observer_.progresses) {
    done.push_back(progress.favorites_done);
  }
  // A folder takes one position and its 49 favorites the rest, so 200 positions are 4 whole
  // folders: 4 * 49 = 196, then 392, and the last 50 positions bring 441.
  EXPECT_EQ(done, (std::vector<int32_t>{0, 0, 196, 392, 441}));
  // The total is known once reading is over, so the report that opens the writing already carries
  // it.
  EXPECT_EQ(observer_.progresses[1].favorites_total, 441);
  // The folder, then one change per slice.
  EXPECT_EQ(observer_.library_changes, 4);
  ASSERT_EQ(observer_.results.size(), 1u);
  const std::vector<LibraryNode>& top = library_->GetSpaceNodes("sp_a");
  // The user's own favorite keeps its place and the import folder is appended after it.
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(top[1].id, result.folder_id);
  EXPECT_EQ(top[1].children.size(), 9u);
  EXPECT_EQ(top[1].children[8].children.size(), 49u);
  EXPECT_EQ(*LastImport().FindInt("bookmarks"), 441);
  EXPECT_EQ(*LastImport().FindString("source"), "bookmarks.html");
}

// With 49 favorites per folder the slices end between folders. Here they end inside one, so each
// slice must resume in the middle of a folder. After 250 full slices, a single position is left
// for the last.
TEST_F(ShellBrowserImporterTest, OneFolderOf50000EntriesIsWrittenWhole) {
  StartHtml(WriteHtml(Tree(1, 50000)));
  const ShellImportResult& result = Done();
  EXPECT_EQ(result.favorites, 50000);
  EXPECT_EQ(result.folders, 1);
  // 50,001 positions: 251 slices, each one library change, after the
  // import folder's.
  EXPECT_EQ(observer_.library_changes, 252);
  EXPECT_EQ(observer_.progresses.size(), 2u + 251u);
  EXPECT_EQ(library_->FindNode(result.folder_id)->children[0].children.size(),
            50000u);
}

TEST_F(ShellBrowserImporterTest, UntitledEntriesAndDuplicatesAreAdded) {
  // The first entry has no title and gets its address as one. Both share the address of the user's
  // "Own", which shows that duplicates are dropped neither within the file nor against the
  // library.
  StartHtml(WriteHtml({Entry(u"", "https://own.example/"),
                       Entry(u"Own again", "https://own.example/")}));
  const ShellImportResult& result = Done();
  EXPECT_EQ(result.favorites, 2);
  // The import folder itself is not counted.
  EXPECT_EQ(result.folders, 0);
  EXPECT_EQ(Describe(result.folder_id),
            "Imported Bookmarks[https://own.example/,Own again]");
}

TEST_F(ShellBrowserImporterTest, BrowserRootsAreNotCountedAndHistoryIsSliced) {
  WriteChrome({Entry(u"A", "https://a.example/"),
               Folder(u"Sub", {Entry(u"B", "https://b.example/")})},
              2500);
  StartChrome(true, true);
  const ShellImportResult& result = Done();
  EXPECT_EQ(result.favorites, 2);
  // "Sub" counts, the bookmark bar does not.
  EXPECT_EQ(result.folders, 1);
  EXPECT_EQ(result.history, 2500);
  EXPECT_EQ(result.folder_name, u"Imported from Chrome");
  std::vector<int32_t> history_done;
  for (const ShellImportProgress& progress : observer_.progresses) {
    history_done.push_back(progress.history_done);
  }
  // The start, the start of writing and the single favorites slice all report 0 history rows. The
  // 2500 rows then go in slices of 1000, 1000 and 500.
  EXPECT_EQ(history_done, (std::vector<int32_t>{0, 0, 0, 1000, 2000, 2500}));
  EXPECT_EQ(observer_.progresses.back().history_total, 2500);
  const std::vector<history::VisitRow> visits = Visits();
  ASSERT_EQ(visits.size(), 2500u);
  for (const history::VisitRow& visit : visits) {
    // Visits from Chrome are stored under the Firefox source value, while those from Safari get
    // Safari's own. ASSERT stops at the first mismatch instead of printing up to 2500.
    ASSERT_EQ(visit.source, history::SOURCE_FIREFOX_IMPORTED);
  }
}

TEST_F(ShellBrowserImporterTest, SafariHistoryCarriesTheSafariSource) {
  ASSERT_TRUE(tree_->AddSafari(true, false));
  ASSERT_TRUE(tree_->WriteSafariHistory(History(3, base::Time::Now())));
  importer()->Start(profile_.get(), kSafari, std::string(), base::FilePath(),
                    false, true, "sp_a", u"Safari");
  const ShellImportResult& result = Done();
  ASSERT_TRUE(result.message.empty()) << base::UTF16ToUTF8(result.message);
  EXPECT_EQ(result.history, 3);
  const std::vector<history::VisitRow> visits = Visits();
  ASSERT_EQ(visits.size(), 3u);
  EXPECT_EQ(visits[0].source, history::SOURCE_SAFARI_IMPORTED);
}

// The label is cut at its first opening parenthesis, ASCII or full-width. "Chrome（Work (2)）" shows
// why the first one counts: cutting at the last would leave "Chrome（Work". A label without one is
// used whole.
TEST_F(ShellBrowserImporterTest, FolderNamesAreCutAtTheProfileName) {
  const struct {
    const char16_t* label;
    const char* locale;
    const char16_t* name;
  } cases[] = {
      {u"Chrome (Work)", "en-US", u"Imported from Chrome"},
      {u"Chrome (Work)", "zh-CN", u"从 Chrome 导入"},
      {u"Chrome（工作）", "zh-CN", u"从 Chrome 导入"},
      {u"Chrome（Work (2)）", "en-US", u"Imported from Chrome"},
      {u"Chrome", "en-US", u"Imported from Chrome"},
  };
  WriteChrome({Entry(u"A", "https://a.example/")}, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(base::UTF16ToUTF8(c.label));
    // Set before Start, since the folder name follows the UI language and not the style of the
    // label's parentheses.
    locale_.Use(c.locale);
    importer()->Start(profile_.get(), kChrome, "Default", base::FilePath(),
                      true, false, "sp_b", c.label);
    const ShellImportResult& result = Done();
    EXPECT_EQ(result.folder_name, c.name);
    // The folders of all the cases pile up in "sp_b", some under equal names, so each is looked up
    // by its id.
    EXPECT_EQ(library_->FindNode(result.folder_id)->title, c.name);
  }
}

TEST_F(ShellBrowserImporterTest, HistoryOnlyMakesNoFolder) {
  WriteChrome(
      {Entry(u"A", "https://a.example/"), Entry(u"Bad", "javascript:alert(1)")},
      5);
  StartChrome(false, true);
  const ShellImportResult& result = Done();
  EXPECT_EQ(result.favorites, 0);
  EXPECT_EQ(result.history, 5);
  EXPECT_TRUE(result.folder_id.empty());
  // The javascript: bookmark is not reported as skipped, because favorites were not asked for.
  EXPECT_TRUE(result.skipped.empty());
  EXPECT_EQ(library_->GetSpaceNodes("sp_a").size(), 1u);
  EXPECT_EQ(observer_.library_changes, 0);
  // An import of history alone is still recorded, with a count of 0.
  EXPECT_EQ(*LastImport().FindInt("bookmarks"), 0);
  // The record keeps the full label, profile name included, unlike the folder name.
  EXPECT_EQ(*LastImport().FindString("source"), "Chrome (Work)");
}

TEST_F(ShellBrowserImporterTest, AnHtmlFileImportsNoHistory) {
  // History is asked for, and the request is ignored rather than refused: the favorite still
  // arrives.
  StartHtml(WriteHtml({Entry(u"A", "https://a.example/")}), true);
  const ShellImportResult& result = Done();
  EXPECT_EQ(result.favorites, 1);
  EXPECT_EQ(result.history, 0);
  EXPECT_TRUE(Visits().empty());
}

TEST_F(ShellBrowserImporterTest, PreconditionsThatFailChangeNothing) {
  const base::FilePath html = WriteHtml({Entry(u"A", "https://a.example/")});
  const struct {
    const char* name;
    bool with_profile;
    int32_t kind;
    bool favorites;
    bool history;
    std::string space;
  } cases[] = {
      {"no profile", false, kHtml, true, true, "sp_a"},
      {"nothing asked for", true, kHtml, false, false, "sp_a"},
      {"unknown space", true, kHtml, true, false, "sp_gone"},
      {"empty space id", true, kHtml, true, false, ""},
      {"kind 5", true, 5, true, false, "sp_a"},
      {"kind -1", true, -1, true, false, "sp_a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    importer()->Start(c.with_profile ? profile_.get() : nullptr, c.kind, "",
                      html, c.favorites, c.history, c.space, u"x");
    // Checked before the tasks run and again after, so a refused Start neither shows progress nor
    // leaves work behind that would produce a result later.
    EXPECT_FALSE(importer()->progress());
    env_.RunUntilIdle();
    EXPECT_FALSE(importer()->result());
  }
  EXPECT_TRUE(observer_.progresses.empty());
  // A second start while one runs does nothing.
  StartHtml(html);
  importer()->Start(profile_.get(), kHtml, "", html, true, false, "sp_b",
                    u"other");
  EXPECT_EQ(Done().space_id, "sp_a");
  EXPECT_EQ(observer_.results.size(), 1u);
  EXPECT_TRUE(library_->GetSpaceNodes("sp_b").empty());
}

TEST_F(ShellBrowserImporterTest, AReadingErrorWritesNothing) {
  // The path does not exist, so ReadHtmlBookmarkFile fills in the message and the detail, and the
  // import ends before a folder is made.
  StartHtml(temp_dir_.GetPath().Append("missing.html"));
  const ShellImportResult& result = Done();
  EXPECT_FALSE(result.message.empty());
  EXPECT_FALSE(result.detail.empty());
  EXPECT_TRUE(result.folder_id.empty());
  EXPECT_EQ(observer_.library_changes, 0);
  EXPECT_TRUE(LastImport().empty());
}

TEST_F(ShellBrowserImporterTest, TheSpaceGoneBeforeWritingIsNotReady) {
  StartHtml(WriteHtml({Entry(u"A", "https://a.example/")}), false, "sp_b");
  // "sp_b" still exists when Start checks it. No task has run since, so the space disappears
  // before the first write.
  library_->RemoveSpace("sp_b");
  const ShellImportResult& result = Done();
  EXPECT_EQ(result.message,
            u"Favorites are not ready yet; nothing was imported.");
  EXPECT_EQ(result.favorites, 0);
  EXPECT_TRUE(result.folder_id.empty());
  EXPECT_TRUE(LastImport().empty());
}

TEST_F(ShellBrowserImporterTest, CancelInEachState) {
  const base::FilePath html = WriteHtml(Tree(9, 49));
  {
    SCOPED_TRACE("while reading");
    StartHtml(html);
    // No task has run yet, so the cancel arrives before anything is written.
    importer()->Cancel();
    const ShellImportResult& result = Done();
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.favorites, 0);
    EXPECT_TRUE(result.folder_id.empty());
    EXPECT_EQ(library_->GetSpaceNodes("sp_a").size(), 1u);
    EXPECT_TRUE(LastImport().empty());
  }
  {
    SCOPED_TRACE("writing favorites");
    observer_.on_progress = [&](const ShellImportProgress& progress) {
      // The first report above 0 follows the first slice, so the cancel leaves 4 folders with 196
      // favorites in place.
      if (progress.favorites_done > 0) {
        importer()->Cancel();
      }
    };
    StartHtml(html);
    // A copy, because folder_id is still needed after UndoImport.
    const ShellImportResult result = Done();
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.favorites, 196);
    ASSERT_FALSE(result.folder_id.empty());
    EXPECT_EQ(library_->FindNode(result.folder_id)->children.size(), 4u);
    importer()->UndoImport();
    EXPECT_FALSE(library_->FindNode(result.folder_id));
    EXPECT_TRUE(importer()->result()->undone);
  }
  {
    SCOPED_TRACE("writing history");
    WriteChrome({}, 2500);
    // Replaces the hook of the block above, which would otherwise still be in force.
    observer_.on_progress = [&](const ShellImportProgress& progress) {
      if (progress.history_done > 0) {
        importer()->Cancel();
      }
    };
    StartChrome(false, true);
    const ShellImportResult& result = Done();
    EXPECT_TRUE(result.cancelled);
    // The first slice of 1000 rows was already written and stays in the history.
    EXPECT_EQ(result.history, 1000);
    EXPECT_EQ(Visits().size(), 1000u);
  }
  // Cancel, undo and dismiss while idle or finished change nothing more.
  importer()->Cancel();
  importer()->UndoImport();
  // The last import brought only history and made no folder, so there is nothing to undo and the
  // flag stays false.
  EXPECT_FALSE(importer()->result()->undone);
  importer()->DismissResult();
  EXPECT_FALSE(importer()->result());
}

TEST_F(ShellBrowserImporterTest, RemovingTheSpaceMidImportEndsItAsCancelled) {
  observer_.on_progress = [&](const ShellImportProgress& progress) {
    // Later reports also have a count above 0, so the lookup keeps the space from being removed
    // twice.
    if (progress.favorites_done > 0 && library_->FindSpace("sp_b")) {
      library_->RemoveSpace("sp_b");
    }
  };
  StartHtml(WriteHtml(Tree(9, 49)), false, "sp_b");
  const ShellImportResult& result = Done();
  // Once a slice has been written, losing the space counts as a cancel; losing it earlier ends
  // with an error message instead.
  EXPECT_TRUE(result.cancelled);
  EXPECT_EQ(result.favorites, 196);
  // The result still names the space although the space no longer exists.
  EXPECT_EQ(result.space_name, u"Beta");
  EXPECT_EQ(library_->GetSpaceNodes("sp_a").size(), 1u);
}

TEST_F(ShellBrowserImporterTest, RemovingTheFolderEndsTheImportAsCancelled) {
  observer_.on_progress = [&](const ShellImportProgress& progress) {
    // back() is the import folder, which was appended after "Own". Removing a second time would
    // take the user's favorite, and the final size check would fail.
    if (progress.favorites_done > 0 && importer()->progress()) {
      library_->RemoveNode(library_->GetSpaceNodes("sp_a").back().id);
    }
  };
  StartHtml(WriteHtml(Tree(9, 49)));
  const ShellImportResult& result = Done();
  EXPECT_TRUE(result.cancelled);
  EXPECT_EQ(result.favorites, 196);
  EXPECT_EQ(library_->GetSpaceNodes("sp_a").size(), 1u);
}

TEST_F(ShellBrowserImporterTest, TheRestFollowsTheFolderToAnotherSpace) {
  bool moved_once = false;
  observer_.on_progress = [&](const ShellImportProgress& progress) {
    // Without the flag, the next report would move whatever is then last in "sp_a", which is the
    // user's own favorite.
    if (progress.favorites_done > 0 && !moved_once) {
      moved_once = true;
      ASSERT_TRUE(library_->MoveNodeToSpace(
          library_->GetSpaceNodes("sp_a").back().id, "sp_b"));
    }
  };
  StartHtml(WriteHtml(Tree(9, 49)));
  const ShellImportResult& result = Done();
  EXPECT_FALSE(result.cancelled);
  EXPECT_EQ(result.favorites, 441);
  EXPECT_EQ(library_->GetSpaceNodes("sp_a").size(), 1u);
  const std::vector<LibraryNode>& moved = library_->GetSpaceNodes("sp_b");
  ASSERT_EQ(moved.size(), 1u);
  // The folder keeps its id when it moves, and the remaining slices land in it at its new place.
  EXPECT_EQ(moved[0].id, result.folder_id);
  ASSERT_EQ(moved[0].children.size(), 9u);
  EXPECT_EQ(moved[0].children[8].children.size(), 49u);
}

TEST_F(ShellBrowserImporterTest, UndoTwiceRemovesOnceAndNotifiesOnce) {
  StartHtml(WriteHtml(Tree(2, 3)));
  const std::string folder = Done().folder_id;
  importer()->UndoImport();
  importer()->UndoImport();
  EXPECT_FALSE(library_->FindNode(folder));
  // One result from the import and one from the first undo; the second undo sends none.
  ASSERT_EQ(observer_.results.size(), 2u);
  EXPECT_TRUE(observer_.results[1].undone);
  // Imported history stays and so does the record of the import.
  EXPECT_EQ(*LastImport().FindInt("bookmarks"), 6);
  // Nothing to undo while an import runs.
  StartHtml(WriteHtml(Tree(1, 1)));
  importer()->UndoImport();
  EXPECT_TRUE(importer()->progress());
  // Lets the running import finish before the fixture is taken down.
  env_.RunUntilIdle();
}

TEST_F(ShellBrowserImporterTest, UndoKeepsWhatTheUserPutIntoTheFolder) {
  StartHtml(WriteHtml(Tree(2, 2)));
  const ShellImportResult result = Done();
  const LibraryNode* folder = library_->FindNode(result.folder_id);
  ASSERT_TRUE(folder);
  // Ids are copied out because the moves and the undo below change the tree, after which pointers
  // into it may no longer hold.
  const std::string f0 = folder->children[0].id;
  const std::string f1 = folder->children[1].id;
  // The user's own favorite moves into the first imported folder, and a
  // new one goes straight into the import folder.
  ASSERT_GE(library_->MoveNode("en_own", f0, -1), 0);
  library_->AddEntry("sp_a", u"Mine", GURL("https://mine.example/"),
                     result.folder_id, -1);
  EXPECT_EQ(Describe(result.folder_id),
            "Imported Bookmarks[F0[E0,E1,Own],F1[E1000,E1001],Mine]");
  importer()->UndoImport();
  EXPECT_TRUE(importer()->result()->undone);
  // Undo takes out the imported favorites, then the imported folders left empty. F1 goes, F0 stays
  // because it holds "Own", and the import folder stays because it holds F0 and "Mine".
  EXPECT_EQ(Describe(result.folder_id), "Imported Bookmarks[F0[Own],Mine]");
  EXPECT_FALSE(library_->FindNode(f1));
  // Another undo does nothing.
  importer()->UndoImport();
  EXPECT_EQ(Describe(result.folder_id), "Imported Bookmarks[F0[Own],Mine]");
}

TEST_F(ShellBrowserImporterTest, TheProfileGoneEndsTheHistory) {
  WriteChrome({Entry(u"A", "https://a.example/")}, 2500);
  observer_.on_progress = [&](const ShellImportProgress& progress) {
    // The check on profile_ covers reports that arrive after the profile has been destroyed.
    if (progress.history_done > 0 && profile_) {
      profile_.reset();
    }
  };
  StartChrome(true, true);
  const ShellImportResult& result = Done();
  // Losing the profile is not a cancel, unlike losing the space or the folder. The favorite and
  // the first 1000 rows still count.
  EXPECT_FALSE(result.cancelled);
  EXPECT_EQ(result.favorites, 1);
  EXPECT_EQ(result.history, 1000);
}

}  // namespace
}  // namespace halvex

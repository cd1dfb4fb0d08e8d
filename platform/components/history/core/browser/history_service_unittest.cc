/*
 * Runs a real HistoryService on a database file in a temporary folder and checks what its queries
 * return and what its observers are told. The fixture makes the service under a mock clock;
 * helpers add pages and wait on a future, so a callback query reads like a plain call. Notices to
 * observers arrive through posted tasks, so tests drain the task environment before they look at a
 * recorder. Tests that reopen, damage or replace the file first destroy the service and drain its
 * tasks, so that two services don't work on the file at once. A second fixture adds tabs,
 * redirects, referrers and transitions for the annotated visit queries.
 */
#include "components/history/core/browser/history_service.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "components/history/core/browser/history_service_observer.h"
#include "gtest/gtest.h"
#include "sql/database.h"

namespace history {
namespace {

// Keeps a copy of each deletion notice in order of arrival, so a test can tie the notice at an
// index to the step that caused it.
class DeletionRecorder : public HistoryServiceObserver {
 public:
  void OnHistoryDeletions(HistoryService* service,
                          const DeletionInfo& info) override {
    deletions.push_back(info);
  }
  // Leaves the observer list during the notice itself, so a test may reset the service while the
  // recorder is still registered.
  void HistoryServiceBeingDeleted(HistoryService* service) override {
    ++being_deleted;
    service->RemoveObserver(this);
  }
  std::vector<DeletionInfo> deletions;
  // A count rather than a flag, so that a second notice for one service would show.
  int being_deleted = 0;
};

class HistoryServiceTest : public testing::Test {
 protected:
  // The folder has to exist before the service is given its path. The recorder is added to this
  // first service only: a test that replaces service_ has to add it again if it still wants
  // notices.
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    service_ = std::make_unique<HistoryService>(temp_dir_.GetPath());
    service_->AddObserver(&recorder_);
  }
  // The service goes first, while recorder_ can still take its last notice. Draining then lets the
  // work it left behind finish before the folder is deleted.
  void TearDown() override {
    service_.reset();
    task_environment_.RunUntilIdle();
  }

  // A null time stands for the mock clock's present, so pages added back to back can share one
  // time. It returns without waiting for the page to be stored.
  void Add(const char* url,
           const std::u16string& title,
           bool typed = false,
           base::Time time = base::Time()) {
    HistoryAddPageArgs args;
    args.url = GURL(url);
    args.time = time.is_null() ? base::Time::Now() : time;
    args.title = title;
    args.typed = typed;
    service_->AddPage(args);
  }

  // Take() runs the task loop until the callback has delivered. Tests call this straight after
  // Add(), so they count on a query seeing the pages added before it.
  URLRows Matching(const std::u16string& text, size_t max = 10) {
    base::test::TestFuture<URLRows> rows;
    service_->QueryURLsMatching(text, max, rows.GetCallback());
    return rows.Take();
  }

  // The visits come oldest first, and the migration test reads them by index on that footing.
  std::vector<VisitRow> AllVisits() {
    base::test::TestFuture<std::vector<VisitRow>> visits;
    service_->QueryAllVisits(visits.GetCallback());
    return visits.Take();
  }

  // Declared first so that it is built before, and destroyed after, the members whose work runs as
  // tasks on it.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  base::ScopedTempDir temp_dir_;
  std::unique_ptr<HistoryService> service_;
  // Declared after service_ and so destroyed before it. The service would be left with a dangling
  // observer if TearDown() did not reset it earlier.
  DeletionRecorder recorder_;
};

// Two visits to one address fold into one row: visit count 2, typed count 1 because only the first
// was typed, and the later title in place of the earlier one.
TEST_F(HistoryServiceTest, CountsVisitsTypedVisitsAndTitles) {
  Add("https://a.example/", u"First title", /*typed=*/true);
  Add("https://a.example/", u"Alpha page");
  Add("https://b.example/", u"Beta");
  // The word is in both addresses and in neither title, so the address alone has to match.
  URLRows rows = Matching(u"example");
  ASSERT_EQ(2u, rows.size());
  // The most typed first.
  EXPECT_EQ(GURL("https://a.example/"), rows[0].url());
  EXPECT_EQ(u"Alpha page", rows[0].title());
  EXPECT_EQ(2, rows[0].visit_count());
  EXPECT_EQ(1, rows[0].typed_count());
  EXPECT_EQ(0, rows[1].typed_count());
}

TEST_F(HistoryServiceTest, RedirectsAreVisitsToo) {
  HistoryAddPageArgs args;
  args.url = GURL("https://e.example/final");
  args.time = base::Time::Now();
  // The chain includes the final address as its last entry. Two entries make two visits; the
  // page's own address does not add a third.
  args.redirects = {GURL("https://e.example/start"), args.url};
  service_->AddPage(args);
  EXPECT_EQ(2u, AllVisits().size());
}

TEST_F(HistoryServiceTest, ImportedPagesKeepTheirCountsTitleAndSource) {
  Add("https://a.example/", u"Kept title");
  const base::Time before = base::Time::Now() - base::Days(3);
  URLRow known(GURL("https://a.example/"));
  // Added to the one visit already kept: 1 + 4 gives the 5 expected below.
  known.visit_count_ = 4;
  known.last_visit_ = before;
  URLRow fresh(GURL("https://b.example/"));
  fresh.title_ = u"Imported";
  fresh.visit_count_ = 7;
  fresh.last_visit_ = before;
  // Placed between the two good rows, so the result also shows that a row which can't be kept
  // doesn't stop the one after it.
  URLRow invalid{GURL("not a url")};
  invalid.visit_count_ = 2;
  service_->AddPagesWithDetails({known, invalid, fresh},
                                SOURCE_SAFARI_IMPORTED);
  const URLRows rows = Matching(u"example");
  ASSERT_EQ(2u, rows.size());
  // Told apart by address, because the order of the two rows is not under test here.
  for (const URLRow& row : rows) {
    if (row.url() == GURL("https://a.example/")) {
      // An empty title leaves the kept one; the later visit stays last.
      EXPECT_EQ(u"Kept title", row.title());
      EXPECT_EQ(5, row.visit_count());
      EXPECT_GT(row.last_visit(), before);
    } else {
      EXPECT_EQ(u"Imported", row.title());
      EXPECT_EQ(7, row.visit_count());
      EXPECT_EQ(0, row.typed_count());
      EXPECT_EQ(before, row.last_visit());
    }
  }
  const std::vector<VisitRow> visits = AllVisits();
  // One browsed visit and one for each valid imported row. The imported counts of 4 and 7 raise
  // the rows' totals but don't create that many visits.
  ASSERT_EQ(3u, visits.size());
  int imported = 0;
  for (const VisitRow& visit : visits) {
    imported += visit.source == SOURCE_SAFARI_IMPORTED;
  }
  EXPECT_EQ(2, imported);
}

TEST_F(HistoryServiceTest, MatchesEveryWordInAddressOrTitleLiterally) {
  Add("https://shop.example/cart", u"Your 100% cart");
  Add("https://news.example/", u"Daily_news");
  Add("https://other.example/", u"Dailyxnews");
  EXPECT_EQ(1u, Matching(u"shop cart").size());
  // Neither case nor the order of the words matters.
  EXPECT_EQ(1u, Matching(u"CART your").size());
  // Both words occur in history, but on different pages; one page has to hold them all.
  EXPECT_EQ(0u, Matching(u"shop daily").size());
  // LIKE wildcards are ordinary characters in the text.
  EXPECT_EQ(1u, Matching(u"100%").size());
  // Taken as a pattern, this would find "100%": a 1, anything, then a 0.
  EXPECT_EQ(0u, Matching(u"1%0").size());
  // As a pattern the underscore would stand for any character and also find "Dailyxnews", giving
  // 2.
  EXPECT_EQ(1u, Matching(u"y_n").size());
  // Blanks hold no word to look for, and that finds nothing rather than everything.
  EXPECT_EQ(0u, Matching(u"   ").size());
  // All three pages match, so the 1 comes from the limit.
  EXPECT_EQ(1u, Matching(u"example", 1).size());
}

TEST_F(HistoryServiceTest, DeletionsTellObserversWhatWent) {
  // Puts `old`, five days back from here, later than the making of the service.
  task_environment_.AdvanceClock(base::Days(10));
  const base::Time old = base::Time::Now() - base::Days(5);
  Add("https://old.example/", u"Old", false, old);
  // One old visit and one new, so the expiry below takes a visit from this address without taking
  // the address.
  Add("https://both.example/", u"Both", false, old);
  Add("https://both.example/", u"Both");
  Add("https://new.example/", u"New");
  Add("https://gone.example/", u"Gone");

  // The second address was never visited. It causes no error and is missing from the notice, which
  // lists what was really deleted and not what was asked for.
  service_->DeleteURLs(
      {GURL("https://gone.example/"), GURL("https://never.example/")});
  task_environment_.RunUntilIdle();
  ASSERT_EQ(1u, recorder_.deletions.size());
  EXPECT_FALSE(recorder_.deletions[0].time_range().IsValid());
  ASSERT_EQ(1u, recorder_.deletions[0].deleted_rows().size());
  EXPECT_EQ(GURL("https://gone.example/"),
            recorder_.deletions[0].deleted_rows()[0].url());

  // The cut-off is one day back: the visits of five days ago go, today's stay.
  service_->ExpireHistoryBefore(base::Time::Now() - base::Days(1));
  task_environment_.RunUntilIdle();
  ASSERT_EQ(2u, recorder_.deletions.size());
  EXPECT_TRUE(recorder_.deletions[1].is_from_expiration());
  // Only the address left without visits went.
  ASSERT_EQ(1u, recorder_.deletions[1].deleted_rows().size());
  EXPECT_EQ(GURL("https://old.example/"),
            recorder_.deletions[1].deleted_rows()[0].url());
  URLRows both = Matching(u"both");
  ASSERT_EQ(1u, both.size());
  // Down from 2, so expiry lowers the count of an address that it keeps.
  EXPECT_EQ(1, both[0].visit_count());

  // A bounded range is valid, unlike that of a deletion by address, yet it is not all history. The
  // visits that outlived the expiry are expected to fall in it, so none are left.
  service_->DeleteHistoryBetween(base::Time::Now() - base::Hours(1),
                                 base::Time::Now());
  task_environment_.RunUntilIdle();
  ASSERT_EQ(3u, recorder_.deletions.size());
  EXPECT_TRUE(recorder_.deletions[2].time_range().IsValid());
  EXPECT_FALSE(recorder_.deletions[2].IsAllHistory());
  EXPECT_TRUE(AllVisits().empty());

  // The range deletion emptied history, so a page is added to give the full deletion something to
  // remove.
  Add("https://again.example/", u"Again");
  service_->DeleteAllHistory();
  task_environment_.RunUntilIdle();
  ASSERT_EQ(4u, recorder_.deletions.size());
  EXPECT_TRUE(recorder_.deletions[3].IsAllHistory());
  EXPECT_TRUE(Matching(u"again").empty());
}

TEST_F(HistoryServiceTest, KeptInTheFileAcrossServices) {
  Add("https://kept.example/", u"Kept", true);
  // Destroying the service has to tell the recorder at once, before any task runs: the count is
  // checked on the next line.
  service_.reset();
  EXPECT_EQ(1, recorder_.being_deleted);
  // The first service's remaining work has to end before a second one opens the same file.
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(base::PathExists(temp_dir_.GetPath().Append(kHistoryFilename)));
  service_ = std::make_unique<HistoryService>(temp_dir_.GetPath());
  URLRows rows = Matching(u"kept");
  ASSERT_EQ(1u, rows.size());
  EXPECT_EQ(1, rows[0].typed_count());
}

// Whatever stands where the file should be is moved aside whole, named in
// one error line, and history starts afresh beside it.
TEST_F(HistoryServiceTest, AnUnusableFileIsSetAsideAndANewOneStarted) {
  // The fixture's service has to let go of the file, since this test puts its own content at that
  // path.
  service_.reset();
  task_environment_.RunUntilIdle();
  const base::FilePath file = temp_dir_.GetPath().Append(kHistoryFilename);
  // A real database cut short.
  {
    // A second service, used only to make a genuine database whose bytes can then be cut.
    HistoryService full(temp_dir_.GetPath());
    HistoryAddPageArgs args;
    args.url = GURL("https://full.example/");
    args.time = base::Time::Now();
    full.AddPage(args);
    base::RunLoop flushed;
    // Waits until the page has been written, so that the bytes read below come from a database
    // with content.
    full.FlushForTesting(flushed.QuitClosure());
    flushed.Run();
  }
  task_environment_.RunUntilIdle();
  std::string database;
  ASSERT_TRUE(base::ReadFileToString(file, &database));
  // Makes sure that the 150 bytes kept for the "truncated" case are really a cut and not the whole
  // file.
  ASSERT_GT(database.size(), 200u);
  ASSERT_TRUE(base::DeleteFile(file));

  // An empty `bytes` selects the folder case, here and again when the moved item is checked.
  struct Case {
    const char* name;
    std::string bytes;  // Empty: a folder stands there.
  } cases[] = {
      {"random bytes", std::string("\x7f\x01garbage, not a database\xff", 26)},
      {"truncated", database.substr(0, 150)},
      {"a folder", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.bytes.empty()) {
      ASSERT_TRUE(base::CreateDirectory(file));
      // Something inside the folder, to show that it is moved with its contents and not replaced
      // by an empty one.
      ASSERT_TRUE(base::WriteFile(file.Append("inside"), "kept"));
    } else {
      ASSERT_TRUE(base::WriteFile(file, c.bytes));
    }
    service_ = std::make_unique<HistoryService>(temp_dir_.GetPath());
    Add("https://a.example/", u"A");
    // Exactly the page just added: the new history works at once and takes nothing over from the
    // unusable file.
    ASSERT_EQ(1u, AllVisits().size());
    service_.reset();
    task_environment_.RunUntilIdle();

    // Directories are asked for too, because in the folder case the item set aside is itself a
    // folder. The search doesn't go into subfolders.
    base::FileEnumerator bad(
        temp_dir_.GetPath(), false,
        base::FileEnumerator::FILES | base::FileEnumerator::DIRECTORIES,
        "History.bad-*");
    const base::FilePath aside = bad.Next();
    ASSERT_FALSE(aside.empty());
    // Just one item per start. This holds for the later cases only because each pass deletes its
    // item at the end.
    EXPECT_TRUE(bad.Next().empty());
    if (c.bytes.empty()) {
      std::string inside;
      ASSERT_TRUE(base::ReadFileToString(aside.Append("inside"), &inside));
      EXPECT_EQ("kept", inside);
      ASSERT_TRUE(base::DeletePathRecursively(aside));
    } else {
      std::string kept;
      ASSERT_TRUE(base::ReadFileToString(aside, &kept));
      // Compared byte for byte, so setting a file aside must not alter it.
      EXPECT_EQ(c.bytes, kept);
      ASSERT_TRUE(base::DeleteFile(aside));
    }
    // Clears the path of the fresh database, so the next case can put its own file or folder
    // there.
    ASSERT_TRUE(base::DeleteFile(file));
  }
}

// A file of the tables of before versions were kept opens with every row,
// and takes the new fields from then on.
TEST_F(HistoryServiceTest, AnOldFileIsMigratedWithItsRows) {
  service_.reset();
  task_environment_.RunUntilIdle();
  const base::FilePath file = temp_dir_.GetPath().Append(kHistoryFilename);
  // The file the fixture's service made goes; the old one takes its place.
  for (const char* suffix : {"", "-wal", "-shm"}) {
    // The two suffixes are SQLite's write-ahead log and shared memory files. Left behind, they
    // would sit beside a database they don't belong to. One that doesn't exist is no error, so the
    // result isn't checked.
    base::DeleteFile(base::FilePath(file.value() + suffix));
  }
  {
    // Scoped so that this connection is closed before the service opens the file.
    sql::Database db;
    ASSERT_TRUE(db.Open(file));
    // Visits here have only an id, an address and a time; they carry no source. The first address
    // has two visits and the second has one, matching their stored counts.
    ASSERT_TRUE(db.Execute(
        "CREATE TABLE urls(id INTEGER PRIMARY KEY, url LONGVARCHAR UNIQUE NOT"
        " NULL, title LONGVARCHAR NOT NULL DEFAULT '', visit_count INTEGER"
        " NOT NULL DEFAULT 0, typed_count INTEGER NOT NULL DEFAULT 0,"
        " last_visit_time INTEGER NOT NULL DEFAULT 0);"
        "CREATE TABLE visits(id INTEGER PRIMARY KEY, url INTEGER NOT NULL,"
        " visit_time INTEGER NOT NULL);"
        "INSERT INTO urls VALUES(1, 'https://old.example/', 'Old', 2, 1,"
        " 1700000000000000);"
        "INSERT INTO urls VALUES(2, 'https://older.example/', 'Older', 1, 0,"
        " 1600000000000000);"
        "INSERT INTO visits VALUES(1, 1, 1690000000000000);"
        "INSERT INTO visits VALUES(2, 1, 1700000000000000);"
        "INSERT INTO visits VALUES(3, 2, 1600000000000000);"));
  }
  service_ = std::make_unique<HistoryService>(temp_dir_.GetPath());
  std::vector<VisitRow> visits = AllVisits();
  ASSERT_EQ(3u, visits.size());
  // Visit 3 has the highest id but the earliest time, so its place at the front shows that the
  // order goes by time.
  EXPECT_EQ(GURL("https://older.example/"), visits[0].url);
  EXPECT_EQ(3, visits[0].visit_id);
  // The old table had no source to carry over, so a migrated visit reads as browsed.
  EXPECT_EQ(SOURCE_BROWSED, visits[0].source);
  // The dot matters: "old.example" is not part of "older.example", so one row is found.
  URLRows rows = Matching(u"old.example");
  ASSERT_EQ(1u, rows.size());
  EXPECT_EQ(u"Old", rows[0].title());
  EXPECT_EQ(2, rows[0].visit_count());

  HistoryAddPageArgs args;
  args.url = GURL("https://new.example/");
  args.time = base::Time::Now();
  // A source other than the default, so reading it back proves that the migrated table stores the
  // field.
  args.visit_source = SOURCE_SAFARI_IMPORTED;
  service_->AddPage(args);
  visits = AllVisits();
  ASSERT_EQ(4u, visits.size());
  EXPECT_EQ(SOURCE_SAFARI_IMPORTED, visits[3].source);
  service_.reset();
  task_environment_.RunUntilIdle();

  // Opened again, nothing is migrated twice and nothing is set aside.
  service_ = std::make_unique<HistoryService>(temp_dir_.GetPath());
  EXPECT_EQ(4u, AllVisits().size());
  base::FileEnumerator bad(temp_dir_.GetPath(), false,
                           base::FileEnumerator::FILES, "History.bad-*");
  EXPECT_TRUE(bad.Next().empty());
}

// Keeps copies of the row and the visit as they stood at each notice, so a later visit can't
// change what an earlier notice is seen to say.
class VisitRecorder : public HistoryServiceObserver {
 public:
  void OnURLVisited(HistoryService* service,
                    const URLRow& row,
                    const VisitRow& visit) override {
    visits.emplace_back(row, visit);
  }
  std::vector<std::pair<URLRow, VisitRow>> visits;
};

TEST_F(HistoryServiceTest, ObserversHearOfEachKeptVisit) {
  VisitRecorder recorder;
  // The recorder is local to the test while the service lives on into TearDown(), so it has to be
  // removed before the test returns.
  service_->AddObserver(&recorder);
  Add("https://seen.example/", u"Seen");
  Add("https://seen.example/", u"Seen again");
  task_environment_.RunUntilIdle();
  // An address history cannot keep is not reported.
  Add("not a url", u"");
  task_environment_.RunUntilIdle();
  ASSERT_EQ(2u, recorder.visits.size());
  EXPECT_EQ(GURL("https://seen.example/"), recorder.visits[1].first.url());
  EXPECT_EQ(u"Seen again", recorder.visits[1].first.title());
  // The row already includes the visit being reported: 2 at the second notice, not 1.
  EXPECT_EQ(2, recorder.visits[1].first.visit_count());
  EXPECT_NE(recorder.visits[0].second.visit_id,
            recorder.visits[1].second.visit_id);
  service_->RemoveObserver(&recorder);
}

TEST_F(HistoryServiceTest, QueryHistoryListsEachAddressOnceNewestFirst) {
  const base::Time start = base::Time::Now();
  // The first address is visited at seconds 0 and 2. Listed once, at its newest visit, it comes
  // between the pages of seconds 3 and 1.
  Add("https://a.example/", u"Alpha", false, start);
  Add("https://b.example/", u"Beta", false, start + base::Seconds(1));
  Add("https://a.example/", u"Alpha", false, start + base::Seconds(2));
  Add("https://c.example/", u"Gamma", false, start + base::Seconds(3));
  base::CancelableTaskTracker tracker;
  // `hosts` and `seconds` run in parallel, one entry for each expected result. A `max_count` of 0
  // sets no limit, as the first case shows by listing all three addresses. The "%" case finds
  // nothing because the sign is looked for as an ordinary character.
  struct Case {
    const char16_t* text;
    int max_count;
    std::vector<std::string> hosts;
    std::vector<int> seconds;
  } cases[] = {
      {u"", 0, {"c", "a", "b"}, {3, 2, 1}},
      {u"", 2, {"c", "a"}, {3, 2}},
      {u"alpha", 0, {"a"}, {2}},
      {u"%", 0, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(base::UTF16ToUTF8(c.text));
    QueryOptions options;
    options.max_count = c.max_count;
    base::test::TestFuture<QueryResults> future;
    service_->QueryHistory(c.text, options, future.GetCallback(), &tracker);
    QueryResults results = future.Take();
    ASSERT_EQ(c.hosts.size(), results.size());
    for (size_t i = 0; i < results.size(); ++i) {
      EXPECT_EQ("https://" + c.hosts[i] + ".example/", results[i].url().spec());
      EXPECT_EQ(start + base::Seconds(c.seconds[i]), results[i].visit_time());
    }
  }
}

TEST_F(HistoryServiceTest, ACancelledQueryNeverAnswers) {
  Add("https://a.example/", u"A");
  bool answered = false;
  auto tracker = std::make_unique<base::CancelableTaskTracker>();
  // Two queries share one flag and are cancelled in different ways: the second by its id, this one
  // by the destruction of its tracker. An answer from either would set the flag.
  service_->QueryHistory(
      u"", QueryOptions(),
      base::BindOnce([](bool* answered, QueryResults) { *answered = true; },
                     &answered),
      tracker.get());
  const base::CancelableTaskTracker::TaskId id = service_->QueryHistory(
      u"", QueryOptions(),
      base::BindOnce([](bool* answered, QueryResults) { *answered = true; },
                     &answered),
      tracker.get());
  tracker->TryCancel(id);
  // Destroying a tracker cancels what it still holds. This happens before any task has run, so
  // neither reply can have been delivered.
  tracker.reset();
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(answered);
}

// Annotated visits: what history pages list, with the referrer and opener
// of each redirect chain's first visit.
class AnnotatedVisitsTest : public HistoryServiceTest {
 protected:
  // The defaults describe a plain link click with no redirects, tab, referrer or opener, so each
  // test names only what matters to it. `context` stands for a tab; tests pass the address of a
  // local int merely to have distinct pointers.
  struct Page {
    const char* url;
    ui::PageTransition transition = ui::PAGE_TRANSITION_LINK;
    std::vector<GURL> redirects = {};
    ContextID context = nullptr;
    const char* referrer = "";
    std::optional<Opener> opener = std::nullopt;
  };

  // Drains after each page, so the visit is stored before the next page names it as its referrer
  // or opener.
  void AddAt(const Page& page, base::Time time) {
    HistoryAddPageArgs args;
    args.url = GURL(page.url);
    args.time = time;
    args.transition = page.transition;
    args.redirects = page.redirects;
    args.context_id = page.context;
    args.referrer = GURL(page.referrer);
    args.opener = page.opener;
    service_->AddPage(args);
    task_environment_.RunUntilIdle();
  }

  // Overrides the caller's duplicate policy, so repeated visits to an address are all returned.
  // The rest of the options, such as the range and the count, apply as given. Results are newest
  // first.
  std::vector<AnnotatedVisit> Annotated(QueryOptions options = {}) {
    options.duplicate_policy = QueryOptions::KEEP_ALL_DUPLICATES;
    base::test::TestFuture<std::vector<AnnotatedVisit>> visits;
    service_->GetAnnotatedVisits(options, true, false, visits.GetCallback(),
                                 &tracker_);
    return visits.Take();
  }

  base::CancelableTaskTracker tracker_;
};

TEST_F(AnnotatedVisitsTest, ListsTheEndOfEachChainWithItsStartsReferrer) {
  int tab_a = 0;
  int tab_b = 0;
  const base::Time t0 = base::Time::Now();
  AddAt({.url = "https://from.example/", .context = &tab_a}, t0);
  // Redirected twice, reached from the page before in the same tab.
  AddAt({.url = "https://end.example/",
         .redirects = {GURL("https://r1.example/"), GURL("https://r2.example/"),
                       GURL("https://end.example/")},
         .context = &tab_a,
         .referrer = "https://from.example/"},
        t0 + base::Seconds(1));
  // Opened in a new tab by the redirected page.
  AddAt({.url = "https://opened.example/",
         .context = &tab_b,
         .opener = Opener{&tab_a, 0, GURL("https://end.example/")}},
        t0 + base::Seconds(2));
  // The root visit a keyword search adds, and a frame: never listed.
  AddAt({.url = "https://kw.example/",
         .transition = ui::PAGE_TRANSITION_KEYWORD_GENERATED},
        t0 + base::Seconds(3));
  AddAt({.url = "https://frame.example/",
         .transition = ui::PAGE_TRANSITION_AUTO_SUBFRAME},
        t0 + base::Seconds(4));
  // The same address again: every visit is a row.
  AddAt({.url = "https://from.example/",
         .transition = ui::PageTransitionWithQualifier(
             ui::PAGE_TRANSITION_TYPED, ui::PAGE_TRANSITION_FROM_ADDRESS_BAR)},
        t0 + base::Seconds(5));

  const std::vector<AnnotatedVisit> visits = Annotated();
  // Six pages were added. Two are left out for their transitions and the redirected one shows only
  // its end, which leaves the pages of seconds 5, 2, 1 and 0 in that order.
  ASSERT_EQ(4u, visits.size());
  EXPECT_EQ(GURL("https://from.example/"), visits[0].url_row.url());
  EXPECT_EQ(GURL("https://opened.example/"), visits[1].url_row.url());
  EXPECT_EQ(GURL("https://end.example/"), visits[2].url_row.url());
  EXPECT_EQ(GURL("https://from.example/"), visits[3].url_row.url());
  // The typed visit keeps its qualifier beside the chain marks.
  EXPECT_TRUE(visits[0].visit_row.transition &
              ui::PAGE_TRANSITION_FROM_ADDRESS_BAR);
  EXPECT_TRUE(ui::PageTransitionCoreTypeIs(visits[0].visit_row.transition,
                                           ui::PAGE_TRANSITION_TYPED));
  // The chain's end names the visit before it; its start the page before.
  EXPECT_NE(visits[3].visit_row.visit_id, visits[2].visit_row.referring_visit);
  // The referrer belongs to r1, where the chain starts, and is reported on the row of the chain's
  // end.
  EXPECT_EQ(visits[3].visit_row.visit_id,
            visits[2].referring_visit_of_redirect_chain_start);
  // Zero stands for "no such visit".
  EXPECT_EQ(0, visits[2].opener_visit_of_redirect_chain_start);
  // The opener was given as a tab and an address, and resolves to the visit that ended the chain
  // in that tab.
  EXPECT_EQ(visits[2].visit_row.visit_id,
            visits[1].opener_visit_of_redirect_chain_start);
  // Being opened by a page doesn't make that page the referrer; the two are reported apart.
  EXPECT_EQ(0, visits[1].referring_visit_of_redirect_chain_start);
  EXPECT_EQ(0, visits[0].referring_visit_of_redirect_chain_start);

  // The frame's address is kept but hidden from QueryHistory.
  base::test::TestFuture<QueryResults> results;
  service_->QueryHistory(u"frame", QueryOptions(), results.GetCallback(),
                         &tracker_);
  EXPECT_TRUE(results.Take().empty());

  // A range and a count: [begin, end), newest first.
  QueryOptions options;
  // Seconds 1 to 4 are in range: the chain's end and the opened page count, the keyword and frame
  // visits don't. The typed visit at second 5 falls on the excluded end.
  options.begin_time = t0 + base::Seconds(1);
  options.end_time = t0 + base::Seconds(5);
  EXPECT_EQ(2u, Annotated(options).size());
  // The limit keeps the newest match, the page of second 2, and drops the chain's end at second 1.
  options.max_count = 1;
  const std::vector<AnnotatedVisit> one = Annotated(options);
  ASSERT_EQ(1u, one.size());
  EXPECT_EQ(GURL("https://opened.example/"), one[0].url_row.url());
}

TEST_F(AnnotatedVisitsTest, ExpiresOneVisitByAddressAndMicrosecond) {
  const base::Time t0 = base::Time::Now();
  AddAt({.url = "https://a.example/"}, t0);
  AddAt({.url = "https://a.example/"}, t0 + base::Microseconds(1));
  AddAt({.url = "https://b.example/"}, t0);
  ExpireHistoryArgs one;
  one.urls = {GURL("https://a.example/")};
  // The range [t0, t0 + 1 microsecond) holds a single instant. The other visit to this address
  // lies on the excluded end, and b.example, at the same instant, is spared by the address filter.
  one.begin_time = t0;
  one.end_time = t0 + base::Microseconds(1);
  base::test::TestFuture<void> done;
  service_->ExpireHistory({one}, done.GetCallback(), &tracker_);
  ASSERT_TRUE(done.Wait());
  const std::vector<AnnotatedVisit> left = Annotated();
  ASSERT_EQ(2u, left.size());
  EXPECT_EQ(GURL("https://a.example/"), left[0].url_row.url());
  EXPECT_EQ(t0 + base::Microseconds(1), left[0].visit_row.visit_time);
  EXPECT_EQ(1, left[0].url_row.visit_count());
  EXPECT_EQ(GURL("https://b.example/"), left[1].url_row.url());
  ASSERT_EQ(1u, recorder_.deletions.size());
  // A notice is sent although no address went: a.example still has a visit, so its row is not
  // listed as deleted.
  EXPECT_TRUE(recorder_.deletions[0].deleted_rows().empty());
}

TEST_F(AnnotatedVisitsTest, ExpiresBetweenHalfOpenAndTellsObservers) {
  const base::Time t0 = base::Time::Now();
  for (int i = 0; i < 4; ++i) {
    // Three visits to one address at seconds 0, 1 and 2, then one to another at second 3.
    AddAt({.url = i == 3 ? "https://keep.example/" : "https://gone.example/"},
          t0 + base::Seconds(i));
  }
  // The cases run in turn on the same history, so `left` is a running total and their order
  // matters: 4 stay, then the visit of second 0 goes and 3 stay, then those of seconds 1 and 2 go
  // and 1 stays.
  struct {
    std::set<GURL> urls;
    std::optional<std::string> app;
    int begin;
    int end;
    size_t left;
  } const kCases[] = {
      // Another app's history holds nothing.
      {{}, "some.app", 0, 10, 4},
      // The end is excluded.
      {{}, std::nullopt, 0, 1, 3},
      // Only the named address goes.
      {{GURL("https://gone.example/")}, std::nullopt, 0, 10, 1},
  };
  for (const auto& c : kCases) {
    base::test::TestFuture<void> done;
    service_->ExpireHistoryBetween(c.urls, c.app, t0 + base::Seconds(c.begin),
                                   t0 + base::Seconds(c.end), true,
                                   done.GetCallback(), &tracker_);
    ASSERT_TRUE(done.Wait());
    EXPECT_EQ(c.left, Annotated().size());
  }
  // One notice for each case, including the first, which deleted nothing.
  ASSERT_EQ(3u, recorder_.deletions.size());
  ASSERT_EQ(1u, recorder_.deletions[2].deleted_rows().size());
  EXPECT_EQ(GURL("https://gone.example/"),
            recorder_.deletions[2].deleted_rows()[0].url());
  // A cancelled expiry still deletes and tells the observers, but never
  // answers.
  bool answered = false;
  // No addresses, no app and null times on both sides set no bounds, so the one visit left is
  // deleted.
  const base::CancelableTaskTracker::TaskId id = service_->ExpireHistoryBetween(
      {}, std::nullopt, base::Time(), base::Time(), true,
      base::BindOnce([](bool* answered) { *answered = true; }, &answered),
      &tracker_);
  tracker_.TryCancel(id);
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(answered);
  EXPECT_TRUE(Annotated().empty());
  EXPECT_EQ(4u, recorder_.deletions.size());
}

// Flattens the notices into one list of titles, so a notice with several rows adds several
// entries.
class ModifiedRecorder : public HistoryServiceObserver {
 public:
  void OnURLsModified(HistoryService* service, const URLRows& rows) override {
    for (const URLRow& row : rows) {
      titles.push_back(row.title());
    }
  }
  std::vector<std::u16string> titles;
};

TEST_F(AnnotatedVisitsTest, ObserversHearOfChangedTitlesOnly) {
  ModifiedRecorder recorder;
  service_->AddObserver(&recorder);
  AddAt({.url = "https://t.example/"}, base::Time::Now());
  // Three calls but one notice: the first changes the title, the second sets the same one again,
  // and the third names an address that history doesn't have.
  service_->SetPageTitle(GURL("https://t.example/"), u"New");
  service_->SetPageTitle(GURL("https://t.example/"), u"New");
  service_->SetPageTitle(GURL("https://unknown.example/"), u"X");
  task_environment_.RunUntilIdle();
  EXPECT_EQ(std::vector<std::u16string>{u"New"}, recorder.titles);
  service_->RemoveObserver(&recorder);
}

TEST_F(AnnotatedVisitsTest, ARestartKeepsTransitionsAndChains) {
  int tab = 0;
  const base::Time t0 = base::Time::Now();
  AddAt({.url = "https://first.example/", .context = &tab}, t0);
  AddAt({.url = "https://second.example/",
         .transition = ui::PAGE_TRANSITION_RELOAD,
         .context = &tab,
         .referrer = "https://first.example/"},
        t0 + base::Seconds(1));
  // Removed by hand, so the recorder gets no notice of this service's end; it is then added to the
  // new service.
  service_->RemoveObserver(&recorder_);
  service_.reset();
  task_environment_.RunUntilIdle();
  service_ = std::make_unique<HistoryService>(temp_dir_.GetPath());
  service_->AddObserver(&recorder_);
  const std::vector<AnnotatedVisit> visits = Annotated();
  ASSERT_EQ(2u, visits.size());
  EXPECT_TRUE(ui::PageTransitionCoreTypeIs(visits[0].visit_row.transition,
                                           ui::PAGE_TRANSITION_RELOAD));
  // The link is an id stored with the visit, so it still has to point to the same visit after the
  // file is reopened.
  EXPECT_EQ(visits[1].visit_row.visit_id,
            visits[0].referring_visit_of_redirect_chain_start);
}

// The last visit to a host: over http and https pages of exactly that
// host, in the asked range, counting only visible visits when asked.
TEST_F(AnnotatedVisitsTest, LastVisitToAHostCountsItsOwnPages) {
  // The subdomain, the longer host name and the other port are all visited later than the pages
  // that should count, so matching any of them by mistake would give a later time than expected.
  // The frame is added last but dated second 4, so the answer has to follow visit times and not
  // the order of adding.
  const base::Time t0 = base::Time::Now();
  AddAt({"https://a.test/x"}, t0 + base::Seconds(1));
  AddAt({"http://a.test/"}, t0 + base::Seconds(2));
  AddAt({"https://sub.a.test/"}, t0 + base::Seconds(5));
  AddAt({"https://a.testing/"}, t0 + base::Seconds(6));
  AddAt({"https://a.test:8443/"}, t0 + base::Seconds(7));
  AddAt({"https://a.test/frame", ui::PAGE_TRANSITION_AUTO_SUBFRAME},
        t0 + base::Seconds(4));
  // A null time leaves that side of the range open; the begin is left open in every case.
  auto last = [&](const std::string& host, LastVisitKind kind,
                  base::Time end = base::Time()) {
    base::test::TestFuture<HistoryLastVisitResult> result;
    service_->GetLastVisitToHost(host, base::Time(), end, kind,
                                 result.GetCallback(), &tracker_);
    return result.Take();
  };
  // For a.test the visible answer is second 2, since the later frame doesn't count, and any visit
  // gives second 4. With the end at second 2 that visit is excluded and second 1 is left. A host
  // without visits is a success with a null time, while an empty host is a failure.
  struct Case {
    const char* host;
    LastVisitKind kind;
    base::Time end;
    bool success;
    base::Time expected;
  } cases[] = {
      {"a.test", LastVisitKind::kVisibleVisit, {}, true, t0 + base::Seconds(2)},
      {"a.test", LastVisitKind::kAnyVisit, {}, true, t0 + base::Seconds(4)},
      {"a.test", LastVisitKind::kAnyVisit, t0 + base::Seconds(2), true,
       t0 + base::Seconds(1)},
      {"b.test", LastVisitKind::kAnyVisit, {}, true, base::Time()},
      {"", LastVisitKind::kAnyVisit, {}, false, base::Time()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    const HistoryLastVisitResult result = last(c.host, c.kind, c.end);
    EXPECT_EQ(c.success, result.success);
    EXPECT_EQ(c.expected, result.last_visit);
  }
}

}  // namespace
}  // namespace history

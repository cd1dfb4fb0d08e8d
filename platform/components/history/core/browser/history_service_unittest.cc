#include "components/history/core/browser/history_service.h"

#include <memory>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "components/history/core/browser/history_service_observer.h"
#include "gtest/gtest.h"

namespace history {
namespace {

class DeletionRecorder : public HistoryServiceObserver {
 public:
  void OnHistoryDeletions(HistoryService* service,
                          const DeletionInfo& info) override {
    deletions.push_back(info);
  }
  void HistoryServiceBeingDeleted(HistoryService* service) override {
    ++being_deleted;
    service->RemoveObserver(this);
  }
  std::vector<DeletionInfo> deletions;
  int being_deleted = 0;
};

class HistoryServiceTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    service_ = std::make_unique<HistoryService>(temp_dir_.GetPath());
    service_->AddObserver(&recorder_);
  }
  void TearDown() override {
    service_.reset();
    task_environment_.RunUntilIdle();
  }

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

  URLRows Matching(const std::u16string& text, size_t max = 10) {
    base::test::TestFuture<URLRows> rows;
    service_->QueryURLsMatching(text, max, rows.GetCallback());
    return rows.Take();
  }

  std::vector<VisitRow> AllVisits() {
    base::test::TestFuture<std::vector<VisitRow>> visits;
    service_->QueryAllVisits(visits.GetCallback());
    return visits.Take();
  }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  base::ScopedTempDir temp_dir_;
  std::unique_ptr<HistoryService> service_;
  DeletionRecorder recorder_;
};

TEST_F(HistoryServiceTest, CountsVisitsTypedVisitsAndTitles) {
  Add("https://a.example/", u"First title", /*typed=*/true);
  Add("https://a.example/", u"Alpha page");
  Add("https://b.example/", u"Beta");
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
  args.redirects = {GURL("https://e.example/start"), args.url};
  service_->AddPage(args);
  EXPECT_EQ(2u, AllVisits().size());
}

TEST_F(HistoryServiceTest, MatchesEveryWordInAddressOrTitleLiterally) {
  Add("https://shop.example/cart", u"Your 100% cart");
  Add("https://news.example/", u"Daily_news");
  Add("https://other.example/", u"Dailyxnews");
  EXPECT_EQ(1u, Matching(u"shop cart").size());
  EXPECT_EQ(1u, Matching(u"CART your").size());
  EXPECT_EQ(0u, Matching(u"shop daily").size());
  // LIKE wildcards are ordinary characters in the text.
  EXPECT_EQ(1u, Matching(u"100%").size());
  EXPECT_EQ(0u, Matching(u"1%0").size());
  EXPECT_EQ(1u, Matching(u"y_n").size());
  EXPECT_EQ(0u, Matching(u"   ").size());
  EXPECT_EQ(1u, Matching(u"example", 1).size());
}

TEST_F(HistoryServiceTest, DeletionsTellObserversWhatWent) {
  task_environment_.AdvanceClock(base::Days(10));
  const base::Time old = base::Time::Now() - base::Days(5);
  Add("https://old.example/", u"Old", false, old);
  Add("https://both.example/", u"Both", false, old);
  Add("https://both.example/", u"Both");
  Add("https://new.example/", u"New");
  Add("https://gone.example/", u"Gone");

  service_->DeleteURLs(
      {GURL("https://gone.example/"), GURL("https://never.example/")});
  task_environment_.RunUntilIdle();
  ASSERT_EQ(1u, recorder_.deletions.size());
  EXPECT_FALSE(recorder_.deletions[0].time_range().IsValid());
  ASSERT_EQ(1u, recorder_.deletions[0].deleted_rows().size());
  EXPECT_EQ(GURL("https://gone.example/"),
            recorder_.deletions[0].deleted_rows()[0].url());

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
  EXPECT_EQ(1, both[0].visit_count());

  service_->DeleteHistoryBetween(base::Time::Now() - base::Hours(1),
                                 base::Time::Now());
  task_environment_.RunUntilIdle();
  ASSERT_EQ(3u, recorder_.deletions.size());
  EXPECT_TRUE(recorder_.deletions[2].time_range().IsValid());
  EXPECT_FALSE(recorder_.deletions[2].IsAllHistory());
  EXPECT_TRUE(AllVisits().empty());

  Add("https://again.example/", u"Again");
  service_->DeleteAllHistory();
  task_environment_.RunUntilIdle();
  ASSERT_EQ(4u, recorder_.deletions.size());
  EXPECT_TRUE(recorder_.deletions[3].IsAllHistory());
  EXPECT_TRUE(Matching(u"again").empty());
}

TEST_F(HistoryServiceTest, KeptInTheFileAcrossServices) {
  Add("https://kept.example/", u"Kept", true);
  service_.reset();
  EXPECT_EQ(1, recorder_.being_deleted);
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(base::PathExists(temp_dir_.GetPath().Append(kHistoryFilename)));
  service_ = std::make_unique<HistoryService>(temp_dir_.GetPath());
  URLRows rows = Matching(u"kept");
  ASSERT_EQ(1u, rows.size());
  EXPECT_EQ(1, rows[0].typed_count());
}

TEST_F(HistoryServiceTest, AnUnusableFileLeavesAnEmptyHistory) {
  service_.reset();
  task_environment_.RunUntilIdle();
  base::FilePath file = temp_dir_.GetPath().Append(kHistoryFilename);
  ASSERT_TRUE(base::WriteFile(file, "garbage, not a database"));
  service_ = std::make_unique<HistoryService>(temp_dir_.GetPath());
  Add("https://a.example/", u"A");
  EXPECT_TRUE(Matching(u"a").empty());
  EXPECT_TRUE(AllVisits().empty());
  service_->DeleteAllHistory();
  task_environment_.RunUntilIdle();
  // The file is left as it was.
  std::string contents;
  ASSERT_TRUE(base::ReadFileToString(file, &contents));
  EXPECT_EQ("garbage, not a database", contents);
}

}  // namespace
}  // namespace history

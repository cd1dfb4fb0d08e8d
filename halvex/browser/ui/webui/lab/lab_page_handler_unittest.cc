/*
 * Runs the handler against a real library model, loaded from a file in a temporary folder, and a
 * real history service. Requests go through the mojo remote as the page's would, and a recording
 * page at the other end keeps what is pushed. Because messages, history work and the library load
 * are asynchronous, the tests either wait on a future for a reply or drain the task environment
 * before they look at the pushes. Time is mocked, which lets them set the order of visits exactly.
 */
#include "halvex/browser/ui/webui/lab/lab_page_handler.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "components/history/core/browser/history_service.h"
#include "gtest/gtest.h"
#include "halvex/browser/library/library_files.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace halvex {
namespace {

// Two spaces; "sp_a" holds two favorites and a folder of three, and is
// bound to a library profile.
constexpr char kLibrary[] = R"({
  "schema_version": 2,
  "active_space": "sp_b",
  "profiles": [{"id": "pf_1", "name": "Work"}],
  "spaces": [
    {"id": "sp_a", "name": "Alpha", "profile": "Default",
     "profile_ref": "pf_1", "nodes": [
      {"id": "en_1", "type": "entry", "title": "One",
       "url": "https://one.example/"},
      {"id": "en_2", "type": "entry", "title": "Two",
       "url": "https://two.example/"},
      {"id": "fd_1", "type": "folder", "title": "F", "children": [
        {"id": "en_3", "type": "entry", "title": "3", "url": "https://3.example/"},
        {"id": "en_4", "type": "entry", "title": "4", "url": "https://4.example/"},
        {"id": "en_5", "type": "entry", "title": "5", "url": "https://5.example/"}
      ]}]},
    {"id": "sp_b", "name": "Beta", "profile": "Default", "nodes": []}
  ]
})";

// Keeps pushes in order of arrival, so tests can check both how many came and what each held.
// Replies to requests do not land here; they go to the caller's future.
class RecordingPage : public lab::mojom::Page {
 public:
  void OnLibraryChanged(lab::mojom::LibrarySummaryPtr summary) override {
    summaries.push_back(std::move(summary));
  }
  void OnVisitsChanged(std::vector<lab::mojom::VisitPtr> visits) override {
    pushes.push_back(std::move(visits));
  }
  std::vector<lab::mojom::LibrarySummaryPtr> summaries;
  std::vector<std::vector<lab::mojom::VisitPtr>> pushes;
};

class LabPageHandlerTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    const base::FilePath folder =
        temp_dir_.GetPath().Append(kLibraryFolderName);
    ASSERT_TRUE(base::CreateDirectory(folder));
    // The file has to be in place before the model is created over this folder, as the model reads
    // its spaces from it.
    ASSERT_TRUE(base::WriteFile(folder.Append(kLibraryFileName), kLibrary));
    library_ = LibraryModel::CreateForTesting(temp_dir_.GetPath());
    history_ = std::make_unique<history::HistoryService>();
  }
  void TearDown() override {
    // The handler goes first because it observes both the service and the model. The last drain
    // lets tasks they left behind finish while the temporary folder still exists.
    handler_.reset();
    history_.reset();
    library_.reset();
    env_.RunUntilIdle();
  }

  // Works like a page reload: the new handler starts with a remembered count and a test visit
  // counter of zero, while history, library and the pushes already recorded stay.
  void MakeHandler(bool with_history = true) {
    handler_.reset();
    // Both pipe ends must be unbound before they can be bound to new pipes below.
    page_receiver_.reset();
    remote_.reset();
    handler_ = std::make_unique<LabPageHandler>(
        base::FilePath("/profiles/Profile 3"),
        with_history ? history_.get() : nullptr, library_.get(),
        page_receiver_.BindNewPipeAndPassRemote(),
        remote_.BindNewPipeAndPassReceiver());
  }

  // Blocks until the reply has come back through the pipe. It also sets the handler's remembered
  // count, so calling it is how a test turns pushes on.
  std::vector<lab::mojom::VisitPtr> Recent(int32_t count) {
    base::test::TestFuture<std::vector<lab::mojom::VisitPtr>> visits;
    remote_->GetRecentVisits(count, visits.GetCallback());
    return visits.Take();
  }

  lab::mojom::LibrarySummaryPtr Library() {
    base::test::TestFuture<lab::mojom::LibrarySummaryPtr> summary;
    remote_->GetLibrary(summary.GetCallback());
    return summary.Take();
  }

  // Goes straight to the service, past the handler, with a time the caller picks. The visit is
  // stored later, so callers drain the environment or wait on a query before relying on it.
  void AddVisit(const std::string& url, base::Time time) {
    history::HistoryAddPageArgs args;
    args.url = GURL(url);
    args.time = time;
    history_->AddPage(args);
  }

  // Declared first and so destroyed last, since the members below need its task runners.
  base::test::TaskEnvironment env_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  base::ScopedTempDir temp_dir_;
  std::unique_ptr<LibraryModel> library_;
  std::unique_ptr<history::HistoryService> history_;
  RecordingPage page_;
  // Holds a pointer to page_, which therefore has to be declared before it.
  mojo::Receiver<lab::mojom::Page> page_receiver_{&page_};
  mojo::Remote<lab::mojom::PageHandler> remote_;
  std::unique_ptr<LabPageHandler> handler_;
};

TEST_F(LabPageHandlerTest, AboutNamesTheBuildAndTheProfileFolder) {
  MakeHandler();
  base::test::TestFuture<lab::mojom::AboutPtr> about;
  remote_->GetAbout(about.GetCallback());
  lab::mojom::AboutPtr got = about.Take();
  EXPECT_EQ("156.0.8078.114", got->chromium_version);
  EXPECT_EQ("mac", got->platform);
  EXPECT_EQ("Profile 3", got->profile_dir);
}

TEST_F(LabPageHandlerTest, LibrarySummaryBeforeAndAfterTheLoad) {
  MakeHandler();
  // Asked before the environment is drained, so the model has not loaded and the summary has no
  // spaces yet.
  lab::mojom::LibrarySummaryPtr before = Library();
  EXPECT_FALSE(before->loaded);
  EXPECT_TRUE(before->spaces.empty());

  env_.RunUntilIdle();
  // The load itself is pushed, though the page asked before it.
  ASSERT_FALSE(page_.summaries.empty());
  EXPECT_TRUE(page_.summaries.back()->loaded);
  lab::mojom::LibrarySummaryPtr after = Library();
  ASSERT_EQ(2u, after->spaces.size());
  EXPECT_EQ("sp_a", after->spaces[0]->id);
  EXPECT_EQ("Alpha", after->spaces[0]->name);
  EXPECT_EQ("Work", after->spaces[0]->profile_name);
  // Entries inside folders count and the folder itself does not: two at the top and three in "F"
  // make 5.
  EXPECT_EQ(5, after->spaces[0]->entry_count);
  EXPECT_FALSE(after->spaces[0]->active);
  // "sp_b" has no profile_ref, so its profile name stays empty even though its "profile" field is
  // set.
  EXPECT_EQ("", after->spaces[1]->profile_name);
  EXPECT_EQ(0, after->spaces[1]->entry_count);
  EXPECT_TRUE(after->spaces[1]->active);
}

TEST_F(LabPageHandlerTest, EveryLibraryChangeIsPushed) {
  MakeHandler();
  env_.RunUntilIdle();
  // The load has already pushed something, so the two changes are counted from here.
  const size_t before = page_.summaries.size();
  library_->RenameSpace("sp_b", u"Renamed");
  library_->RemoveNode("en_1");
  env_.RunUntilIdle();
  ASSERT_EQ(before + 2, page_.summaries.size());
  EXPECT_EQ("Renamed", page_.summaries[before]->spaces[1]->name);
  // Removing "en_1" takes the count of "sp_a" from 5 to 4. The push before it holds the rename,
  // which shows that the two changes were not merged into one.
  EXPECT_EQ(4, page_.summaries[before + 1]->spaces[0]->entry_count);
}

TEST_F(LabPageHandlerTest, CountsAreClampedAndZeroStopsPushes) {
  const base::Time start = base::Time::Now();
  // Sixty different addresses, one second apart, are more than the cap of 50, so a capped answer
  // cannot be mistaken for a complete one.
  for (int i = 0; i < 60; ++i) {
    AddVisit("https://v" + std::to_string(i) + ".example/",
             start + base::Seconds(i));
  }
  env_.RunUntilIdle();
  MakeHandler();
  const struct {
    int32_t asked;
    int32_t remembered;
    size_t answered;
  } kCases[] = {
      {-3, 0, 0},
      {0, 0, 0},
      {1, 1, 1},
      {80, 50, 50},
      {std::numeric_limits<int32_t>::min(), 0, 0},
      {std::numeric_limits<int32_t>::max(), 50, 50},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.asked);
    EXPECT_EQ(c.answered, Recent(c.asked).size());
    EXPECT_EQ(c.remembered, handler_->remembered_count());
    // Drops the push of the previous round, so that the check below sees this round's alone.
    page_.pushes.clear();
    // The visits above reach up to 59 seconds past the start. Two minutes on, the new visit is
    // later than all of them and has to come first in the push.
    env_.FastForwardBy(base::Minutes(2));
    AddVisit("https://more.example/", base::Time::Now());
    env_.RunUntilIdle();
    ASSERT_EQ(c.remembered ? 1u : 0u, page_.pushes.size());
    if (c.remembered) {
      EXPECT_EQ(static_cast<size_t>(c.remembered), page_.pushes[0].size());
      EXPECT_EQ("https://more.example/", page_.pushes[0][0]->url.spec());
    }
  }
}

TEST_F(LabPageHandlerTest, TestVisitsCountUpPerHandlerAndArePushed) {
  MakeHandler();
  // History is empty, but the request sets the remembered count to 10; without it the test visits
  // would be pushed nowhere.
  EXPECT_TRUE(Recent(10).empty());
  for (int n = 1; n <= 3; ++n) {
    // Gives each visit a later time than the one before, so the newest is at the front of the
    // list.
    env_.FastForwardBy(base::Seconds(1));
    remote_->AddTestVisit();
    env_.RunUntilIdle();
    ASSERT_EQ(static_cast<size_t>(n), page_.pushes.size());
    ASSERT_EQ(static_cast<size_t>(n), page_.pushes.back().size());
    const GURL first = page_.pushes.back()[0]->url;
    EXPECT_EQ("https", first.scheme());
    EXPECT_EQ("/lab/" + std::to_string(n), first.path());
  }
  // A reload makes a new handler: the counter starts again, and the same
  // address twice is listed once, with its later time.
  MakeHandler();
  // The three addresses were stored by the service, which outlives the handler that added them.
  EXPECT_EQ(3u, Recent(10).size());
  page_.pushes.clear();
  env_.FastForwardBy(base::Seconds(1));
  // The mocked clock stands still while the request is handled, so the visit's time can be
  // compared exactly.
  const double now = ToPageTime(base::Time::Now());
  remote_->AddTestVisit();
  env_.RunUntilIdle();
  ASSERT_EQ(1u, page_.pushes.size());
  // Three rows and not four, because the new handler's first address is /lab/1 again and moves to
  // the front.
  ASSERT_EQ(3u, page_.pushes[0].size());
  EXPECT_EQ("/lab/1", page_.pushes[0][0]->url.path());
  EXPECT_EQ(now, page_.pushes[0][0]->visit_time);
}

TEST_F(LabPageHandlerTest, DeletionsPushAFreshList) {
  AddVisit("https://a.example/", base::Time::Now());
  AddVisit("https://b.example/", base::Time::Now() + base::Seconds(1));
  env_.RunUntilIdle();
  MakeHandler();
  EXPECT_EQ(2u, Recent(5).size());
  // Deletes the newer of the two, leaving a list of one to be pushed.
  history_->DeleteURLs({GURL("https://b.example/")});
  env_.RunUntilIdle();
  ASSERT_EQ(1u, page_.pushes.size());
  ASSERT_EQ(1u, page_.pushes[0].size());
  EXPECT_EQ("https://a.example/", page_.pushes[0][0]->url.spec());
  // A title change alone pushes nothing.
  history_->SetPageTitle(GURL("https://a.example/"), u"A");
  env_.RunUntilIdle();
  EXPECT_EQ(1u, page_.pushes.size());
}

TEST_F(LabPageHandlerTest, WithoutHistoryNothingIsAskedOrAdded) {
  MakeHandler(/*with_history=*/false);
  EXPECT_TRUE(Recent(10).empty());
  // The count is stored before the missing history is noticed, so it is 10 although the answer was
  // empty.
  EXPECT_EQ(10, handler_->remembered_count());
  remote_->AddTestVisit();
  env_.RunUntilIdle();
  EXPECT_TRUE(page_.pushes.empty());
  base::test::TestFuture<std::vector<history::VisitRow>> all;
  // The fixture's service exists but was not given to the handler; asking it directly shows that
  // no visit was added.
  history_->QueryAllVisits(all.GetCallback());
  EXPECT_TRUE(all.Take().empty());
}

TEST_F(LabPageHandlerTest, NothingArrivesAfterTheHandlerOrTheServiceGoes) {
  MakeHandler();
  EXPECT_TRUE(Recent(10).empty());
  // A refresh in flight when the handler goes pushes nothing.
  AddVisit("https://a.example/", base::Time::Now());
  base::test::TestFuture<std::vector<history::VisitRow>> flushed;
  // Waiting for this query, queued behind the new visit, makes sure the visit is stored before the
  // handler is destroyed.
  history_->QueryAllVisits(flushed.GetCallback());
  ASSERT_EQ(1u, flushed.Take().size());
  handler_.reset();
  env_.RunUntilIdle();
  EXPECT_TRUE(page_.pushes.empty());

  // The history service going while observed: the handler lets go and
  // answers empty lists from then on.
  MakeHandler();
  EXPECT_EQ(1u, Recent(10).size());
  // Destroying the service notifies the handler, which drops its pointer; the two requests that
  // follow would otherwise reach a dead object.
  history_.reset();
  env_.RunUntilIdle();
  EXPECT_TRUE(Recent(10).empty());
  remote_->AddTestVisit();
  env_.RunUntilIdle();
  EXPECT_TRUE(page_.pushes.empty());
}

// Page times are milliseconds since the Unix epoch as a double: 1500 microseconds give 1.5, times
// before the epoch are negative, and the two extreme times become infinities.
TEST(LabPageTimeTest, TimesAsPagesReceiveThem) {
  const struct {
    base::Time time;
    double expected;
  } kCases[] = {
      {base::Time::UnixEpoch(), 0},
      {base::Time::UnixEpoch() + base::Microseconds(1500), 1.5},
      {base::Time::UnixEpoch() - base::Milliseconds(2), -2},
      {base::Time::Max(), std::numeric_limits<double>::infinity()},
      {base::Time::Min(), -std::numeric_limits<double>::infinity()},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.expected, ToPageTime(c.time));
  }
}

}  // namespace
}  // namespace halvex

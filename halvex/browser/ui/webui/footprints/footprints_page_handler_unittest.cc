#include "halvex/browser/ui/webui/footprints/footprints_page_handler.h"

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cmath>

#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/base_paths.h"
#include "base/files/file_util.h"
#include "base/strings/string_number_conversions.h"
#include "base/test/scoped_path_override.h"
#include "base/test/test_future.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/download/downloaded_by_extension.h"
#include "chrome/browser/history/history_service_factory.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/browser/sessions/tab_restore_service_factory.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/test/base/testing_browser_process.h"
#include "components/download/public/common/test/fake_download_item.h"
#include "components/history/core/browser/history_service.h"
#include "components/prefs/pref_service.h"
#include "components/sessions/core/tab_restore_service.h"
#include "content/public/browser/download_manager.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/ui/webui/shell_page_time.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "ui/shell_dialogs/select_file_dialog.h"
#include "url/gurl.h"

namespace halvex {
namespace {

using footprints::mojom::DownloadCommand;
using footprints::mojom::DownloadState;
using footprints::mojom::VisitKind;

constexpr double kInf = std::numeric_limits<double>::infinity();

class RecordingPage : public footprints::mojom::Page {
 public:
  void OnChanged(footprints::mojom::SnapshotPtr snapshot) override {
    pushes.push_back(std::move(snapshot));
  }
  std::vector<footprints::mojom::SnapshotPtr> pushes;
};

// A save dialog the test answers when it wants to, and that remembers
// what it was asked.
class HeldDialog : public ui::SelectFileDialog {
 public:
  explicit HeldDialog(Listener* listener) : SelectFileDialog(listener) {}
  void Answer(const base::FilePath& path) { NotifyFileSelected(path, 1); }
  void Cancel() { NotifyCanceled(); }

 private:
  ~HeldDialog() override = default;
  void SelectFileImpl() override {}
};

class HeldDialogFactory : public ui::SelectFileDialog::Factory {
 public:
  HeldDialogFactory() { ui::SelectFileDialog::SetFactory(this); }
  ~HeldDialogFactory() override { ui::SelectFileDialog::SetFactory(nullptr); }
  scoped_refptr<ui::SelectFileDialog> Create(
      ui::SelectFileDialog::Listener* listener) override {
    last = base::MakeRefCounted<HeldDialog>(listener);
    ++made;
    return last;
  }
  scoped_refptr<HeldDialog> last;
  int made = 0;
};

class FootprintsPageHandlerTest : public ShellWindowTestBase {
 protected:
  void SetUp() override {
    ShellWindowTestBase::SetUp();
    if (!g_browser_process) {
      process_.emplace();
      (*process_)->SetProfileManager(
          std::make_unique<ProfileManager>(temp_.GetPath()));
    }
    home_ = temp_.GetPath().Append("home");
    ASSERT_TRUE(base::CreateDirectory(home_));
    home_override_.emplace(base::DIR_HOME, home_, /*is_absolute=*/true,
                           /*create=*/false);
    space_ = library().CreateSpace(
        u"Work", profile()->GetPath().BaseName().value(), "", "");
    adapter_ = CreateAdapter(nullptr, space_);
    EnsureShellEmptyTab(adapter_->browser(), false);
    page_contents_ = AddTab(adapter_, GURL("chrome://footprints/"), space_);
    RunUntilIdle();
    history_ = HistoryServiceFactory::GetForProfile(
        profile(), ServiceAccessType::EXPLICIT_ACCESS);
    ASSERT_TRUE(history_);
    // Start from no visits: the tabs opened above may have left some.
    base::test::TestFuture<void> cleared;
    history_->ExpireHistoryBetween({}, std::nullopt, base::Time(), base::Time(),
                                   true, cleared.GetCallback(), &tracker_);
    ASSERT_TRUE(cleared.Wait());
    MakeHandler();
  }
  void TearDown() override {
    handler_.reset();
    ShellWindowTestBase::TearDown();
    process_.reset();
  }

  void MakeHandler() {
    handler_.reset();
    page_receiver_.reset();
    remote_.reset();
    handler_ = std::make_unique<FootprintsPageHandler>(
        profile(), page_contents_, page_receiver_.BindNewPipeAndPassRemote(),
        remote_.BindNewPipeAndPassReceiver());
  }

  void AddVisit(const std::string& url,
                base::Time time,
                ui::PageTransition transition = ui::PAGE_TRANSITION_LINK,
                const std::string& referrer = std::string(),
                const std::u16string& title = u"") {
    history::HistoryAddPageArgs args;
    args.url = GURL(url);
    args.time = time;
    args.transition = transition;
    args.context_id = &tab_;
    args.referrer = GURL(referrer);
    args.title = title;
    history_->AddPage(args);
    RunUntilIdle();
  }

  footprints::mojom::SnapshotPtr Snapshot() {
    base::test::TestFuture<footprints::mojom::SnapshotPtr> snapshot;
    remote_->GetSnapshot(snapshot.GetCallback());
    return snapshot.Take();
  }
  std::vector<std::string> VisitUrls() {
    std::vector<std::string> urls;
    footprints::mojom::SnapshotPtr snapshot = Snapshot();
    for (const auto& visit : snapshot->visits) {
      urls.push_back(visit->url.spec());
    }
    return urls;
  }
  std::vector<std::string> PrefList(const char* key) {
    std::vector<std::string> list;
    for (const base::Value& v : profile()->GetPrefs()->GetList(key)) {
      list.push_back(v.is_string() ? v.GetString() : "?");
    }
    return list;
  }
  // Lets the page's calls and the history's replies run.
  void Settle() { RunUntilIdle(); }

  download::test::FakeDownloadItem* AddDownload(uint32_t id, base::Time start) {
    auto item = std::make_unique<download::test::FakeDownloadItem>(id);
    item->start_time = start;
    item->url_chain = {
        GURL("https://files.example/" + base::NumberToString(id))};
    item->target_path =
        temp_.GetPath().Append("file" + base::NumberToString(id) + ".bin");
    auto* raw = item.get();
    content::DownloadManager::GetForBrowserContext(profile())->AddDownloadItem(
        std::move(item));
    return raw;
  }

  std::optional<ScopedTestingBrowserProcess> process_;
  base::FilePath home_;
  std::optional<base::ScopedPathOverride> home_override_;
  std::string space_;
  ShellBrowserWindow* adapter_ = nullptr;
  content::WebContents* page_contents_ = nullptr;
  history::HistoryService* history_ = nullptr;
  base::CancelableTaskTracker tracker_;
  int tab_ = 0;
  RecordingPage page_;
  mojo::Receiver<footprints::mojom::Page> page_receiver_{&page_};
  mojo::Remote<footprints::mojom::PageHandler> remote_;
  std::unique_ptr<FootprintsPageHandler> handler_;
};

TEST(FootprintsVisitKindTest, QualifiersComeBeforeTheCoreType) {
  const struct {
    int32_t transition;
    VisitKind kind;
  } kCases[] = {
      {ui::PAGE_TRANSITION_LINK, VisitKind::kLink},
      {ui::PAGE_TRANSITION_TYPED, VisitKind::kTyped},
      {ui::PAGE_TRANSITION_AUTO_BOOKMARK, VisitKind::kBookmark},
      {ui::PAGE_TRANSITION_AUTO_SUBFRAME, VisitKind::kOther},
      {ui::PAGE_TRANSITION_MANUAL_SUBFRAME, VisitKind::kLink},
      {ui::PAGE_TRANSITION_GENERATED, VisitKind::kTyped},
      {ui::PAGE_TRANSITION_AUTO_TOPLEVEL, VisitKind::kBackForward},
      {ui::PAGE_TRANSITION_FORM_SUBMIT, VisitKind::kLink},
      {ui::PAGE_TRANSITION_RELOAD, VisitKind::kReload},
      {ui::PAGE_TRANSITION_KEYWORD, VisitKind::kTyped},
      {ui::PAGE_TRANSITION_KEYWORD_GENERATED, VisitKind::kTyped},
      {11, VisitKind::kOther},
      {0xFF, VisitKind::kOther},
      // The chain marks change nothing.
      {ui::PAGE_TRANSITION_RELOAD | ui::PAGE_TRANSITION_CHAIN_START |
           ui::PAGE_TRANSITION_CHAIN_END,
       VisitKind::kReload},
      // Address bar over the core type; forward-back over both.
      {ui::PAGE_TRANSITION_LINK | ui::PAGE_TRANSITION_FROM_ADDRESS_BAR,
       VisitKind::kTyped},
      {ui::PAGE_TRANSITION_RELOAD | ui::PAGE_TRANSITION_FROM_ADDRESS_BAR,
       VisitKind::kTyped},
      {ui::PAGE_TRANSITION_TYPED | ui::PAGE_TRANSITION_FORWARD_BACK,
       VisitKind::kBackForward},
      {ui::PAGE_TRANSITION_LINK | ui::PAGE_TRANSITION_FORWARD_BACK |
           ui::PAGE_TRANSITION_FROM_ADDRESS_BAR,
       VisitKind::kBackForward},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.kind, FootprintsPageHandler::VisitKindFor(
                          ui::PageTransitionFromInt(c.transition)))
        << std::hex << c.transition;
  }
}

TEST(FootprintsTimeTest, PageTimesBecomePlatformTimesAndBack) {
  const base::Time epoch = base::Time::UnixEpoch();
  const struct {
    double ms;
    std::optional<base::Time> time;
  } kCases[] = {
      {std::nan(""), std::nullopt},
      {kInf, base::Time::Max()},
      {-kInf, base::Time::Min()},
      {0, epoch},
      {1.5, epoch + base::Microseconds(1500)},
      {-1000, epoch - base::Seconds(1)},
      {1e300, base::Time::Max()},
      {-1e300, base::Time::Min()},
      // Just past the range of microseconds.
      {9.3e15, base::Time::Max()},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.time, FootprintsPageHandler::FromPageTime(c.ms)) << c.ms;
  }
  // The other way: null, the extremes and an ordinary time.
  EXPECT_EQ(0, ToPageTime(base::Time()));
  EXPECT_EQ(kInf, ToPageTime(base::Time::Max()));
  EXPECT_EQ(-kInf, ToPageTime(base::Time::Min()));
  const base::Time t = epoch + base::Milliseconds(1234567);
  EXPECT_EQ(t, FootprintsPageHandler::FromPageTime(ToPageTime(t)));
}

// The time zone of the process for one test.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) {
      old_ = old;
    }
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

base::Time Utc(int year, int month, int day, int hour, int minute) {
  base::Time::Exploded e = {};
  e.year = year;
  e.month = month;
  e.day_of_month = day;
  e.hour = hour;
  e.minute = minute;
  base::Time time;
  EXPECT_TRUE(base::Time::FromUTCExploded(e, &time));
  return time;
}

TEST(FootprintsTimeTest, ClosedTabsCountFromLocalMidnight) {
  {
    ScopedTimeZone zone("Europe/Berlin");
    // 10:00 in Berlin in winter is 09:00 UTC; the day began at 23:00 UTC.
    EXPECT_EQ(Utc(2026, 1, 14, 23, 0),
              FootprintsPageHandler::LocalMidnight(Utc(2026, 1, 15, 9, 0)));
    // Just after midnight the day is the new one.
    EXPECT_EQ(Utc(2026, 1, 14, 23, 0),
              FootprintsPageHandler::LocalMidnight(Utc(2026, 1, 14, 23, 1)));
    // On the day summer time begins (at 02:00) midnight is still UTC+1.
    EXPECT_EQ(Utc(2026, 3, 28, 23, 0),
              FootprintsPageHandler::LocalMidnight(Utc(2026, 3, 29, 12, 0)));
  }
  {
    // Summer time began at midnight in São Paulo in 2018: the day starts
    // at 01:00 local time (03:00 UTC).
    ScopedTimeZone zone("America/Sao_Paulo");
    EXPECT_EQ(Utc(2018, 11, 4, 3, 0),
              FootprintsPageHandler::LocalMidnight(Utc(2018, 11, 4, 15, 0)));
  }
}

TEST_F(FootprintsPageHandlerTest, SnapshotListsEveryVisitNewestFirst) {
  const base::Time now = base::Time::Now();
  AddVisit("https://a.example/", now - base::Days(91));  // Too old.
  AddVisit("https://a.example/", now - base::Hours(3),
           ui::PAGE_TRANSITION_TYPED, "", u"<script>A</script>");
  AddVisit("https://b.example/", now - base::Hours(2), ui::PAGE_TRANSITION_LINK,
           "https://a.example/");
  AddVisit("https://a.example/", now - base::Hours(1),
           ui::PageTransitionWithQualifier(ui::PAGE_TRANSITION_LINK,
                                           ui::PAGE_TRANSITION_FORWARD_BACK));
  AddVisit("https://frame.example/", now, ui::PAGE_TRANSITION_AUTO_SUBFRAME);
  library().AddEntry(space_, u"B", GURL("https://b.example/"), "", -1);
  AddTab(adapter_, GURL("https://a.example/"), space_);
  RunUntilIdle();

  footprints::mojom::SnapshotPtr snapshot = Snapshot();
  // The tab opened on a.example added one more visit of it.
  ASSERT_EQ(4u, snapshot->visits.size());
  const auto& newest = snapshot->visits[0];
  EXPECT_EQ(GURL("https://a.example/"), newest->url);
  const auto& back = snapshot->visits[1];
  EXPECT_EQ(VisitKind::kBackForward, back->kind);
  const auto& b = snapshot->visits[2];
  const auto& first = snapshot->visits[3];
  EXPECT_EQ(GURL("https://b.example/"), b->url);
  EXPECT_EQ(first->id, b->referrer_id);
  EXPECT_EQ("", b->opener_id);
  EXPECT_EQ(VisitKind::kTyped, first->kind);
  EXPECT_EQ("<script>A</script>", first->title);
  EXPECT_EQ(ToPageTime(base::Time::Now() - base::Hours(3)), first->time);
  // Flags: the favorite of the page's profile, the open tab.
  EXPECT_TRUE(b->favorite);
  EXPECT_FALSE(first->favorite);
  EXPECT_TRUE(first->open);
  EXPECT_FALSE(b->open);
  // Ids are decimal and unique.
  int64_t id = 0;
  EXPECT_TRUE(base::StringToInt64(first->id, &id));
  EXPECT_NE(first->id, back->id);
  EXPECT_EQ(ToPageTime(base::Time::Now()), snapshot->now);
  EXPECT_EQ(profile()->GetPath().BaseName().value(), snapshot->profile->key);
}

TEST_F(FootprintsPageHandlerTest, PushesOncePerWindowAfterChanges) {
  // Ten download updates within 100 ms: one push, 250 ms after the first.
  download::test::FakeDownloadItem* item =
      AddDownload(1, base::Time::Now() - base::Minutes(1));
  task_environment().FastForwardBy(base::Seconds(1));
  Settle();
  page_.pushes.clear();
  for (int i = 0; i < 10; ++i) {
    item->Update();
    task_environment().FastForwardBy(base::Milliseconds(10));
  }
  task_environment().FastForwardBy(base::Milliseconds(149));
  EXPECT_TRUE(page_.pushes.empty());
  task_environment().FastForwardBy(base::Milliseconds(1));
  Settle();
  ASSERT_EQ(1u, page_.pushes.size());
  task_environment().FastForwardBy(base::Seconds(1));
  Settle();
  EXPECT_EQ(1u, page_.pushes.size());

  // An excluded site: a push without a new query.
  const size_t queries = handler_->queries_started();
  remote_->SetExcluded({"Example.COM"}, true);
  Settle();
  task_environment().FastForwardBy(FootprintsPageHandler::kPushDelay);
  Settle();
  ASSERT_EQ(2u, page_.pushes.size());
  EXPECT_EQ(std::vector<std::string>{"example.com"}, page_.pushes[1]->excluded);
  EXPECT_EQ(queries, handler_->queries_started());
}

TEST_F(FootprintsPageHandlerTest, HistoryChangesDuringAReloadQueryOnceMore) {
  const size_t before = handler_->queries_started();
  history::HistoryAddPageArgs args;
  args.time = base::Time::Now();
  // A thousand visits reported while the first reload runs.
  for (int i = 0; i < 1000; ++i) {
    args.url = GURL("https://burst.example/" + base::NumberToString(i));
    history_->AddPage(args);
  }
  RunUntilIdle();
  task_environment().FastForwardBy(FootprintsPageHandler::kPushDelay);
  Settle();
  // The first visit's reload, and exactly one more for all that came
  // during it.
  EXPECT_EQ(2u, handler_->queries_started() - before);
  EXPECT_FALSE(handler_->reloading());
  ASSERT_EQ(1u, page_.pushes.size());
  EXPECT_EQ(1000u, page_.pushes[0]->visits.size());
}

TEST_F(FootprintsPageHandlerTest, DeleteRemovesOneVisitAndMarksOrphans) {
  const base::Time now = base::Time::Now();
  AddVisit("https://a.example/", now - base::Hours(3));
  AddVisit("https://b.example/", now - base::Hours(2), ui::PAGE_TRANSITION_LINK,
           "https://a.example/");
  AddVisit("https://a.example/", now - base::Hours(1));
  footprints::mojom::SnapshotPtr snapshot = Snapshot();
  ASSERT_EQ(3u, snapshot->visits.size());
  const std::string newest_a = snapshot->visits[0]->id;
  const std::string b = snapshot->visits[1]->id;
  const std::string oldest_a = snapshot->visits[2]->id;

  // Ids that name nothing delete nothing.
  remote_->Delete({"", "-1", "1e3", "01", "123456789012345678901234567890",
                   " " + oldest_a});
  Settle();
  EXPECT_EQ(3u, Snapshot()->visits.size());
  EXPECT_TRUE(PrefList(prefs::kFootprintsOrphans).empty());

  remote_->Delete({oldest_a});
  Settle();
  // Only that visit of a.example went; b's referrer is gone, so b is an
  // orphan.
  snapshot = Snapshot();
  ASSERT_EQ(2u, snapshot->visits.size());
  EXPECT_EQ(newest_a, snapshot->visits[0]->id);
  EXPECT_EQ(b, snapshot->visits[1]->id);
  EXPECT_TRUE(snapshot->visits[1]->orphan);
  EXPECT_EQ(std::vector<std::string>{b}, PrefList(prefs::kFootprintsOrphans));
  // Deleting the orphan itself drops it from the list.
  remote_->Delete({b});
  Settle();
  EXPECT_TRUE(PrefList(prefs::kFootprintsOrphans).empty());
  EXPECT_EQ(std::vector<std::string>{"https://a.example/"}, VisitUrls());
}

TEST_F(FootprintsPageHandlerTest, DeleteRangeRefusesBadBoundsAndClearsADay) {
  const base::Time now = base::Time::Now();
  AddVisit("https://old.example/", now - base::Days(2));
  AddVisit("https://today.example/", now - base::Minutes(30),
           ui::PAGE_TRANSITION_LINK, "https://old.example/");
  AddVisit("https://other.example/", now - base::Days(2) + base::Minutes(1),
           ui::PAGE_TRANSITION_LINK, "https://today.example/");
  AddDownload(1, now - base::Minutes(20));
  download::test::FakeDownloadItem* kept = AddDownload(2, now - base::Days(2));
  footprints::mojom::SnapshotPtr snapshot = Snapshot();
  ASSERT_EQ(3u, snapshot->visits.size());
  const double begin = ToPageTime(now - base::Hours(1));
  const double end = ToPageTime(now + base::Minutes(1));

  const struct {
    double begin;
    double end;
  } kRefused[] = {
      {std::nan(""), end}, {begin, std::nan("")}, {end, begin},
      {begin, begin},      {kInf, kInf},          {-kInf, -kInf},
  };
  for (const auto& c : kRefused) {
    remote_->DeleteRange(c.begin, c.end, false);
    Settle();
    EXPECT_EQ(3u, Snapshot()->visits.size()) << c.begin << ".." << c.end;
    EXPECT_TRUE(PrefList(prefs::kFootprintsOrphans).empty());
  }
  EXPECT_EQ(2u, Snapshot()->downloads.size());

  remote_->DeleteRange(begin, end, false);
  Settle();
  snapshot = Snapshot();
  std::vector<std::string> urls;
  for (const auto& visit : snapshot->visits) {
    urls.push_back(visit->url.spec());
  }
  EXPECT_EQ((std::vector<std::string>{"https://other.example/",
                                      "https://old.example/"}),
            urls);
  // The visit referred from today's is an orphan now.
  EXPECT_TRUE(snapshot->visits[0]->orphan);
  EXPECT_FALSE(snapshot->visits[1]->orphan);
  ASSERT_EQ(1u, snapshot->downloads.size());
  EXPECT_EQ(kept->GetGuid(), snapshot->downloads[0]->guid);

  // Everything: minus to plus infinity.
  remote_->DeleteRange(-kInf, kInf, false);
  Settle();
  EXPECT_TRUE(Snapshot()->visits.empty());
  EXPECT_TRUE(Snapshot()->downloads.empty());
}

TEST_F(FootprintsPageHandlerTest, HiddenAndExcludedListsKeepWhatTheyShould) {
  AddVisit("https://a.example/", base::Time::Now() - base::Minutes(1));
  const std::string id = Snapshot()->visits[0]->id;
  remote_->SetHidden({id, "999999", ""}, true);
  Settle();
  EXPECT_EQ(std::vector<std::string>{id}, PrefList(prefs::kFootprintsHidden));
  // The pref change reloads and pushes with the flag set.
  task_environment().FastForwardBy(FootprintsPageHandler::kPushDelay);
  Settle();
  ASSERT_FALSE(page_.pushes.empty());
  EXPECT_TRUE(page_.pushes.back()->visits[0]->hidden);
  remote_->SetHidden({"not-listed"}, false);
  Settle();
  EXPECT_EQ(std::vector<std::string>{id}, PrefList(prefs::kFootprintsHidden));
  remote_->SetHidden({id}, false);
  Settle();
  EXPECT_TRUE(PrefList(prefs::kFootprintsHidden).empty());

  std::vector<std::string> many;
  for (int i = 0; i < 10000; ++i) {
    many.push_back("site" + base::NumberToString(i) + ".example");
  }
  remote_->SetExcluded(many, true);
  remote_->SetExcluded(many, false);
  remote_->SetExcluded(
      {"[::1]", "xn--", "a..b", "", "https://Mail.Example.com:8443/x?y",
       "BÜCHER.example", "http://", "   "},
      true);
  Settle();
  // Hosts as the URL parser writes them; what it refuses or leaves without
  // a host is dropped.
  EXPECT_EQ((std::vector<std::string>{"[::1]", "a..b", "mail.example.com",
                                      "xn--", "xn--bcher-kva.example"}),
            PrefList(prefs::kFootprintsExcluded));
  // Earlier visits of an excluded site stay.
  remote_->SetExcluded({"a.example"}, true);
  Settle();
  EXPECT_EQ(1u, Snapshot()->visits.size());
}

TEST_F(FootprintsPageHandlerTest, DownloadsCarryTheirStateAndTexts) {
  const base::Time now = base::Time::Now();
  auto* running = AddDownload(1, now - base::Minutes(5));
  running->total_bytes = -1;
  running->SetTabUrl(GURL("https://page.example/"));
  auto* paused = AddDownload(2, now - base::Minutes(4));
  paused->paused = true;
  auto* done = AddDownload(3, now - base::Minutes(3));
  done->state = download::DownloadItem::COMPLETE;
  done->end_time = now;
  new DownloadedByExtension(done, "ext", "<b>Saver</b>");
  auto* failed = AddDownload(4, now - base::Minutes(2));
  failed->state = download::DownloadItem::INTERRUPTED;
  auto* cancelled = AddDownload(5, now - base::Minutes(1));
  cancelled->state = download::DownloadItem::CANCELLED;
  AddDownload(6, now - base::Days(91));
  AddDownload(7, now)->transient = true;
  AddDownload(8, now)->temporary = true;

  std::vector<footprints::mojom::DownloadPtr> downloads =
      handler_->BuildDownloads();
  ASSERT_EQ(5u, downloads.size());
  EXPECT_EQ(cancelled->GetGuid(), downloads[0]->guid);
  EXPECT_EQ(DownloadState::kCancelled, downloads[0]->state);
  EXPECT_EQ("", downloads[0]->error);
  EXPECT_EQ(DownloadState::kFailed, downloads[1]->state);
  EXPECT_EQ("Download failed", downloads[1]->error);
  EXPECT_EQ(DownloadState::kComplete, downloads[2]->state);
  EXPECT_EQ("<b>Saver</b>", downloads[2]->extension_name);
  EXPECT_EQ("file3.bin", downloads[2]->file_name);
  EXPECT_TRUE(downloads[2]->file_exists);
  EXPECT_EQ(ToPageTime(now), downloads[2]->end_time);
  EXPECT_EQ(DownloadState::kPaused, downloads[3]->state);
  EXPECT_EQ(DownloadState::kInProgress, downloads[4]->state);
  EXPECT_EQ(0, downloads[4]->total_bytes);
  EXPECT_EQ(0, downloads[4]->end_time);
  EXPECT_EQ(GURL("https://page.example/"), downloads[4]->tab_url);

  test::ScopedUiLocale::UseOnCurrentProcess("zh-CN");
  EXPECT_EQ("下载失败", handler_->BuildDownloads()[1]->error);
  test::ScopedUiLocale::UseOnCurrentProcess("en-US");

  // Commands: open and reveal only once complete; unknown GUIDs do
  // nothing.
  remote_->DownloadAction(running->GetGuid(), DownloadCommand::kOpen);
  remote_->DownloadAction("no-such-guid", DownloadCommand::kCancel);
  remote_->DownloadAction(running->GetGuid(), DownloadCommand::kPause);
  remote_->DownloadAction(paused->GetGuid(), DownloadCommand::kResume);
  remote_->DownloadAction(failed->GetGuid(), DownloadCommand::kCancel);
  remote_->DownloadAction(done->GetGuid(), DownloadCommand::kOpen);
  Settle();
  EXPECT_EQ(std::vector<std::string>{"Pause"}, running->calls());
  EXPECT_EQ(std::vector<std::string>{"Resume"}, paused->calls());
  EXPECT_EQ(std::vector<std::string>{"Cancel"}, failed->calls());
  EXPECT_EQ(std::vector<std::string>{"Open"}, done->calls());
}

TEST_F(FootprintsPageHandlerTest, TrashingAFileKeepsTheDownloadListed) {
  auto* done = AddDownload(1, base::Time::Now());
  done->state = download::DownloadItem::COMPLETE;
  ASSERT_TRUE(base::WriteFile(done->target_path, "bytes"));
  auto* running = AddDownload(2, base::Time::Now());
  remote_->TrashDownloadFile(running->GetGuid());
  remote_->TrashDownloadFile("unknown");
  remote_->TrashDownloadFile(done->GetGuid());
  Settle();
  task_environment().FastForwardBy(FootprintsPageHandler::kPushDelay);
  Settle();
  EXPECT_FALSE(base::PathExists(done->target_path));
  EXPECT_TRUE(base::PathExists(home_.Append(".Trash").Append("file1.bin")));
  ASSERT_FALSE(page_.pushes.empty());
  const auto& downloads = page_.pushes.back()->downloads;
  ASSERT_EQ(2u, downloads.size());
  EXPECT_FALSE(downloads[0]->file_exists);

  // Removing with the files: the download goes, the missing file is not
  // tried again.
  auto* second = AddDownload(3, base::Time::Now());
  second->state = download::DownloadItem::COMPLETE;
  ASSERT_TRUE(base::WriteFile(second->target_path, "more"));
  remote_->RemoveDownloads({"guid-1", "guid-3", "guid-77"}, true);
  Settle();
  EXPECT_TRUE(base::PathExists(home_.Append(".Trash").Append("file3.bin")));
  EXPECT_EQ(1u, handler_->BuildDownloads().size());
}

TEST_F(FootprintsPageHandlerTest, ClosedTabsOfTodayOnlyAtMostTwentyFive) {
  sessions::TabRestoreService* service =
      TabRestoreServiceFactory::GetForProfile(profile());
  ASSERT_TRUE(service->IsLoaded());
  service->ClearEntries();
  const base::Time midnight =
      FootprintsPageHandler::LocalMidnight(base::Time::Now());
  auto tab_at = [](base::Time time, const char* url) {
    auto tab = std::make_unique<sessions::tab_restore::Tab>();
    tab->timestamp = time;
    sessions::SerializedNavigationEntry navigation;
    navigation.set_virtual_url(GURL(url));
    navigation.set_title(u"T");
    tab->navigations.push_back(navigation);
    tab->current_navigation_index = 5;  // Clamped.
    return tab;
  };
  service->AddEntryForTesting(
      tab_at(midnight - base::Minutes(1), "https://yesterday.example/"));
  auto window = std::make_unique<sessions::tab_restore::Window>();
  window->timestamp = base::Time::Now();
  service->AddEntryForTesting(std::move(window));
  service->AddEntryForTesting(
      std::make_unique<sessions::tab_restore::Tab>());  // No navigations.
  for (int i = 0; i < 26; ++i) {
    service->AddEntryForTesting(
        tab_at(base::Time::Now(), "chrome://settings/"));
  }
  std::vector<footprints::mojom::ClosedTabPtr> tabs =
      handler_->BuildClosedTabs();
  ASSERT_EQ(25u, tabs.size());
  EXPECT_EQ(GURL("halvex://settings/"), tabs[0]->url);
  EXPECT_EQ("T", tabs[0]->title);
  EXPECT_EQ(service->entries().front()->id.id(), tabs[0]->id);

  // Ids that name nothing restore nothing.
  const size_t entries = service->entries().size();
  for (int32_t id : {-1, 0, std::numeric_limits<int32_t>::max()}) {
    remote_->RestoreTab(id);
  }
  Settle();
  EXPECT_EQ(entries, service->entries().size());
  const int before = adapter_->browser()->tab_strip_model()->count();
  remote_->RestoreTab(tabs[0]->id);
  Settle();
  EXPECT_EQ(entries - 1, service->entries().size());
  EXPECT_EQ(before + 1, adapter_->browser()->tab_strip_model()->count());
}

// A window entry's id (the page lists only tabs, but an id is an id)
// reopens the whole window as the tab-restore service does, with every
// tab; the shell window then takes the new browser's tabs in as it does
// any other browser's.
TEST_F(FootprintsPageHandlerTest, RestoringAWindowEntryReopensEveryTab) {
  sessions::TabRestoreService* service =
      TabRestoreServiceFactory::GetForProfile(profile());
  service->ClearEntries();
  auto window = std::make_unique<sessions::tab_restore::Window>();
  window->timestamp = base::Time::Now();
  for (const char* url : {"https://one.example/", "https://two.example/"}) {
    auto tab = std::make_unique<sessions::tab_restore::Tab>();
    sessions::SerializedNavigationEntry navigation;
    navigation.set_virtual_url(GURL(url));
    tab->navigations.push_back(navigation);
    window->tabs.push_back(std::move(tab));
  }
  const int32_t id = window->id.id();
  service->AddEntryForTesting(std::move(window));
  auto open_urls = [] {
    std::vector<std::string> urls;
    for (Browser* browser : *BrowserList::GetInstance()) {
      TabStripModel* tabs = browser->tab_strip_model();
      for (int i = 0; i < tabs->count(); ++i) {
        urls.push_back(tabs->GetWebContentsAt(i)->GetVisibleURL().spec());
      }
    }
    return urls;
  };
  const std::vector<std::string> before = open_urls();

  remote_->RestoreTab(id);
  Settle();
  EXPECT_TRUE(service->entries().empty());
  const std::vector<std::string> after = open_urls();
  EXPECT_EQ(before.size() + 2, after.size());
  for (const char* url : {"https://one.example/", "https://two.example/"}) {
    EXPECT_EQ(1, std::count(after.begin(), after.end(), url)) << url;
  }
}

TEST_F(FootprintsPageHandlerTest, OpenSwitchesToAnOpenTabOrOpensOne) {
  content::WebContents* shown =
      AddTab(adapter_, GURL("https://shown.example/"), space_);
  TabStripModel* tabs = adapter_->browser()->tab_strip_model();
  tabs->ActivateTabAt(tabs->GetIndexOfWebContents(page_contents_));
  const int count = tabs->count();
  remote_->Open(GURL("https://shown.example/"));
  Settle();
  EXPECT_EQ(shown, tabs->GetActiveWebContents());
  EXPECT_EQ(count, tabs->count());
  remote_->Open(GURL("halvex://settings/"));
  remote_->Open(GURL("javascript:alert(1)"));
  Settle();
  EXPECT_EQ(count, tabs->count());
  remote_->Open(GURL("https://new.example/"));
  Settle();
  EXPECT_EQ(count + 1, tabs->count());
}

TEST_F(FootprintsPageHandlerTest, ExportGoesThroughTheDialogAndAtomically) {
  HeldDialogFactory dialogs;
  const base::FilePath target = temp_.GetPath().Append("out.csv");
  ASSERT_TRUE(base::WriteFile(target, "old"));

  base::test::TestFuture<bool> first;
  remote_->SaveExport("../../x.csv", "a,b\r\n", first.GetCallback());
  Settle();
  ASSERT_EQ(1, dialogs.made);
  EXPECT_EQ(base::FilePath("x.csv"), dialogs.last->default_path());
  EXPECT_EQ("csv", dialogs.last->default_extension());
  ASSERT_EQ(1u, dialogs.last->file_types().extensions.size());
  EXPECT_TRUE(dialogs.last->file_types().include_all_files);
  EXPECT_EQ(u"Export records", dialogs.last->title());
  // Attached to the window that holds the page's tab.
  ASSERT_TRUE(adapter_->GetNativeWindow());
  EXPECT_EQ(adapter_->GetNativeWindow(), dialogs.last->owning_window());
  EXPECT_TRUE(dialogs.last->IsRunning(adapter_->GetNativeWindow()));
  // A second export while the dialog is open is refused at once.
  base::test::TestFuture<bool> second;
  remote_->SaveExport("y.csv", "other", second.GetCallback());
  EXPECT_FALSE(second.Get());
  EXPECT_EQ(1, dialogs.made);
  dialogs.last->Answer(target);
  EXPECT_TRUE(first.Get());
  std::string written;
  ASSERT_TRUE(base::ReadFileToString(target, &written));
  EXPECT_EQ("a,b\r\n", written);

  // Bad places: the old content stays and the reply is false.
  const base::FilePath folder = temp_.GetPath().Append("folder");
  ASSERT_TRUE(base::CreateDirectory(folder));
  const base::FilePath read_only = temp_.GetPath().Append("ro");
  ASSERT_TRUE(base::CreateDirectory(read_only));
  ASSERT_EQ(0, chmod(read_only.value().c_str(), 0500));
  std::vector<base::FilePath> bad_places = {
      folder, temp_.GetPath().Append("gone").Append("z.csv")};
  // The superuser writes anywhere.
  if (geteuid() != 0) {
    bad_places.push_back(read_only.Append("z.csv"));
  }
  for (const base::FilePath& bad : bad_places) {
    base::test::TestFuture<bool> reply;
    remote_->SaveExport("z", std::string(1 << 20, 'x'), reply.GetCallback());
    Settle();
    EXPECT_EQ(base::FilePath::StringType(), dialogs.last->default_extension());
    EXPECT_TRUE(dialogs.last->file_types().extensions.empty());
    dialogs.last->Answer(bad);
    EXPECT_FALSE(reply.Get()) << bad;
  }
  EXPECT_TRUE(base::DirectoryExists(folder));
  EXPECT_FALSE(base::PathExists(read_only.Append("z.csv")));
  ASSERT_TRUE(base::ReadFileToString(target, &written));
  EXPECT_EQ("a,b\r\n", written);

  // Cancelled: false, and a new export may open a dialog.
  base::test::TestFuture<bool> cancelled;
  remote_->SaveExport("c.csv", "c", cancelled.GetCallback());
  Settle();
  dialogs.last->Cancel();
  EXPECT_FALSE(cancelled.Get());
  EXPECT_FALSE(handler_->has_export_dialog());

  // Chinese title.
  test::ScopedUiLocale::UseOnCurrentProcess("zh-CN");
  remote_->SaveExport("d.csv", "d", base::DoNothing());
  Settle();
  EXPECT_EQ(u"导出记录", dialogs.last->title());
  test::ScopedUiLocale::UseOnCurrentProcess("en-US");
  dialogs.last->Cancel();
  Settle();
}

TEST_F(FootprintsPageHandlerTest, NothingArrivesAfterTheHandlerGoes) {
  HeldDialogFactory dialogs;
  AddVisit("https://a.example/", base::Time::Now());
  // A query, a push timer and an open dialog outstanding (called on the
  // handler itself, so that nothing has run yet).
  bool snapshot_answered = false;
  handler_->GetSnapshot(base::BindOnce(
      [](bool* answered, footprints::mojom::SnapshotPtr) { *answered = true; },
      &snapshot_answered));
  handler_->SetExcluded({"x.example"}, true);
  bool write_answered = false;
  handler_->SaveExport(
      "w.csv", "w",
      base::BindOnce([](bool* answered, bool) { *answered = true; },
                     &write_answered));
  scoped_refptr<HeldDialog> dialog = dialogs.last;
  ASSERT_TRUE(dialog);
  handler_.reset();
  // The dialog's late answer reaches no one.
  dialog->Answer(temp_.GetPath().Append("w.csv"));
  task_environment().FastForwardBy(base::Seconds(1));
  RunUntilIdle();
  EXPECT_FALSE(snapshot_answered);
  EXPECT_FALSE(write_answered);
  EXPECT_TRUE(page_.pushes.empty());
  EXPECT_FALSE(base::PathExists(temp_.GetPath().Append("w.csv")));

  // A write already under way still runs; its reply goes nowhere.
  MakeHandler();
  handler_->SaveExport(
      "v.csv", "v",
      base::BindOnce([](bool* answered, bool) { *answered = true; },
                     &write_answered));
  RunUntilIdle();
  dialogs.last->Answer(temp_.GetPath().Append("v.csv"));
  handler_.reset();
  RunUntilIdle();
  EXPECT_FALSE(write_answered);
  EXPECT_TRUE(base::PathExists(temp_.GetPath().Append("v.csv")));
}

TEST_F(FootprintsPageHandlerTest, ServicesDestroyedWhileObserved) {
  AddVisit("https://a.example/", base::Time::Now());
  ASSERT_EQ(1u, Snapshot()->visits.size());
  HistoryServiceFactory::ShutdownForProfile(profile());
  // The cache stays; nothing more is asked of the gone service.
  EXPECT_EQ(1u, Snapshot()->visits.size());
  remote_->Delete({"1"});
  remote_->DeleteRange(-kInf, kInf, false);
  Settle();
  EXPECT_EQ(1u, Snapshot()->visits.size());
}

}  // namespace
}  // namespace halvex

/*
 * Drives ShellDownloadsModel through fake download items and, further down, through real transfers
 * from a loopback server. The fixture makes one model over a temporary library and installs it as
 * the process-wide instance, so that the static entry points reach it too. Tests shape an item's
 * fields and call Update() to send the platform's notice; start notices arrive inside that call,
 * while change notices are posted and need Flush(). Time is mocked, which lets tests compare exact
 * times and order downloads. The last test ends a child process in mid-transfer and lets a second
 * run finish the file.
 */
#include "halvex/browser/window/shell_downloads.h"

#include <stdlib.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/single_thread_task_runner.h"
#include "base/test/file_failure_injector.h"
#include "base/test/task_environment.h"
#include "chrome/browser/download/download_history.h"
#include "chrome/browser/history/history_service_factory.h"
#include "chrome/browser/platform_util.h"
#include "chrome/browser/sessions/exit_type_service.h"
#include "chrome/test/base/testing_profile.h"
#include "components/download/public/common/test/fake_download_item.h"
#include "components/history/core/browser/history_service.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/download_item_utils.h"
#include "content/public/browser/download_manager.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/library/library_model.h"
#include "net/test/loopback_http_server.h"

namespace halvex {
namespace {

using download::DownloadItem;
using download::test::FakeDownloadItem;
using net::test::LoopbackHttpServer;

// Records both kinds of notice. The on_start hook runs inside the start notice, after the start
// was recorded, which lets a test call back into the model while it is still notifying.
class RecordingObserver : public ShellDownloadsModel::Observer {
 public:
  void OnDownloadsChanged() override { ++changes; }
  void OnDownloadStarted(content::WebContents* initiator,
                         base::Time started) override {
    starts.push_back({initiator, started});
    if (on_start) {
      on_start();
    }
  }
  int changes = 0;
  std::vector<std::pair<content::WebContents*, base::Time>> starts;
  std::function<void()> on_start;
};

class ShellDownloadsModelTest : public testing::Test {
 protected:
  ShellDownloadsModelTest() {
    CHECK(dir_.CreateUniqueTempDir());
    // The start of the run is shared by the process, so a value taken in an earlier test would
    // decide which downloads count as old here. Resetting it makes the first watcher of this test
    // take the mocked clock.
    ShellDownloadsModel::ResetRunStartForTesting();
    library_ = LibraryModel::CreateForTesting(dir_.GetPath());
    model_ = ShellDownloadsModel::CreateForTesting(library_.get());
    // RetryDownload() is static and takes no model, so the test's model has to be the one Get()
    // returns.
    ShellDownloadsModel::SetInstanceForTesting(model_.get());
    model_->AddObserver(&observer_);
  }
  ~ShellDownloadsModelTest() override {
    // Members die in reverse order, observer_ before model_, so the observer has to leave the list
    // here. The instance pointer does not own the model and must be cleared before model_ goes.
    model_->RemoveObserver(&observer_);
    ShellDownloadsModel::SetInstanceForTesting(nullptr);
  }

  // The caller owns the profile. As a local of the test body it dies before the fixture's model_,
  // which drops the watcher at that moment.
  std::unique_ptr<TestingProfile> MakeProfile(const std::string& name) {
    return std::make_unique<TestingProfile>(dir_.GetPath().Append(name));
  }

  // A download the test shapes; |age| before the start of the run when
  // negative.
  FakeDownloadItem* AddFake(
      Profile* profile,
      const std::string& name,
      base::TimeDelta age = base::TimeDelta(),
      content::WebContents* tab = nullptr,
      DownloadItem::DownloadState state = DownloadItem::IN_PROGRESS) {
    content::DownloadManager* manager = profile->GetDownloadManager();
    // Ids come from the profile's own manager, so two profiles can hold the same low id. The
    // watcher's key in the high half of a row id is what tells them apart.
    auto item = std::make_unique<FakeDownloadItem>(manager->GetNextId());
    item->url_chain = {GURL("https://files.test/" + name)};
    // An empty name leaves the target path empty, the state of a download whose file name is not
    // settled yet.
    if (!name.empty()) {
      item->target_path = dir_.GetPath().Append(name);
    }
    item->start_time = base::Time::Now() + age;
    item->state = state;
    // The creation notice runs inside AddDownloadItem(), as the restart test shows by finding its
    // start without a flush. Profile and tab therefore have to be attached before the item is
    // added.
    content::DownloadItemUtils::AttachInfoForTesting(item.get(), profile, tab);
    // The manager owns the item from here on; the returned pointer is good until the manager drops
    // the download or goes away.
    return static_cast<FakeDownloadItem*>(
        manager->AddDownloadItem(std::move(item)));
  }

  // Packs a row id the way the model does: key 2 and download 5 give 0x0000000200000005. The key
  // is widened before the shift, because shifting a 32-bit value by 32 is undefined. The profile
  // must be watched already, or there is no watcher to ask for its key.
  uint64_t IdOf(Profile* profile, DownloadItem* item) {
    return (static_cast<uint64_t>(model_->FindWatcherForProfile(profile)->key())
            << 32) |
           item->GetId();
  }

  // Runs posted tasks, among them the model's change notice.
  void Flush() { task_environment_.RunUntilIdle(); }

  // Declared first so that it is destroyed last: the library and the model may post tasks for as
  // long as they live.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  test::ScopedUiLocale ui_locale_{"en-US"};
  base::ScopedTempDir dir_;
  std::unique_ptr<LibraryModel> library_;
  std::unique_ptr<ShellDownloadsModel> model_;
  RecordingObserver observer_;
};

// The key is half of each row id, so a reused key could let an id from a vanished profile name a
// download of a new one. That is why the third profile gets 3 although key 1 is free again.
TEST_F(ShellDownloadsModelTest,
       KeysAreNeverReusedAndASecondWatchChangesNothing) {
  auto first = MakeProfile("A");
  auto second = MakeProfile("B");
  model_->WatchProfile(first.get());
  Flush();
  EXPECT_EQ(1, observer_.changes);
  model_->WatchProfile(first.get());
  Flush();
  EXPECT_EQ(1, observer_.changes);
  // Still 2: the repeated watch used up no key.
  EXPECT_EQ(2, model_->next_key());
  model_->WatchProfile(second.get());
  EXPECT_EQ(2, model_->FindWatcherForProfile(second.get())->key());

  // The profile of key 1 goes: its watcher goes with it (ASan checks that
  // nothing of it is used after), and a new profile gets key 3.
  first.reset();
  EXPECT_EQ(nullptr, model_->FindWatcher(1));
  auto third = MakeProfile("C");
  model_->WatchProfile(third.get());
  EXPECT_EQ(3, model_->FindWatcherForProfile(third.get())->key());
  EXPECT_EQ(2u, model_->watcher_count());
}

TEST_F(ShellDownloadsModelTest, ABurstOfUpdatesGivesOneChangeNotice) {
  auto profile = MakeProfile("A");
  model_->WatchProfile(profile.get());
  FakeDownloadItem* item = AddFake(profile.get(), "big.zip");
  Flush();
  // Watching the profile and adding the item posted a notice of their own, which must not count
  // towards the burst.
  observer_.changes = 0;
  for (int i = 0; i < 1000; ++i) {
    item->received_bytes = i;
    item->Update();
  }
  // Zero at this point shows that the notice is posted and not sent from within Update(). The
  // first update posts the task and the other 999 find one waiting.
  EXPECT_EQ(0, observer_.changes);
  Flush();
  EXPECT_EQ(1, observer_.changes);
}

TEST_F(ShellDownloadsModelTest, OlderDownloadsShowOnlyWhenSeenRunningThisRun) {
  auto profile = MakeProfile("A");
  // Two downloads from before this run: one still running, one only in the
  // history.
  model_->WatchProfile(profile.get());
  // Added as interrupted, so its creation does not count as being seen running. Its start lies an
  // hour before the run, which keeps it off the list for now.
  FakeDownloadItem* resumed = AddFake(profile.get(), "old.zip", -base::Hours(1),
                                      nullptr, DownloadItem::INTERRUPTED);
  FakeDownloadItem* history =
      AddFake(profile.get(), "kept.zip", -base::Hours(2), nullptr,
              DownloadItem::COMPLETE);
  FakeDownloadItem* fresh = AddFake(profile.get(), "new.zip");
  // Separates the two times that decide the order. The fresh download keeps its start at the
  // beginning of the run, while the old one will be noted as resumed a minute later and so sorts
  // ahead of it, despite having started an hour earlier.
  task_environment_.FastForwardBy(base::Minutes(1));

  ShellDownloadsModel::ProfileDownloads* watcher =
      model_->FindWatcherForProfile(profile.get());
  EXPECT_EQ(std::vector<DownloadItem*>{fresh}, watcher->GetVisibleItems());

  // Seen running now: listed, ordered by when it was first seen so.
  resumed->state = DownloadItem::IN_PROGRESS;
  resumed->Update();
  EXPECT_TRUE(watcher->IsResumed(resumed->GetId()));
  EXPECT_EQ((std::vector<DownloadItem*>{resumed, fresh}),
            watcher->GetVisibleItems());
  // A move from running to complete sets the mark for an older download too, once it was seen
  // running in this run.
  resumed->state = DownloadItem::COMPLETE;
  resumed->Update();
  EXPECT_TRUE(watcher->unseen_complete());
  // An update alone is not enough: this item is complete and was never seen running, so it stays
  // unlisted.
  history->Update();
  EXPECT_FALSE(watcher->IsResumed(history->GetId()));
}

TEST_F(ShellDownloadsModelTest, UnseenMarksFollowStateChangesNotCreation) {
  auto profile = MakeProfile("A");
  model_->WatchProfile(profile.get());
  ShellDownloadsModel::ProfileDownloads* watcher =
      model_->FindWatcherForProfile(profile.get());
  // The item is created running and then changes state, so the watcher has an earlier state to
  // compare with. Cancelling is a change that sets neither mark.
  FakeDownloadItem* cancelled = AddFake(profile.get(), "c.zip");
  cancelled->state = DownloadItem::CANCELLED;
  cancelled->Update();
  EXPECT_FALSE(watcher->unseen_complete() || watcher->unseen_failed());
  FakeDownloadItem* failed = AddFake(profile.get(), "f.zip");
  failed->state = DownloadItem::INTERRUPTED;
  failed->Update();
  EXPECT_TRUE(watcher->unseen_failed());
  Flush();
  observer_.changes = 0;
  // A null asker still reaches the watcher of a regular profile. Clearing a mark that was set
  // posts one change notice; the second call finds nothing to clear and posts none.
  model_->MarkSeen(nullptr);
  Flush();
  EXPECT_EQ(1, observer_.changes);
  EXPECT_FALSE(watcher->unseen_failed());
  // No marks: no notice.
  model_->MarkSeen(nullptr);
  Flush();
  EXPECT_EQ(1, observer_.changes);
}

TEST_F(ShellDownloadsModelTest, ANamelessDownloadIsAnnouncedWhenItGetsAName) {
  auto profile = MakeProfile("A");
  model_->WatchProfile(profile.get());
  FakeDownloadItem* item = AddFake(profile.get(), "");
  // Without a target path the download is not visible yet, so no start is sent at creation.
  EXPECT_TRUE(observer_.starts.empty());
  item->target_path = dir_.GetPath().Append("named.pdf");
  item->Update();
  ASSERT_EQ(1u, observer_.starts.size());
  // A further update must not announce the same id again; the watcher remembers the ids it has
  // announced.
  item->Update();
  EXPECT_EQ(1u, observer_.starts.size());
  EXPECT_EQ(1u,
            model_->FindWatcherForProfile(profile.get())->announced_count());
}

// A retry that cannot resume hides the failed row and starts a fresh download, which the model
// knows by its address. It credits the asking tab if the new download turns up within 30 seconds:
// 30 is still inside, 31 is outside.
TEST_F(ShellDownloadsModelTest, RestartsAreAnnouncedWithTheAskingTabFor30s) {
  auto profile = MakeProfile("A");
  model_->WatchProfile(profile.get());
  auto tab = content::WebContents::Create(
      content::WebContents::CreateParams(profile.get()));
  for (int wait_seconds : {30, 31}) {
    SCOPED_TRACE(wait_seconds);
    observer_.starts.clear();
    FakeDownloadItem* failed = AddFake(profile.get(), "r.zip");
    failed->state = DownloadItem::INTERRUPTED;
    failed->Update();
    // Drops the failed download's own start, so what is recorded from here on belongs to the
    // retry.
    observer_.starts.clear();
    const base::Time asked = base::Time::Now();
    ShellDownloadsModel::RetryDownload(failed, tab.get());
    // The fresh download is made by the manager; here the test stands in
    // for its answer after the wait.
    EXPECT_TRUE(model_->FindWatcherForProfile(profile.get())
                    ->IsRemoved(failed->GetId()));
    task_environment_.AdvanceClock(base::Seconds(wait_seconds));
    content::DownloadManager::DownloadVector all;
    profile->GetDownloadManager()->GetAllDownloads(&all);
    DownloadItem* restarted = all.back();
    restarted->Cancel(true);  // Stops the real transfer of the address.
    // It has the same address as the failed one but no tab of its own, so a tab in the notice can
    // come only from the remembered retry. After 31 seconds the notice falls back to no tab and
    // the item's own start time.
    FakeDownloadItem* arrived = AddFake(profile.get(), "r.zip");
    ASSERT_FALSE(observer_.starts.empty());
    if (wait_seconds == 30) {
      EXPECT_EQ(tab.get(), observer_.starts.back().first);
      EXPECT_EQ(asked, observer_.starts.back().second);
    } else {
      EXPECT_EQ(nullptr, observer_.starts.back().first);
      EXPECT_EQ(arrived->GetStartTime(), observer_.starts.back().second);
    }
  }
}

// An observer may read, hide and retry downloads while a start is being announced. The model
// therefore must not depend on its containers staying unchanged across the notice.
TEST_F(ShellDownloadsModelTest, ObserversMayCallBackDuringAStartNotice) {
  auto profile = MakeProfile("A");
  model_->WatchProfile(profile.get());
  FakeDownloadItem* done = AddFake(profile.get(), "done.zip");
  done->state = DownloadItem::COMPLETE;
  const uint64_t done_id = IdOf(profile.get(), done);
  observer_.on_start = [&] {
    // The snapshot is taken before the removal, so on the first call the loop also retries the id
    // that was just hidden.
    ShellDownloads downloads = model_->GetDownloads(profile.get());
    model_->RemoveFromList(done_id);
    for (const ShellDownloadItem& item : downloads.items) {
      model_->Retry(item.id);
    }
  };
  // Each item is created running, and its start notice runs the callback, which then retries the
  // items interrupted in earlier rounds. They can resume, so a retry continues them in place and
  // makes no new download.
  for (int i = 0; i < 3; ++i) {
    FakeDownloadItem* item = AddFake(profile.get(), "n" + std::to_string(i));
    item->state = DownloadItem::INTERRUPTED;
    item->can_resume = true;
    item->Update();
  }
  // A lower bound, because a retried download may be announced again.
  EXPECT_GE(observer_.starts.size(), 3u);
  EXPECT_TRUE(
      model_->FindWatcherForProfile(profile.get())->IsRemoved(done->GetId()));
}

TEST_F(ShellDownloadsModelTest, ViewRecordInBothLanguages) {
  // The library loads through posted tasks, and spaces should be created in a loaded one.
  Flush();
  ASSERT_TRUE(library_->loaded());
  // Both spaces belong to profile directory A, so that group is named after the two together. B
  // has no space and falls back to its directory name.
  library_->CreateSpace(u"Work", "A", "", "blue");
  library_->CreateSpace(u"Side", "A", "", "red");
  auto a = MakeProfile("A");
  auto b = MakeProfile("B");
  model_->WatchProfile(a.get());
  model_->WatchProfile(b.get());
  // No total size: the detail shows the received 2048 bytes as 2.0 KB, and the percentage is -1.
  FakeDownloadItem* running = AddFake(a.get(), "run.bin");
  running->received_bytes = 2048;
  FakeDownloadItem* sized = AddFake(a.get(), "sized.bin");
  sized->received_bytes = 1024;
  sized->total_bytes = 4096;
  // A quarter of 4096 bytes is there, hence 25%. The remaining 3072 bytes at 1024 a second give 3
  // seconds. It is also the row with an etag, and the one expected to be pausable.
  FakeDownloadItem* timed = AddFake(a.get(), "timed.bin");
  timed->received_bytes = 1024;
  timed->total_bytes = 4096;
  timed->speed = 1024;
  timed->etag = "\"v1\"";
  FakeDownloadItem* paused = AddFake(a.get(), "paused.bin");
  paused->paused = true;
  paused->received_bytes = 10;
  FakeDownloadItem* done = AddFake(b.get(), "done.bin");
  done->state = DownloadItem::COMPLETE;
  // A negative total must not show up in the text: the finished row reads 0 B from its received
  // bytes.
  done->total_bytes = -5;
  FakeDownloadItem* review = AddFake(b.get(), "tool.exe");
  review->danger_type = download::DOWNLOAD_DANGER_TYPE_DANGEROUS_FILE;

  struct Case {
    const char* locale;
    std::u16string group_a;
    std::u16string summary_a;
    std::u16string summary_b;
    std::u16string paused;
    std::u16string done;
  };
  // The paused download is counted among A's four running ones. A file waiting for review is
  // counted apart from both running and done.
  const Case cases[] = {
      {"en-US", u"Work, Side", u"4 running", u"1 to review · 1 done",
       u"Paused · 10 B", u"0 B · Done"},
      {"zh-CN", u"Work、Side", u"4 个进行中", u"1 个需要确认 · 1 个已完成",
       u"已暂停 · 10 B", u"0 B · 已完成"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    // The texts are made when the snapshot is taken, so the same downloads come out in the new
    // language without any update.
    ui_locale_.Use(c.locale);
    ShellDownloads downloads = model_->GetDownloads(b.get());
    ASSERT_EQ(2u, downloads.groups.size());
    // The asker's group first and open; the other collapsed.
    EXPECT_EQ("B", downloads.groups[0].id);
    EXPECT_FALSE(downloads.groups[0].collapsed);
    EXPECT_EQ(c.summary_b, downloads.groups[0].summary);
    EXPECT_EQ(u"B", downloads.groups[0].name);
    EXPECT_EQ(c.group_a, downloads.groups[1].name);
    EXPECT_TRUE(downloads.groups[1].collapsed);
    EXPECT_EQ(c.summary_a, downloads.groups[1].summary);
    EXPECT_EQ(1, downloads.needs_review);
    EXPECT_TRUE(downloads.can_clear);
    // Six rows: the flat list holds the rows of the collapsed group as well.
    EXPECT_EQ(6u, downloads.items.size());

    std::map<std::u16string, ShellDownloadItem> rows;
    for (const ShellDownloadItem& item : downloads.items) {
      rows[item.name] = item;
    }
    EXPECT_EQ(u"2.0 KB", rows[u"run.bin"].detail);
    EXPECT_EQ(-1, rows[u"run.bin"].percent);
    EXPECT_FALSE(rows[u"run.bin"].can_pause);
    EXPECT_EQ(u"1.0 KB / 4.0 KB", rows[u"sized.bin"].detail);
    EXPECT_EQ(u"25% · 3 seconds left", rows[u"timed.bin"].detail);
    EXPECT_TRUE(rows[u"timed.bin"].can_pause);
    EXPECT_EQ(1, rows[u"paused.bin"].state);
    EXPECT_EQ(c.paused, rows[u"paused.bin"].detail);
    EXPECT_EQ(2, rows[u"done.bin"].state);
    EXPECT_EQ(c.done, rows[u"done.bin"].detail);
    EXPECT_EQ(done->target_path, rows[u"done.bin"].file_path);
    EXPECT_EQ(5, rows[u"tool.exe"].state);
    EXPECT_NE(std::u16string::npos, rows[u"tool.exe"].detail.find(u"tool.exe"));
  }

  // The user opens the other group; it stays open across snapshots.
  model_->ToggleGroup("A", b.get());
  EXPECT_FALSE(model_->GetDownloads(b.get()).groups[1].collapsed);
  // A group that names nothing changes nothing.
  model_->ToggleGroup("nothing", b.get());
  EXPECT_FALSE(model_->GetDownloads(b.get()).groups[1].collapsed);
}

// An off-the-record asker sees its own group first and the regular profile's after it. A regular
// asker, or none, must not learn that private downloads exist.
TEST_F(ShellDownloadsModelTest, PrivateGroupOnlyForAPrivateAsker) {
  auto a = MakeProfile("A");
  Profile* otr = a->GetPrimaryOTRProfile(true);
  model_->WatchProfile(a.get());
  model_->WatchProfile(otr);
  EXPECT_FALSE(otr->GetPrefs()->GetBoolean("download.prompt_for_download"));
  AddFake(a.get(), "a.bin");
  AddFake(otr, "p.bin");
  EXPECT_EQ(1u, model_->GetDownloads(a.get()).groups.size());
  EXPECT_EQ(1u, model_->GetDownloads(nullptr).groups.size());
  ShellDownloads seen = model_->GetDownloads(otr);
  ASSERT_EQ(2u, seen.groups.size());
  EXPECT_EQ("private", seen.groups[0].id);
  EXPECT_EQ(u"Private", seen.groups[0].name);
}

TEST_F(ShellDownloadsModelTest,
       TwentyPerProfileAndClearFinishedShowsOlderOnes) {
  auto a = MakeProfile("A");
  model_->WatchProfile(a.get());
  std::vector<FakeDownloadItem*> items;
  for (int i = 0; i < 25; ++i) {
    FakeDownloadItem* item = AddFake(a.get(), "f" + std::to_string(i));
    item->state = DownloadItem::COMPLETE;
    items.push_back(item);
    // Gives each download a start time of its own; with equal times, newest first would not settle
    // the order.
    task_environment_.AdvanceClock(base::Seconds(1));
  }
  ShellDownloads downloads = model_->GetDownloads(a.get());
  // Of f0 to f24 the list holds the newest twenty, f24 down to f5.
  ASSERT_EQ(20u, downloads.items.size());
  EXPECT_EQ(u"f24", downloads.items.front().name);
  // Clearing hides the twenty listed rows and not the five beyond the limit, so f4 to f0 move up
  // into the list.
  model_->ClearFinished(a.get());
  downloads = model_->GetDownloads(a.get());
  ASSERT_EQ(5u, downloads.items.size());
  EXPECT_EQ(u"f4", downloads.items.front().name);
}

// Downloads that a crash cut off appear as unfinished and not in the normal list, under the same
// limit of 20.
TEST_F(ShellDownloadsModelTest, UnfinishedFromAnUncleanExit) {
  auto a = MakeProfile("A");
  a->GetPrefs()->SetString(ExitTypeService::kPrefExitType, "Crashed");
  for (int i = 0; i < 25; ++i) {
    // The ages run from 30 hours for u0 to 6 hours for u24, so newest first begins with u24 and
    // the limit leaves out u0 to u4.
    FakeDownloadItem* item =
        AddFake(a.get(), "u" + std::to_string(i), -base::Hours(30 - i));
    item->state = DownloadItem::INTERRUPTED;
    item->reason = download::DOWNLOAD_INTERRUPT_REASON_CRASH;
    item->received_bytes = 100;
    item->can_resume = true;
  }
  model_->WatchProfile(a.get());
  ShellDownloads downloads = model_->GetDownloads(a.get());
  EXPECT_TRUE(downloads.items.empty());
  ASSERT_EQ(20u, downloads.unfinished.size());
  EXPECT_EQ(u"u24", downloads.unfinished.front().name);
  EXPECT_TRUE(downloads.unfinished.front().from_last_run);
  EXPECT_TRUE(downloads.unfinished.front().can_retry);
  EXPECT_EQ(u"100 B", downloads.unfinished.front().detail);

  // Resume everything: the listed 20 are asked to resume.
  model_->ResumeAll(a.get());
  content::DownloadManager::DownloadVector all;
  a->GetDownloadManager()->GetAllDownloads(&all);
  int resumed = 0;
  // An item counts when its calls are exactly one Resume. The five beyond the limit must stay
  // untouched, which gives 20 and not 25.
  for (DownloadItem* item : all) {
    resumed += static_cast<FakeDownloadItem*>(item)->calls() ==
               std::vector<std::string>{"Resume"};
  }
  EXPECT_EQ(20, resumed);
  // Being resumed in this run makes an old download visible, so the twenty move over to the normal
  // list.
  EXPECT_EQ(20u, model_->GetDownloads(a.get()).items.size());
}

TEST_F(ShellDownloadsModelTest, ActionsByStateTable) {
  auto a = MakeProfile("A");
  model_->WatchProfile(a.get());
  // The calls are what the fake item must have been asked to do, in order; an empty list means the
  // action was refused for that state. The hidden flag tells whether the row left the list.
  struct Case {
    DownloadItem::DownloadState state;
    bool paused;
    bool dangerous;
    void (ShellDownloadsModel::*action)(uint64_t);
    std::vector<std::string> calls;
    bool hidden;
  };
  using M = ShellDownloadsModel;
  // Each action checks the state itself, since a view may act on an outdated row. Open wants a
  // finished file, Resume a paused download, KeepDangerous one under review, and RemoveFromList
  // refuses one that is still running.
  const Case cases[] = {
      {DownloadItem::COMPLETE, false, false, &M::Open, {"Open"}, false},
      {DownloadItem::IN_PROGRESS, false, false, &M::Open, {}, false},
      {DownloadItem::INTERRUPTED, false, false, &M::Open, {}, false},
      {DownloadItem::IN_PROGRESS, false, false, &M::Cancel, {"Cancel"}, false},
      {DownloadItem::COMPLETE, false, false, &M::Cancel, {}, false},
      {DownloadItem::IN_PROGRESS, false, false, &M::Pause, {"Pause"}, false},
      {DownloadItem::IN_PROGRESS, true, false, &M::Resume, {"Resume"}, false},
      {DownloadItem::IN_PROGRESS, false, false, &M::Resume, {}, false},
      {DownloadItem::IN_PROGRESS, false, false, &M::RemoveFromList, {}, false},
      {DownloadItem::COMPLETE, false, false, &M::RemoveFromList, {}, true},
      {DownloadItem::IN_PROGRESS,
       false,
       true,
       &M::KeepDangerous,
       {"Validate"},
       false},
      {DownloadItem::IN_PROGRESS, false, false, &M::KeepDangerous, {}, false},
      {DownloadItem::IN_PROGRESS, false, false, &M::Retry, {}, false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const Case& c = cases[i];
    FakeDownloadItem* item = AddFake(a.get(), "t" + std::to_string(i));
    // The fields change without Update(), so no notice reaches the watcher. The action has to go
    // by the item's state at the time of the call.
    item->state = c.state;
    item->paused = c.paused;
    if (c.dangerous) {
      item->danger_type = download::DOWNLOAD_DANGER_TYPE_DANGEROUS_FILE;
    }
    (model_.get()->*c.action)(IdOf(a.get(), item));
    EXPECT_EQ(c.calls, item->calls());
    EXPECT_EQ(c.hidden,
              model_->FindWatcherForProfile(a.get())->IsRemoved(item->GetId()));
  }

  // Discarding a file under review drops the download.
  FakeDownloadItem* review = AddFake(a.get(), "x.exe");
  review->danger_type = download::DOWNLOAD_DANGER_TYPE_DANGEROUS_FILE;
  // Copied first, because discarding destroys the item and the pointer with it.
  const uint32_t review_id = review->GetId();
  model_->DiscardDangerous(IdOf(a.get(), review));
  EXPECT_EQ(nullptr, a->GetDownloadManager()->GetDownload(review_id));

  // Show in folder works in any state.
  FakeDownloadItem* shown = AddFake(a.get(), "s.bin");
  // Taking the list empties it, so the check below sees just this call's path.
  platform_util::TakeShownItemsForTesting();
  model_->ShowInFolder(IdOf(a.get(), shown));
  EXPECT_EQ(std::vector<base::FilePath>{shown->target_path},
            platform_util::TakeShownItemsForTesting());
}

// The two profiles get keys 1 and 2 in the order they are watched, and the one download belongs to
// key 1.
TEST_F(ShellDownloadsModelTest, IdsThatNameNothingDoNothing) {
  auto a = MakeProfile("A");
  auto b = MakeProfile("B");
  model_->WatchProfile(a.get());
  model_->WatchProfile(b.get());
  FakeDownloadItem* item = AddFake(a.get(), "done.bin");
  item->state = DownloadItem::COMPLETE;
  const uint64_t low = item->GetId();
  // In turn: the bare low id, whose key is 0; a key that was never given out; the key of B, whose
  // manager has no such download; zero; and a key with all 32 bits set. The low half is right in
  // four of them, so matching by it alone would act on A's file.
  for (uint64_t id : {low, (uint64_t{7} << 32) | low, (uint64_t{2} << 32) | low,
                      uint64_t{0}, (uint64_t{0xFFFFFFFF} << 32) | low}) {
    model_->Open(id);
    model_->RemoveFromList(id);
    model_->Retry(id);
  }
  EXPECT_TRUE(item->calls().empty());
  EXPECT_EQ(1u, model_->GetDownloads(a.get()).items.size());
}

// The watcher outlives its manager as long as the profile lives. Its lists must then come back
// empty, and an id handed out earlier must find nothing.
TEST_F(ShellDownloadsModelTest, AManagerGoingDownEmptiesTheLists) {
  auto a = MakeProfile("A");
  model_->WatchProfile(a.get());
  FakeDownloadItem* item = AddFake(a.get(), "f.bin");
  item->state = DownloadItem::INTERRUPTED;
  // Taken while the item still exists; after the shutdown the pointer must not be used.
  const uint64_t id = IdOf(a.get(), item);
  a->GetDownloadManager()->Shutdown();
  ShellDownloadsModel::ProfileDownloads* watcher =
      model_->FindWatcherForProfile(a.get());
  EXPECT_EQ(nullptr, watcher->manager());
  EXPECT_TRUE(watcher->GetVisibleItems().empty());
  model_->Retry(id);
  EXPECT_TRUE(model_->GetDownloads(a.get()).items.empty());
}

// Answers with whatever the test put in |answer| and keeps the counts it was asked with.
class FakeQuitConfirmer : public ShellQuitWithDownloadsConfirmer {
 public:
  std::optional<bool> ConfirmQuitWithDownloads(int32_t count) override {
    asked.push_back(count);
    return answer;
  }
  std::optional<bool> answer;
  std::vector<int32_t> asked;
};

// Without a confirmer there is no answer. With one, an empty answer must also come back empty and
// not be turned into yes or no.
TEST(ShellDownloadsQuitTest, PassesTheWindowsAnswerThrough) {
  EXPECT_EQ(std::nullopt,
            ShellDownloadsModel::ShouldQuitWithInProgressDownloads(2));
  FakeQuitConfirmer confirmer;
  SetShellQuitWithDownloadsConfirmer(&confirmer);
  for (std::optional<bool> answer :
       {std::optional<bool>(true), std::optional<bool>(false),
        std::optional<bool>()}) {
    confirmer.answer = answer;
    EXPECT_EQ(answer,
              ShellDownloadsModel::ShouldQuitWithInProgressDownloads(3));
  }
  EXPECT_EQ((std::vector<int32_t>{3, 3, 3}), confirmer.asked);
  // The confirmer is a local that the model side does not own, so it has to be taken out before it
  // goes out of scope.
  SetShellQuitWithDownloadsConfirmer(nullptr);
}

// End to end, over real transfers -------------------------------------------

class ShellDownloadsTransferTest : public ShellDownloadsModelTest {
 protected:
  ShellDownloadsTransferTest() { CHECK(server_.Start()); }
  ~ShellDownloadsTransferTest() override { server_.Stop(); }

  // Runs tasks (the transfer's on the pool too) until |done| holds.
  bool RunUntil(std::function<bool()> done) {
    // Gives up after 4000 rounds of 5 mocked milliseconds, 20 seconds of mocked time. Moving the
    // clock lets delayed tasks run between the checks. The condition is evaluated several times,
    // so it must have no side effects.
    for (int i = 0; i < 4000 && !done(); ++i) {
      task_environment_.RunUntilIdle();
      if (done()) {
        break;
      }
      task_environment_.FastForwardBy(base::Milliseconds(5));
    }
    return done();
  }

  DownloadItem* Start(Profile* profile, const std::string& path) {
    content::DownloadManager* manager = profile->GetDownloadManager();
    // Asking for the next id does not use it up: the download started right after gets this
    // number. Nothing else may start a download on the manager in between.
    const uint32_t id = manager->GetNextId();
    manager->DownloadUrl(std::make_unique<download::DownloadUrlParameters>(
        server_.GetURL(path), net::NetworkTrafficAnnotationTag{}));
    return manager->GetDownload(id);
  }

  // Steps through the alphabet by 7 (a, h, o, v, c and so on), repeating after 26 bytes. Bytes
  // lost or written at the wrong place change the contents, which a body of one repeated letter
  // would hide.
  std::string Body(size_t size) {
    std::string body(size, '\0');
    for (size_t i = 0; i < size; ++i) {
      body[i] = static_cast<char>('a' + (i * 7) % 26);
    }
    return body;
  }

  // A missing file reads as an empty string, so it cannot pass for a body that has content.
  std::string Contents(const base::FilePath& path) {
    std::string contents;
    base::ReadFileToString(path, &contents);
    return contents;
  }

  LoopbackHttpServer server_;
};

TEST_F(ShellDownloadsTransferTest, CompletesIntoTheFolderWithASafeName) {
  auto a = MakeProfile("A");
  model_->WatchProfile(a.get());
  const std::string body = Body(200000);
  const base::FilePath folder = a->GetDownloadManager()->GetDownloadDirectory();
  ASSERT_TRUE(base::CreateDirectory(folder));
  // Takes the name the first case would otherwise get, which forces a numbered one.
  ASSERT_TRUE(base::WriteFile(folder.Append("_.._etc_passwd"), "mine"));
  struct Case {
    std::string disposition;
    std::string path;
    std::string expected;
  };
  // Slashes become underscores and leading dots are dropped, so ../../etc/passwd turns into
  // _.._etc_passwd. That name is taken, and the number goes before the last dot. A name of dots
  // alone leaves nothing and becomes "download", which the final case then finds in use. The u202E
  // case holds a plain backslash, which the quoted header value drops.
  const Case cases[] = {
      {"attachment; filename=\"../../etc/passwd\"", "/a", "_. (1)._etc_passwd"},
      {"attachment; filename*=UTF-8''%2E%2E%2Fup.txt", "/b", "_up.txt"},
      {"", "/c/report%2F..%2Fx.pdf", "report_.._x.pdf"},
      {"attachment; filename=\"..\"", "/d", "download"},
      {"attachment; filename=\"a\\u202Etxt.exe\"", "/e/", "au202Etxt.exe"},
      {"", "/", "download (1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    LoopbackHttpServer::Resource resource;
    resource.body = body;
    resource.content_disposition = c.disposition;
    server_.Serve(c.path, resource);
    DownloadItem* item = Start(a.get(), c.path);
    ASSERT_TRUE(item);
    // The target path may still be empty this soon after the start, so the expected name is
    // checked too.
    if (item->GetTargetFilePath().FinalExtension() == ".exe" ||
        c.expected.ends_with(".exe")) {
      // A dangerous file stays in progress with its bytes all received until the user keeps it, so
      // waiting for COMPLETE without validating would run out.
      ASSERT_TRUE(RunUntil([&] {
        return item->IsDangerous() &&
               item->GetReceivedBytes() == int64_t(body.size());
      }));
      item->ValidateDangerousDownload();
    }
    ASSERT_TRUE(RunUntil([&] {
      return item->GetState() == DownloadItem::COMPLETE;
    })) << item->GetLastReason();
    // Whatever the server named it, the file must lie directly in the download folder.
    EXPECT_EQ(folder, item->GetTargetFilePath().DirName());
    EXPECT_EQ(c.expected, item->GetTargetFilePath().BaseName().value());
    EXPECT_EQ(body, Contents(item->GetTargetFilePath()));
  }
  // The file that was there is untouched.
  EXPECT_EQ("mine", Contents(folder.Append("_.._etc_passwd")));
  // An RTL override never reaches a name.
  LoopbackHttpServer::Resource rtl;
  rtl.body = "x";
  rtl.content_disposition = "attachment; filename*=UTF-8''evil%E2%80%AEtxt.exe";
  server_.Serve("/rtl", rtl);
  DownloadItem* item = Start(a.get(), "/rtl");
  ASSERT_TRUE(RunUntil([&] { return !item->GetTargetFilePath().empty(); }));
  EXPECT_EQ("evil_txt.exe", item->GetTargetFilePath().BaseName().value());
  EXPECT_TRUE(item->IsDangerous());
  // DISCARD deletes the partial file and drops the download.
  const uint64_t id = IdOf(a.get(), item);
  ASSERT_TRUE(RunUntil([&] { return item->GetReceivedBytes() == 1; }));
  // Read before the discard, which drops the item.
  const base::FilePath partial = item->GetFullPath();
  model_->DiscardDangerous(id);
  EXPECT_TRUE(model_->GetDownloads(a.get()).items.size() >= 1u);
  // The partial file is deleted by a task, so it may still be there when DiscardDangerous()
  // returns.
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(base::PathExists(partial));
  EXPECT_FALSE(base::PathExists(folder.Append("evil_txt.exe")));
}

// The server stops sending at 100000 bytes, which gives a fixed point to pause at. The first pass
// honours the range request; the second ignores it and sends the whole body, which must not be
// appended to the part already saved.
TEST_F(ShellDownloadsTransferTest, PauseResumeWithAndWithoutRange) {
  auto a = MakeProfile("A");
  model_->WatchProfile(a.get());
  const std::string body = Body(300000);
  for (bool range : {true, false}) {
    SCOPED_TRACE(range);
    LoopbackHttpServer::Resource resource;
    resource.body = body;
    resource.etag = "\"e1\"";
    resource.honour_range = range;
    resource.hold_after = 100000;
    const std::string path = range ? "/ranged" : "/whole";
    server_.Serve(path, resource);
    DownloadItem* item = Start(a.get(), path);
    ASSERT_TRUE(RunUntil([&] { return item->GetReceivedBytes() >= 100000; }));
    const uint64_t id = IdOf(a.get(), item);
    ShellDownloads downloads = model_->GetDownloads(a.get());
    ASSERT_EQ(1u, downloads.items.size());
    EXPECT_TRUE(downloads.items[0].can_pause);
    model_->Pause(id);
    EXPECT_TRUE(item->IsPaused());
    EXPECT_EQ(1, model_->GetDownloads(a.get()).items[0].state);
    // The partial file is beside the target; the target is not there.
    EXPECT_FALSE(base::PathExists(item->GetTargetFilePath()));
    // Lets the server send past the held point before the download asks for the rest.
    server_.ReleaseHeld();
    model_->Resume(id);
    ASSERT_TRUE(RunUntil([&] {
      return item->GetState() == DownloadItem::COMPLETE;
    })) << item->GetLastReason();
    EXPECT_EQ(body, Contents(item->GetTargetFilePath()));
    const auto requests = server_.requests();
    // The request carries the etag with the range, so a server whose file has changed can answer
    // with the whole of it. Bytes 0 to 99999 are kept, hence the range from 100000.
    EXPECT_EQ("\"e1\"", requests.back().if_range);
    EXPECT_EQ("bytes=100000-", requests.back().range);
    // The next pass expects exactly one row.
    model_->RemoveFromList(id);
  }
}

// With a Last-Modified date the interrupted download can resume, and the same item completes. With
// no validator the kept part cannot be matched to the server's file, so the retry starts a new
// download.
TEST_F(ShellDownloadsTransferTest, DropsInterruptAndRetryResumesOrStartsOver) {
  auto a = MakeProfile("A");
  model_->WatchProfile(a.get());
  const std::string body = Body(150000);
  for (bool validator : {true, false}) {
    SCOPED_TRACE(validator);
    LoopbackHttpServer::Resource resource;
    resource.body = body;
    resource.drop_after = 60000;
    if (validator) {
      resource.last_modified = "Tue, 01 Dec 2026 10:00:00 GMT";
    }
    const std::string path = validator ? "/lm" : "/plain";
    server_.Serve(path, resource);
    DownloadItem* item = Start(a.get(), path);
    ASSERT_TRUE(RunUntil(
        [&] { return item->GetState() == DownloadItem::INTERRUPTED; }));
    const uint64_t id = IdOf(a.get(), item);
    ShellDownloads downloads = model_->GetDownloads(a.get());
    EXPECT_EQ(3, downloads.items[0].state);
    EXPECT_TRUE(downloads.items[0].can_retry);
    EXPECT_TRUE(downloads.unseen_failed);
    EXPECT_EQ(validator, item->CanResume());
    // From now on the server sends the whole file; it takes the changed resource through the
    // second Serve().
    resource.drop_after.reset();
    server_.Serve(path, resource);
    // Read before the retry, because a fresh download will carry this id.
    const uint32_t next = a->GetDownloadManager()->GetNextId();
    model_->Retry(id);
    DownloadItem* result =
        validator ? item : a->GetDownloadManager()->GetDownload(next);
    ASSERT_TRUE(result);
    ASSERT_TRUE(
        RunUntil([&] { return result->GetState() == DownloadItem::COMPLETE; }));
    EXPECT_EQ(body, Contents(result->GetTargetFilePath()));
    if (!validator) {
      // The failed row left the list; the new one took its place.
      EXPECT_TRUE(
          model_->FindWatcherForProfile(a.get())->IsRemoved(item->GetId()));
    }
    // Empties the list of finished rows, so the next pass finds its failed download in the first
    // row.
    model_->ClearFinished(a.get());
  }
}

TEST_F(ShellDownloadsTransferTest, BadServersGiveClearResults) {
  auto a = MakeProfile("A");
  model_->WatchProfile(a.get());
  struct Case {
    const char* path;
    LoopbackHttpServer::Resource resource;
    DownloadItem::DownloadState state;
    int64_t total;
  };
  LoopbackHttpServer::Resource no_length;
  // These 14 bytes become the total once the transfer ends, as no length was announced.
  no_length.body = "no length here";
  no_length.send_length = false;
  LoopbackHttpServer::Resource short_length;
  short_length.body = "0123456789";
  // Ten bytes are offered but four declared: the transfer completes with four.
  short_length.declared_length = 4;
  LoopbackHttpServer::Resource long_length;
  long_length.body = "0123456789";
  // Ten gibibytes are declared and ten bytes sent, so the early end must count as a failure. The
  // total keeps the declared size, which needs 64 bits.
  long_length.declared_length = 10LL << 30;
  LoopbackHttpServer::Resource missing;
  missing.status = 404;
  Case cases[] = {
      {"/nolen", no_length, DownloadItem::COMPLETE, 14},
      {"/short", short_length, DownloadItem::COMPLETE, 4},
      {"/tengb", long_length, DownloadItem::INTERRUPTED, 10LL << 30},
      {"/missing", missing, DownloadItem::INTERRUPTED, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    server_.Serve(c.path, c.resource);
    DownloadItem* item = Start(a.get(), c.path);
    ASSERT_TRUE(RunUntil(
        [&] { return item->GetState() != DownloadItem::IN_PROGRESS; }));
    EXPECT_EQ(c.state, item->GetState());
    EXPECT_EQ(c.total, item->GetTotalBytes());
    if (c.state == DownloadItem::INTERRUPTED) {
      EXPECT_FALSE(base::PathExists(item->GetTargetFilePath()));
    }
  }
}

// First counts the file operations of a clean transfer, then repeats the transfer once for each of
// them with that one made to fail.
TEST_F(ShellDownloadsTransferTest, FileFailuresInterruptAndRetryWorks) {
  auto a = MakeProfile("A");
  model_->WatchProfile(a.get());
  const std::string body = Body(50000);
  LoopbackHttpServer::Resource resource;
  resource.body = body;
  resource.etag = "\"v\"";
  server_.Serve("/f", resource);

  // How many writes, flushes and renames a clean transfer makes.
  std::map<base::FileOperation, int> counts;
  {
    // Lives in this block alone, so its count covers just the clean transfer and it does not
    // overlap the injectors below.
    base::test::ScopedFileFailureInjector injector;
    DownloadItem* clean = Start(a.get(), "/f");
    ASSERT_TRUE(
        RunUntil([&] { return clean->GetState() == DownloadItem::COMPLETE; }));
    for (base::FileOperation kind :
         {base::FileOperation::kWrite, base::FileOperation::kFlush,
          base::FileOperation::kRename}) {
      counts[kind] = injector.operation_count(kind);
      // A kind that was never counted would make the loop below skip it without a word.
      EXPECT_GT(counts[kind], 0) << base::FileOperationToString(kind);
    }
  }
  for (const auto& [kind, count] : counts) {
    for (int n = 1; n <= count; ++n) {
      SCOPED_TRACE(testing::Message()
                   << base::FileOperationToString(kind) << " " << n);
      // A new injector for each pass starts counting again, so n means the n-th operation of this
      // transfer.
      base::test::ScopedFileFailureInjector injector;
      injector.FailNthOperation(n, kind);
      DownloadItem* item = Start(a.get(), "/f");
      ASSERT_TRUE(RunUntil(
          [&] { return item->GetState() != DownloadItem::IN_PROGRESS; }));
      EXPECT_EQ(DownloadItem::INTERRUPTED, item->GetState());
      // The target is never there torn, nor the partial file under its name.
      EXPECT_FALSE(base::PathExists(item->GetTargetFilePath()));
      // The retry must run without failures, or it could be interrupted again.
      injector.ClearFailures();
      // The etag lets the retry continue the same item, which is why that item is the one expected
      // to complete.
      model_->Retry(IdOf(a.get(), item));
      ASSERT_TRUE(
          RunUntil([&] { return item->GetState() == DownloadItem::COMPLETE; }));
      EXPECT_EQ(body, Contents(item->GetTargetFilePath()));
      EXPECT_FALSE(base::PathExists(
          base::FilePath(item->GetTargetFilePath().value() + ".partial")));
    }
  }
}

// Without a validator the retry starts a fresh download, and holding the answer after 100 bytes
// keeps that one running when the manager shuts down.
TEST_F(ShellDownloadsTransferTest, AManagerGoingDownDuringARetry) {
  auto a = MakeProfile("A");
  model_->WatchProfile(a.get());
  LoopbackHttpServer::Resource resource;
  resource.body = Body(20000);
  resource.drop_after = 5000;
  server_.Serve("/once", resource);
  DownloadItem* item = Start(a.get(), "/once");
  ASSERT_TRUE(
      RunUntil([&] { return item->GetState() == DownloadItem::INTERRUPTED; }));
  ASSERT_FALSE(item->CanResume());
  // The id is kept as a number because the item goes away with the manager, while the calls at the
  // end still use it.
  const uint64_t id = IdOf(a.get(), item);
  resource.drop_after.reset();
  resource.hold_after = 100;
  server_.Serve("/once", resource);
  model_->Retry(id);
  a->GetDownloadManager()->Shutdown();
  // Gives tasks already under way the chance to report back to a manager that is gone.
  task_environment_.RunUntilIdle();
  task_environment_.FastForwardBy(base::Seconds(1));
  ShellDownloadsModel::ProfileDownloads* watcher =
      model_->FindWatcherForProfile(a.get());
  EXPECT_EQ(nullptr, watcher->manager());
  EXPECT_TRUE(watcher->GetVisibleItems().empty());
  EXPECT_TRUE(model_->GetDownloads(a.get()).items.empty());
  // With no manager left, both calls must find nothing to act on.
  model_->Retry(id);
  model_->ResumeAll(a.get());
  server_.ReleaseHeld();
}

TEST_F(ShellDownloadsTransferTest, CancelDeletesThePartialFile) {
  auto a = MakeProfile("A");
  model_->WatchProfile(a.get());
  LoopbackHttpServer::Resource resource;
  resource.body = Body(100000);
  resource.hold_after = 1000;
  server_.Serve("/held", resource);
  DownloadItem* item = Start(a.get(), "/held");
  ASSERT_TRUE(RunUntil([&] { return item->GetReceivedBytes() >= 1000; }));
  // The partial file's own path, noted while the transfer is running.
  const base::FilePath partial = item->GetFullPath();
  EXPECT_TRUE(base::PathExists(partial));
  model_->Cancel(IdOf(a.get(), item));
  EXPECT_EQ(DownloadItem::CANCELLED, item->GetState());
  // The state changes at once but the file is deleted by a later task, so this has to wait. The
  // cancelled row itself stays in the list.
  ASSERT_TRUE(RunUntil([&] { return !base::PathExists(partial); }));
  EXPECT_EQ(4, model_->GetDownloads(a.get()).items[0].state);
}

// The folder and the address a killed run and the next share: the
// re-executed child of the death test reads the parent's.
constexpr char kKillDirVariable[] = "HALVEX_TEST_DOWNLOADS_KILL_DIR";
constexpr char kKillUrlVariable[] = "HALVEX_TEST_DOWNLOADS_KILL_URL";

TEST_F(ShellDownloadsTransferTest, AKilledRunLeavesItsDownloadToFinish) {
  // In this style the child runs the test binary again and goes through this test from the top,
  // with a fixture, temporary folder and server of its own.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string body = Body(400000);
  LoopbackHttpServer::Resource resource;
  resource.body = body;
  resource.etag = "\"k1\"";
  resource.hold_after = 150000;
  server_.Serve("/kill.bin", resource);
  // With overwrite at 0 the child keeps the values it inherited from the parent, although it runs
  // these same lines. Otherwise it would use its own folder, and the parent would find nothing
  // there.
  setenv(kKillDirVariable, dir_.GetPath().value().c_str(), /*overwrite=*/0);
  setenv(kKillUrlVariable, server_.GetURL("/kill.bin").spec().c_str(), 0);
  // Read back from the environment and not from dir_, so that both processes arrive at the
  // parent's folder.
  const base::FilePath profile_dir =
      base::FilePath(getenv(kKillDirVariable)).Append("A");
  ASSERT_TRUE(base::CreateDirectory(profile_dir));

  // The block runs in the child alone. It waits until the history has been written, because the
  // next run learns of the download from there, and then leaves through _Exit, which runs no
  // destructors. Code 0 means that at least 150000 bytes had arrived.
  EXPECT_EXIT(
      {
        // The killed run: a download is well under way when the process
        // ends without any shutdown.
        auto profile = std::make_unique<TestingProfile>(profile_dir);
        DownloadHistory* history =
            DownloadHistory::AttachToProfile(profile.get());
        RunUntil([&] { return history->loaded(); });
        model_->WatchProfile(profile.get());
        profile->GetDownloadManager()->DownloadUrl(
            std::make_unique<download::DownloadUrlParameters>(
                GURL(getenv(kKillUrlVariable)),
                net::NetworkTrafficAnnotationTag{}));
        DownloadItem* item = profile->GetDownloadManager()->GetDownload(1);
        RunUntil([&] { return item && item->GetReceivedBytes() >= 150000; });
        bool flushed = false;
        HistoryServiceFactory::GetForProfile(profile.get(),
                                             ServiceAccessType::EXPLICIT_ACCESS)
            ->FlushForTesting(
                base::BindOnce([](bool* done) { *done = true; }, &flushed));
        RunUntil([&] { return flushed; });
        std::_Exit(item->GetReceivedBytes() >= 150000 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
  // The parent clears both, or a later run of this test in the same process would take up the old
  // folder and address.
  unsetenv(kKillDirVariable);
  unsetenv(kKillUrlVariable);

  // The next run over the same folder; its exit type says the last run
  // never ended cleanly. It starts later than the killed run's clock.
  task_environment_.AdvanceClock(base::Hours(1));
  // The run start has to lie after the killed download's start. Otherwise the download would count
  // as one of this run and be listed as a normal row.
  ShellDownloadsModel::ResetRunStartForTesting();
  auto profile = std::make_unique<TestingProfile>(profile_dir);
  profile->GetPrefs()->SetString(ExitTypeService::kPrefExitType, "Crashed");
  DownloadHistory* history = DownloadHistory::AttachToProfile(profile.get());
  ASSERT_TRUE(RunUntil([&] { return history->loaded(); }));
  model_->WatchProfile(profile.get());
  // The child's first and only download had id 1, and the history brings it back under the same
  // id.
  DownloadItem* item = profile->GetDownloadManager()->GetDownload(1);
  ASSERT_TRUE(item);
  EXPECT_EQ(DownloadItem::INTERRUPTED, item->GetState());
  EXPECT_EQ(download::DOWNLOAD_INTERRUPT_REASON_CRASH, item->GetLastReason());
  ShellDownloads downloads = model_->GetDownloads(profile.get());
  EXPECT_TRUE(downloads.items.empty());
  ASSERT_EQ(1u, downloads.unfinished.size());
  EXPECT_EQ(u"kill.bin", downloads.unfinished[0].name);
  EXPECT_TRUE(downloads.unfinished[0].from_last_run);
  // The amount is read back and not assumed to be 150000, since what was saved may differ from the
  // point where the server paused. The range check below is built from it.
  const int64_t kept = item->GetReceivedBytes();
  EXPECT_GT(kept, 0);

  // Resume everything left unfinished: the rest comes by range, and the
  // file is the server's byte for byte.
  resource.hold_after.reset();
  server_.Serve("/kill.bin", resource);
  server_.ReleaseHeld();
  model_->ResumeAll(profile.get());
  ASSERT_TRUE(RunUntil([&] {
    return item->GetState() == DownloadItem::COMPLETE;
  })) << item->GetLastReason();
  EXPECT_EQ(body, Contents(item->GetTargetFilePath()));
  // Asking from the first missing byte shows that the part saved by the killed run was used and
  // not fetched again.
  EXPECT_EQ("bytes=" + std::to_string(kept) + "-",
            server_.requests().back().range);
  // Resumed in this run, it is listed again and no longer unfinished.
  downloads = model_->GetDownloads(profile.get());
  EXPECT_EQ(1u, downloads.items.size());
  EXPECT_TRUE(downloads.unfinished.empty());
  EXPECT_TRUE(downloads.unseen_complete);
}

}  // namespace
}  // namespace halvex

/*
 * Drives the device tabs over a real library model in a temporary folder, on a mock clock. Start()
 * writes the library's files, creates the model and then the device tabs, and runs the first
 * folder read at 0 s. Tests then open tabs, write other devices' files or move the clock, and
 * check the list in memory or the JSON on disk. The expected seconds rest on three waits: 2 s
 * after a change or a forcing read, 10 s between writes when tabs, addresses or settings changed,
 * and 30 s when just titles or window numbers did.
 */
#include "halvex/browser/library/device_tabs.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/strings/strcat.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/thread_pool.h"
#include "base/test/bind.h"
#include "base/test/file_failure_injector.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "base/types/cxx23_to_underlying.h"
#include "chrome/browser/lifetime/application_lifetime.h"
#include "chrome/browser/lifetime/termination_notification.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "chrome/browser/ui/browser_window.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/test/base/testing_profile.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/core/mac_device_name.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/library/device_snapshot.h"
#include "halvex/browser/library/library_files.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/library/sync_folder_switch.h"
#include "url/gurl.h"

namespace halvex {
namespace {

// Start() puts this id into device.json unless a test passes its own text, and OwnSnapshot()
// derives the file to read from it, so the two must agree.
constexpr char kDeviceId[] = "dv_0123abcd-4ef";

// Counts the notifications, so a test can tell "told once" from "not told". The tests that add one
// remove it again before it goes out of scope, as the list keeps a reference to it.
class RecordingObserver : public DeviceTabs::Observer {
 public:
  void OnDeviceTabsChanged() override { ++calls; }
  int calls = 0;
};

std::string Site(int n) {
  return base::StrCat({"https://site", base::NumberToString(n), ".example/"});
}

// Builds another device's snapshot by joining text, so `name` and `updated_at` must need no JSON
// escaping and `tabs` must be a JSON array. Snapshot("A", "T") gives
// {"schema":1,"name":"A","updated_at":"T","tabs":[]}. It holds no device id: the tests expect the
// id to come from the file name.
std::string Snapshot(const std::string& name,
                     const std::string& updated_at,
                     const std::string& tabs = "[]") {
  return R"({"schema":1,"name":")" + name + R"(","updated_at":")" + updated_at +
         R"(","tabs":)" + tabs + "}";
}

// Keeps the order of `devices`, so comparing the result checks the sorting as well as the members.
std::vector<std::string> Ids(const std::vector<RemoteDevice>& devices) {
  std::vector<std::string> ids;
  for (const RemoteDevice& device : devices) {
    ids.push_back(device.id);
  }
  return ids;
}

class DeviceTabsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    user_data_ = temp_dir_.GetPath().Append("user data");
    library_folder_ = user_data_.Append(kLibraryFolderName);
    sync_folder_ = temp_dir_.GetPath().Append("Sync");
    ASSERT_TRUE(base::CreateDirectory(library_folder_));
    ASSERT_TRUE(base::CreateDirectory(sync_folder_));
    // Replaces the pause between file retries by one that returns at once, so failing file
    // operations do not hold up the test.
    SetRetryPauseForTesting(base::BindRepeating([](base::TimeDelta) {}));
    profile_ = std::make_unique<TestingProfile>();
  }

  // The order matters. Browsers close first, while the profile they use and the device tabs
  // watching their strips still exist. The device tabs go before the model, to which they keep a
  // plain pointer. The profile goes last, and the final run lets tasks posted during destruction
  // finish.
  void TearDown() override {
    chrome::CloseAllBrowsers();
    task_environment_.RunUntilIdle();
    device_tabs_.reset();
    model_.reset();
    profile_.reset();
    task_environment_.RunUntilIdle();
    // The terminating state and the retry pause belong to the process, not to the fixture, so
    // without these resets the next test would begin as if the browser were already quitting.
    browser_shutdown::ResetAppTerminatingForTesting();
    SetRetryPauseForTesting(RetryPauseCallback());
  }

  // The library with `sync_folder_` as its sync folder (none when
  // `with_sync_folder` is false) and the device tabs over it, as at
  // start-up: the load reads the folder at once, which enables sync, and
  // then every 5 s.
  void Start(std::string device_json = {}, bool with_sync_folder = true) {
    if (with_sync_folder) {
      WriteLibraryFile(
          kLocationFileName,
          "{\"folder\":\"" + sync_folder_.value() + "\",\"layout\":2}");
    }
    // An empty `device_json` means the id alone, which leaves the name and the tab sharing at
    // their defaults.
    WriteLibraryFile(kDeviceFileName,
                     device_json.empty()
                         ? "{\"id\":\"" + std::string(kDeviceId) + "\"}"
                         : device_json);
    model_ = LibraryModel::CreateForTesting(user_data_);
    device_tabs_ = DeviceTabs::CreateForTesting(model_.get());
    // Runs the load, the settings read and the first folder read without moving the mock clock. A
    // test therefore continues at 0 s, and the first write, 2 s after that read, is still to come.
    task_environment_.RunUntilIdle();
    // A failed ASSERT leaves only this helper, not the test that called it, so the lines after
    // Start() still run.
    ASSERT_TRUE(model_->loaded());
    ASSERT_TRUE(device_tabs_->settings_loaded_for_testing());
  }

  // A shown browser of the test profile (or of its off-the-record one).
  Browser* CreateBrowser(Browser::Type type = Browser::TYPE_NORMAL,
                         bool off_the_record = false) {
    Profile* profile = off_the_record ? profile_->GetPrimaryOTRProfile(true)
                                      : static_cast<Profile*>(profile_.get());
    Browser* browser =
        Browser::Create(Browser::CreateParams(type, profile, true));
    browser->window()->Show();
    return browser;
  }

  // Appends at the end of the strip (index -1) and selects the tab. A title is set after the tab
  // has joined the strip, so it reaches the device tabs as a tab change of its own.
  content::WebContents* AddTab(Browser* browser,
                               const std::string& url,
                               const std::u16string& title = u"") {
    content::WebContents* contents =
        chrome::AddTabAt(browser, GURL(url), -1, /*foreground=*/true);
    if (!title.empty()) {
      contents->UpdateTitleForEntry(nullptr, title);
    }
    return contents;
  }

  // The published list as (url, window) pairs.
  std::vector<std::pair<std::string, int32_t>> Published() {
    std::vector<std::pair<std::string, int32_t>> published;
    for (const DeviceTab& tab : device_tabs_->tabs_for_testing()) {
      published.emplace_back(tab.url, tab.window);
    }
    return published;
  }

  // Up to and past the next read of the sync folder.
  void NextSyncRead() { task_environment_.FastForwardBy(base::Seconds(5)); }

  // Writes another device's snapshot file with a modification time of its
  // own, so that the next read sees a new stamp.
  void WriteOtherSnapshot(const std::string& file_name,
                          const std::string& text) {
    const base::FilePath tabs = sync_folder_.Append("tabs");
    ASSERT_TRUE(base::CreateDirectory(tabs));
    ASSERT_TRUE(base::WriteFile(tabs.Append(file_name), text));
    // The counter is raised before it is added: the first file of a test gets 1,700,000,000,001
    // ms, the second 1,700,000,000,002 ms. Two writes made within the same instant of real time
    // thus still differ in their modification times.
    const base::Time mtime = base::Time::FromMillisecondsSinceUnixEpoch(
        int64_t{1'700'000'000'000} + ++file_writes_);
    ASSERT_TRUE(base::TouchFile(tabs.Append(file_name), mtime, mtime));
  }

  void WriteLibraryFile(const std::string& name, const std::string& text) {
    ASSERT_TRUE(base::WriteFile(library_folder_.Append(name), text));
  }

  // A missing file gives a text that no expected JSON equals, so a failed comparison says what
  // went wrong instead of showing an empty string.
  std::string ReadLibraryFile(const std::string& name) {
    std::string text;
    if (!base::ReadFileToString(library_folder_.Append(name), &text)) {
      return "<missing>";
    }
    return text;
  }

  // `members` must begin with a comma: ",\"tabs\":false" gives
  // {"id":"dv_0123abcd-4ef","tabs":false}. The result serves both as input and for exact
  // comparison with the written file, so members must stand in the written order (id, name,
  // removed, tabs) and without spaces.
  std::string DeviceJsonWith(const std::string& members) {
    return "{\"id\":\"" + std::string(kDeviceId) + "\"" + members + "}";
  }

  // This Mac's snapshot in `folder` as written, or nothing.
  std::optional<base::DictValue> OwnSnapshot(
      std::optional<base::FilePath> folder = std::nullopt) {
    std::string text;
    if (!base::ReadFileToString(
            DeviceSnapshotPath(folder.value_or(sync_folder_), kDeviceId),
            &text)) {
      return std::nullopt;
    }
    return base::JSONReader::ReadDict(text);
  }

  // A missing snapshot and one without tabs both give an empty list, so tests that must tell them
  // apart check OwnSnapshot() itself. The snapshot is expected to hold "tabs", and each tab an
  // "url".
  std::vector<std::string> OwnSnapshotUrls() {
    std::vector<std::string> urls;
    if (std::optional<base::DictValue> snapshot = OwnSnapshot()) {
      for (const base::Value& tab : *snapshot->FindList("tabs")) {
        urls.push_back(*tab.GetDict().FindString("url"));
      }
    }
    return urls;
  }

  // The snapshot's updated_at, or "".
  std::string WrittenAt() {
    std::optional<base::DictValue> snapshot = OwnSnapshot();
    return snapshot ? *snapshot->FindString("updated_at") : std::string();
  }

  // Moves time forward one second at a time for `seconds`, calling `step`
  // with the seconds elapsed before each second, and returns the elapsed
  // seconds at which a new snapshot had appeared.
  std::vector<int> WritesDuring(int seconds,
                                const std::function<void(int)>& step) {
    std::vector<int> writes;
    std::string last = WrittenAt();
    for (int s = 0; s < seconds; ++s) {
      // The step runs before the clock moves: a change made at s == 0 falls together with the last
      // write, one at s == 25 comes 25 s after it.
      step(s);
      task_environment_.FastForwardBy(base::Seconds(1));
      const std::string now = WrittenAt();
      if (now != last) {
        writes.push_back(s + 1);
        last = now;
      }
    }
    return writes;
  }

  // Declared first and so destroyed last: the library model and the device tabs post tasks and run
  // timers on it. With mock time the clock moves just when a test moves it, so waits of 30 s or 60
  // s cost no real time.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  base::ScopedTempDir temp_dir_;
  base::FilePath user_data_;
  base::FilePath library_folder_;
  base::FilePath sync_folder_;
  std::unique_ptr<TestingProfile> profile_;
  std::unique_ptr<LibraryModel> model_;
  std::unique_ptr<DeviceTabs> device_tabs_;
  // Number of snapshot files written for other devices so far; gives each its own modification
  // time.
  int file_writes_ = 0;
};

// --- the write schedule ------------------------------------------------------

TEST_F(DeviceTabsTest, FirstReadForcesTheFirstSnapshotTwoSecondsLater) {
  Start();
  AddTab(CreateBrowser(), Site(1));
  // The forcing read ran at 0 s within Start(), so the write is due at 2000 ms. Stopping at 1999
  // ms and then adding 1 ms pins the delay to the millisecond.
  task_environment_.FastForwardBy(base::Milliseconds(1999));
  EXPECT_FALSE(OwnSnapshot());
  task_environment_.FastForwardBy(base::Milliseconds(1));
  std::optional<base::DictValue> snapshot = OwnSnapshot();
  ASSERT_TRUE(snapshot);
  EXPECT_EQ(kDeviceId, *snapshot->FindString("device"));
  EXPECT_EQ("running", *snapshot->FindString("state"));
  EXPECT_EQ("mac", *snapshot->FindString("platform"));
  EXPECT_EQ(1, *snapshot->FindInt("schema"));
  // device.json holds no name here, so the snapshot carries the Mac's own name.
  EXPECT_EQ(base::UTF16ToUTF8(GetThisMacName()), *snapshot->FindString("name"));
  // The tab was opened after the read that scheduled the write, yet it is in the file: what counts
  // is the list when the timer fires, not when it was started.
  EXPECT_EQ(std::vector<std::string>{Site(1)}, OwnSnapshotUrls());
}

TEST_F(DeviceTabsTest, FolderMissingAtStartUpHoldsTheSnapshotUntilItAppears) {
  // Deleted before Start(), so that even the read during the load finds no folder.
  ASSERT_TRUE(base::DeletePathRecursively(sync_folder_));
  Start();
  EXPECT_TRUE(model_->sync_folder_missing());
  AddTab(CreateBrowser(), Site(1));
  task_environment_.FastForwardBy(base::Seconds(30));
  // The opened tab is a change worth writing. The write has to be held rather than tried, since
  // writing could create the missing folder again.
  EXPECT_FALSE(base::PathExists(sync_folder_));

  ASSERT_TRUE(base::CreateDirectory(sync_folder_));
  // The read at 35 s finds the folder; the snapshot follows 2 s later.
  task_environment_.FastForwardBy(base::Seconds(5));
  // The clock stands at 35 s: the read has found the folder, but its 2 s delay has only begun.
  EXPECT_FALSE(OwnSnapshot());
  task_environment_.FastForwardBy(base::Seconds(2));
  EXPECT_EQ(std::vector<std::string>{Site(1)}, OwnSnapshotUrls());
}

TEST_F(DeviceTabsTest, BurstOfTitleChangesGivesOneWritePerThirtySeconds) {
  Start();
  Browser* browser = CreateBrowser();
  content::WebContents* first = AddTab(browser, Site(1));
  AddTab(browser, Site(2));
  task_environment_.FastForwardBy(base::Seconds(2));
  ASSERT_TRUE(OwnSnapshot());
  // A new title every second for 95 s, beginning 1 s after the write.
  const std::vector<int> writes = WritesDuring(95, [&](int s) {
    if (s >= 1) {
      // A different text each second, so that each step is a real change of the list.
      first->UpdateTitleForEntry(nullptr,
                                 u"Title " + base::NumberToString16(s));
    }
  });
  // Changes go on throughout, so a timer restarted by each of them would not fire at all. The
  // writes at 30, 60 and 90 s show that a waiting write keeps its time and gathers the later
  // titles; the next would be due at 120 s, past the 95 s watched.
  EXPECT_EQ((std::vector<int>{30, 60, 90}), writes);
}

TEST_F(DeviceTabsTest, WindowNumbersOnlyAlsoWaitThirtySeconds) {
  Start();
  Browser* first = CreateBrowser();
  Browser* second = CreateBrowser();
  AddTab(first, Site(1));
  AddTab(second, Site(2));
  AddTab(second, Site(3));
  task_environment_.FastForwardBy(base::Seconds(2));
  ASSERT_EQ((std::vector<std::pair<std::string, int32_t>>{
                {Site(1), 1}, {Site(2), 2}, {Site(3), 2}}),
            Published());
  // The second window's first tab joins the first window: the same tabs in
  // the same order, only their window numbers change.
  const std::vector<int> writes = WritesDuring(40, [&](int s) {
    if (s == 0) {
      // The detaching is the argument and so runs first: for a moment the tab is in neither strip.
      // The expected write at 30 s rather than 10 s shows that this passing state does not count
      // as a tab closed and opened again.
      first->tab_strip_model()->AppendWebContents(
          second->tab_strip_model()->DetachWebContentsAtForInsertion(0),
          /*foreground=*/false);
    }
  });
  EXPECT_EQ((std::vector<std::pair<std::string, int32_t>>{
                {Site(1), 1}, {Site(2), 1}, {Site(3), 2}}),
            Published());
  EXPECT_EQ(std::vector<int>{30}, writes);
}

// The due time is the later of two: 2 s after the change and 10 s after the last write. The tab
// opened at 1 s could go out at 3 s but waits until 10 s. The one closed at 25 s is already 15 s
// past that write, so it goes out at 27 s.
TEST_F(DeviceTabsTest, UrlChangeWaitsAtLeastTenSecondsAfterTheLastWrite) {
  Start();
  Browser* browser = CreateBrowser();
  AddTab(browser, Site(1));
  task_environment_.FastForwardBy(base::Seconds(2));
  ASSERT_TRUE(OwnSnapshot());
  const std::vector<int> writes = WritesDuring(40, [&](int s) {
    if (s == 1) {
      AddTab(browser, Site(2));  // a tab opened
    }
    if (s == 25) {
      // Long after the last write: only the 2 s delay.
      browser->tab_strip_model()->CloseWebContentsAt(0,
                                                     TabStripModel::CLOSE_NONE);
    }
  });
  EXPECT_EQ((std::vector<int>{10, 27}), writes);
  EXPECT_EQ(std::vector<std::string>{Site(2)}, OwnSnapshotUrls());
}

TEST_F(DeviceTabsTest, UnchangedListWritesNothing) {
  Start();
  Browser* browser = CreateBrowser();
  content::WebContents* contents = AddTab(browser, Site(1), u"Title");
  task_environment_.FastForwardBy(base::Seconds(2));
  const std::string first = WrittenAt();
  // Announces a change of the tab although nothing differs. The list built from it equals the old
  // one, so no timer may start.
  browser->tab_strip_model()->UpdateWebContentsStateAt(0, TabChangeType::kAll);
  EXPECT_FALSE(device_tabs_->write_timer_running_for_testing());
  // A change undone before the timer runs finds nothing to write.
  contents->UpdateTitleForEntry(nullptr, u"Other");
  contents->UpdateTitleForEntry(nullptr, u"Title");
  // Longer than the 30 s spacing for titles, so a write still waiting would have run by now.
  task_environment_.FastForwardBy(base::Seconds(60));
  EXPECT_EQ(first, WrittenAt());
}

TEST_F(DeviceTabsTest, QuitSnapshotBypassesSpacingAndEndsAllWrites) {
  Start();
  Browser* browser = CreateBrowser();
  AddTab(browser, Site(1));
  task_environment_.FastForwardBy(base::Seconds(2));
  AddTab(browser, Site(2));
  task_environment_.FastForwardBy(base::Seconds(3));
  // 3 s after the last write: a normal write would wait another 7 s.
  browser_shutdown::NotifyAppTerminating();
  // Runs posted tasks without moving the clock, so a snapshot found now was written for the
  // notification itself and not by a timer.
  task_environment_.RunUntilIdle();
  std::optional<base::DictValue> snapshot = OwnSnapshot();
  ASSERT_TRUE(snapshot);
  EXPECT_EQ("quit", *snapshot->FindString("state"));
  EXPECT_EQ((std::vector<std::string>{Site(1), Site(2)}), OwnSnapshotUrls());
  const std::string quit_at = WrittenAt();

  // Nothing is written afterwards.
  AddTab(browser, Site(3));
  // Both an opened tab and a changed setting would normally schedule a write. After the quit
  // snapshot neither may, or a later write would turn the state back to "running".
  device_tabs_->SetShareTabs(false);
  task_environment_.FastForwardBy(base::Seconds(60));
  EXPECT_EQ(quit_at, WrittenAt());
  EXPECT_EQ("quit", *OwnSnapshot()->FindString("state"));
}

// Without location.json the library has no sync folder, though the directory exists on disk.
// Finding it empty also shows that no subfolder was made in it.
TEST_F(DeviceTabsTest, QuitWithSyncOffWritesNothing) {
  Start(/*device_json=*/{}, /*with_sync_folder=*/false);
  AddTab(CreateBrowser(), Site(1));
  task_environment_.FastForwardBy(base::Seconds(5));
  browser_shutdown::NotifyAppTerminating();
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(base::IsDirectoryEmpty(sync_folder_));
}

TEST_F(DeviceTabsTest, QuitWritesTheLibrarysPendingSaveToo) {
  Start();
  const std::string id = model_->CreateSpace(u"Work", "Default", "", "");
  task_environment_.FastForwardBy(base::Seconds(2));
  model_->RenameSpace(id, u"Renamed");
  // The renaming is waiting for the library's save timer, so without a flush it would be lost at
  // quit.
  ASSERT_TRUE(model_->save_timer_running_for_testing());
  browser_shutdown::NotifyAppTerminating();
  // Checked before tasks run: the notification has to stop the timer and hand over the save within
  // the call. The file itself is written by a posted task, which the next line runs.
  EXPECT_FALSE(model_->save_timer_running_for_testing());
  task_environment_.RunUntilIdle();
  EXPECT_NE(std::string::npos,
            ReadLibraryFile(kLibraryFileName).find("Renamed"));
}

TEST_F(DeviceTabsTest, VanishedFolderHoldsWritesUntilAReadFindsItAgain) {
  Start();
  Browser* browser = CreateBrowser();
  AddTab(browser, Site(1));
  task_environment_.FastForwardBy(base::Seconds(2));
  ASSERT_TRUE(OwnSnapshot());

  ASSERT_TRUE(base::DeletePathRecursively(sync_folder_));
  // The read at 5 s is what notices the loss; the clock then stands at 7 s. The tab opened next
  // would normally be written at 12 s, 10 s after the last write, so the 60 s that follow leave
  // ample time for a write that is not held.
  NextSyncRead();  // at 5 s: the folder is gone
  AddTab(browser, Site(2));
  task_environment_.FastForwardBy(base::Seconds(60));
  EXPECT_FALSE(base::PathExists(sync_folder_));

  // Back at 67 s: the read at 70 s finds it; written 2 s later, whatever
  // the spacing.
  ASSERT_TRUE(base::CreateDirectory(sync_folder_));
  task_environment_.FastForwardBy(base::Seconds(3));
  // The clock stands at 70 s. The old file went with the folder, and the write forced by this read
  // is due at 72 s.
  EXPECT_FALSE(OwnSnapshot());
  task_environment_.FastForwardBy(base::Seconds(2));
  EXPECT_EQ((std::vector<std::string>{Site(1), Site(2)}), OwnSnapshotUrls());
}

TEST_F(DeviceTabsTest, NothingIsWrittenBeforeTheSettingsAreRead) {
  WriteLibraryFile(kLocationFileName, "{\"folder\":\"" + sync_folder_.value() +
                                          "\",\"layout\":2}");
  // Built by hand because Start() runs until idle and would finish the settings read as well. The
  // library is loaded first, so that sync is already on and the settings alone are still to come.
  model_ = LibraryModel::CreateForTesting(user_data_);
  task_environment_.RunUntilIdle();
  ASSERT_TRUE(model_->sync_enabled());
  device_tabs_ = DeviceTabs::CreateForTesting(model_.get());
  // The settings read is posted but has not run.
  AddTab(CreateBrowser(), Site(1));
  browser_shutdown::NotifyAppTerminating();
  task_environment_.FastForwardBy(base::Seconds(60));
  EXPECT_TRUE(device_tabs_->settings_loaded_for_testing());
  EXPECT_FALSE(OwnSnapshot());
}

TEST_F(DeviceTabsTest, SharingOffPublishesNoTabsAndSaysSo) {
  Start();
  Browser* browser = CreateBrowser();
  AddTab(browser, Site(1));
  task_environment_.FastForwardBy(base::Seconds(2));

  device_tabs_->SetShareTabs(false);
  // The last write was at 2 s, so the changed setting is written at 12 s, which is exactly where
  // this ends.
  task_environment_.FastForwardBy(base::Seconds(10));
  std::optional<base::DictValue> snapshot = OwnSnapshot();
  ASSERT_TRUE(snapshot);
  // The snapshot says "recording": false, so that readers can tell a device that shares no tabs
  // from one that has none open. The name and the state are still published.
  EXPECT_EQ(std::optional<bool>(false), snapshot->FindBool("recording"));
  EXPECT_TRUE(snapshot->FindList("tabs")->empty());
  EXPECT_TRUE(snapshot->FindString("name"));
  EXPECT_EQ("running", *snapshot->FindString("state"));
  // The setting is also saved to device.json, separately from the snapshot.
  EXPECT_EQ(DeviceJsonWith(",\"tabs\":false"),
            ReadLibraryFile(kDeviceFileName));

  // Tab changes while not sharing publish nothing new.
  const std::string private_at = WrittenAt();
  AddTab(browser, Site(2));
  task_environment_.FastForwardBy(base::Seconds(60));
  // The published list stays empty while sharing is off, so an opened tab makes no difference to
  // it and no write follows, not even one with a new time.
  EXPECT_EQ(private_at, WrittenAt());

  device_tabs_->SetShareTabs(true);
  task_environment_.FastForwardBy(base::Seconds(10));
  snapshot = OwnSnapshot();
  // While sharing is on the member is left out, not written as true.
  EXPECT_FALSE(snapshot->Find("recording"));
  // The tab opened while sharing was off is included: the list is built afresh from the open
  // browsers.
  EXPECT_EQ(2u, snapshot->FindList("tabs")->size());
}

// --- this Mac's tab list -----------------------------------------------------

TEST_F(DeviceTabsTest, TabsOfOneWindowCarryNoWindowNumber) {
  Start();
  Browser* browser = CreateBrowser();
  AddTab(browser, "https://a.example/", u"A");
  AddTab(browser, "https://b.example/path?q=1#f", u"B");
  EXPECT_EQ(
      (std::vector<std::pair<std::string, int32_t>>{
          {"https://a.example/", 0}, {"https://b.example/path?q=1#f", 0}}),
      Published());
  task_environment_.FastForwardBy(base::Seconds(2));
  std::optional<base::DictValue> snapshot = OwnSnapshot();
  ASSERT_TRUE(snapshot);
  const base::ListValue& tabs = *snapshot->FindList("tabs");
  ASSERT_EQ(2u, tabs.size());
  EXPECT_FALSE(tabs[0].GetDict().Find("window"));
  EXPECT_EQ("A", *tabs[0].GetDict().FindString("title"));
  const std::string uid = *tabs[0].GetDict().FindString("id");
  // The tab's id is "tb_" and 12 more characters, 15 in all.
  EXPECT_EQ(15u, uid.size());
  EXPECT_EQ(0u, uid.find("tb_"));
}

// Numbers follow the order of the windows, not that of the tabs: the second window gets its tab
// first and still is number 2.
TEST_F(DeviceTabsTest, TabsOfTwoWindowsAreNumberedInWindowOrder) {
  Start();
  Browser* first = CreateBrowser();
  Browser* second = CreateBrowser();
  AddTab(second, "https://second.example/");
  AddTab(first, "https://first.example/");
  AddTab(second, "https://second.example/two");
  EXPECT_EQ((std::vector<std::pair<std::string, int32_t>>{
                {"https://first.example/", 1},
                {"https://second.example/", 2},
                {"https://second.example/two", 2}}),
            Published());
  // A window without published tabs takes no number.
  Browser* third = CreateBrowser();
  AddTab(third, "about:blank");
  // The closing leaves one window with published tabs, as the third holds just about:blank. Its
  // number therefore drops from 2 to 0.
  first->window()->Close();
  EXPECT_EQ(
      (std::vector<std::pair<std::string, int32_t>>{
          {"https://second.example/", 0}, {"https://second.example/two", 0}}),
      Published());
}

TEST_F(DeviceTabsTest, InternalLocalAndScriptPagesAreNotPublished) {
  Start();
  Browser* browser = CreateBrowser();
  // The outer scheme decides: the view-source, filesystem and blob entries contain an https
  // address and still stay hidden. The last two are no valid URLs at all.
  const char* const kHidden[] = {
      "about:blank",
      "about:blank#halvex-empty",
      "chrome://settings/",
      "halvex://favorites/",
      "chrome-untrusted://print/",
      "chrome-search://local-ntp/",
      "devtools://devtools/inspector.html",
      "view-source:https://a.example/",
      "file:///Users/me/notes.txt",
      "filesystem:https://a.example/temporary/x",
      "blob:https://a.example/3f2c",
      "data:text/html,hello",
      "javascript:alert(1)",
      "not a url",
      "",
  };
  for (const char* url : kHidden) {
    AddTab(browser, url);
  }
  EXPECT_TRUE(device_tabs_->tabs_for_testing().empty());
  // Shows that the list was empty because of the addresses and not for want of a rebuild: in the
  // same window these two are published at once.
  AddTab(browser, "http://plain.example/");
  AddTab(browser, "ftp://files.example/");
  EXPECT_EQ((std::vector<std::pair<std::string, int32_t>>{
                {"http://plain.example/", 0}, {"ftp://files.example/", 0}}),
            Published());
}

// The first window is of the normal type, so its off-the-record profile must be what keeps it out.
// The other three use the normal profile, so there it must be their type.
TEST_F(DeviceTabsTest, PrivatePopupAndAppWindowsAreNotPublished) {
  Start();
  AddTab(CreateBrowser(Browser::TYPE_NORMAL, /*off_the_record=*/true),
         "https://private.example/");
  AddTab(CreateBrowser(Browser::TYPE_POPUP), "https://popup.example/");
  AddTab(CreateBrowser(Browser::TYPE_APP), "https://app.example/");
  AddTab(CreateBrowser(Browser::TYPE_APP_POPUP), "https://app-popup.example/");
  EXPECT_TRUE(device_tabs_->tabs_for_testing().empty());
  AddTab(CreateBrowser(), "https://normal.example/");
  // The other windows are no windows of the snapshot either.
  EXPECT_EQ((std::vector<std::pair<std::string, int32_t>>{
                {"https://normal.example/", 0}}),
            Published());
}

TEST_F(DeviceTabsTest, TabsFollowWindowsThenSpacesThenTheTemporaryBox) {
  Start();
  const std::string home = model_->CreateSpace(u"Home", "Default", "", "");
  const std::string work = model_->CreateSpace(u"Work", "Default", "", "");
  Browser* first = CreateBrowser();
  Browser* second = CreateBrowser();
  // Opens a tab and sets its records directly. No `space` leaves the tab without a space record,
  // while an empty string sets an empty one; both must end up among the tabs of no known space.
  auto tab = [&](Browser* browser, const std::string& url,
                 std::optional<std::string> space, bool box = false) {
    content::WebContents* contents = AddTab(browser, url);
    if (space) {
      SetTabSpaceId(contents, *space);
    }
    SetTabInBox(contents, box);
  };
  tab(second, "https://s2-work/", work);
  // This tab names the first space but is in the box. The box wins, so it is expected after the
  // window's other tabs.
  tab(first, "https://box/", home, /*box=*/true);
  tab(first, "https://unknown/", std::string("sp_gone"));
  tab(first, "https://work/", work);
  tab(first, "https://none/", std::nullopt);
  tab(first, "https://home/", home);
  tab(first, "https://work-2/", work);
  tab(first, "https://empty-space/", std::string());
  // The records were set after the tabs opened: the next full tab change
  // rebuilds the list.
  first->tab_strip_model()->UpdateWebContentsStateAt(0, TabChangeType::kAll);
  // Within a window come the tabs of each space in the order of the spaces, then those whose space
  // is unknown, missing or empty, then the box; inside a group the order of the strip holds. Hence
  // "work" and "work-2" stand together although other tabs were opened between them.
  EXPECT_EQ(
      (std::vector<std::pair<std::string, int32_t>>{{"https://home/", 1},
                                                    {"https://work/", 1},
                                                    {"https://work-2/", 1},
                                                    {"https://unknown/", 1},
                                                    {"https://none/", 1},
                                                    {"https://empty-space/", 1},
                                                    {"https://box/", 1},
                                                    {"https://s2-work/", 2}}),
      Published());

  // Moving the spaces reorders the list.
  ASSERT_TRUE(model_->MoveSpace(work, 0));
  EXPECT_EQ("https://work/", Published()[0].first);
}

TEST_F(DeviceTabsTest, DuplicatedTabGetsANewUidWhichItKeeps) {
  Start();
  Browser* browser = CreateBrowser();
  content::WebContents* original = AddTab(browser, "https://a.example/");
  const std::string uid = GetTabUid(original);
  // A copy of the tab carries the uid along (as a restored duplicate does).
  std::unique_ptr<content::WebContents> copy = content::WebContents::Create(
      content::WebContents::CreateParams(profile_.get()));
  // Gives the copy the original's uid before it joins a strip, so the first list built with it
  // already finds the uid twice.
  ApplyTabSessionData(copy.get(), {{kTabUidKey, uid}});
  // Kept because `copy` is empty once it has been moved into the strip.
  content::WebContents* duplicate = copy.get();
  browser->tab_strip_model()->AppendWebContents(std::move(copy), true);
  // A newly created WebContents has no address yet, and a tab without one is not published.
  duplicate->GetController().LoadURLWithParams(
      content::NavigationController::LoadURLParams(GURL("https://a.example/")));

  const std::vector<DeviceTab>& tabs = device_tabs_->tabs_for_testing();
  ASSERT_EQ(2u, tabs.size());
  // The tab that comes first in the list keeps the uid; the later one gets a new one.
  EXPECT_EQ(uid, tabs[0].id);
  EXPECT_NE(uid, tabs[1].id);
  // The new uid is stored on the tab itself and not just in the list.
  EXPECT_EQ(tabs[1].id, GetTabUid(duplicate));
  EXPECT_EQ(uid, GetTabUid(original));
  // Later rebuilds keep both.
  duplicate->UpdateTitleForEntry(nullptr, u"Copy");
  EXPECT_EQ(tabs[1].id, device_tabs_->tabs_for_testing()[1].id);
}

TEST_F(DeviceTabsTest, TitleChangesRebuildAndLoadingChangesDoNot) {
  Start();
  Browser* browser = CreateBrowser();
  content::WebContents* contents = AddTab(browser, "https://a.example/", u"A");
  task_environment_.FastForwardBy(base::Seconds(2));
  ASSERT_TRUE(OwnSnapshot());

  // A title reaches the snapshot 30 s after the last write.
  const std::vector<int> writes = WritesDuring(40, [&](int s) {
    if (s == 0) {
      contents->UpdateTitleForEntry(nullptr, u"A, retitled");
    }
  });
  // A title alone falls under the 30 s spacing, unlike a changed address, which would be written
  // at 10 s.
  EXPECT_EQ(std::vector<int>{30}, writes);
  EXPECT_EQ(u"A, retitled", device_tabs_->tabs_for_testing()[0].title);

  // A loading-only change does not even rebuild: a title changed behind
  // the model's back stays unseen.
  std::vector<DeviceTab> before = device_tabs_->tabs_for_testing();
  // Changes the entry directly, which tells no observer, so the new title can only show up through
  // a rebuild.
  contents->GetController().GetVisibleEntry()->SetTitle(u"Unseen");
  browser->tab_strip_model()->UpdateWebContentsStateAt(
      0, TabChangeType::kLoadingOnly);
  // `before` is a copy, so this compares the list of two moments.
  EXPECT_EQ(before, device_tabs_->tabs_for_testing());
  // The same tab announced with a full change does rebuild, which shows that the title was there
  // to be found.
  browser->tab_strip_model()->UpdateWebContentsStateAt(0, TabChangeType::kAll);
  EXPECT_EQ(u"Unseen", device_tabs_->tabs_for_testing()[0].title);
}

TEST_F(DeviceTabsTest, NavigationReachesTheSnapshotAfterTenSeconds) {
  Start();
  Browser* browser = CreateBrowser();
  content::WebContents* contents = AddTab(browser, "https://a.example/");
  task_environment_.FastForwardBy(base::Seconds(2));
  const std::vector<int> writes = WritesDuring(15, [&](int s) {
    if (s == 0) {
      contents->GetController().LoadURLWithParams(
          content::NavigationController::LoadURLParams(
              GURL("https://b.example/")));
    }
  });
  // A navigation changes the tab's address, so the 10 s spacing applies. The new address replaces
  // the old one in the same entry and adds no second tab.
  EXPECT_EQ(std::vector<int>{10}, writes);
  EXPECT_EQ(std::vector<std::string>{"https://b.example/"}, OwnSnapshotUrls());
}

TEST_F(DeviceTabsTest, ClosingOneOfTwoWindowsDropsItsTabs) {
  Start();
  Browser* first = CreateBrowser();
  Browser* second = CreateBrowser();
  AddTab(first, "https://first.example/");
  AddTab(second, "https://second.example/");
  second->window()->Close();
  // The first window still has tabs, so this is an ordinary closing: the list is rebuilt without
  // the second window, and the remaining one loses its number.
  EXPECT_FALSE(device_tabs_->suspended_for_testing());
  EXPECT_EQ((std::vector<std::pair<std::string, int32_t>>{
                {"https://first.example/", 0}}),
            Published());
}

TEST_F(DeviceTabsTest, ClosingTheLastWindowKeepsItsTabsUntilANewWindow) {
  Start();
  Browser* browser = CreateBrowser();
  AddTab(browser, "https://a.example/");
  AddTab(browser, "https://b.example/");
  // If an empty window counted, closing the other would look like closing one of two and would
  // publish an empty list.
  CreateBrowser();  // an empty window: no tabs, not counted
  task_environment_.FastForwardBy(base::Seconds(2));
  browser->window()->Close();
  EXPECT_TRUE(device_tabs_->suspended_for_testing());
  EXPECT_EQ(2u, device_tabs_->tabs_for_testing().size());
  // Longer than both spacings, so a write of an emptied list would have happened by now.
  task_environment_.FastForwardBy(base::Seconds(60));
  EXPECT_EQ(2u, OwnSnapshotUrls().size());
  EXPECT_EQ("running", *OwnSnapshot()->FindString("state"));
  // The shell window's refresh does not end the suspension.
  device_tabs_->RefreshIfSettled();
  EXPECT_TRUE(device_tabs_->suspended_for_testing());

  Browser* next = CreateBrowser();
  // A new window ends the suspension at once, and the list is rebuilt from the browsers now open.
  // The new window has no tabs yet, so the two kept ones are gone.
  EXPECT_FALSE(device_tabs_->suspended_for_testing());
  EXPECT_TRUE(device_tabs_->tabs_for_testing().empty());
  AddTab(next, "https://c.example/");
  EXPECT_EQ(
      (std::vector<std::pair<std::string, int32_t>>{{"https://c.example/", 0}}),
      Published());
}

TEST_F(DeviceTabsTest, QuitSnapshotHoldsTheTabsOpenWhenQuittingBegan) {
  Start();
  Browser* first = CreateBrowser();
  Browser* second = CreateBrowser();
  AddTab(first, "https://first.example/");
  AddTab(second, "https://second.example/");
  task_environment_.FastForwardBy(base::Seconds(2));
  // As the start-up quits: the notification, then every window closes.
  browser_shutdown::NotifyAppTerminating();
  chrome::CloseAllBrowsers();
  // The windows closed after the quit snapshot was taken. The wait shows that their closing does
  // not replace it by one with fewer tabs.
  task_environment_.FastForwardBy(base::Seconds(60));
  std::optional<base::DictValue> snapshot = OwnSnapshot();
  ASSERT_TRUE(snapshot);
  EXPECT_EQ("quit", *snapshot->FindString("state"));
  EXPECT_EQ((std::vector<std::string>{"https://first.example/",
                                      "https://second.example/"}),
            OwnSnapshotUrls());
}

TEST_F(DeviceTabsTest, FeatureOffBuildsAndWritesNothingButKeepsSettings) {
  base::test::ScopedFeatureList features;
  // Set before Start(), so the device tabs are created with the feature already off.
  features.InitAndDisableFeature(kHalvexOneWindow);
  Start();
  AddTab(CreateBrowser(), "https://a.example/");
  EXPECT_TRUE(device_tabs_->tabs_for_testing().empty());
  // A changed setting normally leads to a write both of the snapshot and of device.json. With the
  // feature off just the second may happen, whether by timer or at quit.
  device_tabs_->SetShareTabs(false);
  task_environment_.FastForwardBy(base::Seconds(60));
  browser_shutdown::NotifyAppTerminating();
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(OwnSnapshot());
  EXPECT_EQ(DeviceJsonWith(",\"tabs\":false"),
            ReadLibraryFile(kDeviceFileName));
}

TEST_F(DeviceTabsTest, BrowsersOpenBeforeTheDeviceTabsAreWatched) {
  // Opened before there is anyone to observe it, so the device tabs have to look for existing
  // browsers when they are created.
  Browser* browser = CreateBrowser();
  AddTab(browser, "https://early.example/");
  Start();
  EXPECT_EQ((std::vector<std::pair<std::string, int32_t>>{
                {"https://early.example/", 0}}),
            Published());
  // Finding the first tab could be the work of a single look at the browsers. The second one shows
  // that the strip is also being observed.
  AddTab(browser, "https://later.example/");
  EXPECT_EQ(2u, device_tabs_->tabs_for_testing().size());
}

// --- device settings ---------------------------------------------------------

TEST_F(DeviceTabsTest, DeviceNameRules) {
  Start();
  RecordingObserver observer;
  device_tabs_->AddObserver(&observer);
  const std::u16string own = GetThisMacName();
  EXPECT_EQ(own, device_tabs_->GetDeviceName());

  // U+3000 is the ideographic space: trimming covers Unicode white space and not only ASCII
  // blanks.
  device_tabs_->SetDeviceName(u"  Studio\u3000");
  EXPECT_EQ(u"Studio", device_tabs_->GetDeviceName());
  EXPECT_EQ(1, observer.calls);
  // The name is in force at once, while the file is written by a posted task.
  task_environment_.RunUntilIdle();
  // Saving writes the sharing setting along with the name, even though it still has its default.
  EXPECT_EQ(DeviceJsonWith(",\"name\":\"Studio\",\"tabs\":true"),
            ReadLibraryFile(kDeviceFileName));

  // The same name surrounded by spaces changes nothing.
  device_tabs_->SetDeviceName(u" Studio ");
  EXPECT_EQ(1, observer.calls);

  // The default name, or only spaces, clear the custom name.
  for (const std::u16string& name : {own, std::u16string(u" \t ")}) {
    // Sets a custom name anew in each round, so that there is something to clear. Afterwards
    // "name" is missing from the file; it is not written as an empty string.
    device_tabs_->SetDeviceName(u"Other");
    device_tabs_->SetDeviceName(name);
    EXPECT_EQ(own, device_tabs_->GetDeviceName());
    task_environment_.RunUntilIdle();
    EXPECT_EQ(DeviceJsonWith(",\"tabs\":true"),
              ReadLibraryFile(kDeviceFileName));
  }
  device_tabs_->RemoveObserver(&observer);
}

TEST_F(DeviceTabsTest, NameChangeReachesTheSnapshotWithinTheSpacing) {
  Start();
  AddTab(CreateBrowser(), Site(1));
  task_environment_.FastForwardBy(base::Seconds(2));
  const std::vector<int> writes = WritesDuring(15, [&](int s) {
    if (s == 0) {
      device_tabs_->SetDeviceName(u"Studio");
    }
  });
  // A new name follows the 10 s spacing of address changes, not the 30 s of titles. Changed at the
  // moment of the last write, it goes out 10 s later.
  EXPECT_EQ(std::vector<int>{10}, writes);
  EXPECT_EQ("Studio", *OwnSnapshot()->FindString("name"));
}

TEST_F(DeviceTabsTest, SettingsAreReadFromDeviceJson) {
  const std::string t = "2026-01-01T00:00:00.000Z";
  WriteOtherSnapshot("dv_gone.tabs.json", Snapshot("Gone", t));
  // The removal carries the same time as the snapshot on disk. Only a later snapshot brings a
  // device back, so an equal time keeps it hidden.
  Start(
      DeviceJsonWith(",\"name\":\"Atelier\",\"tabs\":false,"
                     "\"removed\":{\"dv_gone\":\"" +
                     t + "\"}"));
  EXPECT_EQ(u"Atelier", device_tabs_->GetDeviceName());
  EXPECT_FALSE(device_tabs_->share_tabs());
  // A device removed before this run stays hidden at its old snapshot.
  EXPECT_TRUE(device_tabs_->devices().empty());
  // The first forced write already uses the name and the sharing setting that were read, and it
  // happens although no browser is open.
  task_environment_.FastForwardBy(base::Seconds(2));
  std::optional<base::DictValue> snapshot = OwnSnapshot();
  ASSERT_TRUE(snapshot);
  EXPECT_EQ("Atelier", *snapshot->FindString("name"));
  EXPECT_EQ(std::optional<bool>(false), snapshot->FindBool("recording"));
}

// The library writes "id" (at its load and when the folder is switched)
// and the device tabs write their members, on the same runner.
TEST_F(DeviceTabsTest, DeviceJsonKeepsTheMembersOfBothWriters) {
  // Succeeds without a file too, as deleting a missing file counts as success. With no device.json
  // the library has to make up an id itself.
  ASSERT_TRUE(base::DeleteFile(library_folder_.Append(kDeviceFileName)));
  WriteLibraryFile(kLocationFileName, "{\"folder\":\"" + sync_folder_.value() +
                                          "\",\"layout\":2}");
  model_ = LibraryModel::CreateForTesting(user_data_);
  device_tabs_ = DeviceTabs::CreateForTesting(model_.get());
  // Set before the posted load and settings read have run. The result of that read must not put
  // the default back over this choice.
  device_tabs_->SetShareTabs(false);
  task_environment_.RunUntilIdle();
  const std::string id = model_->device_id();
  ASSERT_EQ(15u, id.size());
  // The id comes from the library and "tabs" from the device tabs, so each writer has to keep the
  // members it does not own instead of writing the file from scratch.
  EXPECT_EQ("{\"id\":\"" + id + "\",\"tabs\":false}",
            ReadLibraryFile(kDeviceFileName));

  // A switch to another folder rewrites device.json too.
  const base::FilePath other = temp_dir_.GetPath().Append("Other");
  ASSERT_TRUE(base::CreateDirectory(other));
  device_tabs_->SetDeviceName(u"Studio");
  std::optional<int32_t> result;
  model_->MoveTo(other, base::to_underlying(SyncFolderMode::kUseAsFound),
                 base::BindOnce([](std::optional<int32_t>* out,
                                   int32_t code) { *out = code; },
                                &result));
  // Called while the move is still posted, so the library's rewrite and both settings saves go
  // through the same runner one after the other. The final file must show the id, the name and the
  // newer sharing value.
  device_tabs_->SetShareTabs(true);
  task_environment_.RunUntilIdle();
  ASSERT_EQ(
      std::optional<int32_t>(base::to_underlying(SyncFolderResult::kDone)),
      result);
  EXPECT_EQ(id, model_->device_id());
  EXPECT_EQ("{\"id\":\"" + id + "\",\"name\":\"Studio\",\"tabs\":true}",
            ReadLibraryFile(kDeviceFileName));
}

// --- other devices -----------------------------------------------------------

TEST_F(DeviceTabsTest, OtherDevicesAreListedByNameAndOwnFileIsNot) {
  const std::string t = "2026-01-01T00:00:00.000Z";
  WriteOtherSnapshot("dv_office.tabs.json", Snapshot("Office", t));
  WriteOtherSnapshot("dv_home.tabs.json",
                     Snapshot("Home", t,
                              R"([{"id":"tb_1","url":"https://a.example/",
                                   "title":"A","window":2}])"));
  // The device's own file, present in the folder before the first read, must be recognised by its
  // name and left out.
  WriteOtherSnapshot(std::string(kDeviceId) + ".tabs.json", Snapshot("Me", t));
  Start();
  ASSERT_EQ((std::vector<std::string>{"dv_home", "dv_office"}),
            Ids(device_tabs_->devices()));
  const RemoteDevice& home = device_tabs_->devices()[0];
  EXPECT_EQ(u"Home", home.name);
  EXPECT_EQ((std::vector<DeviceTab>{{"tb_1", "https://a.example/", u"A", 2}}),
            home.tabs);

  // Reads that find nothing new tell no one; a new device is told.
  RecordingObserver observer;
  device_tabs_->AddObserver(&observer);
  NextSyncRead();
  NextSyncRead();
  // Two reads passed. The files' stamps had not changed, so the list was the same and nobody was
  // told.
  EXPECT_EQ(0, observer.calls);
  WriteOtherSnapshot("dv_attic.tabs.json", Snapshot("Attic", t));
  NextSyncRead();
  EXPECT_EQ(1, observer.calls);
  EXPECT_EQ((std::vector<std::string>{"dv_attic", "dv_home", "dv_office"}),
            Ids(device_tabs_->devices()));
  device_tabs_->RemoveObserver(&observer);
}

TEST_F(DeviceTabsTest, DamagedSnapshotsAreSkippedAndReadAgainOnceFixed) {
  WriteOtherSnapshot("dv_empty.tabs.json", "");
  WriteOtherSnapshot("dv_list.tabs.json", "[1]");
  WriteOtherSnapshot("dv_cut.tabs.json", R"({"schema":1,"tabs":[)");
  // Unlike the three files before it, this one is a proper object, just of a schema that is not
  // understood, so it is read successfully and its stamp is kept.
  WriteOtherSnapshot("dv_new.tabs.json", R"({"schema":2,"tabs":[]})");
  Start();
  EXPECT_TRUE(device_tabs_->devices().empty());
  // Files without an object are read again at every read; the one of
  // another schema only once it changes.
  const DeviceFileStamps stamps =
      device_tabs_->GetCachedFileStamps(sync_folder_);
  EXPECT_FALSE(stamps.contains("dv_empty.tabs.json"));
  EXPECT_FALSE(stamps.contains("dv_list.tabs.json"));
  EXPECT_FALSE(stamps.contains("dv_cut.tabs.json"));
  EXPECT_TRUE(stamps.contains("dv_new.tabs.json"));

  const std::string t = "2026-01-01T00:00:00.000Z";
  WriteOtherSnapshot("dv_cut.tabs.json", Snapshot("Cut", t));
  WriteOtherSnapshot("dv_new.tabs.json", Snapshot("New", t));
  NextSyncRead();
  EXPECT_EQ((std::vector<std::string>{"dv_cut", "dv_new"}),
            Ids(device_tabs_->devices()));

  // A later damaged or unreadable version keeps the last good data.
  WriteOtherSnapshot("dv_cut.tabs.json", R"({"schema":1,"tabs":7})");
  WriteOtherSnapshot("dv_new.tabs.json", Snapshot("Newer", t));
  {
    base::test::ScopedFileFailureInjector injector;
    // Makes opening this one file fail for as long as the injector lives, which is just the next
    // read.
    injector.FailOperationsMatching(base::FileOperation::kOpen,
                                    "dv_new.tabs.json");
    NextSyncRead();
  }
  EXPECT_EQ((std::vector<std::string>{"dv_cut", "dv_new"}),
            Ids(device_tabs_->devices()));
  EXPECT_EQ(u"New", device_tabs_->devices()[1].name);
  // The file that could not be read is read at the next read.
  NextSyncRead();
  // The file was not touched in between. It is read now because the failed attempt did not keep
  // the new stamp, which would have made the file look unchanged.
  EXPECT_EQ(u"Newer", device_tabs_->devices()[1].name);
}

TEST_F(DeviceTabsTest, DuplicatedSnapshotsAreTwoDevicesNamedByTheirFiles) {
  // A copy of one device's file under another name (made by hand or by the
  // file-syncing service) lists as a device of its own.
  const std::string copy =
      R"({"schema":1,"device":"dv_a","tabs":[{"id":"tb_1","url":"https://a/"},
         {"id":"tb_1","url":"https://again/"}]})";
  // Both files say they are "dv_a", but the id is taken from the file name, so they do not
  // collapse into one device.
  WriteOtherSnapshot("dv_a.tabs.json", copy);
  WriteOtherSnapshot("dv_b.tabs.json", copy);
  Start();
  ASSERT_EQ((std::vector<std::string>{"dv_a", "dv_b"}),
            Ids(device_tabs_->devices()));
  // Without a "name" the device is shown by its id.
  EXPECT_EQ(u"dv_b", device_tabs_->devices()[1].name);
  // The two tabs in the file share the id "tb_1", and just one of them is kept.
  EXPECT_EQ(1u, device_tabs_->devices()[1].tabs.size());
  // A new version of one file replaces that device's record.
  WriteOtherSnapshot("dv_b.tabs.json",
                     Snapshot("Bee", "2026-01-01T00:00:00.000Z"));
  NextSyncRead();
  // Sorting goes by name: "Bee" now comes before "dv_a", which still stands in for its own missing
  // name.
  EXPECT_EQ((std::vector<std::string>{"dv_b", "dv_a"}),
            Ids(device_tabs_->devices()));
}

TEST_F(DeviceTabsTest, RemovedDeviceStaysHiddenUntilANewerSnapshot) {
  const std::string t = "2026-03-01T10:00:00.000Z";
  WriteOtherSnapshot("dv_a.tabs.json", Snapshot("A", t));
  WriteOtherSnapshot("dv_b.tabs.json", Snapshot("B", t));
  Start();
  device_tabs_->RemoveDevice("dv_a");
  // An id that is not in the list leaves no trace: the file checked below records just "dv_a".
  device_tabs_->RemoveDevice("dv_unknown");
  EXPECT_EQ(std::vector<std::string>{"dv_b"}, Ids(device_tabs_->devices()));
  task_environment_.RunUntilIdle();
  // What is recorded is the time of the removed snapshot and not the time of the removal, so the
  // comparison uses the other device's clock on both sides.
  EXPECT_EQ(
      DeviceJsonWith(",\"removed\":{\"dv_a\":\"" + t + "\"},\"tabs\":true"),
      ReadLibraryFile(kDeviceFileName));

  // A new snapshot with exactly the same time keeps it hidden.
  WriteOtherSnapshot("dv_a.tabs.json", Snapshot("A again", t));
  NextSyncRead();
  EXPECT_EQ(std::vector<std::string>{"dv_b"}, Ids(device_tabs_->devices()));
  // A strictly later one shows it again.
  WriteOtherSnapshot("dv_a.tabs.json",
                     Snapshot("A", "2026-03-01T10:00:00.001Z"));
  NextSyncRead();
  EXPECT_EQ((std::vector<std::string>{"dv_a", "dv_b"}),
            Ids(device_tabs_->devices()));
}

TEST_F(DeviceTabsTest, SnapshotFromTheFutureIsListedAndRemovedByItsOwnTime) {
  const std::string future = "2999-12-31T23:59:59.999Z";
  WriteOtherSnapshot(
      "dv_ahead.tabs.json",
      Snapshot("Ahead", future, R"([{"id":"tb_1","url":"https://a/"}])"));
  Start();
  ASSERT_EQ(1u, device_tabs_->devices().size());
  base::Time time;
  ASSERT_TRUE(ParseSnapshotTime(future, &time));
  // A time far ahead is kept as it is and not cut down to the present, and the removal below
  // depends on that.
  EXPECT_EQ(time, device_tabs_->devices()[0].updated_at);

  device_tabs_->RemoveDevice("dv_ahead");
  // Its clock corrected, the device writes an earlier time: still hidden,
  // as the removal carries the device's own later time.
  WriteOtherSnapshot("dv_ahead.tabs.json",
                     Snapshot("Ahead", "2026-03-01T10:00:00.000Z"));
  NextSyncRead();
  EXPECT_TRUE(device_tabs_->devices().empty());

  // The removal survives a restart through device.json.
  device_tabs_.reset();
  model_.reset();
  task_environment_.RunUntilIdle();
  // Carries exactly the recorded time, which is not later than the removal, so the device stays
  // hidden after the restart too.
  WriteOtherSnapshot("dv_ahead.tabs.json", Snapshot("Ahead", future));
  model_ = LibraryModel::CreateForTesting(user_data_);
  device_tabs_ = DeviceTabs::CreateForTesting(model_.get());
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(device_tabs_->devices().empty());
}

TEST_F(DeviceTabsTest, SnapshotWithoutTimeStaysHiddenOnceRemoved) {
  WriteOtherSnapshot("dv_a.tabs.json", R"({"schema":1,"tabs":[]})");
  Start();
  ASSERT_EQ(1u, device_tabs_->devices().size());
  device_tabs_->RemoveDevice("dv_a");
  WriteOtherSnapshot("dv_a.tabs.json",
                     R"({"schema":1,"tabs":[],"updated_at":"soon"})");
  NextSyncRead();
  EXPECT_TRUE(device_tabs_->devices().empty());
  EXPECT_NE(std::string::npos,
            ReadLibraryFile(kDeviceFileName)
                .find("\"dv_a\":\"1970-01-01T00:00:00.000Z\""));
}

TEST_F(DeviceTabsTest, DeletedFileLeavesTheListAtTheNextRead) {
  const std::string t = "2026-01-01T00:00:00.000Z";
  WriteOtherSnapshot("dv_a.tabs.json", Snapshot("A", t));
  WriteOtherSnapshot("dv_b.tabs.json", Snapshot("B", t));
  Start();
  ASSERT_TRUE(
      base::DeleteFile(sync_folder_.Append("tabs").Append("dv_a.tabs.json")));
  // The list follows the files found at each read, so a device whose file is gone is dropped and
  // not kept like one whose file is damaged.
  NextSyncRead();
  EXPECT_EQ(std::vector<std::string>{"dv_b"}, Ids(device_tabs_->devices()));
  EXPECT_TRUE(device_tabs_->GetCachedFileStamps(sync_folder_)
                  .contains("dv_b.tabs.json"));
  // Stamps belong to one folder. Handing them out for another could make a file of the same name
  // look unchanged and so go unread.
  EXPECT_TRUE(device_tabs_->GetCachedFileStamps(temp_dir_.GetPath()).empty());
}

TEST_F(DeviceTabsTest, FolderSwitchReplacesTheDevicesAndMovesTheSnapshot) {
  const std::string t = "2026-01-01T00:00:00.000Z";
  WriteOtherSnapshot("dv_old.tabs.json", Snapshot("Old", t));
  const base::FilePath other = temp_dir_.GetPath().Append("Other");
  ASSERT_TRUE(base::CreateDirectory(other.Append("tabs")));
  ASSERT_TRUE(base::WriteFile(other.Append("tabs").Append("dv_new.tabs.json"),
                              Snapshot("New", t)));
  Start();
  AddTab(CreateBrowser(), Site(1));
  task_environment_.FastForwardBy(base::Seconds(2));
  ASSERT_EQ(std::vector<std::string>{"dv_old"}, Ids(device_tabs_->devices()));

  std::optional<int32_t> result;
  // The move runs as posted tasks, and its outcome arrives through the callback in `result`, which
  // stays in scope until they have run.
  model_->MoveTo(other, base::to_underlying(SyncFolderMode::kUseAsFound),
                 base::BindOnce([](std::optional<int32_t>* out,
                                   int32_t code) { *out = code; },
                                &result));
  task_environment_.RunUntilIdle();
  ASSERT_EQ(
      std::optional<int32_t>(base::to_underlying(SyncFolderResult::kDone)),
      result);
  // Listed until the first read of the new folder.
  EXPECT_EQ(std::vector<std::string>{"dv_old"}, Ids(device_tabs_->devices()));
  NextSyncRead();
  EXPECT_EQ(std::vector<std::string>{"dv_new"}, Ids(device_tabs_->devices()));
  // By now it is 9 s, and the last write was at 2 s. Ordinary spacing would hold the next until 12
  // s, so finding the file shows that the first read of the new folder forces it, although the
  // tabs are unchanged.
  task_environment_.FastForwardBy(base::Seconds(2));
  std::optional<base::DictValue> moved = OwnSnapshot(other);
  ASSERT_TRUE(moved);
  EXPECT_EQ(1u, moved->FindList("tabs")->size());
}

TEST_F(DeviceTabsTest, TurningSyncOffForgetsTheDevicesAtOnce) {
  WriteOtherSnapshot("dv_a.tabs.json",
                     Snapshot("A", "2026-01-01T00:00:00.000Z"));
  Start();
  ASSERT_EQ(1u, device_tabs_->devices().size());
  RecordingObserver observer;
  device_tabs_->AddObserver(&observer);
  std::optional<int32_t> result;
  // An empty path as the target turns sync off.
  model_->MoveTo(base::FilePath(), base::to_underlying(SyncFolderMode::kPicked),
                 base::BindOnce([](std::optional<int32_t>* out,
                                   int32_t code) { *out = code; },
                                &result));
  task_environment_.RunUntilIdle();
  ASSERT_EQ(
      std::optional<int32_t>(base::to_underlying(SyncFolderResult::kDone)),
      result);
  // No folder read follows once sync is off, so the library's own change has to clear the list.
  EXPECT_TRUE(device_tabs_->devices().empty());
  // At least one call, not exactly one: how often observers are told on the way is left open.
  EXPECT_LE(1, observer.calls);
  // The stamps go with the devices. If they stayed, turning sync on again with this folder would
  // find its files unchanged and list nothing.
  EXPECT_TRUE(device_tabs_->GetCachedFileStamps(sync_folder_).empty());
  device_tabs_->RemoveObserver(&observer);
}

// --- threading -----------------------------------------------------------

using DeviceTabsDeathTest = DeviceTabsTest;

// The suite name ends in DeathTest because GoogleTest runs such suites before the others.
TEST_F(DeviceTabsDeathTest, UsedOnlyOnTheUiSequence) {
  Start();
  // A thread-pool task runs on a sequence other than the one the device tabs were created on. The
  // captured fixture stays valid, as the test waits for the task below.
  base::ThreadPool::PostTask(FROM_HERE, base::BindLambdaForTesting([&] {
                               EXPECT_DEATH(device_tabs_->SetShareTabs(false),
                                            "sequence");
                             }));
  task_environment_.RunUntilIdle();
  // The death test runs its statement in a child process, so the setting here is untouched.
  EXPECT_TRUE(device_tabs_->share_tabs());
}

}  // namespace
}  // namespace halvex

#include "halvex/browser/library/device_tabs.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/strings/strcat.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/file_failure_injector.h"
#include "base/test/task_environment.h"
#include "chrome/browser/lifetime/application_lifetime.h"
#include "chrome/browser/lifetime/browser_shutdown.h"
#include "chrome/browser/lifetime/termination_notification.h"
#include "gtest/gtest.h"
#include "halvex/browser/library/device_snapshot.h"
#include "halvex/browser/library/library_files.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/library/sync_folder_switch.h"
#include "halvex/browser/library/this_mac_name.h"

namespace halvex {
namespace {

constexpr char kDeviceId[] = "dv_0123abcd-4ef";

class RecordingObserver : public DeviceTabs::Observer {
 public:
  void OnDeviceTabsChanged() override { ++calls; }
  int calls = 0;
};

DeviceTab Tab(int n, std::u16string title = u"Title", int32_t window = 0) {
  return {base::StrCat({"tb_00000000000", base::NumberToString(n)}),
          base::StrCat({"https://site", base::NumberToString(n), ".example/"}),
          std::move(title), window};
}

std::string Snapshot(const std::string& name,
                     const std::string& updated_at,
                     const std::string& tabs = "[]") {
  return R"({"schema":1,"name":")" + name + R"(","updated_at":")" + updated_at +
         R"(","tabs":)" + tabs + "}";
}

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
    SetRetryPauseForTesting(base::BindRepeating([](base::TimeDelta) {}));
  }

  void TearDown() override {
    device_tabs_.reset();
    model_.reset();
    task_environment_.RunUntilIdle();
    browser_shutdown::ResetAppTerminatingForTesting();
    browser_shutdown::SetTryingToQuit(false);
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
    WriteLibraryFile(kDeviceFileName,
                     device_json.empty()
                         ? "{\"id\":\"" + std::string(kDeviceId) + "\"}"
                         : device_json);
    model_ = LibraryModel::CreateForTesting(user_data_);
    device_tabs_ = DeviceTabs::CreateForTesting(model_.get());
    task_environment_.RunUntilIdle();
    ASSERT_TRUE(model_->loaded());
    ASSERT_TRUE(device_tabs_->settings_loaded_for_testing());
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
    const base::Time mtime = base::Time::FromMillisecondsSinceUnixEpoch(
        int64_t{1'700'000'000'000} + ++file_writes_);
    ASSERT_TRUE(base::TouchFile(tabs.Append(file_name), mtime, mtime));
  }

  void WriteLibraryFile(const std::string& name, const std::string& text) {
    ASSERT_TRUE(base::WriteFile(library_folder_.Append(name), text));
  }

  std::string ReadLibraryFile(const std::string& name) {
    std::string text;
    if (!base::ReadFileToString(library_folder_.Append(name), &text)) {
      return "<missing>";
    }
    return text;
  }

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

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  base::ScopedTempDir temp_dir_;
  base::FilePath user_data_;
  base::FilePath library_folder_;
  base::FilePath sync_folder_;
  std::unique_ptr<LibraryModel> model_;
  std::unique_ptr<DeviceTabs> device_tabs_;
  int file_writes_ = 0;
};

// --- the write schedule ------------------------------------------------------

TEST_F(DeviceTabsTest, FirstReadForcesTheFirstSnapshotTwoSecondsLater) {
  Start();
  device_tabs_->SetTabsForTesting({Tab(1)});
  task_environment_.FastForwardBy(base::Milliseconds(1999));
  EXPECT_FALSE(OwnSnapshot());
  task_environment_.FastForwardBy(base::Milliseconds(1));
  std::optional<base::DictValue> snapshot = OwnSnapshot();
  ASSERT_TRUE(snapshot);
  EXPECT_EQ(kDeviceId, *snapshot->FindString("device"));
  EXPECT_EQ("running", *snapshot->FindString("state"));
  EXPECT_EQ(base::UTF16ToUTF8(GetThisMacName()), *snapshot->FindString("name"));
  EXPECT_EQ(std::vector<std::string>{"https://site1.example/"},
            OwnSnapshotUrls());
}

TEST_F(DeviceTabsTest, FolderMissingAtStartUpHoldsTheSnapshotUntilItAppears) {
  ASSERT_TRUE(base::DeletePathRecursively(sync_folder_));
  Start();
  EXPECT_TRUE(model_->sync_folder_missing());
  device_tabs_->SetTabsForTesting({Tab(1)});
  task_environment_.FastForwardBy(base::Seconds(30));
  EXPECT_FALSE(base::PathExists(sync_folder_));

  ASSERT_TRUE(base::CreateDirectory(sync_folder_));
  // The read at 35 s finds the folder; the snapshot follows 2 s later.
  task_environment_.FastForwardBy(base::Seconds(5));
  EXPECT_FALSE(OwnSnapshot());
  task_environment_.FastForwardBy(base::Seconds(2));
  EXPECT_EQ(std::vector<std::string>{"https://site1.example/"},
            OwnSnapshotUrls());
}

TEST_F(DeviceTabsTest, BurstOfTitleChangesGivesOneWritePerThirtySeconds) {
  Start();
  device_tabs_->SetTabsForTesting({Tab(1), Tab(2)});
  task_environment_.FastForwardBy(base::Seconds(2));
  ASSERT_TRUE(OwnSnapshot());
  // A new title every second for 95 s, beginning 1 s after the write.
  const std::vector<int> writes = WritesDuring(95, [&](int s) {
    if (s >= 1) {
      device_tabs_->SetTabsForTesting(
          {Tab(1, u"Title " + base::NumberToString16(s)), Tab(2)});
    }
  });
  EXPECT_EQ((std::vector<int>{30, 60, 90}), writes);
}

TEST_F(DeviceTabsTest, WindowNumbersOnlyAlsoWaitThirtySeconds) {
  Start();
  device_tabs_->SetTabsForTesting({Tab(1), Tab(2)});
  task_environment_.FastForwardBy(base::Seconds(2));
  const std::vector<int> writes = WritesDuring(40, [&](int s) {
    if (s == 0) {
      device_tabs_->SetTabsForTesting(
          {Tab(1, u"Title", 1), Tab(2, u"Title", 2)});
    }
  });
  EXPECT_EQ(std::vector<int>{30}, writes);
}

TEST_F(DeviceTabsTest, UrlChangeWaitsAtLeastTenSecondsAfterTheLastWrite) {
  Start();
  device_tabs_->SetTabsForTesting({Tab(1)});
  task_environment_.FastForwardBy(base::Seconds(2));
  ASSERT_TRUE(OwnSnapshot());
  const std::vector<int> writes = WritesDuring(40, [&](int s) {
    if (s == 1) {
      device_tabs_->SetTabsForTesting({Tab(1), Tab(2)});  // a tab opened
    }
    if (s == 25) {
      device_tabs_->SetTabsForTesting({Tab(2)});  // long after: 2 s delay
    }
  });
  EXPECT_EQ((std::vector<int>{10, 27}), writes);
  EXPECT_EQ(std::vector<std::string>{"https://site2.example/"},
            OwnSnapshotUrls());
}

TEST_F(DeviceTabsTest, UnchangedListWritesNothing) {
  Start();
  device_tabs_->SetTabsForTesting({Tab(1)});
  task_environment_.FastForwardBy(base::Seconds(2));
  const std::string first = WrittenAt();
  device_tabs_->SetTabsForTesting({Tab(1)});
  EXPECT_FALSE(device_tabs_->write_timer_running_for_testing());
  // A change undone before the timer runs finds nothing to write.
  device_tabs_->SetTabsForTesting({Tab(1, u"Other")});
  device_tabs_->SetTabsForTesting({Tab(1)});
  task_environment_.FastForwardBy(base::Seconds(60));
  EXPECT_EQ(first, WrittenAt());
}

TEST_F(DeviceTabsTest, QuitSnapshotBypassesSpacingAndEndsAllWrites) {
  Start();
  device_tabs_->SetTabsForTesting({Tab(1)});
  task_environment_.FastForwardBy(base::Seconds(2));
  device_tabs_->SetTabsForTesting({Tab(1), Tab(2)});
  task_environment_.FastForwardBy(base::Seconds(3));
  // 3 s after the last write: a normal write would wait another 7 s.
  chrome::AttemptExit();
  task_environment_.RunUntilIdle();
  std::optional<base::DictValue> snapshot = OwnSnapshot();
  ASSERT_TRUE(snapshot);
  EXPECT_EQ("quit", *snapshot->FindString("state"));
  EXPECT_EQ((std::vector<std::string>{"https://site1.example/",
                                      "https://site2.example/"}),
            OwnSnapshotUrls());
  const std::string quit_at = WrittenAt();

  // Nothing is written afterwards.
  device_tabs_->SetTabsForTesting({Tab(3)});
  device_tabs_->SetShareTabs(false);
  task_environment_.FastForwardBy(base::Seconds(60));
  EXPECT_EQ(quit_at, WrittenAt());
  EXPECT_EQ("quit", *OwnSnapshot()->FindString("state"));
}

TEST_F(DeviceTabsTest, QuitWithSyncOffWritesNothing) {
  Start(/*device_json=*/{}, /*with_sync_folder=*/false);
  device_tabs_->SetTabsForTesting({Tab(1)});
  task_environment_.FastForwardBy(base::Seconds(5));
  chrome::AttemptExit();
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(base::IsDirectoryEmpty(sync_folder_));
}

TEST_F(DeviceTabsTest, QuitWritesTheLibrarysPendingSaveToo) {
  Start();
  const std::string id = model_->CreateSpace(u"Work", "Default", "", "");
  task_environment_.FastForwardBy(base::Seconds(2));
  model_->RenameSpace(id, u"Renamed");
  ASSERT_TRUE(model_->save_timer_running_for_testing());
  chrome::AttemptExit();
  EXPECT_FALSE(model_->save_timer_running_for_testing());
  task_environment_.RunUntilIdle();
  EXPECT_NE(std::string::npos,
            ReadLibraryFile(kLibraryFileName).find("Renamed"));
}

TEST_F(DeviceTabsTest, VanishedFolderHoldsWritesUntilAReadFindsItAgain) {
  Start();
  device_tabs_->SetTabsForTesting({Tab(1)});
  task_environment_.FastForwardBy(base::Seconds(2));
  ASSERT_TRUE(OwnSnapshot());

  ASSERT_TRUE(base::DeletePathRecursively(sync_folder_));
  NextSyncRead();  // at 5 s: the folder is gone
  device_tabs_->SetTabsForTesting({Tab(1), Tab(2)});
  task_environment_.FastForwardBy(base::Seconds(60));
  EXPECT_FALSE(base::PathExists(sync_folder_));

  // Back at 67 s: the read at 70 s finds it; written 2 s later, whatever
  // the spacing.
  ASSERT_TRUE(base::CreateDirectory(sync_folder_));
  task_environment_.FastForwardBy(base::Seconds(3));
  EXPECT_FALSE(OwnSnapshot());
  task_environment_.FastForwardBy(base::Seconds(2));
  EXPECT_EQ((std::vector<std::string>{"https://site1.example/",
                                      "https://site2.example/"}),
            OwnSnapshotUrls());
}

TEST_F(DeviceTabsTest, NothingIsWrittenBeforeTheSettingsAreRead) {
  WriteLibraryFile(kLocationFileName, "{\"folder\":\"" + sync_folder_.value() +
                                          "\",\"layout\":2}");
  model_ = LibraryModel::CreateForTesting(user_data_);
  task_environment_.RunUntilIdle();
  ASSERT_TRUE(model_->sync_enabled());
  device_tabs_ = DeviceTabs::CreateForTesting(model_.get());
  // The settings read is posted but has not run.
  device_tabs_->SetTabsForTesting({Tab(1)});
  chrome::AttemptExit();
  task_environment_.FastForwardBy(base::Seconds(60));
  EXPECT_TRUE(device_tabs_->settings_loaded_for_testing());
  EXPECT_FALSE(OwnSnapshot());
}

TEST_F(DeviceTabsTest, SharingOffPublishesNoTabsAndSaysSo) {
  Start();
  device_tabs_->SetTabsForTesting({Tab(1)});
  task_environment_.FastForwardBy(base::Seconds(2));

  device_tabs_->SetShareTabs(false);
  task_environment_.FastForwardBy(base::Seconds(10));
  std::optional<base::DictValue> snapshot = OwnSnapshot();
  ASSERT_TRUE(snapshot);
  EXPECT_EQ(std::optional<bool>(false), snapshot->FindBool("recording"));
  EXPECT_TRUE(snapshot->FindList("tabs")->empty());
  EXPECT_TRUE(snapshot->FindString("name"));
  EXPECT_EQ("running", *snapshot->FindString("state"));
  EXPECT_EQ(DeviceJsonWith(",\"tabs\":false"),
            ReadLibraryFile(kDeviceFileName));

  // Tab changes while not sharing publish nothing new.
  const std::string private_at = WrittenAt();
  device_tabs_->SetTabsForTesting({Tab(1), Tab(2)});
  task_environment_.FastForwardBy(base::Seconds(60));
  EXPECT_EQ(private_at, WrittenAt());

  device_tabs_->SetShareTabs(true);
  task_environment_.FastForwardBy(base::Seconds(10));
  snapshot = OwnSnapshot();
  EXPECT_FALSE(snapshot->Find("recording"));
  EXPECT_EQ(2u, snapshot->FindList("tabs")->size());
}

// --- device settings ---------------------------------------------------------

TEST_F(DeviceTabsTest, DeviceNameRules) {
  Start();
  RecordingObserver observer;
  device_tabs_->AddObserver(&observer);
  const std::u16string own = GetThisMacName();
  EXPECT_EQ(own, device_tabs_->GetDeviceName());

  device_tabs_->SetDeviceName(u"  Studio\u3000");
  EXPECT_EQ(u"Studio", device_tabs_->GetDeviceName());
  EXPECT_EQ(1, observer.calls);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(DeviceJsonWith(",\"name\":\"Studio\",\"tabs\":true"),
            ReadLibraryFile(kDeviceFileName));

  // The same name surrounded by spaces changes nothing.
  device_tabs_->SetDeviceName(u" Studio ");
  EXPECT_EQ(1, observer.calls);

  // The default name, or only spaces, clear the custom name.
  for (const std::u16string& name : {own, std::u16string(u" \t ")}) {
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
  device_tabs_->SetTabsForTesting({Tab(1)});
  task_environment_.FastForwardBy(base::Seconds(2));
  const std::vector<int> writes = WritesDuring(15, [&](int s) {
    if (s == 0) {
      device_tabs_->SetDeviceName(u"Studio");
    }
  });
  EXPECT_EQ(std::vector<int>{10}, writes);
  EXPECT_EQ("Studio", *OwnSnapshot()->FindString("name"));
}

TEST_F(DeviceTabsTest, SettingsAreReadFromDeviceJson) {
  const std::string t = "2026-01-01T00:00:00.000Z";
  WriteOtherSnapshot("dv_gone.tabs.json", Snapshot("Gone", t));
  Start(
      DeviceJsonWith(",\"name\":\"Atelier\",\"tabs\":false,"
                     "\"removed\":{\"dv_gone\":\"" +
                     t + "\"}"));
  EXPECT_EQ(u"Atelier", device_tabs_->GetDeviceName());
  EXPECT_FALSE(device_tabs_->share_tabs());
  // A device removed before this run stays hidden at its old snapshot.
  EXPECT_TRUE(device_tabs_->devices().empty());
  task_environment_.FastForwardBy(base::Seconds(2));
  std::optional<base::DictValue> snapshot = OwnSnapshot();
  ASSERT_TRUE(snapshot);
  EXPECT_EQ("Atelier", *snapshot->FindString("name"));
  EXPECT_EQ(std::optional<bool>(false), snapshot->FindBool("recording"));
}

// The library writes "id" (at its load and when the folder is switched)
// and the device tabs write their members, on the same runner.
TEST_F(DeviceTabsTest, DeviceJsonKeepsTheMembersOfBothWriters) {
  ASSERT_TRUE(base::DeleteFile(library_folder_.Append(kDeviceFileName)));
  WriteLibraryFile(kLocationFileName, "{\"folder\":\"" + sync_folder_.value() +
                                          "\",\"layout\":2}");
  model_ = LibraryModel::CreateForTesting(user_data_);
  device_tabs_ = DeviceTabs::CreateForTesting(model_.get());
  device_tabs_->SetShareTabs(false);
  task_environment_.RunUntilIdle();
  const std::string id = model_->device_id();
  ASSERT_EQ(15u, id.size());
  EXPECT_EQ("{\"id\":\"" + id + "\",\"tabs\":false}",
            ReadLibraryFile(kDeviceFileName));

  // A switch to another folder rewrites device.json too.
  const base::FilePath other = temp_dir_.GetPath().Append("Other");
  ASSERT_TRUE(base::CreateDirectory(other));
  device_tabs_->SetDeviceName(u"Studio");
  std::optional<int32_t> result;
  model_->MoveTo(other, kSyncFolderModeUseAsFound,
                 base::BindOnce([](std::optional<int32_t>* out,
                                   int32_t code) { *out = code; },
                                &result));
  device_tabs_->SetShareTabs(true);
  task_environment_.RunUntilIdle();
  ASSERT_EQ(std::optional<int32_t>(kSyncFolderDone), result);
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
    injector.FailOperationsMatching(base::FileOperation::kOpen,
                                    "dv_new.tabs.json");
    NextSyncRead();
  }
  EXPECT_EQ((std::vector<std::string>{"dv_cut", "dv_new"}),
            Ids(device_tabs_->devices()));
  EXPECT_EQ(u"New", device_tabs_->devices()[1].name);
  // The file that could not be read is read at the next read.
  NextSyncRead();
  EXPECT_EQ(u"Newer", device_tabs_->devices()[1].name);
}

TEST_F(DeviceTabsTest, DuplicatedSnapshotsAreTwoDevicesNamedByTheirFiles) {
  // A copy of one device's file under another name (made by hand or by the
  // file-syncing service) lists as a device of its own.
  const std::string copy =
      R"({"schema":1,"device":"dv_a","tabs":[{"id":"tb_1","url":"https://a/"},
         {"id":"tb_1","url":"https://again/"}]})";
  WriteOtherSnapshot("dv_a.tabs.json", copy);
  WriteOtherSnapshot("dv_b.tabs.json", copy);
  Start();
  ASSERT_EQ((std::vector<std::string>{"dv_a", "dv_b"}),
            Ids(device_tabs_->devices()));
  EXPECT_EQ(u"dv_b", device_tabs_->devices()[1].name);
  EXPECT_EQ(1u, device_tabs_->devices()[1].tabs.size());
  // A new version of one file replaces that device's record.
  WriteOtherSnapshot("dv_b.tabs.json",
                     Snapshot("Bee", "2026-01-01T00:00:00.000Z"));
  NextSyncRead();
  EXPECT_EQ((std::vector<std::string>{"dv_b", "dv_a"}),
            Ids(device_tabs_->devices()));
}

TEST_F(DeviceTabsTest, RemovedDeviceStaysHiddenUntilANewerSnapshot) {
  const std::string t = "2026-03-01T10:00:00.000Z";
  WriteOtherSnapshot("dv_a.tabs.json", Snapshot("A", t));
  WriteOtherSnapshot("dv_b.tabs.json", Snapshot("B", t));
  Start();
  device_tabs_->RemoveDevice("dv_a");
  device_tabs_->RemoveDevice("dv_unknown");
  EXPECT_EQ(std::vector<std::string>{"dv_b"}, Ids(device_tabs_->devices()));
  task_environment_.RunUntilIdle();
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
  NextSyncRead();
  EXPECT_EQ(std::vector<std::string>{"dv_b"}, Ids(device_tabs_->devices()));
  EXPECT_TRUE(device_tabs_->GetCachedFileStamps(sync_folder_)
                  .contains("dv_b.tabs.json"));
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
  device_tabs_->SetTabsForTesting({Tab(1)});
  task_environment_.FastForwardBy(base::Seconds(2));
  ASSERT_EQ(std::vector<std::string>{"dv_old"}, Ids(device_tabs_->devices()));

  std::optional<int32_t> result;
  model_->MoveTo(other, kSyncFolderModeUseAsFound,
                 base::BindOnce([](std::optional<int32_t>* out,
                                   int32_t code) { *out = code; },
                                &result));
  task_environment_.RunUntilIdle();
  ASSERT_EQ(std::optional<int32_t>(kSyncFolderDone), result);
  // Listed until the first read of the new folder.
  EXPECT_EQ(std::vector<std::string>{"dv_old"}, Ids(device_tabs_->devices()));
  NextSyncRead();
  EXPECT_EQ(std::vector<std::string>{"dv_new"}, Ids(device_tabs_->devices()));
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
  model_->MoveTo(base::FilePath(), kSyncFolderModePicked,
                 base::BindOnce([](std::optional<int32_t>* out,
                                   int32_t code) { *out = code; },
                                &result));
  task_environment_.RunUntilIdle();
  ASSERT_EQ(std::optional<int32_t>(kSyncFolderDone), result);
  EXPECT_TRUE(device_tabs_->devices().empty());
  EXPECT_LE(1, observer.calls);
  EXPECT_TRUE(device_tabs_->GetCachedFileStamps(sync_folder_).empty());
  device_tabs_->RemoveObserver(&observer);
}

}  // namespace
}  // namespace halvex

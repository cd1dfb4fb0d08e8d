#include "halvex/browser/library/device_tabs.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "base/strings/strcat.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/task_environment.h"
#include "chrome/browser/lifetime/browser_shutdown.h"
#include "chrome/browser/lifetime/termination_notification.h"
#include "gtest/gtest.h"
#include "halvex/browser/library/device_snapshot.h"
#include "halvex/browser/library/library_files.h"
#include "halvex/browser/library/library_model.h"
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
  return {base::StrCat({"tb_00000000000", std::to_string(n)}),
          base::StrCat({"https://site", std::to_string(n), ".example/"}),
          std::move(title), window};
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
  }

  void TearDown() override {
    device_tabs_.reset();
    model_.reset();
    task_environment_.RunUntilIdle();
    browser_shutdown::ResetAppTerminatingForTesting();
    browser_shutdown::SetTryingToQuit(false);
  }

  // A loaded library with sync set up on `sync_folder_` and the device
  // tabs over it, settings read.
  void Start(bool sync_enabled = true, std::string device_json = {}) {
    WriteLibraryFile(
        kLocationFileName,
        "{\"folder\":\"" + sync_folder_.value() + "\",\"layout\":2}");
    WriteLibraryFile(kDeviceFileName,
                     device_json.empty()
                         ? "{\"id\":\"" + std::string(kDeviceId) + "\"}"
                         : device_json);
    model_ = LibraryModel::CreateForTesting(user_data_);
    task_environment_.RunUntilIdle();
    ASSERT_TRUE(model_->loaded());
    model_->set_sync_enabled_for_testing(sync_enabled);
    device_tabs_ = DeviceTabs::CreateForTesting(model_.get());
    task_environment_.RunUntilIdle();
    ASSERT_TRUE(device_tabs_->settings_loaded_for_testing());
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

  base::FilePath OwnSnapshotPath() const {
    return DeviceSnapshotPath(sync_folder_, kDeviceId);
  }

  // This Mac's snapshot as written, or nothing.
  std::optional<base::DictValue> OwnSnapshot() {
    std::string text;
    if (!base::ReadFileToString(OwnSnapshotPath(), &text)) {
      return std::nullopt;
    }
    return base::JSONReader::ReadDict(text);
  }

  std::vector<std::string> OwnSnapshotUrls() {
    std::vector<std::string> urls;
    std::optional<base::DictValue> snapshot = OwnSnapshot();
    if (snapshot) {
      for (const base::Value& tab : *snapshot->FindList("tabs")) {
        urls.push_back(*tab.GetDict().FindString("url"));
      }
    }
    return urls;
  }

  // A sync read of `folder` that found `files` (file name -> text; the
  // empty text stands for a file that could not be read).
  DeviceSnapshotRead MakeRead(
      const base::FilePath& folder,
      const std::vector<std::pair<std::string, std::string>>& files,
      const std::vector<std::string>& unchanged = {}) {
    DeviceSnapshotRead read;
    read.folder = folder;
    for (const auto& [name, text] : files) {
      read.stamps[name] = base::StrCat({std::to_string(text.size()), ":1"});
      read.snapshots[name] =
          text.empty() ? std::nullopt : base::JSONReader::ReadDict(text);
    }
    for (const std::string& name : unchanged) {
      read.stamps[name] = "1:1";
    }
    return read;
  }

  // The first read after start-up, which finds the folder empty.
  void FirstRead() {
    device_tabs_->OnSnapshotsRead(MakeRead(sync_folder_, {}));
  }

  // The snapshot file's updated_at, or "".
  std::string WrittenAt() {
    std::optional<base::DictValue> snapshot = OwnSnapshot();
    return snapshot ? *snapshot->FindString("updated_at") : std::string();
  }

  // Moves time forward one second at a time for `seconds`, calling `step`
  // before each second with the seconds elapsed, and returns the elapsed
  // seconds at which a new snapshot appeared.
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
};

// --- the write schedule ------------------------------------------------------

TEST_F(DeviceTabsTest, FirstReadForcesTheFirstSnapshotTwoSecondsLater) {
  // As at start-up: sync is enabled by the first read of the folder.
  Start(/*sync_enabled=*/false);
  device_tabs_->SetTabsForTesting({Tab(1)});
  task_environment_.FastForwardBy(base::Seconds(10));
  EXPECT_FALSE(OwnSnapshot());
  FirstRead();
  model_->set_sync_enabled_for_testing(true);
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

TEST_F(DeviceTabsTest, BurstOfTitleChangesGivesOneWritePerThirtySeconds) {
  Start();
  device_tabs_->SetTabsForTesting({Tab(1), Tab(2)});
  FirstRead();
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
  FirstRead();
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
  FirstRead();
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
  FirstRead();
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
  FirstRead();
  task_environment_.FastForwardBy(base::Seconds(2));
  device_tabs_->SetTabsForTesting({Tab(1), Tab(2)});
  task_environment_.FastForwardBy(base::Seconds(3));
  // 5 s after the last write: a normal write would wait another 5 s.
  browser_shutdown::NotifyAppTerminating();
  task_environment_.RunUntilIdle();
  std::optional<base::DictValue> snapshot = OwnSnapshot();
  ASSERT_TRUE(snapshot);
  EXPECT_EQ("quit", *snapshot->FindString("state"));
  EXPECT_EQ((std::vector<std::string>{"https://site1.example/",
                                      "https://site2.example/"}),
            OwnSnapshotUrls());
  const std::string quit_text = WrittenAt();

  // Nothing is written afterwards: not the pending change, not new ones.
  device_tabs_->SetTabsForTesting({Tab(3)});
  device_tabs_->SetShareTabs(false);
  device_tabs_->OnSnapshotsRead(MakeRead(sync_folder_, {}));
  task_environment_.FastForwardBy(base::Seconds(60));
  EXPECT_EQ(quit_text, WrittenAt());
  EXPECT_EQ("quit", *OwnSnapshot()->FindString("state"));
}

TEST_F(DeviceTabsTest, QuitWithSyncOffWritesNothing) {
  Start(/*sync_enabled=*/false);
  device_tabs_->SetTabsForTesting({Tab(1)});
  FirstRead();
  task_environment_.FastForwardBy(base::Seconds(5));
  browser_shutdown::NotifyAppTerminating();
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(base::PathExists(sync_folder_.Append("tabs")));
}

TEST_F(DeviceTabsTest, QuitWritesTheLibrarysPendingSaveToo) {
  Start();
  ASSERT_TRUE(model_->CreateSpace(u"Work", "Default", "", "").size());
  task_environment_.FastForwardBy(base::Seconds(2));
  model_->RenameSpace(model_->spaces()[0].id, u"Renamed");
  ASSERT_TRUE(model_->save_timer_running_for_testing());
  browser_shutdown::NotifyAppTerminating();
  EXPECT_FALSE(model_->save_timer_running_for_testing());
  task_environment_.RunUntilIdle();
  EXPECT_NE(std::string::npos,
            ReadLibraryFile(kLibraryFileName).find("Renamed"));
}

TEST_F(DeviceTabsTest, MissingFolderHoldsWritesUntilAReadFindsItAgain) {
  Start();
  device_tabs_->SetTabsForTesting({Tab(1)});
  FirstRead();
  task_environment_.FastForwardBy(base::Seconds(2));
  ASSERT_TRUE(OwnSnapshot());

  ASSERT_TRUE(base::DeletePathRecursively(sync_folder_));
  device_tabs_->MarkFolderUnavailable();
  device_tabs_->SetTabsForTesting({Tab(1), Tab(2)});
  task_environment_.FastForwardBy(base::Seconds(60));
  EXPECT_FALSE(base::PathExists(sync_folder_));

  // Back: written at the next timer run, without spacing.
  ASSERT_TRUE(base::CreateDirectory(sync_folder_));
  device_tabs_->SetTabsForTesting({Tab(2)});
  task_environment_.FastForwardBy(base::Seconds(1));
  FirstRead();
  EXPECT_FALSE(OwnSnapshot());
  task_environment_.FastForwardBy(base::Seconds(1));
  EXPECT_EQ(std::vector<std::string>{"https://site2.example/"},
            OwnSnapshotUrls());
}

TEST_F(DeviceTabsTest, NothingIsWrittenBeforeTheSettingsAreRead) {
  WriteLibraryFile(kLocationFileName, "{\"folder\":\"" + sync_folder_.value() +
                                          "\",\"layout\":2}");
  model_ = LibraryModel::CreateForTesting(user_data_);
  task_environment_.RunUntilIdle();
  model_->set_sync_enabled_for_testing(true);
  device_tabs_ = DeviceTabs::CreateForTesting(model_.get());
  // The settings read is posted but has not run.
  EXPECT_FALSE(device_tabs_->settings_loaded_for_testing());
  FirstRead();
  device_tabs_->SetTabsForTesting({Tab(1)});
  browser_shutdown::NotifyAppTerminating();
  task_environment_.FastForwardBy(base::Seconds(60));
  EXPECT_TRUE(device_tabs_->settings_loaded_for_testing());
  EXPECT_FALSE(OwnSnapshot());
}

TEST_F(DeviceTabsTest, SharingOffPublishesNoTabsAndSaysSo) {
  Start();
  device_tabs_->SetTabsForTesting({Tab(1)});
  FirstRead();
  task_environment_.FastForwardBy(base::Seconds(2));

  device_tabs_->SetShareTabs(false);
  task_environment_.FastForwardBy(base::Seconds(10));
  std::optional<base::DictValue> snapshot = OwnSnapshot();
  ASSERT_TRUE(snapshot);
  EXPECT_EQ(std::optional<bool>(false), snapshot->FindBool("recording"));
  EXPECT_TRUE(snapshot->FindList("tabs")->empty());
  EXPECT_TRUE(snapshot->FindString("name"));
  EXPECT_EQ("running", *snapshot->FindString("state"));
  EXPECT_EQ("{\"id\":\"" + std::string(kDeviceId) + "\",\"tabs\":false}",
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
  EXPECT_EQ("{\"id\":\"" + std::string(kDeviceId) +
                "\",\"name\":\"Studio\",\"tabs\":true}",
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
    EXPECT_EQ("{\"id\":\"" + std::string(kDeviceId) + "\",\"tabs\":true}",
              ReadLibraryFile(kDeviceFileName));
  }
  device_tabs_->RemoveObserver(&observer);
}

TEST_F(DeviceTabsTest, NameChangeReachesTheSnapshotWithinTheSpacing) {
  Start();
  device_tabs_->SetTabsForTesting({Tab(1)});
  FirstRead();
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
  Start(/*sync_enabled=*/true,
        "{\"id\":\"" + std::string(kDeviceId) +
            "\",\"name\":\"Atelier\",\"tabs\":false,"
            "\"removed\":{\"dv_gone\":\"2026-01-01T00:00:00.000Z\"}}");
  EXPECT_EQ(u"Atelier", device_tabs_->GetDeviceName());
  EXPECT_FALSE(device_tabs_->share_tabs());
  // A device removed before this run stays hidden at its old snapshot.
  device_tabs_->OnSnapshotsRead(MakeRead(
      sync_folder_,
      {{"dv_gone.tabs.json",
        R"({"schema":1,"tabs":[],"updated_at":"2026-01-01T00:00:00.000Z"})"}}));
  EXPECT_TRUE(device_tabs_->devices().empty());
}

// --- other devices -----------------------------------------------------------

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

TEST_F(DeviceTabsTest, OtherDevicesAreListedByNameAndOwnFileIsNot) {
  Start();
  RecordingObserver observer;
  device_tabs_->AddObserver(&observer);
  device_tabs_->OnSnapshotsRead(MakeRead(
      sync_folder_,
      {{"dv_office.tabs.json", Snapshot("Office", "2026-01-01T00:00:00.000Z")},
       {"dv_home.tabs.json", Snapshot("Home", "2026-01-01T00:00:00.000Z")},
       {std::string(kDeviceId) + ".tabs.json",
        Snapshot("Me", "2026-01-01T00:00:00.000Z")}}));
  EXPECT_EQ((std::vector<std::string>{"dv_home", "dv_office"}),
            Ids(device_tabs_->devices()));
  EXPECT_EQ(1, observer.calls);
  // A read that changes nothing tells no one.
  device_tabs_->OnSnapshotsRead(
      MakeRead(sync_folder_, {},
               {"dv_office.tabs.json", "dv_home.tabs.json",
                std::string(kDeviceId) + ".tabs.json"}));
  EXPECT_EQ(1, observer.calls);
  device_tabs_->RemoveObserver(&observer);
}

TEST_F(DeviceTabsTest, DamagedSnapshotsAreSkippedAndReadAgain) {
  Start();
  // Unreadable or not an object: no stamp is kept, so the next read reads
  // the file again.
  device_tabs_->OnSnapshotsRead(MakeRead(
      sync_folder_, {{"dv_bad.tabs.json", ""}, {"dv_list.tabs.json", "[1]"}}));
  EXPECT_TRUE(device_tabs_->devices().empty());
  EXPECT_TRUE(device_tabs_->GetCachedFileStamps(sync_folder_).empty());

  // An object that is no snapshot keeps its stamp: read again only once it
  // changes.
  device_tabs_->OnSnapshotsRead(MakeRead(
      sync_folder_, {{"dv_bad.tabs.json", R"({"schema":2,"tabs":[]})"}}));
  EXPECT_TRUE(device_tabs_->devices().empty());
  EXPECT_EQ(1u, device_tabs_->GetCachedFileStamps(sync_folder_).size());

  device_tabs_->OnSnapshotsRead(MakeRead(
      sync_folder_,
      {{"dv_bad.tabs.json",
        Snapshot(
            "Fixed", "2026-01-01T00:00:00.000Z",
            R"([{"id":"tb_1","url":"https://a/"},{"id":"tb_1","url":"https://b/"}])")}}));
  ASSERT_EQ(1u, device_tabs_->devices().size());
  EXPECT_EQ(u"Fixed", device_tabs_->devices()[0].name);
  EXPECT_EQ(1u, device_tabs_->devices()[0].tabs.size());

  // A later damaged version keeps the device's last good data.
  device_tabs_->OnSnapshotsRead(MakeRead(
      sync_folder_, {{"dv_bad.tabs.json", R"({"schema":1,"tabs":7})"}}));
  ASSERT_EQ(1u, device_tabs_->devices().size());
  EXPECT_EQ(u"Fixed", device_tabs_->devices()[0].name);
  device_tabs_->OnSnapshotsRead(
      MakeRead(sync_folder_, {{"dv_bad.tabs.json", ""}}));
  ASSERT_EQ(1u, device_tabs_->devices().size());
}

TEST_F(DeviceTabsTest, DuplicatedDeviceMembersAreTakenFromTheFileName) {
  Start();
  // Two files claiming the same device (a copy made by hand or by the
  // file-syncing service) are two devices, each named by its file.
  const std::string copy = R"({"schema":1,"device":"dv_a","tabs":[]})";
  device_tabs_->OnSnapshotsRead(MakeRead(
      sync_folder_, {{"dv_a.tabs.json", copy}, {"dv_b.tabs.json", copy}}));
  EXPECT_EQ((std::vector<std::string>{"dv_a", "dv_b"}),
            Ids(device_tabs_->devices()));
  // A new version of one file replaces that device's record.
  device_tabs_->OnSnapshotsRead(MakeRead(
      sync_folder_,
      {{"dv_b.tabs.json", Snapshot("Bee", "2026-01-01T00:00:00.000Z")}},
      {"dv_a.tabs.json"}));
  EXPECT_EQ((std::vector<std::string>{"dv_b", "dv_a"}),
            Ids(device_tabs_->devices()));
  EXPECT_EQ(2u, device_tabs_->devices().size());
}

TEST_F(DeviceTabsTest, RemovedDeviceStaysHiddenUntilANewerSnapshot) {
  Start();
  const std::string t = "2026-03-01T10:00:00.000Z";
  device_tabs_->OnSnapshotsRead(
      MakeRead(sync_folder_, {{"dv_a.tabs.json", Snapshot("A", t)},
                              {"dv_b.tabs.json", Snapshot("B", t)}}));
  device_tabs_->RemoveDevice("dv_a");
  device_tabs_->RemoveDevice("dv_unknown");
  EXPECT_EQ(std::vector<std::string>{"dv_b"}, Ids(device_tabs_->devices()));
  task_environment_.RunUntilIdle();
  EXPECT_EQ("{\"id\":\"" + std::string(kDeviceId) +
                "\",\"removed\":{\"dv_a\":\"" + t + "\"},\"tabs\":true}",
            ReadLibraryFile(kDeviceFileName));

  // The same snapshot read again, or one with exactly the same time.
  device_tabs_->OnSnapshotsRead(
      MakeRead(sync_folder_, {{"dv_a.tabs.json", Snapshot("A again", t)}},
               {"dv_b.tabs.json"}));
  EXPECT_EQ(std::vector<std::string>{"dv_b"}, Ids(device_tabs_->devices()));
  // A strictly later one shows it again.
  device_tabs_->OnSnapshotsRead(
      MakeRead(sync_folder_,
               {{"dv_a.tabs.json", Snapshot("A", "2026-03-01T10:00:00.001Z")}},
               {"dv_b.tabs.json"}));
  EXPECT_EQ((std::vector<std::string>{"dv_a", "dv_b"}),
            Ids(device_tabs_->devices()));
}

TEST_F(DeviceTabsTest, SnapshotFromTheFutureIsListedAndRemovedByItsOwnTime) {
  Start();
  const std::string future = "2999-12-31T23:59:59.999Z";
  device_tabs_->OnSnapshotsRead(MakeRead(
      sync_folder_,
      {{"dv_ahead.tabs.json",
        Snapshot("Ahead", future, R"([{"id":"tb_1","url":"https://a/"}])")}}));
  ASSERT_EQ(1u, device_tabs_->devices().size());
  base::Time time;
  ASSERT_TRUE(ParseSnapshotTime(future, &time));
  EXPECT_EQ(time, device_tabs_->devices()[0].updated_at);

  device_tabs_->RemoveDevice("dv_ahead");
  // Its clock corrected, the device writes an earlier time: still hidden,
  // as its removal was stamped with its own later time.
  device_tabs_->OnSnapshotsRead(MakeRead(
      sync_folder_,
      {{"dv_ahead.tabs.json", Snapshot("Ahead", "2026-03-01T10:00:00.000Z")}}));
  EXPECT_TRUE(device_tabs_->devices().empty());

  // The removal survives a restart through device.json.
  device_tabs_.reset();
  task_environment_.RunUntilIdle();
  device_tabs_ = DeviceTabs::CreateForTesting(model_.get());
  task_environment_.RunUntilIdle();
  device_tabs_->OnSnapshotsRead(MakeRead(
      sync_folder_, {{"dv_ahead.tabs.json", Snapshot("Ahead", future)}}));
  EXPECT_TRUE(device_tabs_->devices().empty());
}

TEST_F(DeviceTabsTest, SnapshotWithoutTimeStaysHiddenOnceRemoved) {
  Start();
  device_tabs_->OnSnapshotsRead(MakeRead(
      sync_folder_, {{"dv_a.tabs.json", R"({"schema":1,"tabs":[]})"}}));
  device_tabs_->RemoveDevice("dv_a");
  device_tabs_->OnSnapshotsRead(MakeRead(
      sync_folder_,
      {{"dv_a.tabs.json", R"({"schema":1,"tabs":[],"updated_at":"soon"})"}}));
  EXPECT_TRUE(device_tabs_->devices().empty());
  task_environment_.RunUntilIdle();
  EXPECT_NE(std::string::npos,
            ReadLibraryFile(kDeviceFileName)
                .find("\"dv_a\":\"1970-01-01T00:00:00.000Z\""));
}

TEST_F(DeviceTabsTest, DeletedFileLeavesTheListAtTheNextRead) {
  Start();
  device_tabs_->OnSnapshotsRead(MakeRead(
      sync_folder_,
      {{"dv_a.tabs.json", Snapshot("A", "2026-01-01T00:00:00.000Z")},
       {"dv_b.tabs.json", Snapshot("B", "2026-01-01T00:00:00.000Z")}}));
  device_tabs_->OnSnapshotsRead(MakeRead(sync_folder_, {}, {"dv_b.tabs.json"}));
  EXPECT_EQ(std::vector<std::string>{"dv_b"}, Ids(device_tabs_->devices()));
  EXPECT_EQ(
      1u,
      device_tabs_->GetCachedFileStamps(sync_folder_).count("dv_b.tabs.json"));
  EXPECT_TRUE(device_tabs_->GetCachedFileStamps(temp_dir_.GetPath()).empty());
}

TEST_F(DeviceTabsTest, ReadOfAnotherFolderReplacesTheDevicesAndForcesAWrite) {
  Start();
  device_tabs_->SetTabsForTesting({Tab(1)});
  device_tabs_->OnSnapshotsRead(MakeRead(
      sync_folder_,
      {{"dv_old.tabs.json", Snapshot("Old", "2026-01-01T00:00:00.000Z")}}));
  task_environment_.FastForwardBy(base::Seconds(2));
  const std::string first = WrittenAt();
  ASSERT_FALSE(first.empty());

  const base::FilePath other = temp_dir_.GetPath().Append("Other");
  device_tabs_->OnSnapshotsRead(MakeRead(
      other,
      {{"dv_new.tabs.json", Snapshot("New", "2026-01-01T00:00:00.000Z")}}));
  EXPECT_EQ(std::vector<std::string>{"dv_new"}, Ids(device_tabs_->devices()));
  EXPECT_TRUE(device_tabs_->GetCachedFileStamps(sync_folder_).empty());
  EXPECT_EQ(1u, device_tabs_->GetCachedFileStamps(other).size());
  // Written again at the next timer run, without change or spacing.
  task_environment_.FastForwardBy(base::Seconds(2));
  EXPECT_NE(first, WrittenAt());
}

}  // namespace
}  // namespace halvex

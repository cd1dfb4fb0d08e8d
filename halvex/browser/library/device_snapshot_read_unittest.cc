/*
 * Tests ReadDeviceSnapshots on real files in a temporary folder: which names get a stamp, when a
 * file's content is read again, and how unusable files and a missing directory show in the result.
 * Files are written with a set modification time, so the expected stamps can be spelled out.
 */
#include "halvex/browser/library/device_snapshot_read.h"

#include <string>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/file_failure_injector.h"
#include "base/time/time.h"
#include "gtest/gtest.h"

namespace halvex {
namespace {

class DeviceSnapshotReadTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    folder_ = temp_dir_.GetPath();
    tabs_ = folder_.Append("tabs");
    ASSERT_TRUE(base::CreateDirectory(tabs_));
  }

  void Write(const std::string& name,
             const std::string& text,
             int64_t modified_ms = 1700000000000) {
    const base::FilePath path = tabs_.Append(name);
    ASSERT_TRUE(base::WriteFile(path, text));
    const base::Time time =
        base::Time::FromMillisecondsSinceUnixEpoch(modified_ms);
    // Without a set time the stamp would depend on the clock, and the tests could not choose
    // whether two writes get equal or different stamps.
    ASSERT_TRUE(base::TouchFile(path, time, time));
  }

  base::ScopedTempDir temp_dir_;
  base::FilePath folder_;
  base::FilePath tabs_;
};

TEST_F(DeviceSnapshotReadTest, StampsEverySnapshotAndReadsWhatChanged) {
  Write("dv_a.tabs.json", R"({"schema":1,"tabs":[]})", 1700000000123);
  Write("dv_b.tabs.json", R"({"schema":1})");
  // Not snapshots: a placeholder of one not yet downloaded, another file.
  Write(".dv_c.tabs.json.icloud", "x");
  Write("notes.txt", "{}");

  DeviceSnapshotRead first = ReadDeviceSnapshots(folder_, folder_, {});
  EXPECT_EQ(first.folder, folder_);
  // The text of dv_a has 22 characters, so its size and time give "22:1700000000123"; the
  // placeholder and notes.txt get no stamp.
  EXPECT_EQ(first.stamps,
            (DeviceFileStamps{{"dv_a.tabs.json", "22:1700000000123"},
                              {"dv_b.tabs.json", "12:1700000000000"}}));
  ASSERT_EQ(first.snapshots.size(), 2u);
  ASSERT_TRUE(first.snapshots["dv_a.tabs.json"]);
  EXPECT_EQ(first.snapshots["dv_a.tabs.json"]->FindInt("schema"), 1);

  // Same stamps: nothing is read. A changed time makes a file read again.
  DeviceSnapshotRead second =
      ReadDeviceSnapshots(folder_, folder_, first.stamps);
  EXPECT_EQ(second.stamps, first.stamps);
  EXPECT_TRUE(second.snapshots.empty());
  // The size stays 12 bytes, so only the time, nine seconds later, tells this version from the
  // first.
  Write("dv_b.tabs.json", R"({"schema":1})", 1700000009000);
  DeviceSnapshotRead third =
      ReadDeviceSnapshots(folder_, folder_, first.stamps);
  ASSERT_EQ(third.snapshots.size(), 1u);
  EXPECT_TRUE(third.snapshots.contains("dv_b.tabs.json"));
}

TEST_F(DeviceSnapshotReadTest, BadFilesAreReadAsNoObject) {
  Write("dv_empty.tabs.json", "");
  Write("dv_text.tabs.json", "not json");
  Write("dv_list.tabs.json", "[1,2]");
  Write("dv_trailing.tabs.json", R"({"schema":1,})");
  Write("dv_ok.tabs.json", R"({"schema":1})");
  Write("dv_unreadable.tabs.json", R"({"schema":1})");
  base::test::ScopedFileFailureInjector injector;
  injector.FailOperationsMatching(base::FileOperation::kOpen, "dv_unreadable");
  DeviceSnapshotRead read = ReadDeviceSnapshots(folder_, folder_, {});
  // Failed files are stamped as well, since the stamp comes from the listing; dropping it to force
  // another read is left to the caller.
  EXPECT_EQ(read.stamps.size(), 6u);
  ASSERT_EQ(read.snapshots.size(), 6u);
  for (const auto& [name, object] : read.snapshots) {
    EXPECT_EQ(object.has_value(), name == "dv_ok.tabs.json") << name;
  }
}

TEST_F(DeviceSnapshotReadTest, FolderWithoutTabsReadsEmpty) {
  ASSERT_TRUE(base::DeleteFile(tabs_));
  // The earlier stamp of dv_a must not survive into the result: stamps hold what this pass listed.
  DeviceSnapshotRead read =
      ReadDeviceSnapshots(folder_, folder_, {{"dv_a.tabs.json", "1:1"}});
  EXPECT_EQ(read.folder, folder_);
  EXPECT_TRUE(read.stamps.empty());
  EXPECT_TRUE(read.snapshots.empty());
}

}  // namespace
}  // namespace halvex

// Runs the built launcher with a sync folder and checks that this Mac's tab
// snapshot is published while it runs and marked as quit when it is stopped
// with a signal.
#include <signal.h>

#include <memory>
#include <optional>
#include <string>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "base/test/launcher_process.h"
#include "base/test/spawned_process.h"
#include "gtest/gtest.h"
#include "halvex/browser/library/device_snapshot.h"

namespace halvex {
namespace {

// Written to device.json before the launcher starts, so the test knows in advance which id, and so
// which snapshot file, to look for.
constexpr char kDeviceId[] = "dv_0123abcd-4ef";

class DeviceTabsStartupTest : public testing::Test {
 protected:
  // Both JSON files must be in place before the launcher is spawned: location.json names the sync
  // folder, device.json fixes the id and the name that the test expects back. The folder path goes
  // into the JSON unescaped, so it must hold no quote or backslash.
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    user_data_ = temp_dir_.GetPath().Append("user data");
    sync_folder_ = temp_dir_.GetPath().Append("Sync");
    log_ = temp_dir_.GetPath().Append("stderr.txt");
    const base::FilePath library = user_data_.Append("Halvex");
    ASSERT_TRUE(base::CreateDirectory(library));
    ASSERT_TRUE(base::CreateDirectory(sync_folder_));
    ASSERT_TRUE(base::WriteFile(
        library.Append("location.json"),
        "{\"folder\":\"" + sync_folder_.value() + "\",\"layout\":2}"));
    ASSERT_TRUE(base::WriteFile(
        library.Append("device.json"),
        std::string("{\"id\":\"") + kDeviceId + "\",\"name\":\"Launcher\"}"));
  }

  // The snapshot's "state", or nothing while there is no readable one.
  std::optional<std::string> SnapshotState() const {
    std::string text;
    if (!base::ReadFileToString(DeviceSnapshotPath(sync_folder_, kDeviceId),
                                &text)) {
      return std::nullopt;
    }
    // Text that is not a JSON object gives no dictionary here, which counts as no state yet, so
    // the polling test simply asks again.
    std::optional<base::DictValue> snapshot = base::JSONReader::ReadDict(text);
    const std::string* state =
        snapshot ? snapshot->FindString("state") : nullptr;
    if (!state) {
      return std::nullopt;
    }
    return *state;
  }

  std::optional<std::string> SnapshotName() const {
    std::string text;
    if (!base::ReadFileToString(DeviceSnapshotPath(sync_folder_, kDeviceId),
                                &text)) {
      return std::nullopt;
    }
    std::optional<base::DictValue> snapshot = base::JSONReader::ReadDict(text);
    const std::string* name = snapshot ? snapshot->FindString("name") : nullptr;
    return name ? std::optional<std::string>(*name) : std::nullopt;
  }

  // The read's result is ignored: without a log file the text stays empty, which still fits into a
  // failure message.
  std::string Log() const {
    std::string log;
    base::ReadFileToString(log_, &log);
    return log;
  }

  base::ScopedTempDir temp_dir_;
  base::FilePath user_data_;
  base::FilePath sync_folder_;
  base::FilePath log_;
};

TEST_F(DeviceTabsStartupTest, SignalWritesTheQuitSnapshot) {
  std::unique_ptr<base::test::SpawnedProcess> process =
      base::test::SpawnLauncher(user_data_, log_);
  ASSERT_TRUE(process->started());

  // The first read of the folder forces a snapshot 2 s later.
  process->WaitUntil([&] { return SnapshotState() == "running"; },
                     base::test::kLauncherTimeout);
  // A wait of zero length only asks whether the process has ended. It tells a launcher that is
  // still running from one that wrote its snapshot and then died.
  ASSERT_FALSE(process->WaitForExit(base::TimeDelta())) << Log();
  EXPECT_EQ("running", SnapshotState()) << Log();
  EXPECT_EQ("Launcher", SnapshotName());

  const std::optional<int> status =
      process->Stop(SIGTERM, base::test::kLauncherTimeout);
  ASSERT_TRUE(status) << "halvex did not quit: " << Log();
  // Exit code 0 tells an orderly quit from a process ended by the signal itself, which would have
  // left the state at "running".
  EXPECT_EQ(0, base::test::ExitCodeOf(*status)) << Log();
  EXPECT_EQ("quit", SnapshotState()) << Log();
}

}  // namespace
}  // namespace halvex

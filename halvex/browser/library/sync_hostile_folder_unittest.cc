// A Mac syncing with a folder into which other devices, or whatever copies
// the folder, have put files that are not what they should be: FIFOs, links
// to devices, links out of the folder where this Mac writes, a directory and
// a huge file named like logs, a log swapped between the listing and the
// read. Sync must go on with the logs that can be read, and nothing outside
// the folder may change.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/files/file.h"
#include "base/files/file_enumerator.h"
#include "base/files/file_operation_seam.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "halvex/browser/library/device_snapshot.h"
#include "halvex/browser/library/library_files.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/library/sync_folder.h"
#include "halvex/browser/library/sync_folder_switch.h"
#include "halvex/browser/library/test/library_test_util.h"
#include "halvex/browser/library/test/synced_device.h"

namespace halvex {
namespace {

using base::test::TaskEnvironment;
using test::SyncedDevice;

constexpr char kOwnId[] = "dv_0123abcd-4ef";
constexpr char kPeerId[] = "dv_00000000-000";

constexpr char kLibrary[] = R"({"active_space":"sp_home","spaces":[
    {"id":"sp_home","name":"Home","profile":"Default","nodes":[
      {"id":"en_news","type":"entry","title":"News",
       "url":"https://news.example/"}]}]})";

// A space another Mac made.
constexpr char kPeerLog[] =
    R"({"c":[1.0,"dv_00000000-000",1.0],"id":"sp_peer","op":"space",)"
    R"("set":{"color":"","icon":"","name":"Peer","profile":""}})"
    "\n"
    R"({"c":[2.0,"dv_00000000-000",2.0],"id":"sp_peer","op":"space_pos",)"
    R"("pos":"z"})"
    "\n";

class SyncHostileFolderTest : public testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    sync_folder_ = temp_dir_.GetPath().Append("Cloud").Append("Halvex");
    outside_ = temp_dir_.GetPath().Append("outside");
    ASSERT_TRUE(base::CreateDirectory(sync_folder_.Append("devices")));
    ASSERT_TRUE(base::CreateDirectory(sync_folder_.Append("tabs")));
    ASSERT_TRUE(base::CreateDirectory(outside_));
    ASSERT_TRUE(base::WriteFile(outside_.Append("precious.txt"), "precious"));
    ASSERT_TRUE(base::WriteFile(OpLogPath(sync_folder_, kPeerId), kPeerLog));
    SetRetryPauseForTesting(base::BindRepeating([](base::TimeDelta) {}));
  }
  void TearDown() override {
    device_.reset();
    SetRetryPauseForTesting(RetryPauseCallback());
  }

  // This Mac, with a known device id, started and through a few polls.
  void StartAndSync() {
    device_ = std::make_unique<SyncedDevice>(temp_dir_.GetPath().Append("mac"),
                                             sync_folder_, kLibrary);
    ASSERT_TRUE(
        base::WriteFile(device_->library_folder().Append(kDeviceFileName),
                        std::string(R"({"id":")") + kOwnId + "\"}"));
    device_->Start();
    env_.RunUntilIdle();
    Poll(2);
    EditAndPoll();
  }

  void Poll(int periods) {
    for (int i = 0; i < periods; ++i) {
      env_.FastForwardBy(base::Seconds(5));
      env_.RunUntilIdle();
    }
  }

  // A change made on this Mac, saved and polled.
  void EditAndPoll() {
    device_->model().RenameSpace("sp_peer", u"Edited here");
    Poll(2);
  }

  // Sync went on: the peer's space arrived, and this Mac's own log in the
  // folder holds its change.
  void ExpectSyncWentOn() {
    ASSERT_TRUE(device_);
    LibraryModel& model = device_->model();
    EXPECT_TRUE(model.sync_enabled());
    EXPECT_EQ(model.device_id(), kOwnId);
    EXPECT_NE(device_->Describe().find("sp_peer"), std::string::npos)
        << device_->Describe();
    const base::FilePath own_log = OpLogPath(sync_folder_, kOwnId);
    EXPECT_FALSE(base::IsLink(own_log));
    std::string text;
    ASSERT_TRUE(base::ReadFileToString(own_log, &text));
    EXPECT_NE(text.find("Edited here"), std::string::npos);
  }

  // Everything under the outside folder, with contents.
  std::string DescribeOutside() const {
    std::vector<std::string> lines;
    base::FileEnumerator entries(outside_, /*recursive=*/true,
                                 base::FileEnumerator::FILES |
                                     base::FileEnumerator::DIRECTORIES |
                                     base::FileEnumerator::SHOW_SYM_LINKS);
    for (base::FilePath path = entries.Next(); !path.empty();
         path = entries.Next()) {
      std::string text;
      base::ReadFileToString(path, &text);
      lines.push_back(path.value() + "=" + text);
    }
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const std::string& line : lines) {
      out += line + "\n";
    }
    return out;
  }

  void Link(const base::FilePath& target, const base::FilePath& link) {
    ASSERT_TRUE(base::CreateDirectory(link.DirName()));
    ASSERT_EQ(::symlink(target.value().c_str(), link.value().c_str()), 0)
        << link;
  }

  TaskEnvironment env_{TaskEnvironment::TimeSource::MOCK_TIME};
  base::ScopedTempDir temp_dir_;
  base::FilePath sync_folder_;
  base::FilePath outside_;
  std::unique_ptr<SyncedDevice> device_;
};

TEST_F(SyncHostileFolderTest, HostileEntriesAmongTheLogsAreIgnored) {
  struct Case {
    const char* name;
    std::function<void(SyncHostileFolderTest&, const base::FilePath& log)>
        plant;
  } cases[] = {
      {"FIFO",
       [](SyncHostileFolderTest&, const base::FilePath& log) {
         ASSERT_EQ(::mkfifo(log.value().c_str(), 0600), 0);
       }},
      {"link to /dev/zero",
       [](SyncHostileFolderTest& t, const base::FilePath& log) {
         t.Link(base::FilePath("/dev/zero"), log);
       }},
      {"link out of the folder",
       [](SyncHostileFolderTest& t, const base::FilePath& log) {
         t.Link(t.outside_.Append("precious.txt"), log);
       }},
      {"dangling link",
       [](SyncHostileFolderTest& t, const base::FilePath& log) {
         t.Link(t.outside_.Append("gone.jsonl"), log);
       }},
      {"directory",
       [](SyncHostileFolderTest&, const base::FilePath& log) {
         ASSERT_TRUE(base::CreateDirectory(log.Append("dv_x.jsonl")));
       }},
      {"300 MB log",
       [](SyncHostileFolderTest&, const base::FilePath& log) {
         base::File file(log, base::File::FLAG_CREATE | base::File::FLAG_WRITE);
         ASSERT_TRUE(file.SetLength(int64_t{300} * 1024 * 1024));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    device_.reset();
    ASSERT_TRUE(base::DeletePathRecursively(temp_dir_.GetPath().Append("mac")));
    const base::FilePath hostile = OpLogPath(sync_folder_, "dv_hostile");
    ASSERT_TRUE(base::DeletePathRecursively(hostile));
    ASSERT_TRUE(base::DeleteFile(OpLogPath(sync_folder_, kOwnId)));
    c.plant(*this, hostile);
    const std::string outside_before = DescribeOutside();
    StartAndSync();
    ExpectSyncWentOn();
    EXPECT_EQ(DescribeOutside(), outside_before);
  }
}

TEST_F(SyncHostileFolderTest, LinksWhereThisMacWritesAreReplacedNotFollowed) {
  // Every file of the folder this Mac writes, linked out of the folder, and
  // one dangling link more.
  Link(outside_.Append("precious.txt"), OpLogPath(sync_folder_, kOwnId));
  Link(outside_.Append("precious.txt"), sync_folder_.Append("library.json"));
  Link(outside_.Append("marker.json"), sync_folder_.Append("halvex.json"));
  const std::string outside_before = DescribeOutside();
  StartAndSync();
  EXPECT_EQ(DescribeOutside(), outside_before);
  LibraryModel& model = device_->model();
  EXPECT_TRUE(model.sync_enabled());
  EXPECT_NE(device_->Describe().find("sp_peer"), std::string::npos);
  // The log cannot be appended to through the link: this Mac's changes wait
  // in memory and its merge base does not count them.
  EXPECT_TRUE(base::IsLink(OpLogPath(sync_folder_, kOwnId)));
  EXPECT_GT(model.unconfirmed_op_count_for_testing(), 0u);
  // The folder's library copy and the marker are new files in the folder.
  EXPECT_FALSE(base::IsLink(sync_folder_.Append("library.json")));
  EXPECT_FALSE(base::IsLink(sync_folder_.Append("halvex.json")));

  // Once the link is gone the waiting changes reach the log.
  ASSERT_TRUE(base::DeleteFile(OpLogPath(sync_folder_, kOwnId)));
  Poll(2);
  ExpectSyncWentOn();
  EXPECT_EQ(model.unconfirmed_op_count_for_testing(), 0u);
  EXPECT_EQ(DescribeOutside(), outside_before);
}

TEST_F(SyncHostileFolderTest, TabSnapshotIsNotWrittenThroughALink) {
  const base::FilePath snapshot = DeviceSnapshotPath(sync_folder_, kOwnId);
  Link(outside_.Append("precious.txt"), snapshot);
  const std::string outside_before = DescribeOutside();
  WriteSnapshotFile(sync_folder_, snapshot, "{}");
  EXPECT_FALSE(base::IsLink(snapshot));
  EXPECT_EQ(DescribeOutside(), outside_before);

  // Nor into a "tabs" that is a link out of the folder.
  ASSERT_TRUE(base::DeletePathRecursively(sync_folder_.Append("tabs")));
  Link(outside_, sync_folder_.Append("tabs"));
  WriteSnapshotFile(sync_folder_, snapshot, "{}");
  EXPECT_EQ(DescribeOutside(), outside_before);

  // A device id that is not one names no file at all.
  EXPECT_TRUE(DeviceSnapshotPath(sync_folder_, "../../outside/x").empty());
  EXPECT_TRUE(OpLogPath(sync_folder_, "../../outside/x").empty());
}

TEST_F(SyncHostileFolderTest, DeviceIdThatIsNotOneIsReplaced) {
  // device.json names an id that would put this Mac's log outside the
  // folder: a new id is made, and the file keeps its other members.
  device_ = std::make_unique<SyncedDevice>(temp_dir_.GetPath().Append("mac"),
                                           sync_folder_, kLibrary);
  const base::FilePath device_file =
      device_->library_folder().Append(kDeviceFileName);
  ASSERT_TRUE(base::WriteFile(
      device_file, R"({"id":"../../../outside/x","name":"Work Mac"})"));
  ScopedLogRecorder logs;
  device_->Start();
  env_.RunUntilIdle();
  Poll(2);
  EditAndPoll();
  const std::string id = device_->model().device_id();
  EXPECT_TRUE(id.starts_with("dv_")) << id;
  EXPECT_EQ(id.size(), 15u);
  EXPECT_TRUE(base::PathExists(OpLogPath(sync_folder_, id)));
  EXPECT_FALSE(base::PathExists(outside_.Append("x.jsonl")));
  std::string text;
  ASSERT_TRUE(base::ReadFileToString(device_file, &text));
  EXPECT_NE(text.find(id), std::string::npos);
  EXPECT_NE(text.find("Work Mac"), std::string::npos);
  EXPECT_TRUE(logs.Contains(logging::LOGGING_WARNING, "is not one"));
}

TEST_F(SyncHostileFolderTest, LogSwappedForAFifoAfterTheListingIsSkipped) {
  // Between the listing and the open, the hostile log becomes a FIFO.
  const base::FilePath swapped = OpLogPath(sync_folder_, "dv_swapped");
  ASSERT_TRUE(base::WriteFile(swapped, kPeerLog));
  bool swapped_once = false;
  base::internal::FileOperationHook previous =
      base::internal::SetFileOperationHookForTesting(
          [&](base::FileOperation operation, const base::FilePath& path,
              const base::FilePath&) {
            if (operation == base::FileOperation::kOpen && path == swapped &&
                !swapped_once) {
              swapped_once = true;
              EXPECT_EQ(::unlink(swapped.value().c_str()), 0);
              EXPECT_EQ(::mkfifo(swapped.value().c_str(), 0600), 0);
            }
            return 0;
          });
  SyncFolderRead read = ReadSyncFolder(sync_folder_, {}, "");
  base::internal::SetFileOperationHookForTesting(std::move(previous));
  EXPECT_TRUE(swapped_once);
  EXPECT_EQ(read.unread_count, 1);
  EXPECT_EQ(read.file_count, 2);
  // The peer's log was read all the same.
  EXPECT_EQ(read.ops.size(), 2u);
}

TEST_F(SyncHostileFolderTest, HostileTabSnapshotsAreNotRead) {
  const base::FilePath tabs = sync_folder_.Append("tabs");
  ASSERT_EQ(::mkfifo(tabs.Append("dv_fifo.tabs.json").value().c_str(), 0600),
            0);
  Link(base::FilePath("/dev/zero"), tabs.Append("dv_zero.tabs.json"));
  {
    base::File big(tabs.Append("dv_big.tabs.json"),
                   base::File::FLAG_CREATE | base::File::FLAG_WRITE);
    ASSERT_TRUE(big.SetLength(int64_t{65} * 1024 * 1024));
  }
  ASSERT_TRUE(base::WriteFile(tabs.Append("dv_ok.tabs.json"), "{}"));
  ASSERT_TRUE(base::WriteFile(tabs.Append("notes.tabs.json"), "{}"));
  SyncFolderRead read = ReadSyncFolder(sync_folder_, {}, "");
  // The regular files of device ids are listed; the big one reads as
  // damaged.
  ASSERT_EQ(read.snapshots.snapshots.size(), 2u);
  EXPECT_TRUE(read.snapshots.snapshots.at("dv_ok.tabs.json").has_value());
  EXPECT_FALSE(read.snapshots.snapshots.at("dv_big.tabs.json").has_value());
  EXPECT_EQ(read.ops.size(), 2u);
}

TEST_F(SyncHostileFolderTest, FolderLibraryThatIsNoFileIsNotReadOrCopied) {
  // Choosing a folder whose library.json is a link to an endless device:
  // taking the folder's library finds none, keeping this Mac's makes no
  // backup of it, and neither waits on it.
  const base::FilePath user_data = temp_dir_.GetPath().Append("mac");
  ASSERT_TRUE(base::CreateDirectory(user_data));
  const base::FilePath library_path = user_data.Append(kLibraryFileName);
  ASSERT_TRUE(base::DeleteFile(OpLogPath(sync_folder_, kPeerId)));
  Link(base::FilePath("/dev/zero"), sync_folder_.Append("library.json"));
  const std::string outside_before = DescribeOutside();

  SyncFolderCheck take = CheckSyncFolderChoice(
      library_path, sync_folder_, SyncFolderMode::kTakeFolder, kLibrary);
  EXPECT_EQ(take.code, SyncFolderResult::kNoLibrary);

  SyncFolderCheck keep = CheckSyncFolderChoice(
      library_path, sync_folder_, SyncFolderMode::kKeepLocal, kLibrary);
  EXPECT_EQ(keep.code, SyncFolderResult::kDone);
  EXPECT_FALSE(keep.library.has_value());
  base::FileEnumerator backups(sync_folder_, /*recursive=*/false,
                               base::FileEnumerator::FILES,
                               "library.replaced-*");
  EXPECT_TRUE(backups.Next().empty());
  EXPECT_EQ(DescribeOutside(), outside_before);
}

}  // namespace
}  // namespace halvex

// The sync cycle and the folder switch of the library model, over real
// files in a temporary sync folder and mock time.
#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/bind.h"
#include "base/test/file_failure_injector.h"
#include "base/test/scoped_command_line.h"
#include "base/test/task_environment.h"
#include "base/types/cxx23_to_underlying.h"
#include "gtest/gtest.h"
#include "halvex/browser/library/library_diff.h"
#include "halvex/browser/library/library_files.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/library/op_replay.h"
#include "halvex/browser/library/sync_folder.h"
#include "halvex/browser/library/sync_folder_switch.h"
#include "halvex/browser/library/sync_merge.h"
#include "halvex/browser/library/sync_switches.h"
#include "halvex/browser/library/test/library_test_util.h"
#include "halvex/browser/library/test/sync_test_util.h"
#include "halvex/browser/library/test/synced_device.h"

namespace halvex {
namespace {

using base::FileOperation;
using base::test::ScopedFileFailureInjector;
using base::test::TaskEnvironment;
using test::DescribeLibrary;
using test::SyncedDevice;

constexpr base::TimeDelta kPoll = base::Seconds(5);

// One space bound to the local profile "Default" through the library
// profile "pf_home", with an entry and a folder holding an entry.
constexpr char kHomeLibrary[] = R"({
  "schema_version": 2, "active_space": "sp_home",
  "profiles": [{"id": "pf_home", "name": "Me"}],
  "spaces": [{"id": "sp_home", "name": "Home", "profile": "Default",
    "profile_ref": "pf_home", "color": "teal", "nodes": [
      {"id": "en_news", "type": "entry", "title": "News",
       "url": "https://news.example/", "created_at": "2026-01-01T00:00:00.000Z"},
      {"id": "fd_work", "type": "folder", "title": "Work", "children": [
        {"id": "en_mail", "type": "entry", "title": "Mail",
         "url": "https://mail.example/"}]}]}]})";

constexpr char kOfficeLibrary[] = R"({
  "schema_version": 2, "active_space": "sp_office",
  "spaces": [{"id": "sp_office", "name": "Office", "profile": "Work",
    "nodes": [{"id": "en_wiki", "type": "entry", "title": "Wiki",
               "url": "https://wiki.example/"}]}]})";

class LibraryModelSyncTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    sync_folder_ = temp_dir_.GetPath().Append("Cloud").Append("Halvex");
    ASSERT_TRUE(base::CreateDirectory(sync_folder_));
    SetRetryPauseForTesting(base::BindRepeating([](base::TimeDelta) {}));
  }
  void TearDown() override {
    devices_.clear();
    SetRetryPauseForTesting(RetryPauseCallback());
  }

  // A new Mac over its own user-data folder, started and through its
  // first read.
  SyncedDevice& AddDevice(const std::string& library_json = std::string(),
                          bool with_sync_folder = true) {
    devices_.push_back(std::make_unique<SyncedDevice>(
        temp_dir_.GetPath().Append("mac" +
                                   base::NumberToString(devices_.size())),
        with_sync_folder ? sync_folder_ : base::FilePath(), library_json));
    SyncedDevice& device = *devices_.back();
    device.Start();
    env_.RunUntilIdle();
    return device;
  }

  void Poll(int periods = 1) {
    env_.FastForwardBy(kPoll * periods);
    env_.RunUntilIdle();
  }

  base::FilePath LogOf(const SyncedDevice& device) const {
    return OpLogPath(sync_folder_, device.model().device_id());
  }

  SyncOpList ReadLog(const base::FilePath& log) const {
    std::string text;
    if (!base::ReadFileToString(log, &text)) {
      return SyncOpList();
    }
    return ParseOpLines(text);
  }

  // The library that the folder's logs replay into.
  std::string DescribeFolder() const {
    SyncOpList ops = ReadSyncFolder(sync_folder_, {}, "").ops;
    PositionMap positions;
    ReplayResult result = ReplayOps(ops, positions);
    return DescribeLibrary(result.spaces, result.profiles);
  }

  static std::string Read(const base::FilePath& path) {
    std::string text;
    if (!base::ReadFileToString(path, &text)) {
      return "<missing>";
    }
    return text;
  }

  static std::vector<std::string> Matching(const base::FilePath& dir,
                                           const std::string& pattern) {
    std::vector<std::string> names;
    base::FileEnumerator files(dir, false, base::FileEnumerator::FILES,
                               pattern);
    for (base::FilePath path = files.Next(); !path.empty();
         path = files.Next()) {
      names.push_back(path.BaseName().value());
    }
    return names;
  }

  // Runs MoveTo and its examination; the result code.
  // MoveTo with `mode` as the integer the settings page passes; its answer.
  SyncFolderResult MoveTo(SyncedDevice& device,
                          const base::FilePath& folder,
                          SyncFolderMode mode) {
    std::optional<int32_t> code;
    device.model().MoveTo(folder, base::to_underlying(mode),
                          base::BindOnce([](std::optional<int32_t>* out,
                                            int32_t result) { *out = result; },
                                         &code));
    env_.RunUntilIdle();
    EXPECT_TRUE(code.has_value());
    return static_cast<SyncFolderResult>(code.value_or(-1));
  }

  // Devices added from now on share a sync folder of case `round` of a
  // table, apart from the other cases' folders.
  void UseSyncFolderOfCase(int round) {
    sync_folder_ =
        temp_dir_.GetPath().Append("Cloud" + base::NumberToString(round));
  }

  TaskEnvironment env_{TaskEnvironment::TimeSource::MOCK_TIME};
  base::ScopedTempDir temp_dir_;
  base::FilePath sync_folder_;
  std::vector<std::unique_ptr<SyncedDevice>> devices_;
};

// --- the first read ---------------------------------------------------------

TEST_F(LibraryModelSyncTest, FirstMacOnAnEmptyFolderPublishesItsLibrary) {
  SyncedDevice& mac = AddDevice(kHomeLibrary);
  LibraryModel& model = mac.model();
  ASSERT_TRUE(model.loaded());
  EXPECT_TRUE(model.sync_enabled());
  EXPECT_EQ(model.device_id().size(), 15u);
  EXPECT_TRUE(model.sync_timer_running_for_testing());
  EXPECT_FALSE(model.last_sync_time().is_null());

  // The log replays into the local library, which stayed as it was.
  const std::string local = mac.Describe();
  EXPECT_NE(local.find("space sp_home 'Home' icon= color=teal profile=pf_home"),
            std::string::npos)
      << local;
  EXPECT_EQ(DescribeFolder(), local);
  EXPECT_EQ(model.GetSpaceProfile("sp_home"), "Default");

  // The folder's snapshot and the local library hold the same text, and the
  // merge base records its hash.
  const std::string text = mac.ReadLibraryFile("library.json");
  EXPECT_EQ(Read(sync_folder_.Append("library.json")), text);
  const std::string base_text = mac.ReadLibraryFile("sync_base.json");
  std::optional<base::DictValue> base = base::JSONReader::ReadDict(base_text);
  ASSERT_TRUE(base);
  // Written compact by the platform's writer, the library as saved.
  EXPECT_EQ(base::WriteJson(*base), base_text);
  std::string active;
  EXPECT_EQ(ParseLibrarySpaces(*base->FindDict("library"), &active),
            model.spaces());
  EXPECT_EQ(*base->FindString("local"), LibraryTextHash(text));
  EXPECT_TRUE(base->FindDict("positions")->contains("en_mail"));
  EXPECT_TRUE(base::PathExists(sync_folder_.Append("halvex.json")));
}

TEST_F(LibraryModelSyncTest, SecondMacWithoutMergeBaseTakesTheFolderLibrary) {
  SyncedDevice& home = AddDevice(kHomeLibrary);
  SyncedDevice& office = AddDevice(kOfficeLibrary);
  EXPECT_EQ(office.Describe(), home.Describe());
  EXPECT_EQ(office.model().FindSpace("sp_office"), nullptr);
  // Nothing of the earlier library went into the folder.
  for (const SyncOp& op : ReadLog(LogOf(office))) {
    EXPECT_NE(*op.FindString("id"), "sp_office");
    EXPECT_NE(*op.FindString("id"), "en_wiki");
  }
  EXPECT_TRUE(office.model().profile_map_for_testing().empty() ||
              office.model().profile_map_for_testing().begin()->first ==
                  "pf_home");
  // The library it replaced was backed up beside library.json first.
  const std::vector<std::string> backups =
      Matching(office.library_folder(), "library.before-switch-*.json");
  ASSERT_EQ(backups.size(), 1u);
  std::optional<base::DictValue> backup =
      ParseLibraryJsonObject(office.ReadLibraryFile(backups[0]));
  ASSERT_TRUE(backup);
  std::string active;
  EXPECT_EQ(ParseLibrarySpaces(*backup, &active).at(0).id, "sp_office");
  // The first Mac made no backup.
  EXPECT_TRUE(Matching(home.library_folder(), "library.before-*").empty());
}

TEST_F(LibraryModelSyncTest,
       FolderWhoseLogsLeaveNoSpaceDoesNotEmptyTheLibrary) {
  ASSERT_TRUE(base::CreateDirectory(sync_folder_.Append("devices")));
  // Another Mac created a space and deleted it again.
  ASSERT_TRUE(base::WriteFile(
      OpLogPath(sync_folder_, "dv_00000000-000"),
      R"({"c":[1.0,"dv_00000000-000",1.0],"id":"sp_x","op":"space","set":{"name":"X"}})"
      "\n"
      R"({"c":[2.0,"dv_00000000-000",2.0],"id":"sp_x","op":"space_del"})"
      "\n"));
  ScopedLogRecorder logs;
  SyncedDevice& office = AddDevice(kOfficeLibrary);
  ASSERT_TRUE(office.model().FindSpace("sp_office"));
  EXPECT_TRUE(
      logs.Contains(logging::LOGGING_WARNING, "keeping the local library"));
  EXPECT_NE(DescribeFolder().find("sp_office"), std::string::npos);
}

TEST_F(LibraryModelSyncTest, ChangesMadeBeforeTheFirstReadAreAppendedByIt) {
  SyncedDevice& mac = AddDevice(kHomeLibrary);
  mac.Quit();
  // Sync off at the next start until the first read: rename the space
  // before it runs.
  mac.Start();
  env_.RunUntilIdle();
  ASSERT_TRUE(mac.model().sync_enabled());
  mac.model().RenameSpace("sp_home", u"Casa");
  Poll(2);
  EXPECT_NE(DescribeFolder().find("'Casa'"), std::string::npos);
}

TEST_F(LibraryModelSyncTest, MergeWithoutSpacesCreatesADefaultSpace) {
  SyncedDevice& mac = AddDevice(kHomeLibrary);
  // Another Mac deleted the only space.
  ASSERT_TRUE(base::WriteFile(
      OpLogPath(sync_folder_, "dv_00000000-000"),
      R"({"c":[99999999999999.0,"dv_00000000-000",1.0],"id":"sp_home","op":"space_del"})"
      "\n"));
  Poll();
  ASSERT_EQ(mac.model().spaces().size(), 1u);
  const LibrarySpace& space = mac.model().spaces()[0];
  EXPECT_EQ(space.profile, "Default");
  EXPECT_EQ(space.name, u"Personal");
  EXPECT_EQ(mac.model().active_space(), space.id);
  EXPECT_NE(DescribeFolder().find(space.id), std::string::npos);
}

// The first read's merge is replayed on the background runner after its
// reply took the folder's library and appended the local changes. A change
// made before the replay comes back is not undone by it.
TEST_F(LibraryModelSyncTest, ChangeWhileTheFirstMergeIsReplayedSurvives) {
  SyncedDevice& home = AddDevice(kHomeLibrary);
  home.model().RenameNode("en_news", u"Daily");
  home.model().Save();
  env_.RunUntilIdle();
  // A Mac that starts while the folder is away has its first read later.
  const base::FilePath away = temp_dir_.GetPath().Append("Away");
  ASSERT_TRUE(base::Move(sync_folder_, away));
  SyncedDevice& office = AddDevice(kOfficeLibrary);
  ASSERT_FALSE(office.model().sync_enabled());
  ASSERT_TRUE(base::Move(away, sync_folder_));

  office.model().OnSyncReadForTesting(ReadSyncFolder(sync_folder_, {}, ""));
  EXPECT_TRUE(office.model().sync_enabled());
  ASSERT_TRUE(office.model().FindNode("en_mail"));
  EXPECT_EQ(office.model().FindNode("en_news")->title, u"Daily");
  office.model().RenameNode("en_mail", u"Post");
  env_.RunUntilIdle();
  EXPECT_EQ(office.model().FindNode("en_mail")->title, u"Post");
  Poll(2);
  EXPECT_EQ(home.model().FindNode("en_mail")->title, u"Post");
  EXPECT_EQ(home.Describe(), office.Describe());
  EXPECT_EQ(DescribeFolder(), office.Describe());
}

// The first read of a Mac whose library is not in the folder yet appends
// all of it and first writes library.json and the merge base, whose texts
// are made on the background runner. A change made before they are written
// goes to the next save, after them: library.json is first the library as
// appended, and nothing is lost, after a restart too.
TEST_F(LibraryModelSyncTest, ChangeBeforeTheFirstUploadIsWrittenSurvives) {
  const base::FilePath away = temp_dir_.GetPath().Append("Away");
  ASSERT_TRUE(base::Move(sync_folder_, away));
  SyncedDevice& mac = AddDevice(kHomeLibrary);
  ASSERT_FALSE(mac.model().sync_enabled());
  ASSERT_TRUE(base::Move(away, sync_folder_));
  const std::string appended = mac.Describe();

  mac.model().OnSyncReadForTesting(ReadSyncFolder(sync_folder_, {}, ""));
  ASSERT_TRUE(mac.model().sync_enabled());
  // Inside a batch, so that the change is saved only when it ends.
  mac.model().BeginBatch();
  mac.model().RenameNode("en_news", u"Daily");
  env_.RunUntilIdle();

  // Written as appended, the merge base naming that text.
  const std::string text = mac.ReadLibraryFile("library.json");
  EXPECT_NE(text.find("\"News\""), std::string::npos) << text;
  EXPECT_EQ(text.find("Daily"), std::string::npos) << text;
  std::optional<base::DictValue> base =
      base::JSONReader::ReadDict(mac.ReadLibraryFile("sync_base.json"));
  ASSERT_TRUE(base);
  EXPECT_EQ(*base->FindString("local"), LibraryTextHash(text));
  EXPECT_EQ(DescribeFolder(), appended);

  mac.model().EndBatch();
  Poll(2);
  EXPECT_EQ(mac.model().FindNode("en_news")->title, u"Daily");
  EXPECT_NE(mac.ReadLibraryFile("library.json").find("Daily"),
            std::string::npos);
  EXPECT_EQ(DescribeFolder(), mac.Describe());
  mac.Quit();
  mac.Start();
  env_.RunUntilIdle();
  EXPECT_EQ(mac.model().FindNode("en_news")->title, u"Daily");
}

// A Mac that quits after its first read appended its changes but before
// the merge came back keeps them: in its log, and after the restart.
TEST_F(LibraryModelSyncTest, QuitBeforeTheFirstMergeIsAdoptedLosesNothing) {
  SyncedDevice& mac = AddDevice(kHomeLibrary);
  mac.Quit();
  const base::FilePath away = temp_dir_.GetPath().Append("Away");
  ASSERT_TRUE(base::Move(sync_folder_, away));
  mac.Start();
  env_.RunUntilIdle();
  ASSERT_FALSE(mac.model().sync_enabled());
  mac.model().RenameSpace("sp_home", u"Casa");
  mac.model().Save();
  env_.RunUntilIdle();
  ASSERT_TRUE(base::Move(away, sync_folder_));

  mac.model().OnSyncReadForTesting(ReadSyncFolder(sync_folder_, {}, ""));
  ASSERT_TRUE(mac.model().sync_enabled());
  mac.Quit();
  env_.RunUntilIdle();
  EXPECT_NE(DescribeFolder().find("'Casa'"), std::string::npos);
  mac.Start();
  env_.RunUntilIdle();
  EXPECT_EQ(mac.model().FindSpace("sp_home")->name, u"Casa");
  EXPECT_EQ(mac.Describe(), DescribeFolder());
}

// The local changes of a first read are diffed on the background runner
// from a copy of the library taken by the read's reply. A change made before
// the diff comes back is not lost, however it was saved meanwhile: the diff
// is made again from the library as it is then, and the change reaches the
// folder and survives a restart.
TEST_F(LibraryModelSyncTest, ChangeWhileTheFirstUploadIsDiffedSurvives) {
  enum class Change { kSavedAtOnce, kSaveStillDue, kInsideABatch };
  const struct {
    const char* name;
    bool with_merge_base;
    Change change;
  } kCases[] = {
      {"new Mac, saved at once", false, Change::kSavedAtOnce},
      {"new Mac, save still due", false, Change::kSaveStillDue},
      {"new Mac, inside a batch", false, Change::kInsideABatch},
      {"restart, saved at once", true, Change::kSavedAtOnce},
      {"restart, inside a batch", true, Change::kInsideABatch},
  };
  int round = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    UseSyncFolderOfCase(++round);
    ASSERT_TRUE(base::CreateDirectory(sync_folder_));
    const base::FilePath away = temp_dir_.GetPath().Append("Away");
    SyncedDevice& mac = AddDevice(kHomeLibrary);
    ASSERT_TRUE(mac.model().sync_enabled());
    if (c.with_merge_base) {
      mac.Quit();
      ASSERT_TRUE(base::Move(sync_folder_, away));
      mac.Start();
      env_.RunUntilIdle();
      mac.model().RenameSpace("sp_home", u"Casa");
      mac.model().Save();
      env_.RunUntilIdle();
    } else {
      // A new Mac on an empty folder: the folder is emptied of the first
      // one's upload and the Mac starts over.
      mac.Quit();
      ASSERT_TRUE(base::DeletePathRecursively(sync_folder_));
      ASSERT_TRUE(
          base::DeleteFile(mac.library_folder().Append(kSyncBaseFileName)));
      mac.Start();
      env_.RunUntilIdle();
      ASSERT_TRUE(base::CreateDirectory(away));
    }
    ASSERT_FALSE(mac.model().sync_enabled());
    ASSERT_TRUE(base::Move(away, sync_folder_));

    // The reply takes the library and posts its diff; the change comes
    // before the diff is back.
    mac.model().OnPreparedFirstSyncReadForTesting(
        mac.model().PrepareFirstSyncReadForTesting(
            ReadSyncFolder(sync_folder_, {}, "")));
    ASSERT_FALSE(mac.model().sync_enabled());
    if (c.change == Change::kInsideABatch) {
      mac.model().BeginBatch();
    }
    mac.model().RenameNode("en_news", u"Daily");
    if (c.change == Change::kSavedAtOnce) {
      mac.model().Save();
    }
    env_.RunUntilIdle();
    if (c.change == Change::kInsideABatch) {
      // Nothing is appended while the batch is open.
      EXPECT_FALSE(mac.model().sync_enabled());
      mac.model().EndBatch();
    }
    Poll(2);
    ASSERT_TRUE(mac.model().sync_enabled());
    EXPECT_EQ(mac.model().FindNode("en_news")->title, u"Daily");
    EXPECT_NE(mac.ReadLibraryFile("library.json").find("Daily"),
              std::string::npos);
    EXPECT_NE(DescribeFolder().find("'Daily'"), std::string::npos);
    EXPECT_EQ(DescribeFolder(), mac.Describe());
    mac.Quit();
    mac.Start();
    env_.RunUntilIdle();
    Poll();
    EXPECT_EQ(mac.model().FindNode("en_news")->title, u"Daily");
    EXPECT_EQ(mac.Describe(), DescribeFolder());
    mac.Quit();
    env_.RunUntilIdle();
  }
}

// A Mac that quits while its first read's local changes are diffed loses
// nothing and appends nothing twice: the change it saved on quitting is in
// library.json, with the merge base as it was, and the next start appends
// just that change.
TEST_F(LibraryModelSyncTest, QuitWhileTheFirstUploadIsDiffedLosesNothing) {
  for (const bool with_merge_base : {false, true}) {
    SCOPED_TRACE(with_merge_base ? "restart" : "new Mac");
    sync_folder_ =
        temp_dir_.GetPath().Append(with_merge_base ? "CloudB" : "CloudA");
    ASSERT_TRUE(base::CreateDirectory(sync_folder_));
    SyncedDevice& mac = AddDevice(kHomeLibrary);
    const std::string device_id = mac.model().device_id();
    mac.Quit();
    if (!with_merge_base) {
      ASSERT_TRUE(base::DeletePathRecursively(sync_folder_));
      ASSERT_TRUE(
          base::DeleteFile(mac.library_folder().Append(kSyncBaseFileName)));
    }
    const base::FilePath away = temp_dir_.GetPath().Append("Away");
    if (with_merge_base) {
      ASSERT_TRUE(base::Move(sync_folder_, away));
    } else {
      ASSERT_TRUE(base::CreateDirectory(away));
    }
    mac.Start();
    env_.RunUntilIdle();
    ASSERT_FALSE(mac.model().sync_enabled());
    ASSERT_TRUE(base::Move(away, sync_folder_));
    const size_t ops_before = ReadLog(LogOf(mac)).size();

    mac.model().OnPreparedFirstSyncReadForTesting(
        mac.model().PrepareFirstSyncReadForTesting(
            ReadSyncFolder(sync_folder_, {}, "")));
    mac.model().RenameNode("en_news", u"Daily");
    mac.Quit();
    // The diff still runs, with no model to reply to.
    env_.RunUntilIdle();
    EXPECT_EQ(ReadLog(OpLogPath(sync_folder_, device_id)).size(), ops_before);
    EXPECT_NE(mac.ReadLibraryFile("library.json").find("Daily"),
              std::string::npos);

    mac.Start();
    env_.RunUntilIdle();
    ASSERT_TRUE(mac.model().sync_enabled());
    EXPECT_EQ(mac.model().device_id(), device_id);
    EXPECT_EQ(mac.model().FindNode("en_news")->title, u"Daily");
    Poll();
    EXPECT_EQ(mac.Describe(), DescribeFolder());
    if (with_merge_base) {
      // Only the rename was appended after the restart.
      const SyncOpList ops = ReadLog(LogOf(mac));
      ASSERT_GT(ops.size(), ops_before);
      for (size_t i = ops_before; i < ops.size(); ++i) {
        EXPECT_EQ(*ops[i].FindString("id"), "en_news");
      }
    }
    mac.Quit();
    env_.RunUntilIdle();
  }
}

// Sync turned off while the first read's local changes are diffed: the
// diff's reply is ignored, nothing is appended and the library stays.
TEST_F(LibraryModelSyncTest, SyncTurnedOffWhileTheFirstUploadIsDiffed) {
  const base::FilePath away = temp_dir_.GetPath().Append("Away");
  ASSERT_TRUE(base::Move(sync_folder_, away));
  SyncedDevice& mac = AddDevice(kHomeLibrary);
  ASSERT_TRUE(base::Move(away, sync_folder_));
  const std::string library = mac.Describe();
  mac.model().OnPreparedFirstSyncReadForTesting(
      mac.model().PrepareFirstSyncReadForTesting(
          ReadSyncFolder(sync_folder_, {}, "")));
  EXPECT_EQ(MoveTo(mac, base::FilePath(), SyncFolderMode::kPicked),
            SyncFolderResult::kDone);
  env_.RunUntilIdle();
  Poll(2);
  EXPECT_FALSE(mac.model().sync_enabled());
  EXPECT_EQ(mac.Describe(), library);
  EXPECT_FALSE(base::PathExists(LogOf(mac)));
  EXPECT_EQ(mac.ReadLibraryFile(kSyncBaseFileName), "<missing>");
}

// The files a first read leaves behind: this Mac's log (its device id
// replaced by "<device>"), library.json, the merge base and the folder's
// snapshot.
struct FirstReadFiles {
  std::string log;
  std::string library;
  std::string merge_base;
  std::string snapshot;
  bool operator==(const FirstReadFiles&) const = default;
};

// The first read's local changes give the same operations and files whether
// they are diffed on the background runner or, as the synchronous path
// does, on the UI sequence at once.
TEST_F(LibraryModelSyncTest, FirstUploadOnTheBackgroundRunnerWritesTheSame) {
  enum class Before { kNothing, kRenamedOffline, kFolderLostTheLog };
  LibraryFixtureBuilder builder;
  const std::vector<LibrarySpace> large = builder.Build(2, 200, 3);
  const std::string large_json = LibraryToText(large, large[0].id, {});
  const struct {
    const char* name;
    const char* library;
    Before before;
  } kCases[] = {
      {"new Mac", kHomeLibrary, Before::kNothing},
      {"new Mac, nested library", large_json.c_str(), Before::kNothing},
      {"restart after an offline change", kHomeLibrary,
       Before::kRenamedOffline},
      {"folder that lost this Mac's log", kHomeLibrary,
       Before::kFolderLostTheLog},
      {"nested library, folder that lost the log", large_json.c_str(),
       Before::kFolderLostTheLog},
  };
  int round = 0;
  auto first_read = [&](const char* library, Before before, bool here) {
    const base::FilePath root =
        temp_dir_.GetPath().Append("run" + base::NumberToString(++round));
    const base::FilePath folder = root.Append("Cloud");
    const base::FilePath away = root.Append("Away");
    CHECK(base::CreateDirectory(folder));
    SyncedDevice mac(root.Append("mac"), folder, library);
    if (before != Before::kNothing) {
      mac.Start();
      env_.RunUntilIdle();
      CHECK(mac.model().sync_enabled());
      const base::FilePath log = OpLogPath(folder, mac.model().device_id());
      mac.Quit();
      env_.RunUntilIdle();
      if (before == Before::kFolderLostTheLog) {
        CHECK(base::DeleteFile(log));
      }
    }
    CHECK(base::Move(folder, away));
    mac.Start();
    env_.RunUntilIdle();
    CHECK(!mac.model().sync_enabled());
    if (before == Before::kRenamedOffline) {
      mac.model().RenameNode("en_mail", u"Post");
      mac.model().Save();
      env_.RunUntilIdle();
    }
    CHECK(base::Move(away, folder));
    if (here) {
      mac.model().OnSyncReadForTesting(ReadSyncFolder(folder, {}, ""));
    } else {
      mac.model().SyncNow();
    }
    env_.RunUntilIdle();
    EXPECT_TRUE(mac.model().sync_enabled());
    // A save after the first read stamps on from the diff's clock.
    mac.model().RenameSpace(mac.model().spaces()[0].id, u"Later");
    mac.model().Save();
    env_.RunUntilIdle();
    FirstReadFiles files;
    const std::string device_id = mac.model().device_id();
    const SyncOpList ops = ReadLog(OpLogPath(folder, device_id));
    for (size_t i = 0; i < ops.size(); ++i) {
      EXPECT_EQ(ParseOpStamp(ops[i]).sequence, static_cast<int64_t>(i + 1));
    }
    files.log = Read(OpLogPath(folder, device_id));
    for (size_t at = files.log.find(device_id); at != std::string::npos;
         at = files.log.find(device_id, at)) {
      files.log.replace(at, device_id.size(), "<device>");
    }
    files.library = mac.ReadLibraryFile(kLibraryFileName);
    files.merge_base = mac.ReadLibraryFile(kSyncBaseFileName);
    files.snapshot = Read(folder.Append(kSyncLibraryFileName));
    mac.Quit();
    env_.RunUntilIdle();
    return files;
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const FirstReadFiles on_background = first_read(c.library, c.before, false);
    const FirstReadFiles here = first_read(c.library, c.before, true);
    EXPECT_NE(on_background.log.find("<device>"), std::string::npos);
    EXPECT_EQ(on_background.log, here.log);
    EXPECT_EQ(on_background.library, here.library);
    EXPECT_EQ(on_background.merge_base, here.merge_base);
    EXPECT_EQ(on_background.snapshot, here.snapshot);
  }
}

// The save after a merge made on the background runner writes the position
// map the model holds: the one the merge found already settled, or the one
// with the keys it had to mend, when another Mac placed an entry on the key
// of one of this Mac's.
TEST_F(LibraryModelSyncTest, SaveAfterABackgroundMergeWritesTheKeysItHolds) {
  for (const bool same_key : {false, true}) {
    SCOPED_TRACE(same_key ? "same key" : "key of its own");
    sync_folder_ = temp_dir_.GetPath().Append(same_key ? "CloudB" : "CloudA");
    ASSERT_TRUE(base::CreateDirectory(sync_folder_));
    SyncedDevice& mac = AddDevice(kHomeLibrary);
    const std::string news_key =
        mac.model().positions_for_testing().at("en_news");
    mac.Quit();
    const std::string stamp = R"(,"dv_00000000-000",)";
    const std::string place_key = same_key ? news_key : news_key + "V";
    ASSERT_TRUE(base::WriteFile(
        OpLogPath(sync_folder_, "dv_00000000-000"),
        R"({"c":[99999999999998.0)" + stamp +
            R"(1.0],"id":"en_x","op":"node","set":{"type":"entry",)"
            R"("title":"X","url":"https://x.example/",)"
            R"("created_at":"2026-01-02T00:00:00.000Z"}})"
            "\n"
            R"({"c":[99999999999999.0)" +
            stamp +
            R"(2.0],"id":"en_x","op":"place","space":"sp_home",)"
            R"("parent":"","pos":")" +
            place_key + "\"}\n"));
    // The first read after the restart has no local changes to append; the
    // merge with the other Mac's entry runs on the background runner.
    mac.Start();
    env_.RunUntilIdle();
    ASSERT_TRUE(mac.model().FindNode("en_x"));
    const std::map<std::string, std::string>& positions =
        mac.model().positions_for_testing();
    EXPECT_NE(positions.at("en_x"), positions.at("en_news"));
    std::optional<base::DictValue> base =
        base::JSONReader::ReadDict(mac.ReadLibraryFile(kSyncBaseFileName));
    ASSERT_TRUE(base);
    std::map<std::string, std::string> written;
    for (const auto [id, key] : *base->FindDict("positions")) {
      written[id] = key.GetString();
    }
    EXPECT_EQ(written, positions);
    Poll(2);
    EXPECT_EQ(DescribeFolder(), mac.Describe());
    mac.Quit();
    env_.RunUntilIdle();
  }
}

// A first read of a library nested deeper than library.json can hold never
// writes an empty library.json: whether the folder's library replaces this
// Mac's and the save after it mends a key (the replay moves folders too deep
// up), or this Mac's own too deep changes are uploaded (not written then;
// the merge after it writes the replayed library). The file left holds the
// library as the model does, each of its folders included.
TEST_F(LibraryModelSyncTest, FirstReadOfATooDeepLibraryWritesNoEmptyText) {
  // Operations of another Mac: a chain of folders deeper than library.json
  // can hold, and an entry on the key of `taken_key`'s entry, which the
  // first save mends.
  auto too_deep_ops = [](const std::string& taken_key) {
    const std::string device = "dv_00000000-000";
    std::string lines;
    int64_t counter = 0;
    auto stamp = [&] {
      ++counter;
      return R"({"c":[)" + base::NumberToString(99999999990000 + counter) +
             R"(.0,")" + device + R"(",)" + base::NumberToString(counter) +
             ".0],";
    };
    std::string parent;
    for (int level = 1; level <= 120; ++level) {
      const std::string id = "fd_chain" + base::NumberToString(level);
      lines += stamp() + R"("id":")" + id +
               R"(","op":"node","set":{"type":"folder","title":"F"}})"
               "\n";
      lines += stamp() + R"("id":")" + id +
               R"(","op":"place","space":"sp_home","parent":")" + parent +
               R"(","pos":"V"})"
               "\n";
      parent = id;
    }
    lines += stamp() +
             R"("id":"en_x","op":"node","set":{"type":"entry","title":"X",)"
             R"("url":"https://x.example/"}})"
             "\n";
    lines += stamp() +
             R"("id":"en_x","op":"place","space":"sp_home","parent":"",)"
             R"("pos":")" +
             taken_key + "\"}\n";
    return lines;
  };
  enum class Deep { kFolderLibrary, kChangesWhileAway, kNewMacOnEmptyFolder };
  const struct {
    const char* name;
    Deep deep;
  } kCases[] = {
      {"the folder's library replaces this Mac's", Deep::kFolderLibrary},
      {"changes made while the folder was away", Deep::kChangesWhileAway},
      {"a new Mac on an empty folder", Deep::kNewMacOnEmptyFolder},
  };
  int round = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    UseSyncFolderOfCase(++round);
    const base::FilePath away =
        temp_dir_.GetPath().Append("Away" + base::NumberToString(round));
    if (c.deep == Deep::kNewMacOnEmptyFolder) {
      ASSERT_TRUE(base::CreateDirectory(away));
    } else {
      ASSERT_TRUE(base::CreateDirectory(sync_folder_));
    }
    SyncedDevice* mac = &AddDevice(kHomeLibrary);
    if (c.deep == Deep::kFolderLibrary) {
      ASSERT_TRUE(base::WriteFile(
          OpLogPath(sync_folder_, "dv_00000000-000"),
          too_deep_ops(mac->model().positions_for_testing().at("en_news"))));
      mac->Quit();
      env_.RunUntilIdle();
      // A new Mac, without a merge base, takes the folder's library.
      devices_.push_back(std::make_unique<SyncedDevice>(
          temp_dir_.GetPath().Append("new" + base::NumberToString(round)),
          sync_folder_, kOfficeLibrary));
      mac = devices_.back().get();
    } else {
      if (c.deep == Deep::kChangesWhileAway) {
        ASSERT_TRUE(mac->model().sync_enabled());
        mac->Quit();
        env_.RunUntilIdle();
        ASSERT_TRUE(base::Move(sync_folder_, away));
        mac->Start();
        env_.RunUntilIdle();
      }
      // Sync is off while the folder is away; the library grows too deep
      // meanwhile, which no save can write.
      ASSERT_FALSE(mac->model().sync_enabled());
      std::string parent;
      for (int level = 0; level < 120; ++level) {
        parent = mac->model().AddFolder("sp_home", u"F", parent, -1);
        ASSERT_FALSE(parent.empty());
      }
      mac->model().Save();
      env_.RunUntilIdle();
    }
    const std::set<std::string> ids_before =
        mac->running() ? mac->Ids() : std::set<std::string>();
    ScopedLogRecorder logs;
    if (c.deep == Deep::kFolderLibrary) {
      mac->Start();
    } else {
      ASSERT_TRUE(base::Move(away, sync_folder_));
      mac->model().SyncNow();
    }
    env_.RunUntilIdle();
    ASSERT_TRUE(mac->model().sync_enabled());
    const std::set<std::string> ids = mac->Ids();
    std::vector<std::string> lost;
    std::set_difference(ids_before.begin(), ids_before.end(), ids.begin(),
                        ids.end(), std::back_inserter(lost));
    EXPECT_EQ(lost, std::vector<std::string>());
    if (c.deep == Deep::kFolderLibrary) {
      EXPECT_TRUE(ids.contains("fd_chain120"));
      EXPECT_TRUE(ids.contains("en_x"));
    }
    // A first upload without a merge base on disk writes library.json: it
    // had no text to write.
    EXPECT_EQ(c.deep == Deep::kNewMacOnEmptyFolder,
              logs.Contains(
                  logging::LOGGING_ERROR,
                  "halvex: cannot write " +
                      mac->library_folder().Append(kLibraryFileName).value()));
    auto written = [&] {
      std::optional<ParsedLibrary> parsed =
          ParseLibraryText(mac->ReadLibraryFile(kLibraryFileName));
      return parsed ? DescribeLibrary(parsed->spaces, parsed->profiles)
                    : std::string("<not a library>");
    };
    const std::string library = mac->Describe();
    EXPECT_EQ(written(), library);
    mac->Quit();
    env_.RunUntilIdle();
    EXPECT_EQ(written(), library);
  }
}

// The deepest nesting of `nodes`, the top level being 1; 0 when empty.
size_t DeepestNesting(const std::vector<LibraryNode>& nodes) {
  size_t deepest = 0;
  for (const LibraryNode& node : nodes) {
    deepest = std::max(deepest, 1 + DeepestNesting(node.children));
  }
  return deepest;
}

// A chain of folders 70 deep, made while sync was off, keeps its structure
// through the first merge and a steady one, on this Mac, on a Mac that
// takes the folder's library and in the folder's logs.
TEST_F(LibraryModelSyncTest, DeepChainOfFoldersKeepsItsStructure) {
  constexpr size_t kChain = 70;
  const base::FilePath away = temp_dir_.GetPath().Append("Away");
  ASSERT_TRUE(base::Move(sync_folder_, away));
  SyncedDevice& home = AddDevice(kHomeLibrary);
  ASSERT_FALSE(home.model().sync_enabled());
  std::string parent;
  for (size_t level = 0; level < kChain; ++level) {
    parent = home.model().AddFolder("sp_home", u"F", parent, -1);
    ASSERT_FALSE(parent.empty());
  }
  ASSERT_EQ(DeepestNesting(home.model().FindSpace("sp_home")->nodes), kChain);
  const std::string made = home.Describe();
  ASSERT_TRUE(base::Move(away, sync_folder_));

  Poll();
  ASSERT_TRUE(home.model().sync_enabled());
  EXPECT_EQ(home.Describe(), made);
  EXPECT_EQ(DescribeFolder(), made);

  SyncedDevice& office = AddDevice(kOfficeLibrary);
  EXPECT_EQ(office.Describe(), made);
  office.model().RenameSpace("sp_home", u"Shared");
  Poll(2);
  EXPECT_EQ(home.model().FindSpace("sp_home")->name, u"Shared");
  EXPECT_EQ(DeepestNesting(home.model().FindSpace("sp_home")->nodes), kChain);
  EXPECT_EQ(home.Describe(), office.Describe());
  EXPECT_EQ(DescribeFolder(), home.Describe());
}

// --- the steady cycle -------------------------------------------------------

TEST_F(LibraryModelSyncTest, TwoMacsSeeEachOthersChangesWithinTwoPolls) {
  SyncedDevice& home = AddDevice(kHomeLibrary);
  SyncedDevice& office = AddDevice();
  ASSERT_EQ(office.Describe(), home.Describe());

  const std::string space =
      office.model().CreateSpace(u"Travel", "Default", "", "blue");
  home.model().AddEntry("sp_home", u"Maps", GURL("https://maps.example/"), "",
                        0);
  home.model().RenameNode("fd_work", u"Job");
  Poll(2);
  EXPECT_EQ(home.Describe(), office.Describe());
  ASSERT_TRUE(home.model().FindSpace(space));
  EXPECT_EQ(home.model().FindSpace(space)->color, "blue");
  EXPECT_EQ(office.model().FindNode("fd_work")->title, u"Job");
  EXPECT_EQ(office.model().spaces()[0].nodes[0].title, u"Maps");
}

TEST_F(LibraryModelSyncTest, AppendIsOnDiskBeforeTheMergeBaseCountsIt) {
  SyncedDevice& mac = AddDevice(kHomeLibrary);
  Poll();
  ScopedFileFailureInjector injector;
  mac.model().RenameNode("fd_work", u"Job");
  Poll();
  const base::FilePath log = LogOf(mac);
  const base::FilePath base_file =
      mac.library_folder().Append(kSyncBaseFileName);
  const std::vector<base::test::RecordedFileOperation> ops =
      injector.operations();
  auto find = [&](size_t from, auto matches) {
    for (size_t i = from; i < ops.size(); ++i) {
      if (matches(ops[i])) {
        return i;
      }
    }
    return ops.size();
  };
  const size_t append = find(0, [&](const auto& op) {
    return op.operation == FileOperation::kAppend && op.path == log;
  });
  ASSERT_LT(append, ops.size());
  const size_t flush = find(append, [&](const auto& op) {
    return op.operation == FileOperation::kFlush && op.path == log;
  });
  const size_t base_written = find(0, [&](const auto& op) {
    return op.operation == FileOperation::kRename && op.target == base_file;
  });
  ASSERT_LT(base_written, ops.size());
  // The log's new lines are flushed before the merge base that counts them
  // is renamed into place, and that rename's folder is flushed after it.
  EXPECT_LT(flush, base_written);
  EXPECT_LT(find(base_written,
                 [&](const auto& op) {
                   return op.operation == FileOperation::kFlush &&
                          op.path == base_file.DirName();
                 }),
            ops.size());
}

TEST_F(LibraryModelSyncTest, UnchangedFolderCostsOnlyAListing) {
  SyncedDevice& home = AddDevice(kHomeLibrary);
  AddDevice();
  Poll(2);
  const int notifications = home.notifications();
  const base::Time last = home.model().last_sync_time();
  ScopedFileFailureInjector injector;
  Poll();
  for (const auto& op : injector.operations()) {
    if (op.path.value().ends_with(".jsonl")) {
      EXPECT_NE(op.operation, FileOperation::kOpen) << op;
    }
    EXPECT_NE(op.operation, FileOperation::kWrite) << op;
  }
  EXPECT_EQ(home.notifications(), notifications);
  EXPECT_GT(home.model().last_sync_time(), last);
}

TEST_F(LibraryModelSyncTest, SnapshotsAreHandedToTheDeviceTabs) {
  SyncedDevice& home = AddDevice(kHomeLibrary);
  ASSERT_TRUE(base::CreateDirectory(sync_folder_.Append("tabs")));
  ASSERT_TRUE(
      base::WriteFile(sync_folder_.Append("tabs").Append("dv_other.tabs.json"),
                      R"({"schema":1,"tabs":[]})"));
  const size_t reads = home.tabs().reads().size();
  Poll();
  ASSERT_EQ(home.tabs().reads().size(), reads + 1);
  const DeviceSnapshotRead& read = home.tabs().reads().back();
  EXPECT_EQ(read.folder, sync_folder_);
  EXPECT_TRUE(read.snapshots.contains("dv_other.tabs.json"));
  // The next read passes the stamps back: nothing is read again.
  Poll();
  EXPECT_EQ(home.tabs().stamp_requests().back(), sync_folder_);
  EXPECT_TRUE(home.tabs().reads().back().snapshots.empty());
  EXPECT_EQ(home.tabs().reads().back().stamps.size(), 1u);
}

TEST_F(LibraryModelSyncTest, PlaceholdersAloneNotifyWithoutAMerge) {
  SyncedDevice& home = AddDevice(kHomeLibrary);
  const int notifications = home.notifications();
  ASSERT_TRUE(base::WriteFile(
      sync_folder_.Append("devices").Append(".dv_other.jsonl.icloud"), "x"));
  Poll();
  EXPECT_EQ(home.model().sync_placeholder_count(), 1);
  EXPECT_EQ(home.model().sync_file_count(), 2);
  EXPECT_EQ(home.notifications(), notifications + 1);
  Poll();
  EXPECT_EQ(home.notifications(), notifications + 1);
}

TEST_F(LibraryModelSyncTest, SaveAfterTheReadWasPostedDropsTheRead) {
  SyncedDevice& home = AddDevice(kHomeLibrary);
  SyncedDevice& office = AddDevice();
  const size_t requests = office.tabs().stamp_requests().size();
  office.model().SyncNow();
  office.model().RenameSpace("sp_home", u"Renamed");
  office.model().Save();
  home.model().RenameNode("en_news", u"Daily");
  home.model().Save();
  env_.RunUntilIdle();
  // The reply was dropped and a new read posted at once; the local rename
  // survived the merge.
  EXPECT_EQ(office.tabs().stamp_requests().size(), requests + 2);
  EXPECT_EQ(office.model().FindSpace("sp_home")->name, u"Renamed");
  EXPECT_EQ(office.model().FindNode("en_news")->title, u"Daily");
}

// A merge prepared on the background runner leaves the model as the merge
// of the same read on the UI sequence does.
TEST_F(LibraryModelSyncTest, PreparedMergeEqualsTheMergeOnTheUiSequence) {
  SyncedDevice& home = AddDevice(kHomeLibrary);
  SyncedDevice& office = AddDevice();
  SyncedDevice& laptop = AddDevice();
  home.model().AddEntry("sp_home", u"Maps", GURL("https://maps.example/"),
                        "fd_work", 0);
  home.model().RenameSpace("sp_home", u"House");
  home.model().RemoveNode("en_news");
  home.model().Save();
  env_.RunUntilIdle();

  office.model().OnSyncReadForTesting(ReadSyncFolder(sync_folder_, {}, ""));
  PreparedSyncRead prepared = laptop.model().PrepareSyncReadForTesting(
      ReadSyncFolder(sync_folder_, {}, ""));
  ASSERT_TRUE(prepared.merge);
  EXPECT_TRUE(prepared.merge->merged);
  laptop.model().OnPreparedSyncReadForTesting(std::move(prepared));
  env_.RunUntilIdle();
  EXPECT_EQ(laptop.Describe(), home.Describe());
  EXPECT_EQ(laptop.Describe(), office.Describe());
  EXPECT_EQ(laptop.model().positions_for_testing(),
            office.model().positions_for_testing());
  EXPECT_EQ(laptop.model().base_spaces_for_testing(),
            office.model().base_spaces_for_testing());
  EXPECT_EQ(laptop.ReadLibraryFile(kLibraryFileName),
            office.ReadLibraryFile(kLibraryFileName));
}

// The save after a steady merge prepared on the background runner writes
// the files that the merge of the same read on the UI sequence writes, byte
// for byte: whether the merge found the position map settled (its JSON made
// there) or another Mac placed an entry on the key of one of this Mac's.
TEST_F(LibraryModelSyncTest, PreparedMergeWritesTheFilesOfTheMergeOnTheUi) {
  for (const bool same_key : {false, true}) {
    SCOPED_TRACE(same_key ? "same key" : "key of its own");
    sync_folder_ = temp_dir_.GetPath().Append(same_key ? "CloudB" : "CloudA");
    ASSERT_TRUE(base::CreateDirectory(sync_folder_));
    SyncedDevice& home = AddDevice(kHomeLibrary);
    SyncedDevice& office = AddDevice();
    SyncedDevice& laptop = AddDevice();
    const std::string news_key =
        home.model().positions_for_testing().at("en_news");
    const std::string stamp = R"(,"dv_00000000-000",)";
    ASSERT_TRUE(base::WriteFile(
        OpLogPath(sync_folder_, "dv_00000000-000"),
        R"({"c":[99999999999998.0)" + stamp +
            R"(1.0],"id":"en_x","op":"node","set":{"type":"entry",)"
            R"("title":"X","url":"https://x.example/",)"
            R"("created_at":"2026-01-02T00:00:00.000Z"}})"
            "\n"
            R"({"c":[99999999999999.0)" +
            stamp +
            R"(2.0],"id":"en_x","op":"place","space":"sp_home",)"
            R"("parent":"","pos":")" +
            (same_key ? news_key : news_key + "V") + "\"}\n"));

    office.model().OnSyncReadForTesting(ReadSyncFolder(sync_folder_, {}, ""));
    PreparedSyncRead prepared = laptop.model().PrepareSyncReadForTesting(
        ReadSyncFolder(sync_folder_, {}, ""));
    ASSERT_TRUE(prepared.merge && prepared.merge->merged);
    EXPECT_EQ(same_key, !prepared.merge->settled_positions_json);
    laptop.model().OnPreparedSyncReadForTesting(std::move(prepared));
    env_.RunUntilIdle();
    ASSERT_TRUE(laptop.model().FindNode("en_x"));
    EXPECT_EQ(laptop.model().positions_for_testing(),
              office.model().positions_for_testing());
    for (const char* file : {kLibraryFileName, kSyncBaseFileName}) {
      SCOPED_TRACE(file);
      EXPECT_EQ(laptop.ReadLibraryFile(file), office.ReadLibraryFile(file));
    }
    Poll(2);
    EXPECT_EQ(DescribeFolder(), laptop.Describe());
    EXPECT_EQ(office.Describe(), laptop.Describe());
    for (SyncedDevice* mac : {&home, &office, &laptop}) {
      mac->Quit();
    }
    env_.RunUntilIdle();
  }
}

// The save right after the adoption of a merge prepared on the background
// runner writes the library text made there only while it is the text of the
// library as the model holds it: a space switched to before the adoption, or
// a space that the adoption binds to a local profile or gives a profile
// record, gets the text made afresh, and so does every change that holds the
// merge back (a rename, saved or not, a move in a batch). Either way
// library.json and sync_base.json hold the library the model holds, and a
// restart reads it back.
TEST_F(LibraryModelSyncTest, SaveAfterAMergeWritesTheTextOfTheLibraryHeld) {
  enum class Between {
    kNothing,
    kSpaceSwitch,
    kBoundOtherwiseWhenPosted,
    kRename,
    kRenameSaved,
    kMoveInABatch,
    kSpaceForAMappedProfile,
    kSpaceForAnUnknownProfile,
  };
  const struct {
    const char* name;
    Between between;
    // The text made with the merge is the one written: nothing changed.
    bool made_text_holds;
  } kCases[] = {
      {"nothing", Between::kNothing, true},
      {"space switch", Between::kSpaceSwitch, false},
      {"space bound otherwise when the merge was posted",
       Between::kBoundOtherwiseWhenPosted, false},
      {"rename", Between::kRename, false},
      {"rename saved", Between::kRenameSaved, false},
      {"move in a batch", Between::kMoveInABatch, false},
      {"another Mac's space for a profile mapped here",
       Between::kSpaceForAMappedProfile, false},
      {"another Mac's space for a profile without a record",
       Between::kSpaceForAnUnknownProfile, false},
  };
  int round = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    UseSyncFolderOfCase(++round);
    ASSERT_TRUE(base::CreateDirectory(sync_folder_));
    SyncedDevice& home = AddDevice(kHomeLibrary);
    const std::string travel =
        home.model().CreateSpace(u"Travel", "Work", "", "blue");
    home.model().Save();
    env_.RunUntilIdle();
    SyncedDevice& office = AddDevice();
    ASSERT_EQ(office.Describe(), home.Describe());
    ASSERT_EQ(office.model().active_space(), "sp_home");

    if (c.between == Between::kSpaceForAMappedProfile ||
        c.between == Between::kSpaceForAnUnknownProfile) {
      // Another Mac adds a space naming a library profile: the one this Mac
      // maps to its local profile "Default" as it binds a space to it, or
      // one without a record.
      office.model().SetSpaceProfile("sp_home", "Default");
      office.model().Save();
      env_.RunUntilIdle();
      const std::string mapped =
          office.model().FindSpace("sp_home")->profile_ref;
      ASSERT_EQ(office.model().profile_map_for_testing().count(mapped), 1u);
      LibrarySpace trip;
      trip.id = "sp_trip";
      trip.name = u"Trip";
      trip.profile_ref =
          c.between == Between::kSpaceForAMappedProfile ? mapped : "pf_gone";
      SyncClock clock("dv_00000000-000");
      PositionMap positions;
      ASSERT_TRUE(AppendToOpLog(
          OpLogPath(sync_folder_, "dv_00000000-000"),
          JoinOpLines(DiffLibraryToOps({}, {}, {trip}, {}, positions, clock))));
    } else {
      home.model().RenameNode("en_news", u"Daily");
      home.model().Save();
      env_.RunUntilIdle();
    }

    PreparedSyncRead prepared = office.model().PrepareSyncReadForTesting(
        ReadSyncFolder(sync_folder_, {}, ""));
    ASSERT_TRUE(prepared.merge && prepared.merge->merged);
    if (c.between == Between::kBoundOtherwiseWhenPosted) {
      SyncMergeInputs inputs = std::move(prepared.merge->inputs);
      inputs.space_profiles["sp_home"] = "Elsewhere";
      prepared.merge = PrepareSyncMerge(prepared.read, std::move(inputs));
    }
    ASSERT_TRUE(prepared.merge->library_text);
    const std::string made = prepared.merge->library_text->text;
    switch (c.between) {
      case Between::kSpaceSwitch:
        office.model().SetActiveSpace(travel);
        break;
      case Between::kRename:
        office.model().RenameNode("en_mail", u"Post");
        break;
      case Between::kRenameSaved:
        office.model().RenameNode("en_mail", u"Post");
        office.model().Save();
        break;
      case Between::kMoveInABatch:
        office.model().BeginBatch();
        office.model().MoveNode("en_mail", "", 0);
        break;
      default:
        break;
    }
    office.model().OnPreparedSyncReadForTesting(std::move(prepared));
    if (c.between == Between::kMoveInABatch) {
      // The batch's change is saved, and the folder read again, once it
      // ends.
      office.model().EndBatch();
      Poll();
    }
    env_.RunUntilIdle();

    const LibraryModel& model = office.model();
    if (c.between == Between::kSpaceForAMappedProfile) {
      ASSERT_TRUE(model.FindSpace("sp_trip"));
      EXPECT_EQ(model.FindSpace("sp_trip")->profile, "Default");
    } else if (c.between == Between::kSpaceForAnUnknownProfile) {
      ASSERT_TRUE(model.FindSpace("sp_trip"));
      EXPECT_TRUE(std::ranges::any_of(
          model.profiles(), [](const auto& p) { return p.id == "pf_gone"; }));
    } else {
      EXPECT_EQ(model.FindNode("en_news")->title, u"Daily");
    }
    const std::string held =
        LibraryToText(model.spaces(), model.active_space(), model.profiles());
    const std::string written = office.ReadLibraryFile(kLibraryFileName);
    EXPECT_EQ(written, held);
    EXPECT_EQ(made == held, c.made_text_holds);
    std::optional<base::DictValue> merge_base =
        base::JSONReader::ReadDict(office.ReadLibraryFile(kSyncBaseFileName));
    ASSERT_TRUE(merge_base);
    const std::string* local = merge_base->FindString("local");
    ASSERT_TRUE(local);
    EXPECT_EQ(*local, LibraryTextHash(written));
    std::optional<base::Value> parsed =
        base::JSONReader::Read(written, base::JSON_PARSE_RFC);
    ASSERT_TRUE(parsed);
    const base::DictValue* base_library = merge_base->FindDict("library");
    ASSERT_TRUE(base_library);
    EXPECT_EQ(*base_library, parsed->GetDict());

    const std::string library = office.Describe();
    const std::string active = model.active_space();
    office.Quit();
    env_.RunUntilIdle();
    office.Start();
    env_.RunUntilIdle();
    EXPECT_EQ(office.Describe(), library);
    EXPECT_EQ(office.model().active_space(), active);
    Poll(2);
    EXPECT_EQ(DescribeFolder(), office.Describe());
    for (SyncedDevice* mac : {&home, &office}) {
      mac->Quit();
    }
    env_.RunUntilIdle();
  }
}

// A local change appended after the merge was prepared is not in it: the
// merge is prepared again on the background runner with it instead of
// undoing it.
TEST_F(LibraryModelSyncTest, PreparedMergeWithoutALaterAppendIsDoneAgain) {
  SyncedDevice& home = AddDevice(kHomeLibrary);
  SyncedDevice& office = AddDevice();
  home.model().RenameNode("en_news", u"Daily");
  home.model().Save();
  env_.RunUntilIdle();

  PreparedSyncRead prepared = office.model().PrepareSyncReadForTesting(
      ReadSyncFolder(sync_folder_, {}, ""));
  office.model().RenameNode("en_mail", u"Post");
  office.model().Save();
  office.model().OnPreparedSyncReadForTesting(std::move(prepared));
  EXPECT_EQ(office.model().FindNode("en_mail")->title, u"Post");
  EXPECT_EQ(office.model().FindNode("en_news")->title, u"News");
  env_.RunUntilIdle();
  EXPECT_EQ(office.model().FindNode("en_mail")->title, u"Post");
  EXPECT_EQ(office.model().FindNode("en_news")->title, u"Daily");
  Poll(2);
  EXPECT_EQ(home.Describe(), office.Describe());
}

TEST_F(LibraryModelSyncTest, ReadArrivingDuringABatchIsNotMerged) {
  SyncedDevice& home = AddDevice(kHomeLibrary);
  SyncedDevice& office = AddDevice();
  home.model().RenameNode("en_news", u"Daily");
  home.model().Save();
  env_.RunUntilIdle();
  office.model().SyncNow();
  office.model().BeginBatch();
  office.model().RenameSpace("sp_home", u"Renamed");
  env_.RunUntilIdle();
  office.model().EndBatch();
  EXPECT_EQ(office.model().FindSpace("sp_home")->name, u"Renamed");
  Poll(2);
  EXPECT_EQ(office.model().FindSpace("sp_home")->name, u"Renamed");
  EXPECT_EQ(office.model().FindNode("en_news")->title, u"Daily");
  EXPECT_EQ(home.Describe(), office.Describe());
}

// A read of the folder that was left before its reply came is dropped,
// whether its merge was prepared on the background runner or is made on the
// UI sequence: the other folder's library never reaches the new one.
TEST_F(LibraryModelSyncTest, ReadOfTheFolderLeftIsNotMerged) {
  const base::FilePath other = temp_dir_.GetPath().Append("Other");
  int round = 0;
  for (const bool prepared : {false, true}) {
    SCOPED_TRACE(prepared ? "prepared on the background runner"
                          : "merged on the UI sequence");
    UseSyncFolderOfCase(++round);
    ASSERT_TRUE(base::CreateDirectory(sync_folder_));
    SyncedDevice& home = AddDevice(kHomeLibrary);
    SyncedDevice& office = AddDevice();
    office.model().RenameSpace("sp_home", u"Office");
    office.model().Save();
    env_.RunUntilIdle();

    SyncFolderRead read = ReadSyncFolder(sync_folder_, {}, "");
    PreparedSyncRead merge;
    if (prepared) {
      merge = home.model().PrepareSyncReadForTesting(std::move(read));
      ASSERT_TRUE(merge.merge);
    }
    const base::FilePath moved_to =
        other.Append("Halvex" + base::NumberToString(round));
    ASSERT_TRUE(base::CreateDirectory(moved_to));
    ASSERT_EQ(MoveTo(home, moved_to, SyncFolderMode::kPicked),
              SyncFolderResult::kDone);
    const std::string before = home.Describe();
    if (prepared) {
      home.model().OnPreparedSyncReadForTesting(std::move(merge));
    } else {
      home.model().OnSyncReadForTesting(std::move(read));
    }
    env_.RunUntilIdle();
    EXPECT_EQ(home.model().FindSpace("sp_home")->name, u"Home");
    EXPECT_EQ(home.Describe(), before);
    sync_folder_ = moved_to;
    EXPECT_EQ(DescribeFolder(), before);
    devices_.clear();
  }
}

TEST_F(LibraryModelSyncTest, FolderMissingAtStartIsReportedOnce) {
  ASSERT_TRUE(base::DeletePathRecursively(sync_folder_));
  SyncedDevice& mac = AddDevice(kHomeLibrary);
  EXPECT_TRUE(mac.model().sync_folder_missing());
  EXPECT_FALSE(mac.model().sync_enabled());
  EXPECT_EQ(mac.tabs().unavailable_count(), 1);
  const int notifications = mac.notifications();
  Poll();
  EXPECT_EQ(mac.notifications(), notifications);
  EXPECT_EQ(mac.tabs().unavailable_count(), 2);
  EXPECT_FALSE(base::PathExists(sync_folder_));
  // The folder appears: sync starts.
  ASSERT_TRUE(base::CreateDirectory(sync_folder_));
  Poll();
  EXPECT_FALSE(mac.model().sync_folder_missing());
  EXPECT_TRUE(mac.model().sync_enabled());
  EXPECT_EQ(DescribeFolder(), mac.Describe());
}

TEST_F(LibraryModelSyncTest, ZeroSettleTimeMakesEveryReadFull) {
  base::test::ScopedCommandLine command_line;
  command_line.GetProcessCommandLine()->AppendSwitchASCII(
      switches::kHalvexSyncSettleSeconds, "0");
  SyncedDevice& mac = AddDevice(kHomeLibrary);
  EXPECT_TRUE(mac.model().IsCompactionDue());
  ScopedFileFailureInjector injector;
  Poll();
  bool opened_log = false;
  for (const auto& op : injector.operations()) {
    opened_log |= op.operation == FileOperation::kOpen && op.path == LogOf(mac);
  }
  EXPECT_TRUE(opened_log);
}

TEST_F(LibraryModelSyncTest, CompactionRewritesTheOwnLogThroughARename) {
  base::test::ScopedCommandLine command_line;
  command_line.GetProcessCommandLine()->AppendSwitchASCII(
      switches::kHalvexSyncSettleSeconds, "0");
  SyncedDevice& mac = AddDevice(kHomeLibrary);
  // Many renames of one space: all but the last are superseded.
  for (int i = 0; i < 400; ++i) {
    mac.model().RenameSpace("sp_home",
                            u"Name number " + base::NumberToString16(i));
    mac.model().Save();
  }
  env_.RunUntilIdle();
  const std::string before = DescribeFolder();
  int64_t old_size = 0;
  ASSERT_TRUE(base::GetFileSize(LogOf(mac), &old_size));
  ASSERT_GT(old_size, 40000);
  ScopedLogRecorder logs;
  ScopedFileFailureInjector injector;
  Poll();
  int64_t new_size = 0;
  ASSERT_TRUE(base::GetFileSize(LogOf(mac), &new_size));
  EXPECT_LT(new_size * 10, old_size * 7);
  EXPECT_EQ(DescribeFolder(), before);
  EXPECT_TRUE(logs.Contains(logging::LOGGING_INFO,
                            "halvex: compacting this device's sync log from"));
  bool renamed_into_place = false;
  for (const auto& op : injector.operations()) {
    renamed_into_place |=
        op.operation == FileOperation::kRename && op.target == LogOf(mac);
  }
  EXPECT_TRUE(renamed_into_place);
}

TEST_F(LibraryModelSyncTest, CompactionThresholds) {
  struct Case {
    uint64_t old_size;
    uint64_t new_size;
    bool rewrite;
  } cases[] = {
      {20000, 3000, true},    {20000, 4000, false}, {100000, 69000, true},
      {100000, 70000, false}, {16384, 0, true},     {16383, 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsCompactionWorthWriting(c.old_size, c.new_size), c.rewrite)
        << c.old_size << " -> " << c.new_size;
  }
}

// --- faults mended ----------------------------------------------------------

TEST_F(LibraryModelSyncTest, DeletedFolderNeverShrinksTheLocalLibrary) {
  SyncedDevice& home = AddDevice(kHomeLibrary);
  SyncedDevice& office = AddDevice();
  office.model().CreateSpace(u"Travel", "Default", "", "");
  Poll(2);
  const std::string library = home.Describe();
  ASSERT_EQ(library, office.Describe());

  ASSERT_TRUE(base::DeletePathRecursively(sync_folder_));
  ScopedLogRecorder logs;
  Poll();
  EXPECT_EQ(home.Describe(), library);
  // A change while it is gone: its append creates the folder anew with only
  // that change in it.
  home.model().RenameNode("en_mail", u"Post");
  Poll(2);
  EXPECT_TRUE(logs.Contains(logging::LOGGING_WARNING, "has lost"));
  EXPECT_NE(home.Describe().find("'Post'"), std::string::npos);
  EXPECT_NE(home.Describe().find("Travel"), std::string::npos);
  EXPECT_EQ(home.model().spaces().size(), 2u);
  Poll(2);
  EXPECT_EQ(office.Describe(), home.Describe());
  EXPECT_EQ(DescribeFolder(), home.Describe());
}

TEST_F(LibraryModelSyncTest, FolderThatComesBackEmptyIsFilledAgain) {
  SyncedDevice& home = AddDevice(kHomeLibrary);
  const std::string library = home.Describe();
  ASSERT_TRUE(base::DeletePathRecursively(sync_folder_));
  Poll();
  ASSERT_TRUE(base::CreateDirectory(sync_folder_));
  Poll();
  EXPECT_EQ(home.Describe(), library);
  EXPECT_EQ(DescribeFolder(), library);
  // A restart over the restored folder keeps it all.
  home.Quit();
  home.Start();
  env_.RunUntilIdle();
  EXPECT_EQ(home.Describe(), library);
}

TEST_F(LibraryModelSyncTest, LostLogOfAnotherMacIsWrittenAgain) {
  SyncedDevice& home = AddDevice(kHomeLibrary);
  SyncedDevice& office = AddDevice();
  const std::string travel =
      office.model().CreateSpace(u"Travel", "Default", "", "");
  office.model().AddEntry(travel, u"Trains", GURL("https://trains.example/"),
                          "", -1);
  Poll(2);
  const std::string library = home.Describe();
  const base::FilePath office_log = LogOf(office);
  office.Quit();
  ASSERT_TRUE(base::DeleteFile(office_log));
  ScopedLogRecorder logs;
  Poll();
  EXPECT_EQ(home.Describe(), library);
  EXPECT_TRUE(logs.Contains(logging::LOGGING_WARNING, "has lost 2 item(s)"));
  EXPECT_EQ(DescribeFolder(), library);
}

// The merge with the repair of a folder that lost data is replayed on the
// background runner; a change made before it comes back survives it, and
// the folder is whole again.
TEST_F(LibraryModelSyncTest, ChangeWhileTheRepairMergeIsReplayedSurvives) {
  SyncedDevice& home = AddDevice(kHomeLibrary);
  SyncedDevice& office = AddDevice();
  const std::string travel =
      office.model().CreateSpace(u"Travel", "Default", "", "");
  office.model().AddEntry(travel, u"Trains", GURL("https://trains.example/"),
                          "", -1);
  Poll(2);
  const base::FilePath office_log = LogOf(office);
  office.Quit();
  ASSERT_TRUE(base::DeleteFile(office_log));
  ScopedLogRecorder logs;

  PreparedSyncRead prepared = home.model().PrepareSyncReadForTesting(
      ReadSyncFolder(sync_folder_, {}, ""));
  home.model().OnPreparedSyncReadForTesting(std::move(prepared));
  EXPECT_TRUE(logs.Contains(logging::LOGGING_WARNING, "has lost 2 item(s)"));
  home.model().RenameNode("en_news", u"Daily");
  env_.RunUntilIdle();
  EXPECT_EQ(home.model().FindNode("en_news")->title, u"Daily");
  ASSERT_TRUE(home.model().FindSpace(travel));
  Poll(2);
  EXPECT_EQ(home.model().FindNode("en_news")->title, u"Daily");
  EXPECT_EQ(DescribeFolder(), home.Describe());
  office.Start();
  env_.RunUntilIdle();
  EXPECT_EQ(office.Describe(), home.Describe());
}

// Without a change meanwhile, the repair merge replayed on the background
// runner is adopted as it comes back, with the repair in it.
TEST_F(LibraryModelSyncTest, RepairMergeIsAdoptedWhenItComesBack) {
  SyncedDevice& home = AddDevice(kHomeLibrary);
  SyncedDevice& office = AddDevice();
  office.model().CreateSpace(u"Travel", "Default", "", "");
  Poll(2);
  const std::string library = home.Describe();
  const base::FilePath office_log = LogOf(office);
  office.Quit();
  ASSERT_TRUE(base::DeleteFile(office_log));

  PreparedSyncRead prepared = home.model().PrepareSyncReadForTesting(
      ReadSyncFolder(sync_folder_, {}, ""));
  home.model().OnPreparedSyncReadForTesting(std::move(prepared));
  env_.RunUntilIdle();
  EXPECT_EQ(home.Describe(), library);
  EXPECT_EQ(DescribeFolder(), library);
  EXPECT_EQ(home.model().base_spaces_for_testing(), home.model().spaces());
}

TEST_F(LibraryModelSyncTest, LogsNotDownloadedHoldTheMergeBack) {
  SyncedDevice& home = AddDevice(kHomeLibrary);
  SyncedDevice& office = AddDevice();
  const std::string travel =
      office.model().CreateSpace(u"Travel", "Default", "", "");
  Poll(2);
  const std::string library = home.Describe();
  // The other Mac's log is evicted while a change of its own is merged.
  const base::FilePath office_log = LogOf(office);
  const std::string office_text = Read(office_log);
  office.Quit();
  ASSERT_TRUE(base::DeleteFile(office_log));
  ASSERT_TRUE(base::WriteFile(PlaceholderPath(office_log), "x"));
  ScopedLogRecorder logs;
  Poll();
  EXPECT_EQ(home.Describe(), library);
  EXPECT_TRUE(home.model().FindSpace(travel));
  EXPECT_TRUE(logs.Contains(logging::LOGGING_WARNING, "not downloaded"));
  // Nothing was written in its place.
  EXPECT_EQ(DescribeFolder().find(travel), std::string::npos);
  // Downloaded again: merged as before.
  ASSERT_TRUE(base::WriteFile(office_log, office_text));
  ASSERT_TRUE(base::DeleteFile(PlaceholderPath(office_log)));
  Poll();
  EXPECT_EQ(home.Describe(), library);
  EXPECT_EQ(DescribeFolder(), library);
}

TEST_F(LibraryModelSyncTest, FailedAppendIsKeptAndAppendedAgain) {
  SyncedDevice& home = AddDevice(kHomeLibrary);
  SyncedDevice& office = AddDevice();
  ScopedLogRecorder logs;
  {
    ScopedFileFailureInjector injector;
    injector.FailOperationsMatching(FileOperation::kAppend,
                                    LogOf(home).value());
    home.model().RenameSpace("sp_home", u"Casa");
    Poll(3);
    // The merges did not undo the rename.
    EXPECT_EQ(home.model().FindSpace("sp_home")->name, u"Casa");
    EXPECT_GT(home.model().unconfirmed_op_count_for_testing(), 0u);
    EXPECT_TRUE(
        logs.Contains(logging::LOGGING_ERROR,
                      "halvex: cannot append to " + LogOf(home).value()));
    EXPECT_EQ(office.model().FindSpace("sp_home")->name, u"Home");
  }
  Poll(2);
  EXPECT_EQ(home.model().unconfirmed_op_count_for_testing(), 0u);
  EXPECT_EQ(office.model().FindSpace("sp_home")->name, u"Casa");
  EXPECT_EQ(home.Describe(), office.Describe());
}

TEST_F(LibraryModelSyncTest, FailedAppendIsAppendedAfterARestart) {
  SyncedDevice& home = AddDevice(kHomeLibrary);
  {
    ScopedFileFailureInjector injector;
    injector.FailOperationsMatching(FileOperation::kAppend,
                                    LogOf(home).value());
    home.model().RenameNode("en_news", u"Daily");
    home.model().Save();
    env_.RunUntilIdle();
    home.Quit();
  }
  EXPECT_EQ(DescribeFolder().find("'Daily'"), std::string::npos);
  home.Start();
  env_.RunUntilIdle();
  EXPECT_EQ(home.model().FindNode("en_news")->title, u"Daily");
  EXPECT_NE(DescribeFolder().find("'Daily'"), std::string::npos);
  EXPECT_EQ(DescribeFolder(), home.Describe());
}

// A library.json write whose five attempts all failed stays pending: the
// next save, the next sync poll or the quit writes it once the disk takes it.
TEST_F(LibraryModelSyncTest, FailedLibraryWriteIsWrittenAgain) {
  enum class Then { kNextSave, kNextPoll, kQuit };
  const struct {
    const char* name;
    Then then;
  } cases[] = {
      {"next save", Then::kNextSave},
      {"next poll", Then::kNextPoll},
      {"quit", Then::kQuit},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    devices_.clear();
    ASSERT_TRUE(
        base::DeletePathRecursively(temp_dir_.GetPath().Append("mac0")));
    ASSERT_TRUE(base::DeletePathRecursively(sync_folder_));
    ASSERT_TRUE(base::CreateDirectory(sync_folder_));
    SyncedDevice& home = AddDevice(kHomeLibrary);
    LibraryModel& model = home.model();
    const base::FilePath library = model.library_path_for_testing();
    {
      // The save's five attempts fail (the first after 1 s, the retries
      // 200, 400, 800 and 1600 ms apart); later ones succeed.
      ScopedFileFailureInjector injector;
      injector.FailOperationsMatching(FileOperation::kRename, library.value());
      model.RenameSpace("sp_home", u"Casa");
      env_.FastForwardBy(base::Seconds(4));
      env_.RunUntilIdle();
      EXPECT_EQ(injector.failure_count(), 5);
    }
    EXPECT_EQ(Read(library).find("Casa"), std::string::npos);
    EXPECT_TRUE(model.save_failed_for_testing());
    EXPECT_FALSE(model.save_timer_running_for_testing());

    switch (c.then) {
      case Then::kNextSave:
        model.RenameNode("en_news", u"Daily");
        env_.FastForwardBy(base::Seconds(1));
        env_.RunUntilIdle();
        EXPECT_NE(Read(library).find("Daily"), std::string::npos);
        break;
      case Then::kNextPoll:
        Poll();
        break;
      case Then::kQuit:
        home.Quit();
        env_.RunUntilIdle();
        break;
    }
    EXPECT_NE(Read(library).find("Casa"), std::string::npos);
    if (home.running()) {
      EXPECT_FALSE(home.model().save_failed_for_testing());
    }
  }
}

// A library.json that keeps failing to be written is tried again by later
// saves, each a single attempt: the background runner never waits between
// them, its other tasks run in between, and the sync polls go on.
TEST_F(LibraryModelSyncTest, FailingSaveDoesNotBlockTheRunner) {
  std::vector<base::TimeDelta> pauses;
  SetRetryPauseForTesting(base::BindRepeating(
      [](std::vector<base::TimeDelta>* pauses, base::TimeDelta pause) {
        pauses->push_back(pause);
      },
      &pauses));
  SyncedDevice& home = AddDevice(kHomeLibrary);
  SyncedDevice& office = AddDevice();
  LibraryModel& model = home.model();
  const base::FilePath library = model.library_path_for_testing();
  std::optional<ScopedFileFailureInjector> injector(std::in_place);
  injector->FailOperationsMatching(FileOperation::kRename, library.value());
  model.RenameSpace("sp_home", u"Casa");
  env_.FastForwardBy(base::Seconds(1));
  // A task posted after the save runs right after its one attempt.
  int failures_seen = -1;
  model.task_runner()->PostTask(FROM_HERE, base::BindLambdaForTesting([&] {
                                  failures_seen = injector->failure_count();
                                }));
  env_.RunUntilIdle();
  EXPECT_EQ(failures_seen, 1);
  EXPECT_TRUE(model.save_failed_for_testing());
  // Meanwhile the other Mac's changes still arrive.
  office.model().RenameNode("en_news", u"Daily");
  Poll(3);
  EXPECT_EQ(model.FindNode("en_news")->title, u"Daily");
  EXPECT_TRUE(pauses.empty());
  EXPECT_EQ(Read(library).find("Casa"), std::string::npos);

  // Once the disk takes it, a retry writes it.
  injector.reset();
  env_.FastForwardBy(base::Minutes(1));
  EXPECT_NE(Read(library).find("Casa"), std::string::npos);
  EXPECT_FALSE(model.save_failed_for_testing());
  EXPECT_TRUE(pauses.empty());
  SetRetryPauseForTesting(base::BindRepeating([](base::TimeDelta) {}));
}

// The first sync over a folder without this Mac's merge base writes
// sync_base.json before it appends to its log: killed in the middle of
// that append, the next start knows the partial log for its own.
TEST_F(LibraryModelSyncTest, FirstAppendFollowsTheMergeBaseOnDisk) {
  ScopedFileFailureInjector injector;
  SyncedDevice& home = AddDevice(kHomeLibrary);
  const std::string log = LogOf(home).value();
  std::optional<size_t> base_written;
  std::optional<size_t> first_append;
  const std::vector<base::test::RecordedFileOperation> ops =
      injector.operations();
  for (size_t i = 0; i < ops.size(); ++i) {
    if (!base_written && ops[i].operation == FileOperation::kRename &&
        ops[i].target.BaseName().value() == kSyncBaseFileName) {
      base_written = i;
    }
    if (!first_append && ops[i].path.value() == log &&
        ops[i].operation != FileOperation::kStat) {
      first_append = i;
    }
  }
  ASSERT_TRUE(base_written && first_append);
  EXPECT_LT(*base_written, *first_append);
  EXPECT_EQ(DescribeFolder(), home.Describe());
}

// Without sync_base.json on disk nothing is appended: the first append
// waits until a save has written it, and the save is tried again at the
// next poll.
TEST_F(LibraryModelSyncTest, FirstAppendWaitsForTheMergeBase) {
  ScopedLogRecorder logs;
  std::string log;
  {
    ScopedFileFailureInjector injector;
    injector.FailOperationsMatching(FileOperation::kRename, kSyncBaseFileName);
    SyncedDevice& home = AddDevice(kHomeLibrary);
    log = LogOf(home).value();
    EXPECT_EQ(Read(LogOf(home)), "<missing>");
    EXPECT_TRUE(home.model().save_failed_for_testing());
    EXPECT_TRUE(logs.Contains(logging::LOGGING_WARNING,
                              "halvex: not appending to " + log));
    Poll();
    EXPECT_EQ(Read(LogOf(home)), "<missing>");
  }
  SyncedDevice& home = *devices_.back();
  Poll(2);
  EXPECT_FALSE(home.model().save_failed_for_testing());
  EXPECT_NE(home.ReadLibraryFile(kSyncBaseFileName), "<missing>");
  EXPECT_EQ(DescribeFolder(), home.Describe());
}

// What a kill in the middle of the first append leaves: library.json, the
// merge base from before the append, and this Mac's log cut mid-line. The
// restart keeps every entry, repairs the log and publishes the library.
TEST_F(LibraryModelSyncTest, OwnLogCutByAKillIsRepairedNotAdopted) {
  SyncedDevice& home = AddDevice(kHomeLibrary);
  const std::string local = home.Describe();
  const base::FilePath log = LogOf(home);
  const std::string whole = Read(log);
  home.Quit();
  // The first lines of the log survive, the next one is cut.
  const size_t second_line = whole.find('\n', whole.find('\n') + 1);
  ASSERT_NE(second_line, std::string::npos);
  ASSERT_TRUE(base::WriteFile(log, whole.substr(0, second_line + 20)));
  ASSERT_TRUE(base::WriteFile(
      home.library_folder().Append(kSyncBaseFileName),
      R"({"library":{"schema_version":2,"active_space":"","spaces":[]},)"
      R"("local":")" +
          LibraryTextHash(home.ReadLibraryFile(kLibraryFileName)) +
          R"(","positions":{}})"));

  ScopedLogRecorder logs;
  home.Start();
  env_.RunUntilIdle();
  EXPECT_EQ(home.Describe(), local);
  EXPECT_EQ(DescribeFolder(), local);
  EXPECT_TRUE(logs.Contains(logging::LOGGING_WARNING,
                            "halvex: dropped an unfinished line of"));
  // Every line of the log is an operation again.
  const std::string repaired = Read(log);
  EXPECT_EQ(ReadLog(log).size(), static_cast<size_t>(std::count(
                                     repaired.begin(), repaired.end(), '\n')));
}

TEST_F(LibraryModelSyncTest, OwnLogNotDownloadedIsNotOverwritten) {
  SyncedDevice& home = AddDevice(kHomeLibrary);
  const base::FilePath log = LogOf(home);
  const std::string text = Read(log);
  ASSERT_TRUE(base::DeleteFile(log));
  ASSERT_TRUE(base::WriteFile(PlaceholderPath(log), "x"));
  home.model().RenameSpace("sp_home", u"Casa");
  Poll(2);
  EXPECT_FALSE(base::PathExists(log));
  EXPECT_EQ(home.model().FindSpace("sp_home")->name, u"Casa");
  // Downloaded: the change is appended to the whole log.
  ASSERT_TRUE(base::WriteFile(log, text));
  ASSERT_TRUE(base::DeleteFile(PlaceholderPath(log)));
  Poll(2);
  EXPECT_TRUE(Read(log).starts_with(text));
  EXPECT_EQ(DescribeFolder(), home.Describe());
  EXPECT_NE(DescribeFolder().find("'Casa'"), std::string::npos);
}

// --- switching the folder ----------------------------------------------------

TEST_F(LibraryModelSyncTest,
       MoveToAnswersNothingDoneBeforeTheLoadAndWhileBusy) {
  SyncedDevice mac(temp_dir_.GetPath().Append("solo"), base::FilePath(),
                   kHomeLibrary);
  mac.Start();
  std::vector<SyncFolderResult> codes;
  auto record = [&] {
    return base::BindOnce(
        [](std::vector<SyncFolderResult>* out, int32_t code) {
          out->push_back(static_cast<SyncFolderResult>(code));
        },
        &codes);
  };
  mac.model().MoveTo(sync_folder_, base::to_underlying(SyncFolderMode::kPicked),
                     record());
  EXPECT_EQ(codes,
            std::vector<SyncFolderResult>{SyncFolderResult::kNothingDone});
  env_.RunUntilIdle();
  mac.model().MoveTo(sync_folder_, base::to_underlying(SyncFolderMode::kPicked),
                     record());
  mac.model().MoveTo(sync_folder_, base::to_underlying(SyncFolderMode::kPicked),
                     record());
  EXPECT_EQ(codes,
            (std::vector<SyncFolderResult>{SyncFolderResult::kNothingDone,
                                           SyncFolderResult::kNothingDone}));
  env_.RunUntilIdle();
  EXPECT_EQ(codes,
            (std::vector<SyncFolderResult>{SyncFolderResult::kNothingDone,
                                           SyncFolderResult::kNothingDone,
                                           SyncFolderResult::kDone}));
  EXPECT_TRUE(mac.model().sync_enabled());
  EXPECT_EQ(DescribeFolder(), mac.Describe());
}

TEST_F(LibraryModelSyncTest, TurningSyncOffAndOnAgain) {
  SyncedDevice& mac = AddDevice(kHomeLibrary);
  const std::string device_id = mac.model().device_id();
  const int notifications = mac.notifications();
  EXPECT_EQ(MoveTo(mac, base::FilePath(), SyncFolderMode::kPicked),
            SyncFolderResult::kDone);
  EXPECT_FALSE(mac.model().sync_enabled());
  EXPECT_FALSE(mac.model().sync_timer_running_for_testing());
  EXPECT_TRUE(mac.model().sync_folder().empty());
  EXPECT_EQ(mac.model().device_id(), device_id);
  EXPECT_EQ(mac.notifications(), notifications + 1);
  EXPECT_EQ(mac.ReadLibraryFile("location.json"), "<missing>");
  EXPECT_EQ(mac.ReadLibraryFile("sync_base.json"), "<missing>");
  // Changes now reach library.json only.
  mac.model().RenameSpace("sp_home", u"Offline");
  Poll();
  EXPECT_NE(mac.ReadLibraryFile("library.json").find("Offline"),
            std::string::npos);
  EXPECT_EQ(DescribeFolder().find("Offline"), std::string::npos);

  // On again, keeping this Mac's library over the folder's.
  EXPECT_EQ(MoveTo(mac, sync_folder_, SyncFolderMode::kPicked),
            SyncFolderResult::kHasLibrary);
  EXPECT_EQ(MoveTo(mac, sync_folder_, SyncFolderMode::kKeepLocal),
            SyncFolderResult::kDone);
  EXPECT_EQ(mac.model().device_id(), device_id);
  EXPECT_EQ(DescribeFolder(), mac.Describe());
  EXPECT_NE(DescribeFolder().find("Offline"), std::string::npos);
}

TEST_F(LibraryModelSyncTest, TakingTheFolderLibraryReplacesThisMacsLibrary) {
  SyncedDevice& home = AddDevice(kHomeLibrary);
  SyncedDevice& office = AddDevice(kOfficeLibrary, /*with_sync_folder=*/false);
  ASSERT_TRUE(office.model().FindSpace("sp_office"));
  EXPECT_EQ(MoveTo(office, sync_folder_, SyncFolderMode::kDefault),
            SyncFolderResult::kHasLibrary);
  EXPECT_EQ(MoveTo(office, sync_folder_, SyncFolderMode::kTakeFolder),
            SyncFolderResult::kDone);
  EXPECT_EQ(office.Describe(), home.Describe());
  EXPECT_TRUE(office.model().profile_map_for_testing().empty() ||
              !office.model().profile_map_for_testing().contains("pf_office"));
  EXPECT_EQ(
      Matching(office.library_folder(), "library.before-switch-*.json").size(),
      1u);
  EXPECT_EQ(office.model().active_space(), "sp_home");
  // Both go on syncing.
  office.model().RenameSpace("sp_home", u"Shared");
  Poll(2);
  EXPECT_EQ(home.model().FindSpace("sp_home")->name, u"Shared");
}

TEST_F(LibraryModelSyncTest, KeepingThisMacsLibraryOverAFolderLibraryFile) {
  ASSERT_TRUE(
      base::WriteFile(sync_folder_.Append("library.json"), kOfficeLibrary));
  SyncedDevice& mac = AddDevice(kHomeLibrary, /*with_sync_folder=*/false);
  EXPECT_EQ(MoveTo(mac, sync_folder_, SyncFolderMode::kUseAsFound),
            SyncFolderResult::kHasLibrary);
  EXPECT_EQ(MoveTo(mac, sync_folder_, SyncFolderMode::kKeepLocal),
            SyncFolderResult::kDone);
  ASSERT_EQ(Matching(sync_folder_, "library.replaced-*.json").size(), 1u);
  EXPECT_EQ(Read(sync_folder_.Append(
                Matching(sync_folder_, "library.replaced-*.json")[0])),
            kOfficeLibrary);
  EXPECT_EQ(Read(sync_folder_.Append("library.json")),
            mac.ReadLibraryFile("library.json"));
  EXPECT_EQ(DescribeFolder(), mac.Describe());
}

// --- the folder's snapshot: written only when its text changes --------------

// How many times the folder's library.json was renamed into place while
// `injector` recorded.
int SnapshotWrites(const ScopedFileFailureInjector& injector,
                   const base::FilePath& snapshot) {
  int writes = 0;
  for (const base::test::RecordedFileOperation& op : injector.operations()) {
    if (op.operation == FileOperation::kRename && op.target == snapshot) {
      ++writes;
    }
  }
  return writes;
}

TEST_F(LibraryModelSyncTest, SaveWithAnUnchangedLibraryLeavesTheSnapshot) {
  SyncedDevice& home = AddDevice(kHomeLibrary);
  const base::FilePath snapshot = sync_folder_.Append("library.json");
  const std::string published = Read(snapshot);
  ASSERT_EQ(published, home.ReadLibraryFile("library.json"));
  LibraryModel& model = home.model();

  // A change undone before its save: the same text, no write.
  ScopedFileFailureInjector injector;
  model.RenameSpace("sp_home", u"Casa");
  model.RenameSpace("sp_home", u"Home");
  env_.FastForwardBy(base::Seconds(2));
  Poll();
  EXPECT_EQ(SnapshotWrites(injector, snapshot), 0);
  EXPECT_EQ(Read(snapshot), published);

  // A real change is written once.
  model.RenameSpace("sp_home", u"Casa");
  env_.FastForwardBy(base::Seconds(2));
  Poll(2);
  EXPECT_EQ(SnapshotWrites(injector, snapshot), 1);
  EXPECT_NE(Read(snapshot).find("Casa"), std::string::npos);
  EXPECT_EQ(Read(snapshot), home.ReadLibraryFile("library.json"));

  // A snapshot removed from the folder is written again by the next save,
  // even with the same text.
  ASSERT_TRUE(base::DeleteFile(snapshot));
  injector.ClearRecord();
  model.RenameSpace("sp_home", u"Home");
  model.RenameSpace("sp_home", u"Casa");
  env_.FastForwardBy(base::Seconds(2));
  Poll();
  EXPECT_EQ(SnapshotWrites(injector, snapshot), 1);
  EXPECT_EQ(Read(snapshot), home.ReadLibraryFile("library.json"));
}

TEST_F(LibraryModelSyncTest, RestartsWriteNoSnapshotWhenNothingChanged) {
  SyncedDevice& home = AddDevice(kHomeLibrary);
  SyncedDevice& office = AddDevice();
  Poll(2);
  ASSERT_EQ(office.Describe(), home.Describe());
  const base::FilePath snapshot = sync_folder_.Append("library.json");
  // Each Mac writes its own text; whichever saved last stands in the folder.
  ScopedFileFailureInjector injector;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    home.Quit();
    office.Quit();
    env_.RunUntilIdle();
    home.Start();
    office.Start();
    env_.RunUntilIdle();
    Poll(3);
    ASSERT_TRUE(home.model().sync_enabled());
    ASSERT_TRUE(office.model().sync_enabled());
  }
  EXPECT_EQ(SnapshotWrites(injector, snapshot), 0);
  EXPECT_EQ(office.Describe(), home.Describe());

  // After the restarts a change is still written: once by each Mac, each
  // its own text, and sync_base.json names what it wrote.
  office.model().RenameNode("en_news", u"Daily");
  env_.FastForwardBy(base::Seconds(2));
  Poll(2);
  EXPECT_EQ(home.model().FindNode("en_news")->title, u"Daily");
  EXPECT_EQ(SnapshotWrites(injector, snapshot), 2);
  for (SyncedDevice* mac : {&home, &office}) {
    std::optional<base::DictValue> base =
        base::JSONReader::ReadDict(mac->ReadLibraryFile("sync_base.json"));
    ASSERT_TRUE(base);
    ASSERT_TRUE(base->FindString(kSyncBaseSnapshotKey));
    EXPECT_EQ(*base->FindString(kSyncBaseSnapshotKey),
              LibraryTextHash(mac->ReadLibraryFile("library.json")));
  }
  // And nothing more while nothing changes.
  injector.ClearRecord();
  home.Quit();
  home.Start();
  env_.RunUntilIdle();
  Poll(3);
  EXPECT_EQ(SnapshotWrites(injector, snapshot), 0);
}

}  // namespace
}  // namespace halvex

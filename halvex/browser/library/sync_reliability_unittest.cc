// Reliability of sync through a shared folder: library models over separate
// user-data folders and one temporary sync folder make random edits, save
// and poll interleaved under mock time, while the folder misbehaves as a
// file-syncing service and a full disk do. Afterwards every Mac must hold the
// same library, and no entry that no one deleted may be gone.
//
// HALVEX_SYNC_RELIABILITY_SEEDS sets the number of seeds per device count
// (6 by default) and HALVEX_SYNC_RELIABILITY_FIRST_SEED the first one.
// HALVEX_TEST_SLICE=<k>/<n> runs only every n-th seed (and every n-th step
// of the every-step-fails tests), from the k-th.

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/file_failure_injector.h"
#include "base/test/scoped_command_line.h"
#include "base/test/task_environment.h"
#include "base/test/test_slice.h"
#include "gtest/gtest.h"
#include "halvex/browser/library/library_files.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/library/op_replay.h"
#include "halvex/browser/library/sync_folder.h"
#include "halvex/browser/library/sync_switches.h"
#include "halvex/browser/library/test/library_test_util.h"
#include "halvex/browser/library/test/sync_test_util.h"
#include "halvex/browser/library/test/synced_device.h"

namespace halvex {
namespace {

using base::FileOperation;
using base::test::ScopedFileFailureInjector;
using base::test::TaskEnvironment;
using test::SyncedDevice;

int64_t EnvInt(const char* name, int64_t fallback) {
  const char* text = std::getenv(name);
  int value = 0;
  if (!text || !base::StringToInt(text, &value)) {
    return fallback;
  }
  return value;
}

void CollectNodes(const std::vector<LibraryNode>& nodes,
                  std::vector<const LibraryNode*>& out) {
  for (const LibraryNode& node : nodes) {
    out.push_back(&node);
    CollectNodes(node.children, out);
  }
}

void CollectSubtree(const LibraryNode& node, std::set<std::string>& out) {
  out.insert(node.id);
  for (const LibraryNode& child : node.children) {
    CollectSubtree(child, out);
  }
}

class SyncWorld {
 public:
  // Without `folder_faults` the folder is never deleted and no log is
  // evicted; appends, renames and writes still fail at times, lines still
  // arrive cut and Macs still restart.
  SyncWorld(TaskEnvironment& env,
            const base::FilePath& root,
            uint32_t seed,
            int device_count,
            bool folder_faults = true)
      : env_(env),
        rng_(seed),
        sync_folder_(root.Append("Cloud")),
        folder_faults_(folder_faults) {
    CHECK(base::CreateDirectory(sync_folder_));
    for (int i = 0; i < device_count; ++i) {
      devices_.push_back(std::make_unique<SyncedDevice>(
          root.Append("mac" + base::NumberToString(i)), sync_folder_));
      devices_.back()->Start();
      env_.RunUntilIdle();
      // The Macs' 5 s polls fall at different moments.
      env_.FastForwardBy(base::Milliseconds(Uniform(300, 1700)));
    }
    // Another Mac's log holding what a reader must pass over: a line that is
    // not JSON and an operation of a kind no version knows yet.
    const base::FilePath foreign = OpLogPath(sync_folder_, "dv_ffffffff-fff");
    CHECK(base::CreateDirectory(foreign.DirName()));
    CHECK(base::WriteFile(
        foreign,
        "this is not json\n"
        R"({"c":[1.0,"dv_ffffffff-fff",1.0],"id":"xx_1","op":"future"})"
        "\n"));
  }

  void Run(int steps) {
    for (int step = 0; step < steps && !testing::Test::HasFailure(); ++step) {
      const int action = Uniform(0, 99);
      SyncedDevice& device = *devices_[Index(devices_.size())];
      if (action < 45) {
        if (device.running()) {
          for (int i = Uniform(1, 3); i > 0; --i) {
            Mutate(device.model());
          }
        }
        Advance();
      } else if (action < 60) {
        Advance();
      } else if (action < 66) {
        if (device.running()) {
          device.model().Save();
        }
        Advance();
      } else if (action < 72) {
        CutLastLineWhileOthersRead(device);
      } else if (action < 78) {
        if (folder_faults_) {
          PlaceholderForAWhile(device);
        } else {
          Advance();
        }
      } else if (action < 83) {
        FailingDiskForAWhile();
      } else if (action < 87) {
        Restart(device);
      } else if (action < 90) {
        if (folder_faults_) {
          DeleteFolder();
        } else {
          Advance();
        }
      } else {
        Advance();
      }
    }
  }

  // Ends every fault, lets the Macs settle, and checks the outcome.
  void Check() {
    CHECK(base::CreateDirectory(sync_folder_));
    for (auto& device : devices_) {
      if (!device->running()) {
        device->Start();
      }
    }
    env_.RunUntilIdle();
    for (int i = 0; i < 8; ++i) {
      env_.FastForwardBy(base::Seconds(5));
      env_.RunUntilIdle();
    }
    const std::string library = devices_[0]->Describe();
    for (size_t i = 0; i < devices_.size(); ++i) {
      SCOPED_TRACE(i);
      LibraryModel& model = devices_[i]->model();
      EXPECT_TRUE(model.sync_enabled());
      EXPECT_EQ(model.unconfirmed_op_count_for_testing(), 0u);
      EXPECT_EQ(devices_[i]->Describe(), library);
    }
    SyncOpList ops = ReadSyncFolder(sync_folder_, {}, "").ops;
    PositionMap positions;
    ReplayResult folder = ReplayOps(ops, positions);
    EXPECT_EQ(test::DescribeLibrary(folder.spaces, folder.profiles), library);

    const std::set<std::string> present = devices_[0]->Ids();
    for (const auto& [id, spaces] : created_) {
      if (present.contains(id) || deleted_.contains(id)) {
        continue;
      }
      bool space_deleted = false;
      for (const std::string& space : spaces) {
        space_deleted |= deleted_.contains(space);
      }
      EXPECT_TRUE(space_deleted)
          << "gone though no one deleted it: " << id << "\n"
          << library;
    }
  }

 private:
  int Uniform(int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng_);
  }
  size_t Index(size_t n) {
    return std::uniform_int_distribution<size_t>(0, n - 1)(rng_);
  }
  bool Chance(int percent) { return Uniform(0, 99) < percent; }

  void Advance() {
    env_.FastForwardBy(base::Milliseconds(Uniform(200, 6000)));
    env_.RunUntilIdle();
  }

  std::u16string Name() {
    static const char16_t* const kNames[] = {u"Work", u"Home", u"Ideas",
                                             u"Café", u"读书", u"A \"b\""};
    return kNames[Index(std::size(kNames))];
  }

  void Mutate(LibraryModel& model) {
    const std::vector<LibrarySpace>& spaces = model.spaces();
    if (spaces.empty()) {
      return;
    }
    const LibrarySpace& space = spaces[Index(spaces.size())];
    std::vector<const LibraryNode*> nodes;
    CollectNodes(space.nodes, nodes);
    std::vector<const LibraryNode*> folders;
    for (const LibraryNode* node : nodes) {
      if (node->is_folder()) {
        folders.push_back(node);
      }
    }
    const LibraryNode* node =
        nodes.empty() ? nullptr : nodes[Index(nodes.size())];
    const std::string space_id = space.id;
    switch (Uniform(0, 11)) {
      case 0: {
        if (spaces.size() < 5) {
          const std::string id = model.CreateSpace(Name(), "Default", "", "");
          created_[id].insert(id);
        }
        break;
      }
      case 1:
      case 2:
      case 3: {
        const std::string parent = !folders.empty() && Chance(50)
                                       ? folders[Index(folders.size())]->id
                                       : std::string();
        const std::string id = model.AddEntry(
            space_id, Name(),
            GURL("https://site" + base::NumberToString(Uniform(0, 999)) +
                 ".example/"),
            parent, Uniform(-1, 3));
        if (!id.empty()) {
          created_[id].insert(space_id);
        }
        break;
      }
      case 4: {
        const std::string id =
            model.AddFolder(space_id, Name(), std::string(), Uniform(-1, 3));
        created_[id].insert(space_id);
        break;
      }
      case 5:
        model.RenameSpace(space_id, Name());
        break;
      case 6:
        if (node) {
          model.RenameNode(node->id, Name());
        }
        break;
      case 7:
        if (node) {
          const std::string parent = !folders.empty() && Chance(60)
                                         ? folders[Index(folders.size())]->id
                                         : std::string();
          model.MoveNode(node->id, parent, Uniform(-1, 4));
        }
        break;
      case 8:
        if (node && spaces.size() > 1) {
          const std::string target = spaces[Index(spaces.size())].id;
          std::set<std::string> moved;
          CollectSubtree(*node, moved);
          if (model.MoveNodeToSpace(node->id, target)) {
            for (const std::string& id : moved) {
              created_[id].insert(target);
            }
          }
        }
        break;
      case 9:
        if (node && Chance(50)) {
          CollectSubtree(*node, deleted_);
          model.RemoveNode(node->id);
        }
        break;
      case 10:
        if (spaces.size() > 1 && Chance(30)) {
          deleted_.insert(space_id);
          for (const LibraryNode& top : space.nodes) {
            CollectSubtree(top, deleted_);
          }
          model.RemoveSpace(space_id);
        }
        break;
      case 11:
        model.SetSpaceColor(space_id, Chance(50) ? "blue" : "pink");
        break;
    }
  }

  // The device appends a change; the others read its log while the last
  // line is still arriving; then the rest of the line arrives.
  void CutLastLineWhileOthersRead(SyncedDevice& device) {
    if (!device.running() || !device.model().sync_enabled()) {
      return Advance();
    }
    const base::FilePath log =
        OpLogPath(sync_folder_, device.model().device_id());
    std::string before;
    base::ReadFileToString(log, &before);
    Mutate(device.model());
    device.model().Save();
    env_.RunUntilIdle();
    std::string text;
    if (!base::ReadFileToString(log, &text) || text.size() < 4 ||
        !text.starts_with(before) || text.size() == before.size()) {
      // Nothing new is arriving.
      return;
    }
    const size_t line_start = text.rfind('\n', text.size() - 2);
    const size_t cut = line_start == std::string::npos
                           ? text.size() / 2
                           : line_start + 1 + (text.size() - line_start) / 2;
    CHECK(base::WriteFile(log, text.substr(0, cut)));
    for (auto& other : devices_) {
      if (other.get() != &device && other->running()) {
        other->model().SyncNow();
      }
    }
    env_.RunUntilIdle();
    CHECK(base::WriteFile(log, text));
  }

  // The device's log is evicted to a placeholder for a while.
  void PlaceholderForAWhile(SyncedDevice& device) {
    if (!device.running() || device.model().device_id().empty()) {
      return Advance();
    }
    const base::FilePath log =
        OpLogPath(sync_folder_, device.model().device_id());
    if (!base::PathExists(log)) {
      return Advance();
    }
    CHECK(base::Move(log, PlaceholderPath(log)));
    for (int i = Uniform(1, 3); i > 0; --i) {
      if (Chance(50)) {
        Mutate(device.model());
      }
      Advance();
    }
    if (base::PathExists(PlaceholderPath(log))) {
      // Downloaded again. Nothing may have been written in its place.
      EXPECT_FALSE(base::PathExists(log));
      CHECK(base::Move(PlaceholderPath(log), log));
    }
  }

  // Appends, renames or writes of the folder fail for a while.
  void FailingDiskForAWhile() {
    {
      ScopedFileFailureInjector injector;
      switch (Uniform(0, 3)) {
        case 0:
          injector.FailOperationsMatching(FileOperation::kAppend, "");
          break;
        case 1:
          injector.FailOperationsMatching(FileOperation::kRename,
                                          sync_folder_.value());
          break;
        case 2:
          for (int i = 0; i < 4; ++i) {
            injector.FailNthOperation(Uniform(1, 60), FileOperation::kRename);
            injector.FailNthOperation(Uniform(1, 20), FileOperation::kAppend);
          }
          break;
        case 3:
          injector.FailOperationsMatching(FileOperation::kWrite,
                                          sync_folder_.value(), ENOSPC);
          break;
      }
      for (int i = Uniform(1, 3); i > 0; --i) {
        SyncedDevice& device = *devices_[Index(devices_.size())];
        if (device.running()) {
          Mutate(device.model());
        }
        Advance();
      }
    }
  }

  // Quits the Mac and starts it again, at once or a little later.
  void Restart(SyncedDevice& device) {
    if (!device.running()) {
      device.Start();
      env_.RunUntilIdle();
      return;
    }
    device.Quit();
    env_.RunUntilIdle();
    if (Chance(60)) {
      device.Start();
      env_.RunUntilIdle();
    }
  }

  // The folder vanishes and comes back empty, at once or a little later.
  void DeleteFolder() {
    CHECK(base::DeletePathRecursively(sync_folder_));
    if (Chance(50)) {
      Advance();
    }
    if (Chance(70)) {
      CHECK(base::CreateDirectory(sync_folder_));
    }
  }

  TaskEnvironment& env_;
  std::mt19937 rng_;
  const base::FilePath sync_folder_;
  const bool folder_faults_;
  std::vector<std::unique_ptr<SyncedDevice>> devices_;
  // Every entry and folder made (its spaces over time), and every id that a
  // removal took away.
  std::map<std::string, std::set<std::string>> created_;
  std::set<std::string> deleted_;
};

class SyncReliabilityTest : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    SetRetryPauseForTesting(base::BindRepeating([](base::TimeDelta) {}));
  }
  void TearDown() override { SetRetryPauseForTesting(RetryPauseCallback()); }

  TaskEnvironment env_{TaskEnvironment::TimeSource::MOCK_TIME};
  const base::test::TestSlice slice_ =
      base::test::TestSliceFromEnvironment().value_or(base::test::TestSlice());
};

TEST_P(SyncReliabilityTest, MacsConvergeAndLoseNothing) {
  const int devices = GetParam();
  const int64_t seeds = EnvInt("HALVEX_SYNC_RELIABILITY_SEEDS", 6);
  const int64_t first = EnvInt("HALVEX_SYNC_RELIABILITY_FIRST_SEED", 1);
  ScopedLogRecorder logs;  // keeps the expected error lines out of the output
  for (int64_t seed = first; seed < first + seeds; ++seed) {
    if (!slice_.Contains(static_cast<size_t>(seed - first))) {
      continue;
    }
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    base::test::ScopedCommandLine command_line;
    if (seed % 2 == 0) {
      // Every read is a full read with compaction.
      command_line.GetProcessCommandLine()->AppendSwitchASCII(
          switches::kHalvexSyncSettleSeconds, "0");
    }
    base::ScopedTempDir root;
    ASSERT_TRUE(root.CreateUniqueTempDir());
    SyncWorld world(env_, root.GetPath(), static_cast<uint32_t>(seed), devices);
    world.Run(70);
    world.Check();
    if (HasFailure()) {
      break;
    }
  }
}

// The check for a folder that lost what was merged never fires on a folder
// that lost nothing.
TEST_P(SyncReliabilityTest, NoLossIsSeenInAWholeFolder) {
  ScopedLogRecorder logs;
  for (uint32_t seed = 100; seed < 104; ++seed) {
    if (!slice_.Contains(seed - 100)) {
      continue;
    }
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    base::ScopedTempDir root;
    ASSERT_TRUE(root.CreateUniqueTempDir());
    SyncWorld world(env_, root.GetPath(), seed, GetParam(),
                    /*folder_faults=*/false);
    world.Run(60);
    world.Check();
  }
  for (const ScopedLogRecorder::Line& line : logs.lines()) {
    EXPECT_EQ(line.message.find("the sync folder"), std::string::npos)
        << line.message;
  }
}

INSTANTIATE_TEST_SUITE_P(Devices,
                         SyncReliabilityTest,
                         testing::Values(2, 3),
                         [](const testing::TestParamInfo<int>& info) {
                           return base::NumberToString(info.param) + "Macs";
                         });

// A scripted exchange run once for every append and every rename it makes,
// with that one failing; each run must end in the same library on both Macs
// with nothing lost.
class SyncEveryStepFailsTest : public testing::Test {
 protected:
  void SetUp() override {
    SetRetryPauseForTesting(base::BindRepeating([](base::TimeDelta) {}));
  }
  void TearDown() override { SetRetryPauseForTesting(RetryPauseCallback()); }

  // Runs the exchange in a new folder; `fail` picks the operation to fail.
  // Returns how many operations of `kind` the run made.
  int RunExchange(FileOperation kind, std::optional<int> fail) {
    base::ScopedTempDir root;
    CHECK(root.CreateUniqueTempDir());
    const base::FilePath sync_folder = root.GetPath().Append("Cloud");
    CHECK(base::CreateDirectory(sync_folder));
    SyncedDevice home(root.GetPath().Append("home"), sync_folder);
    SyncedDevice office(root.GetPath().Append("office"), sync_folder);
    home.Start();
    env_.RunUntilIdle();
    env_.FastForwardBy(base::Milliseconds(2500));
    office.Start();
    env_.RunUntilIdle();

    int count = 0;
    {
      ScopedFileFailureInjector injector;
      if (fail) {
        injector.FailNthOperation(*fail, kind);
      }
      LibraryModel& a = home.model();
      LibraryModel& b = office.model();
      const std::string space = a.spaces().at(0).id;
      const std::string folder = a.AddFolder(space, u"Folder", "", -1);
      std::vector<std::string> entries;
      for (int i = 0; i < 4; ++i) {
        entries.push_back(a.AddEntry(
            space, u"Page",
            GURL("https://page" + base::NumberToString(i) + ".example/"),
            i % 2 ? folder : "", -1));
        env_.FastForwardBy(base::Seconds(2));
      }
      env_.FastForwardBy(base::Seconds(10));
      const std::string travel = b.CreateSpace(u"Travel", "Default", "", "");
      b.AddEntry(travel, u"Trains", GURL("https://trains.example/"), "", -1);
      b.RenameNode(folder, u"Renamed");
      // Long renames, enough for a compaction of the log to be worth
      // writing.
      const std::u16string padding(1500, u'x');
      for (int i = 0; i < 14; ++i) {
        a.RenameSpace(space,
                      padding + u" version " + base::NumberToString16(i));
        a.Save();
      }
      env_.FastForwardBy(base::Seconds(12));
      count = injector.operation_count(kind);
      const base::FilePath log = OpLogPath(sync_folder, a.device_id());
      compacted_ = false;
      for (const auto& op : injector.operations()) {
        compacted_ |= op.operation == FileOperation::kRename &&
                      op.target == log && op.error == 0;
      }
    }
    for (int i = 0; i < 6; ++i) {
      env_.FastForwardBy(base::Seconds(5));
    }
    EXPECT_EQ(home.Describe(), office.Describe());
    EXPECT_EQ(home.model().unconfirmed_op_count_for_testing(), 0u);
    EXPECT_EQ(office.model().unconfirmed_op_count_for_testing(), 0u);
    // The two spaces, the folder, its two entries, the two top-level ones
    // and the other Mac's entry.
    EXPECT_EQ(home.Ids().size(), 8u + home.model().profiles().size())
        << home.Describe();
    EXPECT_NE(home.Describe().find("'Renamed'"), std::string::npos);
    EXPECT_NE(home.Describe().find("version 13"), std::string::npos);
    return count;
  }

  void RunWithEachStepFailing(FileOperation kind) {
    base::test::ScopedCommandLine command_line;
    command_line.GetProcessCommandLine()->AppendSwitchASCII(
        switches::kHalvexSyncSettleSeconds, "0");
    ScopedLogRecorder logs;
    const int steps = RunExchange(kind, std::nullopt);
    ASSERT_GT(steps, 3);
    // The clean run compacted the first Mac's log.
    EXPECT_TRUE(compacted_);
    const base::test::TestSlice slice =
        base::test::TestSliceFromEnvironment().value_or(
            base::test::TestSlice());
    for (int n = 1; n <= steps && !HasFailure(); ++n) {
      if (!slice.Contains(static_cast<size_t>(n - 1))) {
        continue;
      }
      SCOPED_TRACE(n);
      RunExchange(kind, n);
    }
  }

  TaskEnvironment env_{TaskEnvironment::TimeSource::MOCK_TIME};
  bool compacted_ = false;
};

TEST_F(SyncEveryStepFailsTest, Appends) {
  RunWithEachStepFailing(FileOperation::kAppend);
}

TEST_F(SyncEveryStepFailsTest, Renames) {
  RunWithEachStepFailing(FileOperation::kRename);
}

}  // namespace
}  // namespace halvex

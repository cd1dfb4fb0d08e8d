// Convergence of the sync engine: simulated devices change their libraries
// at random, diff the changes into stamped operations, read each other's
// logs late, out of order and twice, compact their own logs, and must all end
// with the same library.
//
// HALVEX_SYNC_SEEDS sets the number of seeds (300 by default) and
// HALVEX_SYNC_FIRST_SEED the first one, for longer runs or to replay one
// failing seed: HALVEX_SYNC_SEEDS=1 HALVEX_SYNC_FIRST_SEED=<seed>.
// HALVEX_TEST_SLICE=<k>/<n> runs every n-th of those seeds, from the k-th,
// so that the seeds can run as n processes side by side.

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/strings/utf_string_conversions.h"
#include "base/test/test_slice.h"
#include "base/time/time.h"
#include "gtest/gtest.h"
#include "halvex/browser/library/library_diff.h"
#include "halvex/browser/library/op_compaction.h"
#include "halvex/browser/library/op_replay.h"
#include "halvex/browser/library/test/sync_test_util.h"
#include "url/gurl.h"

namespace halvex {
namespace {

using test::DescribeLibrary;

constexpr int64_t kSettleMs = 400;

int64_t EnvInt(const char* name, int64_t fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) {
    return fallback;
  }
  char* end = nullptr;
  const long long value = std::strtoll(text, &end, 10);
  return end && *end == '\0' ? value : fallback;
}

// The mock wall clock: the world's time plus the skew of the device acting.
int64_t g_world_ms = 0;
int64_t g_skew_ms = 0;
base::Time MockNow() {
  return base::Time::UnixEpoch() + base::Milliseconds(g_world_ms + g_skew_ms);
}

struct Device {
  std::string id;
  int64_t skew_ms = 0;
  std::vector<LibrarySpace> spaces;
  std::vector<LibraryProfile> profiles;
  std::vector<LibrarySpace> base_spaces;
  std::vector<LibraryProfile> base_profiles;
  PositionMap positions;
  std::unique_ptr<SyncClock> clock;
  // This device's log file, and every version it went through.
  std::vector<std::shared_ptr<const SyncOpList>> log_versions;
  // The version of each other device's log this device read last.
  std::map<std::string, std::shared_ptr<const SyncOpList>> read;
  int next_id = 0;
};

void CollectEntries(const std::vector<LibraryNode>& nodes,
                    std::set<std::string>& out) {
  for (const LibraryNode& node : nodes) {
    if (node.is_entry()) {
      out.insert(node.id);
    }
    CollectEntries(node.children, out);
  }
}

void CollectIds(const std::vector<LibraryNode>& nodes,
                std::vector<std::string>& out) {
  for (const LibraryNode& node : nodes) {
    out.push_back(node.id);
    CollectIds(node.children, out);
  }
}

// Every node list of a space: the top level and each folder's children.
void CollectLists(std::vector<LibraryNode>& nodes,
                  std::vector<std::vector<LibraryNode>*>& out) {
  out.push_back(&nodes);
  for (LibraryNode& node : nodes) {
    if (node.is_folder()) {
      CollectLists(node.children, out);
    }
  }
}

struct NodeRef {
  std::vector<LibraryNode>* list;
  size_t index;
};

void CollectNodes(std::vector<LibraryNode>& nodes, std::vector<NodeRef>& out) {
  for (size_t i = 0; i < nodes.size(); ++i) {
    out.push_back({&nodes, i});
    CollectNodes(nodes[i].children, out);
  }
}

// What the runs of one shard did, so that a simulation that stopped
// exercising the engine shows up as a failure instead of an easy pass.
struct Stats {
  size_t ops_made = 0;
  size_t own_ops_folded = 0;
  size_t entries_listed = 0;
  // Fields or places that more than one device wrote.
  size_t shared_fields = 0;
};

class World {
 public:
  World(uint32_t seed, Stats& stats) : rng_(seed), stats_(stats) {
    g_world_ms = 1'700'000'000'000 + static_cast<int64_t>(rng_() % 100000);
    const int count = Uniform(2, 5);
    for (int i = 0; i < count; ++i) {
      auto device = std::make_unique<Device>();
      device->id = "dv_" + std::string(1, static_cast<char>('a' + i)) +
                   std::to_string(Uniform(0, 99));
      device->skew_ms = Uniform(-1500, 1500);
      device->clock = std::make_unique<SyncClock>(device->id);
      device->log_versions.push_back(std::make_shared<const SyncOpList>());
      devices_.push_back(std::move(device));
    }
  }

  void Run() {
    const int steps = Uniform(30, 110);
    for (int step = 0; step < steps && !testing::Test::HasFatalFailure();
         ++step) {
      g_world_ms += Uniform(0, 3) == 0 ? 0 : Uniform(1, 120);
      Device& device = *devices_[Index(devices_.size())];
      const int action = Uniform(0, 9);
      if (action < 5) {
        const int mutations = Uniform(1, 3);
        for (int i = 0; i < mutations; ++i) {
          Mutate(device);
        }
        Save(device);
      } else if (action < 9) {
        Read(device, /*latest=*/false);
      } else {
        Compact(device);
      }
    }
    Settle();
  }

 private:
  int Uniform(int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng_);
  }
  // A random index below `n` (n > 0), and a random insertion point up to n.
  size_t Index(size_t n) {
    return std::uniform_int_distribution<size_t>(0, n - 1)(rng_);
  }
  size_t UpTo(size_t n) {
    return std::uniform_int_distribution<size_t>(0, n)(rng_);
  }
  bool Chance(int percent) { return Uniform(0, 99) < percent; }

  void Act(const Device& device) { g_skew_ms = device.skew_ms; }

  std::string NewId(Device& device, const char* prefix) {
    return prefix + device.id + "_" + std::to_string(device.next_id++);
  }

  std::string RandomName() {
    static const char* const kNames[] = {"Work", "Home", "Ideas",           "",
                                         "Café", "读书", "A \"quoted\" one"};
    return kNames[Index(std::size(kNames))];
  }

  std::string RandomColor() {
    static const char* const kColors[] = {
        "red", "amber", "green", "teal", "cyan", "blue", "violet", "pink", ""};
    return kColors[Index(std::size(kColors))];
  }

  void Mutate(Device& d) {
    // Adding is the most common change, so that libraries grow.
    int kind = Uniform(0, 15);
    if (kind >= 14) {
      kind = 4;
    }
    std::vector<NodeRef> nodes;
    for (LibrarySpace& space : d.spaces) {
      CollectNodes(space.nodes, nodes);
    }
    if (d.spaces.empty() || kind == 0) {
      LibrarySpace space;
      space.id = NewId(d, "sp_");
      space.name = base::UTF8ToUTF16(RandomName());
      space.color = RandomColor();
      space.icon = Chance(50) ? "star" : "";
      if (!d.profiles.empty() && Chance(50)) {
        space.profile_ref = d.profiles[Index(d.profiles.size())].id;
      }
      d.spaces.insert(d.spaces.begin() + UpTo(d.spaces.size()),
                      std::move(space));
      return;
    }
    LibrarySpace& space = d.spaces[Index(d.spaces.size())];
    switch (kind) {
      case 1: {  // Edit a space.
        const int field = Uniform(0, 3);
        if (field == 0) {
          space.name = base::UTF8ToUTF16(RandomName());
        } else if (field == 1) {
          space.color = RandomColor();
        } else if (field == 2) {
          space.icon = Chance(50) ? "moon" : "";
        } else {
          space.profile_ref =
              d.profiles.empty() ? "" : d.profiles[Index(d.profiles.size())].id;
        }
        return;
      }
      case 2: {  // Delete a space, rarely.
        if (!Chance(30)) {
          return;
        }
        CollectEntries(space.nodes, deleted_entries_);
        d.spaces.erase(d.spaces.begin() + (&space - d.spaces.data()));
        return;
      }
      case 3: {  // Reorder the spaces.
        const size_t from = &space - d.spaces.data();
        LibrarySpace moved = std::move(d.spaces[from]);
        d.spaces.erase(d.spaces.begin() + from);
        d.spaces.insert(d.spaces.begin() + UpTo(d.spaces.size()),
                        std::move(moved));
        return;
      }
      case 4:
      case 5:
      case 6: {  // Add an entry or a folder.
        std::vector<std::vector<LibraryNode>*> lists;
        CollectLists(space.nodes, lists);
        std::vector<LibraryNode>& list = *lists[Index(lists.size())];
        LibraryNode node;
        node.kind =
            Chance(25) ? LibraryNodeKind::kFolder : LibraryNodeKind::kEntry;
        node.id = NewId(d, node.is_folder() ? "fd_" : "en_");
        node.title = base::UTF8ToUTF16(RandomName());
        node.created_at = "2026-01-02T03:04:05.006Z";
        if (node.is_entry()) {
          node.url =
              GURL("https://e" + std::to_string(Uniform(0, 50)) + ".example/");
          created_entries_.insert(node.id);
        }
        list.insert(list.begin() + UpTo(list.size()), std::move(node));
        return;
      }
      default:
        break;
    }
    if (kind >= 11) {
      MutateProfiles(d, kind);
      return;
    }
    if (nodes.empty()) {
      return;
    }
    NodeRef ref = nodes[Index(nodes.size())];
    LibraryNode& node = (*ref.list)[ref.index];
    switch (kind) {
      case 7:  // Edit a node.
        if (node.is_entry() && Chance(50)) {
          node.url =
              GURL("https://e" + std::to_string(Uniform(0, 50)) + ".example/");
        } else {
          node.title = base::UTF8ToUTF16(RandomName());
        }
        return;
      case 8:
      case 9: {  // Move a node anywhere in any space.
        LibraryNode moved = std::move(node);
        ref.list->erase(ref.list->begin() + ref.index);
        LibrarySpace& target = d.spaces[Index(d.spaces.size())];
        std::vector<std::vector<LibraryNode>*> lists;
        CollectLists(target.nodes, lists);
        std::vector<LibraryNode>& list = *lists[Index(lists.size())];
        list.insert(list.begin() + UpTo(list.size()), std::move(moved));
        return;
      }
      case 10: {  // Delete a node with its subtree.
        std::set<std::string> entries;
        CollectEntries({node}, entries);
        deleted_entries_.insert(entries.begin(), entries.end());
        ref.list->erase(ref.list->begin() + ref.index);
        return;
      }
      default:
        return;
    }
  }

  void MutateProfiles(Device& d, int kind) {
    if (kind == 11 || d.profiles.empty()) {
      d.profiles.push_back(
          LibraryProfile{NewId(d, "pf_"), base::UTF8ToUTF16(RandomName())});
      return;
    }
    const size_t index = Index(d.profiles.size());
    if (kind == 12) {
      d.profiles[index].name = base::UTF8ToUTF16(RandomName());
    } else if (Chance(40)) {
      d.profiles.erase(d.profiles.begin() + index);
    }
  }

  void Save(Device& d) {
    Act(d);
    SyncOpList ops = DiffLibraryToOps(d.base_spaces, d.base_profiles, d.spaces,
                                      d.profiles, d.positions, *d.clock);
    d.base_spaces = d.spaces;
    d.base_profiles = d.profiles;
    if (ops.empty()) {
      return;
    }
    stats_.ops_made += ops.size();
    for (const SyncOp& op : ops) {
      all_ops_.push_back(op.Clone());
    }
    SyncOpList log = CloneOps(*d.log_versions.back());
    for (SyncOp& op : ops) {
      log.push_back(std::move(op));
    }
    d.log_versions.push_back(
        std::make_shared<const SyncOpList>(std::move(log)));
  }

  // Everything `d` knows: its own log and the versions of the others it read.
  SyncOpList KnownOps(const Device& d) {
    SyncOpList ops = CloneOps(*d.log_versions.back());
    for (const auto& [id, log] : d.read) {
      for (const SyncOp& op : *log) {
        ops.push_back(op.Clone());
      }
    }
    return ops;
  }

  void Read(Device& d, bool latest) {
    Act(d);
    for (const auto& other : devices_) {
      if (other.get() == &d) {
        continue;
      }
      const auto& versions = other->log_versions;
      if (latest) {
        d.read[other->id] = versions.back();
      } else if (Chance(60)) {
        // Some reads see a log late: an older version of it.
        d.read[other->id] =
            Chance(60) ? versions.back() : versions[Index(versions.size())];
      }
    }
    SyncOpList ops = KnownOps(d);
    if (!latest && Chance(25) && !ops.empty()) {
      // The same operations read twice.
      const size_t count = 1 + Index(ops.size());
      for (size_t i = 0; i < count; ++i) {
        ops.push_back(ops[Index(ops.size())].Clone());
      }
    }
    if (Chance(50)) {
      std::shuffle(ops.begin(), ops.end(), rng_);
    }
    d.clock->Observe(MaxOpTime(ops));
    ReplayResult result = ReplayOps(ops, d.positions);
    CheckEachEntryOnce(result.spaces);
    d.spaces = std::move(result.spaces);
    d.profiles = std::move(result.profiles);
    d.base_spaces = d.spaces;
    d.base_profiles = d.profiles;
  }

  void Compact(Device& d) {
    Act(d);
    const SyncOpList known = KnownOps(d);
    const int64_t now =
        (base::Time::Now() - base::Time::UnixEpoch()).InMilliseconds();
    SyncOpList kept = CompactOps(known, d.id, now - kSettleMs);
    stats_.own_ops_folded += d.log_versions.back()->size() - kept.size();
    d.log_versions.push_back(
        std::make_shared<const SyncOpList>(std::move(kept)));
  }

  void CheckEachEntryOnce(const std::vector<LibrarySpace>& spaces) {
    std::vector<std::string> ids;
    for (const LibrarySpace& space : spaces) {
      CollectIds(space.nodes, ids);
    }
    std::set<std::string> unique(ids.begin(), ids.end());
    ASSERT_EQ(unique.size(), ids.size()) << "a node is listed twice";
  }

  // Every device reads every latest log until no save emits anything more;
  // then all libraries must agree.
  void Settle() {
    for (int round = 0; round < 4; ++round) {
      for (auto& device : devices_) {
        Read(*device, /*latest=*/true);
      }
      const size_t before = all_ops_.size();
      for (auto& device : devices_) {
        Save(*device);
      }
      if (all_ops_.size() == before) {
        break;
      }
      ASSERT_LT(round, 3) << "saves keep emitting operations";
    }
    for (auto& device : devices_) {
      Read(*device, /*latest=*/true);
    }

    const Device& first = *devices_.front();
    const std::string expected = DescribeLibrary(first.spaces, first.profiles);
    for (const auto& device : devices_) {
      EXPECT_EQ(DescribeLibrary(device->spaces, device->profiles), expected)
          << device->id;
      EXPECT_EQ(device->spaces, first.spaces);
      EXPECT_EQ(device->positions, first.positions);
    }

    // The same operations in any order give the same library.
    const SyncOpList final_ops = KnownOps(first);
    for (int i = 0; i < 3; ++i) {
      SyncOpList shuffled = CloneOps(final_ops);
      std::shuffle(shuffled.begin(), shuffled.end(), rng_);
      PositionMap positions;
      ReplayResult result = ReplayOps(shuffled, positions);
      EXPECT_EQ(result.spaces, first.spaces);
      EXPECT_EQ(result.profiles, first.profiles);
      EXPECT_EQ(positions, first.positions);
    }

    // Compaction changed nothing: every operation ever made replays to the
    // same library as the compacted logs.
    SyncOpList everything = CloneOps(all_ops_);
    PositionMap full_positions;
    ReplayResult full = ReplayOps(everything, full_positions);
    EXPECT_EQ(DescribeLibrary(full.spaces, full.profiles), expected);
    EXPECT_EQ(full_positions, first.positions);

    CheckNoEntryLost(first.spaces);
  }

  // An entry no device deleted is listed, unless the space it was last
  // placed in was deleted (a space tombstone covers everything in it); a
  // deleted entry is never listed again.
  void CheckNoEntryLost(const std::vector<LibrarySpace>& spaces) {
    std::set<std::string> listed;
    for (const LibrarySpace& space : spaces) {
      CollectEntries(space.nodes, listed);
    }
    std::set<std::string> deleted_spaces;
    std::map<std::string, std::pair<OpStamp, std::string>> last_place;
    for (const SyncOp& op : all_ops_) {
      const std::string& name = *op.FindString(kOpKey);
      const std::string& id = *op.FindString(kOpIdKey);
      if (name == kOpSpaceDel) {
        deleted_spaces.insert(id);
      } else if (name == kOpPlace) {
        const OpStamp stamp = ParseOpStamp(op);
        auto [it, inserted] = last_place.try_emplace(id, stamp, "");
        if (inserted || it->second.first < stamp) {
          it->second = {stamp, *op.FindString(kOpSpaceKey)};
        }
      }
    }
    stats_.entries_listed += listed.size();
    std::map<std::string, std::set<std::string>> writers;
    for (const SyncOp& op : all_ops_) {
      const std::string slot =
          *op.FindString(kOpKey) + "\n" + *op.FindString(kOpIdKey);
      const std::string device = ParseOpStamp(op).device_id;
      if (const base::DictValue* set = op.FindDict(kOpSetKey)) {
        for (const auto [field, unused] : *set) {
          writers[slot + "\n" + field].insert(device);
        }
      } else {
        writers[slot].insert(device);
      }
    }
    for (const auto& [slot, devices] : writers) {
      stats_.shared_fields += devices.size() > 1;
    }
    for (const std::string& id : created_entries_) {
      if (deleted_entries_.contains(id)) {
        EXPECT_FALSE(listed.contains(id)) << id << " came back";
        continue;
      }
      auto place = last_place.find(id);
      ASSERT_NE(place, last_place.end()) << id << " was never placed";
      if (deleted_spaces.contains(place->second.second)) {
        continue;
      }
      EXPECT_TRUE(listed.contains(id)) << id << " was lost";
    }
  }

  std::mt19937 rng_;
  Stats& stats_;
  std::vector<std::unique_ptr<Device>> devices_;
  SyncOpList all_ops_;
  std::set<std::string> created_entries_;
  std::set<std::string> deleted_entries_;
};

class SyncConvergenceTest : public testing::Test {
 protected:
  SyncConvergenceTest() : overrides_(&MockNow, nullptr) {}
  base::subtle::ScopedTimeClockOverrides overrides_;
};

TEST_F(SyncConvergenceTest, DevicesAgree) {
  const int64_t seeds = EnvInt("HALVEX_SYNC_SEEDS", 300);
  const int64_t first_seed = EnvInt("HALVEX_SYNC_FIRST_SEED", 1);
  const base::test::TestSlice slice =
      base::test::TestSliceFromEnvironment().value_or(base::test::TestSlice());
  Stats stats;
  size_t runs = 0;
  for (int64_t seed = first_seed; seed < first_seed + seeds; ++seed) {
    if (!slice.Contains(static_cast<size_t>(seed - first_seed))) {
      continue;
    }
    SCOPED_TRACE("seed " + std::to_string(seed));
    World world(static_cast<uint32_t>(seed), stats);
    world.Run();
    if (HasFailure()) {
      break;
    }
    ++runs;
  }
  if (runs >= 10) {
    EXPECT_GT(stats.ops_made, 50 * runs);
    EXPECT_GT(stats.own_ops_folded, 0u);
    EXPECT_GT(stats.entries_listed, runs);
    EXPECT_GT(stats.shared_fields, 0u);
  }
}

}  // namespace
}  // namespace halvex

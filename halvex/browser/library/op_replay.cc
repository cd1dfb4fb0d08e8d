#include "halvex/browser/library/op_replay.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <numeric>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "base/strings/utf_string_conversions.h"
#include "url/gurl.h"

namespace halvex {

namespace {

// Folders nest at most this deep in a replayed library (the top level is
// depth 1). A log can place folders inside each other without bound, and a
// tree that deep could neither be walked recursively nor written to the
// library file; deeper nodes start again at the top level of their space.
constexpr size_t kMaxReplayedNodeDepth = 64;

// No node: the top level, or an index not yet set.
constexpr uint32_t kNoIndex = std::numeric_limits<uint32_t>::max();

// An operation with its stamp parsed: the device as its rank among the
// devices of the replay in bytewise order, so that stamps compare as
// numbers in the order of OpStamp.
struct StampedOp {
  const SyncOp* op = nullptr;
  int64_t time = 0;
  int64_t sequence = 0;
  uint32_t device = 0;
};

bool StampLess(const StampedOp& a, const StampedOp& b) {
  if (a.time != b.time) {
    return a.time < b.time;
  }
  if (a.device != b.device) {
    return a.device < b.device;
  }
  return a.sequence < b.sequence;
}

// The operations with their stamps, sorted by stamp and keeping the given
// order of equal stamps. Logs are read one after another and each is in
// stamp order already, so the sorted runs of the input are merged: the cost
// grows with the number of operations times the logarithm of the number of
// runs.
std::vector<StampedOp> SortByStamp(const std::vector<const SyncOp*>& ops) {
  std::vector<StampedOp> stamped;
  stamped.reserve(ops.size());
  std::unordered_map<std::string_view, uint32_t> device_numbers;
  std::vector<std::string_view> devices;
  for (const SyncOp* op : ops) {
    StampedOp entry;
    entry.op = op;
    std::string_view device;
    const base::ListValue* c = op->FindList(kOpStampKey);
    if (c && c->size() == 3) {
      entry.time = StampNumberToInt64((*c)[0]);
      if (const std::string* id = (*c)[1].GetIfString()) {
        device = *id;
      }
      entry.sequence = std::max<int64_t>(0, StampNumberToInt64((*c)[2]));
    }
    auto [it, inserted] = device_numbers.try_emplace(
        device, static_cast<uint32_t>(devices.size()));
    if (inserted) {
      devices.push_back(device);
    }
    entry.device = it->second;
    stamped.push_back(entry);
  }
  std::vector<uint32_t> by_name(devices.size());
  std::iota(by_name.begin(), by_name.end(), uint32_t{0});
  std::sort(by_name.begin(), by_name.end(), [&devices](uint32_t a, uint32_t b) {
    return devices[a] < devices[b];
  });
  std::vector<uint32_t> rank(devices.size());
  for (uint32_t i = 0; i < by_name.size(); ++i) {
    rank[by_name[i]] = i;
  }
  for (StampedOp& entry : stamped) {
    entry.device = rank[entry.device];
  }

  // Bottom-up merge of the runs; std::merge takes from the first range on
  // ties, which keeps the sort stable.
  std::vector<size_t> runs = {0};
  for (size_t i = 1; i < stamped.size(); ++i) {
    if (StampLess(stamped[i], stamped[i - 1])) {
      runs.push_back(i);
    }
  }
  std::vector<StampedOp> buffer(stamped.size());
  while (runs.size() > 1) {
    std::vector<size_t> merged_runs;
    for (size_t r = 0; r < runs.size(); r += 2) {
      const size_t begin = runs[r];
      const size_t middle = r + 1 < runs.size() ? runs[r + 1] : stamped.size();
      const size_t end = r + 2 < runs.size() ? runs[r + 2] : stamped.size();
      std::merge(stamped.begin() + begin, stamped.begin() + middle,
                 stamped.begin() + middle, stamped.begin() + end,
                 buffer.begin() + begin, StampLess);
      merged_runs.push_back(begin);
    }
    stamped.swap(buffer);
    runs = std::move(merged_runs);
  }
  return stamped;
}

// The latest value written to each field of an entity that the replay
// reads; null where none was.
struct ReplayFields {
  // Any field at all was written (an entity without is not listed).
  bool any = false;
  const base::Value* values[4] = {};

  // `keys` names the four fields kept, in the order of `values`.
  void Merge(const base::DictValue* set, const std::string_view (&keys)[4]) {
    if (!set) {
      return;
    }
    for (const auto [key, value] : *set) {
      any = true;
      for (size_t i = 0; i < 4; ++i) {
        if (key == keys[i]) {
          values[i] = &value;
          break;
        }
      }
    }
  }

  const std::string* String(size_t i) const {
    return values[i] ? values[i]->GetIfString() : nullptr;
  }
};

constexpr std::string_view kNodeFieldKeys[4] = {"type", "title", "created_at",
                                                "url"};
enum NodeField : size_t { kType, kTitle, kCreatedAt, kUrl };
constexpr std::string_view kSpaceFieldKeys[4] = {"name", "icon", "color",
                                                 "profile"};
enum SpaceField : size_t { kName, kIcon, kColor, kProfileRef };

struct NodeState {
  const std::string* id = nullptr;
  ReplayFields fields;
  // Set by the last applied "place"; the parent is empty for the top level.
  const std::string* space_id = nullptr;
  const std::string* parent_id = nullptr;
  const std::string* position = nullptr;
  const StampedOp* place_stamp = nullptr;
  bool deleted = false;

  bool placed() const { return place_stamp != nullptr; }
  bool is_folder() const {
    const std::string* type = fields.String(kType);
    return type && *type == "folder";
  }
};

struct SpaceState {
  const std::string* id = nullptr;
  ReplayFields fields;
  const std::string* position = nullptr;
  bool deleted = false;
};

struct ProfileState {
  const std::string* id = nullptr;
  const std::string* name = nullptr;
  bool deleted = false;
};

const std::string& Text(const std::string* text) {
  static const std::string kEmpty;
  return text ? *text : kEmpty;
}

// The first eight bytes of `text` as a big-endian number, zeros past its
// end: numbers in the order of the texts, equal when the first eight bytes
// are.
uint64_t OrderPrefix(std::string_view text) {
  uint64_t prefix = 0;
  for (size_t i = 0; i < 8; ++i) {
    prefix = (prefix << 8) |
             (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
  }
  return prefix;
}

// Sorts indices of node states by id, bytewise.
void SortByIds(std::vector<uint32_t>& list,
               const std::vector<NodeState>& nodes) {
  std::vector<std::pair<uint64_t, uint32_t>> keyed;
  keyed.reserve(list.size());
  for (uint32_t index : list) {
    keyed.emplace_back(OrderPrefix(*nodes[index].id), index);
  }
  std::sort(keyed.begin(), keyed.end(), [&nodes](const auto& a, const auto& b) {
    if (a.first != b.first) {
      return a.first < b.first;
    }
    return *nodes[a.second].id < *nodes[b.second].id;
  });
  for (size_t i = 0; i < keyed.size(); ++i) {
    list[i] = keyed[i].second;
  }
}

// Entity id -> index into a list of states, the state made on first use.
template <typename State>
class StateTable {
 public:
  explicit StateTable(size_t expected) { index_.reserve(expected); }

  State& Get(const std::string& id) {
    auto [it, inserted] =
        index_.try_emplace(id, static_cast<uint32_t>(states_.size()));
    if (inserted) {
      states_.emplace_back().id = &id;
    }
    return states_[it->second];
  }
  uint32_t Find(std::string_view id) const {
    auto it = index_.find(id);
    return it == index_.end() ? kNoIndex : it->second;
  }
  std::vector<State>& states() { return states_; }

 private:
  std::unordered_map<std::string_view, uint32_t> index_;
  std::vector<State> states_;
};

// The live nodes' tree as indices into the node states: each live node's
// parent (kNoIndex at the top level).
class ReplayTree {
 public:
  ReplayTree(std::vector<NodeState>& nodes, std::vector<uint32_t> live)
      : nodes_(nodes),
        live_(std::move(live)),
        parent_(nodes.size(), kNoIndex),
        is_live_(nodes.size(), false) {
    for (uint32_t i : live_) {
      is_live_[i] = true;
    }
  }

  // Live nodes in id order.
  const std::vector<uint32_t>& live() const { return live_; }
  uint32_t parent(uint32_t node) const { return parent_[node]; }

  // Each node's parent as placed, or the top level when the parent is not a
  // live folder of the same space.
  void LinkParents(const StateTable<NodeState>& table) {
    for (uint32_t i : live_) {
      const NodeState& node = nodes_[i];
      if (node.parent_id->empty()) {
        continue;
      }
      const uint32_t parent = table.Find(*node.parent_id);
      if (parent == kNoIndex || !is_live_[parent]) {
        continue;
      }
      if (*nodes_[parent].space_id == *node.space_id &&
          nodes_[parent].is_folder()) {
        parent_[i] = parent;
      }
    }
  }

  // Breaks every parent cycle: on each cycle the node whose last "place" is
  // latest moves to the top level (the first of equal stamps on the walk
  // up). Walks start from each node in id order and remember the nodes known
  // to reach the top level, so the pass stays linear for acyclic trees.
  void BreakCycles() {
    std::vector<bool> reaches_top(nodes_.size(), false);
    std::vector<uint32_t> index_in_path(nodes_.size(), kNoIndex);
    std::vector<uint32_t> path;
    for (uint32_t start : live_) {
      while (true) {
        for (uint32_t node : path) {
          index_in_path[node] = kNoIndex;
        }
        path.clear();
        uint32_t current = start;
        bool broke_cycle = false;
        while (!reaches_top[current]) {
          if (index_in_path[current] != kNoIndex) {
            size_t chosen = index_in_path[current];
            for (size_t i = chosen + 1; i < path.size(); ++i) {
              if (StampLess(*nodes_[path[chosen]].place_stamp,
                            *nodes_[path[i]].place_stamp)) {
                chosen = i;
              }
            }
            parent_[path[chosen]] = kNoIndex;
            broke_cycle = true;
            break;
          }
          index_in_path[current] = static_cast<uint32_t>(path.size());
          path.push_back(current);
          if (parent_[current] == kNoIndex) {
            break;
          }
          current = parent_[current];
        }
        if (broke_cycle) {
          continue;
        }
        for (uint32_t node : path) {
          reaches_top[node] = true;
          index_in_path[node] = kNoIndex;
        }
        path.clear();
        break;
      }
    }
  }

  // Moves to the top level every node at a depth of kMaxReplayedNodeDepth *
  // k + 1 (k >= 1), so that no node ends deeper than kMaxReplayedNodeDepth.
  // The tree must be free of cycles.
  void LimitDepth() {
    std::vector<uint32_t> depth(nodes_.size(), 0);
    std::vector<uint32_t> chain;
    for (uint32_t start : live_) {
      chain.clear();
      uint32_t current = start;
      uint32_t known = 0;
      while (true) {
        if (depth[current] != 0) {
          known = depth[current];
          break;
        }
        chain.push_back(current);
        if (parent_[current] == kNoIndex) {
          break;
        }
        current = parent_[current];
      }
      for (size_t i = chain.size(); i-- > 0;) {
        depth[chain[i]] = ++known;
      }
    }
    for (uint32_t i : live_) {
      if (depth[i] > 1 && (depth[i] - 1) % kMaxReplayedNodeDepth == 0) {
        parent_[i] = kNoIndex;
      }
    }
  }

 private:
  std::vector<NodeState>& nodes_;
  const std::vector<uint32_t> live_;
  std::vector<uint32_t> parent_;
  std::vector<bool> is_live_;
};

// Builds the node records of sibling lists of node indices.
class ReplayedNodeBuilder {
 public:
  ReplayedNodeBuilder(const std::vector<NodeState>& nodes,
                      const std::vector<std::vector<uint32_t>>& children)
      : nodes_(nodes), children_(children) {}

  // The nodes of `list`, folders filled in recursively. Entries without a
  // valid URL are left out.
  std::vector<LibraryNode> Build(const std::vector<uint32_t>& list) const {
    std::vector<LibraryNode> result;
    result.reserve(list.size());
    for (uint32_t index : list) {
      const NodeState& state = nodes_[index];
      LibraryNode node;
      node.id = *state.id;
      node.kind = state.is_folder() ? LibraryNodeKind::kFolder
                                    : LibraryNodeKind::kEntry;
      if (const std::string* title = state.fields.String(kTitle)) {
        node.title = base::UTF8ToUTF16(*title);
      }
      if (const std::string* created_at = state.fields.String(kCreatedAt)) {
        node.created_at = *created_at;
      }
      if (node.is_folder()) {
        node.children = Build(children_[index]);
        result.push_back(std::move(node));
        continue;
      }
      node.url = GURL(Text(state.fields.String(kUrl)));
      if (node.url.is_valid()) {
        result.push_back(std::move(node));
      }
    }
    return result;
  }

 private:
  const std::vector<NodeState>& nodes_;
  const std::vector<std::vector<uint32_t>>& children_;
};

}  // namespace

ReplayResult::ReplayResult() = default;
ReplayResult::ReplayResult(ReplayResult&&) noexcept = default;
ReplayResult& ReplayResult::operator=(ReplayResult&&) noexcept = default;
ReplayResult::~ReplayResult() = default;

void MergeDictInto(base::DictValue& target, const base::DictValue* source) {
  if (!source) {
    return;
  }
  for (const auto [key, value] : *source) {
    target.Set(key, value.Clone());
  }
}

int PositionIdCompare(const std::string& key_a,
                      const std::string& id_a,
                      const std::string& key_b,
                      const std::string& id_b) {
  if (const int order = key_a.compare(key_b); order != 0) {
    return order < 0 ? -1 : 1;
  }
  const int order = id_a.compare(id_b);
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

ReplayResult ReplayOps(const SyncOpList& ops, PositionMap& positions) {
  std::vector<const SyncOp*> pointers;
  pointers.reserve(ops.size());
  for (const SyncOp& op : ops) {
    pointers.push_back(&op);
  }
  return ReplayOpPointers(pointers, positions);
}

ReplayResult ReplayOpPointers(const std::vector<const SyncOp*>& ops,
                              PositionMap& positions) {
  const std::vector<StampedOp> sorted = SortByStamp(ops);

  StateTable<NodeState> node_table(ops.size() / 2);
  StateTable<SpaceState> space_table(16);
  StateTable<ProfileState> profile_table(16);

  for (const StampedOp& stamped : sorted) {
    const SyncOp& op = *stamped.op;
    const std::string* name = op.FindString(kOpKey);
    const std::string* id = op.FindString(kOpIdKey);
    if (!name || !id || id->empty()) {
      continue;
    }
    if (*name == kOpNode) {
      NodeState& state = node_table.Get(*id);
      if (!state.deleted) {
        state.fields.Merge(op.FindDict(kOpSetKey), kNodeFieldKeys);
      }
    } else if (*name == kOpPlace) {
      NodeState& state = node_table.Get(*id);
      const std::string* space = op.FindString(kOpSpaceKey);
      const std::string* parent = op.FindString(kOpParentKey);
      const std::string* pos = op.FindString(kOpPosKey);
      if (!space || !parent || !pos || state.deleted) {
        continue;
      }
      state.space_id = space;
      state.parent_id = parent;
      state.position = pos;
      state.place_stamp = &stamped;
    } else if (*name == kOpDel) {
      node_table.Get(*id).deleted = true;
    } else if (*name == kOpSpace) {
      SpaceState& state = space_table.Get(*id);
      if (!state.deleted) {
        state.fields.Merge(op.FindDict(kOpSetKey), kSpaceFieldKeys);
      }
    } else if (*name == kOpSpacePos) {
      if (const std::string* pos = op.FindString(kOpPosKey)) {
        space_table.Get(*id).position = pos;
      }
    } else if (*name == kOpSpaceDel) {
      space_table.Get(*id).deleted = true;
    } else if (*name == kOpProfile) {
      ProfileState& state = profile_table.Get(*id);
      if (const base::DictValue* set = op.FindDict(kOpSetKey)) {
        if (const std::string* profile_name = set->FindString("name")) {
          state.name = profile_name;
        }
      }
    } else if (*name == kOpProfileDel) {
      profile_table.Get(*id).deleted = true;
    }
  }

  positions.clear();
  ReplayResult result;

  // Profiles in the order they first appear.
  for (const ProfileState& state : profile_table.states()) {
    if (!state.deleted) {
      result.profiles.push_back(
          LibraryProfile{*state.id, base::UTF8ToUTF16(Text(state.name))});
    }
  }

  std::vector<const SpaceState*> listed_spaces;
  for (const SpaceState& state : space_table.states()) {
    if (!state.deleted && state.fields.any) {
      listed_spaces.push_back(&state);
    }
  }
  std::sort(listed_spaces.begin(), listed_spaces.end(),
            [](const SpaceState* a, const SpaceState* b) {
              return PositionIdCompare(Text(a->position), *a->id,
                                       Text(b->position), *b->id) < 0;
            });

  // Live nodes, in id order; then orphans, cycles and depth repaired.
  std::vector<NodeState>& nodes = node_table.states();
  std::vector<uint32_t> live;
  for (uint32_t i = 0; i < nodes.size(); ++i) {
    const NodeState& state = nodes[i];
    if (state.deleted || !state.placed() || !state.fields.any) {
      continue;
    }
    const uint32_t space = space_table.Find(*state.space_id);
    if (space == kNoIndex || space_table.states()[space].deleted) {
      continue;
    }
    live.push_back(i);
  }
  SortByIds(live, nodes);
  ReplayTree tree(nodes, std::move(live));
  tree.LinkParents(node_table);
  tree.BreakCycles();
  tree.LimitDepth();

  // Sibling lists: each folder's children, and each space's top level. Ids
  // come in ascending order, so each position goes in at the end of the
  // (cleared) position map.
  std::vector<std::vector<uint32_t>> children(nodes.size());
  std::unordered_map<std::string_view, std::vector<uint32_t>> top_levels;
  for (uint32_t i : tree.live()) {
    const uint32_t parent = tree.parent(i);
    (parent == kNoIndex ? top_levels[*nodes[i].space_id] : children[parent])
        .push_back(i);
    positions.emplace_hint(positions.end(), *nodes[i].id, *nodes[i].position);
  }
  auto sort_siblings = [&nodes](std::vector<uint32_t>& list) {
    std::sort(list.begin(), list.end(), [&nodes](uint32_t a, uint32_t b) {
      return PositionIdCompare(*nodes[a].position, *nodes[a].id,
                               *nodes[b].position, *nodes[b].id) < 0;
    });
  };
  for (std::vector<uint32_t>& list : children) {
    sort_siblings(list);
  }
  for (auto& [space, list] : top_levels) {
    sort_siblings(list);
  }

  const ReplayedNodeBuilder builder(nodes, children);
  for (const SpaceState* state : listed_spaces) {
    LibrarySpace space;
    space.id = *state->id;
    if (const std::string* name = state->fields.String(kName)) {
      space.name = base::UTF8ToUTF16(*name);
    }
    if (const std::string* icon = state->fields.String(kIcon)) {
      space.icon = *icon;
    }
    if (const std::string* color = state->fields.String(kColor);
        color && IsValidSpaceColor(*color)) {
      space.color = *color;
    }
    if (const std::string* profile = state->fields.String(kProfileRef)) {
      space.profile_ref = *profile;
    }
    if (auto top = top_levels.find(space.id); top != top_levels.end()) {
      space.nodes = builder.Build(top->second);
    }
    positions[space.id] = Text(state->position);
    result.spaces.push_back(std::move(space));
  }
  return result;
}

}  // namespace halvex

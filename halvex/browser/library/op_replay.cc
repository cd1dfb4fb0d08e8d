#include "halvex/browser/library/op_replay.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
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

// The operations the replay applies, by name.
enum class OpKind : uint8_t {
  kNone,
  kNode,
  kPlace,
  kDel,
  kSpace,
  kSpacePos,
  kSpaceDel,
  kProfile,
  kProfileDel,
};

OpKind KindOfOp(const std::string& name) {
  static constexpr std::pair<std::string_view, OpKind> kKinds[] = {
      {kOpNode, OpKind::kNode},         {kOpPlace, OpKind::kPlace},
      {kOpDel, OpKind::kDel},           {kOpSpace, OpKind::kSpace},
      {kOpSpacePos, OpKind::kSpacePos}, {kOpSpaceDel, OpKind::kSpaceDel},
      {kOpProfile, OpKind::kProfile},   {kOpProfileDel, OpKind::kProfileDel},
  };
  for (const auto& [known, kind] : kKinds) {
    if (name == known) {
      return kind;
    }
  }
  return OpKind::kNone;
}

bool IsNodeOp(OpKind kind) {
  return kind == OpKind::kNode || kind == OpKind::kPlace ||
         kind == OpKind::kDel;
}

// An operation with its stamp, name and entity id read: the device as its
// rank among the devices of the replay in bytewise order, so that stamps
// compare as numbers in the order of OpStamp. An operation without a known
// name or a nonempty id has kind kNone and is not applied.
struct StampedOp {
  const SyncOp* op = nullptr;
  const std::string* id = nullptr;
  int64_t time = 0;
  int64_t sequence = 0;
  uint32_t device = 0;
  OpKind kind = OpKind::kNone;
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
    const std::string* name = op->FindString(kOpKey);
    const std::string* id = op->FindString(kOpIdKey);
    if (name && id && !id->empty()) {
      entry.kind = KindOfOp(*name);
      entry.id = id;
    }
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

// The first eight bytes of `text` from `offset` on as a big-endian number,
// zeros past its end: numbers in the order of the texts, equal when those
// bytes are.
uint64_t OrderPrefix(std::string_view text, size_t offset = 0) {
  uint64_t prefix = 0;
  for (size_t i = offset; i < offset + 8; ++i) {
    prefix = (prefix << 8) |
             (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
  }
  return prefix;
}

// Sorts indices of node states by id, bytewise. The ids' first sixteen bytes
// decide almost every comparison without reading the ids again.
void SortByIds(std::vector<uint32_t>& list,
               const std::vector<NodeState>& nodes) {
  struct Keyed {
    uint64_t head;
    uint64_t tail;
    uint32_t index;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(list.size());
  for (uint32_t index : list) {
    const std::string& id = *nodes[index].id;
    keyed.push_back({OrderPrefix(id), OrderPrefix(id, 8), index});
  }
  std::sort(keyed.begin(), keyed.end(),
            [&nodes](const Keyed& a, const Keyed& b) {
              if (a.head != b.head) {
                return a.head < b.head;
              }
              if (a.tail != b.tail) {
                return a.tail < b.tail;
              }
              return *nodes[a.index].id < *nodes[b.index].id;
            });
  for (size_t i = 0; i < keyed.size(); ++i) {
    list[i] = keyed[i].index;
  }
}

// Sorts a sibling list of node indices by (position key, id). The first
// eight bytes of each key and id, taken once per node, decide almost every
// comparison.
void SortSiblings(uint32_t* begin,
                  uint32_t* end,
                  const std::vector<NodeState>& nodes) {
  struct Keyed {
    uint64_t position;
    uint64_t id;
    uint32_t position_size;
    uint32_t index;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(static_cast<size_t>(end - begin));
  for (const uint32_t* it = begin; it != end; ++it) {
    const NodeState& node = nodes[*it];
    keyed.push_back({OrderPrefix(*node.position), OrderPrefix(*node.id),
                     static_cast<uint32_t>(
                         std::min<size_t>(node.position->size(), UINT32_MAX)),
                     *it});
  }
  std::sort(
      keyed.begin(), keyed.end(), [&nodes](const Keyed& a, const Keyed& b) {
        if (a.position != b.position) {
          return a.position < b.position;
        }
        // Keys of at most eight bytes with equal prefixes and sizes
        // are equal.
        const bool keys_equal =
            a.position_size <= 8 && a.position_size == b.position_size;
        if (keys_equal && a.id != b.id) {
          return a.id < b.id;
        }
        const NodeState& x = nodes[a.index];
        const NodeState& y = nodes[b.index];
        return PositionIdCompare(*x.position, *x.id, *y.position, *y.id) < 0;
      });
  for (size_t i = 0; i < keyed.size(); ++i) {
    begin[i] = keyed[i].index;
  }
}

// Entity id -> index into a list of states, the state made on first use.
// The index is an open-addressed table of slots (a part of the id's hash and
// the state's index), sized for the number of entities expected, so that a
// lookup reads one slot, one state and its id; callers pass the id's hash
// and can fetch ahead the memory a later lookup reads.
template <typename State>
class StateTable {
 public:
  explicit StateTable(size_t expected) {
    states_.reserve(expected);
    Resize(expected);
  }

  static uint64_t Hash(std::string_view id) {
    return std::hash<std::string_view>()(id);
  }

  State& Get(const std::string& id, uint64_t hash) {
    size_t slot = hash & mask_;
    const uint32_t tag = Tag(hash);
    for (; slots_[slot].index != kNoIndex; slot = (slot + 1) & mask_) {
      if (slots_[slot].tag == tag && *states_[slots_[slot].index].id == id) {
        return states_[slots_[slot].index];
      }
    }
    if ((states_.size() + 1) * 2 > slots_.size()) {
      Resize(states_.size() + 1);
      return Get(id, hash);
    }
    slots_[slot] = {tag, static_cast<uint32_t>(states_.size())};
    State& state = states_.emplace_back();
    state.id = &id;
    return state;
  }
  State& Get(const std::string& id) { return Get(id, Hash(id)); }

  uint32_t Find(std::string_view id) const {
    const uint64_t hash = Hash(id);
    const uint32_t tag = Tag(hash);
    for (size_t slot = hash & mask_; slots_[slot].index != kNoIndex;
         slot = (slot + 1) & mask_) {
      if (slots_[slot].tag == tag && *states_[slots_[slot].index].id == id) {
        return slots_[slot].index;
      }
    }
    return kNoIndex;
  }

  // Fetching ahead, in three steps that each read only what the step before
  // fetched: the slot of a hash, the state it names, that state's id.
  void FetchSlot(uint64_t hash) const {
    __builtin_prefetch(&slots_[hash & mask_]);
  }
  uint32_t FetchState(uint64_t hash) const {
    const uint32_t index = slots_[hash & mask_].index;
    if (index < states_.size()) {
      __builtin_prefetch(&states_[index]);
    }
    return index;
  }
  // `index` as FetchState gave it; the states may have grown since.
  void FetchId(uint32_t index) const {
    if (index < states_.size()) {
      __builtin_prefetch(states_[index].id->data());
    }
  }

  std::vector<State>& states() { return states_; }

 private:
  struct Slot {
    uint32_t tag = 0;
    uint32_t index = kNoIndex;
  };

  static uint32_t Tag(uint64_t hash) {
    return static_cast<uint32_t>(hash >> 32);
  }

  // At least twice as many slots as `entities`, a power of two; the states
  // held are entered again.
  void Resize(size_t entities) {
    size_t count = 16;
    while (count < entities * 2) {
      count *= 2;
    }
    slots_.assign(count, Slot());
    mask_ = count - 1;
    for (uint32_t i = 0; i < states_.size(); ++i) {
      const uint64_t hash = Hash(*states_[i].id);
      size_t slot = hash & mask_;
      while (slots_[slot].index != kNoIndex) {
        slot = (slot + 1) & mask_;
      }
      slots_[slot] = {Tag(hash), i};
    }
  }

  std::vector<Slot> slots_;
  size_t mask_ = 0;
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

// The sibling lists of the live nodes, each sorted by (position key, id):
// list `node` holds that folder's children, list `node count + space` that
// space's top level. They lie one after another in a single array.
class SiblingLists {
 public:
  // `list_of` gives each live node's list.
  SiblingLists(const std::vector<NodeState>& nodes,
               const std::vector<uint32_t>& live,
               const std::vector<uint32_t>& list_of,
               size_t list_count)
      : starts_(list_count + 1, 0), members_(live.size()) {
    for (uint32_t node : live) {
      ++starts_[list_of[node] + 1];
    }
    for (size_t i = 1; i < starts_.size(); ++i) {
      starts_[i] += starts_[i - 1];
    }
    std::vector<uint32_t> next(starts_.begin(), starts_.end() - 1);
    for (uint32_t node : live) {
      members_[next[list_of[node]]++] = node;
    }
    for (size_t list = 0; list < list_count; ++list) {
      if (starts_[list + 1] - starts_[list] > 1) {
        SortSiblings(members_.data() + starts_[list],
                     members_.data() + starts_[list + 1], nodes);
      }
    }
  }

  const uint32_t* begin(size_t list) const {
    return members_.data() + starts_[list];
  }
  const uint32_t* end(size_t list) const {
    return members_.data() + starts_[list + 1];
  }

 private:
  std::vector<uint32_t> starts_;
  std::vector<uint32_t> members_;
};

// Builds the node records of sibling lists.
class ReplayedNodeBuilder {
 public:
  ReplayedNodeBuilder(const std::vector<NodeState>& nodes,
                      const SiblingLists& lists)
      : nodes_(nodes), lists_(lists) {}

  // The nodes of list `list`, folders filled in recursively. Entries without
  // a valid URL are left out.
  std::vector<LibraryNode> Build(size_t list) const {
    std::vector<LibraryNode> result;
    result.reserve(static_cast<size_t>(lists_.end(list) - lists_.begin(list)));
    const uint32_t* const end = lists_.end(list);
    for (const uint32_t* it = lists_.begin(list); it != end; ++it) {
      FetchAhead(it, end);
      const NodeState& state = nodes_[*it];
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
        node.children = Build(*it);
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
  // The nodes of a list lie anywhere in the states, and their texts anywhere
  // in the operations: the states, their field values and the address text
  // of the nodes a few places ahead are fetched in steps.
  void FetchAhead(const uint32_t* it, const uint32_t* end) const {
    constexpr ptrdiff_t kStep = 4;
    if (end - it > 3 * kStep) {
      __builtin_prefetch(&nodes_[it[3 * kStep]]);
    }
    if (end - it > 2 * kStep) {
      for (const base::Value* value : nodes_[it[2 * kStep]].fields.values) {
        if (value) {
          __builtin_prefetch(value);
        }
      }
    }
    if (end - it > kStep) {
      if (const std::string* url = nodes_[it[kStep]].fields.String(kUrl)) {
        __builtin_prefetch(url->data());
      }
    }
  }

  const std::vector<NodeState>& nodes_;
  const SiblingLists& lists_;
};

// Applies the operations of the node states in stamp order. A lookup of the
// node table lands on memory no earlier operation read, so each lookup is
// fetched ahead in steps, kFetchDistance operations apart.
class NodeOpApplier {
 public:
  explicit NodeOpApplier(StateTable<NodeState>& table) : table_(table) {}

  void Run(const std::vector<StampedOp>& sorted,
           StateTable<SpaceState>& spaces,
           StateTable<ProfileState>& profiles) {
    const size_t count = sorted.size();
    for (size_t i = 0; i < count + 3 * kFetchDistance; ++i) {
      if (i < count && IsNodeOp(sorted[i].kind)) {
        Ring(i).hash = StateTable<NodeState>::Hash(*sorted[i].id);
        table_.FetchSlot(Ring(i).hash);
      }
      if (i >= kFetchDistance && i - kFetchDistance < count &&
          IsNodeOp(sorted[i - kFetchDistance].kind)) {
        Ring(i - kFetchDistance).state =
            table_.FetchState(Ring(i - kFetchDistance).hash);
      }
      if (i >= 2 * kFetchDistance && i - 2 * kFetchDistance < count &&
          IsNodeOp(sorted[i - 2 * kFetchDistance].kind)) {
        table_.FetchId(Ring(i - 2 * kFetchDistance).state);
      }
      if (i >= 3 * kFetchDistance) {
        const size_t at = i - 3 * kFetchDistance;
        Apply(sorted[at], Ring(at).hash, spaces, profiles);
      }
    }
  }

 private:
  static constexpr size_t kFetchDistance = 8;
  static constexpr size_t kRingSize = 4 * kFetchDistance;

  struct Fetched {
    uint64_t hash = 0;
    uint32_t state = kNoIndex;
  };

  Fetched& Ring(size_t i) { return ring_[i % kRingSize]; }

  void Apply(const StampedOp& stamped,
             uint64_t hash,
             StateTable<SpaceState>& spaces,
             StateTable<ProfileState>& profiles) {
    if (stamped.kind == OpKind::kNone) {
      return;
    }
    const SyncOp& op = *stamped.op;
    const std::string& id = *stamped.id;
    switch (stamped.kind) {
      case OpKind::kNone:
        return;
      case OpKind::kNode: {
        NodeState& state = table_.Get(id, hash);
        if (!state.deleted) {
          state.fields.Merge(op.FindDict(kOpSetKey), kNodeFieldKeys);
        }
        return;
      }
      case OpKind::kPlace: {
        NodeState& state = table_.Get(id, hash);
        const std::string* space = op.FindString(kOpSpaceKey);
        const std::string* parent = op.FindString(kOpParentKey);
        const std::string* pos = op.FindString(kOpPosKey);
        if (!space || !parent || !pos || state.deleted) {
          return;
        }
        state.space_id = space;
        state.parent_id = parent;
        state.position = pos;
        state.place_stamp = &stamped;
        return;
      }
      case OpKind::kDel:
        table_.Get(id, hash).deleted = true;
        return;
      case OpKind::kSpace: {
        SpaceState& state = spaces.Get(id);
        if (!state.deleted) {
          state.fields.Merge(op.FindDict(kOpSetKey), kSpaceFieldKeys);
        }
        return;
      }
      case OpKind::kSpacePos:
        if (const std::string* pos = op.FindString(kOpPosKey)) {
          spaces.Get(id).position = pos;
        }
        return;
      case OpKind::kSpaceDel:
        spaces.Get(id).deleted = true;
        return;
      case OpKind::kProfile: {
        ProfileState& state = profiles.Get(id);
        if (const base::DictValue* set = op.FindDict(kOpSetKey)) {
          if (const std::string* profile_name = set->FindString("name")) {
            state.name = profile_name;
          }
        }
        return;
      }
      case OpKind::kProfileDel:
        profiles.Get(id).deleted = true;
        return;
    }
  }

  StateTable<NodeState>& table_;
  Fetched ring_[kRingSize];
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
  NodeOpApplier(node_table).Run(sorted, space_table, profile_table);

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
  // Each live node's space, then its sibling list.
  std::vector<uint32_t> list_of(nodes.size(), kNoIndex);
  for (uint32_t i = 0; i < nodes.size(); ++i) {
    const NodeState& state = nodes[i];
    if (state.deleted || !state.placed() || !state.fields.any) {
      continue;
    }
    const uint32_t space = space_table.Find(*state.space_id);
    if (space == kNoIndex || space_table.states()[space].deleted) {
      continue;
    }
    list_of[i] = space;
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
  const size_t node_count = nodes.size();
  for (uint32_t i : tree.live()) {
    const uint32_t parent = tree.parent(i);
    list_of[i] = parent == kNoIndex ? node_count + list_of[i] : parent;
    positions.emplace_hint(positions.end(), *nodes[i].id, *nodes[i].position);
  }
  const SiblingLists lists(nodes, tree.live(), list_of,
                           node_count + space_table.states().size());

  const ReplayedNodeBuilder builder(nodes, lists);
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
    space.nodes =
        builder.Build(node_count + (state - space_table.states().data()));
    positions[space.id] = Text(state->position);
    result.spaces.push_back(std::move(space));
  }
  return result;
}

}  // namespace halvex

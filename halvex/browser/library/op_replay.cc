#include "halvex/browser/library/op_replay.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <numeric>
#include <span>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "base/strings/utf_string_conversions.h"
#include "halvex/browser/library/prefix_order.h"
#include "url/gurl.h"

namespace halvex {

namespace {

// No node: the top level, or an index not yet set.
constexpr uint32_t kNoIndex = std::numeric_limits<uint32_t>::max();

// Copies of the texts the replay reads again after its first pass over the
// operations: ids and position keys. Kept together, later passes read a few
// megabytes instead of the operations' blocks spread over the heap. Copies
// stay where they are while the arena lives.
class TextArena {
 public:
  TextArena() = default;
  TextArena(const TextArena&) = delete;
  TextArena& operator=(const TextArena&) = delete;

  // Never a null view, not even of an empty text.
  std::string_view Copy(std::string_view text) {
    if (text.empty()) {
      return std::string_view("", 0);
    }
    if (text.size() > left_) {
      const size_t size = std::max(kChunkSize, text.size());
      chunks_.push_back(std::make_unique_for_overwrite<char[]>(size));
      next_ = chunks_.back().get();
      left_ = size;
    }
    char* const copy = next_;
    std::copy(text.begin(), text.end(), copy);
    next_ += text.size();
    left_ -= text.size();
    return {copy, text.size()};
  }

 private:
  static constexpr size_t kChunkSize = 256 * 1024;

  std::vector<std::unique_ptr<char[]>> chunks_;
  char* next_ = nullptr;
  size_t left_ = 0;
};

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

// An operation's stamp as a sort key: the device as its rank among the
// devices of the replay in bytewise order, so that stamps compare as numbers
// in the order of OpStamp; `record` names the operation's OpRecord.
struct StampKey {
  int64_t time = 0;
  int64_t sequence = 0;
  uint32_t device = 0;
  uint32_t record = 0;
};

bool StampLess(const StampKey& a, const StampKey& b) {
  if (a.time != b.time) {
    return a.time < b.time;
  }
  if (a.device != b.device) {
    return a.device < b.device;
  }
  return a.sequence < b.sequence;
}

// Sorts `keys` by stamp, keeping the given order of equal stamps. Logs are
// read one after another and each is in stamp order already, so the sorted
// runs of the input are merged: the cost grows with the number of keys times
// the logarithm of the number of runs.
void SortByStamp(std::vector<StampKey>& keys) {
  std::vector<size_t> runs = {0};
  for (size_t i = 1; i < keys.size(); ++i) {
    if (StampLess(keys[i], keys[i - 1])) {
      runs.push_back(i);
    }
  }
  if (runs.size() <= 1) {
    return;
  }
  // Bottom-up merge of the runs; std::merge takes from the first range on
  // ties, which keeps the sort stable.
  std::vector<StampKey> buffer(keys.size());
  while (runs.size() > 1) {
    std::vector<size_t> merged_runs;
    for (size_t r = 0; r < runs.size(); r += 2) {
      const size_t begin = runs[r];
      const size_t middle = r + 1 < runs.size() ? runs[r + 1] : keys.size();
      const size_t end = r + 2 < runs.size() ? runs[r + 2] : keys.size();
      std::merge(keys.begin() + begin, keys.begin() + middle,
                 keys.begin() + middle, keys.begin() + end,
                 buffer.begin() + begin, StampLess);
      merged_runs.push_back(begin);
    }
    keys.swap(buffer);
    runs = std::move(merged_runs);
  }
}

// The values an operation or a run of operations wrote to the four fields
// of an entity that the replay reads; null where none was. Trivial, so that
// it can share an OpRecord with PlaceTexts: value-initialise it.
struct ReplayFields {
  // Any field at all was written (an entity without is not listed).
  bool any;
  const base::Value* values[4];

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

  // Takes what a later write wrote.
  void Merge(const ReplayFields& later) {
    any |= later.any;
    for (size_t i = 0; i < 4; ++i) {
      if (later.values[i]) {
        values[i] = later.values[i];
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

// What a "place" or "space_pos" writes; a "place" without all three texts
// writes nothing. The space is its index among the space texts of the
// replay's places, the parent the index of its node state (kNoIndex for
// the top level, an empty text).
struct PlaceTexts {
  uint32_t space;
  uint32_t parent;
  const std::string* parent_text;
  // The position key's copy in the replay's TextArena; null when the
  // operation has none.
  const char* pos_data;
  size_t pos_size;

  bool complete() const { return space != kNoIndex && parent_text && pos_data; }
  bool names_parent() const { return parent_text && !parent_text->empty(); }
  std::string_view pos() const { return {pos_data, pos_size}; }
};

// What the replay reads of one operation, taken in one pass over its
// members, so that applying operations in stamp order reads no operation
// again.
struct OpRecord {
  union Written {
    // kNode and kSpace: the fields of its "set"; kProfile: values[0] is its
    // name when that is a string.
    ReplayFields fields;
    // kPlace; kSpacePos: only `pos`.
    PlaceTexts place;
  };

  Written written;
  // The entity's id, nonempty.
  const std::string* id;
  // Node operations: the index of the node's state.
  uint32_t node;
  OpKind kind;
};

struct NodeState {
  // A copy in the replay's TextArena.
  std::string_view id;
  ReplayFields fields = {};
  // Set by the last applied "place": the parent's state (kNoIndex for the
  // top level), the position and the space.
  uint32_t parent = kNoIndex;
  // A copy in the replay's TextArena.
  std::string_view position;
  // The place's space text, as PlaceTexts names it.
  uint32_t space = kNoIndex;
  // The stamp of the last applied "place", as an index of the sorted stamps.
  uint32_t place_stamp = kNoIndex;
  bool deleted = false;

  bool placed() const { return place_stamp != kNoIndex; }
  bool is_folder() const {
    const std::string* type = fields.String(kType);
    return type && *type == "folder";
  }
};

struct SpaceState {
  std::string_view id;
  ReplayFields fields = {};
  // A copy in the replay's TextArena; empty when no "space_pos" wrote one.
  std::string_view position;
  bool deleted = false;
};

struct ProfileState {
  std::string_view id;
  const std::string* name = nullptr;
  bool deleted = false;
};

// A text known by its index, such as the space a place names.
struct NamedText {
  std::string_view id;
};

const std::string& Text(const std::string* text) {
  static const std::string kEmpty;
  return text ? *text : kEmpty;
}

// Calls `visit(index)` for each node index of [begin, end), in order. The
// states of a list lie anywhere, so each state, then its id and position
// texts are fetched ahead in steps, kStep nodes apart.
template <typename Visit>
void VisitNodes(const uint32_t* begin,
                const uint32_t* end,
                const std::vector<NodeState>& nodes,
                Visit visit) {
  constexpr ptrdiff_t kStep = 8;
  const ptrdiff_t count = end - begin;
  for (ptrdiff_t i = 0; i < count; ++i) {
    if (i + 2 * kStep < count) {
      __builtin_prefetch(&nodes[begin[i + 2 * kStep]]);
    }
    if (i + kStep < count) {
      const NodeState& ahead = nodes[begin[i + kStep]];
      __builtin_prefetch(ahead.id.data());
      __builtin_prefetch(ahead.position.data());
    }
    visit(begin[i]);
  }
}

// Sorts indices of node states by id, bytewise: by the ids' first sixteen
// bytes, then the ids themselves where those bytes do not tell them apart.
// `records` and `scratch` are working space.
void SortByIds(std::vector<uint32_t>& list,
               const std::vector<NodeState>& nodes,
               std::vector<PrefixRecord>& records,
               std::vector<PrefixRecord>& scratch) {
  records.clear();
  records.reserve(list.size());
  VisitNodes(
      list.data(), list.data() + list.size(), nodes, [&](uint32_t index) {
        const std::string_view id = nodes[index].id;
        records.push_back(
            {OrderPrefix(id), OrderPrefix(id, 8),
             static_cast<uint32_t>(std::min<size_t>(id.size(), UINT32_MAX)),
             index});
      });
  SortByPrefix(records, scratch);
  OrderUndecidedRuns(records, 16, [&nodes](std::span<PrefixRecord> run) {
    std::sort(run.begin(), run.end(),
              [&nodes](const PrefixRecord& a, const PrefixRecord& b) {
                return nodes[a.index].id < nodes[b.index].id;
              });
  });
  for (size_t i = 0; i < records.size(); ++i) {
    list[i] = records[i].index;
  }
}

// Entity id -> index into a list of states, the state made on first use.
// The index is an open-addressed table of slots, sized for the number of
// entities expected. A slot keeps its id's hash, size and first sixteen
// bytes, so that ids of up to sixteen bytes are told apart without reading
// them again (the id texts lie anywhere in the operations) and growing the
// table reads no id; a longer id is compared where it lies. Callers pass the
// id's hash and can fetch ahead the memory a later lookup reads.
template <typename State>
class StateTable {
 public:
  // A state's id is copied into `arena` when one is given, else it is a view
  // of the text looked up, which must outlive the table's states.
  explicit StateTable(size_t expected, TextArena* arena = nullptr)
      : arena_(arena) {
    states_.reserve(expected);
    Resize(expected);
  }

  static uint64_t Hash(std::string_view id) {
    return std::hash<std::string_view>()(id);
  }

  // Whether a lookup of `id` reads the id of a state found, and so gains
  // from FetchState and the steps after it.
  static bool ComparesText(std::string_view id) {
    return id.size() > kKeptBytes;
  }

  // The index of the state of `id`, made on first use.
  uint32_t Intern(const std::string& id, uint64_t hash) {
    const Slot wanted = SlotOf(id, hash, kNoIndex);
    size_t slot = hash & mask_;
    for (; slots_[slot].index != kNoIndex; slot = (slot + 1) & mask_) {
      if (Matches(slots_[slot], wanted, id)) {
        return slots_[slot].index;
      }
    }
    if ((states_.size() + 1) * 2 > slots_.size()) {
      Resize(states_.size() + 1);
      return Intern(id, hash);
    }
    const auto index = static_cast<uint32_t>(states_.size());
    slots_[slot] = wanted;
    slots_[slot].index = index;
    states_.emplace_back().id =
        arena_ ? arena_->Copy(id) : std::string_view(id);
    return index;
  }
  State& Get(const std::string& id, uint64_t hash) {
    return states_[Intern(id, hash)];
  }
  State& Get(const std::string& id) { return Get(id, Hash(id)); }

  uint32_t Find(std::string_view id) const {
    const uint64_t hash = Hash(id);
    const Slot wanted = SlotOf(id, hash, kNoIndex);
    for (size_t slot = hash & mask_; slots_[slot].index != kNoIndex;
         slot = (slot + 1) & mask_) {
      if (Matches(slots_[slot], wanted, id)) {
        return slots_[slot].index;
      }
    }
    return kNoIndex;
  }

  // Fetching ahead, in three steps that each read only what the step before
  // fetched: the slot of a hash, the state it names, that state's id bytes.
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
      __builtin_prefetch(states_[index].id.data());
    }
  }

  std::vector<State>& states() { return states_; }

  // Frees the index once no more lookups come; the states stay.
  void ReleaseIndex() {
    std::vector<Slot>().swap(slots_);
    mask_ = 0;
  }

 private:
  static constexpr size_t kKeptBytes = 16;

  struct Slot {
    uint64_t hash = 0;
    uint64_t head = 0;
    uint64_t tail = 0;
    uint32_t size = 0;
    uint32_t index = kNoIndex;
  };

  static Slot SlotOf(std::string_view id, uint64_t hash, uint32_t index) {
    return {hash, OrderPrefix(id), OrderPrefix(id, 8),
            static_cast<uint32_t>(std::min<size_t>(id.size(), UINT32_MAX)),
            index};
  }

  bool Matches(const Slot& slot,
               const Slot& wanted,
               std::string_view id) const {
    return slot.hash == wanted.hash && slot.size == wanted.size &&
           slot.head == wanted.head && slot.tail == wanted.tail &&
           (!ComparesText(id) || states_[slot.index].id == id);
  }

  // At least twice as many slots as `entities`, a power of two; the states
  // held are entered again.
  void Resize(size_t entities) {
    size_t count = 16;
    while (count < entities * 2) {
      count *= 2;
    }
    std::vector<Slot> old(count, Slot());
    old.swap(slots_);
    mask_ = count - 1;
    for (const Slot& entry : old) {
      if (entry.index == kNoIndex) {
        continue;
      }
      size_t slot = entry.hash & mask_;
      while (slots_[slot].index != kNoIndex) {
        slot = (slot + 1) & mask_;
      }
      slots_[slot] = entry;
    }
  }

  TextArena* const arena_;
  std::vector<Slot> slots_;
  size_t mask_ = 0;
  std::vector<State> states_;
};

// The live nodes' tree as indices into the node states: each live node's
// parent (kNoIndex at the top level).
class ReplayTree {
 public:
  // `stamps` are the sorted stamps the nodes' places name.
  ReplayTree(const std::vector<NodeState>& nodes,
             const std::vector<StampKey>& stamps,
             std::vector<uint32_t> live)
      : nodes_(nodes),
        stamps_(stamps),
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
  void LinkParents() {
    for (uint32_t i : live_) {
      const NodeState& node = nodes_[i];
      const uint32_t parent = node.parent;
      if (parent != kNoIndex && is_live_[parent] &&
          nodes_[parent].space == node.space && nodes_[parent].is_folder()) {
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
              if (StampLess(stamps_[nodes_[path[chosen]].place_stamp],
                            stamps_[nodes_[path[i]].place_stamp])) {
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
  const std::vector<NodeState>& nodes_;
  const std::vector<StampKey>& stamps_;
  const std::vector<uint32_t> live_;
  std::vector<uint32_t> parent_;
  std::vector<bool> is_live_;
};

// The sibling lists of the live nodes, each sorted by (position key, id):
// list `node` holds that folder's children, list `node count + space` that
// space's top level. They lie one after another in a single array.
class SiblingLists {
 public:
  // `live` is in id order and `list_of` gives each live node's list.
  // `records` and `scratch` are working space. All lists are ordered at
  // once, by (list, the position key's first eight bytes) and then, as the
  // order is stable, by id; runs whose keys those bytes do not tell apart
  // are ordered by their keys and ids.
  SiblingLists(const std::vector<NodeState>& nodes,
               const std::vector<uint32_t>& live,
               const std::vector<uint32_t>& list_of,
               size_t list_count,
               std::vector<PrefixRecord>& records,
               std::vector<PrefixRecord>& scratch)
      : starts_(list_count + 1, 0), members_(live.size()) {
    records.clear();
    records.reserve(live.size());
    VisitNodes(
        live.data(), live.data() + live.size(), nodes, [&](uint32_t node) {
          const std::string_view position = nodes[node].position;
          records.push_back({list_of[node], OrderPrefix(position),
                             static_cast<uint32_t>(
                                 std::min<size_t>(position.size(), UINT32_MAX)),
                             node});
          ++starts_[list_of[node] + 1];
        });
    SortByPrefix(records, scratch);
    OrderUndecidedRuns(records, 8, [&nodes](std::span<PrefixRecord> run) {
      std::sort(run.begin(), run.end(),
                [&nodes](const PrefixRecord& a, const PrefixRecord& b) {
                  const NodeState& x = nodes[a.index];
                  const NodeState& y = nodes[b.index];
                  return PositionIdCompare(x.position, x.id, y.position, y.id) <
                         0;
                });
    });
    for (size_t i = 1; i < starts_.size(); ++i) {
      starts_[i] += starts_[i - 1];
    }
    for (size_t i = 0; i < records.size(); ++i) {
      members_[i] = records[i].index;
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
      node.id = std::string(state.id);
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
  // in the operations: the states, then their id and field values, then the
  // texts' bytes of the nodes a few places ahead are fetched in steps.
  void FetchAhead(const uint32_t* it, const uint32_t* end) const {
    constexpr ptrdiff_t kStep = 4;
    if (end - it > 3 * kStep) {
      __builtin_prefetch(&nodes_[it[3 * kStep]]);
    }
    if (end - it > 2 * kStep) {
      const NodeState& ahead = nodes_[it[2 * kStep]];
      __builtin_prefetch(ahead.id.data());
      for (const base::Value* value : ahead.fields.values) {
        if (value) {
          __builtin_prefetch(value);
        }
      }
    }
    if (end - it > kStep) {
      const NodeState& ahead = nodes_[it[kStep]];
      for (size_t field : {kTitle, kCreatedAt, kUrl}) {
        if (const std::string* text = ahead.fields.String(field)) {
          __builtin_prefetch(text->data());
        }
      }
    }
  }

  const std::vector<NodeState>& nodes_;
  const SiblingLists& lists_;
};

// Where the replay reads a member of an operation.
enum class OpMember : uint8_t {
  kOther,
  kName,
  kId,
  kStamp,
  kSet,
  kSpace,
  kParent,
  kPos,
};

OpMember MemberOf(std::string_view key) {
  static constexpr std::pair<std::string_view, OpMember> kMembers[] = {
      {kOpKey, OpMember::kName},       {kOpIdKey, OpMember::kId},
      {kOpStampKey, OpMember::kStamp}, {kOpSetKey, OpMember::kSet},
      {kOpSpaceKey, OpMember::kSpace}, {kOpParentKey, OpMember::kParent},
      {kOpPosKey, OpMember::kPos},
  };
  for (const auto& [known, member] : kMembers) {
    if (key == known) {
      return member;
    }
  }
  return OpMember::kOther;
}

// Reads the operations, in the given order, into OpRecords and their stamps,
// and gives each node operation's entity, and each place's parent, its
// state. Each operation's members are read in one pass. A lookup of the node
// table lands on memory no earlier operation read, so each is fetched ahead
// in steps, kFetchDistance records apart.
class OpReader {
 public:
  // Position keys are copied into `texts`.
  OpReader(StateTable<NodeState>& nodes,
           StateTable<NamedText>& space_texts,
           TextArena& texts)
      : nodes_(nodes), space_texts_(space_texts), texts_(texts) {}

  // Fills `records` and, for each record, `stamps` in record order.
  void Read(const std::vector<const SyncOp*>& ops,
            std::vector<OpRecord>& records,
            std::vector<StampKey>& stamps) {
    records.reserve(ops.size());
    stamps.reserve(ops.size());
    for (const SyncOp* op : ops) {
      if (ReadOp(*op, records, stamps)) {
        Advance(records, records.size() - 1);
      }
    }
    for (size_t r = records.size(); r < records.size() + 3 * kFetchDistance;
         ++r) {
      Advance(records, r);
    }
    RankDevices(stamps);
  }

 private:
  static constexpr size_t kFetchDistance = 8;
  static constexpr size_t kRingSize = 4 * kFetchDistance;

  // A node lookup under way: of a node operation's entity, or of the parent
  // a "place" names.
  struct Fetched {
    uint64_t hash = 0;
    uint32_t state = kNoIndex;
    // The lookup reads the id of the state it finds.
    bool compares_text = false;

    void Start(const std::string& id) {
      hash = StateTable<NodeState>::Hash(id);
      state = kNoIndex;
      compares_text = StateTable<NodeState>::ComparesText(id);
    }
  };
  struct FetchedLookups {
    Fetched entity;
    Fetched parent;
  };

  // Appends the record and stamp of `op`; false when it is not applied (it
  // has no known name or no nonempty id).
  bool ReadOp(const SyncOp& op,
              std::vector<OpRecord>& records,
              std::vector<StampKey>& stamps) {
    const base::Value* members[8] = {};
    for (const auto [key, value] : op) {
      members[static_cast<size_t>(MemberOf(key))] = &value;
    }
    auto string_of = [&members](OpMember member) {
      const base::Value* value = members[static_cast<size_t>(member)];
      return value ? value->GetIfString() : nullptr;
    };
    const std::string* name = string_of(OpMember::kName);
    const std::string* id = string_of(OpMember::kId);
    if (!name || !id || id->empty()) {
      return false;
    }
    OpRecord record{};
    record.kind = KindOfOp(*name);
    if (record.kind == OpKind::kNone) {
      return false;
    }
    record.id = id;
    record.node = kNoIndex;
    const base::Value* set_value = members[static_cast<size_t>(OpMember::kSet)];
    const base::DictValue* set = set_value ? set_value->GetIfDict() : nullptr;
    switch (record.kind) {
      case OpKind::kNode:
        record.written.fields.Merge(set, kNodeFieldKeys);
        break;
      case OpKind::kSpace:
        record.written.fields.Merge(set, kSpaceFieldKeys);
        break;
      case OpKind::kProfile:
        if (const base::Value* profile_name = set ? set->Find("name") : nullptr;
            profile_name && profile_name->is_string()) {
          record.written.fields.values[0] = profile_name;
        }
        break;
      case OpKind::kPlace: {
        const std::string* space = string_of(OpMember::kSpace);
        record.written.place.space =
            space ? space_texts_.Intern(*space,
                                        StateTable<NamedText>::Hash(*space))
                  : kNoIndex;
        record.written.place.parent = kNoIndex;
        record.written.place.parent_text = string_of(OpMember::kParent);
        KeepPos(string_of(OpMember::kPos), record.written.place);
        break;
      }
      case OpKind::kSpacePos:
        record.written.place.space = kNoIndex;
        KeepPos(string_of(OpMember::kPos), record.written.place);
        break;
      default:
        break;
    }

    StampKey stamp;
    stamp.record = static_cast<uint32_t>(records.size());
    std::string_view device;
    const base::Value* c_value = members[static_cast<size_t>(OpMember::kStamp)];
    const base::ListValue* c = c_value ? c_value->GetIfList() : nullptr;
    if (c && c->size() == 3) {
      stamp.time = StampNumberToInt64((*c)[0]);
      if (const std::string* device_id = (*c)[1].GetIfString()) {
        device = *device_id;
      }
      stamp.sequence = std::max<int64_t>(0, StampNumberToInt64((*c)[2]));
    }
    auto [it, inserted] = device_numbers_.try_emplace(
        device, static_cast<uint32_t>(devices_.size()));
    if (inserted) {
      devices_.push_back(device);
    }
    stamp.device = it->second;

    if (IsNodeOp(record.kind)) {
      Fetched& entity = Ring(stamp.record).entity;
      entity.Start(*id);
      nodes_.FetchSlot(entity.hash);
    }
    if (record.kind == OpKind::kPlace && record.written.place.names_parent()) {
      Fetched& parent = Ring(stamp.record).parent;
      parent.Start(*record.written.place.parent_text);
      nodes_.FetchSlot(parent.hash);
    }
    records.push_back(record);
    stamps.push_back(stamp);
    return true;
  }

  void KeepPos(const std::string* pos, PlaceTexts& place) {
    if (pos) {
      const std::string_view copy = texts_.Copy(*pos);
      place.pos_data = copy.data();
      place.pos_size = copy.size();
    }
  }

  // The steps of the node lookups once record `r` is read (or, past the
  // last record, would be).
  void Advance(std::vector<OpRecord>& records, size_t r) {
    Step(records, r, 1, [this](Fetched& lookup) {
      if (lookup.compares_text) {
        lookup.state = nodes_.FetchState(lookup.hash);
      }
    });
    Step(records, r, 2,
         [this](Fetched& lookup) { nodes_.FetchId(lookup.state); });
    if (r >= 3 * kFetchDistance && r - 3 * kFetchDistance < records.size()) {
      const size_t at = r - 3 * kFetchDistance;
      OpRecord& record = records[at];
      if (IsNodeOp(record.kind)) {
        record.node = nodes_.Intern(*record.id, Ring(at).entity.hash);
      }
      if (record.kind == OpKind::kPlace &&
          record.written.place.names_parent()) {
        record.written.place.parent = nodes_.Intern(
            *record.written.place.parent_text, Ring(at).parent.hash);
      }
    }
  }

  // Takes `fetch` a step further for the lookups of the record `steps`
  // fetch distances before record `r`.
  template <typename FetchStep>
  void Step(const std::vector<OpRecord>& records,
            size_t r,
            size_t steps,
            FetchStep fetch) {
    if (r < steps * kFetchDistance ||
        r - steps * kFetchDistance >= records.size()) {
      return;
    }
    const size_t at = r - steps * kFetchDistance;
    const OpRecord& record = records[at];
    if (IsNodeOp(record.kind)) {
      fetch(Ring(at).entity);
    }
    if (record.kind == OpKind::kPlace && record.written.place.names_parent()) {
      fetch(Ring(at).parent);
    }
  }

  // Replaces each stamp's device number by its rank in bytewise order.
  void RankDevices(std::vector<StampKey>& stamps) const {
    std::vector<uint32_t> by_name(devices_.size());
    std::iota(by_name.begin(), by_name.end(), uint32_t{0});
    std::sort(by_name.begin(), by_name.end(), [this](uint32_t a, uint32_t b) {
      return devices_[a] < devices_[b];
    });
    std::vector<uint32_t> rank(devices_.size());
    for (uint32_t i = 0; i < by_name.size(); ++i) {
      rank[by_name[i]] = i;
    }
    for (StampKey& stamp : stamps) {
      stamp.device = rank[stamp.device];
    }
  }

  FetchedLookups& Ring(size_t r) { return ring_[r % kRingSize]; }

  StateTable<NodeState>& nodes_;
  StateTable<NamedText>& space_texts_;
  TextArena& texts_;
  std::unordered_map<std::string_view, uint32_t> device_numbers_;
  std::vector<std::string_view> devices_;
  FetchedLookups ring_[kRingSize];
};

// Applies the operations' records in stamp order. The records lie in the
// order the operations were read and the node states anywhere, so both are
// fetched ahead, kFetchDistance operations apart.
class OpApplier {
 public:
  OpApplier(std::vector<NodeState>& nodes,
            StateTable<SpaceState>& spaces,
            StateTable<ProfileState>& profiles)
      : nodes_(nodes), spaces_(spaces), profiles_(profiles) {}

  void Run(const std::vector<StampKey>& sorted,
           const std::vector<OpRecord>& records) {
    const size_t count = sorted.size();
    for (size_t i = 0; i < count + 2 * kFetchDistance; ++i) {
      if (i < count) {
        __builtin_prefetch(&records[sorted[i].record]);
      }
      if (i >= kFetchDistance && i - kFetchDistance < count) {
        const OpRecord& record = records[sorted[i - kFetchDistance].record];
        if (IsNodeOp(record.kind)) {
          const char* state =
              reinterpret_cast<const char*>(&nodes_[record.node]);
          __builtin_prefetch(state);
          __builtin_prefetch(state + sizeof(NodeState) - 1);
        }
      }
      if (i >= 2 * kFetchDistance) {
        const size_t at = i - 2 * kFetchDistance;
        Apply(static_cast<uint32_t>(at), records[sorted[at].record]);
      }
    }
  }

 private:
  static constexpr size_t kFetchDistance = 8;

  // Applies `record`, the operation of sorted stamp `stamp`.
  void Apply(uint32_t stamp, const OpRecord& record) {
    const std::string& id = *record.id;
    switch (record.kind) {
      case OpKind::kNone:
        return;
      case OpKind::kNode: {
        NodeState& state = nodes_[record.node];
        if (!state.deleted) {
          state.fields.Merge(record.written.fields);
        }
        return;
      }
      case OpKind::kPlace: {
        NodeState& state = nodes_[record.node];
        const PlaceTexts& place = record.written.place;
        if (!place.complete() || state.deleted) {
          return;
        }
        state.space = place.space;
        state.parent = place.parent;
        state.position = place.pos();
        state.place_stamp = stamp;
        return;
      }
      case OpKind::kDel:
        nodes_[record.node].deleted = true;
        return;
      case OpKind::kSpace: {
        SpaceState& state = spaces_.Get(id);
        if (!state.deleted) {
          state.fields.Merge(record.written.fields);
        }
        return;
      }
      case OpKind::kSpacePos:
        if (record.written.place.pos_data) {
          spaces_.Get(id).position = record.written.place.pos();
        }
        return;
      case OpKind::kSpaceDel:
        spaces_.Get(id).deleted = true;
        return;
      case OpKind::kProfile: {
        ProfileState& state = profiles_.Get(id);
        if (const base::Value* profile_name = record.written.fields.values[0]) {
          state.name = profile_name->GetIfString();
        }
        return;
      }
      case OpKind::kProfileDel:
        profiles_.Get(id).deleted = true;
        return;
    }
  }

  std::vector<NodeState>& nodes_;
  StateTable<SpaceState>& spaces_;
  StateTable<ProfileState>& profiles_;
};

// The sibling lists of the live nodes (in id order) with orphans, cycles and
// depth repaired; `list_of` gives each live node's space. Refills
// `positions`. `records` and `scratch` are working space.
SiblingLists RepairedSiblingLists(const std::vector<NodeState>& nodes,
                                  const std::vector<StampKey>& stamps,
                                  std::vector<uint32_t> live,
                                  std::vector<uint32_t> list_of,
                                  size_t space_count,
                                  PositionMap& positions,
                                  std::vector<PrefixRecord>& records,
                                  std::vector<PrefixRecord>& scratch) {
  ReplayTree tree(nodes, stamps, std::move(live));
  tree.LinkParents();
  tree.BreakCycles();
  tree.LimitDepth();

  // Sibling lists: each folder's children, and each space's top level. Ids
  // come in ascending order, so each position goes in at the end of the
  // (cleared) position map.
  const size_t node_count = nodes.size();
  const std::vector<uint32_t>& in_order = tree.live();
  VisitNodes(
      in_order.data(), in_order.data() + in_order.size(), nodes,
      [&](uint32_t i) {
        const uint32_t parent = tree.parent(i);
        list_of[i] = parent == kNoIndex ? node_count + list_of[i] : parent;
        positions.emplace_hint(positions.end(), nodes[i].id, nodes[i].position);
      });
  return SiblingLists(nodes, tree.live(), list_of, node_count + space_count,
                      records, scratch);
}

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

int PositionIdCompare(std::string_view key_a,
                      std::string_view id_a,
                      std::string_view key_b,
                      std::string_view id_b) {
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
  // Ids of nodes and position keys, read again after the first pass.
  TextArena texts;
  StateTable<NodeState> node_table(ops.size() / 2, &texts);
  StateTable<NamedText> space_texts(16);
  StateTable<SpaceState> space_table(16);
  StateTable<ProfileState> profile_table(16);
  std::vector<StampKey> stamps;
  {
    std::vector<OpRecord> records;
    OpReader(node_table, space_texts, texts).Read(ops, records, stamps);
    // Every node lookup is done.
    node_table.ReleaseIndex();
    SortByStamp(stamps);
    OpApplier(node_table.states(), space_table, profile_table)
        .Run(stamps, records);
  }

  positions.clear();
  ReplayResult result;

  // Profiles in the order they first appear.
  for (const ProfileState& state : profile_table.states()) {
    if (!state.deleted) {
      result.profiles.push_back(LibraryProfile{
          std::string(state.id), base::UTF8ToUTF16(Text(state.name))});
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
              return PositionIdCompare(a->position, a->id, b->position, b->id) <
                     0;
            });

  // The space state of each place's space text, if it is a space that is
  // not deleted.
  std::vector<uint32_t> space_of_text;
  space_of_text.reserve(space_texts.states().size());
  for (const NamedText& text : space_texts.states()) {
    const uint32_t space = space_table.Find(text.id);
    space_of_text.push_back(
        space != kNoIndex && !space_table.states()[space].deleted ? space
                                                                  : kNoIndex);
  }

  // Live nodes, in id order, and each one's space.
  std::vector<NodeState>& nodes = node_table.states();
  std::vector<uint32_t> live;
  std::vector<uint32_t> list_of(nodes.size(), kNoIndex);
  for (uint32_t i = 0; i < nodes.size(); ++i) {
    const NodeState& state = nodes[i];
    if (state.deleted || !state.placed() || !state.fields.any) {
      continue;
    }
    const uint32_t space = space_of_text[state.space];
    if (space == kNoIndex) {
      continue;
    }
    list_of[i] = space;
    live.push_back(i);
  }
  // The orders' working space, sized once for both.
  std::vector<PrefixRecord> order_records;
  std::vector<PrefixRecord> order_scratch;
  SortByIds(live, nodes, order_records, order_scratch);
  const SiblingLists lists = RepairedSiblingLists(
      nodes, stamps, std::move(live), std::move(list_of),
      space_table.states().size(), positions, order_records, order_scratch);
  // Only the lists and the nodes' fields are read from here on.
  std::vector<StampKey>().swap(stamps);
  std::vector<PrefixRecord>().swap(order_records);
  std::vector<PrefixRecord>().swap(order_scratch);

  const size_t node_count = nodes.size();
  const ReplayedNodeBuilder builder(nodes, lists);
  for (const SpaceState* state : listed_spaces) {
    LibrarySpace space;
    space.id = std::string(state->id);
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
    positions[space.id] = std::string(state->position);
    result.spaces.push_back(std::move(space));
  }
  return result;
}

}  // namespace halvex

#include "halvex/browser/library/op_replay.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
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

std::string ChildrenKey(const std::string& space_id,
                        const std::string& parent_id) {
  std::string key;
  key.reserve(space_id.size() + 1 + parent_id.size());
  key += space_id;
  key += '\n';
  key += parent_id;
  return key;
}

bool IsFolderFields(const base::DictValue& fields) {
  const std::string* type = fields.FindString("type");
  return type && *type == "folder";
}

// Node id -> parent id of the live nodes, ordered by id.
using ParentMap = std::map<std::string, std::string, std::less<>>;

// Breaks every parent cycle: on each cycle the node whose last "place" is
// latest moves to the top level. Walks remember the nodes known to reach the
// top level, so the whole pass stays linear in the number of nodes for
// acyclic trees; the result is the same as with walks that go all the way up.
void BreakParentCycles(ParentMap& parents, const NodeReplayStates& states) {
  std::unordered_set<std::string_view> reaches_top;
  reaches_top.reserve(parents.size());
  std::vector<std::string_view> path;
  std::unordered_map<std::string_view, size_t> index_in_path;
  for (const auto& [start, unused] : parents) {
    while (true) {
      path.clear();
      index_in_path.clear();
      std::string_view current = start;
      bool broke_cycle = false;
      while (true) {
        if (reaches_top.contains(current)) {
          break;
        }
        auto [it, inserted] = index_in_path.emplace(current, path.size());
        if (!inserted) {
          // `current` came up a second time: path[it->second..] is a cycle.
          size_t chosen = it->second;
          OpStamp chosen_stamp =
              states.at(std::string(path[chosen])).place_stamp;
          for (size_t i = it->second + 1; i < path.size(); ++i) {
            const OpStamp& stamp = states.at(std::string(path[i])).place_stamp;
            if (stamp > chosen_stamp) {
              chosen = i;
              chosen_stamp = stamp;
            }
          }
          parents.find(path[chosen])->second.clear();
          broke_cycle = true;
          break;
        }
        path.push_back(current);
        const std::string& parent = parents.find(current)->second;
        if (parent.empty()) {
          break;
        }
        current = parents.find(parent)->first;
      }
      if (broke_cycle) {
        continue;
      }
      reaches_top.insert(path.begin(), path.end());
      break;
    }
  }
}

// Moves to the top level every node at a depth of kMaxReplayedNodeDepth * k
// + 1 (k >= 1), so that no node ends deeper than kMaxReplayedNodeDepth. The
// parent map must be free of cycles.
void LimitNodeDepth(ParentMap& parents) {
  std::unordered_map<std::string_view, size_t> depth;
  depth.reserve(parents.size());
  std::vector<std::string_view> chain;
  for (const auto& [start, unused] : parents) {
    chain.clear();
    std::string_view current = start;
    size_t known = 0;
    while (true) {
      if (auto it = depth.find(current); it != depth.end()) {
        known = it->second;
        break;
      }
      chain.push_back(current);
      const std::string& parent = parents.find(current)->second;
      if (parent.empty()) {
        break;
      }
      current = parents.find(parent)->first;
    }
    // Assign depths from the top of the chain down.
    for (size_t i = chain.size(); i-- > 0;) {
      ++known;
      depth.emplace(chain[i], known);
    }
  }
  for (auto& [id, parent] : parents) {
    const size_t d = depth.at(id);
    if (d > 1 && (d - 1) % kMaxReplayedNodeDepth == 0) {
      parent.clear();
    }
  }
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

std::vector<LibraryNode> BuildReplayedNodes(const std::string& space_id,
                                            const std::string& parent_id,
                                            const ReplayChildren& children,
                                            const NodeReplayStates& nodes) {
  std::vector<LibraryNode> result;
  auto list = children.find(ChildrenKey(space_id, parent_id));
  if (list == children.end()) {
    return result;
  }
  for (const std::string& id : list->second) {
    const base::DictValue& fields = nodes.at(id).fields;
    LibraryNode node;
    node.id = id;
    node.kind = IsFolderFields(fields) ? LibraryNodeKind::kFolder
                                       : LibraryNodeKind::kEntry;
    if (const std::string* title = fields.FindString("title")) {
      node.title = base::UTF8ToUTF16(*title);
    }
    if (const std::string* created_at = fields.FindString("created_at")) {
      node.created_at = *created_at;
    }
    if (node.is_folder()) {
      node.children = BuildReplayedNodes(space_id, id, children, nodes);
      result.push_back(std::move(node));
      continue;
    }
    const std::string* url = fields.FindString("url");
    node.url = GURL(url ? *url : std::string());
    if (node.url.is_valid()) {
      result.push_back(std::move(node));
    }
  }
  return result;
}

ReplayResult ReplayOps(SyncOpList& ops, PositionMap& positions) {
  SortOpsByStamp(ops);

  NodeReplayStates nodes;
  nodes.reserve(ops.size() / 2);
  std::map<std::string, SpaceReplayState> spaces;
  std::map<std::string, ProfileReplayState> profiles;
  std::vector<std::string> profile_order;

  for (const SyncOp& op : ops) {
    const std::string* name = op.FindString(kOpKey);
    const std::string* id = op.FindString(kOpIdKey);
    if (!name || !id || id->empty()) {
      continue;
    }
    if (*name == kOpNode) {
      NodeReplayState& state = nodes[*id];
      if (!state.deleted) {
        MergeDictInto(state.fields, op.FindDict(kOpSetKey));
      }
    } else if (*name == kOpPlace) {
      NodeReplayState& state = nodes[*id];
      const std::string* space = op.FindString(kOpSpaceKey);
      const std::string* parent = op.FindString(kOpParentKey);
      const std::string* pos = op.FindString(kOpPosKey);
      if (!space || !parent || !pos || state.deleted) {
        continue;
      }
      state.space_id = *space;
      state.parent_id = *parent;
      state.position = *pos;
      state.place_stamp = ParseOpStamp(op);
      state.placed = true;
    } else if (*name == kOpDel) {
      nodes[*id].deleted = true;
    } else if (*name == kOpSpace) {
      SpaceReplayState& state = spaces[*id];
      if (!state.deleted) {
        MergeDictInto(state.fields, op.FindDict(kOpSetKey));
      }
    } else if (*name == kOpSpacePos) {
      if (const std::string* pos = op.FindString(kOpPosKey)) {
        spaces[*id].position = *pos;
      }
    } else if (*name == kOpSpaceDel) {
      spaces[*id].deleted = true;
    } else if (*name == kOpProfile) {
      auto [it, inserted] = profiles.try_emplace(*id);
      if (inserted) {
        profile_order.push_back(*id);
      }
      if (const base::DictValue* set = op.FindDict(kOpSetKey)) {
        if (const std::string* profile_name = set->FindString("name")) {
          it->second.name = base::UTF8ToUTF16(*profile_name);
        }
      }
    } else if (*name == kOpProfileDel) {
      profiles[*id].deleted = true;
    }
  }

  positions.clear();
  ReplayResult result;

  for (const std::string& id : profile_order) {
    const ProfileReplayState& state = profiles.at(id);
    if (!state.deleted) {
      result.profiles.push_back(LibraryProfile{id, state.name});
    }
  }

  std::vector<const std::string*> space_ids;
  for (const auto& [id, state] : spaces) {
    if (!state.deleted && !state.fields.empty()) {
      space_ids.push_back(&id);
    }
  }
  std::stable_sort(space_ids.begin(), space_ids.end(),
                   [&spaces](const std::string* a, const std::string* b) {
                     return PositionIdCompare(spaces.at(*a).position, *a,
                                              spaces.at(*b).position, *b) < 0;
                   });

  // Live nodes and their parents; then orphans, cycles and depth repaired.
  ParentMap parents;
  for (const auto& [id, state] : nodes) {
    if (state.deleted || !state.placed || state.fields.empty()) {
      continue;
    }
    auto space = spaces.find(state.space_id);
    if (space == spaces.end() || space->second.deleted) {
      continue;
    }
    parents.emplace(id, state.parent_id);
  }
  for (auto& [id, parent_id] : parents) {
    if (parent_id.empty()) {
      continue;
    }
    auto parent = parents.find(parent_id);
    if (parent == parents.end()) {
      parent_id.clear();
      continue;
    }
    const NodeReplayState& parent_state = nodes.at(parent_id);
    if (parent_state.space_id != nodes.at(id).space_id ||
        !IsFolderFields(parent_state.fields)) {
      parent_id.clear();
    }
  }
  BreakParentCycles(parents, nodes);
  LimitNodeDepth(parents);

  // Sibling lists are gathered by key in a hash map, then handed to the
  // ordered map one list at a time; ids come in ascending order, so each
  // position goes in at the end of the (cleared) position map.
  std::unordered_map<std::string, std::vector<std::string>> gathered;
  for (const auto& [id, parent_id] : parents) {
    const NodeReplayState& state = nodes.at(id);
    gathered[ChildrenKey(state.space_id, parent_id)].push_back(id);
    positions.emplace_hint(positions.end(), id, state.position);
  }
  ReplayChildren children;
  for (auto& [key, list] : gathered) {
    children.emplace(key, std::move(list));
  }
  gathered.clear();
  std::vector<std::pair<const std::string*, std::string>> keyed;
  for (auto& [key, list] : children) {
    keyed.clear();
    for (std::string& id : list) {
      keyed.emplace_back(&nodes.at(id).position, std::move(id));
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
      return PositionIdCompare(*a.first, a.second, *b.first, b.second) < 0;
    });
    for (size_t i = 0; i < keyed.size(); ++i) {
      list[i] = std::move(keyed[i].second);
    }
  }

  for (const std::string* id : space_ids) {
    const SpaceReplayState& state = spaces.at(*id);
    LibrarySpace space;
    space.id = *id;
    if (const std::string* name = state.fields.FindString("name")) {
      space.name = base::UTF8ToUTF16(*name);
    }
    if (const std::string* icon = state.fields.FindString("icon")) {
      space.icon = *icon;
    }
    if (const std::string* color = state.fields.FindString("color");
        color && IsValidSpaceColor(*color)) {
      space.color = *color;
    }
    if (const std::string* profile = state.fields.FindString("profile")) {
      space.profile_ref = *profile;
    }
    space.nodes = BuildReplayedNodes(*id, std::string(), children, nodes);
    positions[*id] = state.position;
    result.spaces.push_back(std::move(space));
  }
  return result;
}

}  // namespace halvex

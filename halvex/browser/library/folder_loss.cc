/*
 * Works out which entities of a merge base a set of operations does not cover, and builds the
 * operations that fill the gaps. NotePresence folds the operations into one EntityPresence per id,
 * FindMissingEntities tests each base entity against the fields its kind needs, and MakeRepairOps
 * emits the absent parts. The repair walks the local library and not the missing map, so an entity
 * that is gone locally is not written back, and the values written are the local ones. Stamps and
 * new keys go through the caller's clock and position map.
 */
#include "halvex/browser/library/folder_loss.h"

#include <functional>
#include <string_view>
#include <utility>

#include "base/strings/utf_string_conversions.h"
#include "halvex/browser/library/library_diff.h"

namespace halvex {

namespace {

// The synced fields of spaces, nodes and profiles, as bits.
enum SyncField : uint32_t {
  // Each field has a bit of its own, so a set of fields fits in one integer: name and icon
  // together are 1 | 2 = 3.
  kFieldName = 1 << 0,
  kFieldIcon = 1 << 1,
  kFieldColor = 1 << 2,
  kFieldProfile = 1 << 3,
  kFieldType = 1 << 4,
  kFieldTitle = 1 << 5,
  kFieldCreatedAt = 1 << 6,
  kFieldUrl = 1 << 7,
};

// A key outside the table gives 0, which adds nothing to a presence mask and which MissingFields
// reads as never written. A key added to SpaceSyncFields or NodeSyncFields therefore needs an
// entry here, or each repair of such an entity would write that field again.
uint32_t FieldBit(std::string_view key) {
  static constexpr std::pair<std::string_view, SyncField> kFields[] = {
      {"name", kFieldName},
      {"icon", kFieldIcon},
      {"color", kFieldColor},
      {"profile", kFieldProfile},
      {"type", kFieldType},
      {"title", kFieldTitle},
      {"created_at", kFieldCreatedAt},
      {"url", kFieldUrl},
  };
  for (const auto& [name, bit] : kFields) {
    if (name == key) {
      return bit;
    }
  }
  return 0;
}

// The fields every diff that creates the entity writes.
constexpr uint32_t kSpaceFields =
    kFieldName | kFieldIcon | kFieldColor | kFieldProfile;
constexpr uint32_t kFolderFields = kFieldType | kFieldTitle | kFieldCreatedAt;
// The folder bits are 16 + 32 + 64 = 112, and the URL bit of 128 makes 240 for an entry.
constexpr uint32_t kEntryFields = kFolderFields | kFieldUrl;

// Flags are set and not cleared, so the order of the operations does not matter, and a tombstone
// counts even when another operation writes the same entity.
void NotePresence(const SyncOpList& ops, EntityPresenceMap& entities) {
  for (const SyncOp& op : ops) {
    const std::string* name = op.FindString(kOpKey);
    const std::string* id = op.FindString(kOpIdKey);
    if (!name || !id || id->empty()) {
      continue;
    }
    EntityPresence& presence = entities[*id];
    if (*name == kOpPlace) {
      presence.placed = true;
    } else if (*name == kOpSpacePos) {
      presence.positioned = true;
    } else if (*name == kOpDel || *name == kOpSpaceDel ||
               *name == kOpProfileDel) {
      presence.deleted = true;
    } else if (*name == kOpNode || *name == kOpSpace || *name == kOpProfile) {
      if (const base::DictValue* set = op.FindDict(kOpSetKey)) {
        // Only the key counts. The value is not compared, so a folder that holds an older title
        // still holds the title. Fields written by separate operations add up.
        for (const auto [key, value] : *set) {
          presence.fields |= FieldBit(key);
        }
      }
    }
  }
}

// The entries of `fields` that no operation of the folder writes.
base::DictValue MissingFields(const EntityPresence& presence,
                              base::DictValue fields) {
  base::DictValue missing;
  // The dictionary was passed by value, so its values can be moved out instead of cloned.
  for (auto [key, value] : fields) {
    if (!(presence.fields & FieldBit(key))) {
      missing.Set(key, std::move(value));
    }
  }
  return missing;
}

}  // namespace

EntityPresenceMap NoteEntityPresence(
    const SyncOpList& folder_ops,
    const std::vector<const SyncOpList*>& pending) {
  EntityPresenceMap entities;
  // A new node usually takes two operations, its fields and its place, so ten operations reserve
  // room for five entities. This affects only allocation, not the result.
  entities.reserve(folder_ops.size() / 2);
  NotePresence(folder_ops, entities);
  for (const SyncOpList* ops : pending) {
    NotePresence(*ops, entities);
  }
  return entities;
}

MissingEntities FindMissingEntities(
    const SyncOpList& folder_ops,
    const std::vector<const SyncOpList*>& pending,
    const std::vector<LibrarySpace>& base_spaces,
    const std::vector<LibraryProfile>& base_profiles) {
  // The temporary map lives until the call returns, and the result has its own copies of the ids,
  // so nothing returned points into the operations.
  return FindMissingEntities(NoteEntityPresence(folder_ops, pending),
                             base_spaces, base_profiles);
}

MissingEntities FindMissingEntities(
    const EntityPresenceMap& entities,
    const std::vector<LibrarySpace>& base_spaces,
    const std::vector<LibraryProfile>& base_profiles) {
  MissingEntities missing;
  // An entity is whole when the folder deleted it, or holds every synced
  // field of it and its place among its siblings: every diff that creates
  // one writes all of that, and compaction keeps the latest writer of each.
  auto check = [&](const std::string& id, uint32_t fields, bool needs_place,
                   bool needs_position) {
    auto it = entities.find(id);
    // An id that no operation names gets an empty presence, which fails the test below because
    // each mask passed in has at least one bit.
    const EntityPresence presence =
        it == entities.end() ? EntityPresence() : it->second;
    // An entry whose operations wrote all but the URL has 112 of the 240 bits, so it is not whole
    // even when it is placed.
    const bool whole =
        presence.deleted || ((presence.fields & fields) == fields &&
                             (!needs_place || presence.placed) &&
                             (!needs_position || presence.positioned));
    if (!whole) {
      missing[id] = presence;
    }
  };
  for (const LibraryProfile& profile : base_profiles) {
    check(profile.id, kFieldName, false, false);
  }
  std::function<void(const std::vector<LibraryNode>&)> check_nodes =
      [&](const std::vector<LibraryNode>& nodes) {
        for (const LibraryNode& node : nodes) {
          check(node.id, node.is_folder() ? kFolderFields : kEntryFields, true,
                false);
          // Children are checked even when their parent is whole, since each node's operations can
          // be lost separately.
          check_nodes(node.children);
        }
      };
  for (const LibrarySpace& space : base_spaces) {
    check(space.id, kSpaceFields, false, true);
    check_nodes(space.nodes);
  }
  return missing;
}

SyncOpList MakeRepairOps(const MissingEntities& missing_entities,
                         const std::vector<LibrarySpace>& spaces,
                         const std::vector<LibraryProfile>& profiles,
                         PositionMap& positions,
                         SyncClock& clock) {
  SyncOpList ops;
  // What the folder holds of `id`, when it is one found missing.
  auto missing = [&](const std::string& id) -> const EntityPresence* {
    auto it = missing_entities.find(id);
    return it == missing_entities.end() ? nullptr : &it->second;
  };
  // Each call draws a stamp, so an operation is made only when it will be pushed, and stamps are
  // drawn in list order.
  auto make = [&](const char* name, const std::string& id) {
    SyncOp op;
    op.Set(kOpKey, name);
    op.Set(kOpIdKey, id);
    op.Set(kOpStampKey, clock.Next());
    return op;
  };
  // The key of `id` among `siblings`; a new one when it has none, and then
  // also for the siblings that had to move (their ids land in `rekeyed`).
  auto key_of = [&](const std::string& id,
                    const std::vector<std::string>& siblings,
                    std::vector<std::string>& rekeyed) {
    // A key the entity already has is written back as it is, so restoring a lost place does not
    // reorder its siblings.
    auto it = positions.find(id);
    if (it != positions.end() && !it->second.empty()) {
      return it->second;
    }
    // `id` is left out of `rekeyed` because the callers put it at the head of their own list.
    for (std::string& moved : AssignPositions(siblings, {id}, positions)) {
      if (moved != id) {
        rekeyed.push_back(std::move(moved));
      }
    }
    return positions[id];
  };

  for (const LibraryProfile& profile : profiles) {
    const EntityPresence* presence = missing(profile.id);
    if (presence && !(presence->fields & kFieldName)) {
      SyncOp op = make(kOpProfile, profile.id);
      base::DictValue set;
      set.Set("name", base::UTF16ToUTF8(profile.name));
      op.Set(kOpSetKey, std::move(set));
      ops.push_back(std::move(op));
    }
  }

  // All the spaces are listed, not just the missing ones, because a new key is chosen from the
  // whole sibling order.
  std::vector<std::string> space_ids;
  for (const LibrarySpace& space : spaces) {
    space_ids.push_back(space.id);
  }
  for (const LibrarySpace& space : spaces) {
    const EntityPresence* presence = missing(space.id);
    if (!presence) {
      continue;
    }
    base::DictValue set = MissingFields(*presence, SpaceSyncFields(space));
    if (!set.empty()) {
      SyncOp op = make(kOpSpace, space.id);
      op.Set(kOpSetKey, std::move(set));
      ops.push_back(std::move(op));
    }
    // Fields and position are repaired separately: a space that lost only its "space_pos" gets
    // that one operation and no "space".
    if (!presence->positioned) {
      std::vector<std::string> rekeyed;
      std::vector<std::string> ids = {space.id};
      const std::string key = key_of(space.id, space_ids, rekeyed);
      ids.insert(ids.end(), rekeyed.begin(), rekeyed.end());
      // Siblings that got new keys are written too, even when they were not missing. Otherwise the
      // folder would keep their old keys and disagree with `positions`.
      for (const std::string& id : ids) {
        SyncOp op = make(kOpSpacePos, id);
        op.Set(kOpPosKey, id == space.id ? key : positions[id]);
        ops.push_back(std::move(op));
      }
    }
  }

  std::function<void(const LibrarySpace&, const std::string&,
                     const std::vector<LibraryNode>&)>
      repair_nodes = [&](const LibrarySpace& space, const std::string& parent,
                         const std::vector<LibraryNode>& nodes) {
        std::vector<std::string> siblings;
        for (const LibraryNode& node : nodes) {
          siblings.push_back(node.id);
        }
        for (const LibraryNode& node : nodes) {
          if (const EntityPresence* presence = missing(node.id)) {
            base::DictValue set =
                MissingFields(*presence, NodeSyncFields(node));
            if (!set.empty()) {
              SyncOp op = make(kOpNode, node.id);
              op.Set(kOpSetKey, std::move(set));
              ops.push_back(std::move(op));
            }
            if (!presence->placed) {
              std::vector<std::string> rekeyed;
              std::vector<std::string> ids = {node.id};
              const std::string key = key_of(node.id, siblings, rekeyed);
              ids.insert(ids.end(), rekeyed.begin(), rekeyed.end());
              for (const std::string& id : ids) {
                SyncOp op = make(kOpPlace, id);
                op.Set(kOpSpaceKey, space.id);
                op.Set(kOpParentKey, parent);
                op.Set(kOpPosKey, id == node.id ? key : positions[id]);
                ops.push_back(std::move(op));
              }
            }
          }
          // This runs for whole nodes as well, since something below them may be missing. A
          // parent's own operations come before those of its children.
          repair_nodes(space, node.id, node.children);
        }
      };
  for (const LibrarySpace& space : spaces) {
    // An empty parent id marks the top level of a space.
    repair_nodes(space, std::string(), space.nodes);
  }
  return ops;
}

}  // namespace halvex

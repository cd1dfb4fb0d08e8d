/*
 * Compares two states of the library by id and writes the differences as stamped operations.
 * DiffLibraryToOps emits profiles, then spaces and their order, then nodes, marking each base node
 * it meets; those left unmarked become deletions near the end. DiffSettledLibraryToOps is the
 * short path for a library equal to its base and emits position changes only. Both write new keys
 * into the caller's map and draw stamps from the caller's clock, so a caller that drops the
 * returned list is left with a map that is ahead of the log.
 */
#include "halvex/browser/library/library_diff.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <utility>

#include "base/strings/utf_string_conversions.h"
#include "url/gurl.h"

namespace halvex {

namespace {

// Each call uses up a stamp, so callers first make sure that there is something to emit.
SyncOp MakeOp(const char* name, const std::string& id, SyncClock& clock) {
  SyncOp op;
  op.Set(kOpKey, name);
  op.Set(kOpIdKey, id);
  op.Set(kOpStampKey, clock.Next());
  return op;
}

// The URL text the sync fields carry.
std::string_view SyncedUrl(const GURL& url) {
  // spec() is meant for valid URLs, so an invalid one is carried as empty text, and two different
  // invalid URLs compare equal. The view points into `url`, which must outlive it.
  return url.is_valid() ? std::string_view(url.spec()) : std::string_view();
}

// Whether the synced fields of two nodes, or of two spaces, are equal: the
// common case of a diff, decided without building the field dictionaries.
bool SameSyncFields(const LibraryNode& a, const LibraryNode& b) {
  // This has to cover the same fields as NodeSyncFields. A field compared there but not here could
  // change without the diff noticing, because DiffDicts runs only when this returns false.
  return a.is_folder() == b.is_folder() && a.title == b.title &&
         a.created_at == b.created_at &&
         (a.is_folder() || SyncedUrl(a.url) == SyncedUrl(b.url));
}

// The same rule ties this to SpaceSyncFields: `profile_ref` is compared because it is what gets
// written, while `profile` is not synced.
bool SameSyncFields(const LibrarySpace& a, const LibrarySpace& b) {
  return a.name == b.name && a.icon == b.icon && a.color == b.color &&
         a.profile_ref == b.profile_ref;
}

}  // namespace

// All four keys are set even when a value is empty, so a new space's operation counts as holding
// each field when FindMissingEntities looks at it.
base::DictValue SpaceSyncFields(const LibrarySpace& space) {
  base::DictValue fields;
  fields.Set("name", base::UTF16ToUTF8(space.name));
  fields.Set("icon", space.icon);
  fields.Set("color", space.color);
  fields.Set("profile", space.profile_ref);
  return fields;
}

base::DictValue NodeSyncFields(const LibraryNode& node) {
  base::DictValue fields;
  fields.Set("type", node.is_folder() ? "folder" : "entry");
  fields.Set("title", base::UTF16ToUTF8(node.title));
  fields.Set("created_at", node.created_at);
  // A folder has no "url" key at all, which is why the mask for folders in folder_loss.cc leaves
  // that bit out.
  if (!node.is_folder()) {
    fields.Set("url", SyncedUrl(node.url));
  }
  return fields;
}

base::DictValue DiffDicts(const base::DictValue& old_dict,
                          const base::DictValue& new_dict) {
  base::DictValue changed;
  // Only keys of the new dictionary are visited, so a key that disappeared is not reported. With
  // title "A" changed to "B" and the same created_at, the result holds just the title "B".
  for (const auto [key, value] : new_dict) {
    const base::Value* old_value = old_dict.Find(key);
    if (!old_value || *old_value != value) {
      changed.Set(key, value.Clone());
    }
  }
  return changed;
}

void IndexLibraryNodes(const std::vector<LibraryNode>& nodes,
                       std::string_view space_id,
                       std::string_view parent_id,
                       LibraryNodeIndex& index) {
  for (const LibraryNode& node : nodes) {
    // When an id repeats, the last node visited wins, unlike the lookups of profiles and spaces
    // below, where the first does. The index points at the nodes themselves, so the vectors must
    // stay unchanged while it is in use.
    index.insert_or_assign(node.id, IndexedNode{&node, space_id, parent_id});
    if (node.is_folder()) {
      IndexLibraryNodes(node.children, space_id, node.id, index);
    }
  }
}

namespace {

// Counts nodes at all depths: a folder with two entries beside one more entry gives 2 + 2 = 4. The
// result only sizes the index.
size_t CountNodes(const std::vector<LibraryNode>& nodes) {
  size_t count = nodes.size();
  for (const LibraryNode& node : nodes) {
    count += CountNodes(node.children);
  }
  return count;
}

// The "place" operations of the siblings `ids` that get a new key.
void EmitPlaces(const std::vector<std::string>& ids,
                const std::set<std::string>& fresh,
                const std::string& space_id,
                const std::string& parent_id,
                PositionMap& positions,
                SyncClock& clock,
                FormerPositions* former,
                SyncOpList& out) {
  // The loop follows the ids returned and not `fresh`, since siblings already in the list may need
  // new keys to make room.
  for (const std::string& id : AssignPositions(ids, fresh, positions, former)) {
    SyncOp op = MakeOp(kOpPlace, id, clock);
    op.Set(kOpSpaceKey, space_id);
    op.Set(kOpParentKey, parent_id);
    op.Set(kOpPosKey, positions[id]);
    out.push_back(std::move(op));
  }
}

// Emits the operations of one sibling list: "node" for new and changed
// nodes, then "place" for the re-keyed ones, then the folders' contents.
void DiffLibraryNodes(const std::vector<LibraryNode>& nodes,
                      const std::string& space_id,
                      const std::string& parent_id,
                      const LibraryNodeIndex& base_index,
                      PositionMap& positions,
                      SyncClock& clock,
                      FormerPositions* former,
                      SyncOpList& out) {
  std::vector<std::string> sibling_ids;
  sibling_ids.reserve(nodes.size());
  std::set<std::string> fresh;
  for (const LibraryNode& node : nodes) {
    sibling_ids.push_back(node.id);
    auto base = base_index.find(node.id);
    base::DictValue set;
    if (base != base_index.end()) {
      // The mark is set through a const index. DiffLibraryToOps reads it after the walk, and a
      // node without it is taken for deleted.
      base->second.in_current = true;
      if (!SameSyncFields(*base->second.node, node)) {
        set =
            DiffDicts(NodeSyncFields(*base->second.node), NodeSyncFields(node));
      }
      // A node that changed its folder or space needs a new key, because its old one ranks it
      // among other siblings. If its fields are unchanged, it gets a "place" and no "node".
      if (base->second.space_id != space_id ||
          base->second.parent_id != parent_id) {
        fresh.insert(node.id);
      }
    } else {
      set = NodeSyncFields(node);
      fresh.insert(node.id);
    }
    if (!set.empty()) {
      SyncOp op = MakeOp(kOpNode, node.id, clock);
      op.Set(kOpSetKey, std::move(set));
      out.push_back(std::move(op));
    }
  }

  // Keys are assigned once for the whole list, after the loop, because they depend on the final
  // order and on the complete set of new ids.
  EmitPlaces(sibling_ids, fresh, space_id, parent_id, positions, clock, former,
             out);
  // A second loop, so that a folder's own fields and place are emitted before anything inside it.
  for (const LibraryNode& node : nodes) {
    if (node.is_folder()) {
      DiffLibraryNodes(node.children, space_id, node.id, base_index, positions,
                       clock, former, out);
    }
  }
}

// DiffLibraryNodes against an equal merge base in which no id repeats.
void DiffSettledLibraryNodes(const std::vector<LibraryNode>& nodes,
                             const std::string& space_id,
                             const std::string& parent_id,
                             PositionMap& positions,
                             SyncClock& clock,
                             FormerPositions* former,
                             SyncOpList& out) {
  std::vector<std::string> sibling_ids;
  sibling_ids.reserve(nodes.size());
  for (const LibraryNode& node : nodes) {
    sibling_ids.push_back(node.id);
  }
  // Nothing is new or moved here, so the fresh set is empty and AssignPositions alone decides
  // whether a sibling needs a key.
  EmitPlaces(sibling_ids, {}, space_id, parent_id, positions, clock, former,
             out);
  for (const LibraryNode& node : nodes) {
    if (node.is_folder()) {
      DiffSettledLibraryNodes(node.children, space_id, node.id, positions,
                              clock, former, out);
    }
  }
}

// The "space_pos" operations of the spaces that get a new key.
void EmitSpacePositions(const std::vector<std::string>& space_ids,
                        const std::set<std::string>& fresh,
                        PositionMap& positions,
                        SyncClock& clock,
                        FormerPositions* former,
                        SyncOpList& out) {
  for (const std::string& id :
       AssignPositions(space_ids, fresh, positions, former)) {
    SyncOp op = MakeOp(kOpSpacePos, id, clock);
    op.Set(kOpPosKey, positions[id]);
    out.push_back(std::move(op));
  }
}

}  // namespace

// On entry `positions` should hold the keys that go with the base, and on return it holds those
// that go with `spaces`. Renaming one entry, for example, leads to a single "node" operation with
// just the title, provided that AssignPositions returns no ids.
SyncOpList DiffLibraryToOps(const std::vector<LibrarySpace>& base_spaces,
                            const std::vector<LibraryProfile>& base_profiles,
                            const std::vector<LibrarySpace>& spaces,
                            const std::vector<LibraryProfile>& profiles,
                            PositionMap& positions,
                            SyncClock& clock,
                            FormerPositions* former) {
  SyncOpList out;

  // Profiles, then deleted profiles. Lookups take the first record of an id,
  // as the model's own lookups do.
  std::map<std::string, const LibraryProfile*> base_profile_by_id;
  for (const LibraryProfile& profile : base_profiles) {
    base_profile_by_id.emplace(profile.id, &profile);
  }
  std::set<std::string> current_profile_ids;
  for (const LibraryProfile& profile : profiles) {
    // Recorded before the early `continue`, or an unchanged profile would be reported as deleted
    // further down.
    current_profile_ids.insert(profile.id);
    auto base = base_profile_by_id.find(profile.id);
    if (base != base_profile_by_id.end() &&
        base->second->name == profile.name) {
      continue;
    }
    base::DictValue set;
    set.Set("name", base::UTF16ToUTF8(profile.name));
    SyncOp op = MakeOp(kOpProfile, profile.id, clock);
    op.Set(kOpSetKey, std::move(set));
    out.push_back(std::move(op));
  }
  for (const LibraryProfile& profile : base_profiles) {
    if (!current_profile_ids.contains(profile.id)) {
      // Profiles have no position key, so there is none to note or erase, unlike for nodes and
      // spaces.
      out.push_back(MakeOp(kOpProfileDel, profile.id, clock));
    }
  }

  // Spaces and their order.
  std::map<std::string, const LibrarySpace*> base_space_by_id;
  for (const LibrarySpace& space : base_spaces) {
    base_space_by_id.emplace(space.id, &space);
  }
  std::vector<std::string> space_ids;
  space_ids.reserve(spaces.size());
  std::set<std::string> fresh_spaces;
  for (const LibrarySpace& space : spaces) {
    space_ids.push_back(space.id);
    auto base = base_space_by_id.find(space.id);
    base::DictValue set;
    if (base != base_space_by_id.end()) {
      if (!SameSyncFields(*base->second, space)) {
        set = DiffDicts(SpaceSyncFields(*base->second), SpaceSyncFields(space));
      }
    } else {
      set = SpaceSyncFields(space);
      // A space missing from the base has no rank there, so it asks for a new key as well as
      // writing all its fields.
      fresh_spaces.insert(space.id);
    }
    if (!set.empty()) {
      SyncOp op = MakeOp(kOpSpace, space.id, clock);
      op.Set(kOpSetKey, std::move(set));
      out.push_back(std::move(op));
    }
  }
  EmitSpacePositions(space_ids, fresh_spaces, positions, clock, former, out);

  // Nodes, space by space.
  size_t base_count = 0;
  for (const LibrarySpace& space : base_spaces) {
    base_count += CountNodes(space.nodes);
  }
  LibraryNodeIndex base_index;
  base_index.reserve(base_count);
  for (const LibrarySpace& space : base_spaces) {
    // One index spans all the spaces, so a node moved from one space to another is found again and
    // placed anew instead of being deleted and created.
    IndexLibraryNodes(space.nodes, space.id, "", base_index);
  }
  // Matches the "" given to IndexLibraryNodes, so a node that stays at the top level is not taken
  // for moved.
  const std::string top_level;
  for (const LibrarySpace& space : spaces) {
    DiffLibraryNodes(space.nodes, space.id, top_level, base_index, positions,
                     clock, former, out);
  }

  // Deleted nodes, in id order (those of deleted spaces included), then
  // deleted spaces.
  std::vector<std::string> deleted;
  for (const auto& [id, indexed] : base_index) {
    if (!indexed.in_current) {
      deleted.emplace_back(id);
    }
  }
  // Stamps are drawn in this order, so sorting makes them independent of the order in which the
  // index yields its nodes.
  std::sort(deleted.begin(), deleted.end());
  for (const std::string& id : deleted) {
    out.push_back(MakeOp(kOpDel, id, clock));
    // The key has to be noted before the erase that follows removes it from the map.
    NoteFormerPosition(positions, id, former);
    positions.erase(id);
  }
  std::set<std::string> current_space_ids(space_ids.begin(), space_ids.end());
  for (const LibrarySpace& space : base_spaces) {
    // Nodes moved out of a deleted space were marked during the walk, so they survive it. Those
    // that went with it already have their own "del" operations.
    if (!current_space_ids.contains(space.id)) {
      out.push_back(MakeOp(kOpSpaceDel, space.id, clock));
      NoteFormerPosition(positions, space.id, former);
      positions.erase(space.id);
    }
  }
  return out;
}

SyncOpList DiffSettledLibraryToOps(const std::vector<LibrarySpace>& spaces,
                                   PositionMap& positions,
                                   SyncClock& clock,
                                   FormerPositions* former) {
  SyncOpList out;
  std::vector<std::string> space_ids;
  space_ids.reserve(spaces.size());
  for (const LibrarySpace& space : spaces) {
    space_ids.push_back(space.id);
  }
  // An empty result is normal here and means that no key had to change. Profiles are not passed in
  // because they have no position.
  EmitSpacePositions(space_ids, {}, positions, clock, former, out);
  const std::string top_level;
  for (const LibrarySpace& space : spaces) {
    DiffSettledLibraryNodes(space.nodes, space.id, top_level, positions, clock,
                            former, out);
  }
  return out;
}

}  // namespace halvex

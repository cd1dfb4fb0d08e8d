// The library diff: turns what changed between the merge base and the
// current library into stamped sync operations, keeping the position map in
// step with the current order.
#ifndef HALVEX_BROWSER_LIBRARY_LIBRARY_DIFF_H_
#define HALVEX_BROWSER_LIBRARY_LIBRARY_DIFF_H_

#include <map>
#include <string>
#include <vector>

#include "base/values.h"
#include "halvex/browser/library/library_records.h"
#include "halvex/browser/library/position_keys.h"
#include "halvex/browser/library/sync_op.h"

namespace halvex {

// One node of a library, with where it sits.
struct IndexedNode {
  const LibraryNode* node = nullptr;
  std::string space_id;
  // The folder that holds the node; empty at the top level.
  std::string parent_id;
};

// Node id -> IndexedNode, ordered bytewise by id.
using LibraryNodeIndex = std::map<std::string, IndexedNode>;

// The synced fields of a space: "name", "icon", "color", "profile", always
// all four.
base::DictValue SpaceSyncFields(const LibrarySpace& space);

// The synced fields of a node: "type", "title", "created_at" and, for
// entries, "url" (the canonical text, or "" when the URL is not valid).
base::DictValue NodeSyncFields(const LibraryNode& node);

// The entries of `new_dict` whose key `old_dict` lacks or holds with another
// type or value.
base::DictValue DiffDicts(const base::DictValue& old_dict,
                          const base::DictValue& new_dict);

// Adds `nodes` and, recursively, every folder's children to `index`. A later
// node with an id already indexed replaces the earlier one.
void IndexLibraryNodes(const std::vector<LibraryNode>& nodes,
                       const std::string& space_id,
                       const std::string& parent_id,
                       LibraryNodeIndex& index);

// Emits the operations of one sibling list: "node" for new and changed
// nodes, then "place" for the re-keyed ones, then the folders' contents.
void DiffLibraryNodes(const std::vector<LibraryNode>& nodes,
                      const std::string& space_id,
                      const std::string& parent_id,
                      const LibraryNodeIndex& base_index,
                      PositionMap& positions,
                      SyncClock& clock,
                      SyncOpList& out);

// The operations that carry the current library to other devices, in
// emission order, each stamped from `clock` as it is made. Updates
// `positions`: new keys for re-keyed ids, removal of deleted ones.
SyncOpList DiffLibraryToOps(const std::vector<LibrarySpace>& base_spaces,
                            const std::vector<LibraryProfile>& base_profiles,
                            const std::vector<LibrarySpace>& spaces,
                            const std::vector<LibraryProfile>& profiles,
                            PositionMap& positions,
                            SyncClock& clock);

}  // namespace halvex

#endif  // HALVEX_BROWSER_LIBRARY_LIBRARY_DIFF_H_

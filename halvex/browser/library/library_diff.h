// The library diff: turns what changed between the merge base and the
// current library into stamped sync operations, keeping the position map in
// step with the current order.
#ifndef HALVEX_BROWSER_LIBRARY_LIBRARY_DIFF_H_
#define HALVEX_BROWSER_LIBRARY_LIBRARY_DIFF_H_

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/values.h"
#include "halvex/browser/library/library_records.h"
#include "halvex/browser/library/position_keys.h"
#include "halvex/browser/library/sync_op.h"

namespace halvex {

// One node of a library, with where it sits. The views are into the
// library indexed and the texts the index was given.
struct IndexedNode {
  const LibraryNode* node = nullptr;
  std::string_view space_id;
  // The folder that holds the node; empty at the top level.
  std::string_view parent_id;
  // The diff found the id in the current library too.
  mutable bool in_current = false;
};

// Node id (a view into the node) -> IndexedNode.
using LibraryNodeIndex = std::unordered_map<std::string_view, IndexedNode>;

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
// node with an id already indexed replaces the earlier one. `space_id` and
// `parent_id` must outlive the index.
void IndexLibraryNodes(const std::vector<LibraryNode>& nodes,
                       std::string_view space_id,
                       std::string_view parent_id,
                       LibraryNodeIndex& index);

// The operations that carry the current library to other devices, in
// emission order, each stamped from `clock` as it is made. Updates
// `positions`: new keys for re-keyed ids, removal of deleted ones; every
// change of `positions` comes with an operation. `former`, when given,
// receives the keys replaced.
SyncOpList DiffLibraryToOps(const std::vector<LibrarySpace>& base_spaces,
                            const std::vector<LibraryProfile>& base_profiles,
                            const std::vector<LibrarySpace>& spaces,
                            const std::vector<LibraryProfile>& profiles,
                            PositionMap& positions,
                            SyncClock& clock,
                            FormerPositions* former = nullptr);

// DiffLibraryToOps with `spaces` and `profiles` equal to the merge base in
// which no id repeats (a replayed one): the same operations, only "space_pos"
// and "place" for the keys that must change, found without indexing the
// library.
SyncOpList DiffSettledLibraryToOps(const std::vector<LibrarySpace>& spaces,
                                   PositionMap& positions,
                                   SyncClock& clock,
                                   FormerPositions* former = nullptr);

}  // namespace halvex

#endif  // HALVEX_BROWSER_LIBRARY_LIBRARY_DIFF_H_

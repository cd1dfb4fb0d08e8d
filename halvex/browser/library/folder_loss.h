// What a read of the sync folder lacks of the library merged before, and
// the operations that write it back. A folder that was deleted, emptied or
// lost logs must not take the library with it: the model keeps its library
// and appends what the folder lacks.
#ifndef HALVEX_BROWSER_LIBRARY_FOLDER_LOSS_H_
#define HALVEX_BROWSER_LIBRARY_FOLDER_LOSS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "halvex/browser/library/library_records.h"
#include "halvex/browser/library/position_keys.h"
#include "halvex/browser/library/sync_op.h"

namespace halvex {

// What the operations of the folder hold of one entity.
struct EntityPresence {
  // The fields written by its "node", "space" or "profile" operations, as
  // bits.
  uint32_t fields = 0;
  bool placed = false;      // a "place"
  bool positioned = false;  // a "space_pos"
  bool deleted = false;     // a tombstone
};

// The entities of the merge base that the folder does not hold whole, by id,
// with what it holds of each (nothing at all for one it does not know).
using MissingEntities = std::unordered_map<std::string, EntityPresence>;

// What operations hold of each entity they name, by id. The ids are views
// into the operations, which must outlive the map.
using EntityPresenceMap = std::unordered_map<std::string_view, EntityPresence>;

// What `folder_ops` and `pending` (local operations whose append has not been
// confirmed) hold of each entity.
EntityPresenceMap NoteEntityPresence(
    const SyncOpList& folder_ops,
    const std::vector<const SyncOpList*>& pending);

// The entities of the merge base (`base_spaces`, `base_profiles`) that
// `presence` does not hold whole.
MissingEntities FindMissingEntities(
    const EntityPresenceMap& presence,
    const std::vector<LibrarySpace>& base_spaces,
    const std::vector<LibraryProfile>& base_profiles);

// The entities of the merge base (`base_spaces`, `base_profiles`) that
// `folder_ops` and `pending` (local operations whose append has not been
// confirmed) do not hold whole. An entity is whole when it was deleted, or
// when every synced field of it and its place among its siblings were
// written: every diff that creates one writes all of that, and compaction
// keeps the latest writer of each.
MissingEntities FindMissingEntities(
    const SyncOpList& folder_ops,
    const std::vector<const SyncOpList*>& pending,
    const std::vector<LibrarySpace>& base_spaces,
    const std::vector<LibraryProfile>& base_profiles);

// Operations stamped by `clock` that write back, from the local library
// (`spaces`, `profiles`), what the folder lacks of `missing`: the missing
// fields, and the places and space positions (with a new key in `positions`
// for an entity that has none, and new keys for the siblings that had to
// move to make room).
SyncOpList MakeRepairOps(const MissingEntities& missing,
                         const std::vector<LibrarySpace>& spaces,
                         const std::vector<LibraryProfile>& profiles,
                         PositionMap& positions,
                         SyncClock& clock);

}  // namespace halvex

#endif  // HALVEX_BROWSER_LIBRARY_FOLDER_LOSS_H_

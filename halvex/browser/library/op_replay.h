// Op replay: rebuilds the merged library (spaces with their node trees, and
// the library profiles) from every device's operations. The result depends
// only on the set of operations, so every device holding the same operations
// computes the same library.
#ifndef HALVEX_BROWSER_LIBRARY_OP_REPLAY_H_
#define HALVEX_BROWSER_LIBRARY_OP_REPLAY_H_

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/values.h"
#include "halvex/browser/library/library_records.h"
#include "halvex/browser/library/position_keys.h"
#include "halvex/browser/library/sync_op.h"

namespace halvex {

struct NodeReplayState {
  base::DictValue fields;
  std::string space_id;
  // Empty for the top level of the space.
  std::string parent_id;
  std::string position;
  // The stamp of the last applied "place".
  OpStamp place_stamp;
  bool placed = false;
  bool deleted = false;
};

struct SpaceReplayState {
  base::DictValue fields;
  std::string position;
  bool deleted = false;
};

struct ProfileReplayState {
  std::u16string name;
  bool deleted = false;
};

// Replay states by entity id.
using NodeReplayStates = std::unordered_map<std::string, NodeReplayState>;
// Sibling lists of node ids keyed by space id + "\n" + parent id.
using ReplayChildren = std::map<std::string, std::vector<std::string>>;

struct ReplayResult {
  ReplayResult();
  ReplayResult(ReplayResult&&) noexcept;
  ReplayResult& operator=(ReplayResult&&) noexcept;
  ~ReplayResult();

  // The spaces' device-local profile binding is left empty.
  std::vector<LibrarySpace> spaces;
  std::vector<LibraryProfile> profiles;
};

// Copies every entry of `source` into `target`, replacing entries of the same
// key; does nothing when `source` is null.
void MergeDictInto(base::DictValue& target, const base::DictValue* source);

// Three-way comparison of (position key, id) pairs: keys bytewise, then ids
// bytewise. Negative, zero or positive.
int PositionIdCompare(const std::string& key_a,
                      const std::string& id_a,
                      const std::string& key_b,
                      const std::string& id_b);

// The ordered nodes of one space and parent, folders filled in recursively.
// Entries without a valid URL are left out.
std::vector<LibraryNode> BuildReplayedNodes(const std::string& space_id,
                                            const std::string& parent_id,
                                            const ReplayChildren& children,
                                            const NodeReplayStates& nodes);

// Replays `ops` (sorted in place by stamp: pass a copy made with CloneOps)
// into a merged library, and refills `positions` (cleared first).
ReplayResult ReplayOps(SyncOpList& ops, PositionMap& positions);

}  // namespace halvex

#endif  // HALVEX_BROWSER_LIBRARY_OP_REPLAY_H_

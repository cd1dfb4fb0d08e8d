// Op replay: rebuilds the merged library (spaces with their node trees, and
// the library profiles) from every device's operations. The result depends
// only on the set of operations, so every device holding the same operations
// computes the same library.
#ifndef HALVEX_BROWSER_LIBRARY_OP_REPLAY_H_
#define HALVEX_BROWSER_LIBRARY_OP_REPLAY_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/values.h"
#include "halvex/browser/library/library_files.h"
#include "halvex/browser/library/library_records.h"
#include "halvex/browser/library/position_keys.h"
#include "halvex/browser/library/sync_op.h"

namespace halvex {

// Nodes nest at most this deep in a replayed library (the top level is
// depth 1): as deep as the library files hold, so that a library that could
// be saved keeps its structure through the replay. A log can place folders
// inside each other without bound, and a tree deeper could neither be
// walked recursively nor written to the library file; a node at depth
// kMaxReplayedNodeDepth * k + 1 (k >= 1) starts again at the top level of
// its space.
inline constexpr size_t kMaxReplayedNodeDepth = kMaxLibraryNodeDepth;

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
int PositionIdCompare(std::string_view key_a,
                      std::string_view id_a,
                      std::string_view key_b,
                      std::string_view id_b);

// Replays `ops`, in any order, into a merged library, and refills
// `positions` (cleared first). The operations are only read.
ReplayResult ReplayOps(const SyncOpList& ops, PositionMap& positions);

// The same for operations held in several lists.
ReplayResult ReplayOpPointers(const std::vector<const SyncOp*>& ops,
                              PositionMap& positions);

}  // namespace halvex

#endif  // HALVEX_BROWSER_LIBRARY_OP_REPLAY_H_

// Op compaction: the shorter list of this device's own operations that
// replays, together with every other device's log, to the same library as
// the full log.
#ifndef HALVEX_BROWSER_LIBRARY_OP_COMPACTION_H_
#define HALVEX_BROWSER_LIBRARY_OP_COMPACTION_H_

#include <cstdint>
#include <string_view>

#include "halvex/browser/library/sync_op.h"

namespace halvex {

// The operations of `own_device_id` among `ops` that survive, as copies (some
// with a smaller "set"), in stamp order. An own operation is dropped when a
// later operation superseded it or a tombstone deleted its entity; other
// devices' operations count as such evidence only when stamped at or before
// `cutoff_ms`. `ops` is left unchanged.
SyncOpList CompactOps(const SyncOpList& ops,
                      std::string_view own_device_id,
                      int64_t cutoff_ms);

}  // namespace halvex

#endif  // HALVEX_BROWSER_LIBRARY_OP_COMPACTION_H_

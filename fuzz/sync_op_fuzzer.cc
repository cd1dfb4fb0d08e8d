// Feeds raw bytes to the sync engine as one operation log: the line parser
// (whole and streamed), the stamps, the replay, position keys made next to the
// replayed keys, and the diff of the replayed library against itself.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/logging.h"
#include "halvex/browser/library/library_diff.h"
#include "halvex/browser/library/op_compaction.h"
#include "halvex/browser/library/op_replay.h"
#include "halvex/browser/library/position_keys.h"
#include "halvex/browser/library/sync_op.h"

namespace {

using namespace halvex;

bool IsAlphabetKey(std::string_view key) {
  return !key.empty() &&
         key.find_first_not_of(kPositionKeyDigits) == std::string_view::npos;
}

bool IsLoFollowedByZeros(std::string_view lo, std::string_view hi) {
  return hi.size() > lo.size() && hi.starts_with(lo) &&
         hi.find_first_not_of('0', lo.size()) == std::string_view::npos;
}

void CheckKeys(const PositionMap& positions) {
  std::set<std::string> keys;
  for (const auto& [id, key] : positions) {
    if (IsAlphabetKey(key) && key.size() < 4096) {
      keys.insert(key);
    }
  }
  std::vector<std::string> sorted(keys.begin(), keys.end());
  for (size_t i = 0; i < sorted.size() && i < 64; ++i) {
    const std::string& lo = sorted[i];
    const std::string above = KeyBetween(lo, "");
    CHECK(above > lo);
    CHECK(KeyBetween("", lo) < lo ||
          lo.find_first_not_of('0') == std::string::npos);
    if (i + 1 < sorted.size()) {
      const std::string& hi = sorted[i + 1];
      const std::string between = KeyBetween(lo, hi);
      CHECK(between > lo);
      if (!IsLoFollowedByZeros(lo, hi)) {
        CHECK(between < hi);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  SkippedOpLines skipped;
  const SyncOpList ops = ParseOpLines(text, &skipped);

  // Read as a log comes off the disk, in pieces of any size, the same lines
  // are kept and skipped (no line here is past the reader's limit).
  for (size_t piece : {size_t{1}, size_t{13}, size_t{4096}}) {
    OpLineReader reader;
    for (size_t at = 0; at < text.size(); at += piece) {
      reader.Add(text.substr(at, piece));
    }
    reader.Finish();
    const SyncOpList streamed = reader.TakeOps();
    CHECK(streamed.size() == ops.size());
    for (size_t i = 0; i < ops.size(); ++i) {
      CHECK(streamed[i] == ops[i]);
    }
    CHECK(reader.skipped() == skipped);
  }

  // What was read writes back to lines that read the same.
  const SyncOpList reread = ParseOpLines(JoinOpLines(ops));
  CHECK(reread.size() == ops.size());
  for (size_t i = 0; i < ops.size(); ++i) {
    CHECK(reread[i] == ops[i]);
  }

  std::set<OpStamp> stamps;
  for (const SyncOp& op : ops) {
    stamps.insert(ParseOpStamp(op));
  }
  MaxOpTime(ops);
  const std::string own = ops.empty() ? "" : ParseOpStamp(ops[0]).device_id;
  MaxOwnOpSequence(ops, own);

  SyncOpList forward = CloneOps(ops);
  PositionMap positions;
  const ReplayResult result = ReplayOps(forward, positions);

  // With distinct stamps the input order cannot matter.
  if (stamps.size() == ops.size()) {
    SyncOpList backward;
    for (auto it = ops.rbegin(); it != ops.rend(); ++it) {
      backward.push_back(it->Clone());
    }
    PositionMap backward_positions;
    const ReplayResult again = ReplayOps(backward, backward_positions);
    CHECK(again.spaces == result.spaces);
    CHECK(again.profiles == result.profiles);
    CHECK(backward_positions == positions);
  }

  CheckKeys(positions);

  // The replayed library diffed against itself only re-keys.
  SyncClock clock("dv_fuzz");
  PositionMap diff_positions = positions;
  for (const SyncOp& op :
       DiffLibraryToOps(result.spaces, result.profiles, result.spaces,
                        result.profiles, diff_positions, clock)) {
    const std::string& name = *op.FindString(kOpKey);
    CHECK(name == kOpPlace || name == kOpSpacePos);
  }

  CompactOps(ops, own, 0);
  return 0;
}

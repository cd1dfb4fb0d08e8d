// Sync operations: the record every library change travels as between
// devices, its stamp with the stamps' total order, the clock that stamps new
// operations, and the log-line format of a device's operation log.
#ifndef HALVEX_BROWSER_LIBRARY_SYNC_OP_H_
#define HALVEX_BROWSER_LIBRARY_SYNC_OP_H_

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/values.h"

namespace halvex {

// One operation: {"op": name, "id": entity id, "c": [time, device, sequence]}
// plus, by operation, "set", "pos", "space" and "parent".
using SyncOp = base::DictValue;
using SyncOpList = std::vector<SyncOp>;

// Operation names and keys.
inline constexpr char kOpKey[] = "op";
inline constexpr char kOpIdKey[] = "id";
inline constexpr char kOpStampKey[] = "c";
inline constexpr char kOpSetKey[] = "set";
inline constexpr char kOpPosKey[] = "pos";
inline constexpr char kOpSpaceKey[] = "space";
inline constexpr char kOpParentKey[] = "parent";

inline constexpr char kOpProfile[] = "profile";
inline constexpr char kOpProfileDel[] = "profile_del";
inline constexpr char kOpSpace[] = "space";
inline constexpr char kOpSpacePos[] = "space_pos";
inline constexpr char kOpSpaceDel[] = "space_del";
inline constexpr char kOpNode[] = "node";
inline constexpr char kOpPlace[] = "place";
inline constexpr char kOpDel[] = "del";

// Entity kinds, as OpEntityKind gives them.
inline constexpr char kEntityNode[] = "node";
inline constexpr char kEntitySpace[] = "space";
inline constexpr char kEntityProfile[] = "profile";

// Deepest nesting a log line may have.
inline constexpr int kOpLineMaxDepth = 200;

// The parsed "c" of an operation. Ordered by time, then device id bytewise
// (a proper prefix first), then sequence: a strict total order on distinct
// stamps.
struct OpStamp {
  int64_t time = 0;
  std::string device_id;
  int64_t sequence = 0;

  friend bool operator==(const OpStamp&, const OpStamp&) = default;
  friend std::strong_ordering operator<=>(const OpStamp& a, const OpStamp& b);
};

// The hybrid logical clock of this device: each stamp it issues is later than
// every stamp it issued or time it observed, whatever the wall clock does.
class SyncClock {
 public:
  explicit SyncClock(std::string device_id);
  SyncClock(const SyncClock&) = delete;
  SyncClock& operator=(const SyncClock&) = delete;
  ~SyncClock();

  // Raises the clock's time to `time_ms` if that is later.
  void Observe(int64_t time_ms);

  // The next stamp as the list [time, device id, sequence], numbers as
  // floating-point values; advances the clock.
  base::ListValue Next();

  const std::string& device_id() const { return device_id_; }
  int64_t time() const { return time_; }
  int64_t sequence() const { return sequence_; }
  // Seeds the sequence (the last one this device is known to have issued).
  void set_sequence(int64_t sequence) { sequence_ = sequence; }

 private:
  const std::string device_id_;
  int64_t time_ = 0;
  int64_t sequence_ = 0;
};

// Converts a stamp number to signed 64-bit by truncation toward zero,
// saturating at the ends of the range; NaN and non-numbers read as 0.
int64_t StampNumberToInt64(const base::Value& value);

// The stamp of `op`; (0, "", 0) when "c" is not a list of three. A time or
// sequence that is not a number reads as 0, and so does a negative sequence
// (sequences start at 1).
OpStamp ParseOpStamp(const SyncOp& op);

// "node", "space" or "profile" for the eight operation names; empty for any
// other name.
std::string_view OpEntityKind(std::string_view op_name);

// The log text of `ops`: each one's compact JSON followed by "\n".
std::string JoinOpLines(const SyncOpList& ops);

// The longest log line read, in bytes without its "\n"; a longer one is
// skipped.
inline constexpr size_t kMaxOpLineBytes = 1024 * 1024;

// How many lines of a log were skipped, by reason. Blank lines are not
// counted.
struct SkippedOpLines {
  // Not JSON, not an object, or no string "op" or no list "c".
  int64_t junk = 0;
  // Bytes that are not UTF-8.
  int64_t invalid_utf8 = 0;
  // Nested deeper than kOpLineMaxDepth.
  int64_t too_deep = 0;
  // Longer than kMaxOpLineBytes.
  int64_t too_long = 0;

  int64_t total() const { return junk + invalid_utf8 + too_deep + too_long; }
  // "2 not an operation, 1 not UTF-8, ...": the nonzero counts.
  std::string ToString() const;
  friend bool operator==(const SkippedOpLines&,
                         const SkippedOpLines&) = default;
};

// The operations of one log's text, in line order. Lines that are not JSON
// objects with a string "op" and a list "c" are skipped, and counted in
// `skipped` when it is given. The text is in memory: lines of any length
// are taken.
SyncOpList ParseOpLines(std::string_view text,
                        SkippedOpLines* skipped = nullptr);

// Parses a log as it is read, in pieces of any size: memory holds the
// operations kept and at most one line of kMaxOpLineBytes, whatever the
// log's size. A longer line is dropped as it comes and counted.
class OpLineReader {
 public:
  OpLineReader();
  OpLineReader(const OpLineReader&) = delete;
  OpLineReader& operator=(const OpLineReader&) = delete;
  ~OpLineReader();

  // The next bytes of the log.
  void Add(std::string_view bytes);
  // The end of the log: its last line need not end in "\n".
  void Finish();

  SyncOpList TakeOps() { return std::move(ops_); }
  const SkippedOpLines& skipped() const { return skipped_; }

 private:
  void EndLine(std::string_view line);

  SyncOpList ops_;
  SkippedOpLines skipped_;
  // The start of the line being read.
  std::string pending_;
  // The line being read has passed the limit: its bytes are dropped up to
  // its end.
  bool overlong_ = false;
};

SyncOpList CloneOps(const SyncOpList& ops);

// The largest stamp time of `ops`, at least 0.
int64_t MaxOpTime(const SyncOpList& ops);

// The largest sequence among the operations stamped by `device_id`, at
// least 0.
int64_t MaxOwnOpSequence(const SyncOpList& ops, std::string_view device_id);

// Sorts `ops` by stamp, keeping the given order of equal stamps.
void SortOpsByStamp(SyncOpList& ops);

}  // namespace halvex

#endif  // HALVEX_BROWSER_LIBRARY_SYNC_OP_H_

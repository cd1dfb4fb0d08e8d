/*
 * Turns log text into operations and back, and reads, orders and issues their stamps. ParseOpLines
 * takes a whole text and OpLineReader one that comes in pieces; both pass each line to
 * ParseOpLine, which appends an operation or counts a skip. A reader needs Finish after the last
 * Add, before its operations are taken, or an unterminated last line is missing. Stamps stay in
 * the operation as JSON and are parsed by ParseOpStamp whenever they are needed. A SyncClock
 * should observe known times and be seeded with the last sequence before Next is called, so that
 * new stamps follow the old ones.
 */
#include "halvex/browser/library/sync_op.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numeric>
#include <optional>
#include <utility>

#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/logging.h"
#include "base/time/time.h"

namespace halvex {

namespace {

constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();

// Adding 1 to the largest value would be signed overflow, which is undefined, so that value is
// returned as it is.
int64_t SaturatedIncrement(int64_t value) {
  return value == kInt64Max ? value : value + 1;
}

// Wider than JSON's own white space, which has no form feed or vertical tab. A line of only these
// characters therefore counts as blank instead of junk.
bool IsJsonSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' ||
         c == '\v';
}

// Returns a view into the same bytes, empty when there is nothing but white space.
std::string_view TrimSpace(std::string_view text) {
  while (!text.empty() && IsJsonSpace(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && IsJsonSpace(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

}  // namespace

// The device id is compared before the sequence, so (5, "a", 9) comes before (5, "ab", 1). An
// order that differed between devices would make them sort the same operations differently.
std::strong_ordering operator<=>(const OpStamp& a, const OpStamp& b) {
  if (auto order = a.time <=> b.time; order != 0) {
    return order;
  }
  // std::string compares through char_traits<char>, which orders bytes as
  // unsigned values: bytewise, a proper prefix first.
  if (const int order = a.device_id.compare(b.device_id); order != 0) {
    return order < 0 ? std::strong_ordering::less
                     : std::strong_ordering::greater;
  }
  return a.sequence <=> b.sequence;
}

SyncClock::SyncClock(std::string device_id)
    : device_id_(std::move(device_id)) {}

SyncClock::~SyncClock() = default;

void SyncClock::Observe(int64_t time_ms) {
  time_ = std::max(time_, time_ms);
}

// Takes the wall clock when it is ahead and otherwise counts on from the last time. With the clock
// at 1005, a wall clock of 1000 gives 1006 and one of 2000 gives 2000.
base::ListValue SyncClock::Next() {
  // Milliseconds since the epoch, truncated toward zero.
  const int64_t now =
      (base::Time::Now() - base::Time::UnixEpoch()).InMilliseconds();
  // A clock pushed to the end of the range by a hostile log stays there; the
  // sequence still tells its stamps apart.
  time_ = std::max(now, SaturatedIncrement(time_));
  sequence_ = SaturatedIncrement(sequence_);
  base::ListValue stamp;
  // base::Value holds integers of 32 bits only, too small for a time in milliseconds. Doubles are
  // exact for whole numbers up to 2^53; the largest int64_t rounds up to 2^63, which
  // StampNumberToInt64 turns back into the largest int64_t.
  stamp.Append(static_cast<double>(time_));
  stamp.Append(device_id_);
  stamp.Append(static_cast<double>(sequence_));
  return stamp;
}

int64_t StampNumberToInt64(const base::Value& value) {
  if (value.is_int()) {
    return value.GetInt();
  }
  if (!value.is_double()) {
    return 0;
  }
  const double number = value.GetDouble();
  // NaN fails every comparison below and would reach the cast, which is undefined for it.
  if (std::isnan(number)) {
    return 0;
  }
  // 2^63 is exactly representable; every double below it truncates into
  // range.
  constexpr double kTwoTo63 = 9223372036854775808.0;
  if (number >= kTwoTo63) {
    return kInt64Max;
  }
  if (number <= -kTwoTo63) {
    return kInt64Min;
  }
  // Only values strictly between -2^63 and 2^63 get here, so the cast is defined; 12.9 becomes 12
  // and -12.9 becomes -12.
  return static_cast<int64_t>(number);
}

// A list of the wrong length loses all three parts, while in a list of three each unusable part
// falls back alone: [true, "dv_b", {}] reads as (0, "dv_b", 0).
OpStamp ParseOpStamp(const SyncOp& op) {
  OpStamp stamp;
  const base::ListValue* c = op.FindList(kOpStampKey);
  if (!c || c->size() != 3) {
    return stamp;
  }
  stamp.time = StampNumberToInt64((*c)[0]);
  if (const std::string* device = (*c)[1].GetIfString()) {
    stamp.device_id = *device;
  }
  // Only the sequence is held at 0 or more; a negative time is kept and sorts before the default
  // stamp.
  stamp.sequence = std::max<int64_t>(0, StampNumberToInt64((*c)[2]));
  return stamp;
}

// The views returned point at constants, so they stay valid for the whole run. An empty one marks
// an operation this code does not know.
std::string_view OpEntityKind(std::string_view op_name) {
  if (op_name == kOpNode || op_name == kOpPlace || op_name == kOpDel) {
    return kEntityNode;
  }
  if (op_name == kOpSpace || op_name == kOpSpacePos || op_name == kOpSpaceDel) {
    return kEntitySpace;
  }
  if (op_name == kOpProfile || op_name == kOpProfileDel) {
    return kEntityProfile;
  }
  return {};
}

std::string JoinOpLines(const SyncOpList& ops) {
  std::string text;
  std::string line;
  for (const SyncOp& op : ops) {
    // Only an operation holding a non-finite number or nested too deep
    // cannot be written; no reader could take it, so it is left out.
    if (!base::JSONWriter::Write(op, &line, kOpLineMaxDepth)) {
      LOG(ERROR) << "halvex: cannot write a sync operation";
      continue;
    }
    // Appended only after a successful write, so a failed operation leaves no partial line in the
    // log.
    text += line;
    text += '\n';
  }
  return text;
}

namespace {

// Parses one log line (without its "\n") into `ops`, or counts why it was
// skipped; a blank line is neither.
void ParseOpLine(std::string_view line,
                 SyncOpList& ops,
                 SkippedOpLines& skipped) {
  // Also takes off the "\r" of a log with "\r\n" line ends.
  const std::string_view piece = TrimSpace(line);
  if (piece.empty()) {
    return;
  }
  base::JSONReader::Result value =
      base::JSONReader::ReadAndReturnValueWithError(piece, base::JSON_PARSE_RFC,
                                                    kOpLineMaxDepth);
  if (!value.has_value()) {
    // The reader's messages end in what went wrong.
    const std::string& message = value.error().message;
    if (message.ends_with(base::JSONReader::kTooMuchNestingMessage)) {
      ++skipped.too_deep;
    } else if (message.ends_with(base::JSONReader::kInvalidUtf8Message)) {
      ++skipped.invalid_utf8;
    } else {
      ++skipped.junk;
    }
    return;
  }
  if (!value->is_dict()) {
    ++skipped.junk;
    return;
  }
  base::DictValue& op = value->GetDict();
  // Both lookups give null for a missing key and for a value of another type. The contents of "c"
  // are not checked: an empty list passes here and reads as stamp (0, "", 0) later.
  if (!op.FindString(kOpKey) || !op.FindList(kOpStampKey)) {
    ++skipped.junk;
    return;
  }
  ops.push_back(std::move(op));
}

}  // namespace

// Empty when nothing was skipped. With junk at 2 and too_deep at 1 it gives "2 not an operation, 1
// nested too deep".
std::string SkippedOpLines::ToString() const {
  std::string text;
  auto add = [&](int64_t count, const char* reason) {
    if (count == 0) {
      return;
    }
    if (!text.empty()) {
      text += ", ";
    }
    text += std::to_string(count) + " " + reason;
  };
  add(junk, "not an operation");
  add(invalid_utf8, "not UTF-8");
  add(too_deep, "nested too deep");
  add(too_long, "too long");
  return text;
}

SyncOpList ParseOpLines(std::string_view text, SkippedOpLines* skipped) {
  SyncOpList ops;
  SkippedOpLines counts;
  while (!text.empty()) {
    // Without a "\n" `end` is npos, and substr(0, npos) is all that is left, so an unterminated
    // last line is parsed as well.
    const size_t end = text.find('\n');
    ParseOpLine(text.substr(0, end), ops, counts);
    text = end == std::string_view::npos ? std::string_view()
                                         : text.substr(end + 1);
  }
  if (skipped) {
    *skipped = counts;
  }
  return ops;
}

OpLineReader::OpLineReader() = default;
OpLineReader::~OpLineReader() = default;

// Each round handles the bytes up to the next "\n", or all of them if there is none. Given "ab"
// and then "c\nde", the first call keeps "ab", the second parses "abc" and keeps "de".
void OpLineReader::Add(std::string_view bytes) {
  while (!bytes.empty()) {
    const size_t end = bytes.find('\n');
    const std::string_view part = bytes.substr(0, end);
    if (!overlong_) {
      // Checked before the bytes are appended, so `pending_` never grows past the limit. A line of
      // exactly kMaxOpLineBytes is still taken.
      if (pending_.size() + part.size() > kMaxOpLineBytes) {
        overlong_ = true;
        // Swapping with an empty string gives the memory back, which clear() need not do.
        std::string().swap(pending_);
      } else if (end != std::string_view::npos && pending_.empty()) {
        // A whole line inside the piece: parsed where it lies.
        EndLine(part);
      } else {
        pending_.append(part);
        if (end != std::string_view::npos) {
          EndLine(pending_);
        }
      }
    }
    if (end == std::string_view::npos) {
      return;
    }
    // Counted where the line ends, so a long line spread over many pieces counts once.
    if (overlong_) {
      overlong_ = false;
      ++skipped_.too_long;
    }
    bytes.remove_prefix(end + 1);
  }
}

// `line` may be a view of `pending_`, so the buffer can be cleared only after parsing.
void OpLineReader::EndLine(std::string_view line) {
  ParseOpLine(line, ops_, skipped_);
  pending_.clear();
}

// An overlong line that was never ended still has to be counted here, since Add counts it only at
// its "\n".
void OpLineReader::Finish() {
  if (overlong_) {
    overlong_ = false;
    ++skipped_.too_long;
  } else if (!pending_.empty()) {
    EndLine(pending_);
  }
  std::string().swap(pending_);
}

SyncOpList CloneOps(const SyncOpList& ops) {
  SyncOpList copy;
  copy.reserve(ops.size());
  for (const SyncOp& op : ops) {
    copy.push_back(op.Clone());
  }
  return copy;
}

int64_t MaxOpTime(const SyncOpList& ops) {
  int64_t max_time = 0;
  for (const SyncOp& op : ops) {
    max_time = std::max(max_time, ParseOpStamp(op).time);
  }
  return max_time;
}

// Takes the highest sequence whatever the stamp times are. The id must match in full: "dv_ab" does
// not count for "dv_a".
int64_t MaxOwnOpSequence(const SyncOpList& ops, std::string_view device_id) {
  int64_t max_sequence = 0;
  for (const SyncOp& op : ops) {
    const OpStamp stamp = ParseOpStamp(op);
    if (stamp.device_id == device_id) {
      max_sequence = std::max(max_sequence, stamp.sequence);
    }
  }
  return max_sequence;
}

void SortOpsByStamp(SyncOpList& ops) {
  // Parse each stamp once and sort indices, then move the operations into
  // place.
  std::vector<OpStamp> stamps;
  stamps.reserve(ops.size());
  for (const SyncOp& op : ops) {
    stamps.push_back(ParseOpStamp(op));
  }
  std::vector<size_t> order(ops.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Equal stamps keep their log order only because the sort is stable; the operations themselves
  // do not move yet.
  std::stable_sort(order.begin(), order.end(), [&stamps](size_t a, size_t b) {
    return stamps[a] < stamps[b];
  });
  SyncOpList sorted;
  sorted.reserve(ops.size());
  for (size_t index : order) {
    // `order` holds each index once, so no operation is moved from twice.
    sorted.push_back(std::move(ops[index]));
  }
  ops = std::move(sorted);
}

}  // namespace halvex

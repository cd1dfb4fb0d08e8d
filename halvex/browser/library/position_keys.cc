#include "halvex/browser/library/position_keys.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace halvex {

namespace {

char DigitChar(int digit) {
  return kPositionKeyDigits[static_cast<size_t>(digit)];
}

std::string_view DropFirst(std::string_view text, size_t count) {
  return text.substr(std::min(count, text.size()));
}

// True when `hi` is `lo` followed by one or more "0"s: the two read as the
// same fraction although `lo` sorts first, so no key lies between them.
bool IsLoFollowedByZeros(std::string_view lo, std::string_view hi) {
  if (hi.size() <= lo.size() || !hi.starts_with(lo)) {
    return false;
  }
  return hi.find_first_not_of('0', lo.size()) == std::string_view::npos;
}

// Runs of new keys up to this long are filled one KeyBetween after another,
// as a single append is; longer ones are spread over the gap.
constexpr size_t kLongestSequentialRun = 8;

// The most digits a spread takes after the bounds' common prefix: 62^10 is
// below 2^60, so a window of digits fits in 64 bits.
constexpr size_t kMaxSpreadDigits = 10;

// The value of the `digits` digits of `key` from `from` on, "0" past its
// end.
uint64_t DigitWindow(std::string_view key, size_t from, size_t digits) {
  uint64_t value = 0;
  for (size_t i = from; i < from + digits; ++i) {
    value = value * 62 +
            static_cast<uint64_t>(i < key.size() ? PositionKeyDigitValue(key[i])
                                                 : 0);
  }
  return value;
}

// `count` increasing keys between `lo` and `hi` (each empty when there is
// no such bound), spread evenly over the fewest digits after the bounds'
// common prefix that hold them all, without trailing "0"s. Empty when the
// bounds leave no room for that (out of order, or too close).
std::vector<std::string> SpreadKeys(std::string_view lo,
                                    std::string_view hi,
                                    size_t count) {
  if (!hi.empty() && (lo >= hi || IsLoFollowedByZeros(lo, hi))) {
    return {};
  }
  // Common prefix, lo padded with "0" beyond its end, as KeyBetweenCore
  // takes it.
  size_t prefix = 0;
  while (prefix < hi.size() &&
         hi[prefix] == (prefix < lo.size() ? lo[prefix] : '0')) {
    ++prefix;
  }
  uint64_t full = 1;
  for (size_t digits = 1; digits <= kMaxSpreadDigits; ++digits) {
    full *= 62;
    const uint64_t low = DigitWindow(lo, prefix, digits);
    const uint64_t high = hi.empty() ? full : DigitWindow(hi, prefix, digits);
    if (high <= low || high - low - 1 < count) {
      continue;
    }
    std::vector<std::string> keys;
    keys.reserve(count);
    const unsigned __int128 gap = high - low;
    for (size_t i = 1; i <= count; ++i) {
      uint64_t value = low + static_cast<uint64_t>(gap * i / (count + 1));
      std::string key(hi.substr(0, prefix));
      key.resize(prefix + digits);
      for (size_t d = prefix + digits; d > prefix; --d) {
        key[d - 1] = DigitChar(static_cast<int>(value % 62));
        value /= 62;
      }
      while (key.size() > prefix && key.back() == '0') {
        key.pop_back();
      }
      // Bounds holding characters outside the alphabet read differently as
      // digits and as bytes: keep only keys that sort between them.
      if ((!lo.empty() && !(key > lo)) || (!hi.empty() && !(key < hi)) ||
          (!keys.empty() && !(key > keys.back()))) {
        return {};
      }
      keys.push_back(std::move(key));
    }
    return keys;
  }
  return {};
}

// True when `key` sorts above `lo` and, when `hi` is not empty, below it.
bool IsBetween(std::string_view key, std::string_view lo, std::string_view hi) {
  return key > lo && (hi.empty() || key < hi);
}

// A key between bounds that hold characters outside the alphabet where the
// digit construction reads them as "0" and so can land outside the bounds.
// Works on bytes: "V" after `lo` when that stays below `hi`; otherwise `hi`
// is `lo` followed by a rest, and the key is `lo` followed by something
// below that rest. Requires `lo` below `hi` (or `hi` empty); where nothing
// lies between them gives "V" after `lo`, as for bounds out of order.
std::string KeyBetweenBytes(std::string_view lo, std::string_view hi) {
  std::string key(lo);
  key += 'V';
  if (IsBetween(key, lo, hi) || !hi.starts_with(lo)) {
    return key;
  }
  const std::string_view rest = hi.substr(lo.size());
  key.resize(lo.size());
  const size_t nonzero = rest.find_first_not_of('\0');
  if (nonzero != std::string_view::npos) {
    // The rest up to its first byte above zero, that byte one lower, then a
    // free digit.
    key.append(rest.substr(0, nonzero));
    key += static_cast<char>(rest[nonzero] - 1);
    key += 'V';
  } else if (rest.size() >= 2) {
    // Only zero bytes: a shorter run of them sorts first.
    key.append(rest.substr(0, rest.size() - 1));
  } else {
    key += 'V';
  }
  return key;
}

}  // namespace

int PositionKeyDigitValue(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'A' && c <= 'Z') {
    return c - 'A' + 10;
  }
  if (c >= 'a' && c <= 'z') {
    return c - 'a' + 36;
  }
  return 0;
}

std::string KeyBetween(std::string_view lo, std::string_view hi) {
  if (!hi.empty() && (lo >= hi || IsLoFollowedByZeros(lo, hi))) {
    std::string key(lo);
    key += 'V';
    return key;
  }
  std::string key =
      hi.empty() ? KeyBetweenCore(lo, std::nullopt) : KeyBetweenCore(lo, hi);
  if (IsBetween(key, lo, hi)) {
    return key;
  }
  return KeyBetweenBytes(lo, hi);
}

std::string KeyBetweenCore(std::string_view lo,
                           std::optional<std::string_view> hi_bound) {
  // Each turn of the loop emits one or more leading characters of the key
  // and continues with what is left of the bounds, as a recursive
  // formulation would with its tail call.
  bool has_hi = hi_bound.has_value();
  std::string_view hi = hi_bound.value_or(std::string_view());
  std::string key;
  while (true) {
    if (has_hi && !hi.empty()) {
      // Common prefix, lo padded with "0" beyond its end.
      size_t n = 0;
      while (n < hi.size() && hi[n] == (n < lo.size() ? lo[n] : '0')) {
        ++n;
      }
      if (n >= 1) {
        key.append(hi.substr(0, n));
        lo = DropFirst(lo, n);
        hi = hi.substr(n);
        continue;
      }
    }
    if (hi.empty()) {
      has_hi = false;
    }

    const int dl = lo.empty() ? 0 : PositionKeyDigitValue(lo.front());
    if (has_hi) {
      const int dh = PositionKeyDigitValue(hi.front());
      if (dh - dl >= 2) {
        key += DigitChar((dl + dh + 1) / 2);
        return key;
      }
      if (hi.size() >= 2) {
        key += hi.front();
        return key;
      }
      key += DigitChar(dl);
      lo = DropFirst(lo, 1);
      has_hi = false;
      continue;
    }
    if (dl >= 61) {
      key += 'z';
      lo = DropFirst(lo, 1);
      continue;
    }
    key += DigitChar((dl + 63) / 2);
    return key;
  }
}

void NoteFormerPosition(const PositionMap& map,
                        const std::string& id,
                        FormerPositions* former) {
  if (!former || former->contains(id)) {
    return;
  }
  auto it = map.find(id);
  former->emplace(id, it == map.end() ? std::nullopt
                                      : std::optional<std::string>(it->second));
}

void RestorePositions(const FormerPositions& former, PositionMap& map) {
  for (const auto& [id, key] : former) {
    if (key) {
      map[id] = *key;
    } else {
      map.erase(id);
    }
  }
}

std::vector<std::string> AssignPositions(const std::vector<std::string>& ids,
                                         const std::set<std::string>& fresh,
                                         PositionMap& map,
                                         FormerPositions* former) {
  // Keep pass: a greedy walk that keeps each key above the last kept one.
  std::vector<bool> kept(ids.size(), false);
  std::string_view last;
  for (size_t i = 0; i < ids.size(); ++i) {
    if (fresh.contains(ids[i])) {
      continue;
    }
    auto it = map.find(ids[i]);
    if (it == map.end() || it->second.empty()) {
      continue;
    }
    const std::string& key = it->second;
    if (!last.empty() && !(key > last)) {
      continue;
    }
    kept[i] = true;
    last = key;
  }

  // Fill pass: each maximal run of ids without a kept key gets keys between
  // its neighbours.
  std::vector<std::string> assigned;
  size_t j = 0;
  while (j < ids.size()) {
    if (kept[j]) {
      ++j;
      continue;
    }
    size_t b = j;
    while (b < ids.size() && !kept[b]) {
      ++b;
    }
    std::string lo = j == 0 ? std::string() : map[ids[j - 1]];
    const std::string hi = b == ids.size() ? std::string() : map[ids[b]];
    std::vector<std::string> spread;
    if (b - j > kLongestSequentialRun) {
      spread = SpreadKeys(lo, hi, b - j);
    }
    for (size_t i = j; i < b; ++i) {
      std::string key =
          spread.empty() ? KeyBetween(lo, hi) : std::move(spread[i - j]);
      NoteFormerPosition(map, ids[i], former);
      map[ids[i]] = key;
      assigned.push_back(ids[i]);
      lo = std::move(key);
    }
    j = b;
  }
  return assigned;
}

}  // namespace halvex

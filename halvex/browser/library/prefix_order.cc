#include "halvex/browser/library/prefix_order.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

namespace halvex {

namespace {

// Below this many records a comparison sort is quicker than the passes.
constexpr size_t kFewRecords = 256;

// Byte `digit` of a record's pair, the least significant first: digits
// 0-7 are those of `low`, 8-15 those of `high`.
uint8_t DigitOf(const PrefixRecord& record, size_t digit) {
  const uint64_t number = digit < 8 ? record.low : record.high;
  return static_cast<uint8_t>(number >> (8 * (digit % 8)));
}

bool PairLess(const PrefixRecord& a, const PrefixRecord& b) {
  return a.high != b.high ? a.high < b.high : a.low < b.low;
}

}  // namespace

uint64_t OrderPrefix(std::string_view text, size_t offset) {
  uint64_t prefix = 0;
  for (size_t i = offset; i < offset + 8; ++i) {
    prefix = (prefix << 8) |
             (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
  }
  return prefix;
}

void SortByPrefix(std::vector<PrefixRecord>& records,
                  std::vector<PrefixRecord>& scratch) {
  const size_t count = records.size();
  if (count < kFewRecords) {
    std::stable_sort(records.begin(), records.end(), PairLess);
    return;
  }
  // Least significant digit first, each pass stable: a counting sort by one
  // byte. Every byte's counts are taken in one pass over the records; a
  // byte all records share needs no pass.
  constexpr size_t kDigits = 16;
  std::vector<std::array<uint32_t, 256>> counts(kDigits);
  for (const PrefixRecord& record : records) {
    for (size_t digit = 0; digit < kDigits; ++digit) {
      ++counts[digit][DigitOf(record, digit)];
    }
  }
  scratch.resize(count);
  for (size_t digit = 0; digit < kDigits; ++digit) {
    std::array<uint32_t, 256>& starts = counts[digit];
    if (starts[DigitOf(records[0], digit)] == count) {
      continue;
    }
    uint32_t at = 0;
    for (uint32_t& start : starts) {
      at += std::exchange(start, at);
    }
    for (const PrefixRecord& record : records) {
      scratch[starts[DigitOf(record, digit)]++] = record;
    }
    records.swap(scratch);
  }
}

}  // namespace halvex

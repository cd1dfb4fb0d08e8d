// Orders of many records by two 64-bit numbers, made in passes over their
// bytes rather than by comparisons, so that the cost grows with the number
// of records alone. The replay orders node ids, and sibling lists by
// position key and id, with these: the numbers are the texts' first bytes,
// and runs whose texts those bytes do not tell apart are ordered by the
// texts themselves.
#ifndef HALVEX_BROWSER_LIBRARY_PREFIX_ORDER_H_
#define HALVEX_BROWSER_LIBRARY_PREFIX_ORDER_H_

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace halvex {

// The first eight bytes of `text` from `offset` on as a big-endian number,
// zeros past its end: numbers in the order of the texts, equal when those
// bytes are.
uint64_t OrderPrefix(std::string_view text, size_t offset = 0);

// A record to order: by `high`, then `low`, then its place before the sort.
// `size` is the size of the text the numbers were taken from, `index` what
// the record stands for.
struct PrefixRecord {
  uint64_t high;
  uint64_t low;
  uint32_t size;
  uint32_t index;
};

// Sorts `records` by (high, low), keeping the given order of equal pairs.
// `scratch` is working space, resized as needed, so that a caller sorting
// many times sizes it once.
void SortByPrefix(std::vector<PrefixRecord>& records,
                  std::vector<PrefixRecord>& scratch);

// Calls `order(run)` for each run of two or more records, of `records`
// sorted by SortByPrefix, whose pairs are equal and whose texts may still
// differ: some text is longer than `prefix_bytes` (the bytes the numbers
// hold of it), or the sizes differ.
template <typename Order>
void OrderUndecidedRuns(std::span<PrefixRecord> records,
                        size_t prefix_bytes,
                        Order order) {
  size_t begin = 0;
  while (begin < records.size()) {
    const PrefixRecord& first = records[begin];
    size_t end = begin + 1;
    bool undecided = first.size > prefix_bytes;
    while (end < records.size() && records[end].high == first.high &&
           records[end].low == first.low) {
      undecided |= records[end].size != first.size;
      ++end;
    }
    if (undecided && end - begin > 1) {
      order(records.subspan(begin, end - begin));
    }
    begin = end;
  }
}

}  // namespace halvex

#endif  // HALVEX_BROWSER_LIBRARY_PREFIX_ORDER_H_

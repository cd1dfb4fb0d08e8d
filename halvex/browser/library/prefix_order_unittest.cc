#include "halvex/browser/library/prefix_order.h"

#include <algorithm>
#include <random>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "gtest/gtest.h"

namespace halvex {
namespace {

// Texts that the first bytes alone do not order: shared beginnings up to
// and past the bytes kept, zero bytes, and texts that differ only in
// trailing zeros or in their size.
std::string RandomText(std::mt19937& rng) {
  static const std::string kHeads[] = {"",
                                       "en_",
                                       "fd_",
                                       "V",
                                       "VVVVVVV",
                                       "VVVVVVVV",
                                       "VVVVVVVVV",
                                       "node-with-a-long-start-",
                                       std::string("a\0", 2),
                                       std::string("\xff\xfe", 2)};
  static const std::string kTails[] = {
      "", "0", "1", "a", std::string("\0", 1), "z", "~", "00", "\x80"};
  auto pick = [&rng](size_t n) {
    return std::uniform_int_distribution<size_t>(0, n - 1)(rng);
  };
  std::string text = kHeads[pick(std::size(kHeads))];
  const size_t tails = pick(4);
  for (size_t i = 0; i < tails; ++i) {
    text += kTails[pick(std::size(kTails))];
  }
  return text;
}

PrefixRecord RecordOf(uint64_t high,
                      uint64_t low,
                      const std::string& text,
                      uint32_t index) {
  return {high, low, static_cast<uint32_t>(text.size()), index};
}

// Both orders the replay makes, on random records, equal a plain sort: ids
// ordered by their bytes, and (list, key, id) triples, given in id order,
// ordered by list, then key, then id.
TEST(PrefixOrderTest, EqualsAPlainSortOnRandomRecords) {
  struct Case {
    size_t count;
    size_t lists;
    uint32_t seeds;
  };
  // Below and above the size where the passes take over; one list only, so
  // that every pass over the list's bytes is skipped; lists past 2^16.
  constexpr Case kCases[] = {
      {40, 3, 40},  {255, 2, 10},  {256, 5, 10},
      {3000, 1, 5}, {3000, 40, 5}, {20000, 300000, 2},
  };
  for (const Case& c : kCases) {
    for (uint32_t seed = 1; seed <= c.seeds; ++seed) {
      SCOPED_TRACE(testing::Message() << c.count << " records, " << c.lists
                                      << " lists, seed " << seed);
      std::mt19937 rng(seed);
      std::vector<std::string> ids;
      for (size_t i = 0; i < c.count; ++i) {
        ids.push_back(RandomText(rng) + std::to_string(i));
      }
      std::vector<PrefixRecord> scratch;

      // Ids.
      std::vector<PrefixRecord> records;
      for (size_t i = 0; i < ids.size(); ++i) {
        records.push_back(RecordOf(OrderPrefix(ids[i]), OrderPrefix(ids[i], 8),
                                   ids[i], static_cast<uint32_t>(i)));
      }
      SortByPrefix(records, scratch);
      OrderUndecidedRuns(records, 16, [&ids](std::span<PrefixRecord> run) {
        std::sort(run.begin(), run.end(),
                  [&ids](const PrefixRecord& a, const PrefixRecord& b) {
                    return ids[a.index] < ids[b.index];
                  });
      });
      std::vector<std::string> sorted;
      for (const PrefixRecord& record : records) {
        sorted.push_back(ids[record.index]);
      }
      std::vector<std::string> plain = ids;
      std::sort(plain.begin(), plain.end());
      ASSERT_EQ(sorted, plain);

      // Sibling lists: the records come in id order.
      using Triple = std::tuple<uint64_t, std::string, std::string>;
      std::vector<Triple> triples;
      for (const std::string& id : plain) {
        triples.emplace_back(
            std::uniform_int_distribution<uint64_t>(0, c.lists - 1)(rng),
            RandomText(rng), id);
      }
      records.clear();
      for (size_t i = 0; i < triples.size(); ++i) {
        const auto& [list, key, id] = triples[i];
        records.push_back(
            RecordOf(list, OrderPrefix(key), key, static_cast<uint32_t>(i)));
      }
      SortByPrefix(records, scratch);
      OrderUndecidedRuns(records, 8, [&triples](std::span<PrefixRecord> run) {
        std::sort(run.begin(), run.end(),
                  [&triples](const PrefixRecord& a, const PrefixRecord& b) {
                    return triples[a.index] < triples[b.index];
                  });
      });
      std::vector<Triple> listed;
      for (const PrefixRecord& record : records) {
        listed.push_back(triples[record.index]);
      }
      std::vector<Triple> plain_listed = triples;
      std::sort(plain_listed.begin(), plain_listed.end());
      ASSERT_EQ(listed, plain_listed);
    }
  }
}

}  // namespace
}  // namespace halvex

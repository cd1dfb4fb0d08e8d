#include "halvex/browser/library/position_keys.h"

#include <algorithm>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace halvex {
namespace {

TEST(PositionKeysTest, KeyBetweenWorkedValues) {
  struct Case {
    const char* lo;
    const char* hi;
    const char* key;
  } cases[] = {
      {"", "", "V"},     {"V", "", "l"},     {"y", "", "z"},
      {"z", "", "zV"},   {"zt", "", "zx"},   {"", "V", "G"},
      {"A", "G", "D"},   {"A", "B", "AV"},   {"V", "W", "VV"},
      {"x", "z", "y"},   {"y", "z", "yV"},   {"AZ", "B3", "B"},
      {"A5", "B", "AY"}, {"Az", "B", "AzV"}, {"", "1", "0V"},
      {"", "05", "03"},  {"A", "A1", "A0V"}, {"V", "l", "d"},
      {"B", "A", "BV"},  {"A", "A", "AV"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyBetween(c.lo, c.hi), c.key) << "lo=" << c.lo << " hi=" << c.hi;
  }
}

TEST(PositionKeysTest, RepeatedAppendsAndInserts) {
  std::vector<std::string> appended;
  std::string last;
  for (int i = 0; i < 8; ++i) {
    last = KeyBetween(last, "");
    appended.push_back(last);
  }
  EXPECT_EQ(appended, (std::vector<std::string>{"V", "l", "t", "x", "z", "zV",
                                                "zl", "zt"}));

  std::vector<std::string> inserted;
  std::string lo = "A";
  for (int i = 0; i < 5; ++i) {
    lo = KeyBetween(lo, "B");
    inserted.push_back(lo);
  }
  EXPECT_EQ(inserted, (std::vector<std::string>{"AV", "Al", "At", "Ax", "Az"}));
}

// hi equal to lo followed only by "0"s reads as the same fraction, so no key
// lies between; the answer is the out-of-order one, which stays above lo and
// keeps repeated calls increasing.
TEST(PositionKeysTest, HiIsLoFollowedByZeros) {
  struct Case {
    const char* lo;
    const char* hi;
    const char* key;
  } cases[] = {
      {"A", "A0", "AV"}, {"A", "A000", "AV"},  {"", "0", "V"},
      {"", "00", "V"},   {"AV", "AV0", "AVV"},
  };
  for (const Case& c : cases) {
    const std::string key = KeyBetween(c.lo, c.hi);
    EXPECT_EQ(key, c.key) << "lo=" << c.lo << " hi=" << c.hi;
    EXPECT_GT(key, c.lo);
    EXPECT_GT(KeyBetween(key, c.hi), key);
  }
  // The core alone treats the exhausted upper bound as absent.
  EXPECT_EQ(KeyBetweenCore("A", std::string_view("A0")), "A0V");
  EXPECT_EQ(KeyBetweenCore("A", std::string_view()), "a");
}

TEST(PositionKeysTest, CharactersOutsideTheAlphabetReadAsZero) {
  EXPECT_EQ(PositionKeyDigitValue('0'), 0);
  EXPECT_EQ(PositionKeyDigitValue('Z'), 35);
  EXPECT_EQ(PositionKeyDigitValue('z'), 61);
  EXPECT_EQ(PositionKeyDigitValue('-'), 0);
  EXPECT_EQ(PositionKeyDigitValue('\xff'), 0);
  // "-" reads as digit 0, so the key is the one below "B" from nothing.
  EXPECT_EQ(KeyBetween("-", "B"), "6");
  EXPECT_EQ(KeyBetween("", "B"), "6");
  // An upper bound outside the alphabet has digit 0 too: no gap of two
  // digits, a one-character hi, so lo's digit is followed by a free key.
  EXPECT_EQ(KeyBetween("A", "\xff"), "AV");
}

// Bounds holding characters outside the alphabet read as "0" digits, which
// can place the digits' key outside them; such bounds still get a key between
// them as bytes, and keys between bounds the digits read right stay as they
// were.
TEST(PositionKeysTest, BoundsOutsideTheAlphabetStillEncloseTheKey) {
  using namespace std::string_literals;
  struct Case {
    std::string lo;
    std::string hi;
    std::string key;
  } cases[] = {
      {"V~", "W", "V~V"},
      {"[", "", "[V"},
      {"~", "", "~V"},
      {"z~", "", "z~V"},
      {"[", "a", "[V"},
      {"", "-", ",V"},
      {"A", "A0-", "A/V"},
      {"A", "A\0\0"s, "A\0"s},
      {"A", "A\0"s, "AV"},
      {"-", "B", "6"},
      {"A", "\xff", "AV"},
      {"V", "W~", "W"},
      {"V~", "V~\x01", "V~\0V"s},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyBetween(c.lo, c.hi), c.key) << "lo=" << c.lo << " hi=" << c.hi;
  }

  // Random bounds mixing the alphabet with bytes around and between its
  // ranges: the key lies between them unless nothing does, and appending
  // after it keeps increasing.
  std::mt19937 rng(11);
  auto random_key = [&rng]() {
    static constexpr std::string_view kBytes = "\x01-/0:@AVZ[`az{~\xff";
    std::string key;
    const int n = std::uniform_int_distribution<int>(1, 5)(rng);
    for (int i = 0; i < n; ++i) {
      key += rng() % 2 ? kBytes[rng() % kBytes.size()]
                       : kPositionKeyDigits[rng() % 62];
    }
    return key;
  };
  for (int i = 0; i < 50000; ++i) {
    std::string lo = random_key();
    std::string hi = rng() % 4 ? random_key() : lo + random_key();
    if (lo == hi) {
      continue;
    }
    if (lo > hi) {
      std::swap(lo, hi);
    }
    const std::string key = KeyBetween(lo, hi);
    ASSERT_GT(key, lo) << lo << " " << hi;
    // `hi` that is `lo` followed by "0"s equals it as a fraction.
    if (!hi.starts_with(lo) ||
        hi.find_first_not_of('0', lo.size()) != std::string::npos) {
      ASSERT_LT(key, hi) << lo << " " << hi;
    }
    const std::string above = KeyBetween(key, "");
    ASSERT_GT(above, key) << key;
    ASSERT_LT(KeyBetween(lo, key), key) << lo << " " << key;
  }

  // Stored keys outside the alphabet are kept as they are and a new sibling
  // lands between them.
  PositionMap map = {{"a", "V~"}, {"b", "W"}};
  EXPECT_EQ(AssignPositions({"a", "n", "b"}, {"n"}, map),
            std::vector<std::string>{"n"});
  EXPECT_EQ(map, (PositionMap{{"a", "V~"}, {"n", "V~V"}, {"b", "W"}}));
}

TEST(PositionKeysTest, HugeKeysNeedNoRecursion) {
  // A corrupt log could carry keys of any length; each of these used to
  // cost one stack frame per character.
  const std::string zs(1'000'000, 'z');
  const std::string appended = KeyBetween(zs, "");
  EXPECT_EQ(appended.size(), zs.size() + 1);
  EXPECT_GT(appended, zs);

  const std::string lo = "A" + std::string(1'000'000, 'z');
  const std::string between = KeyBetween(lo, "B");
  EXPECT_GT(between, lo);
  EXPECT_LT(between, std::string("B"));

  const std::string common(1'000'000, 'V');
  const std::string lo2 = common + "A";
  const std::string hi2 = common + "B";
  const std::string key2 = KeyBetween(lo2, hi2);
  EXPECT_GT(key2, lo2);
  EXPECT_LT(key2, hi2);

  EXPECT_EQ(KeyBetween(zs, zs + "0"), zs + "V");
}

// Random bounds over the alphabet, dense in "0", "z" and shared prefixes: the
// key lies strictly between them (unless hi is lo followed by "0"s) and,
// when neither bound ends in "0" (as keys made here never do), never ends in
// "0" itself.
TEST(PositionKeysTest, KeyLiesStrictlyBetweenRandomBounds) {
  std::mt19937 rng(7);
  auto random_key = [&rng]() {
    static constexpr std::string_view kDigits = "00zzAVly19";
    std::string key;
    const int n = std::uniform_int_distribution<int>(1, 6)(rng);
    for (int i = 0; i < n; ++i) {
      key += rng() % 2 ? kDigits[rng() % kDigits.size()]
                       : kPositionKeyDigits[rng() % 62];
    }
    return key;
  };
  for (int i = 0; i < 50000; ++i) {
    std::string lo = random_key();
    std::string hi = rng() % 4 ? random_key() : lo + random_key();
    if (lo == hi) {
      continue;
    }
    if (lo > hi) {
      std::swap(lo, hi);
    }
    const bool made_here = lo.back() != '0' && hi.back() != '0';
    const std::string key = KeyBetween(lo, hi);
    ASSERT_GT(key, lo) << lo << " " << hi;
    if (hi.find_first_not_of('0', lo.size()) != std::string::npos ||
        !hi.starts_with(lo)) {
      ASSERT_LT(key, hi) << lo << " " << hi;
    }
    const std::string above = KeyBetween(lo, "");
    ASSERT_GT(above, lo);
    ASSERT_NE(above.back(), '0');
    if (made_here) {
      ASSERT_NE(key.back(), '0') << lo << " " << hi;
      const std::string below = KeyBetween("", hi);
      ASSERT_LT(below, hi);
      ASSERT_NE(below.back(), '0');
    }
  }
}

class AssignPositionsTest : public testing::Test {
 protected:
  PositionMap keyed() const { return {{"a", "V"}, {"b", "l"}, {"c", "t"}}; }
  std::vector<std::string> KeysOf(const std::vector<std::string>& ids,
                                  const PositionMap& map) {
    std::vector<std::string> keys;
    for (const std::string& id : ids) {
      keys.push_back(map.at(id));
    }
    return keys;
  }
};

TEST_F(AssignPositionsTest, EmptyMapGivesAppendKeys) {
  PositionMap map;
  EXPECT_EQ(AssignPositions({"a", "b", "c"}, {}, map),
            (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(map, keyed());
}

TEST_F(AssignPositionsTest, ReorderedLists) {
  struct Case {
    std::vector<std::string> order;
    std::vector<std::string> assigned;
    PositionMap changed;
  } cases[] = {
      {{"a", "b", "c"}, {}, {}},
      {{"b", "a", "c"}, {"a"}, {{"a", "p"}}},
      {{"a", "c", "b"}, {"b"}, {{"b", "x"}}},
      {{"c", "a", "b"}, {"a", "b"}, {{"a", "x"}, {"b", "z"}}},
  };
  for (const Case& c : cases) {
    PositionMap map = keyed();
    EXPECT_EQ(AssignPositions(c.order, {}, map), c.assigned);
    PositionMap expected = keyed();
    for (const auto& [id, key] : c.changed) {
      expected[id] = key;
    }
    EXPECT_EQ(map, expected);
  }
}

// Every key AssignPositions replaces or adds is noted once, as it was
// before; restoring the notes gives the map back.
TEST_F(AssignPositionsTest, FormerKeysUndoTheChange) {
  struct Case {
    std::vector<std::string> order;
    std::set<std::string> fresh;
    FormerPositions former;
  } cases[] = {
      {{"a", "b", "c"}, {}, {}},
      {{"c", "a", "b"}, {}, {{"a", "V"}, {"b", "l"}}},
      {{"a", "d", "b", "c"}, {}, {{"d", std::nullopt}}},
      {{"a", "b", "e", "c"}, {"b"}, {{"b", "l"}, {"e", std::nullopt}}},
  };
  for (const Case& c : cases) {
    PositionMap map = keyed();
    map["x"] = "";
    const PositionMap before = map;
    FormerPositions former;
    AssignPositions(c.order, c.fresh, map, &former);
    EXPECT_EQ(former, c.former);
    RestorePositions(former, map);
    EXPECT_EQ(map, before);
  }
  // A second change of the same id keeps the first note.
  PositionMap map = keyed();
  FormerPositions former;
  AssignPositions({"c", "a", "b"}, {}, map, &former);
  AssignPositions({"b", "c", "a"}, {"a", "b", "c"}, map, &former);
  RestorePositions(former, map);
  EXPECT_EQ(map, keyed());
}

TEST_F(AssignPositionsTest, FreshIdsGetNewKeys) {
  struct Case {
    std::vector<std::string> order;
    std::string key;
  } cases[] = {
      {{"a", "n", "b", "c"}, "d"},
      {{"n", "a", "b", "c"}, "G"},
      {{"a", "b", "c", "n"}, "x"},
  };
  for (const Case& c : cases) {
    PositionMap map = keyed();
    EXPECT_EQ(AssignPositions(c.order, {"n"}, map),
              std::vector<std::string>{"n"});
    EXPECT_EQ(map.at("n"), c.key);
    EXPECT_EQ(map.size(), 4u);
  }

  // A fresh id is re-keyed even when its old key would fit.
  PositionMap map = keyed();
  map["n"] = "d";
  EXPECT_EQ(AssignPositions({"a", "n", "b", "c"}, {"n"}, map),
            std::vector<std::string>{"n"});
  EXPECT_EQ(map.at("n"), "d");
  map["n"] = "e";
  AssignPositions({"a", "n", "b", "c"}, {"n"}, map);
  EXPECT_EQ(map.at("n"), "d");
}

TEST_F(AssignPositionsTest, RemovedIdsKeepTheirEntries) {
  PositionMap map = keyed();
  EXPECT_TRUE(AssignPositions({"a", "c"}, {}, map).empty());
  EXPECT_EQ(map, keyed());
}

// An empty key (which a foreign log can carry) is no key: the id is
// re-keyed instead of kept beside another empty key.
TEST_F(AssignPositionsTest, EmptyKeyCountsAsNone) {
  PositionMap map = {{"a", ""}, {"b", ""}};
  EXPECT_EQ(AssignPositions({"a", "b"}, {}, map),
            (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(map.at("a"), "V");
  EXPECT_EQ(map.at("b"), "l");
}

// Whatever the map held, the keys of the list increase afterwards, and
// repeating the call changes nothing.
TEST_F(AssignPositionsTest, RandomListsEndStrictlyIncreasing) {
  std::mt19937 rng(11);
  for (int round = 0; round < 500; ++round) {
    PositionMap map;
    std::vector<std::string> ids;
    const int n = std::uniform_int_distribution<int>(0, 12)(rng);
    for (int i = 0; i < n; ++i) {
      ids.push_back("id" + std::to_string(i));
    }
    std::shuffle(ids.begin(), ids.end(), rng);
    std::set<std::string> fresh;
    for (const std::string& id : ids) {
      const int roll = std::uniform_int_distribution<int>(0, 3)(rng);
      if (roll == 0) {
        fresh.insert(id);
      } else if (roll < 3) {
        map[id] = KeyBetween(
            "", std::string(
                    1, kPositionKeyDigits[std::uniform_int_distribution<int>(
                           1, 61)(rng)]));
      }
    }
    AssignPositions(ids, fresh, map);
    const std::vector<std::string> keys = KeysOf(ids, map);
    for (size_t i = 1; i < keys.size(); ++i) {
      ASSERT_LT(keys[i - 1], keys[i]);
    }
    const PositionMap before = map;
    EXPECT_TRUE(AssignPositions(ids, {}, map).empty());
    EXPECT_EQ(map, before);
  }
}

// A long run of new ids (an import, a paste) gets keys spread over its gap,
// short and increasing, between its neighbours; a short run is filled one
// KeyBetween after another.
TEST_F(AssignPositionsTest, LongRunsAreSpreadOverTheirGap) {
  struct Case {
    std::string lo;  // Empty: the run starts the list.
    std::string hi;  // Empty: the run ends the list.
    size_t count;
    size_t longest;
  } cases[] = {
      {"", "", 9, 1},         {"", "", 61, 1},     {"", "", 62, 2},
      {"", "", 10000, 3},     {"", "", 100000, 3}, {"V", "l", 15, 1},
      {"V", "l", 16, 2},      {"V", "l", 1000, 3}, {"", "V", 500, 2},
      {"zzzz", "", 40, 5},    {"V", "V1", 20, 3},  {"a0b", "a0c", 50, 4},
      {"0001", "0002", 9, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lo + " .. " + c.hi + " x" + std::to_string(c.count));
    PositionMap map;
    std::vector<std::string> ids;
    if (!c.lo.empty()) {
      ids.push_back("lo");
      map["lo"] = c.lo;
    }
    std::vector<std::string> run;
    for (size_t i = 0; i < c.count; ++i) {
      run.push_back("n" + std::to_string(i));
    }
    ids.insert(ids.end(), run.begin(), run.end());
    if (!c.hi.empty()) {
      ids.push_back("hi");
      map["hi"] = c.hi;
    }
    ASSERT_EQ(AssignPositions(ids, {}, map), run);
    const std::vector<std::string> keys = KeysOf(ids, map);
    size_t longest = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
      if (i > 0) {
        ASSERT_LT(keys[i - 1], keys[i]);
      }
      ASSERT_NE(keys[i].back(), '0');
      longest = std::max(longest, keys[i].size());
    }
    EXPECT_EQ(longest, std::max({c.longest, c.lo.size(), c.hi.size()}));
    EXPECT_TRUE(AssignPositions(ids, {}, map).empty());
  }
}

TEST_F(AssignPositionsTest, ShortRunsTakeSuccessiveKeys) {
  for (size_t count = 1; count <= 8; ++count) {
    PositionMap map = {{"a", "V"}, {"b", "W"}};
    std::vector<std::string> ids = {"a"};
    for (size_t i = 0; i < count; ++i) {
      ids.push_back("n" + std::to_string(i));
    }
    ids.push_back("b");
    AssignPositions(ids, {}, map);
    std::string lo = "V";
    for (size_t i = 0; i < count; ++i) {
      lo = KeyBetween(lo, "W");
      EXPECT_EQ(map.at("n" + std::to_string(i)), lo);
    }
  }
}

// Runs of every length between random kept keys, some of them fresh ids
// that held keys before.
TEST_F(AssignPositionsTest, RandomLongRunsStayBetweenTheirNeighbours) {
  std::mt19937 rng(29);
  for (int round = 0; round < 60; ++round) {
    PositionMap map;
    std::vector<std::string> ids;
    std::set<std::string> fresh;
    std::string last;
    const int groups = std::uniform_int_distribution<int>(1, 4)(rng);
    for (int g = 0; g < groups; ++g) {
      const std::string kept = "k" + std::to_string(g);
      last = KeyBetween(last, "");
      if (std::uniform_int_distribution<int>(0, 1)(rng)) {
        last += "00";
      }
      map[kept] = last;
      ids.push_back(kept);
      const int run = std::uniform_int_distribution<int>(0, 300)(rng);
      for (int i = 0; i < run; ++i) {
        const std::string id =
            "r" + std::to_string(g) + "_" + std::to_string(i);
        if (i % 7 == 0) {
          map[id] = "0";
          fresh.insert(id);
        }
        ids.push_back(id);
      }
    }
    AssignPositions(ids, fresh, map);
    const std::vector<std::string> keys = KeysOf(ids, map);
    for (size_t i = 1; i < keys.size(); ++i) {
      ASSERT_LT(keys[i - 1], keys[i]);
    }
    EXPECT_TRUE(AssignPositions(ids, {}, map).empty());
  }
}

}  // namespace
}  // namespace halvex

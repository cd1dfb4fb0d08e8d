/*
 * Runs the same checks on the ordered and the hashed cache, reading the order of use from
 * iteration, which goes from the most to the least recent entry.
 */
#include "base/containers/lru_cache.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace base {
namespace {

// Iterating does not count as use, so calling this leaves the order alone.
template <class Cache>
std::vector<std::string> Keys(Cache& cache) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : cache) {
    keys.push_back(key);
  }
  return keys;
}

template <class Cache>
class LRUCacheTest : public testing::Test {};

using Caches = testing::Types<LRUCache<std::string, int>,
                              HashingLRUCache<std::string, int>>;
TYPED_TEST_SUITE(LRUCacheTest, Caches);

TYPED_TEST(LRUCacheTest, ForgetsTheLeastRecentlyUsedFirst) {
  TypeParam cache(3);
  cache.Put("a", 1);
  cache.Put("b", 2);
  cache.Put("c", 3);
  EXPECT_EQ(Keys(cache), (std::vector<std::string>{"c", "b", "a"}));
  // A hit makes the entry the most recent; a peek does not.
  ASSERT_NE(cache.Get("a"), cache.end());
  ASSERT_NE(cache.Peek("b"), cache.end());
  EXPECT_EQ(Keys(cache), (std::vector<std::string>{"a", "c", "b"}));
  // The cache is full at a, c, b, so "b" goes; the peek did not save it.
  cache.Put("d", 4);
  EXPECT_EQ(Keys(cache), (std::vector<std::string>{"d", "a", "c"}));
  EXPECT_EQ(cache.Get("b"), cache.end());
  EXPECT_EQ(cache.size(), 3u);
}

TYPED_TEST(LRUCacheTest, StoringAPresentKeyReplacesItWithoutEvicting) {
  TypeParam cache(2);
  cache.Put("a", 1);
  cache.Put("b", 2);
  // The old "a" is erased first, which leaves room, so "b" stays although the cache was full.
  cache.Put("a", 10);
  EXPECT_EQ(Keys(cache), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(cache.Get("a")->second, 10);
  EXPECT_EQ(cache.size(), 2u);
  cache.Erase(cache.Peek("b"));
  EXPECT_EQ(Keys(cache), (std::vector<std::string>{"a"}));
  cache.Clear();
  EXPECT_TRUE(cache.empty());
}

}  // namespace
}  // namespace base

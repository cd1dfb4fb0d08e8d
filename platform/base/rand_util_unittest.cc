#include "base/rand_util.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <set>

#include "gtest/gtest.h"

namespace base {
namespace {

TEST(RandUtilTest, RandBytesFillsTheWholeBuffer) {
  std::array<uint8_t, 4096> a;
  std::array<uint8_t, 4096> b;
  a.fill(0);
  b.fill(0);
  RandBytes(a);
  RandBytes(b.data(), b.size());
  EXPECT_NE(a, b);
  // The last bytes are written too (a fill that stopped short would leave
  // the zero tail; 32 random zero bytes in a row has chance 2^-256).
  EXPECT_FALSE(
      std::all_of(a.end() - 32, a.end(), [](uint8_t v) { return v == 0; }));
  EXPECT_FALSE(
      std::all_of(b.end() - 32, b.end(), [](uint8_t v) { return v == 0; }));
  EXPECT_EQ(16u, RandBytesAsVector(16).size());
  EXPECT_EQ(5u, RandBytesAsString(5).size());
}

TEST(RandUtilTest, RandIntStaysInRangeAndReachesTheEnds) {
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int value = RandInt(-2, 2);
    ASSERT_GE(value, -2);
    ASSERT_LE(value, 2);
    seen.insert(value);
  }
  EXPECT_EQ(5u, seen.size());
  EXPECT_EQ(7, RandInt(7, 7));
  // The full int range: the width of the range does not fit in an int, and
  // the undefined-behaviour sanitizer would report an overflow.
  std::set<bool> signs;
  for (int i = 0; i < 64; ++i) {
    signs.insert(RandInt(std::numeric_limits<int>::min(),
                         std::numeric_limits<int>::max()) < 0);
  }
  EXPECT_EQ(2u, signs.size());
}

TEST(RandUtilTest, RandGeneratorStaysBelowRange) {
  for (int i = 0; i < 1000; ++i) {
    ASSERT_LT(RandGenerator(3), 3u);
  }
  EXPECT_EQ(0u, RandGenerator(1));
  // A range just above half of 2^64 rejects almost half of all draws and
  // must still return values below it.
  const uint64_t range = (uint64_t{1} << 63) + 1;
  for (int i = 0; i < 100; ++i) {
    ASSERT_LT(RandGenerator(range), range);
  }
}

TEST(RandUtilTest, RandDoubleInUnitInterval) {
  for (int i = 0; i < 1000; ++i) {
    const double d = RandDouble();
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
  }
}

TEST(RandUtilTest, RandUint64Varies) {
  std::set<uint64_t> values;
  for (int i = 0; i < 50; ++i) {
    values.insert(RandUint64());
  }
  EXPECT_EQ(50u, values.size());
}

}  // namespace
}  // namespace base

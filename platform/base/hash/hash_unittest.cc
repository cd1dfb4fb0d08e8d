#include "base/hash/hash.h"

#include <cstdint>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace base {
namespace {

// Values of SuperFastHash as published (seed = byte length, trailing bytes
// as signed chars), worked out independently of this implementation.
TEST(HashTest, PersistentHashKnownValues) {
  struct Case {
    std::string input;
    uint32_t hash;
  };
  const Case kCases[] = {
      {"", 0u},
      // One tail byte: seed 1 plus signed 'a' (97).
      {"a", 291415938u},
      // 0xFF as a signed char is -1: the seed 1 becomes 0, and every later
      // step keeps 0. Read unsigned it would give a non-zero hash.
      {"\xff", 0u},
      {"\x80", 4077204420u},
      // Two tail bytes are read as one unsigned little-endian 16-bit value.
      {"ab", 1366002500u},
      {"\xff\xfe", 4192984304u},
      // Three tail bytes: the third is signed.
      {"abc", 3535673738u},
      {"ab\xff", 3261008212u},
      {"\xe4\xbd\xa0", 3376586999u},
      // Whole 4-byte blocks, then tails.
      {"abcd", 3671636187u},
      {"hello world", 2794219650u},
      {"Halvex \xe7\x90\xa5\xe7\x8f\x80\xe8\x89\xb2", 3290686016u},
      {"{\"version\":1}\n", 1938168123u},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(c.hash, PersistentHash(c.input));
  }
}

TEST(HashTest, PersistentHashOfBytesMatchesText) {
  std::vector<uint8_t> all_bytes;
  for (int i = 0; i < 256; ++i) {
    all_bytes.push_back(static_cast<uint8_t>(i));
  }
  EXPECT_EQ(3840866583u, PersistentHash(all_bytes));
  const std::string text(all_bytes.begin(), all_bytes.end());
  EXPECT_EQ(PersistentHash(all_bytes), PersistentHash(text));
  EXPECT_EQ(0u, PersistentHash(std::span<const uint8_t>()));
}

TEST(HashTest, EmbeddedNulsAreHashed) {
  EXPECT_NE(PersistentHash(std::string("a\0", 2)), PersistentHash("a"));
}

}  // namespace
}  // namespace base

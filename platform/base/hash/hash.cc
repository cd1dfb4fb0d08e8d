#include "base/hash/hash.h"

#include <cstddef>

namespace base {

namespace {

// Two bytes as a little-endian 16-bit value.
uint32_t Get16Bits(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8);
}

// The value a byte has as a signed char, widened to 32 bits the way C
// integer promotion widens it.
uint32_t SignedByte(uint8_t b) {
  return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(b)));
}

uint32_t SuperFastHash(const uint8_t* data, size_t length) {
  if (length == 0) {
    return 0;
  }
  // The published algorithm takes an int length; the seed is its low 32
  // bits.
  uint32_t hash = static_cast<uint32_t>(length);
  const size_t remainder = length & 3;
  for (size_t blocks = length >> 2; blocks > 0; --blocks) {
    hash += Get16Bits(data);
    const uint32_t tmp = (Get16Bits(data + 2) << 11) ^ hash;
    hash = (hash << 16) ^ tmp;
    data += 4;
    hash += hash >> 11;
  }
  switch (remainder) {
    case 3:
      hash += Get16Bits(data);
      hash ^= hash << 16;
      hash ^= SignedByte(data[2]) << 18;
      hash += hash >> 11;
      break;
    case 2:
      hash += Get16Bits(data);
      hash ^= hash << 11;
      hash += hash >> 17;
      break;
    case 1:
      hash += SignedByte(data[0]);
      hash ^= hash << 10;
      hash += hash >> 1;
      break;
  }
  // Final avalanche.
  hash ^= hash << 3;
  hash += hash >> 5;
  hash ^= hash << 4;
  hash += hash >> 17;
  hash ^= hash << 25;
  hash += hash >> 6;
  return hash;
}

}  // namespace

uint32_t PersistentHash(std::span<const uint8_t> data) {
  return SuperFastHash(data.data(), data.size());
}

uint32_t PersistentHash(std::string_view str) {
  return SuperFastHash(reinterpret_cast<const uint8_t*>(str.data()),
                       str.size());
}

}  // namespace base

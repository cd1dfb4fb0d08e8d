// Hashes of bytes.
#ifndef BASE_HASH_HASH_H_
#define BASE_HASH_HASH_H_

#include <cstdint>
#include <span>
#include <string_view>

namespace base {

// A 32-bit hash whose value never changes between releases or machines, so
// it may be written to disk and compared later: Paul Hsieh's SuperFastHash
// as published, seeded with the byte length, with the one to three trailing
// bytes read as signed chars. The empty input hashes to 0.
uint32_t PersistentHash(std::span<const uint8_t> data);
uint32_t PersistentHash(std::string_view str);

}  // namespace base

#endif  // BASE_HASH_HASH_H_

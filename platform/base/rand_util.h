// Random numbers from the operating system's secure source (through
// OpenSSL). Suitable for identifiers and keys.
#ifndef BASE_RAND_UTIL_H_
#define BASE_RAND_UTIL_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace base {

// Fills |output| with random bytes.
void RandBytes(std::span<uint8_t> output);
void RandBytes(void* output, size_t output_length);
std::vector<uint8_t> RandBytesAsVector(size_t length);
std::string RandBytesAsString(size_t length);

// A random value over the whole range of uint64_t.
uint64_t RandUint64();

// A uniformly distributed value in [min, max], both included; min <= max.
int RandInt(int min, int max);

// A uniformly distributed value in [0, range); range > 0.
uint64_t RandGenerator(uint64_t range);

// A uniformly distributed value in [0, 1).
double RandDouble();

}  // namespace base

#endif  // BASE_RAND_UTIL_H_

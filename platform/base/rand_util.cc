#include "base/rand_util.h"

#include <limits>

#include "base/logging.h"
#include "openssl/rand.h"

namespace base {

void RandBytes(std::span<uint8_t> output) {
  // RAND_bytes takes an int length; fill in slices for huge requests.
  constexpr size_t kMaxChunk = 1 << 30;
  while (!output.empty()) {
    const size_t chunk = output.size() < kMaxChunk ? output.size() : kMaxChunk;
    CHECK(RAND_bytes(output.data(), static_cast<int>(chunk)) == 1)
        << "the secure random source failed";
    output = output.subspan(chunk);
  }
}

void RandBytes(void* output, size_t output_length) {
  RandBytes(std::span<uint8_t>(static_cast<uint8_t*>(output), output_length));
}

std::vector<uint8_t> RandBytesAsVector(size_t length) {
  std::vector<uint8_t> result(length);
  RandBytes(result);
  return result;
}

std::string RandBytesAsString(size_t length) {
  std::string result(length, '\0');
  RandBytes(result.data(), result.size());
  return result;
}

uint64_t RandUint64() {
  uint64_t value;
  RandBytes(&value, sizeof(value));
  return value;
}

uint64_t RandGenerator(uint64_t range) {
  CHECK_GT(range, 0u);
  // Reject the values of the top partial copy of [0, range) so that every
  // result is equally likely.
  const uint64_t max_acceptable =
      std::numeric_limits<uint64_t>::max() -
      (std::numeric_limits<uint64_t>::max() % range + 1) % range;
  uint64_t value;
  do {
    value = RandUint64();
  } while (value > max_acceptable);
  return value % range;
}

int RandInt(int min, int max) {
  CHECK_LE(min, max);
  const uint64_t range =
      static_cast<uint64_t>(static_cast<int64_t>(max) - min) + 1;
  const int64_t result = min + static_cast<int64_t>(RandGenerator(range));
  return static_cast<int>(result);
}

double RandDouble() {
  // The top 53 bits as a fraction of 2^53: every double in [0, 1) on that
  // grid is equally likely.
  return static_cast<double>(RandUint64() >> 11) * 0x1.0p-53;
}

}  // namespace base

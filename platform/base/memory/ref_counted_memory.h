// Bytes shared by reference between owners, on any sequence.
#ifndef BASE_MEMORY_REF_COUNTED_MEMORY_H_
#define BASE_MEMORY_REF_COUNTED_MEMORY_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "base/memory/ref_counted.h"

namespace base {

// The bytes are fixed at construction, so holders on different threads can read them without a
// lock.
class RefCountedBytes : public RefCountedThreadSafe<RefCountedBytes> {
 public:
  RefCountedBytes() = default;
  explicit RefCountedBytes(std::vector<uint8_t> bytes)
      : bytes_(std::move(bytes)) {}
  // Copies the characters, so the source may go away afterwards; zero bytes within the view are
  // kept.
  explicit RefCountedBytes(std::string_view bytes)
      : bytes_(bytes.begin(), bytes.end()) {}
  RefCountedBytes(const RefCountedBytes&) = delete;
  RefCountedBytes& operator=(const RefCountedBytes&) = delete;

  // May be null when there are no bytes, so go by size() before reading.
  const uint8_t* front() const { return bytes_.data(); }
  size_t size() const { return bytes_.size(); }
  const std::vector<uint8_t>& as_vector() const { return bytes_; }
  // The view borrows the storage and has no terminating zero; keep a reference to this object
  // while using it.
  std::string_view as_string_view() const {
    return std::string_view(reinterpret_cast<const char*>(bytes_.data()),
                            bytes_.size());
  }

 private:
  friend class RefCountedThreadSafe<RefCountedBytes>;
  ~RefCountedBytes() = default;

  const std::vector<uint8_t> bytes_;
};

}  // namespace base

#endif  // BASE_MEMORY_REF_COUNTED_MEMORY_H_

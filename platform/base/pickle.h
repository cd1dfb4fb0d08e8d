// A flat buffer of typed values, written in order and read back in the same
// order. Used for the payloads of session commands.
//
// Layout (all integers little-endian): a 4-byte header holding the size of
// the payload that follows, then the values, each padded to a multiple of 4
// bytes:
//   bool           4 bytes, 0 or 1 (any other value reads as true)
//   int / uint32   4 bytes
//   int64 / uint64 8 bytes
//   string         4-byte byte count, then the bytes
//   string16       4-byte count of UTF-16 code units, then 2 bytes per unit
//
// A pickle made from outside bytes is never trusted: every read checks that
// the value lies inside the payload and fails (returns false) otherwise.
#ifndef BASE_PICKLE_H_
#define BASE_PICKLE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace base {

class Pickle;

// Reads the values of a pickle in order. The pickle must outlive it.
class PickleIterator {
 public:
  PickleIterator() = default;
  explicit PickleIterator(const Pickle& pickle);

  [[nodiscard]] bool ReadBool(bool* result);
  [[nodiscard]] bool ReadInt(int* result);
  [[nodiscard]] bool ReadUInt32(uint32_t* result);
  [[nodiscard]] bool ReadInt64(int64_t* result);
  [[nodiscard]] bool ReadUInt64(uint64_t* result);
  [[nodiscard]] bool ReadString(std::string* result);
  [[nodiscard]] bool ReadString16(std::u16string* result);
  // A 4-byte length that must not be negative.
  [[nodiscard]] bool ReadLength(size_t* result);

  // True when every value has been read.
  bool ReachedEnd() const { return read_index_ == end_index_; }

 private:
  // The next |size| bytes (then skips the padding), or null when fewer are
  // left.
  const char* Advance(size_t size);

  const char* payload_ = nullptr;
  size_t read_index_ = 0;
  size_t end_index_ = 0;
};

class Pickle {
 public:
  static constexpr size_t kHeaderSize = 4;

  // An empty pickle for writing.
  Pickle();
  // A copy of |size| bytes that start with a pickle header. When the header
  // is missing or names more payload than there is, the pickle reads as
  // empty; bytes after the named payload are ignored.
  Pickle(const char* data, size_t size);
  Pickle(const Pickle&) = default;
  Pickle& operator=(const Pickle&) = default;
  Pickle(Pickle&&) noexcept = default;
  Pickle& operator=(Pickle&&) noexcept = default;
  ~Pickle();

  void WriteBool(bool value);
  void WriteInt(int value);
  void WriteUInt32(uint32_t value);
  void WriteInt64(int64_t value);
  void WriteUInt64(uint64_t value);
  void WriteString(std::string_view value);
  void WriteString16(std::u16string_view value);

  // The whole pickle: header and payload.
  const char* data() const { return buffer_.data(); }
  size_t size() const { return buffer_.size(); }
  const char* payload() const { return buffer_.data() + kHeaderSize; }
  size_t payload_size() const { return buffer_.size() - kHeaderSize; }

 private:
  void WriteBytes(const void* data, size_t size);
  void WriteLittleEndian(uint64_t value, size_t bytes);
  void UpdateHeader();

  std::string buffer_;
};

}  // namespace base

#endif  // BASE_PICKLE_H_

/*
 * Serializes values into one growing buffer and reads them back with a cursor. Writes funnel into
 * WriteBytes, which appends, pads and then refreshes the size header, so the buffer is a complete
 * pickle after each call. Reads funnel into Advance, which checks the bounds and moves the cursor,
 * and results are stored only on success. An iterator holds a raw pointer and the size taken at
 * its creation, so writing to the pickle afterwards can invalidate it.
 */
#include "base/pickle.h"

#include <limits>

namespace base {

namespace {

constexpr size_t kAlignment = 4;

// Rounds up to a multiple of 4: 5 gives (5 + 3) & ~3 = 8, and 8 stays 8. The mask works only while
// kAlignment is a power of two.
constexpr size_t AlignUp(size_t size) {
  return (size + kAlignment - 1) & ~(kAlignment - 1);
}

uint64_t ReadLittleEndian(const char* data, size_t bytes) {
  uint64_t value = 0;
  for (size_t i = 0; i < bytes; ++i) {
    // Where char is signed, a byte such as 0xff would sign-extend and set the higher bits without
    // the step through unsigned char.
    value |= static_cast<uint64_t>(static_cast<unsigned char>(data[i]))
             << (8 * i);
  }
  return value;
}

}  // namespace

PickleIterator::PickleIterator(const Pickle& pickle)
    : payload_(pickle.payload()), end_index_(pickle.payload_size()) {}

const char* PickleIterator::Advance(size_t size) {
  // The cursor never passes the end, so this subtraction cannot wrap, whereas adding a huge |size|
  // to the cursor could.
  if (!payload_ || size > end_index_ - read_index_) {
    return nullptr;
  }
  const char* current = payload_ + read_index_;
  // A 5-byte string moves the cursor by 8; with only 6 bytes left it stops at the end instead.
  const size_t padded = AlignUp(size);
  // The writer pads every value; a short final pad still counts as the end.
  read_index_ =
      padded > end_index_ - read_index_ ? end_index_ : read_index_ + padded;
  return current;
}

bool PickleIterator::ReadBool(bool* result) {
  uint32_t value = 0;
  if (!ReadUInt32(&value)) {
    return false;
  }
  *result = value != 0;
  return true;
}

bool PickleIterator::ReadInt(int* result) {
  uint32_t value = 0;
  if (!ReadUInt32(&value)) {
    return false;
  }
  *result = static_cast<int32_t>(value);
  return true;
}

bool PickleIterator::ReadUInt32(uint32_t* result) {
  const char* data = Advance(4);
  if (!data) {
    return false;
  }
  *result = static_cast<uint32_t>(ReadLittleEndian(data, 4));
  return true;
}

bool PickleIterator::ReadInt64(int64_t* result) {
  uint64_t value = 0;
  if (!ReadUInt64(&value)) {
    return false;
  }
  *result = static_cast<int64_t>(value);
  return true;
}

bool PickleIterator::ReadUInt64(uint64_t* result) {
  const char* data = Advance(8);
  if (!data) {
    return false;
  }
  *result = ReadLittleEndian(data, 8);
  return true;
}

bool PickleIterator::ReadLength(size_t* result) {
  int length = 0;
  if (!ReadInt(&length) || length < 0) {
    return false;
  }
  *result = static_cast<size_t>(length);
  return true;
}

// A failure after the length was read leaves the cursor behind the length, so the same value
// cannot be retried with this iterator.
bool PickleIterator::ReadString(std::string* result) {
  size_t length = 0;
  if (!ReadLength(&length)) {
    return false;
  }
  const char* data = Advance(length);
  if (!data) {
    return false;
  }
  result->assign(data, length);
  return true;
}

bool PickleIterator::ReadString16(std::u16string* result) {
  size_t length = 0;
  if (!ReadLength(&length)) {
    return false;
  }
  // The length is at most 2^31 - 1, so doubling gives at most 2^32 - 2, which fits even a 32-bit
  // size_t.
  const char* data = Advance(length * 2);
  if (!data) {
    return false;
  }
  result->resize(length);
  for (size_t i = 0; i < length; ++i) {
    (*result)[i] = static_cast<char16_t>(ReadLittleEndian(data + 2 * i, 2));
  }
  return true;
}

Pickle::Pickle() : buffer_(kHeaderSize, '\0') {}

// Delegating first sets up a zeroed header, so both early returns leave a valid empty pickle.
Pickle::Pickle(const char* data, size_t size) : Pickle() {
  if (!data || size < kHeaderSize) {
    return;
  }
  const uint64_t payload_size = ReadLittleEndian(data, kHeaderSize);
  if (payload_size > size - kHeaderSize) {
    return;
  }
  buffer_.assign(data, kHeaderSize + static_cast<size_t>(payload_size));
}

Pickle::~Pickle() = default;

void Pickle::WriteBool(bool value) {
  WriteUInt32(value ? 1 : 0);
}

void Pickle::WriteInt(int value) {
  WriteUInt32(static_cast<uint32_t>(value));
}

void Pickle::WriteUInt32(uint32_t value) {
  WriteLittleEndian(value, 4);
}

void Pickle::WriteInt64(int64_t value) {
  WriteUInt64(static_cast<uint64_t>(value));
}

void Pickle::WriteUInt64(uint64_t value) {
  WriteLittleEndian(value, 8);
}

void Pickle::WriteString(std::string_view value) {
  WriteInt(static_cast<int>(value.size()));
  WriteBytes(value.data(), value.size());
}

void Pickle::WriteString16(std::u16string_view value) {
  WriteInt(static_cast<int>(value.size()));
  std::string bytes;
  bytes.reserve(value.size() * 2);
  for (char16_t unit : value) {
    // Low byte first whatever the host's byte order: 0x4e2d is stored as 2d 4e.
    bytes.push_back(static_cast<char>(unit & 0xff));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  WriteBytes(bytes.data(), bytes.size());
}

void Pickle::WriteBytes(const void* data, size_t size) {
  buffer_.append(static_cast<const char*>(data), size);
  // "hello" gets 3 zero bytes here, while a size already divisible by 4 gets none.
  buffer_.append(AlignUp(size) - size, '\0');
  UpdateHeader();
}

void Pickle::WriteLittleEndian(uint64_t value, size_t bytes) {
  char data[8];
  for (size_t i = 0; i < bytes; ++i) {
    data[i] = static_cast<char>((value >> (8 * i)) & 0xff);
  }
  WriteBytes(data, bytes);
}

void Pickle::UpdateHeader() {
  const uint64_t payload = buffer_.size() - kHeaderSize;
  for (size_t i = 0; i < kHeaderSize; ++i) {
    buffer_[i] = static_cast<char>((payload >> (8 * i)) & 0xff);
  }
}

}  // namespace base

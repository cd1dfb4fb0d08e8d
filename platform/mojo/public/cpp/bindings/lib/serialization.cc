/*
 * Builds a message by appending zeroed, 8-aligned objects to one buffer, and reads it back under
 * checks. Encoding passes offsets rather than pointers, because the buffer may move as it grows.
 * Decoding keeps two cursors, for objects and for pipe ends, that only move forward, so both must
 * be claimed in the order they were written. A caller claims an object before reading its fields,
 * as the reads themselves are unchecked. The string and URL serializers are built on these same
 * steps.
 */
#include "mojo/public/cpp/bindings/lib/serialization.h"

#include <limits>

namespace mojo::internal {

// The header is the first allocation, so it sits at offset 0 and the body follows at 24.
Encoder::Encoder(uint32_t ordinal, uint32_t flags, uint64_t request_id) {
  Allocate(kMessageHeaderSize);
  Write<uint32_t>(0, kMessageHeaderSize);
  Write<uint32_t>(4, 0);
  Write<uint32_t>(8, ordinal);
  Write<uint32_t>(12, flags);
  Write<uint64_t>(16, request_id);
}

Encoder::~Encoder() = default;

size_t Encoder::Allocate(size_t size) {
  const size_t offset = bytes_.size();
  // Rounding the size up keeps the buffer's length a multiple of 8, which is what aligns the next
  // object: 13 bytes take 16. The zero fill makes unwritten pointers null and gives padding fixed
  // contents.
  bytes_.resize(offset + Align8(size), 0);
  return offset;
}

size_t Encoder::AllocateStruct(uint32_t size) {
  const size_t offset = Allocate(size);
  Write<uint32_t>(offset, size);
  Write<uint32_t>(offset + 4, 0);
  return offset;
}

size_t Encoder::AllocateArray(size_t count, size_t element_bytes) {
  // Booleans are rounded up to whole bytes, so 9 of them take 2.
  const size_t data_bytes =
      element_bytes == 0 ? (count + 7) / 8 : count * element_bytes;
  const size_t offset = Allocate(8 + data_bytes);
  // The size field leaves out the padding: 9 booleans give 10 here, though 16 bytes were
  // allocated. ClaimArray expects exactly this number.
  Write<uint32_t>(offset, static_cast<uint32_t>(8 + data_bytes));
  Write<uint32_t>(offset + 4, static_cast<uint32_t>(count));
  return offset;
}

void Encoder::WriteBit(size_t offset, int bit, bool value) {
  if (value) {
    bytes_[offset] |= static_cast<uint8_t>(1u << bit);
  } else {
    bytes_[offset] &= static_cast<uint8_t>(~(1u << bit));
  }
}

// Indexes follow the order of the calls, which is the rising order TakeHandle requires.
uint32_t Encoder::AddHandle(ScopedMessagePipeHandle handle) {
  if (!handle.is_valid()) {
    return kInvalidHandleIndex;
  }
  handles_.push_back(std::move(handle));
  return static_cast<uint32_t>(handles_.size() - 1);
}

Message Encoder::TakeMessage() {
  // Moves the buffer and the pipe ends out, so this is the encoder's last step.
  return Message(std::move(bytes_), std::move(handles_));
}

Decoder::Decoder(Message& message)
    : data_(message.bytes().data()),
      size_(message.bytes().size()),
      handles_(message.handles()),
      next_object_(kMessageHeaderSize) {}

Decoder::~Decoder() = default;

bool Decoder::Fail(const char* reason) {
  // The first reason is kept, so a later failure cannot hide the cause.
  if (error_.empty()) {
    error_ = reason;
  }
  return false;
}

bool Decoder::Claim(size_t offset, uint64_t size) {
  // Since the cursor never goes back, two pointers cannot share an object and a pointer cannot
  // lead back to an enclosing one.
  if (offset < next_object_) {
    return Fail("object overlaps the one before it");
  }
  // The offset is compared first so that the subtraction cannot wrap, and subtracting avoids a sum
  // that might overflow.
  if (offset > size_ || size > size_ - offset) {
    return Fail("length past the end of the message");
  }
  // Skips the padding: an object of 13 bytes at 24 ends at 37, and the next may start at 40. If
  // the message stops at 37, CheckEnd refuses it.
  next_object_ = Align8(offset + static_cast<size_t>(size));
  return true;
}

bool Decoder::ClaimBody(uint32_t expected_size, size_t* offset) {
  *offset = kMessageHeaderSize;
  return ClaimStruct(kMessageHeaderSize, expected_size);
}

bool Decoder::ClaimPointee(size_t field, bool nullable, size_t* target) {
  // The offset is unsigned and counted from the field itself, so it can only point forward.
  const uint64_t relative = Read<uint64_t>(field);
  if (relative == 0) {
    *target = 0;
    return nullable || Fail("missing non-nullable field");
  }
  if (relative % 8 != 0) {
    return Fail("misaligned object");
  }
  // `field` lies in a struct already claimed, so the subtraction does not wrap. An offset that
  // lands exactly on the end passes here and fails the 8-byte header check of the next claim.
  if (relative > size_ - field) {
    return Fail("length past the end of the message");
  }
  *target = field + static_cast<size_t>(relative);
  return true;
}

bool Decoder::ClaimStruct(size_t offset, uint32_t expected_size) {
  // The 8 header bytes must be there before the size and version are read.
  if (offset > size_ || size_ - offset < 8) {
    return Fail("length past the end of the message");
  }
  const uint32_t num_bytes = Read<uint32_t>(offset);
  const uint32_t version = Read<uint32_t>(offset + 4);
  if (version != 0) {
    return Fail("unknown struct version");
  }
  if (num_bytes < expected_size) {
    return Fail("struct shorter than its fields");
  }
  if (num_bytes > expected_size) {
    return Fail("struct longer than its fields");
  }
  // The body counts as the first level, so the 200th level passes and the 201st is refused. This
  // bounds the recursion of the record decoders.
  if (++depth_ > kMaxStructDepth) {
    return Fail("structs nested too deep");
  }
  return Claim(offset, num_bytes);
}

bool Decoder::ClaimArray(size_t offset, size_t element_bytes, uint32_t* count) {
  if (offset > size_ || size_ - offset < 8) {
    return Fail("length past the end of the message");
  }
  // Sizes are worked out in 64 bits, so that a huge count times the element size cannot wrap round
  // to a small number that matches.
  const uint64_t num_bytes = Read<uint32_t>(offset);
  *count = Read<uint32_t>(offset + 4);
  const uint64_t data_bytes = element_bytes == 0
                                  ? (uint64_t{*count} + 7) / 8
                                  : uint64_t{*count} * element_bytes;
  if (num_bytes != 8 + data_bytes) {
    return num_bytes < 8 + data_bytes ? Fail("array shorter than its elements")
                                      : Fail("array longer than its elements");
  }
  // Once this passes, the count is bounded by the bytes really present, so callers can size their
  // containers from it.
  return Claim(offset, num_bytes);
}

bool Decoder::TakeHandle(uint32_t index,
                         bool nullable,
                         ScopedMessagePipeHandle* handle) {
  if (index == kInvalidHandleIndex) {
    return nullable || Fail("missing non-nullable pipe end");
  }
  if (index >= handles_.size()) {
    return Fail("bad pipe end");
  }
  // Indexes must rise but may skip: after 0, index 2 is accepted, and index 1 is then refused like
  // a repeated one.
  if (index < next_handle_ || !handles_[index].is_valid()) {
    return Fail("pipe end used twice");
  }
  next_handle_ = index + 1;
  *handle = std::move(handles_[index]);
  return true;
}

bool Decoder::CheckEnd() {
  if (next_object_ != size_) {
    return Fail("message longer than its fields");
  }
  return true;
}

bool IsValidUTF8(const uint8_t* data, size_t size) {
  size_t i = 0;
  while (i < size) {
    const uint8_t lead = data[i];
    if (lead < 0x80) {
      ++i;
      continue;
    }
    size_t length = 0;
    uint32_t code_point = 0;
    uint32_t minimum = 0;
    if ((lead & 0xe0) == 0xc0) {
      length = 2;
      code_point = lead & 0x1f;
      // The smallest value that needs this many bytes; the check after the loop uses it to refuse
      // overlong forms, such as C0 80 for 0.
      minimum = 0x80;
    } else if ((lead & 0xf0) == 0xe0) {
      length = 3;
      code_point = lead & 0x0f;
      minimum = 0x800;
    } else if ((lead & 0xf8) == 0xf0) {
      length = 4;
      code_point = lead & 0x07;
      minimum = 0x10000;
    } else {
      // A continuation byte with no lead, or a byte from 0xf8 up.
      return false;
    }
    if (size - i < length) {
      return false;
    }
    for (size_t k = 1; k < length; ++k) {
      if ((data[i + k] & 0xc0) != 0x80) {
        return false;
      }
      // Each continuation byte adds six bits: E7 BB B4 goes from 0x7 to 0x1fb to 0x7ef4.
      code_point = (code_point << 6) | (data[i + k] & 0x3f);
    }
    if (code_point < minimum || code_point > 0x10ffff ||
        (code_point >= 0xd800 && code_point <= 0xdfff)) {
      return false;
    }
    i += length;
  }
  return true;
}

void Serializer<std::string>::Encode(Encoder& encoder,
                                     size_t offset,
                                     const std::string& value) {
  // An empty string still gets an 8-byte array, which keeps it distinct from null.
  const size_t array = encoder.AllocateArray(value.size(), 1);
  encoder.WritePointer(offset, array);
  encoder.WriteBytes(array + 8, value.data(), value.size());
}

bool Serializer<std::string>::Decode(Decoder& decoder,
                                     size_t offset,
                                     std::string* value,
                                     bool nullable) {
  size_t array = 0;
  if (!decoder.ClaimPointee(offset, nullable, &array)) {
    return false;
  }
  uint32_t count = 0;
  if (!decoder.ClaimArray(array, 1, &count)) {
    return false;
  }
  const uint8_t* chars = decoder.data() + array + 8;
  if (!IsValidUTF8(chars, count)) {
    return decoder.Fail("string is not UTF-8");
  }
  value->assign(reinterpret_cast<const char*>(chars), count);
  return true;
}

// A URL is a struct of one string, its text; an invalid or over-long URL
// is sent as the empty text.
void Serializer<GURL>::Encode(Encoder& encoder,
                              size_t offset,
                              const GURL& value) {
  // 16 bytes are the 8-byte struct header plus one pointer, at record + 8, to the text.
  const size_t record = encoder.AllocateStruct(16);
  encoder.WritePointer(offset, record);
  // Validity is tested first, since spec() is meant for valid URLs.
  const bool sendable = value.is_valid() && value.spec().size() <= kMaxUrlChars;
  Serializer<std::string>::Encode(encoder, record + 8,
                                  sendable ? value.spec() : std::string());
}

bool Serializer<GURL>::Decode(Decoder& decoder,
                              size_t offset,
                              GURL* value,
                              bool nullable) {
  size_t record = 0;
  if (!decoder.ClaimPointee(offset, nullable, &record)) {
    return false;
  }
  if (!decoder.ClaimStruct(record, 16)) {
    return false;
  }
  std::string spec;
  if (!Serializer<std::string>::Decode(decoder, record + 8, &spec)) {
    return false;
  }
  decoder.LeaveStruct();
  *value = spec.size() <= kMaxUrlChars ? GURL(spec) : GURL();
  // Text that does not parse does not refuse the message; the receiver gets an empty GURL instead
  // of an invalid one that still holds the text.
  if (!value->is_valid()) {
    *value = GURL();
  }
  return true;
}

}  // namespace mojo::internal

// Writing and checking the bytes of a message (layout in message.h). The
// generated bindings describe each record with a Serializer; the ones for
// numbers, strings, URLs, arrays, optionals and pipe ends are here.
#ifndef MOJO_PUBLIC_CPP_BINDINGS_LIB_SERIALIZATION_H_
#define MOJO_PUBLIC_CPP_BINDINGS_LIB_SERIALIZATION_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "mojo/public/cpp/bindings/message.h"
#include "mojo/public/cpp/system/message_pipe.h"
#include "url/gurl.h"

namespace mojo::internal {

constexpr size_t Align8(size_t n) {
  return (n + 7) & ~size_t{7};
}

// Builds one message, out-of-line objects appended as they are met.
class Encoder {
 public:
  Encoder(uint32_t ordinal, uint32_t flags, uint64_t request_id);
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;
  ~Encoder();

  // Appends `size` zeroed bytes at an 8-aligned offset and returns it.
  size_t Allocate(size_t size);
  // Appends a struct of `size` bytes (header included) and fills its
  // header.
  size_t AllocateStruct(uint32_t size);
  // Appends an array of `count` elements of `element_bytes` bytes (for
  // booleans: pass 0 and they are packed as bits).
  size_t AllocateArray(size_t count, size_t element_bytes);

  template <typename T>
  void Write(size_t offset, T value) {
    std::memcpy(bytes_.data() + offset, &value, sizeof(T));
  }
  void WriteBytes(size_t offset, const void* data, size_t size) {
    if (size) {
      std::memcpy(bytes_.data() + offset, data, size);
    }
  }
  void WritePointer(size_t field, size_t target) {
    Write<uint64_t>(field, target - field);
  }
  void WriteBit(size_t offset, int bit, bool value);
  // The index of `handle` in the message, or kInvalidHandleIndex.
  uint32_t AddHandle(ScopedMessagePipeHandle handle);

  Message TakeMessage();

 private:
  std::vector<uint8_t> bytes_;
  std::vector<ScopedMessagePipeHandle> handles_;
};

// Checks a message while reading it: every object must lie inside the
// message, after the one before it, with the sizes its type gives.
class Decoder {
 public:
  explicit Decoder(Message& message);
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;
  ~Decoder();

  template <typename T>
  T Read(size_t offset) const {
    T value;
    std::memcpy(&value, data_ + offset, sizeof(T));
    return value;
  }
  bool ReadBit(size_t offset, int bit) const {
    return (data_[offset] >> bit) & 1;
  }
  const uint8_t* data() const { return data_; }

  // Records the first failure; always false.
  bool Fail(const char* reason);
  const std::string& error() const { return error_; }

  // The struct the message's body is, right after the header.
  bool ClaimBody(uint32_t expected_size, size_t* offset);
  // The object the pointer at `field` points to; `*target` 0 for null,
  // refused unless `nullable`.
  bool ClaimPointee(size_t field, bool nullable, size_t* target);
  // A struct of `expected_size` bytes at `offset`, one level deeper.
  bool ClaimStruct(size_t offset, uint32_t expected_size);
  void LeaveStruct() { --depth_; }
  // An array at `offset` whose elements take `element_bytes` each (0 for
  // bits); its element count in `*count`.
  bool ClaimArray(size_t offset, size_t element_bytes, uint32_t* count);
  // The pipe end at `index`; none is refused unless `nullable`.
  bool TakeHandle(uint32_t index,
                  bool nullable,
                  ScopedMessagePipeHandle* handle);
  // Whether nothing is left after the last object.
  bool CheckEnd();

 private:
  bool Claim(size_t offset, uint64_t size);

  const uint8_t* const data_;
  const size_t size_;
  std::vector<ScopedMessagePipeHandle>& handles_;
  size_t next_object_ = 0;
  uint32_t next_handle_ = 0;
  int depth_ = 0;
  std::string error_;
};

// Strict UTF-8: no overlong forms, surrogates or values past U+10FFFF.
bool IsValidUTF8(const uint8_t* data, size_t size);

// How a type sits in a message: kSize and kAlign of its inline slot,
// Encode (may move pipe ends out of the value) and Decode.
template <typename T, typename Enable = void>
struct Serializer;

template <typename T>
struct Serializer<
    T,
    std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static constexpr size_t kSize = sizeof(T);
  static constexpr size_t kAlign = sizeof(T);
  static void Encode(Encoder& encoder, size_t offset, const T& value) {
    encoder.Write<T>(offset, value);
  }
  static bool Decode(Decoder& decoder,
                     size_t offset,
                     T* value,
                     bool nullable = false) {
    *value = decoder.Read<T>(offset);
    return true;
  }
};

template <>
struct Serializer<std::string> {
  static constexpr size_t kSize = 8;
  static constexpr size_t kAlign = 8;
  static void Encode(Encoder& encoder, size_t offset, const std::string& value);
  static bool Decode(Decoder& decoder,
                     size_t offset,
                     std::string* value,
                     bool nullable = false);
};

template <>
struct Serializer<GURL> {
  static constexpr size_t kSize = 8;
  static constexpr size_t kAlign = 8;
  static void Encode(Encoder& encoder, size_t offset, const GURL& value);
  static bool Decode(Decoder& decoder,
                     size_t offset,
                     GURL* value,
                     bool nullable = false);
};

template <typename T>
struct Serializer<std::optional<T>> {
  static constexpr size_t kSize = Serializer<T>::kSize;
  static constexpr size_t kAlign = Serializer<T>::kAlign;
  static void Encode(Encoder& encoder, size_t offset, std::optional<T>& value) {
    if (value) {
      Serializer<T>::Encode(encoder, offset, *value);
    }
  }
  static void Encode(Encoder& encoder,
                     size_t offset,
                     const std::optional<T>& value) {
    if (value) {
      Serializer<T>::Encode(encoder, offset, *value);
    }
  }
  static bool Decode(Decoder& decoder,
                     size_t offset,
                     std::optional<T>* value,
                     bool nullable = true) {
    if (decoder.Read<uint64_t>(offset) == 0) {
      value->reset();
      return nullable || decoder.Fail("missing non-nullable field");
    }
    value->emplace();
    return Serializer<T>::Decode(decoder, offset, &**value, false);
  }
};

template <typename T>
struct Serializer<std::vector<T>> {
  static constexpr size_t kSize = 8;
  static constexpr size_t kAlign = 8;
  static constexpr size_t ElementBytes() {
    if constexpr (std::is_same_v<T, bool>) {
      return 0;
    } else {
      return Serializer<T>::kSize;
    }
  }
  static constexpr size_t kElementBytes = ElementBytes();
  // Numbers are copied as a block: they need no checks.
  static constexpr bool kIsPlainNumber =
      std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;

  template <typename V>
  static void Encode(Encoder& encoder, size_t offset, V& value) {
    const size_t array = encoder.AllocateArray(value.size(), kElementBytes);
    encoder.WritePointer(offset, array);
    if constexpr (kIsPlainNumber) {
      encoder.WriteBytes(array + 8, value.data(), value.size() * sizeof(T));
      return;
    }
    for (size_t i = 0; i < value.size(); ++i) {
      if constexpr (std::is_same_v<T, bool>) {
        encoder.WriteBit(array + 8 + i / 8, i % 8, value[i]);
      } else {
        Serializer<T>::Encode(encoder, array + 8 + i * kElementBytes, value[i]);
      }
    }
  }
  static bool Decode(Decoder& decoder,
                     size_t offset,
                     std::vector<T>* value,
                     bool nullable = false) {
    size_t array = 0;
    if (!decoder.ClaimPointee(offset, nullable, &array)) {
      return false;
    }
    uint32_t count = 0;
    if (!decoder.ClaimArray(array, kElementBytes, &count)) {
      return false;
    }
    value->clear();
    value->resize(count);
    if constexpr (kIsPlainNumber) {
      if (count) {
        std::memcpy(value->data(), decoder.data() + array + 8,
                    count * sizeof(T));
      }
      return true;
    }
    for (size_t i = 0; i < count; ++i) {
      if constexpr (std::is_same_v<T, bool>) {
        (*value)[i] = decoder.ReadBit(array + 8 + i / 8, i % 8);
      } else if (!Serializer<T>::Decode(decoder, array + 8 + i * kElementBytes,
                                        &(*value)[i])) {
        return false;
      }
    }
    return true;
  }
};

// Encodes `value` as the field at `offset` with T's serializer.
template <typename T, typename V>
void EncodeField(Encoder& encoder, size_t offset, V& value) {
  Serializer<T>::Encode(encoder, offset, value);
}

}  // namespace mojo::internal

#endif  // MOJO_PUBLIC_CPP_BINDINGS_LIB_SERIALIZATION_H_

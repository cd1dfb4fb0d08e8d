// One message on a page pipe: its bytes and the pipe ends it carries.
//
// Layout: a 24-byte header (struct header of size 24 and version 0, the
// method ordinal, the flags, the request id), then the parameters or the
// reply as one struct. A struct is a size-and-version header followed by
// its fields in declaration order, each placed at the first free offset
// aligned to its size (booleans as single bits); strings, arrays and
// nested structs live out of line after it, in the order they are met,
// each behind a 64-bit offset relative to the field that points to it
// (0 for null). Pipe ends travel beside the bytes, named by their index.
#ifndef MOJO_PUBLIC_CPP_BINDINGS_MESSAGE_H_
#define MOJO_PUBLIC_CPP_BINDINGS_MESSAGE_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "mojo/public/cpp/system/message_pipe.h"

namespace mojo {

inline constexpr size_t kMessageHeaderSize = 24;
// The flags of the header.
inline constexpr uint32_t kMessageExpectsResponse = 1;
inline constexpr uint32_t kMessageIsResponse = 2;
// The largest message a pipe accepts, header included: a page's record of
// 100 000 history visits with long addresses fits twice over.
inline constexpr size_t kMaxMessageBytes = 128u * 1024 * 1024;
// A URL longer than this travels as the empty URL.
inline constexpr size_t kMaxUrlChars = 2u * 1024 * 1024;
// How deep structs may nest inside one message.
inline constexpr int kMaxStructDepth = 200;
// The index that stands for "no pipe end".
inline constexpr uint32_t kInvalidHandleIndex = 0xffffffffu;

class Message {
 public:
  Message();
  Message(std::vector<uint8_t> bytes,
          std::vector<ScopedMessagePipeHandle> handles);
  Message(Message&& other);
  Message& operator=(Message&& other);
  ~Message();

  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::vector<uint8_t>& bytes() { return bytes_; }
  std::vector<ScopedMessagePipeHandle>& handles() { return handles_; }

  // The header's fields; the header must have been checked.
  uint32_t ordinal() const;
  uint32_t flags() const;
  uint64_t request_id() const;

  // Whether the header is well formed: sizes, version and known flags.
  bool HasValidHeader() const;

 private:
  std::vector<uint8_t> bytes_;
  std::vector<ScopedMessagePipeHandle> handles_;
};

}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_MESSAGE_H_

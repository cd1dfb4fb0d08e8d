/*
 * Holds a message's bytes and pipe ends and reads the header fields at fixed offsets. The
 * accessors check no bounds, so HasValidHeader must have passed first; it tests the length before
 * it reads anything.
 */
#include "mojo/public/cpp/bindings/message.h"

#include <cstring>
#include <utility>

namespace mojo {

namespace {

// Copying avoids an unaligned or wrongly typed access through a cast pointer.
template <typename T>
T ReadAt(const std::vector<uint8_t>& bytes, size_t offset) {
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof(T));
  return value;
}

}  // namespace

Message::Message() = default;

Message::Message(std::vector<uint8_t> bytes,
                 std::vector<ScopedMessagePipeHandle> handles)
    : bytes_(std::move(bytes)), handles_(std::move(handles)) {}

Message::Message(Message&& other) = default;
Message& Message::operator=(Message&& other) = default;
Message::~Message() = default;

uint32_t Message::ordinal() const {
  return ReadAt<uint32_t>(bytes_, 8);
}

uint32_t Message::flags() const {
  return ReadAt<uint32_t>(bytes_, 12);
}

uint64_t Message::request_id() const {
  return ReadAt<uint64_t>(bytes_, 16);
}

bool Message::HasValidHeader() const {
  if (bytes_.size() < kMessageHeaderSize) {
    return false;
  }
  if (ReadAt<uint32_t>(bytes_, 0) != kMessageHeaderSize ||
      ReadAt<uint32_t>(bytes_, 4) != 0) {
    return false;
  }
  const uint32_t known = kMessageExpectsResponse | kMessageIsResponse;
  const uint32_t message_flags = flags();
  // A message cannot be a request awaiting a reply and a reply at once, so flags 1 | 2 = 3 are
  // refused.
  if ((message_flags & ~known) != 0 || message_flags == known) {
    return false;
  }
  // Only requests that expect a reply and replies carry a request id.
  return message_flags != 0 || request_id() == 0;
}

}  // namespace mojo

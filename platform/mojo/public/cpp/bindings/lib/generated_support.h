// What the generated bindings of a .mojom build on: the serializers of
// records, enums and pipe ends, and the sending of calls and replies.
#ifndef MOJO_PUBLIC_CPP_BINDINGS_LIB_GENERATED_SUPPORT_H_
#define MOJO_PUBLIC_CPP_BINDINGS_LIB_GENERATED_SUPPORT_H_

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "mojo/public/cpp/bindings/lib/connection.h"
#include "mojo/public/cpp/bindings/lib/serialization.h"
#include "mojo/public/cpp/bindings/message.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/pending_remote.h"
#include "mojo/public/cpp/bindings/struct_ptr.h"

namespace mojo::internal {

// A record: `S::kEncodedSize`, `S::EncodeFields_` and `S::DecodeFields_`
// come from the generator.
template <typename S>
struct Serializer<std::unique_ptr<S>, std::void_t<decltype(S::kEncodedSize)>> {
  // The inline slot is a 64-bit offset relative to itself; the record it leads to lies out of
  // line, so the slot stays 8 bytes however large S is.
  static constexpr size_t kSize = 8;
  static constexpr size_t kAlign = 8;
  static void Encode(Encoder& encoder,
                     size_t offset,
                     std::unique_ptr<S>& value) {
    // Nothing is written for null: Allocate zeroed the slot, and ClaimPointee reads a zero offset
    // as null.
    if (!value) {
      return;
    }
    // The record is appended before its fields are encoded, so whatever the fields append lands
    // after it. Decoder::Claim refuses objects in another order.
    const size_t record = encoder.AllocateStruct(S::kEncodedSize);
    encoder.WritePointer(offset, record);
    S::EncodeFields_(encoder, record, *value);
  }
  static bool Decode(Decoder& decoder,
                     size_t offset,
                     std::unique_ptr<S>* value,
                     bool nullable = false) {
    size_t record = 0;
    if (!decoder.ClaimPointee(offset, nullable, &record)) {
      return false;
    }
    // Reached only for a nullable field, as ClaimPointee has already failed a null that is not
    // allowed.
    if (record == 0) {
      value->reset();
      return true;
    }
    // The claim must precede DecodeFields_, because Decoder::Read does no bounds check of its own.
    if (!decoder.ClaimStruct(record, S::kEncodedSize)) {
      return false;
    }
    auto decoded = std::make_unique<S>();
    if (!S::DecodeFields_(decoder, record, decoded.get())) {
      return false;
    }
    // Undoes the level ClaimStruct added, so that siblings do not count as nesting. The failure
    // paths skip it, since a failed decode is abandoned as a whole.
    decoder.LeaveStruct();
    *value = std::move(decoded);
    return true;
  }
};

// A closed enum: `IsKnownEnumValue` comes from the generator.
template <typename E>
struct Serializer<E, std::enable_if_t<std::is_enum_v<E>>> {
  static constexpr size_t kSize = 4;
  static constexpr size_t kAlign = 4;
  static void Encode(Encoder& encoder, size_t offset, const E& value) {
    // Enums travel as 32-bit signed integers, and no check is made on this side.
    encoder.Write<int32_t>(offset, static_cast<int32_t>(value));
  }
  static bool Decode(Decoder& decoder,
                     size_t offset,
                     E* value,
                     bool nullable = false) {
    *value = static_cast<E>(decoder.Read<int32_t>(offset));
    // The value is stored before it is checked, so after a false return it may hold a number the
    // enum does not have.
    return IsKnownEnumValue(*value) || decoder.Fail("enum value out of range");
  }
};

template <typename I>
struct Serializer<PendingRemote<I>> {
  // Two 32-bit halves, the pipe end's index and then the interface version. Alignment 4 lets the
  // slot start at, say, offset 12, with the version at 16.
  static constexpr size_t kSize = 8;
  static constexpr size_t kAlign = 4;
  static void Encode(Encoder& encoder, size_t offset, PendingRemote<I>& value) {
    // Read first, so that the version does not depend on what PassPipe leaves behind in `value`.
    const uint32_t version = value.version();
    encoder.Write<uint32_t>(offset, encoder.AddHandle(value.PassPipe()));
    encoder.Write<uint32_t>(offset + 4, version);
  }
  static bool Decode(Decoder& decoder,
                     size_t offset,
                     PendingRemote<I>* value,
                     bool nullable = false) {
    ScopedMessagePipeHandle pipe;
    // With `nullable` set and no pipe end in the message this succeeds and leaves `pipe` invalid,
    // which then goes into the value.
    if (!decoder.TakeHandle(decoder.Read<uint32_t>(offset), nullable, &pipe)) {
      return false;
    }
    *value =
        PendingRemote<I>(std::move(pipe), decoder.Read<uint32_t>(offset + 4));
    return true;
  }
};

template <typename I>
struct Serializer<PendingReceiver<I>> {
  // Only the index travels; unlike a remote, a receiver sends no version.
  static constexpr size_t kSize = 4;
  static constexpr size_t kAlign = 4;
  static void Encode(Encoder& encoder,
                     size_t offset,
                     PendingReceiver<I>& value) {
    encoder.Write<uint32_t>(offset, encoder.AddHandle(value.PassPipe()));
  }
  static bool Decode(Decoder& decoder,
                     size_t offset,
                     PendingReceiver<I>* value,
                     bool nullable = false) {
    ScopedMessagePipeHandle pipe;
    if (!decoder.TakeHandle(decoder.Read<uint32_t>(offset), nullable, &pipe)) {
      return false;
    }
    *value = PendingReceiver<I>(std::move(pipe));
    return true;
  }
};

// Decodes a message's body into the record `P` (a method's parameters or
// reply); false with the reason when the message is refused.
template <typename P>
bool DecodeBody(Message& message, P* params, std::string* error) {
  // The decoder keeps a pointer into the message's bytes and a reference to its pipe ends, so the
  // message must stay unchanged while decoding; ends that are taken move out of it.
  Decoder decoder(message);
  size_t body = 0;
  // The order matters: the body is claimed before its fields are read, and CheckEnd comes last
  // because only then have all out-of-line objects been claimed.
  if (!decoder.ClaimBody(P::kEncodedSize, &body) ||
      !P::DecodeFields_(decoder, body, params) || !decoder.CheckEnd()) {
    *error = decoder.error();
    return false;
  }
  decoder.LeaveStruct();
  return true;
}

// Encodes the record `P` as a message's body.
template <typename P>
Message EncodeBody(uint32_t ordinal,
                   uint32_t flags,
                   uint64_t request_id,
                   P& params) {
  Encoder encoder(ordinal, flags, request_id);
  // The body must be the first allocation, since ClaimBody looks for it right after the 24-byte
  // header.
  const size_t body = encoder.AllocateStruct(P::kEncodedSize);
  P::EncodeFields_(encoder, body, params);
  return encoder.TakeMessage();
}

// Checks the reply flags a method's request must carry.
inline bool CheckRequestFlags(Message& message,
                              bool expects_reply,
                              std::string* error) {
  const bool has = (message.flags() & kMessageExpectsResponse) != 0;
  // Refuses a mismatch in both directions: a missing flag where a reply is due, and a set flag
  // where the method has none.
  if (has != expects_reply) {
    *error = expects_reply ? "request without a reply id"
                           : "reply asked of a method without one";
    return false;
  }
  return true;
}

// Sends the reply `P` of request `request_id`, when the pipe still lives.
template <typename P>
void SendReply(const base::WeakPtr<Connection>& connection,
               uint32_t ordinal,
               uint64_t request_id,
               P& params) {
  // A reply that comes too late is dropped without an error. `params` is not encoded then, so its
  // pipe ends stay with the caller.
  if (!connection || !connection->is_connected()) {
    return;
  }
  connection->Send(EncodeBody(ordinal, kMessageIsResponse, request_id, params));
}

}  // namespace mojo::internal

#endif  // MOJO_PUBLIC_CPP_BINDINGS_LIB_GENERATED_SUPPORT_H_

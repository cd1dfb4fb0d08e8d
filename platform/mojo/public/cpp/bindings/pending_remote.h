// The sending end of an interface pipe before a Remote is bound to it.
#ifndef MOJO_PUBLIC_CPP_BINDINGS_PENDING_REMOTE_H_
#define MOJO_PUBLIC_CPP_BINDINGS_PENDING_REMOTE_H_

#include <cstdint>
#include <utility>

#include "mojo/public/cpp/system/message_pipe.h"

namespace mojo {

// Move-only, since the pipe handle has a single owner. Validity depends on the pipe alone: a
// default-constructed object has version 0 and no pipe, and the version says nothing about whether
// one is held.
template <typename Interface>
class PendingRemote {
 public:
  PendingRemote() = default;
  PendingRemote(ScopedMessagePipeHandle pipe, uint32_t version)
      : pipe_(std::move(pipe)), version_(version) {}
  PendingRemote(PendingRemote&&) = default;
  PendingRemote& operator=(PendingRemote&&) = default;
  ~PendingRemote() = default;

  bool is_valid() const { return pipe_.is_valid(); }
  explicit operator bool() const { return is_valid(); }
  uint32_t version() const { return version_; }
  void reset() { pipe_.reset(); }
  // Gives up ownership of the pipe but leaves version_ unchanged.
  ScopedMessagePipeHandle PassPipe() { return std::move(pipe_); }

 private:
  ScopedMessagePipeHandle pipe_;
  uint32_t version_ = 0;
};

}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_PENDING_REMOTE_H_

// In-process message pipes: two ends, each of which may be handed to
// another owner (inside a message, too) before it is read. A message
// written to one end is delivered to the other end's reader as a task on
// the reader's sequence, one message per task; closing an end tells the
// other end's reader once the messages before it are delivered.
#ifndef MOJO_PUBLIC_CPP_SYSTEM_MESSAGE_PIPE_H_
#define MOJO_PUBLIC_CPP_SYSTEM_MESSAGE_PIPE_H_

#include <string>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"

namespace mojo {

class Message;

namespace internal {
class PipeState;
}  // namespace internal

// Told of a message refused on an end, and so of the peer that sent it.
using BadMessageReporter = base::RepeatingCallback<void(const std::string&)>;

// Owns one end of a pipe; the end closes when the handle goes.
class ScopedMessagePipeHandle {
 public:
  ScopedMessagePipeHandle();
  ScopedMessagePipeHandle(ScopedMessagePipeHandle&& other);
  ScopedMessagePipeHandle& operator=(ScopedMessagePipeHandle&& other);
  ~ScopedMessagePipeHandle();

  bool is_valid() const { return static_cast<bool>(state_); }
  // Closes the end.
  void reset();

  // Queues `message` for the other end; false (and the message dropped)
  // when either end is closed.
  bool WriteMessage(Message message);
  // Starts delivering this end's messages to `on_message`, each as a task
  // on the current sequence, then `on_peer_closed` once after the last.
  void StartReading(base::RepeatingCallback<void(Message)> on_message,
                    base::OnceClosure on_peer_closed);
  void StopReading();
  bool peer_closed() const;

  // Where a message refused on this end is reported. Ends that arrive in
  // a message take the reporter of the end they arrived on, unless they
  // have one already.
  void set_bad_message_reporter(BadMessageReporter reporter);
  const BadMessageReporter& bad_message_reporter() const;

 private:
  friend struct MessagePipe;
  ScopedMessagePipeHandle(scoped_refptr<internal::PipeState> state, int side);

  scoped_refptr<internal::PipeState> state_;
  int side_ = 0;
};

// A new pipe: whatever is written to one end arrives at the other.
struct MessagePipe {
  MessagePipe();
  ~MessagePipe();

  ScopedMessagePipeHandle handle0;
  ScopedMessagePipeHandle handle1;
};

}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_SYSTEM_MESSAGE_PIPE_H_

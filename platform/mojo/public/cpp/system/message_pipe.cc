/*
 * Connects two handles through one reference-counted PipeState that keeps an inbox, reader
 * callbacks and an open flag for each end. A write goes into the opposite end's inbox, and
 * ScheduleDelivery posts DeliverOne on that end's runner, which hands over one message and
 * schedules the next. Messages written before StartReading wait in the inbox, because an end
 * without a runner gets no task. Closing an end discards its own inbox and wakes the peer, whose
 * close callback runs once its inbox is empty. The state takes no lock and base::RefCounted does
 * not count atomically, so both ends belong on one sequence.
 */
#include "mojo/public/cpp/system/message_pipe.h"

#include <deque>
#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/memory/ref_counted.h"
#include "base/no_destructor.h"
#include "base/task/sequenced_task_runner.h"
#include "mojo/public/cpp/bindings/message.h"

namespace mojo {

namespace internal {

class PipeState : public base::RefCounted<PipeState> {
 public:
  struct Side {
    bool open = true;
    std::deque<Message> inbox;
    scoped_refptr<base::SequencedTaskRunner> runner;
    base::RepeatingCallback<void(Message)> on_message;
    base::OnceClosure on_peer_closed;
    // True from the posting of a DeliverOne task until it starts, so an end has at most one task
    // pending however many messages arrive.
    bool delivery_posted = false;
    BadMessageReporter reporter;
  };

  Side& side(int index) { return sides_[index]; }

  bool Write(int from, Message message) {
    Side& to = sides_[1 - from];
    if (!sides_[from].open || !to.open) {
      return false;
    }
    to.inbox.push_back(std::move(message));
    ScheduleDelivery(1 - from);
    return true;
  }

  void Close(int index) {
    Side& closing = sides_[index];
    if (!closing.open) {
      return;
    }
    closing.open = false;
    closing.on_message.Reset();
    closing.on_peer_closed.Reset();
    closing.runner = nullptr;
    closing.reporter.Reset();
    // Ends queued here close with it; they may belong to other pipes.
    std::deque<Message> dropped = std::move(closing.inbox);
    closing.inbox.clear();
    // The peer may be idle with an empty inbox, so without this call its on_peer_closed would not
    // run.
    ScheduleDelivery(1 - index);
  }

  void ScheduleDelivery(int index) {
    Side& side = sides_[index];
    if (!side.open || !side.runner || side.delivery_posted) {
      return;
    }
    const bool peer_gone = !sides_[1 - index].open;
    // With an empty inbox, a task is needed only for a close notice that has not run yet.
    if (side.inbox.empty() && !(peer_gone && side.on_peer_closed)) {
      return;
    }
    side.delivery_posted = true;
    side.runner->PostTask(
        FROM_HERE, base::BindOnce(&PipeState::DeliverOne,
                                  scoped_refptr<PipeState>(this), index));
  }

 private:
  friend class base::RefCounted<PipeState>;
  ~PipeState() = default;

  void DeliverOne(int index) {
    Side& side = sides_[index];
    side.delivery_posted = false;
    // The reader may have stopped after this task was posted; messages still queued then wait for
    // the next StartReading.
    if (!side.open || !side.runner) {
      return;
    }
    if (!side.inbox.empty()) {
      Message message = std::move(side.inbox.front());
      side.inbox.pop_front();
      for (ScopedMessagePipeHandle& handle : message.handles()) {
        if (handle.is_valid() && !handle.bad_message_reporter() &&
            side.reporter) {
          handle.set_bad_message_reporter(side.reporter);
        }
      }
      // The reader may close the end or start a new delivery.
      scoped_refptr<PipeState> keep_alive(this);
      // A copy is run because the reader may call StopReading or reset its handle, either of which
      // resets side.on_message during the call.
      base::RepeatingCallback<void(Message)> on_message = side.on_message;
      on_message.Run(std::move(message));
      ScheduleDelivery(index);
      return;
    }
    // Moving the closure out leaves it null, so later ScheduleDelivery calls see no notice to give
    // and it runs once.
    if (!sides_[1 - index].open && side.on_peer_closed) {
      std::move(side.on_peer_closed).Run();
    }
  }

  Side sides_[2];
};

}  // namespace internal

ScopedMessagePipeHandle::ScopedMessagePipeHandle() = default;

ScopedMessagePipeHandle::ScopedMessagePipeHandle(
    scoped_refptr<internal::PipeState> state,
    int side)
    : state_(std::move(state)), side_(side) {}

ScopedMessagePipeHandle::ScopedMessagePipeHandle(
    ScopedMessagePipeHandle&& other)
    : state_(std::move(other.state_)), side_(other.side_) {}

ScopedMessagePipeHandle& ScopedMessagePipeHandle::operator=(
    ScopedMessagePipeHandle&& other) {
  // Without this check a self-move would close the handle's own end.
  if (this != &other) {
    reset();
    state_ = std::move(other.state_);
    side_ = other.side_;
  }
  return *this;
}

ScopedMessagePipeHandle::~ScopedMessagePipeHandle() {
  reset();
}

void ScopedMessagePipeHandle::reset() {
  // Moving state_ out first makes the handle invalid before Close runs, so a second reset does
  // nothing, and the local reference keeps the state alive until Close returns.
  if (scoped_refptr<internal::PipeState> state = std::move(state_)) {
    state->Close(side_);
  }
}

bool ScopedMessagePipeHandle::WriteMessage(Message message) {
  return state_ && state_->Write(side_, std::move(message));
}

void ScopedMessagePipeHandle::StartReading(
    base::RepeatingCallback<void(Message)> on_message,
    base::OnceClosure on_peer_closed) {
  if (!state_) {
    return;
  }
  internal::PipeState::Side& side = state_->side(side_);
  side.runner = base::SequencedTaskRunner::GetCurrentDefault();
  side.on_message = std::move(on_message);
  side.on_peer_closed = std::move(on_peer_closed);
  // Covers messages that were queued, or a peer that closed, before there was a reader.
  state_->ScheduleDelivery(side_);
}

void ScopedMessagePipeHandle::StopReading() {
  if (!state_) {
    return;
  }
  internal::PipeState::Side& side = state_->side(side_);
  side.runner = nullptr;
  side.on_message.Reset();
  side.on_peer_closed.Reset();
}

bool ScopedMessagePipeHandle::peer_closed() const {
  return !state_ || !state_->side(1 - side_).open;
}

void ScopedMessagePipeHandle::set_bad_message_reporter(
    BadMessageReporter reporter) {
  if (state_) {
    state_->side(side_).reporter = std::move(reporter);
  }
}

const BadMessageReporter& ScopedMessagePipeHandle::bad_message_reporter()
    const {
  static const base::NoDestructor<BadMessageReporter> kNone;
  return state_ ? state_->side(side_).reporter : *kNone;
}

MessagePipe::MessagePipe() {
  auto state = base::MakeRefCounted<internal::PipeState>();
  handle0 = ScopedMessagePipeHandle(state, 0);
  handle1 = ScopedMessagePipeHandle(state, 1);
}

MessagePipe::~MessagePipe() = default;

}  // namespace mojo

// Answers an interface over a pipe with `impl`'s methods. Messages are
// checked before `impl` sees them; a bad one closes the pipe.
#ifndef MOJO_PUBLIC_CPP_BINDINGS_RECEIVER_H_
#define MOJO_PUBLIC_CPP_BINDINGS_RECEIVER_H_

#include <memory>
#include <string>
#include <utility>

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "mojo/public/cpp/bindings/lib/connection.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/pending_remote.h"

namespace mojo {

// Ties one implementation to at most one connection at a time. `impl` is not owned and must
// outlive the connection, because requests reach it through a raw pointer. The deleted copy
// operations also rule out moving.
template <typename Interface>
class Receiver {
 public:
  explicit Receiver(Interface* impl) : impl_(impl) {}
  Receiver(Interface* impl, PendingReceiver<Interface> pending) : impl_(impl) {
    Bind(std::move(pending));
  }
  Receiver(const Receiver&) = delete;
  Receiver& operator=(const Receiver&) = delete;
  ~Receiver() = default;

  // The old connection goes first, so binding an invalid end simply leaves the receiver unbound.
  void Bind(PendingReceiver<Interface> pending) {
    reset();
    if (!pending.is_valid()) {
      return;
    }
    connection_ = std::make_unique<internal::Connection>(pending.PassPipe(),
                                                         Interface::Name_);
    // Installed before Start(), so that no request can arrive without a handler. base::Unretained
    // keeps neither object alive.
    connection_->set_request_handler(
        base::BindRepeating(&Interface::Stub_::Accept, base::Unretained(impl_),
                            base::Unretained(connection_.get())));
    connection_->Start();
  }
  [[nodiscard]] PendingRemote<Interface> BindNewPipeAndPassRemote() {
    MessagePipe pipe;
    Bind(PendingReceiver<Interface>(std::move(pipe.handle0)));
    return PendingRemote<Interface>(std::move(pipe.handle1), 0);
  }
  void reset() { connection_.reset(); }

  bool is_bound() const { return connection_ != nullptr; }
  bool is_connected() const {
    return connection_ && connection_->is_connected();
  }
  // Does nothing while unbound, and the handler belongs to the current connection: call this after
  // Bind(), and again after each new Bind().
  void set_disconnect_handler(base::OnceClosure handler) {
    if (connection_) {
      connection_->set_disconnect_handler(std::move(handler));
    }
  }
  // Refuses the peer: closes the pipe and reports it.
  void ReportBadMessage(const std::string& reason) {
    if (connection_) {
      connection_->ReportBadMessage(reason);
    }
  }

 private:
  Interface* const impl_;
  std::unique_ptr<internal::Connection> connection_;
};

}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_RECEIVER_H_

// Calls an interface over a pipe: `remote->Method(...)`. Replies arrive as
// tasks; those still awaited when the pipe goes are dropped.
#ifndef MOJO_PUBLIC_CPP_BINDINGS_REMOTE_H_
#define MOJO_PUBLIC_CPP_BINDINGS_REMOTE_H_

#include <memory>
#include <utility>

#include "base/functional/callback.h"
#include "mojo/public/cpp/bindings/lib/connection.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/pending_remote.h"

namespace mojo {

// Owns a connection and the proxy that turns method calls into messages on it. The proxy is built
// from a raw pointer to the connection; as both live on the heap, moving a Remote leaves that
// pointer good. proxy_ is declared last so that it is destroyed first.
template <typename Interface>
class Remote {
 public:
  Remote() = default;
  explicit Remote(PendingRemote<Interface> pending) {
    Bind(std::move(pending));
  }
  Remote(Remote&&) = default;
  Remote& operator=(Remote&&) = default;
  ~Remote() = default;

  void Bind(PendingRemote<Interface> pending) {
    reset();
    if (!pending.is_valid()) {
      return;
    }
    connection_ = std::make_unique<internal::Connection>(pending.PassPipe(),
                                                         Interface::Name_);
    connection_->Start();
    proxy_ = std::make_unique<typename Interface::Proxy_>(connection_.get());
  }
  [[nodiscard]] PendingReceiver<Interface> BindNewPipeAndPassReceiver() {
    MessagePipe pipe;
    Bind(PendingRemote<Interface>(std::move(pipe.handle0), 0));
    return PendingReceiver<Interface>(std::move(pipe.handle1));
  }
  // The pipe is taken out before reset() destroys the connection that holds it. An unbound Remote
  // yields a PendingRemote with an empty handle.
  PendingRemote<Interface> Unbind() {
    ScopedMessagePipeHandle pipe =
        connection_ ? connection_->PassPipe() : ScopedMessagePipeHandle();
    reset();
    return PendingRemote<Interface>(std::move(pipe), 0);
  }
  // The proxy goes before the connection it points to.
  void reset() {
    proxy_.reset();
    connection_.reset();
  }

  bool is_bound() const { return connection_ != nullptr; }
  explicit operator bool() const { return is_bound(); }
  bool is_connected() const {
    return connection_ && connection_->is_connected();
  }
  // Ignored while unbound, and not carried over to a later Bind().
  void set_disconnect_handler(base::OnceClosure handler) {
    if (connection_) {
      connection_->set_disconnect_handler(std::move(handler));
    }
  }

  // Null while unbound, so a call through operator-> needs a bound Remote.
  Interface* get() const { return proxy_.get(); }
  Interface* operator->() const { return get(); }

 private:
  std::unique_ptr<internal::Connection> connection_;
  std::unique_ptr<typename Interface::Proxy_> proxy_;
};

}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_REMOTE_H_

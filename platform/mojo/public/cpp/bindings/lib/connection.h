// One bound end of a page interface: sends the proxy's messages, checks
// and dispatches what arrives (requests to the stub, replies to the
// callbacks waiting for them) and refuses bad messages. A refusal closes
// the pipe, reports the message on the end's reporter and runs the
// disconnect handler.
#ifndef MOJO_PUBLIC_CPP_BINDINGS_LIB_CONNECTION_H_
#define MOJO_PUBLIC_CPP_BINDINGS_LIB_CONNECTION_H_

#include <cstdint>
#include <map>
#include <string>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "mojo/public/cpp/bindings/message.h"
#include "mojo/public/cpp/system/message_pipe.h"

namespace mojo::internal {

class Connection {
 public:
  // Checks and dispatches a request; false, with the reason, to refuse it.
  using RequestHandler =
      base::RepeatingCallback<bool(Message& message, std::string* error)>;
  // Checks and hands on a reply; false, with the reason, to refuse it.
  using ReplyHandler =
      base::OnceCallback<bool(Message& message, std::string* error)>;

  Connection(ScopedMessagePipeHandle pipe, const char* interface_name);
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection();

  // Requests arrive only at ends that have a handler; elsewhere a request
  // is refused.
  void set_request_handler(RequestHandler handler) {
    request_handler_ = std::move(handler);
  }
  void set_disconnect_handler(base::OnceClosure handler) {
    disconnect_handler_ = std::move(handler);
  }
  void Start();

  void Send(Message message);
  // Sends a request that expects a reply, with a fresh request id.
  void SendWithReply(Message message, ReplyHandler on_reply);

  bool is_connected() const { return pipe_.is_valid() && !peer_closed_; }
  const char* interface_name() const { return interface_name_; }

  // Refuses the message being handled (or the peer as a whole).
  void ReportBadMessage(const std::string& reason);
  ScopedMessagePipeHandle PassPipe();

  base::WeakPtr<Connection> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

 private:
  void OnMessage(Message message);
  void OnPeerClosed();
  void Disconnect();

  ScopedMessagePipeHandle pipe_;
  const char* const interface_name_;
  RequestHandler request_handler_;
  base::OnceClosure disconnect_handler_;
  std::map<uint64_t, ReplyHandler> waiting_replies_;
  uint64_t next_request_id_ = 1;
  bool peer_closed_ = false;
  base::WeakPtrFactory<Connection> weak_factory_{this};
};

}  // namespace mojo::internal

#endif  // MOJO_PUBLIC_CPP_BINDINGS_LIB_CONNECTION_H_

/*
 * Runs one end of a message pipe for one interface: it sends requests, pairs replies with their
 * handlers by request id, and hands incoming requests to the request handler. Start hooks the
 * connection up to the pipe's messages and closing. A message that fails a check or is refused by
 * its handler is reported and ends the connection through Disconnect, as does the peer closing;
 * PassPipe instead gives the pipe away.
 */
#include "mojo/public/cpp/bindings/lib/connection.h"

#include <cstring>
#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"

namespace mojo::internal {

Connection::Connection(ScopedMessagePipeHandle pipe, const char* interface_name)
    : pipe_(std::move(pipe)), interface_name_(interface_name) {}

Connection::~Connection() = default;

void Connection::Start() {
  pipe_.StartReading(
      base::BindRepeating(&Connection::OnMessage, weak_factory_.GetWeakPtr()),
      base::BindOnce(&Connection::OnPeerClosed, weak_factory_.GetWeakPtr()));
}

void Connection::Send(Message message) {
  pipe_.WriteMessage(std::move(message));
}

void Connection::SendWithReply(Message message, ReplyHandler on_reply) {
  // With no connection the reply handler is destroyed without being run.
  if (!is_connected()) {
    return;
  }
  const uint64_t request_id = next_request_id_++;
  // Writes the id over bytes 16 to 23, so the message must already be at least 24 bytes long. The
  // reply is looked up by its request id.
  std::memcpy(message.bytes().data() + 16, &request_id, sizeof(request_id));
  waiting_replies_.emplace(request_id, std::move(on_reply));
  pipe_.WriteMessage(std::move(message));
}

void Connection::OnMessage(Message message) {
  std::string error;
  if (message.bytes().size() > kMaxMessageBytes) {
    error = "message over the size cap";
  } else if (!message.HasValidHeader()) {
    error = "bad message header";
  } else if (message.flags() & kMessageIsResponse) {
    auto it = waiting_replies_.find(message.request_id());
    if (it == waiting_replies_.end()) {
      error = "reply to no request";
    } else {
      // Taken out of the map before it runs, so a second reply with this id is an error. The
      // handler may destroy the connection, and the weak pointer tells whether members may still
      // be used.
      ReplyHandler on_reply = std::move(it->second);
      waiting_replies_.erase(it);
      base::WeakPtr<Connection> alive = weak_factory_.GetWeakPtr();
      const bool accepted = std::move(on_reply).Run(message, &error);
      if (!alive || accepted) {
        return;
      }
    }
  } else if (!request_handler_) {
    error = "request on an end that only takes replies";
  } else {
    base::WeakPtr<Connection> alive = weak_factory_.GetWeakPtr();
    // Runs a copy, which lives on if the handler destroys the connection.
    RequestHandler handler = request_handler_;
    const bool accepted = handler.Run(message, &error);
    if (!alive || accepted) {
      return;
    }
  }
  ReportBadMessage(error);
}

void Connection::ReportBadMessage(const std::string& reason) {
  const std::string text =
      std::string(interface_name_) + ": " + (reason.empty() ? "bad" : reason);
  BadMessageReporter reporter = pipe_.bad_message_reporter();
  if (reporter) {
    reporter.Run(text);
  } else {
    LOG(ERROR) << "Bad message on " << text;
  }
  Disconnect();
}

void Connection::OnPeerClosed() {
  // Set first so that it already holds when the disconnect handler runs.
  peer_closed_ = true;
  Disconnect();
}

void Connection::Disconnect() {
  pipe_.reset();
  // Replies still awaited are dropped with their callbacks.
  waiting_replies_.clear();
  // The handler may destroy this connection (its remote's owner often
  // goes with it), so it runs from the stack.
  base::OnceClosure handler = std::move(disconnect_handler_);
  if (handler) {
    std::move(handler).Run();
  }
}

ScopedMessagePipeHandle Connection::PassPipe() {
  // The disconnect handler is not run here. Reading stops first so that the pipe no longer calls
  // back into this connection after it is handed over.
  pipe_.StopReading();
  waiting_replies_.clear();
  return std::move(pipe_);
}

}  // namespace mojo::internal

/*
 * Runs a small HTTP server on the loopback interface for tests, with one thread that accepts and
 * one more per connection. Each connection reads one request, records it, picks a reply, sends it
 * with the delays, holds or early cuts asked for, and closes. One mutex guards the reply tables,
 * the request log and the hold state; Hold() parks a connection until ReleaseHeld() or Stop().
 * Start() must succeed before GetURL() has a port to name.
 */
#include "net/test/loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <sstream>

namespace net::test {

namespace {

// send() may take only part of the data, so the loop goes on from where it stopped. MSG_NOSIGNAL
// turns a client that has gone into a false result instead of a SIGPIPE that could end the
// process.
bool SendAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t sent = send(fd, data, size, MSG_NOSIGNAL);
    if (sent <= 0) {
      return false;
    }
    data += sent;
    size -= static_cast<size_t>(sent);
  }
  return true;
}

// The header lines of a request head, names in lower case.
std::map<std::string, std::string> ParseHeaders(const std::string& head) {
  std::map<std::string, std::string> headers;
  std::istringstream lines(head);
  std::string line;
  std::getline(lines, line);  // the request line
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    const size_t colon = line.find(':');
    if (colon == std::string::npos) {
      continue;
    }
    std::string key = line.substr(0, colon);
    std::transform(key.begin(), key.end(), key.begin(), ::tolower);
    size_t start = colon + 1;
    while (start < line.size() && line[start] == ' ') {
      ++start;
    }
    headers[key] = line.substr(start);
  }
  return headers;
}

}  // namespace

LoopbackHttpServer::Request::Request() = default;
LoopbackHttpServer::Request::Request(const Request&) = default;
LoopbackHttpServer::Request& LoopbackHttpServer::Request::operator=(
    const Request&) = default;
LoopbackHttpServer::Request::~Request() = default;

LoopbackHttpServer::LoopbackHttpServer() = default;

LoopbackHttpServer::~LoopbackHttpServer() {
  Stop();
}

bool LoopbackHttpServer::Start() {
  listen_fd_ = socket(AF_INET, SOCK_STREAM, 0);
  if (listen_fd_ < 0) {
    return false;
  }
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port; getsockname() below reads back which one.
  address.sin_port = 0;
  socklen_t length = sizeof(address);
  if (bind(listen_fd_, reinterpret_cast<sockaddr*>(&address),
           sizeof(address)) != 0 ||
      listen(listen_fd_, 64) != 0 ||
      getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length) !=
          0) {
    close(listen_fd_);
    listen_fd_ = -1;
    return false;
  }
  port_ = ntohs(address.sin_port);
  // The socket is already listening, so a client may connect as soon as Start() returns, even
  // before the loop runs.
  accept_thread_ = std::thread([this] { AcceptLoop(); });
  return true;
}

// Does nothing when the server is not running, so the destructor may follow an explicit Stop().
void LoopbackHttpServer::Stop() {
  if (listen_fd_ < 0) {
    return;
  }
  // The flag goes up before the release, so a connection that reaches Hold() later does not wait.
  // The accept thread is joined before its socket is closed, as it still polls that descriptor,
  // and once it has ended no new connection threads can appear.
  stopping_ = true;
  ReleaseHeld();
  accept_thread_.join();
  close(listen_fd_);
  listen_fd_ = -1;
  std::vector<std::thread> connections;
  {
    std::lock_guard<std::mutex> hold(lock_);
    // The threads are taken out and joined without the lock, since they need it themselves to
    // finish a request; joining under it could deadlock.
    connections.swap(connections_);
  }
  for (std::thread& connection : connections) {
    connection.join();
  }
}

void LoopbackHttpServer::Serve(const std::string& path, Resource resource) {
  std::lock_guard<std::mutex> hold(lock_);
  // Bodies served from now on hold again until the next release.
  release_ = false;
  resources_[path] = std::move(resource);
}

// Queued replies are used once each, in order, ahead of a handler or served resource for the same
// path.
void LoopbackHttpServer::Queue(const std::string& path, Resource resource) {
  std::lock_guard<std::mutex> hold(lock_);
  release_ = false;
  queued_[path].push_back(std::move(resource));
}

void LoopbackHttpServer::Handle(const std::string& path, Handler handler) {
  std::lock_guard<std::mutex> hold(lock_);
  release_ = false;
  handlers_[path] = std::move(handler);
}

GURL LoopbackHttpServer::GetURL(const std::string& path) const {
  return GURL("http://127.0.0.1:" + std::to_string(port_) + path);
}

void LoopbackHttpServer::ReleaseHeld() {
  std::lock_guard<std::mutex> hold(lock_);
  // The release stays in force, so later holds pass at once until Serve(), Queue() or Handle()
  // sets a new reply.
  release_ = true;
  released_.notify_all();
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::requests() const {
  std::lock_guard<std::mutex> hold(lock_);
  return requests_;
}

size_t LoopbackHttpServer::request_count() const {
  std::lock_guard<std::mutex> hold(lock_);
  return requests_.size();
}

bool LoopbackHttpServer::IsHolding() const {
  return holding_count() > 0;
}

int LoopbackHttpServer::holding_count() const {
  std::lock_guard<std::mutex> hold(lock_);
  return holding_;
}

void LoopbackHttpServer::Hold() {
  std::unique_lock<std::mutex> hold(lock_);
  // The count rises under the lock that wait() then gives up, so a test that sees it can release
  // without the wake-up being missed.
  ++holding_;
  released_.wait(hold, [this] { return release_ || stopping_.load(); });
  --holding_;
}

void LoopbackHttpServer::AcceptLoop() {
  while (!stopping_) {
    pollfd waiting = {listen_fd_, POLLIN, 0};
    // The 20 ms limit lets the loop notice stopping_ even when nobody connects.
    if (poll(&waiting, 1, 20) <= 0) {
      continue;
    }
    const int fd = accept(listen_fd_, nullptr, nullptr);
    if (fd < 0) {
      continue;
    }
    std::lock_guard<std::mutex> hold(lock_);
    connections_.emplace_back([this, fd] { HandleConnection(fd); });
  }
}

void LoopbackHttpServer::HandleConnection(int fd) {
  std::string head;
  char buffer[4096];
  // One recv() may bring part of the head, or body bytes as well. A client that closes before the
  // blank line leaves no recorded request.
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
    const ssize_t got = recv(fd, buffer, sizeof(buffer), 0);
    if (got <= 0) {
      close(fd);
      return;
    }
    head.append(buffer, static_cast<size_t>(got));
  }
  const size_t head_end = head.find("\r\n\r\n");
  const size_t space = head.find(' ');
  const size_t second = head.find(' ', space + 1);
  Request request;
  request.method = head.substr(0, space);
  // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the path is 2 characters from 4. A query
  // string stays part of it and so counts in the lookups below.
  request.path = head.substr(space + 1, second - space - 1);
  request.headers = ParseHeaders(head.substr(0, head_end));
  auto header = [&request](const char* name) {
    auto found = request.headers.find(name);
    return found == request.headers.end() ? std::string() : found->second;
  };
  request.range = header("range");
  request.if_range = header("if-range");
  if (head_end != std::string::npos) {
    request.body = head.substr(head_end + 4);
    const std::string length_text = header("content-length");
    const size_t length = length_text.empty() ? 0 : std::stoull(length_text);
    while (request.body.size() < length) {
      const ssize_t got = recv(fd, buffer, sizeof(buffer), 0);
      if (got <= 0) {
        break;
      }
      request.body.append(buffer, static_cast<size_t>(got));
    }
  }

  Resource resource;
  bool found = false;
  Handler handler;
  {
    std::lock_guard<std::mutex> hold(lock_);
    // Recorded before any reply goes out, so a test can see the request while its answer is still
    // held.
    requests_.push_back(request);
    auto queued = queued_.find(request.path);
    if (queued != queued_.end() && !queued->second.empty()) {
      resource = std::move(queued->second.front());
      queued->second.pop_front();
      found = true;
    } else if (auto it = handlers_.find(request.path); it != handlers_.end()) {
      // Copied so that it runs after the lock is given up; it may then take its time or call the
      // server's own methods.
      handler = it->second;
    } else if (auto served = resources_.find(request.path);
               served != resources_.end()) {
      resource = served->second;
      found = true;
    }
  }
  if (handler) {
    resource = handler(request);
    found = true;
  }
  if (found && resource.hold_headers) {
    Hold();
  }
  if (found && resource.delay_ms > 0 && !stopping_) {
    std::this_thread::sleep_for(std::chrono::milliseconds(resource.delay_ms));
  }

  std::ostringstream response;
  if (!found) {
    response << "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n"
             << "Connection: close\r\n\r\n";
    const std::string text = response.str();
    SendAll(fd, text.data(), text.size());
    close(fd);
    return;
  }
  if (!resource.redirect_to.empty()) {
    response << "HTTP/1.1 302 Found\r\nLocation: " << resource.redirect_to
             << "\r\nContent-Length: 0\r\nConnection: close\r\n";
    for (const std::string& line : resource.extra_headers) {
      response << line << "\r\n";
    }
    response << "\r\n";
    const std::string text = response.str();
    SendAll(fd, text.data(), text.size());
    close(fd);
    return;
  }

  if (resource.generated_length) {
    response << "HTTP/1.1 200 OK\r\nContent-Length: "
             << *resource.generated_length
             << "\r\nContent-Type: application/octet-stream\r\n"
             << "Connection: close\r\n\r\n";
    const std::string text = response.str();
    // The body is made in blocks of 1 MiB, so a huge length needs no matching memory: 2.5 MiB goes
    // out as 1, 1 and 0.5. Each byte is derived from its position in the whole body. Ranges,
    // validators, drips and cuts play no part on this path.
    std::string chunk(1 << 20, '\0');
    bool ok = SendAll(fd, text.data(), text.size());
    for (int64_t sent = 0;
         ok && sent < *resource.generated_length && !stopping_;) {
      const int64_t size =
          std::min<int64_t>(chunk.size(), *resource.generated_length - sent);
      for (int64_t i = 0; i < size; ++i) {
        chunk[static_cast<size_t>(i)] = GeneratedByte(sent + i);
      }
      ok = SendAll(fd, chunk.data(), static_cast<size_t>(size));
      sent += size;
    }
    shutdown(fd, SHUT_RDWR);
    close(fd);
    return;
  }

  int64_t offset = 0;
  // Without If-Range the range stands alone; with one, it must equal the ETag or Last-Modified
  // value, else the whole body is sent.
  const bool validator_matches = request.if_range.empty() ||
                                 request.if_range == resource.etag ||
                                 request.if_range == resource.last_modified;
  if (resource.status == 200 && resource.honour_range &&
      request.range.rfind("bytes=", 0) == 0 && validator_matches) {
    // stoll() stops at the dash, so "bytes=4-" gives 4. The clamp keeps substr() below from
    // throwing on a start past the end.
    offset = std::stoll(request.range.substr(6));
    if (offset > static_cast<int64_t>(resource.body.size())) {
      offset = static_cast<int64_t>(resource.body.size());
    }
  }
  const std::string body = resource.body.substr(static_cast<size_t>(offset));
  // A 10-byte body from 4 gives "bytes 4-9/10" and a default length of 6; "bytes=0-" is answered
  // with a plain 200.
  if (offset > 0) {
    response << "HTTP/1.1 206 Partial Content\r\n"
             << "Content-Range: bytes " << offset << "-"
             << resource.body.size() - 1 << "/" << resource.body.size()
             << "\r\n";
  } else {
    response << "HTTP/1.1 " << resource.status << " Status\r\n";
  }
  if (resource.send_length) {
    // declared_length wins over the real size, so a reply can promise more or fewer bytes than it
    // sends.
    response << "Content-Length: "
             << resource.declared_length.value_or(
                    static_cast<int64_t>(body.size()))
             << "\r\n";
  }
  if (!resource.etag.empty()) {
    response << "ETag: " << resource.etag << "\r\n";
  }
  if (!resource.last_modified.empty()) {
    response << "Last-Modified: " << resource.last_modified << "\r\n";
  }
  if (!resource.content_disposition.empty()) {
    response << "Content-Disposition: " << resource.content_disposition
             << "\r\n";
  }
  for (const std::string& line : resource.extra_headers) {
    response << line << "\r\n";
  }
  response << "Content-Type: " << resource.content_type
           << "\r\nConnection: close\r\n\r\n";
  const std::string text = response.str();
  if (!SendAll(fd, text.data(), text.size())) {
    close(fd);
    return;
  }

  // Positions are counted from the start of the whole file.
  int64_t end = static_cast<int64_t>(resource.body.size());
  if (resource.drop_after) {
    // The cut cannot fall before the start: for 10 bytes from 4, a drop_after of 6 sends 2 bytes
    // and one of 2 sends none.
    end = std::min(end, std::max(offset, *resource.drop_after));
  }
  int64_t position = offset;
  // A hold point at or before the start is skipped, so a resumed request beyond it runs through.
  // With 10 bytes from 0 and a hold_after of 3, 3 bytes go out, the thread waits, and the other 7
  // follow.
  if (resource.hold_after && *resource.hold_after > position) {
    const int64_t until = std::min(end, *resource.hold_after);
    SendAll(fd, resource.body.data() + position,
            static_cast<size_t>(until - position));
    position = until;
    Hold();
  }
  while (resource.drip_ms > 0 && position < end && !stopping_) {
    std::this_thread::sleep_for(std::chrono::milliseconds(resource.drip_ms));
    if (!SendAll(fd, resource.body.data() + position, 1)) {
      break;
    }
    ++position;
  }
  // Once Stop() has begun the rest is left out, so a body held until then ends short.
  if (position < end && !stopping_) {
    SendAll(fd, resource.body.data() + position,
            static_cast<size_t>(end - position));
  }
  shutdown(fd, SHUT_RDWR);
  close(fd);
}

}  // namespace net::test

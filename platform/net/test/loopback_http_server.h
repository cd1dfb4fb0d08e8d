// A small HTTP/1.1 server on 127.0.0.1 for tests of transfers. It serves
// the resources a test puts at paths, each with its own behaviour
// (validators, ranges, a wrong or missing length, a body cut, held or
// dripped), replies a test queues for a path one request at a time, or the
// answers of a handler; it records every request with its headers and
// body. One thread per connection, one request per connection.
#ifndef NET_TEST_LOOPBACK_HTTP_SERVER_H_
#define NET_TEST_LOOPBACK_HTTP_SERVER_H_

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "url/gurl.h"

namespace net::test {

class LoopbackHttpServer {
 public:
  struct Resource {
    std::string body;
    // When set, the body is this many bytes made on the fly (byte i is
    // i % 251), in place of |body|: for large transfers.
    std::optional<int64_t> generated_length;
    int status = 200;
    // Validators sent with the body; a range is honoured only when
    // |honour_range| and the request's If-Range (when given) matches.
    std::string etag;
    std::string last_modified;
    bool honour_range = true;
    std::string content_disposition;
    std::string content_type = "application/octet-stream";
    // The Content-Length sent in place of the real one; none at all with
    // |send_length| false.
    std::optional<int64_t> declared_length;
    bool send_length = true;
    // The connection closes after this many body bytes.
    std::optional<int64_t> drop_after;
    // The body stops after this many bytes until ReleaseHeld().
    std::optional<int64_t> hold_after;
    // A redirect to this path, with status 302.
    std::string redirect_to;
    // Further "Name: value" header lines.
    std::vector<std::string> extra_headers;
    // Nothing at all is sent until ReleaseHeld() (or the server stops).
    bool hold_headers = false;
    // Waits this long (real time) before answering.
    int delay_ms = 0;
    // Sends the body a byte at a time, this long apart.
    int drip_ms = 0;
  };

  struct Request {
    Request();
    Request(const Request&);
    Request& operator=(const Request&);
    ~Request();

    std::string method;
    std::string path;
    std::string range;
    std::string if_range;
    // Header names in lower case, values as sent.
    std::map<std::string, std::string> headers;
    std::string body;
  };

  using Handler = std::function<Resource(const Request&)>;

  LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;
  ~LoopbackHttpServer();

  // Listens on a free port; false when no socket could be opened.
  bool Start();
  void Stop();

  // Also ends an earlier ReleaseHeld() for bodies held from now on.
  void Serve(const std::string& path, Resource resource);
  // The next request for `path` gets `resource`, before anything served
  // there; queued replies go one per request, oldest first.
  void Queue(const std::string& path, Resource resource);
  // Every request for `path` that finds no queued reply is answered by
  // `handler` (on the connection's thread).
  void Handle(const std::string& path, Handler handler);
  GURL GetURL(const std::string& path) const;

  // Lets every held body go on (and later ones run through).
  void ReleaseHeld();
  std::vector<Request> requests() const;
  size_t request_count() const;
  // Whether a held reply has reached its hold point, and how many have.
  bool IsHolding() const;
  int holding_count() const;

  // Byte |i| of a generated body.
  static char GeneratedByte(int64_t i) { return static_cast<char>(i % 251); }

 private:
  void AcceptLoop();
  void HandleConnection(int fd);
  // Waits until ReleaseHeld() or Stop().
  void Hold();

  int listen_fd_ = -1;
  int port_ = 0;
  std::thread accept_thread_;
  std::atomic<bool> stopping_{false};

  mutable std::mutex lock_;
  std::condition_variable released_;
  bool release_ = false;
  int holding_ = 0;
  std::map<std::string, Resource> resources_;
  std::map<std::string, std::deque<Resource>> queued_;
  std::map<std::string, Handler> handlers_;
  std::vector<Request> requests_;
  std::vector<std::thread> connections_;
};

}  // namespace net::test

#endif  // NET_TEST_LOOPBACK_HTTP_SERVER_H_

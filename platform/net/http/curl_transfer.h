// One HTTP exchange over libcurl, driven a step at a time by its owner on
// the one thread that owns it. The owner decides where the steps run (a
// download's file sequence, a URL loader's transfer thread) and what to do
// with the header lines and body bytes it is handed. Nothing of a request's
// headers or body is ever logged.
#ifndef NET_HTTP_CURL_TRANSFER_H_
#define NET_HTTP_CURL_TRANSFER_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "url/gurl.h"

namespace net {

class CurlTransfer {
 public:
  class Delegate {
   public:
    virtual ~Delegate() = default;
    // Every header line of every response (status lines included, a new
    // one after a redirect or an interim answer), untrimmed.
    virtual void OnHeaderLine(std::string_view line) = 0;
    // Body bytes as they arrive; false stops the transfer, which then ends
    // with a write error.
    virtual bool OnBodyData(const char* data, size_t size) = 0;
  };

  struct Request {
    Request();
    Request(const Request&);
    ~Request();

    GURL url;
    std::string method = "GET";
    // "Name: value" lines, sent as given.
    std::vector<std::string> headers;
    // Sent as the request body when set.
    std::optional<std::string> upload;
    bool follow_redirects = true;
    // "first-" asks for the rest from a byte on; empty for the whole.
    std::string range;
  };

  // What a step found: still running, or the transfer's end.
  struct Outcome {
    bool finished = false;
    // 0 on success; else a libcurl error code (CURLcode).
    int curl_code = 0;
  };

  explicit CurlTransfer(Delegate* delegate);
  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;
  ~CurlTransfer();

  // Sets the exchange up; false when it cannot be made (an invalid or
  // non-web URL, or libcurl failing to start).
  bool Begin(const Request& request);
  // Moves the transfer on without waiting and reports whether it ended.
  Outcome Perform();
  // Waits up to `milliseconds` for the network, then moves on.
  void Poll(int milliseconds);

  // The last response's status code, 0 before any headers.
  long ResponseCode() const;
  // The URL of the last response (after redirects).
  std::string EffectiveUrl() const;

  // libcurl's codes that the owners tell apart.
  static bool IsTimeout(int curl_code);
  static bool IsConnectionLoss(int curl_code);
  static bool IsCertificateProblem(int curl_code);
  static bool IsInvalidRequest(int curl_code);
  static bool IsTooManyRedirects(int curl_code);
  static bool IsWriteError(int curl_code);
  static bool IsConnectFailure(int curl_code);
  static bool IsNameNotResolved(int curl_code);
  static bool IsEmptyResponse(int curl_code);

 private:
  struct Handles;

  static size_t OnHeader(char* data, size_t size, size_t count, void* self);
  static size_t OnBody(char* data, size_t size, size_t count, void* self);

  Delegate* const delegate_;
  Handles* handles_ = nullptr;
};

}  // namespace net

#endif  // NET_HTTP_CURL_TRANSFER_H_

/*
 * Runs one HTTP transfer on a libcurl multi handle, so that the caller drives it in steps. Begin
 * sets up the handles and queues the request; after that Perform moves data and reports the end,
 * and Poll waits for activity in between. Header lines and body data reach the delegate through
 * static callbacks while curl is being driven, on the calling thread. The static predicates sort
 * the resulting curl code into kinds of failure.
 */
#include "net/http/curl_transfer.h"

#include <curl/curl.h>

#include <mutex>

namespace net {

namespace {

constexpr long kConnectTimeoutSeconds = 30;
// A server that sends nothing for this long is taken as gone.
constexpr long kStallSeconds = 60;
constexpr long kMaxRedirects = 10;

// Global setup has to be complete before other curl calls; call_once makes a second thread wait
// for it.
void InitializeCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// Owns what curl needs for one transfer. Begin can fail partway, so the destructor allows for null
// handles.
struct CurlTransfer::Handles {
  CURLM* multi = nullptr;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string range;

  ~Handles() {
    // The easy handle has to leave the multi handle before either is cleaned up. The header list
    // goes last because curl keeps a pointer to it rather than a copy.
    if (multi && easy) {
      curl_multi_remove_handle(multi, easy);
    }
    if (easy) {
      curl_easy_cleanup(easy);
    }
    if (multi) {
      curl_multi_cleanup(multi);
    }
    curl_slist_free_all(headers);
  }
};

CurlTransfer::Request::Request() = default;
CurlTransfer::Request::Request(const Request&) = default;
CurlTransfer::Request::~Request() = default;

// The delegate is not owned and must stay valid for as long as Perform or Poll may be called.
CurlTransfer::CurlTransfer(Delegate* delegate) : delegate_(delegate) {}

CurlTransfer::~CurlTransfer() {
  // Deleting the handles also drops a transfer that is still running.
  delete handles_;
}

bool CurlTransfer::Begin(const Request& request) {
  InitializeCurlOnce();
  // An object carries one transfer: once handles exist, a further Begin fails, even if the first
  // one failed after making them. A refused URL leaves no handles behind.
  if (handles_ || !request.url.is_valid() ||
      !request.url.SchemeIsHTTPOrHTTPS()) {
    return false;
  }
  handles_ = new Handles;
  handles_->multi = curl_multi_init();
  handles_->easy = curl_easy_init();
  if (!handles_->multi || !handles_->easy) {
    return false;
  }
  CURL* easy = handles_->easy;
  curl_easy_setopt(easy, CURLOPT_URL, request.url.spec().c_str());
  // Only web addresses, also after redirects.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  if (request.follow_redirects) {
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  }
  // Keeps curl from using signals for its timeouts, which would disturb a program with several
  // threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  // Ends the transfer when the speed stays below one byte a second for 60 seconds. A slow transfer
  // that keeps moving may run on, as no total time is set.
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &CurlTransfer::OnHeader);
  // curl hands this pointer back to the callbacks, so the object must stay at its address during
  // the transfer.
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlTransfer::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
  if (!request.range.empty()) {
    handles_->range = request.range;
    curl_easy_setopt(easy, CURLOPT_RANGE, handles_->range.c_str());
  }
  if (request.upload) {
    // The size must be set before COPYPOSTFIELDS, which copies that many bytes; without it curl
    // would stop at the first zero byte of the body.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request.upload->size()));
    curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.upload->c_str());
    // The body goes with the request, without waiting for an interim
    // answer first.
    handles_->headers = curl_slist_append(handles_->headers, "Expect:");
  }
  // curl picks GET or POST by itself. A custom method would also be repeated after redirects, for
  // example keeping POST where curl would switch to GET, so it is set only for other methods.
  if (request.method != (request.upload ? "POST" : "GET")) {
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  }
  for (const std::string& header : request.headers) {
    handles_->headers = curl_slist_append(handles_->headers, header.c_str());
  }
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, handles_->headers);
  // Adding the handle sends nothing yet; the first Perform or Poll starts the work.
  return curl_multi_add_handle(handles_->multi, easy) == CURLM_OK;
}

CurlTransfer::Outcome CurlTransfer::Perform() {
  Outcome outcome;
  // Without a Begin that made handles this counts as finished, so a caller looping until the end
  // does not hang.
  if (!handles_) {
    outcome.finished = true;
    outcome.curl_code = CURLE_FAILED_INIT;
    return outcome;
  }
  int running = 0;
  curl_multi_perform(handles_->multi, &running);
  int queued = 0;
  // Reading removes the message from curl's queue, so the end is reported by one call and the
  // caller must keep that outcome.
  while (CURLMsg* message = curl_multi_info_read(handles_->multi, &queued)) {
    if (message->msg == CURLMSG_DONE) {
      outcome.finished = true;
      outcome.curl_code = message->data.result;
      break;
    }
  }
  return outcome;
}

void CurlTransfer::Poll(int milliseconds) {
  if (!handles_) {
    return;
  }
  // Returns early when a socket is ready. If the perform below completes the transfer, the message
  // stays queued for the next Perform to report.
  curl_multi_poll(handles_->multi, nullptr, 0, milliseconds, nullptr);
  int running = 0;
  curl_multi_perform(handles_->multi, &running);
}

// Gives 0 until a response status has arrived.
long CurlTransfer::ResponseCode() const {
  long status = 0;
  if (handles_ && handles_->easy) {
    curl_easy_getinfo(handles_->easy, CURLINFO_RESPONSE_CODE, &status);
  }
  return status;
}

std::string CurlTransfer::EffectiveUrl() const {
  char* effective = nullptr;
  if (handles_ && handles_->easy) {
    curl_easy_getinfo(handles_->easy, CURLINFO_EFFECTIVE_URL, &effective);
  }
  // The text belongs to the easy handle, so it is copied out.
  return effective ? std::string(effective) : std::string();
}

// static
bool CurlTransfer::IsTimeout(int code) {
  return code == CURLE_OPERATION_TIMEDOUT;
}

// static
bool CurlTransfer::IsConnectionLoss(int code) {
  // CURLE_GOT_NOTHING also satisfies IsEmptyResponse, so a caller that tells the two apart must
  // ask that one first.
  return code == CURLE_PARTIAL_FILE || code == CURLE_RECV_ERROR ||
         code == CURLE_SEND_ERROR || code == CURLE_GOT_NOTHING;
}

// static
bool CurlTransfer::IsCertificateProblem(int code) {
  return code == CURLE_SSL_CONNECT_ERROR ||
         code == CURLE_PEER_FAILED_VERIFICATION ||
         code == CURLE_SSL_CERTPROBLEM || code == CURLE_SSL_CACERT_BADFILE;
}

// static
bool CurlTransfer::IsInvalidRequest(int code) {
  return code == CURLE_UNSUPPORTED_PROTOCOL || code == CURLE_URL_MALFORMAT;
}

// static
bool CurlTransfer::IsTooManyRedirects(int code) {
  return code == CURLE_TOO_MANY_REDIRECTS;
}

// static
bool CurlTransfer::IsWriteError(int code) {
  return code == CURLE_WRITE_ERROR;
}

// static
bool CurlTransfer::IsConnectFailure(int code) {
  return code == CURLE_COULDNT_CONNECT;
}

// static
bool CurlTransfer::IsNameNotResolved(int code) {
  return code == CURLE_COULDNT_RESOLVE_HOST;
}

// static
bool CurlTransfer::IsEmptyResponse(int code) {
  return code == CURLE_GOT_NOTHING;
}

// static
size_t CurlTransfer::OnHeader(char* data,
                              size_t size,
                              size_t count,
                              void* self) {
  // The view includes the line ending, has no terminating zero and is valid only during the call.
  // With redirects followed, the header lines of the intermediate responses come through here too.
  static_cast<CurlTransfer*>(self)->delegate_->OnHeaderLine(
      std::string_view(data, size * count));
  return size * count;
}

// static
size_t CurlTransfer::OnBody(char* data, size_t size, size_t count, void* self) {
  // Returning fewer bytes than were given makes curl stop with CURLE_WRITE_ERROR, so a delegate
  // that returns false ends the transfer and IsWriteError then holds.
  return static_cast<CurlTransfer*>(self)->delegate_->OnBodyData(data,
                                                                 size * count)
             ? size * count
             : 0;
}

}  // namespace net

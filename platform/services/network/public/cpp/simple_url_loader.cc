/*
 * Runs one load on a dedicated thread and reports its end once on the sequence that started it.
 * DownloadToString() builds the curl request and starts a Transfer, whose thread drives curl,
 * collects headers and body, then posts OnTransferDone() back. That method joins the thread before
 * it reads the results, so they need no lock; only the cancel flag is shared while the transfer
 * runs. The timeout and the transfer's reply both end in Finish(), where the first to arrive wins.
 */
#include "services/network/public/cpp/simple_url_loader.h"

#include <atomic>
#include <thread>
#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/memory/ref_counted.h"
#include "base/strings/string_util.h"
#include "base/task/outside_work.h"
#include "base/task/sequenced_task_runner.h"
#include "net/base/net_errors.h"
#include "net/http/curl_transfer.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace network {

namespace {

// How long the transfer thread waits on the network before it looks
// whether it was stopped.
constexpr int kPollMilliseconds = 20;

// Ends one piece of outside work when the answer's task is run or dropped.
struct OutsideWorkToken {
  OutsideWorkToken() { base::BeginOutsideWork(); }
  OutsideWorkToken(const OutsideWorkToken&) = delete;
  OutsideWorkToken& operator=(const OutsideWorkToken&) = delete;
  ~OutsideWorkToken() { base::EndOutsideWork(); }
};

// The first matching test decides. A lost connection depends on `got_headers`: after a 200 status
// has arrived it means a body cut short, a length mismatch, and before any status it is a reset.
int NetErrorForCurl(int code, bool got_headers) {
  using net::CurlTransfer;
  if (CurlTransfer::IsTimeout(code)) {
    return net::ERR_TIMED_OUT;
  }
  if (CurlTransfer::IsEmptyResponse(code)) {
    return net::ERR_EMPTY_RESPONSE;
  }
  if (CurlTransfer::IsConnectionLoss(code)) {
    return got_headers ? net::ERR_CONTENT_LENGTH_MISMATCH
                       : net::ERR_CONNECTION_RESET;
  }
  if (CurlTransfer::IsConnectFailure(code)) {
    return net::ERR_CONNECTION_REFUSED;
  }
  if (CurlTransfer::IsNameNotResolved(code)) {
    return net::ERR_NAME_NOT_RESOLVED;
  }
  if (CurlTransfer::IsCertificateProblem(code)) {
    return net::ERR_CERT_AUTHORITY_INVALID;
  }
  if (CurlTransfer::IsInvalidRequest(code)) {
    return net::ERR_INVALID_URL;
  }
  if (CurlTransfer::IsTooManyRedirects(code)) {
    return net::ERR_TOO_MANY_REDIRECTS;
  }
  return net::ERR_FAILED;
}

}  // namespace

// The network side of one load, on its own thread. Its results are read
// on the loader's sequence once the thread has posted them.
class SimpleURLLoader::Transfer : public base::RefCountedThreadSafe<Transfer>,
                                  private net::CurlTransfer::Delegate {
 public:
  Transfer(net::CurlTransfer::Request request, size_t max_body_size)
      : request_(std::move(request)), max_body_size_(max_body_size) {}

  void Start(scoped_refptr<base::SequencedTaskRunner> reply_runner,
             base::OnceClosure on_done) {
    // Made before the thread exists, so the work already counts when Start() returns. It then
    // travels with the reply and ends after `done` has run, or when the task is dropped.
    auto token = std::make_unique<OutsideWorkToken>();
    // The thread holds its own reference, so the Transfer outlives a loader that lets go of it
    // first.
    thread_ = std::thread([self = scoped_refptr<Transfer>(this),
                           reply_runner = std::move(reply_runner),
                           on_done = std::move(on_done),
                           token = std::move(token)]() mutable {
      self->Run();
      reply_runner->PostTask(
          FROM_HERE,
          base::BindOnce([](std::unique_ptr<OutsideWorkToken>,
                            base::OnceClosure done) { std::move(done).Run(); },
                         std::move(token), std::move(on_done)));
    });
  }

  // Only sets a flag, which the thread sees at its next loop pass or body chunk; a thread waiting
  // in Poll() may take about kPollMilliseconds to notice.
  void Cancel() { cancelled_ = true; }
  void Join() {
    // Once joined, the thread is no longer joinable, so OnTransferDone() and the loader's
    // destructor can both call this. A thread cannot join itself.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) {
      thread_.join();
    }
  }

  // Read after the thread has ended.
  bool began() const { return began_; }
  int curl_code() const { return curl_code_; }
  long status() const { return status_; }
  bool too_large() const { return too_large_; }
  const std::string& mime_type() const { return mime_type_; }
  const std::string& effective_url() const { return effective_url_; }
  // Moves the values out, so a second call finds none; TakeBody() works the same way.
  std::vector<std::string> TakeStrictTransportSecurity() {
    return std::move(strict_transport_security_);
  }
  std::string TakeBody() { return std::move(body_); }

 private:
  friend class base::RefCountedThreadSafe<Transfer>;
  ~Transfer() override {
    // The last reference may be dropped by the transfer thread itself, which can then only detach.
    // Destroying a std::thread that is still joinable would terminate the process.
    if (thread_.joinable()) {
      if (thread_.get_id() == std::this_thread::get_id()) {
        thread_.detach();
      } else {
        thread_.join();
      }
    }
  }

  void Run() {
    net::CurlTransfer curl(static_cast<net::CurlTransfer::Delegate*>(this));
    began_ = curl.Begin(request_);
    // The status stays 0 and the curl code 0 here, so OnTransferDone() has to test began() before
    // either.
    if (!began_) {
      return;
    }
    // A cancelled run leaves the loop with curl code 0, as a success does. That result is not
    // used: by then the loader has finished by timeout or is being destroyed.
    while (!cancelled_) {
      const net::CurlTransfer::Outcome outcome = curl.Perform();
      if (outcome.finished) {
        curl_code_ = outcome.curl_code;
        break;
      }
      curl.Poll(kPollMilliseconds);
    }
    status_ = curl.ResponseCode();
    effective_url_ = curl.EffectiveUrl();
  }

  // net::CurlTransfer::Delegate:
  void OnHeaderLine(std::string_view line) override {
    // A status line opens each response, so after a redirect the values of the earlier response
    // are dropped and those of the last one remain.
    if (line.substr(0, 5) == "HTTP/") {
      mime_type_.clear();
      strict_transport_security_.clear();
      return;
    }
    const size_t colon = line.find(':');
    if (colon != std::string_view::npos &&
        base::EqualsCaseInsensitiveASCII(
            base::TrimWhitespaceASCII(line.substr(0, colon), base::TRIM_ALL),
            "strict-transport-security")) {
      strict_transport_security_.emplace_back(
          base::TrimWhitespaceASCII(line.substr(colon + 1), base::TRIM_ALL));
    }
    if (colon != std::string_view::npos &&
        base::EqualsCaseInsensitiveASCII(
            base::TrimWhitespaceASCII(line.substr(0, colon), base::TRIM_ALL),
            "content-type")) {
      std::string_view value =
          base::TrimWhitespaceASCII(line.substr(colon + 1), base::TRIM_ALL);
      // "Text/HTML ; charset=utf-8" becomes "text/html": the parameters are cut, then the space
      // left before the semicolon is trimmed. Without a semicolon the whole value is kept, and a
      // repeated header overwrites the earlier one.
      mime_type_ = base::ToLowerASCII(value.substr(0, value.find(';')));
      mime_type_ =
          std::string(base::TrimWhitespaceASCII(mime_type_, base::TRIM_ALL));
    }
  }
  bool OnBodyData(const char* data, size_t size) override {
    if (cancelled_) {
      return false;
    }
    // The body never exceeds the limit, so the subtraction cannot wrap, while adding the sizes
    // could overflow under a huge limit. With a limit of 10 and 8 bytes held, a chunk of 2 fits
    // and one of 3 is refused whole.
    if (size > max_body_size_ - body_.size()) {
      too_large_ = true;
      return false;
    }
    body_.append(data, size);
    return true;
  }

  const net::CurlTransfer::Request request_;
  const size_t max_body_size_;
  // Set on the loader's sequence while the transfer thread reads it, hence atomic. The result
  // fields below are plain because they are read only after the join.
  std::atomic<bool> cancelled_{false};
  std::thread thread_;

  bool began_ = false;
  int curl_code_ = 0;
  long status_ = 0;
  bool too_large_ = false;
  std::string mime_type_;
  std::string effective_url_;
  // Of the last response only.
  std::vector<std::string> strict_transport_security_;
  std::string body_;
};

// static
std::unique_ptr<SimpleURLLoader> SimpleURLLoader::Create(
    std::unique_ptr<ResourceRequest> resource_request,
    const net::NetworkTrafficAnnotationTag& annotation_tag) {
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<SimpleURLLoader>(
      new SimpleURLLoader(std::move(resource_request), annotation_tag));
}

SimpleURLLoader::SimpleURLLoader(
    std::unique_ptr<ResourceRequest> resource_request,
    const net::NetworkTrafficAnnotationTag& annotation_tag)
    : request_(std::move(resource_request)), annotation_(annotation_tag) {}

// Blocks until the thread has noticed the cancel and ended. A reply already posted is bound to a
// weak pointer and does nothing once the loader is gone.
SimpleURLLoader::~SimpleURLLoader() {
  if (transfer_) {
    transfer_->Cancel();
    transfer_->Join();
  }
}

void SimpleURLLoader::AttachStringForUpload(
    std::string_view upload_data,
    std::string_view upload_content_type) {
  // The setters must come before DownloadToString(), which reads these values once as it starts.
  CHECK(!started_);
  upload_ = std::string(upload_data);
  upload_content_type_ = std::string(upload_content_type);
}

void SimpleURLLoader::SetTimeoutDuration(base::TimeDelta timeout) {
  CHECK(!started_);
  timeout_ = timeout;
}

void SimpleURLLoader::SetAllowHttpErrorResults(bool allow) {
  CHECK(!started_);
  allow_http_error_results_ = allow;
}

void SimpleURLLoader::DownloadToString(SharedURLLoaderFactory* factory,
                                       BodyAsStringCallback callback,
                                       size_t max_body_size) {
  // A loader serves one load and cannot be started again.
  CHECK(!started_);
  started_ = true;
  callback_ = std::move(callback);
  scoped_refptr<base::SequencedTaskRunner> reply_runner =
      base::SequencedTaskRunner::GetCurrentDefault();
  // An invalid URL is reported as such even when the factory is missing or disconnected as well.
  if (!factory || !factory->is_connected() || !request_->url.is_valid()) {
    const int error =
        !request_->url.is_valid() ? net::ERR_INVALID_URL : net::ERR_FAILED;
    // Posted rather than run at once, so the callback never runs inside DownloadToString().
    reply_runner->PostTask(
        FROM_HERE,
        base::BindOnce(&SimpleURLLoader::Finish, weak_factory_.GetWeakPtr(),
                       error, std::unique_ptr<std::string>()));
    return;
  }

  net::CurlTransfer::Request request;
  request.url = request_->url;
  request.method = request_->method;
  request.headers = request_->headers.ToLines();
  // An attached empty string still counts as an upload. A Content-Type among the request's own
  // headers wins over the attached one.
  if (upload_) {
    request.upload = *upload_;
    if (!request_->headers.HasHeader(net::HttpRequestHeaders::kContentType)) {
      request.headers.push_back(
          std::string(net::HttpRequestHeaders::kContentType) + ": " +
          upload_content_type_);
    }
  }
  // The profile's cookie jar is not part of this network stack, so every
  // credentials mode sends none; kOmit is what callers that must not send
  // any ask for.
  request.follow_redirects =
      request_->redirect_mode == mojom::RedirectMode::kFollow;
  // Accept any encoding libcurl can decode; the body is handed on decoded.
  request.headers.push_back("Accept-Encoding:");

  factory_ = factory;
  transfer_ = base::MakeRefCounted<Transfer>(std::move(request), max_body_size);
  // The reply carries the Transfer as well, which keeps it alive until its results have been read.
  transfer_->Start(reply_runner,
                   base::BindOnce(&SimpleURLLoader::OnTransferDone,
                                  weak_factory_.GetWeakPtr(), transfer_));
  // A zero or negative timeout starts no timer.
  if (timeout_.is_positive()) {
    timeout_timer_.Start(FROM_HERE, timeout_,
                         base::BindOnce(&SimpleURLLoader::OnTimeout,
                                        weak_factory_.GetWeakPtr()));
  }
}

void SimpleURLLoader::OnTransferDone(scoped_refptr<Transfer> transfer) {
  // The timeout may have finished the load while this reply was queued; the late result is then
  // ignored.
  if (finished_ || transfer != transfer_) {
    return;
  }
  // The thread posts its reply just before it ends, so this wait is short, and it makes the
  // thread's writes visible here.
  transfer->Join();
  if (!transfer->began()) {
    Finish(net::ERR_INVALID_URL, nullptr);
    return;
  }
  const long status = transfer->status();
  // A positive status means a response arrived. The factory hears of it even when the load fails
  // below, for instance on a 404 or an oversized body, and under the URL reached after redirects.
  if (status > 0 && factory_) {
    factory_->OnResponse(GURL(transfer->effective_url()),
                         transfer->TakeStrictTransportSecurity());
  }
  // Stored before any Finish() below, so that the callback can read ResponseInfo() on failures
  // too.
  if (status > 0) {
    URLResponseHead head;
    head.status = static_cast<int>(status);
    head.mime_type = transfer->mime_type();
    response_ = head;
  }
  // Tested before the curl code, so a refused chunk is reported as the size limit even if the
  // transfer also ended with an error.
  if (transfer->too_large()) {
    Finish(net::ERR_INSUFFICIENT_RESOURCES, nullptr);
    return;
  }
  if (transfer->curl_code() != 0) {
    Finish(NetErrorForCurl(transfer->curl_code(), status > 0), nullptr);
    return;
  }
  if (status <= 0) {
    Finish(net::ERR_EMPTY_RESPONSE, nullptr);
    return;
  }
  // 204 passes, while 304, or a 302 that was not followed, fails unless error results are allowed.
  if ((status < 200 || status >= 300) && !allow_http_error_results_) {
    Finish(net::ERR_HTTP_RESPONSE_CODE_FAILURE, nullptr);
    return;
  }
  Finish(net::OK, std::make_unique<std::string>(transfer->TakeBody()));
}

void SimpleURLLoader::OnTimeout() {
  if (finished_) {
    return;
  }
  // Does not join, so the sequence is not held up here; the destructor does that later.
  if (transfer_) {
    transfer_->Cancel();
  }
  // What arrived before the time ran out is not a response.
  response_.reset();
  Finish(net::ERR_TIMED_OUT, nullptr);
}

void SimpleURLLoader::Finish(int net_error, std::unique_ptr<std::string> body) {
  if (finished_) {
    return;
  }
  // The state is complete before the callback runs, since the callback may read NetError() or
  // delete this loader. Nothing after Run() may touch a member.
  finished_ = true;
  timeout_timer_.Stop();
  net_error_ = net_error;
  if (callback_) {
    std::move(callback_).Run(std::move(body));
  }
}

}  // namespace network

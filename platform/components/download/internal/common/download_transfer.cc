#include "components/download/internal/common/download_transfer.h"

#include <curl/curl.h>
#include <errno.h>

#include <mutex>
#include <string_view>
#include <utility>

#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "components/download/internal/common/download_target_name.h"

namespace download {

namespace {

// How long one step of the transfer waits for the network before it lets
// other tasks of its sequence run.
constexpr int kPollMilliseconds = 20;
// Progress reaches the item at most this often (and once more at the end).
constexpr base::TimeDelta kProgressInterval = base::Milliseconds(100);
constexpr base::TimeDelta kIdleDelay = base::Milliseconds(10);
constexpr long kConnectTimeoutSeconds = 30;
// A server that sends nothing for this long is taken as gone.
constexpr long kStallSeconds = 60;
constexpr long kMaxRedirects = 10;

void InitializeCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

DownloadInterruptReason ReasonForStatus(long status) {
  switch (status) {
    case 401:
    case 407:
      return DOWNLOAD_INTERRUPT_REASON_SERVER_UNAUTHORIZED;
    case 403:
      return DOWNLOAD_INTERRUPT_REASON_SERVER_FORBIDDEN;
    case 404:
    case 410:
      return DOWNLOAD_INTERRUPT_REASON_SERVER_BAD_CONTENT;
    case 416:
      return DOWNLOAD_INTERRUPT_REASON_SERVER_NO_RANGE;
    default:
      return DOWNLOAD_INTERRUPT_REASON_SERVER_FAILED;
  }
}

DownloadInterruptReason ReasonForCurlError(CURLcode code) {
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      return DOWNLOAD_INTERRUPT_REASON_NETWORK_TIMEOUT;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
      return DOWNLOAD_INTERRUPT_REASON_NETWORK_DISCONNECTED;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
      return DOWNLOAD_INTERRUPT_REASON_SERVER_CERT_PROBLEM;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
      return DOWNLOAD_INTERRUPT_REASON_NETWORK_INVALID_REQUEST;
    case CURLE_TOO_MANY_REDIRECTS:
      return DOWNLOAD_INTERRUPT_REASON_SERVER_FAILED;
    case CURLE_WRITE_ERROR:
      return DOWNLOAD_INTERRUPT_REASON_FILE_FAILED;
    default:
      return DOWNLOAD_INTERRUPT_REASON_NETWORK_FAILED;
  }
}

// A non-negative decimal number, or -1.
int64_t ParseLength(std::string_view text) {
  int64_t value = -1;
  text = base::TrimWhitespaceASCII(text, base::TRIM_ALL);
  if (text.empty() || !base::StringToInt64(text, &value) || value < 0) {
    return -1;
  }
  return value;
}

}  // namespace

struct DownloadTransfer::Curl {
  CURLM* multi = nullptr;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string range;

  ~Curl() {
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

TransferRequest::TransferRequest() = default;
TransferRequest::TransferRequest(const TransferRequest&) = default;
TransferRequest::~TransferRequest() = default;
TransferResponse::TransferResponse() = default;
TransferResponse::TransferResponse(const TransferResponse&) = default;
TransferResponse::~TransferResponse() = default;
DownloadTransfer::Client::Client() = default;
DownloadTransfer::Client::Client(Client&&) = default;
DownloadTransfer::Client::~Client() = default;

// static
scoped_refptr<DownloadTransfer> DownloadTransfer::Start(
    const TransferRequest& request,
    Client client,
    scoped_refptr<base::SequencedTaskRunner> file_runner,
    scoped_refptr<base::SequencedTaskRunner> reply_runner) {
  scoped_refptr<DownloadTransfer> transfer(new DownloadTransfer(
      request, std::move(client), file_runner, std::move(reply_runner)));
  file_runner->PostTask(FROM_HERE,
                        base::BindOnce(&DownloadTransfer::Pump, transfer));
  return transfer;
}

DownloadTransfer::DownloadTransfer(
    const TransferRequest& request,
    Client client,
    scoped_refptr<base::SequencedTaskRunner> file_runner,
    scoped_refptr<base::SequencedTaskRunner> reply_runner)
    : request_(request),
      client_(std::move(client)),
      file_runner_(std::move(file_runner)),
      reply_runner_(std::move(reply_runner)) {}

DownloadTransfer::~DownloadTransfer() {
  delete curl_;
}

void DownloadTransfer::Stop(bool discard) {
  discard_ = discard;
  stop_ = true;
}

bool DownloadTransfer::Begin() {
  InitializeCurlOnce();
  if (!request_.url.is_valid() || !request_.url.SchemeIsHTTPOrHTTPS()) {
    return false;
  }
  curl_ = new Curl;
  curl_->multi = curl_multi_init();
  curl_->easy = curl_easy_init();
  if (!curl_->multi || !curl_->easy) {
    return false;
  }
  CURL* easy = curl_->easy;
  curl_easy_setopt(easy, CURLOPT_URL, request_.url.spec().c_str());
  // Only web addresses, also after redirects.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &DownloadTransfer::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &DownloadTransfer::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);

  // Resume only from a partial file that still holds the bytes asked for.
  int64_t partial_size = -1;
  if (request_.offset > 0 && !request_.target.empty() &&
      (!base::GetFileSize(PartialPathFor(request_.target), &partial_size) ||
       partial_size < request_.offset)) {
    partial_size = -1;
  }
  if (request_.offset > 0 && partial_size >= 0) {
    curl_->range = base::NumberToString(request_.offset) + "-";
    curl_easy_setopt(easy, CURLOPT_RANGE, curl_->range.c_str());
    if (!request_.validator.empty()) {
      curl_->headers = curl_slist_append(
          curl_->headers, ("If-Range: " + request_.validator).c_str());
    }
  }
  curl_->headers = curl_slist_append(curl_->headers, "Accept-Encoding:");
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, curl_->headers);
  return curl_multi_add_handle(curl_->multi, easy) == CURLM_OK;
}

void DownloadTransfer::Pump() {
  if (finished_) {
    return;
  }
  if (stop_) {
    TransferResult result;
    result.stopped = true;
    result.received = written_;
    finished_ = true;
    delete curl_;
    curl_ = nullptr;
    file_.Close();
    if (discard_) {
      DiscardPartial(response_.partial, response_.target);
    }
    reply_runner_->PostTask(FROM_HERE,
                            base::BindOnce(std::move(client_.on_done), result));
    return;
  }
  if (!curl_) {
    if (!Begin()) {
      Finish(DOWNLOAD_INTERRUPT_REASON_NETWORK_INVALID_REQUEST);
      return;
    }
  }

  int running = 0;
  curl_multi_perform(curl_->multi, &running);
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(curl_->multi, &queued)) {
    if (message->msg != CURLMSG_DONE) {
      continue;
    }
    const CURLcode code = message->data.result;
    if (code != CURLE_OK) {
      Finish(file_error_ != DOWNLOAD_INTERRUPT_REASON_NONE
                 ? file_error_
                 : ReasonForCurlError(code));
      return;
    }
    if (!headers_complete_ && !OnHeadersComplete()) {
      Finish(file_error_);
      return;
    }
    if (response_.total > 0 && written_ != response_.total) {
      Finish(DOWNLOAD_INTERRUPT_REASON_SERVER_CONTENT_LENGTH_MISMATCH);
      return;
    }
    if (!file_.Flush()) {
      Finish(DOWNLOAD_INTERRUPT_REASON_FILE_FAILED);
      return;
    }
    Finish(DOWNLOAD_INTERRUPT_REASON_NONE);
    return;
  }

  ReportProgress(/*force=*/false);
  const int64_t before = written_;
  curl_multi_poll(curl_->multi, nullptr, 0, kPollMilliseconds, nullptr);
  curl_multi_perform(curl_->multi, &running);
  // While the server sends nothing the next step waits a little, so that
  // the sequence is idle in between.
  file_runner_->PostDelayedTask(
      FROM_HERE,
      base::BindOnce(&DownloadTransfer::Pump,
                     scoped_refptr<DownloadTransfer>(this)),
      written_ != before ? base::TimeDelta() : kIdleDelay);
}

void DownloadTransfer::Finish(DownloadInterruptReason reason) {
  finished_ = true;
  delete curl_;
  curl_ = nullptr;
  file_.Close();
  if (reason != DOWNLOAD_INTERRUPT_REASON_NONE) {
    LOG(WARNING) << "Download of " << request_.url.spec()
                 << " interrupted, reason " << static_cast<int>(reason);
  }
  // A fresh download that never made its partial file gives its name back.
  if (request_.target.empty() && !response_.target.empty() &&
      !base::PathExists(response_.partial)) {
    ReleaseTargetPath(response_.target);
  }
  ReportProgress(/*force=*/true);
  TransferResult result;
  result.reason = reason;
  result.received = written_;
  reply_runner_->PostTask(FROM_HERE,
                          base::BindOnce(std::move(client_.on_done), result));
}

void DownloadTransfer::ReportProgress(bool force) {
  if (!headers_complete_ || written_ == reported_) {
    return;
  }
  const base::TimeTicks now = base::TimeTicks::Now();
  if (!force && now - last_report_ < kProgressInterval) {
    return;
  }
  last_report_ = now;
  reported_ = written_;
  reply_runner_->PostTask(FROM_HERE,
                          base::BindOnce(client_.on_progress, written_));
}

// static
size_t DownloadTransfer::OnHeader(char* data,
                                  size_t size,
                                  size_t count,
                                  void* self) {
  return static_cast<DownloadTransfer*>(self)->HandleHeader(
      std::string_view(data, size * count));
}

// static
size_t DownloadTransfer::OnBody(char* data,
                                size_t size,
                                size_t count,
                                void* self) {
  return static_cast<DownloadTransfer*>(self)->HandleBody(data, size * count);
}

size_t DownloadTransfer::HandleHeader(std::string_view line) {
  if (line.substr(0, 5) == "HTTP/") {
    // A new response (after a redirect or an interim answer).
    headers_.clear();
  }
  std::string_view trimmed = base::TrimWhitespaceASCII(line, base::TRIM_ALL);
  if (!trimmed.empty()) {
    headers_.emplace_back(trimmed);
  }
  return line.size();
}

namespace {

std::string_view HeaderValue(const std::vector<std::string>& headers,
                             std::string_view name) {
  for (const std::string& header : headers) {
    const size_t colon = header.find(':');
    if (colon == std::string::npos) {
      continue;
    }
    if (base::EqualsCaseInsensitiveASCII(
            base::TrimWhitespaceASCII(std::string_view(header).substr(0, colon),
                                      base::TRIM_ALL),
            name)) {
      return base::TrimWhitespaceASCII(
          std::string_view(header).substr(colon + 1), base::TRIM_ALL);
    }
  }
  return std::string_view();
}

// "bytes first-last/total": the first byte and the total (-1 when "*").
bool ParseContentRange(std::string_view value, int64_t* first, int64_t* total) {
  if (value.substr(0, 6) != "bytes ") {
    return false;
  }
  value.remove_prefix(6);
  const size_t dash = value.find('-');
  const size_t slash = value.find('/');
  if (dash == std::string_view::npos || slash == std::string_view::npos ||
      slash < dash) {
    return false;
  }
  *first = ParseLength(value.substr(0, dash));
  const std::string_view total_text = value.substr(slash + 1);
  *total = total_text == "*" ? -1 : ParseLength(total_text);
  return *first >= 0;
}

}  // namespace

bool DownloadTransfer::OnHeadersComplete() {
  headers_complete_ = true;
  long status = 0;
  curl_easy_getinfo(curl_->easy, CURLINFO_RESPONSE_CODE, &status);
  if (status < 200 || status >= 300) {
    file_error_ = ReasonForStatus(status);
    return false;
  }
  char* effective = nullptr;
  curl_easy_getinfo(curl_->easy, CURLINFO_EFFECTIVE_URL, &effective);
  response_.url_chain.push_back(request_.url);
  if (effective) {
    GURL last(effective);
    if (last.is_valid() && last != request_.url) {
      response_.url_chain.push_back(last);
    }
  }
  const int64_t length = ParseLength(HeaderValue(headers_, "Content-Length"));
  response_.etag = std::string(HeaderValue(headers_, "ETag"));
  response_.last_modified = std::string(HeaderValue(headers_, "Last-Modified"));
  response_.mime_type = std::string(HeaderValue(headers_, "Content-Type"));

  const bool resuming = !request_.target.empty();
  int64_t keep = 0;
  if (resuming && status == 206 && !curl_->range.empty()) {
    int64_t first = -1;
    int64_t total = -1;
    if (!ParseContentRange(HeaderValue(headers_, "Content-Range"), &first,
                           &total) ||
        first != request_.offset) {
      file_error_ = DOWNLOAD_INTERRUPT_REASON_SERVER_NO_RANGE;
      return false;
    }
    keep = request_.offset;
    response_.total =
        total >= 0 ? total : (length >= 0 ? request_.offset + length : 0);
  } else if (status == 206) {
    // A range nobody asked for.
    file_error_ = DOWNLOAD_INTERRUPT_REASON_SERVER_NO_RANGE;
    return false;
  } else {
    // The whole file (also when a range was asked for and not given).
    response_.total = length >= 0 ? length : 0;
  }

  if (resuming) {
    response_.target = request_.target;
    response_.partial = PartialPathFor(request_.target);
    file_.Initialize(response_.partial, base::File::FLAG_OPEN_ALWAYS |
                                            base::File::FLAG_WRITE |
                                            base::File::FLAG_REGULAR_ONLY);
    if (!file_.IsValid() || !file_.SetLength(keep) ||
        file_.Seek(base::File::FROM_BEGIN, keep) != keep) {
      file_error_ = DOWNLOAD_INTERRUPT_REASON_FILE_FAILED;
      return false;
    }
  } else {
    if (!base::CreateDirectory(request_.directory)) {
      file_error_ = DOWNLOAD_INTERRUPT_REASON_FILE_ACCESS_DENIED;
      return false;
    }
    const std::string name =
        GenerateTargetName(HeaderValue(headers_, "Content-Disposition"),
                           response_.url_chain.back());
    response_.target = ReserveTargetPath(request_.directory, name);
    if (response_.target.empty()) {
      file_error_ = DOWNLOAD_INTERRUPT_REASON_FILE_FAILED;
      return false;
    }
    response_.partial = PartialPathFor(response_.target);
    // Created anew: a file that appeared under the name is never reused.
    file_.Initialize(response_.partial,
                     base::File::FLAG_CREATE | base::File::FLAG_WRITE);
    if (!file_.IsValid()) {
      ReleaseTargetPath(response_.target);
      response_.target.clear();
      file_error_ = DOWNLOAD_INTERRUPT_REASON_FILE_FAILED;
      return false;
    }
  }
  response_.offset = keep;
  written_ = keep;
  reply_runner_->PostTask(FROM_HERE,
                          base::BindOnce(client_.on_response, response_));
  return true;
}

size_t DownloadTransfer::HandleBody(const char* data, size_t size) {
  if (stop_) {
    return 0;
  }
  if (!headers_complete_ && !OnHeadersComplete()) {
    return 0;
  }
  size_t done = 0;
  while (done < size) {
    const int chunk = static_cast<int>(std::min<size_t>(size - done, 1 << 20));
    const int wrote = file_.WriteAtCurrentPos(data + done, chunk);
    if (wrote <= 0) {
      file_error_ = errno == ENOSPC ? DOWNLOAD_INTERRUPT_REASON_FILE_NO_SPACE
                                    : DOWNLOAD_INTERRUPT_REASON_FILE_FAILED;
      return 0;
    }
    done += static_cast<size_t>(wrote);
  }
  written_ += static_cast<int64_t>(size);
  return size;
}

// static
base::FilePath DownloadTransfer::FinalizeTarget(const base::FilePath& partial,
                                                const base::FilePath& target) {
  base::FilePath final_path = target;
  if (base::PathExists(target) || base::IsLink(target)) {
    // Something else took the name meanwhile; it is left alone.
    final_path = ReserveTargetPath(target.DirName(), target.BaseName().value());
    ReleaseTargetPath(target);
    if (final_path.empty()) {
      return base::FilePath();
    }
  }
  if (!base::Move(partial, final_path)) {
    if (final_path != target) {
      ReleaseTargetPath(final_path);
    }
    return base::FilePath();
  }
  ReleaseTargetPath(final_path);
  return final_path;
}

// static
void DownloadTransfer::DiscardPartial(const base::FilePath& partial,
                                      const base::FilePath& target) {
  if (!partial.empty()) {
    base::DeleteFile(partial);
  }
  if (!target.empty()) {
    ReleaseTargetPath(target);
  }
}

}  // namespace download

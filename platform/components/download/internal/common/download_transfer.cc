/*
 * Drives one HTTP download as a chain of short tasks: Start posts Pump to the file sequence, and
 * Pump performs one step of the libcurl transfer, then posts itself again until Finish or a stop
 * ends the chain. Header lines collect in headers_ until the first body data, or the end of a
 * response without a body, makes OnHeadersComplete check the status, open the partial file and
 * post the response. From then on HandleBody appends to the file and written_ counts the bytes.
 * Failures inside these callbacks are left in file_error_, which Pump prefers to curl's own code.
 */
#include "components/download/internal/common/download_transfer.h"

#include <errno.h>

#include <memory>
#include <string_view>
#include <utility>

#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "components/download/internal/common/download_target_name.h"
#include "net/http/curl_transfer.h"

namespace download {

namespace {

// How long one step of the transfer waits for the network before it lets
// other tasks of its sequence run.
constexpr int kPollMilliseconds = 20;
// Progress reaches the item at most this often (and once more at the end).
constexpr base::TimeDelta kProgressInterval = base::Milliseconds(100);
constexpr base::TimeDelta kIdleDelay = base::Milliseconds(10);

// OnHeadersComplete calls this for a status outside 200 to 299, so the default case takes a 503 as
// well as a redirect that was not followed.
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

// The tests run in order and the first match wins; a code that none of them claims becomes the
// general NETWORK_FAILED.
DownloadInterruptReason ReasonForCurlError(int code) {
  using net::CurlTransfer;
  if (CurlTransfer::IsTimeout(code)) {
    return DOWNLOAD_INTERRUPT_REASON_NETWORK_TIMEOUT;
  }
  if (CurlTransfer::IsConnectionLoss(code)) {
    return DOWNLOAD_INTERRUPT_REASON_NETWORK_DISCONNECTED;
  }
  if (CurlTransfer::IsCertificateProblem(code)) {
    return DOWNLOAD_INTERRUPT_REASON_SERVER_CERT_PROBLEM;
  }
  if (CurlTransfer::IsInvalidRequest(code)) {
    return DOWNLOAD_INTERRUPT_REASON_NETWORK_INVALID_REQUEST;
  }
  if (CurlTransfer::IsTooManyRedirects(code)) {
    return DOWNLOAD_INTERRUPT_REASON_SERVER_FAILED;
  }
  if (CurlTransfer::IsWriteError(code)) {
    return DOWNLOAD_INTERRUPT_REASON_FILE_FAILED;
  }
  return DOWNLOAD_INTERRUPT_REASON_NETWORK_FAILED;
}

// A non-negative decimal number, or -1.
int64_t ParseLength(std::string_view text) {
  int64_t value = -1;
  text = base::TrimWhitespaceASCII(text, base::TRIM_ALL);
  // A missing header arrives here as empty text and gives -1, as do "abc" and "-5", while "0" is a
  // real length and stays 0.
  if (text.empty() || !base::StringToInt64(text, &value) || value < 0) {
    return -1;
  }
  return value;
}

}  // namespace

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
  // file_runner is copied here, not moved, because the PostTask below still needs it. The posted
  // task holds its own reference, so the transfer stays alive even if the caller drops the
  // returned pointer.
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

DownloadTransfer::~DownloadTransfer() = default;

void DownloadTransfer::Stop(bool discard) {
  // Stored before stop_, so that a Pump which sees stop_ set also sees the matching discard
  // choice.
  discard_ = discard;
  stop_ = true;
}

bool DownloadTransfer::Begin() {
  net::CurlTransfer::Request request;
  request.url = request_.url;
  // Resume only from a partial file that still holds the bytes asked for.
  int64_t partial_size = -1;
  // With an offset of 500 and a partial file of 400 bytes, the size falls back to -1 and no Range
  // header is sent; the download then starts over from byte 0. A longer file is fine, since
  // OnHeadersComplete cuts it back to the offset.
  if (request_.offset > 0 && !request_.target.empty() &&
      (!base::GetFileSize(PartialPathFor(request_.target), &partial_size) ||
       partial_size < request_.offset)) {
    partial_size = -1;
  }
  if (request_.offset > 0 && partial_size >= 0) {
    request.range = base::NumberToString(request_.offset) + "-";
    // If-Range makes the server send the whole file with status 200 when its copy no longer
    // matches the validator, so old and new bytes are not joined.
    if (!request_.validator.empty()) {
      request.headers.push_back("If-Range: " + request_.validator);
    }
  }
  // In a libcurl header list, a name with nothing after the colon suppresses that header. An
  // encoded body would make Content-Length and range offsets count something other than the file's
  // own bytes.
  request.headers.push_back("Accept-Encoding:");
  asked_range_ = !request.range.empty();
  // The Delegate base is private, so the cast has to happen inside this class; make_unique could
  // not do the conversion itself.
  curl_ = std::make_unique<net::CurlTransfer>(
      static_cast<net::CurlTransfer::Delegate*>(this));
  return curl_->Begin(request);
}

void DownloadTransfer::Pump() {
  // on_done can run once and is moved out when the result is posted, so no later step may get past
  // this point.
  if (finished_) {
    return;
  }
  if (stop_) {
    TransferResult result;
    result.stopped = true;
    result.received = written_;
    finished_ = true;
    curl_.reset();
    // Closed before the partial file is deleted and before on_done is posted, so the client never
    // hears of the end while the file is still open here.
    file_.Close();
    if (discard_) {
      DiscardPartial(response_.partial, response_.target);
    }
    reply_runner_->PostTask(FROM_HERE,
                            base::BindOnce(std::move(client_.on_done), result));
    return;
  }
  // The curl object is created in the first step rather than in the constructor, which keeps its
  // use on the file sequence.
  if (!curl_) {
    if (!Begin()) {
      Finish(DOWNLOAD_INTERRUPT_REASON_NETWORK_INVALID_REQUEST);
      return;
    }
  }

  const net::CurlTransfer::Outcome outcome = curl_->Perform();
  if (outcome.finished) {
    const int code = outcome.curl_code;
    if (code != 0) {
      // When a callback refuses data, curl can only tell that writing failed; file_error_ holds
      // the actual cause, such as a 404 or a full disk.
      Finish(file_error_ != DOWNLOAD_INTERRUPT_REASON_NONE
                 ? file_error_
                 : ReasonForCurlError(code));
      return;
    }
    // No body data came, so the headers have not been judged yet. For a good status this also
    // creates the empty partial file that the client will finalize.
    if (!headers_complete_ && !OnHeadersComplete()) {
      Finish(file_error_);
      return;
    }
    // A total of 0 means the size is unknown, and then whatever length arrived is accepted. On a
    // resumed download both numbers include the bytes kept from before.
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
  curl_->Poll(kPollMilliseconds);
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
  curl_.reset();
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
  // Posted ahead of on_done to the same sequence, so the client has the last byte count before it
  // learns of the end.
  ReportProgress(/*force=*/true);
  TransferResult result;
  result.reason = reason;
  result.received = written_;
  reply_runner_->PostTask(FROM_HERE,
                          base::BindOnce(std::move(client_.on_done), result));
}

void DownloadTransfer::ReportProgress(bool force) {
  // reported_ starts at -1, so a count of 0 still differs from it and is reported once; afterwards
  // an unchanged count is not repeated.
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

void DownloadTransfer::OnHeaderLine(std::string_view line) {
  HandleHeader(line);
}

bool DownloadTransfer::OnBodyData(const char* data, size_t size) {
  return HandleBody(data, size) == size;
}

size_t DownloadTransfer::HandleHeader(std::string_view line) {
  // Clearing at the status line leaves the headers of the last response only, so a redirect's
  // Content-Length cannot be taken for the file's.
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

// Returns the first match, ignoring case, or an empty view when the header is absent. The view
// points into the strings of headers, so it must be copied before the vector changes.
std::string_view HeaderValue(const std::vector<std::string>& headers,
                             std::string_view name) {
  for (const std::string& header : headers) {
    const size_t colon = header.find(':');
    // The status line, for example "HTTP/1.1 200 OK", is stored with the headers and is passed
    // over here because it has no colon.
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

// Runs once per transfer, since the flag is set before anything can fail. On false the cause is in
// file_error_ and on_response has not been posted.
bool DownloadTransfer::OnHeadersComplete() {
  headers_complete_ = true;
  const long status = curl_->ResponseCode();
  if (status < 200 || status >= 300) {
    file_error_ = ReasonForStatus(status);
    return false;
  }
  const std::string effective = curl_->EffectiveUrl();
  // The chain holds at most two addresses, the requested one and the final one; redirects in
  // between are not recorded. Its last entry also serves as a source for the file name below.
  response_.url_chain.push_back(request_.url);
  if (!effective.empty()) {
    GURL last(effective);
    if (last.is_valid() && last != request_.url) {
      response_.url_chain.push_back(last);
    }
  }
  const int64_t length = ParseLength(HeaderValue(headers_, "Content-Length"));
  response_.etag = std::string(HeaderValue(headers_, "ETag"));
  response_.last_modified = std::string(HeaderValue(headers_, "Last-Modified"));
  response_.mime_type = std::string(HeaderValue(headers_, "Content-Type"));

  // Decided by the target and not by the range, so a resumed download keeps its name even when all
  // its bytes are fetched again.
  const bool resuming = !request_.target.empty();
  int64_t keep = 0;
  if (resuming && status == 206 && asked_range_) {
    int64_t first = -1;
    int64_t total = -1;
    // The part must start exactly at the offset, otherwise the bytes appended would leave a gap or
    // an overlap in the file.
    if (!ParseContentRange(HeaderValue(headers_, "Content-Range"), &first,
                           &total) ||
        first != request_.offset) {
      file_error_ = DOWNLOAD_INTERRUPT_REASON_SERVER_NO_RANGE;
      return false;
    }
    keep = request_.offset;
    // Content-Length covers just the part sent: with offset 500, length 300 and a total of "*",
    // the whole is 800.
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
    // Cuts the file to the bytes being kept and writes on from there. With keep at 0 this empties
    // the file before the full body arrives.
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
      // Cleared so that Finish does not release the same name a second time.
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
    // Limits one write to 1 MiB, which also keeps the size within an int; a short write is
    // continued from where it ended.
    const int chunk = static_cast<int>(std::min<size_t>(size - done, 1 << 20));
    const int wrote = file_.WriteAtCurrentPos(data + done, chunk);
    if (wrote <= 0) {
      file_error_ = errno == ENOSPC ? DOWNLOAD_INTERRUPT_REASON_FILE_NO_SPACE
                                    : DOWNLOAD_INTERRUPT_REASON_FILE_FAILED;
      return 0;
    }
    done += static_cast<size_t>(wrote);
  }
  // Added only after the whole block is on file. If a write fails partway, the file may hold a few
  // more bytes than written_ says.
  written_ += static_cast<int64_t>(size);
  return size;
}

// static
base::FilePath DownloadTransfer::FinalizeTarget(const base::FilePath& partial,
                                                const base::FilePath& target) {
  base::FilePath final_path = target;
  // PathExists follows symbolic links and misses a dangling one, hence the separate IsLink test.
  if (base::PathExists(target) || base::IsLink(target)) {
    // Something else took the name meanwhile; it is left alone.
    final_path = ReserveTargetPath(target.DirName(), target.BaseName().value());
    ReleaseTargetPath(target);
    if (final_path.empty()) {
      return base::FilePath();
    }
  }
  if (!base::Move(partial, final_path)) {
    // A substitute name was reserved in this call and is given back here. If the move to the
    // original target fails, that name stays reserved along with the partial file.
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

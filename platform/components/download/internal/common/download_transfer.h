// The network side of one download: an HTTP transfer over libcurl that
// runs on a background sequence and writes into the partial file beside
// the target. It reports to the item's sequence through the callbacks of
// its client; the partial file becomes the target only through
// FinalizeTarget, once every byte is there.
#ifndef COMPONENTS_DOWNLOAD_INTERNAL_COMMON_DOWNLOAD_TRANSFER_H_
#define COMPONENTS_DOWNLOAD_INTERNAL_COMMON_DOWNLOAD_TRANSFER_H_

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/files/file.h"
#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"
#include "base/task/sequenced_task_runner.h"
#include "base/time/time.h"
#include "components/download/public/common/download_interrupt_reasons.h"
#include "net/http/curl_transfer.h"
#include "url/gurl.h"

namespace download {

struct TransferRequest {
  TransferRequest();
  TransferRequest(const TransferRequest&);
  ~TransferRequest();

  GURL url;
  // A fresh download picks its name in |directory|.
  base::FilePath directory;
  // A resumed download continues |target|'s partial file from |offset|,
  // asking the server for the rest with |validator| (an ETag or a
  // Last-Modified value) as If-Range.
  base::FilePath target;
  int64_t offset = 0;
  std::string validator;
};

// What the server answered, once its headers are in.
struct TransferResponse {
  TransferResponse();
  TransferResponse(const TransferResponse&);
  ~TransferResponse();

  base::FilePath target;
  base::FilePath partial;
  std::vector<GURL> url_chain;
  // Bytes kept from before (0 when the server sent the whole file again).
  int64_t offset = 0;
  // The whole file's size; 0 when the server did not say.
  int64_t total = 0;
  std::string etag;
  std::string last_modified;
  std::string mime_type;
};

struct TransferResult {
  DownloadInterruptReason reason = DOWNLOAD_INTERRUPT_REASON_NONE;
  // Bytes in the partial file.
  int64_t received = 0;
  // The transfer was stopped by its owner, not ended by itself.
  bool stopped = false;
};

class DownloadTransfer : public base::RefCountedThreadSafe<DownloadTransfer>,
                         private net::CurlTransfer::Delegate {
 public:
  struct Client {
    Client();
    Client(Client&&);
    ~Client();
    base::RepeatingCallback<void(const TransferResponse&)> on_response;
    base::RepeatingCallback<void(int64_t received)> on_progress;
    base::OnceCallback<void(const TransferResult&)> on_done;
  };

  // Starts at once on |file_runner|; the client's callbacks are posted to
  // |reply_runner|.
  static scoped_refptr<DownloadTransfer> Start(
      const TransferRequest& request,
      Client client,
      scoped_refptr<base::SequencedTaskRunner> file_runner,
      scoped_refptr<base::SequencedTaskRunner> reply_runner);

  // Any thread. The transfer ends at its next step and reports a result
  // with |stopped| set; it keeps the partial file unless |discard|, in
  // which case the file and its target's name go too.
  void Stop(bool discard);

  // On the file sequence, after the transfer ended: moves |partial| onto
  // |target| (or onto a free numbered name beside it when a file of that
  // name appeared meanwhile). Returns the final path, empty on failure (the
  // partial file then stays).
  static base::FilePath FinalizeTarget(const base::FilePath& partial,
                                       const base::FilePath& target);
  // Deletes a stopped download's partial file and gives its name back.
  static void DiscardPartial(const base::FilePath& partial,
                             const base::FilePath& target);

 private:
  friend class base::RefCountedThreadSafe<DownloadTransfer>;

  DownloadTransfer(const TransferRequest& request,
                   Client client,
                   scoped_refptr<base::SequencedTaskRunner> file_runner,
                   scoped_refptr<base::SequencedTaskRunner> reply_runner);
  ~DownloadTransfer() override;

  bool Begin();
  void Pump();
  void Finish(DownloadInterruptReason reason);
  void ReportProgress(bool force);

  // net::CurlTransfer::Delegate, on the file sequence.
  void OnHeaderLine(std::string_view line) override;
  bool OnBodyData(const char* data, size_t size) override;
  size_t HandleHeader(std::string_view line);
  size_t HandleBody(const char* data, size_t size);
  // Called before the first body byte is written (or at the end of a
  // response without a body); false when the download must stop.
  bool OnHeadersComplete();

  const TransferRequest request_;
  Client client_;
  const scoped_refptr<base::SequencedTaskRunner> file_runner_;
  const scoped_refptr<base::SequencedTaskRunner> reply_runner_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> discard_{false};

  // File sequence only.
  std::unique_ptr<net::CurlTransfer> curl_;
  bool asked_range_ = false;
  bool headers_complete_ = false;
  std::vector<std::string> headers_;
  TransferResponse response_;
  base::File file_;
  int64_t written_ = 0;
  int64_t reported_ = -1;
  base::TimeTicks last_report_;
  DownloadInterruptReason file_error_ = DOWNLOAD_INTERRUPT_REASON_NONE;
  bool finished_ = false;
};

}  // namespace download

#endif  // COMPONENTS_DOWNLOAD_INTERNAL_COMMON_DOWNLOAD_TRANSFER_H_

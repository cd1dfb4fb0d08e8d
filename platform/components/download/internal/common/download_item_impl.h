// The download item of the download manager: its state machine, and its
// bytes through a DownloadTransfer on a background sequence. A running
// download pauses by ending its transfer and keeping the partial file; it
// resumes with a range request validated by the server's ETag or
// Last-Modified value, and without one starts over.
#ifndef COMPONENTS_DOWNLOAD_INTERNAL_COMMON_DOWNLOAD_ITEM_IMPL_H_
#define COMPONENTS_DOWNLOAD_INTERNAL_COMMON_DOWNLOAD_ITEM_IMPL_H_

#include <string>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/task/sequenced_task_runner.h"
#include "base/time/time.h"
#include "components/download/internal/common/download_transfer.h"
#include "components/download/public/common/download_item.h"
#include "components/download/public/common/download_source.h"

namespace download {

class DownloadItemImpl : public DownloadItem {
 public:
  // What the manager decides about a download once its target is known.
  class Delegate {
   public:
    virtual DownloadDangerType DangerTypeForTarget(
        const base::FilePath& target) = 0;

   protected:
    virtual ~Delegate() = default;
  };

  // Everything a download keeps across runs.
  struct Record {
    Record();
    Record(const Record&);
    ~Record();

    uint32_t id = 0;
    std::string guid;
    std::vector<GURL> url_chain;
    base::FilePath target_path;
    base::FilePath full_path;
    std::string mime_type;
    std::string etag;
    std::string last_modified;
    int64_t received_bytes = 0;
    int64_t total_bytes = 0;
    DownloadState state = IN_PROGRESS;
    DownloadInterruptReason reason = DOWNLOAD_INTERRUPT_REASON_NONE;
    DownloadDangerType danger_type = DOWNLOAD_DANGER_TYPE_NOT_DANGEROUS;
    base::Time start_time;
    base::Time end_time;
    bool opened = false;
    bool transient = false;
    DownloadSource source = DownloadSource::UNKNOWN;
  };

  // A new download of |url| into |directory|; Start() sends the request.
  DownloadItemImpl(Delegate* delegate,
                   uint32_t id,
                   const GURL& url,
                   const base::FilePath& directory,
                   DownloadSource source,
                   bool transient);
  // A download read back from the history. One that was still running
  // when the last run ended comes back interrupted with reason CRASH.
  DownloadItemImpl(Delegate* delegate,
                   const base::FilePath& directory,
                   const Record& record);
  ~DownloadItemImpl() override;

  void Start();
  // A download whose bytes arrive elsewhere: only its state moves.
  void MarkExternallyDriven() { externally_driven_ = true; }
  void CompleteExternally();

  Record ToRecord() const;

  // DownloadItem:
  uint32_t GetId() const override;
  const std::string& GetGuid() const override;
  DownloadState GetState() const override;
  DownloadInterruptReason GetLastReason() const override;
  bool IsPaused() const override;
  bool CanResume() const override;
  bool IsTemporary() const override;
  bool IsTransient() const override;
  bool IsSavePackageDownload() const override;
  const std::vector<GURL>& GetUrlChain() const override;
  const std::string& GetMimeType() const override;
  const std::string& GetETag() const override;
  const std::string& GetLastModifiedTime() const override;
  const base::FilePath& GetFullPath() const override;
  const base::FilePath& GetTargetFilePath() const override;
  int64_t GetReceivedBytes() const override;
  int64_t GetTotalBytes() const override;
  int64_t CurrentSpeed() const override;
  base::Time GetStartTime() const override;
  base::Time GetEndTime() const override;
  DownloadDangerType GetDangerType() const override;
  bool IsInsecure() const override;
  bool GetOpened() const override;
  void Pause() override;
  void Resume(bool user_resume) override;
  void Cancel(bool user_cancel) override;
  void Remove() override;
  void OpenDownload() override;
  void ValidateDangerousDownload() override;

 private:
  void StartTransfer();
  void StopTransfer();
  void OnResponse(int generation, const TransferResponse& response);
  void OnProgress(int generation, int64_t received);
  void OnTransferDone(int generation, const TransferResult& result);
  // Every byte is in the partial file: the file becomes the target unless
  // it waits for the user's review.
  void MaybeComplete();
  void OnFinalized(const base::FilePath& final_path);
  void Interrupt(DownloadInterruptReason reason);
  // The partial file goes (and the target's name with it).
  void DiscardPartialFile();

  Delegate* const delegate_;
  const base::FilePath directory_;
  Record record_;
  bool paused_ = false;
  bool all_data_saved_ = false;
  bool finalizing_ = false;
  bool externally_driven_ = false;
  // Speed: bytes and time when the running transfer began.
  int64_t transfer_start_bytes_ = 0;
  base::TimeTicks transfer_start_time_;

  // One sequence for every file step of this download, so that a resumed
  // transfer starts after the stopped one ended; made on first use.
  base::SequencedTaskRunner* file_runner();
  scoped_refptr<base::SequencedTaskRunner> file_runner_;
  scoped_refptr<DownloadTransfer> transfer_;
  // Replies of earlier transfers are ignored.
  int generation_ = 0;
  base::WeakPtrFactory<DownloadItemImpl> weak_factory_{this};
};

}  // namespace download

#endif  // COMPONENTS_DOWNLOAD_INTERNAL_COMMON_DOWNLOAD_ITEM_IMPL_H_

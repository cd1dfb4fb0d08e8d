/*
 * Drives one download through its states, keeping what must persist in record_ and leaving the
 * bytes to a DownloadTransfer. Start or Resume leads to StartTransfer, whose callbacks come back
 * as OnResponse, OnProgress and OnTransferDone; once the data is in and no danger verdict holds it
 * back, MaybeComplete posts the finalizing step and OnFinalized sets COMPLETE. File work goes to a
 * single sequence, so its steps run in the order they were posted. Replies can arrive after a
 * pause, cancel or restart, so the handlers check generation_ or the state before they change the
 * record.
 */
#include "components/download/internal/common/download_item_impl.h"

#include <utility>

#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/thread_pool.h"
#include "base/uuid.h"

namespace download {

namespace {

scoped_refptr<base::SequencedTaskRunner> MakeFileRunner() {
  // BLOCK_SHUTDOWN makes shutdown wait for posted file steps, so a rename or removal already
  // queued is not dropped.
  return base::ThreadPool::CreateSequencedTaskRunner(
      {base::MayBlock(), base::TaskPriority::USER_VISIBLE,
       base::TaskShutdownBehavior::BLOCK_SHUTDOWN});
}

// Whether |partial| holds exactly |size| bytes.
bool PartialFileIsComplete(const base::FilePath& partial, int64_t size) {
  int64_t actual = -1;
  return base::GetFileSize(partial, &actual) && actual == size;
}

}  // namespace

DownloadItemImpl::Record::Record() = default;
DownloadItemImpl::Record::Record(const Record&) = default;
DownloadItemImpl::Record::~Record() = default;

DownloadItemImpl::DownloadItemImpl(Delegate* delegate,
                                   uint32_t id,
                                   const GURL& url,
                                   const base::FilePath& directory,
                                   DownloadSource source,
                                   bool transient)
    : delegate_(delegate), directory_(directory) {
  record_.id = id;
  record_.guid = base::Uuid::GenerateRandomV4().AsLowercaseString();
  // StartTransfer reads front() or back() without a check, so the chain needs a URL from the
  // outset; a restored record must bring its own.
  record_.url_chain = {url};
  record_.start_time = base::Time::Now();
  record_.source = source;
  record_.transient = transient;
}

DownloadItemImpl::DownloadItemImpl(Delegate* delegate,
                                   const base::FilePath& directory,
                                   const Record& record)
    : delegate_(delegate), directory_(directory), record_(record) {
  // No transfer survives a restart, so a saved IN_PROGRESS cannot stand. all_data_saved_ starts
  // false here, so a later Resume asks the server again even if all the bytes had arrived.
  if (record_.state == IN_PROGRESS) {
    record_.state = INTERRUPTED;
    record_.reason = DOWNLOAD_INTERRUPT_REASON_CRASH;
  }
}

DownloadItemImpl::~DownloadItemImpl() {
  // The partial file is kept for a later resume. Callbacks still queued find a null weak pointer
  // and do nothing.
  if (transfer_) {
    transfer_->Stop(/*discard=*/false);
  }
}

base::SequencedTaskRunner* DownloadItemImpl::file_runner() {
  if (!file_runner_) {
    file_runner_ = MakeFileRunner();
  }
  return file_runner_.get();
}

void DownloadItemImpl::Start() {
  // MarkExternallyDriven has to be called before this, or the request goes out anyway.
  if (!externally_driven_ && record_.state == IN_PROGRESS && !transfer_) {
    StartTransfer();
  }
}

void DownloadItemImpl::CompleteExternally() {
  if (record_.state != IN_PROGRESS) {
    return;
  }
  record_.state = COMPLETE;
  record_.end_time = base::Time::Now();
  NotifyUpdated();
}

DownloadItemImpl::Record DownloadItemImpl::ToRecord() const {
  return record_;
}

uint32_t DownloadItemImpl::GetId() const {
  return record_.id;
}
const std::string& DownloadItemImpl::GetGuid() const {
  return record_.guid;
}
DownloadItem::DownloadState DownloadItemImpl::GetState() const {
  return record_.state;
}
DownloadInterruptReason DownloadItemImpl::GetLastReason() const {
  return record_.reason;
}
bool DownloadItemImpl::IsPaused() const {
  return record_.state == IN_PROGRESS && paused_;
}

bool DownloadItemImpl::CanResume() const {
  // Resume does not ask this for a paused download, which starts over when it has no validator.
  if (externally_driven_ || record_.target_path.empty() ||
      (record_.etag.empty() && record_.last_modified.empty())) {
    return false;
  }
  return record_.state == INTERRUPTED || IsPaused();
}

bool DownloadItemImpl::IsTemporary() const {
  return false;
}
bool DownloadItemImpl::IsTransient() const {
  return record_.transient;
}
bool DownloadItemImpl::IsSavePackageDownload() const {
  return false;
}
const std::vector<GURL>& DownloadItemImpl::GetUrlChain() const {
  return record_.url_chain;
}
const std::string& DownloadItemImpl::GetMimeType() const {
  return record_.mime_type;
}
const std::string& DownloadItemImpl::GetETag() const {
  return record_.etag;
}
const std::string& DownloadItemImpl::GetLastModifiedTime() const {
  return record_.last_modified;
}
const base::FilePath& DownloadItemImpl::GetFullPath() const {
  return record_.full_path;
}
const base::FilePath& DownloadItemImpl::GetTargetFilePath() const {
  return record_.target_path;
}
int64_t DownloadItemImpl::GetReceivedBytes() const {
  return record_.received_bytes;
}
int64_t DownloadItemImpl::GetTotalBytes() const {
  return record_.total_bytes;
}

int64_t DownloadItemImpl::CurrentSpeed() const {
  if (!transfer_ || IsPaused()) {
    return 0;
  }
  const base::TimeDelta elapsed = base::TimeTicks::Now() - transfer_start_time_;
  const int64_t moved = record_.received_bytes - transfer_start_bytes_;
  // Under one second the average would jump about, so it reads as 0. After that, 5,000,000 bytes
  // moved in 2,500 ms give 5,000,000 * 1000 / 2,500 = 2,000,000 bytes per second.
  if (elapsed < base::Seconds(1) || moved <= 0) {
    return 0;
  }
  return moved * 1000 / elapsed.InMilliseconds();
}

base::Time DownloadItemImpl::GetStartTime() const {
  return record_.start_time;
}
base::Time DownloadItemImpl::GetEndTime() const {
  return record_.end_time;
}
DownloadDangerType DownloadItemImpl::GetDangerType() const {
  return record_.danger_type;
}
bool DownloadItemImpl::IsInsecure() const {
  return false;
}
bool DownloadItemImpl::GetOpened() const {
  return record_.opened;
}

void DownloadItemImpl::Pause() {
  if (record_.state != IN_PROGRESS || paused_) {
    return;
  }
  paused_ = true;
  // The state stays IN_PROGRESS and generation_ is not advanced, so the stopped transfer's last
  // OnTransferDone can still correct received_bytes.
  StopTransfer();
  NotifyUpdated();
}

void DownloadItemImpl::Resume(bool user_resume) {
  if (externally_driven_) {
    return;
  }
  if (IsPaused()) {
    paused_ = false;
  } else if (record_.state == INTERRUPTED && CanResume()) {
    // Must be set before StartTransfer: the callbacks drop whatever arrives while the state is not
    // IN_PROGRESS.
    record_.state = IN_PROGRESS;
    record_.reason = DOWNLOAD_INTERRUPT_REASON_NONE;
    record_.end_time = base::Time();
  } else {
    return;
  }
  StartTransfer();
  NotifyUpdated();
}

void DownloadItemImpl::Cancel(bool user_cancel) {
  if (record_.state == COMPLETE || record_.state == CANCELLED) {
    return;
  }
  // Set before the transfer is stopped, so that its late replies fail the state check and cannot
  // revive the item.
  record_.state = CANCELLED;
  record_.reason = user_cancel ? DOWNLOAD_INTERRUPT_REASON_USER_CANCELED
                               : DOWNLOAD_INTERRUPT_REASON_USER_SHUTDOWN;
  record_.end_time = base::Time::Now();
  paused_ = false;
  // A live transfer discards its own file. A paused or interrupted download has none, so the item
  // posts the removal itself.
  if (transfer_) {
    transfer_->Stop(/*discard=*/true);
    transfer_ = nullptr;
  } else {
    DiscardPartialFile();
  }
  NotifyUpdated();
}

void DownloadItemImpl::Remove() {
  // A completed download keeps its file, and a cancelled one has already discarded its partial
  // file.
  if (record_.state == IN_PROGRESS || record_.state == INTERRUPTED) {
    if (transfer_) {
      transfer_->Stop(/*discard=*/true);
      transfer_ = nullptr;
    } else {
      DiscardPartialFile();
    }
  }
  // Destroys this item.
  DownloadItem::Remove();
}

void DownloadItemImpl::OpenDownload() {
  if (record_.state != COMPLETE) {
    return;
  }
  record_.opened = true;
  NotifyOpened();
  NotifyUpdated();
}

void DownloadItemImpl::ValidateDangerousDownload() {
  if (record_.state != IN_PROGRESS || !IsDangerous()) {
    return;
  }
  record_.danger_type = DOWNLOAD_DANGER_TYPE_USER_VALIDATED;
  NotifyUpdated();
  // If the bytes finished while the verdict was pending, the earlier MaybeComplete returned
  // without effect, so it is called again. If they are still arriving, this does nothing and
  // OnTransferDone completes the item later.
  MaybeComplete();
}

void DownloadItemImpl::StartTransfer() {
  // Callbacks bound below carry this number; those of earlier transfers no longer match and are
  // ignored.
  ++generation_;
  transfer_start_time_ = base::TimeTicks::Now();
  transfer_start_bytes_ = record_.received_bytes;
  const int generation = generation_;

  // Every byte arrived before and only the last step failed: finish it.
  if (all_data_saved_ && !record_.target_path.empty()) {
    // Interrupt keeps all_data_saved_ for a resumable download whose finalizing failed, which
    // leads here. The size is compared first because the file may have changed or vanished since.
    file_runner()->PostTaskAndReplyWithResult(
        FROM_HERE,
        base::BindOnce(&PartialFileIsComplete, record_.full_path,
                       record_.received_bytes),
        base::BindOnce(
            [](base::WeakPtr<DownloadItemImpl> self, int generation,
               bool complete) {
              if (!self || generation != self->generation_) {
                return;
              }
              if (complete) {
                self->MaybeComplete();
                return;
              }
              // Clearing the flag sends the second call down the network path, so it cannot come
              // back to this check.
              self->all_data_saved_ = false;
              self->StartTransfer();
            },
            weak_factory_.GetWeakPtr(), generation));
    return;
  }

  TransferRequest request;
  request.directory = directory_;
  // An empty target means no response was accepted yet, so the request begins at the original URL.
  // Later ones go straight to the last URL of the redirect chain.
  if (record_.target_path.empty()) {
    request.url = record_.url_chain.front();
  } else {
    request.url = record_.url_chain.back();
    request.target = record_.target_path;
    const std::string& validator =
        record_.etag.empty() ? record_.last_modified : record_.etag;
    // The offset is sent only with a validator; otherwise old and new bytes of a changed file
    // could be joined.
    if (!validator.empty()) {
      request.offset = record_.received_bytes;
      request.validator = validator;
    }
  }
  DownloadTransfer::Client client;
  client.on_response = base::BindRepeating(
      &DownloadItemImpl::OnResponse, weak_factory_.GetWeakPtr(), generation);
  client.on_progress = base::BindRepeating(
      &DownloadItemImpl::OnProgress, weak_factory_.GetWeakPtr(), generation);
  client.on_done = base::BindOnce(&DownloadItemImpl::OnTransferDone,
                                  weak_factory_.GetWeakPtr(), generation);
  transfer_ =
      DownloadTransfer::Start(request, std::move(client), file_runner(),
                              base::SequencedTaskRunner::GetCurrentDefault());
}

void DownloadItemImpl::StopTransfer() {
  if (transfer_) {
    transfer_->Stop(/*discard=*/false);
    transfer_ = nullptr;
  }
}

void DownloadItemImpl::OnResponse(int generation,
                                  const TransferResponse& response) {
  // Binding to a weak pointer covers a destroyed item; this covers a restarted, cancelled or
  // finished one.
  if (generation != generation_ || record_.state != IN_PROGRESS) {
    return;
  }
  const bool fresh = record_.target_path.empty();
  record_.target_path = response.target;
  record_.full_path = response.partial;
  // A resumed request starts at the last URL, so its chain would lose the earlier redirects.
  if (fresh) {
    record_.url_chain = response.url_chain;
  }
  record_.etag = response.etag;
  record_.last_modified = response.last_modified;
  record_.mime_type = response.mime_type;
  record_.total_bytes = response.total;
  // The response decides where the bytes continue. If 4,000 were saved but its offset is 0, the
  // count and the speed baseline both fall back to 0.
  record_.received_bytes = response.offset;
  transfer_start_bytes_ = response.offset;
  // Asked only while the type is still NOT_DANGEROUS, so a resume does not overwrite the user's
  // validation.
  if (record_.danger_type == DOWNLOAD_DANGER_TYPE_NOT_DANGEROUS && delegate_) {
    record_.danger_type = delegate_->DangerTypeForTarget(response.target);
  }
  NotifyUpdated();
}

void DownloadItemImpl::OnProgress(int generation, int64_t received) {
  if (generation != generation_ || record_.state != IN_PROGRESS ||
      received == record_.received_bytes) {
    return;
  }
  record_.received_bytes = received;
  NotifyUpdated();
}

void DownloadItemImpl::OnTransferDone(int generation,
                                      const TransferResult& result) {
  if (generation != generation_ || record_.state != IN_PROGRESS) {
    return;
  }
  const bool changed = record_.received_bytes != result.received;
  record_.received_bytes = result.received;
  // A stop is not a failure: the state stays as it is and only the final byte count is taken over.
  if (result.stopped) {
    if (changed) {
      NotifyUpdated();
    }
    return;
  }
  transfer_ = nullptr;
  if (result.reason != DOWNLOAD_INTERRUPT_REASON_NONE) {
    Interrupt(result.reason);
    return;
  }
  all_data_saved_ = true;
  // A response without a known length leaves the total at 0 or below; after 7,000 received bytes
  // it becomes 7,000.
  if (record_.total_bytes <= 0) {
    record_.total_bytes = record_.received_bytes;
  }
  NotifyUpdated();
  MaybeComplete();
}

void DownloadItemImpl::MaybeComplete() {
  // Several paths lead here, and finalizing_ keeps a second one from posting the rename again
  // while the first is under way.
  if (!all_data_saved_ || record_.state != IN_PROGRESS || finalizing_ ||
      IsDangerous()) {
    return;
  }
  finalizing_ = true;
  file_runner()->PostTaskAndReplyWithResult(
      FROM_HERE,
      base::BindOnce(&DownloadTransfer::FinalizeTarget, record_.full_path,
                     record_.target_path),
      base::BindOnce(&DownloadItemImpl::OnFinalized,
                     weak_factory_.GetWeakPtr()));
}

void DownloadItemImpl::OnFinalized(const base::FilePath& final_path) {
  finalizing_ = false;
  // This reply carries no generation, so the state alone tells whether the item was cancelled
  // meanwhile.
  if (record_.state != IN_PROGRESS) {
    return;
  }
  if (final_path.empty()) {
    Interrupt(DOWNLOAD_INTERRUPT_REASON_FILE_FAILED);
    return;
  }
  // The final path may differ from the one asked for. Making both paths equal also keeps
  // DiscardPartialFile from touching the finished file.
  record_.target_path = final_path;
  record_.full_path = final_path;
  record_.state = COMPLETE;
  record_.end_time = base::Time::Now();
  all_data_saved_ = false;
  NotifyUpdated();
}

void DownloadItemImpl::Interrupt(DownloadInterruptReason reason) {
  // CanResume below reads the state, so INTERRUPTED has to be in place before it is called.
  record_.state = INTERRUPTED;
  record_.reason = reason;
  record_.end_time = base::Time::Now();
  paused_ = false;
  if (!CanResume()) {
    // Without a validator the bytes cannot be continued.
    DiscardPartialFile();
    all_data_saved_ = false;
  }
  NotifyUpdated();
}

void DownloadItemImpl::DiscardPartialFile() {
  if (record_.full_path.empty() || record_.full_path == record_.target_path) {
    return;
  }
  // Posted to the same sequence as the other file steps, so it runs after those already queued.
  file_runner()->PostTask(
      FROM_HERE, base::BindOnce(&DownloadTransfer::DiscardPartial,
                                record_.full_path, record_.target_path));
}

}  // namespace download

/*
 * Implements the parts of a download item that do not depend on how it is fetched: observer
 * notification and answers computed from the virtual getters of the subclass. Changes go to the
 * observers first and then to the owner, which may be unset.
 */
#include "components/download/public/common/download_item.h"

#include <algorithm>
#include <limits>

namespace download {

namespace {
const GURL& EmptyUrl() {
  // Never deleted, so references handed out by the URL getters stay valid even during shutdown.
  static const GURL* const empty = new GURL();
  return *empty;
}
}  // namespace

DownloadItem::DownloadItem() = default;

// The subclass part is already destroyed here, so observers may use the pointer to identify the
// item but must not call its pure virtual getters.
DownloadItem::~DownloadItem() {
  for (Observer& observer : observers_) {
    observer.OnDownloadDestroyed(this);
  }
}

void DownloadItem::AddObserver(Observer* observer) {
  observers_.AddObserver(observer);
}

void DownloadItem::RemoveObserver(Observer* observer) {
  observers_.RemoveObserver(observer);
}

void DownloadItem::OnDownloadedFileRemoved() {
  if (file_externally_removed_) {
    return;
  }
  file_externally_removed_ = true;
  NotifyUpdated();
}

bool DownloadItem::IsDone() const {
  switch (GetState()) {
    case IN_PROGRESS:
      return false;
    // An interrupted download that can still resume does not count as done.
    case INTERRUPTED:
      return !CanResume();
    case COMPLETE:
    case CANCELLED:
      return true;
  }
  return true;
}

const GURL& DownloadItem::GetURL() const {
  const std::vector<GURL>& chain = GetUrlChain();
  return chain.empty() ? EmptyUrl() : chain.back();
}

const GURL& DownloadItem::GetOriginalUrl() const {
  const std::vector<GURL>& chain = GetUrlChain();
  return chain.empty() ? EmptyUrl() : chain.front();
}

base::FilePath DownloadItem::GetFileNameToReportUser() const {
  const base::FilePath& target = GetTargetFilePath();
  return target.empty() ? base::FilePath() : target.BaseName();
}

int DownloadItem::PercentComplete() const {
  const int64_t total = GetTotalBytes();
  if (total <= 0) {
    return -1;
  }
  // Clamping keeps the result within 0 to 100 even if more bytes arrived than announced. For
  // example, 50 of 200 bytes gives 25.
  const int64_t received = std::clamp<int64_t>(GetReceivedBytes(), 0, total);
  // Exact below 2^56 bytes; beyond, whole hundredths of the total.
  if (total <= std::numeric_limits<int64_t>::max() / 100) {
    return static_cast<int>(received * 100 / total);
  }
  return static_cast<int>(received / (total / 100));
}

bool DownloadItem::TimeRemaining(base::TimeDelta* remaining) const {
  const int64_t speed = CurrentSpeed();
  const int64_t total = GetTotalBytes();
  if (speed <= 0 || total <= 0 || GetState() != IN_PROGRESS || IsPaused()) {
    return false;
  }
  // With 1000 bytes in total, 400 received and a speed of 250, the estimate is 600 / 250, rounded
  // down to 2 seconds.
  const int64_t left = total - GetReceivedBytes();
  *remaining = base::Seconds(left > 0 ? left / speed : 0);
  return true;
}

bool DownloadItem::IsDangerous() const {
  return GetDangerType() == DOWNLOAD_DANGER_TYPE_DANGEROUS_FILE;
}

void DownloadItem::Remove() {
  // Observers are told while the item still exists; the owner then destroys it, so nothing may
  // touch the item after RemoveDownload.
  NotifyRemoved();
  if (owner_) {
    owner_->RemoveDownload(this);
  }
}

void DownloadItem::NotifyUpdated() {
  for (Observer& observer : observers_) {
    observer.OnDownloadUpdated(this);
  }
  if (owner_) {
    owner_->OnDownloadChanged(this);
  }
}

void DownloadItem::NotifyOpened() {
  for (Observer& observer : observers_) {
    observer.OnDownloadOpened(this);
  }
}

void DownloadItem::NotifyRemoved() {
  for (Observer& observer : observers_) {
    observer.OnDownloadRemoved(this);
  }
}

}  // namespace download

/*
 * Mirrors a profile's download manager into the history database and refills the manager from it
 * at startup. The constructor begins an asynchronous read; OnLoaded turns the rows into items and
 * then tells the manager that it is initialized. From there each notifier event ends in Store,
 * which writes a row only if it differs from the last one written, or in a removal. The history
 * service may go away before this object does, so history_ is cleared at that moment and tested
 * before later use.
 */
#include "chrome/browser/download/download_history.h"

#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "chrome/browser/history/history_service_factory.h"
#include "chrome/browser/profiles/profile.h"
#include "components/download/internal/common/download_item_impl.h"
#include "components/history/core/browser/history_service.h"
#include "content/public/browser/download_item_utils.h"
#include "content/public/browser/download_manager.h"

namespace {

// Only the address matters: it is the key of the profile's user data, so the value is never read.
const int kDownloadHistoryKey = 0;

// The inverse of RowFromItem, except for the danger type. The integer casts check nothing, so the
// row must already hold valid enumerator values.
download::DownloadItemImpl::Record RecordFromRow(
    const history::DownloadRow& row) {
  download::DownloadItemImpl::Record record;
  record.id = row.id;
  record.guid = row.guid;
  record.url_chain = row.url_chain;
  record.target_path = row.target_path;
  record.full_path = row.current_path;
  record.mime_type = row.mime_type;
  record.etag = row.etag;
  record.last_modified = row.last_modified;
  record.received_bytes = row.received_bytes;
  record.total_bytes = row.total_bytes;
  record.state = static_cast<download::DownloadItem::DownloadState>(row.state);
  record.reason =
      static_cast<download::DownloadInterruptReason>(row.interrupt_reason);
  // Only two danger types survive a restart: a file still waiting for the user's answer and one
  // the user has accepted. Any other stored value comes back as NOT_DANGEROUS.
  record.danger_type =
      row.danger_type == download::DOWNLOAD_DANGER_TYPE_DANGEROUS_FILE ||
              row.danger_type == download::DOWNLOAD_DANGER_TYPE_USER_VALIDATED
          ? static_cast<download::DownloadDangerType>(row.danger_type)
          : download::DOWNLOAD_DANGER_TYPE_NOT_DANGEROUS;
  record.start_time = row.start_time;
  record.end_time = row.end_time;
  record.opened = row.opened;
  return record;
}

}  // namespace

// static
DownloadHistory* DownloadHistory::AttachToProfile(Profile* profile) {
  // Nothing done off the record may reach the history database, so such a profile gets no object
  // at all.
  if (!profile || profile->IsOffTheRecord()) {
    return nullptr;
  }
  if (DownloadHistory* history = FromProfile(profile)) {
    return history;
  }
  history::HistoryService* service = HistoryServiceFactory::GetForProfile(
      profile, ServiceAccessType::EXPLICIT_ACCESS);
  // Nothing has been attached yet at this point, so a later call can try again.
  if (!service) {
    return nullptr;
  }
  auto history =
      std::make_unique<DownloadHistory>(profile->GetDownloadManager(), service);
  DownloadHistory* raw = history.get();
  // The profile owns the object from here on; the raw pointer stays good only as long as the
  // profile's user data does.
  profile->SetUserData(&kDownloadHistoryKey, std::move(history));
  return raw;
}

// static
DownloadHistory* DownloadHistory::FromProfile(Profile* profile) {
  return profile ? static_cast<DownloadHistory*>(
                       profile->GetUserData(&kDownloadHistoryKey))
                 : nullptr;
}

DownloadHistory::DownloadHistory(content::DownloadManager* manager,
                                 history::HistoryService* history)
    : notifier_(manager, this), history_(history) {
  history_->AddObserver(this);
  // The reply comes later, possibly after this object is gone; the weak pointer then drops the
  // call.
  history_->QueryDownloads(
      base::BindOnce(&DownloadHistory::OnLoaded, weak_factory_.GetWeakPtr()));
}

DownloadHistory::~DownloadHistory() {
  // Null once the service has announced its own end, in which case the observer was already
  // removed.
  if (history_) {
    history_->RemoveObserver(this);
  }
}

// static
history::DownloadRow DownloadHistory::RowFromItem(
    const download::DownloadItem* item) {
  history::DownloadRow row;
  row.id = item->GetId();
  row.guid = item->GetGuid();
  row.current_path = item->GetFullPath();
  row.target_path = item->GetTargetFilePath();
  row.url_chain = item->GetUrlChain();
  row.mime_type = item->GetMimeType();
  row.etag = item->GetETag();
  row.last_modified = item->GetLastModifiedTime();
  row.received_bytes = item->GetReceivedBytes();
  row.total_bytes = item->GetTotalBytes();
  row.state = item->GetState();
  row.interrupt_reason = item->GetLastReason();
  row.danger_type = item->GetDangerType();
  row.start_time = item->GetStartTime();
  row.end_time = item->GetEndTime();
  row.opened = item->GetOpened();
  return row;
}

// Runs once, when the database read replies. By then the manager may already be gone or may hold
// downloads started in the meantime, and both cases are handled here.
void DownloadHistory::OnLoaded(std::vector<history::DownloadRow> rows) {
  content::DownloadManager* manager = notifier_.GetManager();
  loaded_ = true;
  if (!manager) {
    return;
  }
  for (const history::DownloadRow& row : rows) {
    if (manager->GetDownload(row.id)) {
      // An id this run already gave out: the kept row is older; it goes.
      continue;
    }
    // Adding an item can report it as created, which would lead straight into Store; the flag
    // makes that call return. It must be cleared again before the explicit Store below, or that
    // one would be skipped too.
    restoring_ = true;
    download::DownloadItem* item =
        manager->AddDownloadItem(std::make_unique<download::DownloadItemImpl>(
            manager, manager->GetDownloadDirectory(), RecordFromRow(row)));
    restoring_ = false;
    if (item) {
      // A running one came back interrupted: keep it so.
      Store(item);
    }
  }
  // Asked for again because adding items ran other code in between. The signal comes after the
  // loop, so whoever waits for it finds the kept downloads in place and loaded() true.
  if (content::DownloadManager* still = notifier_.GetManager()) {
    still->NotifyInitialized();
  }
}

// The single way into the database for new and changed items. Items without any URL are left out
// along with transient ones.
void DownloadHistory::Store(download::DownloadItem* item) {
  if (!history_ || restoring_ || item->IsTransient() ||
      item->GetUrlChain().empty()) {
    return;
  }
  history::DownloadRow row = RowFromItem(item);
  // Updates arrive far more often than kept fields change. After a restart the map is empty, so
  // each restored item is written once even if its row is the same as before.
  auto it = stored_.find(row.id);
  if (it != stored_.end() && it->second == row) {
    return;
  }
  // Must come before the next line, which moves the row's contents into the map.
  history_->StoreDownload(row);
  stored_[row.id] = std::move(row);
}

void DownloadHistory::OnDownloadCreated(content::DownloadManager* manager,
                                        download::DownloadItem* item) {
  Store(item);
}

void DownloadHistory::OnDownloadUpdated(content::DownloadManager* manager,
                                        download::DownloadItem* item) {
  Store(item);
}

void DownloadHistory::OnDownloadOpened(content::DownloadManager* manager,
                                       download::DownloadItem* item) {
  Store(item);
}

void DownloadHistory::OnDownloadRemoved(content::DownloadManager* manager,
                                        download::DownloadItem* item) {
  // Forgetting the row keeps the map in step with the database: if the id were stored again, it
  // would count as new and be written.
  stored_.erase(item->GetId());
  if (history_) {
    history_->RemoveDownloads({item->GetId()});
  }
}

void DownloadHistory::HistoryServiceBeingDeleted(
    history::HistoryService* service) {
  service->RemoveObserver(this);
  // From now on Store and OnDownloadRemoved leave the database alone, and the destructor does not
  // touch the dead service.
  history_ = nullptr;
}

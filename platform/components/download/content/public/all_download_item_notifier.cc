/*
 * Registers with the manager and with each of its items, then forwards their notices with the
 * manager added. The set of observed items keeps registration and removal in pairs, and
 * StopObserving() undoes both kinds.
 */
#include "components/download/content/public/all_download_item_notifier.h"

#include <vector>

namespace download {

AllDownloadItemNotifier::AllDownloadItemNotifier(
    content::DownloadManager* manager,
    Observer* observer)
    : manager_(manager), observer_(observer) {
  // Without a manager the notifier stays idle.
  if (!manager_) {
    return;
  }
  // Later items arrive through OnDownloadCreated; those that already exist are picked up below.
  manager_->AddObserver(this);
  content::DownloadManager::DownloadVector items;
  manager_->GetAllDownloads(&items);
  for (DownloadItem* item : items) {
    item->AddObserver(this);
    observing_.insert(item);
  }
}

AllDownloadItemNotifier::~AllDownloadItemNotifier() {
  StopObserving();
}

void AllDownloadItemNotifier::StopObserving() {
  for (DownloadItem* item : observing_) {
    item->RemoveObserver(this);
  }
  observing_.clear();
  if (manager_) {
    manager_->RemoveObserver(this);
    manager_ = nullptr;
  }
}

void AllDownloadItemNotifier::OnDownloadCreated(
    content::DownloadManager* manager,
    DownloadItem* item) {
  // Registers only if the item is new to the set, so none is observed twice.
  if (observing_.insert(item).second) {
    item->AddObserver(this);
  }
  observer_->OnDownloadCreated(manager, item);
}

void AllDownloadItemNotifier::OnManagerInitialized() {
  observer_->OnManagerInitialized(manager_);
}

void AllDownloadItemNotifier::ManagerGoingDown(
    content::DownloadManager* manager) {
  // Clears manager_, so the notice below passes the parameter instead.
  StopObserving();
  observer_->OnManagerGoingDown(manager);
}

void AllDownloadItemNotifier::OnDownloadUpdated(DownloadItem* item) {
  if (manager_) {
    observer_->OnDownloadUpdated(manager_, item);
  }
}

void AllDownloadItemNotifier::OnDownloadOpened(DownloadItem* item) {
  if (manager_) {
    observer_->OnDownloadOpened(manager_, item);
  }
}

void AllDownloadItemNotifier::OnDownloadRemoved(DownloadItem* item) {
  if (manager_) {
    observer_->OnDownloadRemoved(manager_, item);
  }
}

void AllDownloadItemNotifier::OnDownloadDestroyed(DownloadItem* item) {
  // Erased here so that StopObserving() does not touch a destroyed item.
  if (observing_.erase(item)) {
    item->RemoveObserver(this);
  }
}

}  // namespace download

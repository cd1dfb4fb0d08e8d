// Observes a download manager and every one of its items, and passes both
// kinds of notice to one observer with the manager. Once the manager goes
// down, the notifier forgets it: GetManager() returns null.
#ifndef COMPONENTS_DOWNLOAD_CONTENT_PUBLIC_ALL_DOWNLOAD_ITEM_NOTIFIER_H_
#define COMPONENTS_DOWNLOAD_CONTENT_PUBLIC_ALL_DOWNLOAD_ITEM_NOTIFIER_H_

#include <set>

#include "components/download/public/common/download_item.h"
#include "content/public/browser/download_manager.h"

namespace download {

// Both observer roles are tied to this object's lifetime: the constructor registers and the
// destructor removes whatever is still registered. After the manager has gone down there is
// nothing left to remove.
class AllDownloadItemNotifier : public content::DownloadManager::Observer,
                                public DownloadItem::Observer {
 public:
  // Every method has an empty body, so an implementer overrides just the notices it needs.
  class Observer {
   public:
    virtual void OnManagerInitialized(content::DownloadManager* manager) {}
    virtual void OnManagerGoingDown(content::DownloadManager* manager) {}
    virtual void OnDownloadCreated(content::DownloadManager* manager,
                                   DownloadItem* item) {}
    virtual void OnDownloadUpdated(content::DownloadManager* manager,
                                   DownloadItem* item) {}
    virtual void OnDownloadOpened(content::DownloadManager* manager,
                                  DownloadItem* item) {}
    virtual void OnDownloadRemoved(content::DownloadManager* manager,
                                   DownloadItem* item) {}

   protected:
    // Protected, so an observer cannot be deleted through this interface; the notifier does not
    // own it.
    virtual ~Observer() = default;
  };

  // The manager may be null, but the observer is called without a check and must outlive the
  // notices. Items that already exist are observed without an OnDownloadCreated call for them.
  AllDownloadItemNotifier(content::DownloadManager* manager,
                          Observer* observer);
  // A copy would hold the same set of items without being registered with them.
  AllDownloadItemNotifier(const AllDownloadItemNotifier&) = delete;
  AllDownloadItemNotifier& operator=(const AllDownloadItemNotifier&) = delete;
  ~AllDownloadItemNotifier() override;

  // Null once the manager went down.
  content::DownloadManager* GetManager() const { return manager_; }

 private:
  // Harmless to repeat, since it empties the set and clears manager_; it runs when the manager
  // goes down and again on destruction.
  void StopObserving();

  // content::DownloadManager::Observer:
  void OnDownloadCreated(content::DownloadManager* manager,
                         DownloadItem* item) override;
  void OnManagerInitialized() override;
  void ManagerGoingDown(content::DownloadManager* manager) override;

  // DownloadItem::Observer:
  void OnDownloadUpdated(DownloadItem* item) override;
  void OnDownloadOpened(DownloadItem* item) override;
  void OnDownloadRemoved(DownloadItem* item) override;
  void OnDownloadDestroyed(DownloadItem* item) override;

  // Not owned. Item notices are dropped while it is null.
  content::DownloadManager* manager_;
  Observer* const observer_;
  // The items this object is registered with, not owned; each leaves the set when it is destroyed.
  std::set<DownloadItem*> observing_;
};

}  // namespace download

#endif  // COMPONENTS_DOWNLOAD_CONTENT_PUBLIC_ALL_DOWNLOAD_ITEM_NOTIFIER_H_

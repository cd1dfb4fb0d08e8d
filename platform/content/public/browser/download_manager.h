// The downloads of one browser context: it starts them (DownloadUrl), owns
// their items, tells observers of new ones and counts the ones that hold
// the browser back from quitting. Items carry their context and starting
// tab (content::DownloadItemUtils).
#ifndef CONTENT_PUBLIC_BROWSER_DOWNLOAD_MANAGER_H_
#define CONTENT_PUBLIC_BROWSER_DOWNLOAD_MANAGER_H_

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "base/supports_user_data.h"
#include "components/download/internal/common/download_item_impl.h"
#include "components/download/public/common/download_item.h"
#include "components/download/public/common/download_url_parameters.h"
#include "url/gurl.h"

namespace content {

class BrowserContext;

class DownloadManager : public base::SupportsUserData::Data,
                        public download::DownloadItem::Owner,
                        public download::DownloadItemImpl::Delegate {
 public:
  using DownloadVector = std::vector<download::DownloadItem*>;

  class Observer : public base::CheckedObserver {
   public:
    virtual void OnDownloadCreated(DownloadManager* manager,
                                   download::DownloadItem* item) {}
    virtual void OnManagerInitialized() {}
    // The manager is about to destroy its items and itself.
    virtual void ManagerGoingDown(DownloadManager* manager) {}

   protected:
    ~Observer() override = default;
  };

  // |context|'s manager, made on first use.
  static DownloadManager* GetForBrowserContext(BrowserContext* context);
  // Null when |context| has none yet.
  static DownloadManager* GetForBrowserContextIfExists(BrowserContext* context);

  explicit DownloadManager(BrowserContext* context = nullptr);
  ~DownloadManager() override;

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

  BrowserContext* browser_context() const { return context_; }
  // Where new downloads' files go: the folder set here, else the one the
  // context's download delegate gives, else "<context folder>/Downloads".
  base::FilePath GetDownloadDirectory() const;
  void SetDownloadDirectory(const base::FilePath& directory);

  // Starts a download of the parameters' address; observers hear of its
  // item once it exists.
  void DownloadUrl(std::unique_ptr<download::DownloadUrlParameters> params);
  void GetAllDownloads(DownloadVector* downloads) const;
  download::DownloadItem* GetDownload(uint32_t id) const;
  // Null when no item has `guid`.
  download::DownloadItem* GetDownloadByGuid(const std::string& guid) const;
  // Looks on the file system (off this sequence) whether the files of the
  // complete downloads still exist; an item whose file is gone is marked
  // removed and tells its observers.
  void CheckForHistoryFilesRemoval();

  // Takes an item made elsewhere (a download read back from the history,
  // or a test's own item) and tells observers of it.
  download::DownloadItem* AddDownloadItem(
      std::unique_ptr<download::DownloadItem> item);
  // The id the next download gets.
  uint32_t GetNextId();
  // The kept downloads are all back (the history calls it once).
  void NotifyInitialized();
  bool IsInitialized() const { return initialized_; }

  // Tells observers the manager goes down, cancels what still runs and
  // destroys every item. Later calls do nothing.
  void Shutdown();

  // A download whose bytes its caller brings: started, then finished or
  // cancelled by the caller. A transient one (saved for the page's own use)
  // never holds the browser back from quitting. Returns its id.
  uint32_t StartDownload(const GURL& url, bool transient = false);
  // A download that is not running any more is left as it is.
  void CompleteDownload(uint32_t id);
  void CancelDownload(uint32_t id);

  int InProgressCount() const;
  // The running downloads that would be lost if the browser quit now.
  int BlockingShutdownCount() const;

  // download::DownloadItem::Owner:
  void RemoveDownload(download::DownloadItem* download) override;
  // download::DownloadItemImpl::Delegate: files that can run code on the
  // computer wait for the user's review.
  download::DownloadDangerType DangerTypeForTarget(
      const base::FilePath& target) override;

 private:
  download::DownloadItemImpl* CreateItem(const GURL& url,
                                         download::DownloadSource source,
                                         bool transient);

  BrowserContext* const context_;
  base::FilePath download_directory_;
  std::map<uint32_t, std::unique_ptr<download::DownloadItem>> downloads_;
  base::ObserverList<Observer> observers_;
  uint32_t next_id_ = 1;
  bool shut_down_ = false;
  bool initialized_ = false;
  base::WeakPtrFactory<DownloadManager> weak_factory_{this};
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_DOWNLOAD_MANAGER_H_

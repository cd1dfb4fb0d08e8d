// Keeps a profile's downloads in its history database and brings the kept
// ones back into the download manager when the profile loads. A download
// that was still running when the last run ended comes back interrupted
// with reason CRASH, its partial file left for resuming. Transient
// downloads are never kept.
#ifndef CHROME_BROWSER_DOWNLOAD_DOWNLOAD_HISTORY_H_
#define CHROME_BROWSER_DOWNLOAD_DOWNLOAD_HISTORY_H_

#include <cstdint>
#include <map>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "base/supports_user_data.h"
#include "components/download/content/public/all_download_item_notifier.h"
#include "components/history/core/browser/history_service_observer.h"
#include "components/history/core/browser/history_types.h"

class Profile;

namespace history {
class HistoryService;
}

class DownloadHistory : public base::SupportsUserData::Data,
                        public download::AllDownloadItemNotifier::Observer,
                        public history::HistoryServiceObserver {
 public:
  // Made once for a regular profile (null for an off-the-record one); it
  // starts reading the kept downloads at once.
  static DownloadHistory* AttachToProfile(Profile* profile);
  static DownloadHistory* FromProfile(Profile* profile);

  DownloadHistory(content::DownloadManager* manager,
                  history::HistoryService* history);
  DownloadHistory(const DownloadHistory&) = delete;
  DownloadHistory& operator=(const DownloadHistory&) = delete;
  ~DownloadHistory() override;

  // The kept downloads are back in the manager.
  bool loaded() const { return loaded_; }

  static history::DownloadRow RowFromItem(const download::DownloadItem* item);

 private:
  void OnLoaded(std::vector<history::DownloadRow> rows);
  void Store(download::DownloadItem* item);

  // download::AllDownloadItemNotifier::Observer:
  void OnDownloadCreated(content::DownloadManager* manager,
                         download::DownloadItem* item) override;
  void OnDownloadUpdated(content::DownloadManager* manager,
                         download::DownloadItem* item) override;
  void OnDownloadOpened(content::DownloadManager* manager,
                        download::DownloadItem* item) override;
  void OnDownloadRemoved(content::DownloadManager* manager,
                         download::DownloadItem* item) override;
  // history::HistoryServiceObserver:
  void HistoryServiceBeingDeleted(history::HistoryService* service) override;

  download::AllDownloadItemNotifier notifier_;
  history::HistoryService* history_;
  bool loaded_ = false;
  // Items being brought back: not written again while they are added.
  bool restoring_ = false;
  // What was last written per id, so that unchanged updates write nothing.
  std::map<uint32_t, history::DownloadRow> stored_;
  base::WeakPtrFactory<DownloadHistory> weak_factory_{this};
};

#endif  // CHROME_BROWSER_DOWNLOAD_DOWNLOAD_HISTORY_H_

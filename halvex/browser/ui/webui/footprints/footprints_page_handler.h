// The footprints page's handler: the profile's visits of the last 90 days
// (every visit a row), its downloads of the same time and the tabs closed
// since midnight, pushed as one snapshot at most every 250 ms after a
// change; and what the page does with them: deleting and hiding visits,
// keeping sites out of history, download commands, reopening tabs and
// saving an export file where the user chooses.
#ifndef HALVEX_BROWSER_UI_WEBUI_FOOTPRINTS_FOOTPRINTS_PAGE_HANDLER_H_
#define HALVEX_BROWSER_UI_WEBUI_FOOTPRINTS_FOOTPRINTS_PAGE_HANDLER_H_

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/scoped_observation.h"
#include "base/task/cancelable_task_tracker.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "components/download/content/public/all_download_item_notifier.h"
#include "components/history/core/browser/history_service.h"
#include "components/history/core/browser/history_service_observer.h"
#include "components/history/core/browser/history_types.h"
#include "components/prefs/pref_change_registrar.h"
#include "components/sessions/core/tab_restore_service.h"
#include "components/sessions/core/tab_restore_service_observer.h"
#include "halvex/browser/ui/webui/footprints/footprints.mojom.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/pending_remote.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "ui/base/page_transition_types.h"
#include "ui/shell_dialogs/select_file_dialog.h"
#include "url/gurl.h"

class Browser;
class PrefService;
class Profile;

namespace content {
class WebContents;
}

namespace halvex {

class FootprintsPageHandler
    : public footprints::mojom::PageHandler,
      public history::HistoryServiceObserver,
      public download::AllDownloadItemNotifier::Observer,
      public sessions::TabRestoreServiceObserver,
      public ui::SelectFileDialog::Listener {
 public:
  // How far back visits and downloads are listed.
  static constexpr base::TimeDelta kMaxAge = base::Days(90);
  // The delay of a push after the first change of a window.
  static constexpr base::TimeDelta kPushDelay = base::Milliseconds(250);
  // The most closed tabs listed.
  static constexpr size_t kMaxClosedTabs = 25;

  // `profile` and `web_contents` (the page's tab) outlive the handler.
  FootprintsPageHandler(
      Profile* profile,
      content::WebContents* web_contents,
      mojo::PendingRemote<footprints::mojom::Page> page,
      mojo::PendingReceiver<footprints::mojom::PageHandler> receiver);
  FootprintsPageHandler(const FootprintsPageHandler&) = delete;
  FootprintsPageHandler& operator=(const FootprintsPageHandler&) = delete;
  ~FootprintsPageHandler() override;

  // footprints::mojom::PageHandler:
  void GetSnapshot(GetSnapshotCallback callback) override;
  void Delete(std::vector<std::string> ids) override;
  void RemoveDownloads(std::vector<std::string> guids,
                       bool trash_files) override;
  void DeleteRange(double begin, double end, bool trash_files) override;
  void SetHidden(std::vector<std::string> ids, bool hidden) override;
  void SetExcluded(std::vector<std::string> sites, bool excluded) override;
  void SaveExport(const std::string& file_name,
                  const std::string& content,
                  SaveExportCallback callback) override;
  void Open(const GURL& url) override;
  void RestoreTab(int32_t entry_id) override;
  void DownloadAction(const std::string& guid,
                      footprints::mojom::DownloadCommand action) override;
  void TrashDownloadFile(const std::string& guid) override;

  // history::HistoryServiceObserver:
  void OnURLVisited(history::HistoryService* history_service,
                    const history::URLRow& url_row,
                    const history::VisitRow& new_visit) override;
  void OnURLsModified(history::HistoryService* history_service,
                      const history::URLRows& changed_urls) override;
  void OnHistoryDeletions(history::HistoryService* history_service,
                          const history::DeletionInfo& deletion_info) override;
  void HistoryServiceBeingDeleted(
      history::HistoryService* history_service) override;

  // download::AllDownloadItemNotifier::Observer:
  void OnDownloadCreated(content::DownloadManager* manager,
                         download::DownloadItem* item) override;
  void OnDownloadUpdated(content::DownloadManager* manager,
                         download::DownloadItem* item) override;
  void OnDownloadRemoved(content::DownloadManager* manager,
                         download::DownloadItem* item) override;

  // sessions::TabRestoreServiceObserver:
  void TabRestoreServiceChanged(sessions::TabRestoreService* service) override;
  void TabRestoreServiceDestroyed(
      sessions::TabRestoreService* service) override;

  // ui::SelectFileDialog::Listener:
  void FileSelected(const base::FilePath& path, int index) override;
  void FileSelectionCanceled() override;

  // How a visit was reached: the forward-back qualifier first, then the
  // address-bar qualifier, then the core type.
  static footprints::mojom::VisitKind VisitKindFor(
      ui::PageTransition transition);
  // A page time (ms since the Unix epoch) as the platform's time: NaN is
  // no time at all; the infinities are the extreme times; other values
  // saturate.
  static std::optional<base::Time> FromPageTime(double ms);
  // The local midnight that starts the day of `now` (01:00 when midnight
  // does not exist that day).
  static base::Time LocalMidnight(base::Time now);

  footprints::mojom::SnapshotPtr BuildSnapshot() const;
  std::vector<footprints::mojom::DownloadPtr> BuildDownloads() const;
  std::vector<footprints::mojom::ClosedTabPtr> BuildClosedTabs() const;

  // For tests.
  bool reloading() const { return reloading_; }
  bool has_export_dialog() const { return export_dialog_ != nullptr; }
  size_t queries_started() const { return queries_started_; }

 private:
  struct IndexEntry {
    GURL url;
    base::Time time;
  };

  history::HistoryService* History() const;
  content::DownloadManager* Downloads() const;
  PrefService* Prefs() const;
  // The browser window whose tabs hold the page, or null.
  Browser* HoldingBrowser() const;

  void ReloadVisits();
  void QueryVisits(base::OnceClosure done);
  void OnVisitsLoaded(base::OnceClosure done,
                      std::vector<history::AnnotatedVisit> results);
  void OnVisitsReloaded();
  void ScheduleChanged();
  void PushSnapshot();
  void UpdateOrphans(const std::set<std::string>& deleted);
  void Trash(std::vector<base::FilePath> paths);
  void OnTrashed();
  // The page's profile's favorites and open tabs' addresses.
  std::set<GURL> CollectFavoriteUrls() const;
  std::set<GURL> CollectOpenUrls() const;

  Profile* const profile_;
  content::WebContents* const web_contents_;
  mojo::Remote<footprints::mojom::Page> page_;
  mojo::Receiver<footprints::mojom::PageHandler> receiver_;
  std::vector<footprints::mojom::VisitPtr> visits_;
  std::map<std::string, IndexEntry> visit_index_;
  bool reloading_ = false;
  bool reload_again_ = false;
  size_t queries_started_ = 0;
  base::OneShotTimer push_timer_;
  base::CancelableTaskTracker task_tracker_;
  scoped_refptr<ui::SelectFileDialog> export_dialog_;
  std::string export_content_;
  SaveExportCallback export_reply_;
  PrefChangeRegistrar pref_registrar_;
  std::unique_ptr<download::AllDownloadItemNotifier> download_notifier_;
  history::HistoryService* history_ = nullptr;
  base::ScopedObservation<history::HistoryService,
                          history::HistoryServiceObserver>
      history_observation_{this};
  sessions::TabRestoreService* tab_restore_service_ = nullptr;
  base::WeakPtrFactory<FootprintsPageHandler> weak_factory_{this};
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_FOOTPRINTS_FOOTPRINTS_PAGE_HANDLER_H_

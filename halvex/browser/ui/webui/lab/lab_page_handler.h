// The lab page's handler: a few facts about the build and the profile, a
// summary of the library pushed on every library change, and the most
// recent visits of the profile's history, pushed after every history
// change once the page has asked for some.
#ifndef HALVEX_BROWSER_UI_WEBUI_LAB_LAB_PAGE_HANDLER_H_
#define HALVEX_BROWSER_UI_WEBUI_LAB_LAB_PAGE_HANDLER_H_

#include <cstdint>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/scoped_observation.h"
#include "base/task/cancelable_task_tracker.h"
#include "base/time/time.h"
#include "components/history/core/browser/history_service.h"
#include "components/history/core/browser/history_service_observer.h"
#include "components/history/core/browser/history_types.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/library/scoped_library_observation.h"
#include "halvex/browser/ui/webui/lab/lab.mojom.h"
#include "halvex/browser/ui/webui/shell_page_time.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/pending_remote.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace halvex {

class LabPageHandler : public lab::mojom::PageHandler,
                       public LibraryModel::Observer,
                       public history::HistoryServiceObserver {
 public:
  // The most visits ever asked for or pushed.
  static constexpr int32_t kMaxRecentVisits = 50;
  // The platform version the product builds on.
  static constexpr char kChromiumVersion[] = "156.0.8078.114";

  // `history` may be null (a profile without history); `library` is the
  // library model the page shows. Both outlive the handler or, for
  // history, say when they go.
  LabPageHandler(const base::FilePath& profile_dir,
                 history::HistoryService* history,
                 LibraryModel* library,
                 mojo::PendingRemote<lab::mojom::Page> page,
                 mojo::PendingReceiver<lab::mojom::PageHandler> receiver);
  LabPageHandler(const LabPageHandler&) = delete;
  LabPageHandler& operator=(const LabPageHandler&) = delete;
  ~LabPageHandler() override;

  // lab::mojom::PageHandler:
  void GetAbout(GetAboutCallback callback) override;
  void GetLibrary(GetLibraryCallback callback) override;
  void GetRecentVisits(int32_t count,
                       GetRecentVisitsCallback callback) override;
  void AddTestVisit() override;

  // LibraryModel::Observer:
  void OnLibraryChanged() override;

  // history::HistoryServiceObserver:
  void OnURLVisited(history::HistoryService* history_service,
                    const history::URLRow& url_row,
                    const history::VisitRow& new_visit) override;
  void OnHistoryDeletions(history::HistoryService* history_service,
                          const history::DeletionInfo& deletion_info) override;
  void HistoryServiceBeingDeleted(
      history::HistoryService* history_service) override;

  int32_t remembered_count() const { return remembered_count_; }

 private:
  using VisitsCallback =
      base::OnceCallback<void(std::vector<lab::mojom::VisitPtr>)>;

  lab::mojom::LibrarySummaryPtr BuildLibrarySummary() const;
  void QueryRecentVisits(VisitsCallback done);
  void RefreshVisits();
  void PushVisits(std::vector<lab::mojom::VisitPtr> visits);

  const base::FilePath profile_dir_;
  history::HistoryService* history_;
  LibraryModel* const library_;
  mojo::Remote<lab::mojom::Page> page_;
  mojo::Receiver<lab::mojom::PageHandler> receiver_;
  int32_t remembered_count_ = 0;
  int32_t test_visit_counter_ = 0;
  base::CancelableTaskTracker task_tracker_;
  ScopedLibraryObservation library_observation_;
  base::ScopedObservation<history::HistoryService,
                          history::HistoryServiceObserver>
      history_observation_{this};
  base::WeakPtrFactory<LabPageHandler> weak_factory_{this};
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_LAB_LAB_PAGE_HANDLER_H_

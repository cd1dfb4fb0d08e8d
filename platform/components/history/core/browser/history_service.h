// The browsing history of one profile: addresses with their titles, visit
// and typed counts, and their visits, kept in the SQLite file "History" of
// the profile's folder (or in memory). All database work runs on the
// history sequence; answers come back on the caller's sequence. A file that
// cannot be opened is logged and leaves the service empty, never failing
// its callers.
#ifndef COMPONENTS_HISTORY_CORE_BROWSER_HISTORY_SERVICE_H_
#define COMPONENTS_HISTORY_CORE_BROWSER_HISTORY_SERVICE_H_

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/task/cancelable_task_tracker.h"
#include "components/history/core/browser/history_types.h"
#include "url/gurl.h"

namespace base {
class SequencedTaskRunner;
}

namespace history {

class HistoryBackend;
class HistoryServiceObserver;

inline constexpr char kHistoryFilename[] = "History";

class HistoryService {
 public:
  // A history kept in memory only.
  HistoryService();
  // A history kept in `history_dir`/History.
  explicit HistoryService(const base::FilePath& history_dir);
  HistoryService(const HistoryService&) = delete;
  HistoryService& operator=(const HistoryService&) = delete;
  // Tells the observers, then closes the file on the history sequence.
  ~HistoryService();

  void AddObserver(HistoryServiceObserver* observer);
  void RemoveObserver(HistoryServiceObserver* observer);

  // Adds a visit of `args.url` at `args.time`, and of each address it was
  // redirected through; a non-empty `args.title` becomes the page's title.
  // The observers hear of the page's visit once it is kept.
  void AddPage(const HistoryAddPageArgs& args);
  void SetPageTitle(const GURL& url, const std::u16string& title);

  // The visits of `url`, oldest first.
  void QueryVisitsForURL(const GURL& url,
                         base::OnceCallback<void(std::vector<VisitRow>)> done);
  // Every visit, oldest first.
  void QueryAllVisits(base::OnceCallback<void(std::vector<VisitRow>)> done);
  // Up to `max_rows` addresses whose address or title holds every word of
  // `text` (ASCII case ignored), most typed, then most visited first.
  void QueryURLsMatching(const std::u16string& text,
                         size_t max_rows,
                         base::OnceCallback<void(URLRows)> done);

  // The addresses whose address or title holds every word of `text` (all
  // addresses for an empty text), each once with its latest visit, newest
  // first. Cancelled with `tracker`, or when the tracker goes: `done` then
  // never runs.
  using QueryHistoryCallback = base::OnceCallback<void(QueryResults)>;
  base::CancelableTaskTracker::TaskId QueryHistory(
      const std::u16string& text,
      const QueryOptions& options,
      QueryHistoryCallback done,
      base::CancelableTaskTracker* tracker);

  // The visible visits in the options' range (the last visit of each
  // redirect chain, main frame, keyword-generated ones left out), with
  // the referring and opener visits of each chain's first visit when
  // `compute_redirect_chain_start_properties`. Every visit counts as
  // unclustered here. Cancelled as QueryHistory is.
  using GetAnnotatedVisitsCallback =
      base::OnceCallback<void(std::vector<AnnotatedVisit>)>;
  base::CancelableTaskTracker::TaskId GetAnnotatedVisits(
      const QueryOptions& options,
      bool compute_redirect_chain_start_properties,
      bool get_unclustered_visits_only,
      GetAnnotatedVisitsCallback done,
      base::CancelableTaskTracker* tracker);

  // The last visit in [begin, end) (a null end is open) to an http or
  // https page of `host`, counting the visits of `kind`. Cancelled as
  // QueryHistory is.
  using GetLastVisitCallback = base::OnceCallback<void(HistoryLastVisitResult)>;
  base::CancelableTaskTracker::TaskId GetLastVisitToHost(
      const std::string& host,
      base::Time begin_time,
      base::Time end_time,
      LastVisitKind kind,
      GetLastVisitCallback done,
      base::CancelableTaskTracker* tracker);

  // Deletions; the observers hear of each once it is done.
  // The visits each expiry names; `done` runs after the observers heard,
  // unless `tracker` cancelled it.
  base::CancelableTaskTracker::TaskId ExpireHistory(
      const std::vector<ExpireHistoryArgs>& expire_list,
      base::OnceClosure done,
      base::CancelableTaskTracker* tracker);
  // The visits in [begin, end) (a null end is open) of `restrict_urls`, or
  // of every address when it is empty. Only the browser's own history is
  // kept here, so a non-empty `restrict_app_id` matches nothing.
  base::CancelableTaskTracker::TaskId ExpireHistoryBetween(
      const std::set<GURL>& restrict_urls,
      std::optional<std::string> restrict_app_id,
      base::Time begin_time,
      base::Time end_time,
      bool user_initiated,
      base::OnceClosure done,
      base::CancelableTaskTracker* tracker);
  void DeleteURLs(const std::vector<GURL>& urls);
  // Visits in [begin, end]; addresses left without visits go too.
  void DeleteHistoryBetween(base::Time begin, base::Time end);
  void DeleteAllHistory();
  // Expiry: visits before `time`.
  void ExpireHistoryBefore(base::Time time);

  // Downloads.
  void StoreDownload(const DownloadRow& row);
  void RemoveDownloads(const std::vector<uint32_t>& ids);
  void QueryDownloads(base::OnceCallback<void(std::vector<DownloadRow>)> done);

  // Pages brought in from elsewhere (an import): each row's address with
  // its title (when not empty), visit and typed counts added to what is
  // kept, and one visit of `visit_source` at its last visit. Rows with an
  // invalid address are left out.
  void AddPagesWithDetails(const URLRows& rows, VisitSource visit_source);

  // Runs `done` once every task posted so far has run.
  void FlushForTesting(base::OnceClosure done);

 private:
  void Init(const base::FilePath& history_dir);
  void NotifyDeletions(DeletionInfo info);
  void NotifyExpired(base::OnceCallback<void(DeletionInfo)> reply,
                     DeletionInfo info);
  void NotifyURLVisited(std::optional<std::pair<URLRow, VisitRow>> visit);
  void NotifyURLsModified(std::optional<URLRow> changed);

  scoped_refptr<base::SequencedTaskRunner> backend_task_runner_;
  // Lives on the history sequence; deleted there.
  std::unique_ptr<HistoryBackend> backend_;
  base::ObserverList<HistoryServiceObserver> observers_;
  base::WeakPtrFactory<HistoryService> weak_factory_{this};
};

}  // namespace history

#endif  // COMPONENTS_HISTORY_CORE_BROWSER_HISTORY_SERVICE_H_

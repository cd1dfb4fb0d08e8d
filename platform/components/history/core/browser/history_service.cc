/*
 * Passes history calls to a database backend that lives on its own sequence and brings the answers
 * back to the caller's sequence. Each public call copies its arguments into a task. Queries hand
 * the result straight to the caller's callback, optionally through a cancellation check, while
 * page changes and deletions go through the Notify methods to the observers. Tasks run in posting
 * order, so a query sees the writes posted before it. The backend pointer is bound unretained
 * throughout, which works only because the destructor queues the backend's deletion behind those
 * tasks.
 */
#include "components/history/core/browser/history_service.h"

#include <optional>
#include <utility>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/thread_pool.h"
#include "components/history/core/browser/history_backend.h"
#include "components/history/core/browser/history_service_observer.h"

namespace history {

namespace {

// `done` with the reply, unless the tracker cancelled it (or went).
template <typename Result>
base::OnceCallback<void(Result)> TrackedReply(
    base::CancelableTaskTracker* tracker,
    base::OnceCallback<void(Result)> done,
    base::CancelableTaskTracker::TaskId* id) {
  // The check is bound into the reply, so the id stays tracked until the reply has run or been
  // dropped. `id` is written here, before the reply exists.
  base::CancelableTaskTracker::IsCanceledCallback is_canceled;
  *id = tracker->NewTrackedTaskId(&is_canceled);
  return base::BindOnce(
      [](base::CancelableTaskTracker::IsCanceledCallback is_canceled,
         base::OnceCallback<void(Result)> done, Result result) {
        // Cancellation is tested only when the answer arrives. The backend task is not stopped by
        // it: a cancelled query still runs, and a cancelled expiry still deletes.
        if (!is_canceled.Run()) {
          std::move(done).Run(std::move(result));
        }
      },
      std::move(is_canceled), std::move(done));
}

}  // namespace

HistoryService::HistoryService() {
  // An empty path makes the backend open an in-memory database.
  Init(base::FilePath());
}

HistoryService::HistoryService(const base::FilePath& history_dir) {
  Init(history_dir);
}

void HistoryService::Init(const base::FilePath& history_dir) {
  // Opening and querying SQLite touches the disk, hence MayBlock. BLOCK_SHUTDOWN makes shutdown
  // wait for tasks already queued, so a visit or download posted just before exit is still
  // written.
  backend_task_runner_ = base::ThreadPool::CreateSequencedTaskRunner(
      {base::MayBlock(), base::TaskShutdownBehavior::BLOCK_SHUTDOWN});
  // Built on the calling sequence, but from here on used only through posted tasks.
  backend_ = std::make_unique<HistoryBackend>();
  // Must be the first task posted: later ones rely on the order to find the database already
  // opened, or already failed. The constructor therefore returns before the outcome is known.
  backend_task_runner_->PostTask(
      FROM_HERE, base::BindOnce(&HistoryBackend::Init,
                                base::Unretained(backend_.get()), history_dir));
}

HistoryService::~HistoryService() {
  // Observers are told first, while the members are still intact and the backend is still owned
  // here.
  for (HistoryServiceObserver& observer : observers_) {
    observer.HistoryServiceBeingDeleted(this);
  }
  // The backend goes after every task already posted to it.
  backend_task_runner_->DeleteSoon(FROM_HERE, std::move(backend_));
}

void HistoryService::AddObserver(HistoryServiceObserver* observer) {
  observers_.AddObserver(observer);
}

void HistoryService::RemoveObserver(HistoryServiceObserver* observer) {
  observers_.RemoveObserver(observer);
}

// The reply is bound to a weak pointer while the write is not. If the service is destroyed in
// between, the page is still stored and only the notification is dropped.
void HistoryService::AddPage(const HistoryAddPageArgs& args) {
  backend_task_runner_->PostTaskAndReplyWithResult(
      FROM_HERE,
      base::BindOnce(&HistoryBackend::AddPage, base::Unretained(backend_.get()),
                     args),
      base::BindOnce(&HistoryService::NotifyURLVisited,
                     weak_factory_.GetWeakPtr()));
}

void HistoryService::SetPageTitle(const GURL& url,
                                  const std::u16string& title) {
  backend_task_runner_->PostTaskAndReplyWithResult(
      FROM_HERE,
      base::BindOnce(&HistoryBackend::SetPageTitle,
                     base::Unretained(backend_.get()), url, title),
      base::BindOnce(&HistoryService::NotifyURLsModified,
                     weak_factory_.GetWeakPtr()));
}

// `done` is bound directly, not through the service, so it still runs when the service is
// destroyed before the answer comes back.
void HistoryService::QueryVisitsForURL(
    const GURL& url,
    base::OnceCallback<void(std::vector<VisitRow>)> done) {
  backend_task_runner_->PostTaskAndReplyWithResult(
      FROM_HERE,
      base::BindOnce(&HistoryBackend::QueryVisits,
                     base::Unretained(backend_.get()),
                     std::optional<GURL>(url)),
      std::move(done));
}

void HistoryService::QueryAllVisits(
    base::OnceCallback<void(std::vector<VisitRow>)> done) {
  // The same backend query as for a single address; nullopt lifts the restriction to one.
  backend_task_runner_->PostTaskAndReplyWithResult(
      FROM_HERE,
      base::BindOnce(&HistoryBackend::QueryVisits,
                     base::Unretained(backend_.get()), std::nullopt),
      std::move(done));
}

void HistoryService::QueryURLsMatching(const std::u16string& text,
                                       size_t max_rows,
                                       base::OnceCallback<void(URLRows)> done) {
  backend_task_runner_->PostTaskAndReplyWithResult(
      FROM_HERE,
      base::BindOnce(&HistoryBackend::QueryURLsMatching,
                     base::Unretained(backend_.get()), text, max_rows),
      std::move(done));
}

base::CancelableTaskTracker::TaskId HistoryService::QueryHistory(
    const std::u16string& text,
    const QueryOptions& options,
    QueryHistoryCallback done,
    base::CancelableTaskTracker* tracker) {
  base::CancelableTaskTracker::TaskId id;
  // TrackedReply fills `id` while the arguments of this call are evaluated, so it is set by the
  // time it is returned.
  backend_task_runner_->PostTaskAndReplyWithResult(
      FROM_HERE,
      base::BindOnce(&HistoryBackend::QueryHistory,
                     base::Unretained(backend_.get()), text, options),
      TrackedReply(tracker, std::move(done), &id));
  return id;
}

// `get_unclustered_visits_only` is not passed on, because both values select the same visits here.
base::CancelableTaskTracker::TaskId HistoryService::GetAnnotatedVisits(
    const QueryOptions& options,
    bool compute_redirect_chain_start_properties,
    bool get_unclustered_visits_only,
    GetAnnotatedVisitsCallback done,
    base::CancelableTaskTracker* tracker) {
  base::CancelableTaskTracker::TaskId id;
  backend_task_runner_->PostTaskAndReplyWithResult(
      FROM_HERE,
      base::BindOnce(&HistoryBackend::GetAnnotatedVisits,
                     base::Unretained(backend_.get()), options,
                     compute_redirect_chain_start_properties),
      TrackedReply(tracker, std::move(done), &id));
  return id;
}

base::CancelableTaskTracker::TaskId HistoryService::GetLastVisitToHost(
    const std::string& host,
    base::Time begin_time,
    base::Time end_time,
    LastVisitKind kind,
    GetLastVisitCallback done,
    base::CancelableTaskTracker* tracker) {
  base::CancelableTaskTracker::TaskId id;
  backend_task_runner_->PostTaskAndReplyWithResult(
      FROM_HERE,
      base::BindOnce(&HistoryBackend::GetLastVisitToHost,
                     base::Unretained(backend_.get()), host, begin_time,
                     end_time, kind),
      TrackedReply(tracker, std::move(done), &id));
  return id;
}

// The result passes through two stages: NotifyExpired tells the observers, then runs the tracked
// reply, which decides whether `done` runs. The first stage hangs on the weak pointer, so once the
// service is gone neither the observers nor `done` are called, unlike with the queries.
base::CancelableTaskTracker::TaskId HistoryService::ExpireHistory(
    const std::vector<ExpireHistoryArgs>& expire_list,
    base::OnceClosure done,
    base::CancelableTaskTracker* tracker) {
  base::CancelableTaskTracker::TaskId id;
  // The observers hear even when the caller's reply is cancelled.
  base::OnceCallback<void(DeletionInfo)> reply = TrackedReply(
      tracker,
      base::BindOnce(
          [](base::OnceClosure done, DeletionInfo) { std::move(done).Run(); },
          std::move(done)),
      &id);
  backend_task_runner_->PostTaskAndReplyWithResult(
      FROM_HERE,
      base::BindOnce(&HistoryBackend::ExpireVisits,
                     base::Unretained(backend_.get()), expire_list),
      base::BindOnce(&HistoryService::NotifyExpired, weak_factory_.GetWeakPtr(),
                     std::move(reply)));
  return id;
}

base::CancelableTaskTracker::TaskId HistoryService::ExpireHistoryBetween(
    const std::set<GURL>& restrict_urls,
    std::optional<std::string> restrict_app_id,
    base::Time begin_time,
    base::Time end_time,
    bool user_initiated,
    base::OnceClosure done,
    base::CancelableTaskTracker* tracker) {
  std::vector<ExpireHistoryArgs> expiries;
  // An empty app id counts as no restriction, just like a missing one. With an id such as "app"
  // the list stays empty, yet ExpireHistory is still called, so `done` runs as it would after a
  // real deletion.
  if (!restrict_app_id || restrict_app_id->empty()) {
    ExpireHistoryArgs expiry;
    expiry.urls = restrict_urls;
    expiry.begin_time = begin_time;
    expiry.end_time = end_time;
    expiries.push_back(std::move(expiry));
  }
  return ExpireHistory(expiries, std::move(done), tracker);
}

void HistoryService::DeleteURLs(const std::vector<GURL>& urls) {
  backend_task_runner_->PostTaskAndReplyWithResult(
      FROM_HERE,
      base::BindOnce(&HistoryBackend::DeleteURLs,
                     base::Unretained(backend_.get()), urls),
      base::BindOnce(&HistoryService::NotifyDeletions,
                     weak_factory_.GetWeakPtr()));
}

// The final `false` marks this as a requested deletion; ExpireHistoryBefore passes `true` to the
// same backend method.
void HistoryService::DeleteHistoryBetween(base::Time begin, base::Time end) {
  backend_task_runner_->PostTaskAndReplyWithResult(
      FROM_HERE,
      base::BindOnce(&HistoryBackend::DeleteBetween,
                     base::Unretained(backend_.get()), begin, end, false),
      base::BindOnce(&HistoryService::NotifyDeletions,
                     weak_factory_.GetWeakPtr()));
}

void HistoryService::DeleteAllHistory() {
  backend_task_runner_->PostTaskAndReplyWithResult(
      FROM_HERE,
      base::BindOnce(&HistoryBackend::DeleteAll,
                     base::Unretained(backend_.get())),
      base::BindOnce(&HistoryService::NotifyDeletions,
                     weak_factory_.GetWeakPtr()));
}

// The null begin time leaves the range open at the start, so for a `time` of noon today the range
// reaches back to the oldest visit.
void HistoryService::ExpireHistoryBefore(base::Time time) {
  backend_task_runner_->PostTaskAndReplyWithResult(
      FROM_HERE,
      base::BindOnce(&HistoryBackend::DeleteBetween,
                     base::Unretained(backend_.get()), base::Time(), time,
                     true),
      base::BindOnce(&HistoryService::NotifyDeletions,
                     weak_factory_.GetWeakPtr()));
}

// Nothing is reported back. A QueryDownloads posted afterwards still sees the row, since it runs
// later on the same sequence.
void HistoryService::StoreDownload(const DownloadRow& row) {
  backend_task_runner_->PostTask(
      FROM_HERE, base::BindOnce(&HistoryBackend::StoreDownload,
                                base::Unretained(backend_.get()), row));
}

void HistoryService::RemoveDownloads(const std::vector<uint32_t>& ids) {
  backend_task_runner_->PostTask(
      FROM_HERE, base::BindOnce(&HistoryBackend::RemoveDownloads,
                                base::Unretained(backend_.get()), ids));
}

void HistoryService::QueryDownloads(
    base::OnceCallback<void(std::vector<DownloadRow>)> done) {
  backend_task_runner_->PostTaskAndReplyWithResult(
      FROM_HERE,
      base::BindOnce(&HistoryBackend::QueryDownloads,
                     base::Unretained(backend_.get())),
      std::move(done));
}

// Unlike AddPage, an import has no reply, so observers are not told about the added pages.
void HistoryService::AddPagesWithDetails(const URLRows& rows,
                                         VisitSource visit_source) {
  backend_task_runner_->PostTask(
      FROM_HERE,
      base::BindOnce(&HistoryBackend::AddPagesWithDetails,
                     base::Unretained(backend_.get()), rows, visit_source));
}

// The empty task queues behind the work already posted, so its reply marks the point where that
// work has finished.
void HistoryService::FlushForTesting(base::OnceClosure done) {
  backend_task_runner_->PostTaskAndReply(FROM_HERE, base::DoNothing(),
                                         std::move(done));
}

// One AddPage gives at most one call per observer, even when it stored several redirect visits,
// because the backend returns a single pair.
void HistoryService::NotifyURLVisited(
    std::optional<std::pair<URLRow, VisitRow>> visit) {
  if (!visit) {
    return;
  }
  for (HistoryServiceObserver& observer : observers_) {
    observer.OnURLVisited(this, visit->first, visit->second);
  }
}

void HistoryService::NotifyURLsModified(std::optional<URLRow> changed) {
  if (!changed) {
    return;
  }
  // Observers take a list of rows, so the single changed address is wrapped in one.
  const URLRows rows = {*changed};
  for (HistoryServiceObserver& observer : observers_) {
    observer.OnURLsModified(this, rows);
  }
}

void HistoryService::NotifyExpired(base::OnceCallback<void(DeletionInfo)> reply,
                                   DeletionInfo info) {
  // Passes a copy, because `info` is still needed for the reply below. The order is what lets
  // `done` rely on the observers having already heard.
  NotifyDeletions(info);
  std::move(reply).Run(std::move(info));
}

// There is no test for an empty result, so a deletion that matched nothing is announced too.
void HistoryService::NotifyDeletions(DeletionInfo info) {
  for (HistoryServiceObserver& observer : observers_) {
    observer.OnHistoryDeletions(this, info);
  }
}

}  // namespace history

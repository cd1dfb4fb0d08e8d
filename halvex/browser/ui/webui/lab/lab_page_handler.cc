/*
 * Serves the page over two mojo pipes: one brings its requests in, the other carries library
 * summaries and visit lists back to it. Library requests and library pushes share one summary
 * builder, and visit requests and visit pushes share one history query. That query takes its size
 * from the count the page last asked for, which starts at zero, so history changes push nothing
 * until a request raises it. Queries run under a task tracker, so that the end of the handler or
 * of the history service cancels them.
 */
#include "halvex/browser/ui/webui/lab/lab_page_handler.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "base/functional/bind.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "halvex/browser/library/library_records.h"
#include "halvex/browser/ui/mac/shell_page_helpers_mac.h"
#include "url/gurl.h"

namespace halvex {

namespace {

// The test visits' host: one reserved for documentation, never a real site.
constexpr char kTestVisitOrigin[] = "https://lab.example.com/lab/";

}  // namespace

LabPageHandler::LabPageHandler(
    const base::FilePath& profile_dir,
    history::HistoryService* history,
    LibraryModel* library,
    mojo::PendingRemote<lab::mojom::Page> page,
    mojo::PendingReceiver<lab::mojom::PageHandler> receiver)
    : profile_dir_(profile_dir),
      history_(history),
      library_(library),
      page_(std::move(page)),
      receiver_(this, std::move(receiver)) {
  library_observation_.Observe(library_, this);
  if (history_) {
    history_observation_.Observe(history_);
  }
}

LabPageHandler::~LabPageHandler() {
  // Nothing still running may push: the weak pointers go first, then the
  // observations, then every outstanding query with the tracker.
  weak_factory_.InvalidateWeakPtrs();
  history_observation_.Reset();
  library_observation_.Reset();
  task_tracker_.TryCancelAll();
}

void LabPageHandler::GetAbout(GetAboutCallback callback) {
  auto about = lab::mojom::About::New();
  about->chromium_version = kChromiumVersion;
  about->platform = GetPlatformName();
  // Only the last path component is sent: "/profiles/Profile 3" arrives as "Profile 3".
  about->profile_dir = profile_dir_.BaseName().value();
  std::move(callback).Run(std::move(about));
}

lab::mojom::LibrarySummaryPtr LabPageHandler::BuildLibrarySummary() const {
  auto summary = lab::mojom::LibrarySummary::New();
  if (!library_) {
    return summary;
  }
  summary->loaded = library_->loaded();
  for (const LibrarySpace& space : library_->spaces()) {
    auto line = lab::mojom::SpaceSummary::New();
    line->id = space.id;
    line->name = base::UTF16ToUTF8(space.name);
    line->profile_name =
        space.profile_ref.empty()
            ? std::string()
            : base::UTF16ToUTF8(library_->GetProfileName(space.profile_ref));
    const size_t entries = CountEntries(space.nodes);
    // The count is capped before the cast, so a value above 2147483647 shows as that maximum
    // instead of wrapping to a negative number.
    line->entry_count = static_cast<int32_t>(
        std::min<size_t>(entries, std::numeric_limits<int32_t>::max()));
    line->active = space.id == library_->active_space();
    summary->spaces.push_back(std::move(line));
  }
  return summary;
}

void LabPageHandler::GetLibrary(GetLibraryCallback callback) {
  std::move(callback).Run(BuildLibrarySummary());
}

void LabPageHandler::GetRecentVisits(int32_t count,
                                     GetRecentVisitsCallback callback) {
  // The clamped count is stored before the query because later pushes reuse it: 80 becomes 50, -3
  // becomes 0, and a request for 0 turns the pushes off again.
  remembered_count_ = std::clamp<int32_t>(count, 0, kMaxRecentVisits);
  QueryRecentVisits(std::move(callback));
}

void LabPageHandler::QueryRecentVisits(VisitsCallback done) {
  // Zero has to stop here, since a max_count of 0 means no limit to the history query. The
  // callback still runs, at once and with an empty list.
  if (!history_ || remembered_count_ == 0) {
    std::move(done).Run({});
    return;
  }
  history::QueryOptions options;
  options.max_count = remembered_count_;
  // The empty search text matches all of the history. The reply lambda holds no pointer to the
  // handler, just the callback bound as its first argument, and it keeps the order of the results.
  history_->QueryHistory(
      std::u16string(), options,
      base::BindOnce(
          [](VisitsCallback done, history::QueryResults results) {
            std::vector<lab::mojom::VisitPtr> visits;
            visits.reserve(results.size());
            for (const history::URLResult& result : results) {
              auto visit = lab::mojom::Visit::New();
              visit->title = base::UTF16ToUTF8(result.title());
              visit->url = result.url();
              visit->visit_time = ToPageTime(result.visit_time());
              visits.push_back(std::move(visit));
            }
            std::move(done).Run(std::move(visits));
          },
          std::move(done)),
      &task_tracker_);
}

void LabPageHandler::AddTestVisit() {
  if (!history_) {
    return;
  }
  // Counting up before use makes the first address of a handler end in /lab/1.
  ++test_visit_counter_;
  history::HistoryAddPageArgs args;
  args.url = GURL(kTestVisitOrigin + base::NumberToString(test_visit_counter_));
  args.time = base::Time::Now();
  args.visit_source = history::SOURCE_BROWSED;
  // Nothing is pushed from here: the service reports the new visit to OnURLVisited, which starts
  // the refresh.
  history_->AddPage(args);
}

void LabPageHandler::OnLibraryChanged() {
  page_->OnLibraryChanged(BuildLibrarySummary());
}

void LabPageHandler::OnURLVisited(history::HistoryService* history_service,
                                  const history::URLRow& url_row,
                                  const history::VisitRow& new_visit) {
  // The reported visit is not merged into an earlier list; a new query lets history settle the
  // order, the limit and repeated addresses.
  RefreshVisits();
}

void LabPageHandler::OnHistoryDeletions(
    history::HistoryService* history_service,
    const history::DeletionInfo& deletion_info) {
  RefreshVisits();
}

void LabPageHandler::HistoryServiceBeingDeleted(
    history::HistoryService* history_service) {
  // Queries of a service that is going answer nothing.
  history_observation_.Reset();
  // With the pointer null, later visit requests get an empty list and AddTestVisit does nothing.
  history_ = nullptr;
  task_tracker_.TryCancelAll();
}

void LabPageHandler::RefreshVisits() {
  // Without this check a history change would push an empty list to a page that asked for none.
  if (remembered_count_ == 0) {
    return;
  }
  // This callback does touch the handler, so it is bound weakly and turns into a no-op once the
  // pointers are invalidated.
  QueryRecentVisits(
      base::BindOnce(&LabPageHandler::PushVisits, weak_factory_.GetWeakPtr()));
}

void LabPageHandler::PushVisits(std::vector<lab::mojom::VisitPtr> visits) {
  page_->OnVisitsChanged(std::move(visits));
}

}  // namespace halvex

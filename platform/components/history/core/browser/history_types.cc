/*
 * Defines the constructors, copies and moves of the plain value types that carry history data
 * between the service, its callers and its observers. Nearly all are defaulted; the logic is in
 * how a DeletionInfo is put together, where the time range and the list of rows between them say
 * what kind of deletion took place.
 */
#include "components/history/core/browser/history_types.h"

namespace history {

DownloadRow::DownloadRow() = default;
DownloadRow::DownloadRow(const DownloadRow&) = default;
DownloadRow& DownloadRow::operator=(const DownloadRow&) = default;
DownloadRow::~DownloadRow() = default;
// Compares member by member, so a field added to the row takes part without a change here.
bool DownloadRow::operator==(const DownloadRow&) const = default;

HistoryAddPageArgs::HistoryAddPageArgs() = default;

// The redirects are taken by value and moved in, which spares a copy when the caller passes a
// temporary. Fields not listed, such as the title, keep their defaults.
HistoryAddPageArgs::HistoryAddPageArgs(const GURL& url,
                                       base::Time time,
                                       ContextID context_id,
                                       int64_t nav_entry_id,
                                       const GURL& referrer,
                                       std::vector<GURL> redirects,
                                       bool did_replace_entry)
    : url(url),
      time(time),
      context_id(context_id),
      nav_entry_id(nav_entry_id),
      referrer(referrer),
      redirects(std::move(redirects)),
      did_replace_entry(did_replace_entry) {}

HistoryAddPageArgs::HistoryAddPageArgs(const HistoryAddPageArgs&) = default;
HistoryAddPageArgs& HistoryAddPageArgs::operator=(const HistoryAddPageArgs&) =
    default;
HistoryAddPageArgs::~HistoryAddPageArgs() = default;

URLRow::URLRow() = default;
URLRow::URLRow(const GURL& url) : url_(url) {}
URLRow::URLRow(const URLRow&) = default;
// Being noexcept lets a growing std::vector move its rows instead of copying them.
URLRow::URLRow(URLRow&&) noexcept = default;
URLRow& URLRow::operator=(const URLRow&) = default;
URLRow& URLRow::operator=(URLRow&&) noexcept = default;
URLRow::~URLRow() = default;

URLResult::URLResult() = default;
URLResult::URLResult(const URLRow& row, base::Time visit_time)
    : URLRow(row), visit_time_(visit_time) {}
URLResult::URLResult(const URLResult&) = default;
URLResult& URLResult::operator=(const URLResult&) = default;
URLResult::~URLResult() = default;

ExpireHistoryArgs::ExpireHistoryArgs() = default;
ExpireHistoryArgs::ExpireHistoryArgs(const ExpireHistoryArgs&) = default;
ExpireHistoryArgs& ExpireHistoryArgs::operator=(const ExpireHistoryArgs&) =
    default;
ExpireHistoryArgs::~ExpireHistoryArgs() = default;

QueryResults::QueryResults() = default;
// Declaring the moves keeps the compiler from supplying copies, so results are handed on with
// std::move.
QueryResults::QueryResults(QueryResults&&) = default;
QueryResults& QueryResults::operator=(QueryResults&&) = default;
QueryResults::~QueryResults() = default;

// static
DeletionInfo DeletionInfo::ForAllHistory() {
  // No rows are listed even though everything went, so a receiver has to ask IsAllHistory() and
  // not go by the rows.
  return DeletionInfo(DeletionTimeRange::AllTime(), false, URLRows());
}

// static
DeletionInfo DeletionInfo::ForUrls(URLRows deleted_rows) {
  // The invalid range marks a deletion by address; check IsValid() before using its times.
  return DeletionInfo(DeletionTimeRange::Invalid(), false,
                      std::move(deleted_rows));
}

DeletionInfo::DeletionInfo(const DeletionTimeRange& time_range,
                           bool is_from_expiration,
                           URLRows deleted_rows)
    : time_range_(time_range),
      is_from_expiration_(is_from_expiration),
      deleted_rows_(std::move(deleted_rows)) {}
DeletionInfo::DeletionInfo(const DeletionInfo&) = default;
DeletionInfo& DeletionInfo::operator=(const DeletionInfo&) = default;
DeletionInfo::~DeletionInfo() = default;

}  // namespace history

// Records passed to and kept by the history service.
#ifndef COMPONENTS_HISTORY_CORE_BROWSER_HISTORY_TYPES_H_
#define COMPONENTS_HISTORY_CORE_BROWSER_HISTORY_TYPES_H_

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/time/time.h"
#include "ui/base/page_transition_types.h"
#include "url/gurl.h"

namespace history {

// Identifies the tab a visit came from (the tab's contents).
using ContextID = const void*;

// Where a visit came from, as history stores it.
enum VisitSource {
  SOURCE_SYNCED = 0,
  SOURCE_BROWSED = 1,
  SOURCE_EXTENSION = 2,
  SOURCE_FIREFOX_IMPORTED = 3,
  SOURCE_IE_IMPORTED = 4,
  SOURCE_SAFARI_IMPORTED = 5,
};

// The page that opened a new tab or window, by the tab it is in and the
// address it showed.
struct Opener {
  ContextID context_id = nullptr;
  int64_t nav_entry_id = 0;
  GURL url;
};

// One page to add to history.
struct HistoryAddPageArgs {
  HistoryAddPageArgs();
  HistoryAddPageArgs(const GURL& url,
                     base::Time time,
                     ContextID context_id,
                     int64_t nav_entry_id,
                     const GURL& referrer,
                     std::vector<GURL> redirects,
                     bool did_replace_entry);
  HistoryAddPageArgs(const HistoryAddPageArgs&);
  HistoryAddPageArgs& operator=(const HistoryAddPageArgs&);
  ~HistoryAddPageArgs();

  GURL url;
  base::Time time;
  ContextID context_id = nullptr;
  int64_t nav_entry_id = 0;
  GURL referrer;
  std::vector<GURL> redirects;
  bool did_replace_entry = false;
  std::u16string title;
  // The user typed the address (counted in the address's typed count).
  bool typed = false;
  VisitSource visit_source = SOURCE_BROWSED;
  // How the page was reached; the chain qualifiers are history's own.
  ui::PageTransition transition = ui::PAGE_TRANSITION_LINK;
  // The page whose tab opened this one's, when there is one.
  std::optional<Opener> opener;
  // A referrer from outside the browser (another application).
  GURL external_referrer_url;
};

// One download kept by the history service. States, interrupt reasons and
// danger types are the download layer's stored values.
struct DownloadRow {
  DownloadRow();
  DownloadRow(const DownloadRow&);
  DownloadRow& operator=(const DownloadRow&);
  ~DownloadRow();
  bool operator==(const DownloadRow&) const;

  uint32_t id = 0;
  std::string guid;
  // The partial file while unfinished; the target once complete.
  base::FilePath current_path;
  base::FilePath target_path;
  // From the first address to the last.
  std::vector<GURL> url_chain;
  std::string mime_type;
  std::string etag;
  std::string last_modified;
  int64_t received_bytes = 0;
  int64_t total_bytes = 0;
  int32_t state = 0;
  int32_t interrupt_reason = 0;
  int32_t danger_type = 0;
  base::Time start_time;
  base::Time end_time;
  bool opened = false;
};

using VisitID = int64_t;

// One visit kept by the history service.
struct VisitRow {
  GURL url;
  base::Time visit_time;
  VisitID visit_id = 0;
  VisitSource source = SOURCE_BROWSED;
  ui::PageTransition transition = ui::PAGE_TRANSITION_LINK;
  // The visit that led to this one in the same tab (the page it came from,
  // or the previous address of its redirect chain); 0 when none.
  VisitID referring_visit = 0;
  // The visit of the page that opened this visit's tab; 0 when none.
  VisitID opener_visit = 0;
  GURL external_referrer_url;
};

// One address kept by the history service, with its counts.
struct URLRow {
  URLRow();
  explicit URLRow(const GURL& url);
  URLRow(const URLRow&);
  URLRow(URLRow&&) noexcept;
  URLRow& operator=(const URLRow&);
  URLRow& operator=(URLRow&&) noexcept;
  ~URLRow();

  const GURL& url() const { return url_; }
  const std::u16string& title() const { return title_; }
  int visit_count() const { return visit_count_; }
  int typed_count() const { return typed_count_; }
  base::Time last_visit() const { return last_visit_; }
  // Addresses history keeps but never lists (frames, redirect steps).
  bool hidden() const { return hidden_; }

  GURL url_;
  std::u16string title_;
  int visit_count_ = 0;
  int typed_count_ = 0;
  base::Time last_visit_;
  bool hidden_ = false;
};
using URLRows = std::vector<URLRow>;

// An address found by a history query, with the time of the visit that
// put it in the results.
class URLResult : public URLRow {
 public:
  URLResult();
  URLResult(const URLRow& row, base::Time visit_time);
  URLResult(const URLResult&);
  URLResult& operator=(const URLResult&);
  ~URLResult();

  base::Time visit_time() const { return visit_time_; }

 private:
  base::Time visit_time_;
};

// What a history query returns: visits in [begin_time, end_time) (a null
// time is open at that end), at most `max_count` results (0 means no
// limit). QueryHistory lists each address once whatever the policy;
// GetAnnotatedVisits keeps every visit with KEEP_ALL_DUPLICATES.
struct QueryOptions {
  enum DuplicateHandling {
    REMOVE_ALL_DUPLICATES,
    REMOVE_DUPLICATES_PER_DAY,
    KEEP_ALL_DUPLICATES,
  };
  enum VisitOrder {
    RECENT_FIRST,
    OLDEST_FIRST,
  };
  base::Time begin_time;
  base::Time end_time;
  int max_count = 0;
  DuplicateHandling duplicate_policy = REMOVE_ALL_DUPLICATES;
  VisitOrder visit_order = RECENT_FIRST;
};

// One visit as the pages of history see it: its address, the visit, and
// the referring and opener visits of the first visit of its redirect
// chain (0 when none).
struct AnnotatedVisit {
  URLRow url_row;
  VisitRow visit_row;
  VisitID referring_visit_of_redirect_chain_start = 0;
  VisitID opener_visit_of_redirect_chain_start = 0;
};

// One expiry: the visits in [begin_time, end_time) of `urls` (of every
// address when empty). A null end is open.
struct ExpireHistoryArgs {
  ExpireHistoryArgs();
  ExpireHistoryArgs(const ExpireHistoryArgs&);
  ExpireHistoryArgs& operator=(const ExpireHistoryArgs&);
  ~ExpireHistoryArgs();

  std::set<GURL> urls;
  base::Time begin_time;
  base::Time end_time;
};

// The answer to QueryHistory, newest visit first.
// The answer of a last-visit query: whether it could be answered, and
// the time of the last visit (null when there is none).
struct HistoryLastVisitResult {
  bool success = false;
  base::Time last_visit;
};

// Which visits a last-visit query counts: every one, or only the visits
// shown on history pages (the end of a redirect chain, in the main frame,
// not a keyword search's root visit).
enum class LastVisitKind {
  kAnyVisit = 0,
  kVisibleVisit = 1,
};

class QueryResults {
 public:
  QueryResults();
  QueryResults(QueryResults&&);
  QueryResults& operator=(QueryResults&&);
  ~QueryResults();

  size_t size() const { return results_.size(); }
  bool empty() const { return results_.empty(); }
  const URLResult& operator[](size_t i) const { return results_[i]; }
  std::vector<URLResult>::const_iterator begin() const {
    return results_.begin();
  }
  std::vector<URLResult>::const_iterator end() const { return results_.end(); }
  void Append(URLResult result) { results_.push_back(std::move(result)); }

 private:
  std::vector<URLResult> results_;
};

// The times a deletion covered, both ends included. A null end is open.
class DeletionTimeRange {
 public:
  static DeletionTimeRange Invalid() { return DeletionTimeRange(); }
  static DeletionTimeRange AllTime() {
    return DeletionTimeRange(base::Time(), base::Time::Max());
  }
  DeletionTimeRange(base::Time begin, base::Time end)
      : begin_(begin), end_(end), valid_(true) {}

  bool IsValid() const { return valid_; }
  bool IsAllTime() const {
    return valid_ && begin_.is_null() && end_ == base::Time::Max();
  }
  base::Time begin() const { return begin_; }
  base::Time end() const { return end_; }

 private:
  DeletionTimeRange() = default;
  base::Time begin_;
  base::Time end_;
  bool valid_ = false;
};

// What one deletion removed: addresses, a time range, all history, or
// what expiry took.
class DeletionInfo {
 public:
  static DeletionInfo ForAllHistory();
  static DeletionInfo ForUrls(URLRows deleted_rows);

  DeletionInfo(const DeletionTimeRange& time_range,
               bool is_from_expiration,
               URLRows deleted_rows);
  DeletionInfo(const DeletionInfo&);
  DeletionInfo& operator=(const DeletionInfo&);
  ~DeletionInfo();

  bool IsAllHistory() const { return time_range_.IsAllTime(); }
  bool is_from_expiration() const { return is_from_expiration_; }
  const DeletionTimeRange& time_range() const { return time_range_; }
  const URLRows& deleted_rows() const { return deleted_rows_; }

 private:
  DeletionTimeRange time_range_;
  bool is_from_expiration_;
  URLRows deleted_rows_;
};

}  // namespace history

#endif  // COMPONENTS_HISTORY_CORE_BROWSER_HISTORY_TYPES_H_

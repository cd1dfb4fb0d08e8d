// The database side of the history service: runs on the history sequence
// only. Every SQLite error is logged; a database that failed to open keeps
// nothing and answers every query with nothing.
#ifndef COMPONENTS_HISTORY_CORE_BROWSER_HISTORY_BACKEND_H_
#define COMPONENTS_HISTORY_CORE_BROWSER_HISTORY_BACKEND_H_

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file_path.h"
#include "components/history/core/browser/history_types.h"
#include "sql/database.h"

namespace history {

class HistoryBackend {
 public:
  // The version of the tables this backend writes; files of older
  // versions are brought up to it when opened.
  static constexpr int kCurrentVersion = 2;

  HistoryBackend();
  HistoryBackend(const HistoryBackend&) = delete;
  HistoryBackend& operator=(const HistoryBackend&) = delete;
  ~HistoryBackend();

  // An empty folder opens an in-memory database.
  void Init(const base::FilePath& history_dir);
  bool is_open() const { return db_.is_open(); }

  // The page's visit and its address as kept, or nothing when nothing was
  // kept.
  std::optional<std::pair<URLRow, VisitRow>> AddPage(
      const HistoryAddPageArgs& args);
  // The address as it now is when its title changed, else nothing.
  std::optional<URLRow> SetPageTitle(const GURL& url,
                                     const std::u16string& title);

  std::vector<VisitRow> QueryVisits(const std::optional<GURL>& url);
  URLRows QueryURLsMatching(const std::u16string& text, size_t max_rows);
  QueryResults QueryHistory(const std::u16string& text,
                            const QueryOptions& options);
  // The visible visits (the last of each redirect chain, main frame, not
  // keyword-generated) in the options' range and order.
  std::vector<AnnotatedVisit> GetAnnotatedVisits(
      const QueryOptions& options,
      bool compute_redirect_chain_start_properties);

  // The last visit in [begin, end) (a null end is open) to an http or
  // https page of `host`.
  HistoryLastVisitResult GetLastVisitToHost(const std::string& host,
                                            base::Time begin_time,
                                            base::Time end_time,
                                            LastVisitKind kind);

  // Each returns what it deleted.
  DeletionInfo DeleteURLs(const std::vector<GURL>& urls);
  DeletionInfo DeleteBetween(base::Time begin,
                             base::Time end,
                             bool is_from_expiration);
  DeletionInfo DeleteAll();
  // The visits each expiry names; addresses left without visits go too.
  DeletionInfo ExpireVisits(const std::vector<ExpireHistoryArgs>& expiries);

  // Downloads: one row per download id, written whole.
  void StoreDownload(const DownloadRow& row);
  void RemoveDownloads(const std::vector<uint32_t>& ids);
  // Every kept download, by id. Rows that cannot be read back (no address,
  // a state or a size out of range) are skipped and logged.
  std::vector<DownloadRow> QueryDownloads();

  // Imported pages, in one transaction.
  void AddPagesWithDetails(const URLRows& rows, VisitSource visit_source);

 private:
  // Opens the file, setting aside one that is not a usable history
  // database of a known version.
  bool OpenFile(const base::FilePath& path);
  // Brings the tables to the current version, keeping every row.
  bool CreateOrMigrateTables();
  bool CreateTables();
  // The id of the address's row, made when missing; 0 on failure.
  int64_t EnsureURL(const GURL& url);
  // The new visit's id, 0 on failure.
  int64_t AddVisit(const GURL& url, const VisitRow& visit, bool typed);
  // The newest visit of `url` in the tab `context`; 0 when none.
  VisitID LastVisitIn(ContextID context, const GURL& url) const;
  // Removes addresses left without visits and returns them, after the
  // counts of the others follow their remaining visits.
  URLRows RemoveURLsWithoutVisits();

  sql::Database db_;
  // The newest visit of each address by tab, for referrers and openers.
  std::map<std::pair<ContextID, GURL>, VisitID> recent_visits_;
};

}  // namespace history

#endif  // COMPONENTS_HISTORY_CORE_BROWSER_HISTORY_BACKEND_H_

// The database side of the history service: runs on the history sequence
// only. Every SQLite error is logged; a database that failed to open keeps
// nothing and answers every query with nothing.
#ifndef COMPONENTS_HISTORY_CORE_BROWSER_HISTORY_BACKEND_H_
#define COMPONENTS_HISTORY_CORE_BROWSER_HISTORY_BACKEND_H_

#include <optional>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "components/history/core/browser/history_types.h"
#include "sql/database.h"

namespace history {

class HistoryBackend {
 public:
  HistoryBackend();
  HistoryBackend(const HistoryBackend&) = delete;
  HistoryBackend& operator=(const HistoryBackend&) = delete;
  ~HistoryBackend();

  // An empty folder opens an in-memory database.
  void Init(const base::FilePath& history_dir);
  bool is_open() const { return db_.is_open(); }

  void AddPage(const HistoryAddPageArgs& args);
  void SetPageTitle(const GURL& url, const std::u16string& title);

  std::vector<VisitRow> QueryVisits(const std::optional<GURL>& url);
  URLRows QueryURLsMatching(const std::u16string& text, size_t max_rows);

  // Each returns what it deleted.
  DeletionInfo DeleteURLs(const std::vector<GURL>& urls);
  DeletionInfo DeleteBetween(base::Time begin,
                             base::Time end,
                             bool is_from_expiration);
  DeletionInfo DeleteAll();

  // Downloads: one row per download id, written whole.
  void StoreDownload(const DownloadRow& row);
  void RemoveDownloads(const std::vector<uint32_t>& ids);
  // Every kept download, by id. Rows that cannot be read back (no address,
  // a state or a size out of range) are skipped and logged.
  std::vector<DownloadRow> QueryDownloads();

 private:
  bool CreateTables();
  // The id of the address's row, made when missing; 0 on failure.
  int64_t EnsureURL(const GURL& url);
  void AddVisit(const GURL& url, base::Time time, bool typed);
  // Removes addresses left without visits and returns them.
  URLRows RemoveURLsWithoutVisits();

  sql::Database db_;
};

}  // namespace history

#endif  // COMPONENTS_HISTORY_CORE_BROWSER_HISTORY_BACKEND_H_

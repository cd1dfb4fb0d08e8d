// The browsing history of one profile: the visits added by the tabs'
// history recorders. Kept in memory.
#ifndef COMPONENTS_HISTORY_CORE_BROWSER_HISTORY_SERVICE_H_
#define COMPONENTS_HISTORY_CORE_BROWSER_HISTORY_SERVICE_H_

#include <vector>

#include "components/history/core/browser/history_types.h"
#include "url/gurl.h"

namespace history {

class HistoryService {
 public:
  HistoryService();
  HistoryService(const HistoryService&) = delete;
  HistoryService& operator=(const HistoryService&) = delete;
  ~HistoryService();

  // Adds a visit of `args.url` at `args.time`, and of each address it was
  // redirected through.
  void AddPage(const HistoryAddPageArgs& args);

  // The visits of `url`, oldest first.
  std::vector<VisitRow> GetVisitsForURL(const GURL& url) const;
  // Every visit, oldest first.
  const std::vector<VisitRow>& visits() const { return visits_; }

 private:
  std::vector<VisitRow> visits_;
};

}  // namespace history

#endif  // COMPONENTS_HISTORY_CORE_BROWSER_HISTORY_SERVICE_H_

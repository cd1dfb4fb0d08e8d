#ifndef COMPONENTS_HISTORY_CORE_BROWSER_HISTORY_SERVICE_OBSERVER_H_
#define COMPONENTS_HISTORY_CORE_BROWSER_HISTORY_SERVICE_OBSERVER_H_

#include <vector>

#include "base/observer_list_types.h"

namespace history {

class DeletionInfo;
class HistoryService;
class URLRow;
struct VisitRow;

class HistoryServiceObserver : public base::CheckedObserver {
 public:
  // A visit was added: `url_row` is its address as history now holds it.
  virtual void OnURLVisited(HistoryService* history_service,
                            const URLRow& url_row,
                            const VisitRow& new_visit) {}
  // Addresses changed (their titles).
  virtual void OnURLsModified(HistoryService* history_service,
                              const std::vector<URLRow>& changed_urls) {}
  // Addresses, a time range or all history were deleted, by the user or by
  // expiry.
  virtual void OnHistoryDeletions(HistoryService* history_service,
                                  const DeletionInfo& deletion_info) {}
  // The service is being destroyed; observers stop observing it.
  virtual void HistoryServiceBeingDeleted(HistoryService* history_service) {}
};

}  // namespace history

#endif  // COMPONENTS_HISTORY_CORE_BROWSER_HISTORY_SERVICE_OBSERVER_H_

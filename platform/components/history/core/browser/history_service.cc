#include "components/history/core/browser/history_service.h"

namespace history {

HistoryService::HistoryService() = default;
HistoryService::~HistoryService() = default;

void HistoryService::AddPage(const HistoryAddPageArgs& args) {
  // The redirect chain ends with the page itself.
  for (const GURL& redirect : args.redirects) {
    if (redirect != args.url) {
      visits_.push_back(VisitRow{redirect, args.time});
    }
  }
  visits_.push_back(VisitRow{args.url, args.time});
}

std::vector<VisitRow> HistoryService::GetVisitsForURL(const GURL& url) const {
  std::vector<VisitRow> result;
  for (const VisitRow& visit : visits_) {
    if (visit.url == url) {
      result.push_back(visit);
    }
  }
  return result;
}

}  // namespace history

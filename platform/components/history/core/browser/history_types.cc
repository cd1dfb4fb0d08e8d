#include "components/history/core/browser/history_types.h"

namespace history {

HistoryAddPageArgs::HistoryAddPageArgs() = default;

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

}  // namespace history

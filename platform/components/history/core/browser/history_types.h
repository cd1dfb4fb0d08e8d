// Records passed to and kept by the history service.
#ifndef COMPONENTS_HISTORY_CORE_BROWSER_HISTORY_TYPES_H_
#define COMPONENTS_HISTORY_CORE_BROWSER_HISTORY_TYPES_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/time/time.h"
#include "url/gurl.h"

namespace history {

// Identifies the tab a visit came from (the tab's contents).
using ContextID = const void*;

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
};

// One visit kept by the history service.
struct VisitRow {
  GURL url;
  base::Time visit_time;
};

}  // namespace history

#endif  // COMPONENTS_HISTORY_CORE_BROWSER_HISTORY_TYPES_H_

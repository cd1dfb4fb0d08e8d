// An open tab as the recently closed list sees it.
#ifndef COMPONENTS_SESSIONS_CORE_LIVE_TAB_H_
#define COMPONENTS_SESSIONS_CORE_LIVE_TAB_H_

#include "components/sessions/core/serialized_navigation_entry.h"

namespace sessions {

class LiveTab {
 public:
  virtual ~LiveTab() = default;

  virtual int GetCurrentEntryIndex() = 0;
  virtual int GetEntryCount() = 0;
  virtual SerializedNavigationEntry GetEntryAtIndex(int index) = 0;
};

}  // namespace sessions

#endif  // COMPONENTS_SESSIONS_CORE_LIVE_TAB_H_

// What the recently closed list needs of the browser layer.
#ifndef COMPONENTS_SESSIONS_CORE_TAB_RESTORE_SERVICE_CLIENT_H_
#define COMPONENTS_SESSIONS_CORE_TAB_RESTORE_SERVICE_CLIENT_H_

#include "components/sessions/core/tab_restore_types.h"

namespace sessions {

class LiveTab;
class LiveTabContext;

class TabRestoreServiceClient {
 public:
  virtual ~TabRestoreServiceClient() = default;

  // A new window to reopen |window| in; null when none can be made.
  virtual LiveTabContext* CreateLiveTabContext(
      const tab_restore::Window& window) = 0;
  // The window that holds |tab|, or null.
  virtual LiveTabContext* FindLiveTabContextForTab(const LiveTab* tab) = 0;
  // The window of the session id |id|, or null.
  virtual LiveTabContext* FindLiveTabContextWithID(SessionID id) = 0;
};

}  // namespace sessions

#endif  // COMPONENTS_SESSIONS_CORE_TAB_RESTORE_SERVICE_CLIENT_H_

// Where a tab's session changes go: the session service of its profile.
#ifndef COMPONENTS_SESSIONS_CONTENT_SESSION_TAB_HELPER_DELEGATE_H_
#define COMPONENTS_SESSIONS_CONTENT_SESSION_TAB_HELPER_DELEGATE_H_

#include "components/sessions/core/serialized_navigation_entry.h"
#include "components/sessions/core/session_id.h"

namespace sessions {

// Receives a tab's session changes, each keyed by window id and tab id: its window, the data of
// one history entry, the selected index, and a pruned range as start index and count. Both ids
// have the same type, so a swapped pair still compiles.
class SessionTabHelperDelegate {
 public:
  virtual void SetTabWindow(SessionID window_id, SessionID tab_id) = 0;
  virtual void UpdateTabNavigation(
      SessionID window_id,
      SessionID tab_id,
      const SerializedNavigationEntry& navigation) = 0;
  virtual void SetSelectedNavigationIndex(SessionID window_id,
                                          SessionID tab_id,
                                          int index) = 0;
  virtual void TabNavigationPathPruned(SessionID window_id,
                                       SessionID tab_id,
                                       int index,
                                       int count) = 0;

 protected:
  // Protected, so that code holding only this interface cannot delete the implementation.
  virtual ~SessionTabHelperDelegate() = default;
};

}  // namespace sessions

#endif  // COMPONENTS_SESSIONS_CONTENT_SESSION_TAB_HELPER_DELEGATE_H_

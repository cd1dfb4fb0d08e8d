#ifndef COMPONENTS_SESSIONS_CORE_TAB_RESTORE_SERVICE_OBSERVER_H_
#define COMPONENTS_SESSIONS_CORE_TAB_RESTORE_SERVICE_OBSERVER_H_

#include "base/observer_list_types.h"

namespace sessions {

class TabRestoreService;

class TabRestoreServiceObserver : public base::CheckedObserver {
 public:
  // The list of entries changed.
  virtual void TabRestoreServiceChanged(TabRestoreService* service) {}
  // The service is going away; remove the observer here.
  virtual void TabRestoreServiceDestroyed(TabRestoreService* service) {}
};

}  // namespace sessions

#endif  // COMPONENTS_SESSIONS_CORE_TAB_RESTORE_SERVICE_OBSERVER_H_

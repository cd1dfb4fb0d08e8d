/*
 * Keeps the requested panes in one process-wide list, in request order and with repeats; callers
 * can change it through the returned reference.
 */
#include "base/mac/mac_util.h"

#include "base/no_destructor.h"

namespace base::mac {

void OpenSystemSettingsPane(SystemSettingsPane pane) {
  GetOpenedSystemSettingsPanesForTesting().push_back(pane);
}

std::vector<SystemSettingsPane>& GetOpenedSystemSettingsPanesForTesting() {
  static NoDestructor<std::vector<SystemSettingsPane>> panes;
  return *panes;
}

}  // namespace base::mac

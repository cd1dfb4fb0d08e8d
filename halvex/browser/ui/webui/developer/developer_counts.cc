/*
 * Supplies two numbers for the developer page's snapshot, read afresh from the browser process on
 * each call.
 */
#include "halvex/browser/ui/webui/developer/developer_counts.h"

#include "chrome/browser/browser_process.h"
#include "components/component_updater/component_updater_service.h"
#include "components/flags_ui/pref_service_flags_storage.h"

namespace halvex {

int CountChangedFlags() {
  PrefService* local_state =
      g_browser_process ? g_browser_process->local_state() : nullptr;
  if (!local_state) {
    return 0;
  }
  return static_cast<int>(
      flags_ui::PrefServiceFlagsStorage(local_state).GetFlags().size());
}

// The process pointer is tested before it is used, then the updater itself, so a missing one of
// either gives 0.
int CountRegisteredComponents() {
  component_updater::ComponentUpdateService* updater =
      g_browser_process ? g_browser_process->component_updater() : nullptr;
  return updater ? static_cast<int>(updater->GetComponents().size()) : 0;
}

}  // namespace halvex

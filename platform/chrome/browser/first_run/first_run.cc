/*
 * Judges by the error noted when local state was read: a file that exists but failed to parse is
 * no first run.
 */
#include "chrome/browser/first_run/first_run.h"

#include "chrome/browser/browser_process.h"
#include "components/prefs/pref_service.h"

namespace first_run {

bool IsChromeFirstRun() {
  PrefService* local_state =
      g_browser_process ? g_browser_process->local_state() : nullptr;
  return local_state && local_state->GetReadError() ==
                            PersistentPrefStore::PREF_READ_ERROR_NO_FILE;
}

}  // namespace first_run

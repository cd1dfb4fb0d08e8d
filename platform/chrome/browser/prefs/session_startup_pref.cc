/*
 * Reads the restore-on-startup integer and maps it to a start-up type: 1, 4 and 6 have types of
 * their own, and any other number, 5 included, becomes DEFAULT.
 */
#include "chrome/browser/prefs/session_startup_pref.h"

#include "chrome/common/pref_names.h"
#include "components/prefs/pref_service.h"

// static
SessionStartupPref SessionStartupPref::GetStartupPref(
    const PrefService* prefs) {
  SessionStartupPref pref;
  pref.type = PrefValueToType(prefs->GetInteger(prefs::kRestoreOnStartup));
  return pref;
}

// static
SessionStartupPref::Type SessionStartupPref::PrefValueToType(int value) {
  switch (value) {
    case 1:
      return LAST;
    case 4:
      return URLS;
    case 6:
      return LAST_AND_URLS;
    default:
      return DEFAULT;
  }
}

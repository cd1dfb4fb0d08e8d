// The history service of a profile, made on first use over the profile's
// folder ("History" there; in memory for a profile without a folder) and
// destroyed with the profile. Off-the-record profiles have none, and
// implicit access gets none while the profile keeps no history
// (prefs::kSavingBrowserHistoryDisabled).
#ifndef CHROME_BROWSER_HISTORY_HISTORY_SERVICE_FACTORY_H_
#define CHROME_BROWSER_HISTORY_HISTORY_SERVICE_FACTORY_H_

#include "components/keyed_service/core/service_access_type.h"

class Profile;

namespace history {
class HistoryService;
}

class HistoryServiceFactory {
 public:
  static history::HistoryService* GetForProfile(Profile* profile,
                                                ServiceAccessType access);
  // Null while the profile has no service yet.
  static history::HistoryService* GetForProfileIfExists(
      Profile* profile,
      ServiceAccessType access);
  // Destroys the profile's service (its observers hear of it first).
  static void ShutdownForProfile(Profile* profile);
};

#endif  // CHROME_BROWSER_HISTORY_HISTORY_SERVICE_FACTORY_H_

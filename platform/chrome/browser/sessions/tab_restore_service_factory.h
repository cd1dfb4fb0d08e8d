// The recently closed list of each profile (an off-the-record profile has
// its own), attached to the profile.
#ifndef CHROME_BROWSER_SESSIONS_TAB_RESTORE_SERVICE_FACTORY_H_
#define CHROME_BROWSER_SESSIONS_TAB_RESTORE_SERVICE_FACTORY_H_

class Profile;

namespace sessions {
class TabRestoreService;
}

class TabRestoreServiceFactory {
 public:
  TabRestoreServiceFactory() = delete;

  // Made on first use.
  static sessions::TabRestoreService* GetForProfile(Profile* profile);
  static sessions::TabRestoreService* GetForProfileIfExisting(Profile* profile);
};

#endif  // CHROME_BROWSER_SESSIONS_TAB_RESTORE_SERVICE_FACTORY_H_

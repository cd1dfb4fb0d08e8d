// Registration and migration of the browser's preferences: local state
// once per process, the profile steps once for each profile loaded.
#ifndef CHROME_BROWSER_PREFS_BROWSER_PREFS_H_
#define CHROME_BROWSER_PREFS_BROWSER_PREFS_H_

#include <string>

class PrefRegistrySimple;
class PrefService;

namespace base {
class FilePath;
}

namespace user_prefs {
class PrefRegistrySyncable;
}

void RegisterLocalState(PrefRegistrySimple* registry);

void RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry,
                          const std::string& locale);

// Run right after the preferences are loaded.
void MigrateObsoleteLocalStatePrefs(PrefService* local_state);
void MigrateObsoleteProfilePrefs(PrefService* profile_prefs,
                                 const base::FilePath& profile_path);

#endif  // CHROME_BROWSER_PREFS_BROWSER_PREFS_H_

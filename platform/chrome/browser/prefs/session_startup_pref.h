// What start-up opens, as the profile's session.restore_on_startup says.
#ifndef CHROME_BROWSER_PREFS_SESSION_STARTUP_PREF_H_
#define CHROME_BROWSER_PREFS_SESSION_STARTUP_PREF_H_

class PrefService;

struct SessionStartupPref {
  enum Type {
    // A new tab (value 5, and every value not known).
    DEFAULT,
    // The last session (value 1).
    LAST,
    // The start-up pages (value 4).
    URLS,
    // The last session and the start-up pages (value 6).
    LAST_AND_URLS,
  };

  static SessionStartupPref GetStartupPref(const PrefService* prefs);
  static Type PrefValueToType(int value);

  bool ShouldRestoreLastSession() const {
    return type == LAST || type == LAST_AND_URLS;
  }

  Type type = DEFAULT;
};

#endif  // CHROME_BROWSER_PREFS_SESSION_STARTUP_PREF_H_

// The preferences of a browser context, for code below the profile that
// cannot name it: the profile sets them once, its services read them.
#ifndef COMPONENTS_USER_PREFS_USER_PREFS_H_
#define COMPONENTS_USER_PREFS_USER_PREFS_H_

class PrefService;

namespace content {
class BrowserContext;
}

namespace user_prefs {

class UserPrefs {
 public:
  // Null when the context set none (or for a null context).
  static PrefService* Get(content::BrowserContext* context);
  // `prefs` outlives the context's user data.
  static void Set(content::BrowserContext* context, PrefService* prefs);
};

}  // namespace user_prefs

#endif  // COMPONENTS_USER_PREFS_USER_PREFS_H_

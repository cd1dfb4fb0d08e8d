// A browser profile: a browser context with its own preferences.
#ifndef CHROME_BROWSER_PROFILES_PROFILE_H_
#define CHROME_BROWSER_PROFILES_PROFILE_H_

#include "content/public/browser/browser_context.h"

class PrefService;

class Profile : public content::BrowserContext {
 public:
  // Every browser context of the browser layer is a profile.
  static Profile* FromBrowserContext(content::BrowserContext* context);

  Profile();
  ~Profile() override;

  virtual PrefService* GetPrefs() = 0;
  virtual const PrefService* GetPrefs() const = 0;
};

#endif  // CHROME_BROWSER_PROFILES_PROFILE_H_

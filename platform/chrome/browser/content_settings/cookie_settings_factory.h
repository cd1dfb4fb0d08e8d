// A profile's cookie rules, made on first use over its preferences and its
// content settings map.
#ifndef CHROME_BROWSER_CONTENT_SETTINGS_COOKIE_SETTINGS_FACTORY_H_
#define CHROME_BROWSER_CONTENT_SETTINGS_COOKIE_SETTINGS_FACTORY_H_

class Profile;

namespace content_settings {
class CookieSettings;
}

class CookieSettingsFactory {
 public:
  static content_settings::CookieSettings* GetForProfile(Profile* profile);
};

#endif  // CHROME_BROWSER_CONTENT_SETTINGS_COOKIE_SETTINGS_FACTORY_H_

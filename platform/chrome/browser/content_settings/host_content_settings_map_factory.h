// A profile's per-site settings, made on first use over the profile's
// preferences.
#ifndef CHROME_BROWSER_CONTENT_SETTINGS_HOST_CONTENT_SETTINGS_MAP_FACTORY_H_
#define CHROME_BROWSER_CONTENT_SETTINGS_HOST_CONTENT_SETTINGS_MAP_FACTORY_H_

class HostContentSettingsMap;
class Profile;

class HostContentSettingsMapFactory {
 public:
  static HostContentSettingsMap* GetForProfile(Profile* profile);
};

#endif  // CHROME_BROWSER_CONTENT_SETTINGS_HOST_CONTENT_SETTINGS_MAP_FACTORY_H_

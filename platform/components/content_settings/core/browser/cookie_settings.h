// A profile's cookie rules: whether third-party cookies are blocked
// (a preference, so it survives a restart), and the sites on which the
// user allowed or blocked them anyway (cookie rules of the content settings
// map with the wildcard as primary and the site as secondary pattern).
#ifndef COMPONENTS_CONTENT_SETTINGS_CORE_BROWSER_COOKIE_SETTINGS_H_
#define COMPONENTS_CONTENT_SETTINGS_CORE_BROWSER_COOKIE_SETTINGS_H_

#include <optional>

#include "components/content_settings/core/browser/host_content_settings_map.h"
#include "components/content_settings/core/common/content_settings.h"

class GURL;
class PrefService;

namespace user_prefs {
class PrefRegistrySyncable;
}

namespace content_settings {

// Whether the cookie controls of a page apply, and how.
enum class CookieControlsState {
  kHidden = 0,
  kBlocked3pc = 1,
  kAllowed3pc = 2,
};

// Who decides the third-party cookies of a site, when not the user.
enum class CookieControlsEnforcement {
  kNoEnforcement = 0,
  kEnforcedByPolicy = 1,
  kEnforcedByExtension = 2,
  kEnforcedByCookieSetting = 3,
};

class CookieSettings {
 public:
  // 0: third-party cookies allowed; 1: blocked.
  static constexpr char kCookieControlsModePref[] =
      "profile.cookie_controls_mode";

  static void RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry);

  CookieSettings(HostContentSettingsMap* map, PrefService* prefs);
  CookieSettings(const CookieSettings&) = delete;
  CookieSettings& operator=(const CookieSettings&) = delete;
  ~CookieSettings();

  bool ShouldBlockThirdPartyCookies() const;
  // Whether third-party cookies may be used on pages of |first_party_url|.
  bool IsThirdPartyAccessAllowed(const GURL& first_party_url) const;
  // The user's third-party rule of the site of |first_party_url|, if any.
  std::optional<ContentSetting> GetThirdPartyCookieSetting(
      const GURL& first_party_url) const;
  // A rule of every cookie's site (the wildcard) on pages of the site of
  // |first_party_url|: ALLOW lets them use third-party cookies, BLOCK
  // keeps them from it; DEFAULT goes back to the profile's rule.
  void SetThirdPartyCookieSetting(const GURL& first_party_url,
                                  ContentSetting setting);
  // What the controls of a page of |first_party_url| show.
  CookieControlsState GetControlsState(const GURL& first_party_url) const;
  CookieControlsEnforcement GetControlsEnforcement(
      const GURL& first_party_url) const;

 private:
  HostContentSettingsMap* const map_;
  PrefService* const prefs_;
};

}  // namespace content_settings

#endif  // COMPONENTS_CONTENT_SETTINGS_CORE_BROWSER_COOKIE_SETTINGS_H_

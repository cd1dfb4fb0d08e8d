#include "components/content_settings/core/browser/cookie_settings.h"

#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/pref_service.h"
#include "url/gurl.h"

namespace content_settings {

// static
void CookieSettings::RegisterProfilePrefs(
    user_prefs::PrefRegistrySyncable* registry) {
  registry->RegisterIntegerPref(kCookieControlsModePref, 0);
}

CookieSettings::CookieSettings(HostContentSettingsMap* map, PrefService* prefs)
    : map_(map), prefs_(prefs) {}

CookieSettings::~CookieSettings() = default;

bool CookieSettings::ShouldBlockThirdPartyCookies() const {
  return prefs_->GetInteger(kCookieControlsModePref) == 1;
}

bool CookieSettings::IsThirdPartyAccessAllowed(
    const GURL& first_party_url) const {
  if (!ShouldBlockThirdPartyCookies()) {
    return true;
  }
  return map_->GetContentSetting(first_party_url, first_party_url,
                                 ContentSettingsType::COOKIES) ==
         CONTENT_SETTING_ALLOW;
}

void CookieSettings::SetThirdPartyCookieSetting(const GURL& first_party_url,
                                                ContentSetting setting) {
  map_->SetContentSettingDefaultScope(first_party_url, first_party_url,
                                      ContentSettingsType::COOKIES, setting);
}

CookieControlsState CookieSettings::GetControlsState(
    const GURL& first_party_url) const {
  if (!ShouldBlockThirdPartyCookies() ||
      !first_party_url.SchemeIsHTTPOrHTTPS()) {
    return CookieControlsState::kHidden;
  }
  return IsThirdPartyAccessAllowed(first_party_url)
             ? CookieControlsState::kAllowed3pc
             : CookieControlsState::kBlocked3pc;
}

CookieControlsEnforcement CookieSettings::GetControlsEnforcement(
    const GURL& first_party_url) const {
  SettingSource source = SettingSource::kNone;
  const ContentSetting setting = map_->GetContentSetting(
      first_party_url, first_party_url, ContentSettingsType::COOKIES, &source);
  if (source == SettingSource::kPolicy) {
    return CookieControlsEnforcement::kEnforcedByPolicy;
  }
  // A site whose cookies are blocked altogether has nothing to allow.
  if (setting == CONTENT_SETTING_BLOCK) {
    return CookieControlsEnforcement::kEnforcedByCookieSetting;
  }
  return CookieControlsEnforcement::kNoEnforcement;
}

}  // namespace content_settings

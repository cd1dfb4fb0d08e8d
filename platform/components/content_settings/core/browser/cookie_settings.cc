/*
 * Decides whether pages of a site may use third-party cookies: the site's own rule wins, and the
 * profile's preference answers when there is none. The setter and the getter must agree on the
 * rule's shape, wildcard as primary and site as secondary pattern, or a stored rule would not be
 * found again. The two controls methods derive from the same rules what the page's cookie controls
 * show.
 */
#include "components/content_settings/core/browser/cookie_settings.h"

#include "base/logging.h"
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
  // Any value other than 1 counts as not blocking.
  return prefs_->GetInteger(kCookieControlsModePref) == 1;
}

std::optional<ContentSetting> CookieSettings::GetThirdPartyCookieSetting(
    const GURL& first_party_url) const {
  // The site's third-party rules: any cookie's site on pages of this site.
  for (const ContentSettingPatternSource& rule :
       map_->GetSettingsForOneType(ContentSettingsType::COOKIES)) {
    // The provider test leaves out policy, one-time and default entries, and the all-hosts test
    // leaves out rules that are not about one site. The map lists user rules with the more
    // specific first, so the first hit is the closest one.
    if (rule.source == ProviderType::kPrefProvider &&
        rule.primary_pattern == ContentSettingsPattern::Wildcard() &&
        !rule.secondary_pattern.MatchesAllHosts() &&
        rule.secondary_pattern.Matches(first_party_url)) {
      return rule.GetContentSetting();
    }
  }
  return std::nullopt;
}

bool CookieSettings::IsThirdPartyAccessAllowed(
    const GURL& first_party_url) const {
  const std::optional<ContentSetting> own =
      GetThirdPartyCookieSetting(first_party_url);
  if (own) {
    // Any other stored value, ASK included, refuses access.
    return *own == CONTENT_SETTING_ALLOW ||
           *own == CONTENT_SETTING_SESSION_ONLY;
  }
  return !ShouldBlockThirdPartyCookies();
}

void CookieSettings::SetThirdPartyCookieSetting(const GURL& first_party_url,
                                                ContentSetting setting) {
  const ContentSettingsPattern site =
      ContentSettingsPattern::FromURLToSchemefulSitePattern(first_party_url);
  if (!site.IsValid()) {
    LOG(WARNING) << "cookie settings: no site for a third-party rule";
    return;
  }
  map_->SetContentSettingCustomScope(ContentSettingsPattern::Wildcard(), site,
                                     ContentSettingsType::COOKIES, setting);
}

CookieControlsState CookieSettings::GetControlsState(
    const GURL& first_party_url) const {
  if (!ShouldBlockThirdPartyCookies() ||
      !first_party_url.SchemeIsHTTPOrHTTPS()) {
    return CookieControlsState::kHidden;
  }
  // With the preference at 1, a site without a rule gives kBlocked3pc, and one with an ALLOW rule
  // gives kAllowed3pc.
  return IsThirdPartyAccessAllowed(first_party_url)
             ? CookieControlsState::kAllowed3pc
             : CookieControlsState::kBlocked3pc;
}

CookieControlsEnforcement CookieSettings::GetControlsEnforcement(
    const GURL& first_party_url) const {
  SettingSource source = SettingSource::kNone;
  // The page is both primary and secondary URL, so this lookup can also hit the site's third-party
  // rule. That rule has the wildcard as primary and comes back as kCustomScope, not kUser, so it
  // is not mistaken below for a block of all the site's cookies.
  const ContentSetting setting = map_->GetContentSetting(
      first_party_url, first_party_url, ContentSettingsType::COOKIES, &source);
  if (source == SettingSource::kPolicy) {
    return CookieControlsEnforcement::kEnforcedByPolicy;
  }
  // A site whose cookies are blocked altogether has nothing to allow.
  if (setting == CONTENT_SETTING_BLOCK && source == SettingSource::kUser) {
    return CookieControlsEnforcement::kEnforcedByCookieSetting;
  }
  return CookieControlsEnforcement::kNoEnforcement;
}

}  // namespace content_settings

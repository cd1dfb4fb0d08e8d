// A profile's per-site settings: the user's rules (pairs of site patterns
// with a setting, kept in the profile's preferences so they survive a
// restart), grants for one visit only (kept in memory until the page lets
// them go), settings an administrator fixed and a default per type (kept
// in the profile's preferences).
#ifndef COMPONENTS_CONTENT_SETTINGS_CORE_BROWSER_HOST_CONTENT_SETTINGS_MAP_H_
#define COMPONENTS_CONTENT_SETTINGS_CORE_BROWSER_HOST_CONTENT_SETTINGS_MAP_H_

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/observer_list.h"
#include "components/content_settings/core/browser/content_settings_observer.h"
#include "components/content_settings/core/common/content_settings.h"
#include "components/content_settings/core/common/content_settings_pattern.h"
#include "components/content_settings/core/common/content_settings_types.h"
#include "components/prefs/pref_change_registrar.h"

class GURL;
class PrefService;

namespace user_prefs {
class PrefRegistrySyncable;
}

// Where a setting comes from. A user rule that covers every host (of a
// scheme or of all) counts as a custom scope rather than a site's own.
enum class SettingSource {
  kNone,
  kUser,
  kPolicy,
  kOneTime,
  kCustomScope,
};

class HostContentSettingsMap {
 public:
  // The user's rules: {type number: {"<primary>,<secondary>": setting}}.
  // Entries stored under an origin's address ("https://a.test/") read as
  // a rule for that origin and every embedded site.
  static constexpr char kExceptionsPref[] =
      "profile.content_settings.exceptions";

  static void RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry);

  explicit HostContentSettingsMap(PrefService* prefs);
  HostContentSettingsMap(const HostContentSettingsMap&) = delete;
  HostContentSettingsMap& operator=(const HostContentSettingsMap&) = delete;
  ~HostContentSettingsMap();

  void AddObserver(content_settings::Observer* observer);
  void RemoveObserver(content_settings::Observer* observer);

  // The setting of |type| for |primary_url| embedding |secondary_url|: an
  // administrator's first, then a one-time grant, then the most specific
  // user rule matching both, else ASK (the callers weigh the type's
  // default themselves). |source|, when given, tells where it came from.
  ContentSetting GetContentSetting(const GURL& primary_url,
                                   const GURL& secondary_url,
                                   ContentSettingsType type,
                                   SettingSource* source = nullptr) const;
  // Records the user's |setting| for the origin of |primary_url| (every
  // embedded site); DEFAULT forgets it. A one-time ALLOW is kept in memory
  // only.
  void SetContentSettingDefaultScope(const GURL& primary_url,
                                     const GURL& secondary_url,
                                     ContentSettingsType type,
                                     ContentSetting setting,
                                     bool is_one_time = false);
  // The user's default of |type| (its default-value preference), else the
  // type's initial default; DEFAULT for a type that is not registered.
  ContentSetting GetDefaultContentSetting(ContentSettingsType type) const;
  // Sets the user's default of a registered |type|; DEFAULT goes back to
  // the initial default. Other types and values are ignored with a log.
  void SetDefaultContentSetting(ContentSettingsType type,
                                ContentSetting setting);
  // The user rule of |type| for exactly this pair of patterns; DEFAULT
  // removes it. An invalid pattern or a value that is no setting is
  // ignored with a log.
  void SetContentSettingCustomScope(
      const ContentSettingsPattern& primary_pattern,
      const ContentSettingsPattern& secondary_pattern,
      ContentSettingsType type,
      ContentSetting setting);
  // Every rule of |type| in the map's order: an administrator's, one-time
  // grants, the user's rules from the most specific on, then the default.
  ContentSettingsForOneType GetSettingsForOneType(
      ContentSettingsType type) const;
  // Website settings (CLIENT_HINTS) hold a value instead of a content
  // setting: stored for the origin of |primary_url| and every embedded
  // site; a none value removes it. Other types are ignored with a log.
  void SetWebsiteSettingDefaultScope(const GURL& primary_url,
                                     const GURL& secondary_url,
                                     ContentSettingsType type,
                                     base::Value value);
  static bool IsWebsiteSettingType(ContentSettingsType type);
  // Ends a one-time grant (its page was left or closed).
  void RevokeOneTimeGrant(const GURL& primary_url, ContentSettingsType type);
  // An administrator's setting for the origin of |primary_url|.
  void SetPolicySetting(const GURL& primary_url,
                        ContentSettingsType type,
                        ContentSetting setting);

 private:
  using Key = std::pair<std::string, ContentSettingsType>;
  struct Rule {
    ContentSettingsPattern primary;
    ContentSettingsPattern secondary;
    ContentSetting setting;
  };

  // The user's rules of |type| from the preference, most specific first;
  // read again after the preference changed.
  const std::vector<Rule>& UserRules(ContentSettingsType type) const;
  void Notify(const ContentSettingsPattern& primary,
              const ContentSettingsPattern& secondary,
              ContentSettingsType type);

  PrefService* const prefs_;
  PrefChangeRegistrar registrar_;
  std::map<Key, ContentSetting> one_time_;
  std::map<Key, ContentSetting> policy_;
  mutable std::map<ContentSettingsType, std::vector<Rule>> user_rules_;
  base::ObserverList<content_settings::Observer> observers_;
};

#endif  // COMPONENTS_CONTENT_SETTINGS_CORE_BROWSER_HOST_CONTENT_SETTINGS_MAP_H_

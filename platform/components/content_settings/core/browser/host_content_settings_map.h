// A profile's per-site settings: what the user decided for a site (kept in
// the profile's preferences, so it survives a restart), grants for one
// visit only (kept in memory until the page lets them go) and settings an
// administrator fixed.
#ifndef COMPONENTS_CONTENT_SETTINGS_CORE_BROWSER_HOST_CONTENT_SETTINGS_MAP_H_
#define COMPONENTS_CONTENT_SETTINGS_CORE_BROWSER_HOST_CONTENT_SETTINGS_MAP_H_

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "components/content_settings/core/common/content_settings.h"
#include "components/content_settings/core/common/content_settings_pattern.h"
#include "components/content_settings/core/common/content_settings_types.h"

class GURL;
class PrefService;

namespace user_prefs {
class PrefRegistrySyncable;
}

// Where a setting comes from.
enum class SettingSource {
  kNone,
  kUser,
  kPolicy,
  kOneTime,
  kCustomScope,
};

class HostContentSettingsMap {
 public:
  // The user's site decisions: {type number: {origin: setting}}.
  static constexpr char kExceptionsPref[] =
      "profile.content_settings.exceptions";

  static void RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry);

  explicit HostContentSettingsMap(PrefService* prefs);
  HostContentSettingsMap(const HostContentSettingsMap&) = delete;
  HostContentSettingsMap& operator=(const HostContentSettingsMap&) = delete;
  ~HostContentSettingsMap();

  // The setting of |type| for the origin of |primary_url|: an
  // administrator's first, then a one-time grant, then the user's, else
  // ASK. |source|, when given, tells where it came from.
  ContentSetting GetContentSetting(const GURL& primary_url,
                                   const GURL& secondary_url,
                                   ContentSettingsType type,
                                   SettingSource* source = nullptr) const;
  // Records the user's |setting| for the origin of |primary_url|; DEFAULT
  // forgets it. A one-time ALLOW is kept in memory only.
  void SetContentSettingDefaultScope(const GURL& primary_url,
                                     const GURL& secondary_url,
                                     ContentSettingsType type,
                                     ContentSetting setting,
                                     bool is_one_time = false);
  // The user's default of |type| (its default-value preference), else the
  // type's initial default; DEFAULT for a type that is not registered.
  ContentSetting GetDefaultContentSetting(ContentSettingsType type) const;
  // A rule of |type| for the sites of |primary_pattern|, kept in memory; it
  // applies where the user decided nothing for the origin. DEFAULT removes
  // the rule; an invalid pattern is ignored.
  void SetContentSettingCustomScope(
      const ContentSettingsPattern& primary_pattern,
      const ContentSettingsPattern& secondary_pattern,
      ContentSettingsType type,
      ContentSetting setting);
  // Ends a one-time grant (its page was left or closed).
  void RevokeOneTimeGrant(const GURL& primary_url, ContentSettingsType type);
  // An administrator's setting for the origin of |primary_url|.
  void SetPolicySetting(const GURL& primary_url,
                        ContentSettingsType type,
                        ContentSetting setting);

 private:
  using Key = std::pair<std::string, ContentSettingsType>;

  PrefService* const prefs_;
  std::map<Key, ContentSetting> one_time_;
  std::map<Key, ContentSetting> policy_;
  struct CustomRule {
    ContentSettingsPattern primary;
    ContentSettingsType type;
    ContentSetting setting;
  };
  // The most recent rule first.
  std::vector<CustomRule> custom_rules_;
};

#endif  // COMPONENTS_CONTENT_SETTINGS_CORE_BROWSER_HOST_CONTENT_SETTINGS_MAP_H_

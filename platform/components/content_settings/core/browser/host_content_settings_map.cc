#include "components/content_settings/core/browser/host_content_settings_map.h"

#include <algorithm>
#include <string>

#include "base/logging.h"
#include "components/content_settings/core/browser/website_settings_registry.h"

#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/scoped_user_pref_update.h"
#include "url/gurl.h"

namespace {

// The origin as the key of a site; empty for addresses that have none.
std::string OriginKey(const GURL& url) {
  if (!url.is_valid() || !url.has_host()) {
    return url.SchemeIsFile() ? std::string("file:///") : std::string();
  }
  return url.DeprecatedGetOriginAsURL().spec();
}

std::string TypeKey(ContentSettingsType type) {
  return std::to_string(static_cast<int>(type));
}

bool IsStoredSetting(int value) {
  return value == CONTENT_SETTING_ALLOW || value == CONTENT_SETTING_BLOCK ||
         value == CONTENT_SETTING_ASK || value == CONTENT_SETTING_SESSION_ONLY;
}

}  // namespace

// static
void HostContentSettingsMap::RegisterProfilePrefs(
    user_prefs::PrefRegistrySyncable* registry) {
  registry->RegisterDictionaryPref(kExceptionsPref);
}

HostContentSettingsMap::HostContentSettingsMap(PrefService* prefs)
    : prefs_(prefs) {}

HostContentSettingsMap::~HostContentSettingsMap() = default;

ContentSetting HostContentSettingsMap::GetContentSetting(
    const GURL& primary_url,
    const GURL&,
    ContentSettingsType type,
    SettingSource* source) const {
  SettingSource ignored;
  SettingSource& from = source ? *source : ignored;
  const Key key(OriginKey(primary_url), type);
  if (key.first.empty()) {
    from = SettingSource::kNone;
    return CONTENT_SETTING_ASK;
  }
  if (auto it = policy_.find(key); it != policy_.end()) {
    from = SettingSource::kPolicy;
    return it->second;
  }
  if (auto it = one_time_.find(key); it != one_time_.end()) {
    from = SettingSource::kOneTime;
    return it->second;
  }
  from = SettingSource::kUser;
  const base::Value::Dict* sites =
      prefs_->GetDict(kExceptionsPref).FindDict(TypeKey(type));
  std::optional<int> value = sites ? sites->FindInt(key.first) : std::nullopt;
  // A damaged or unknown value reads as no decision.
  if (value && IsStoredSetting(*value)) {
    return static_cast<ContentSetting>(*value);
  }
  for (const CustomRule& rule : custom_rules_) {
    if (rule.type == type && rule.primary.Matches(primary_url)) {
      from = SettingSource::kCustomScope;
      return rule.setting;
    }
  }
  return CONTENT_SETTING_ASK;
}

ContentSetting HostContentSettingsMap::GetDefaultContentSetting(
    ContentSettingsType type) const {
  const content_settings::WebsiteSettingsInfo* info =
      content_settings::WebsiteSettingsRegistry::GetInstance()->Get(type);
  if (!info) {
    return CONTENT_SETTING_DEFAULT;
  }
  if (prefs_->FindPreference(info->default_value_pref_name())) {
    const int value = prefs_->GetInteger(info->default_value_pref_name());
    if (IsStoredSetting(value)) {
      return static_cast<ContentSetting>(value);
    }
  }
  const base::Value& initial = info->initial_default_value();
  return initial.is_int() && IsStoredSetting(initial.GetInt())
             ? static_cast<ContentSetting>(initial.GetInt())
             : CONTENT_SETTING_DEFAULT;
}

void HostContentSettingsMap::SetContentSettingCustomScope(
    const ContentSettingsPattern& primary_pattern,
    const ContentSettingsPattern& secondary_pattern,
    ContentSettingsType type,
    ContentSetting setting) {
  if (!primary_pattern.IsValid() || !secondary_pattern.IsValid()) {
    LOG(WARNING) << "content settings: rule with an invalid pattern ignored";
    return;
  }
  std::erase_if(custom_rules_, [&](const CustomRule& rule) {
    return rule.type == type && rule.primary == primary_pattern;
  });
  if (setting == CONTENT_SETTING_DEFAULT || !IsStoredSetting(setting)) {
    return;
  }
  custom_rules_.insert(custom_rules_.begin(),
                       CustomRule{primary_pattern, type, setting});
}

void HostContentSettingsMap::SetContentSettingDefaultScope(
    const GURL& primary_url,
    const GURL&,
    ContentSettingsType type,
    ContentSetting setting,
    bool is_one_time) {
  const Key key(OriginKey(primary_url), type);
  if (key.first.empty()) {
    return;
  }
  one_time_.erase(key);
  if (is_one_time && setting == CONTENT_SETTING_ALLOW) {
    one_time_[key] = setting;
    return;
  }
  ScopedDictPrefUpdate update(prefs_, kExceptionsPref);
  base::Value::Dict* sites = update->EnsureDict(TypeKey(type));
  if (setting == CONTENT_SETTING_DEFAULT || !IsStoredSetting(setting)) {
    sites->Remove(key.first);
  } else {
    sites->Set(key.first, static_cast<int>(setting));
  }
}

void HostContentSettingsMap::RevokeOneTimeGrant(const GURL& primary_url,
                                                ContentSettingsType type) {
  one_time_.erase(Key(OriginKey(primary_url), type));
}

void HostContentSettingsMap::SetPolicySetting(const GURL& primary_url,
                                              ContentSettingsType type,
                                              ContentSetting setting) {
  const Key key(OriginKey(primary_url), type);
  if (setting == CONTENT_SETTING_DEFAULT) {
    policy_.erase(key);
  } else if (!key.first.empty()) {
    policy_[key] = setting;
  }
}

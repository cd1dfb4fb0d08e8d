/*
 * Keeps per-site settings in layers: policy values and one-time grants in memory, keyed by origin
 * and type, and the user's rules in one dictionary preference, grouped by type and keyed by
 * pattern pair. UserRules() parses and sorts the stored rules on first use, and a change of the
 * preference drops that copy, so setters write the preference first and notify afterwards.
 * GetContentSetting() asks policy, then one-time grants, then user rules, and
 * GetSettingsForOneType() lists them in the same order. Website settings bypass the parsed rules
 * and are stored and listed as raw values.
 */
#include "components/content_settings/core/browser/host_content_settings_map.h"

#include <algorithm>
#include <string>

#include "base/functional/bind.h"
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

// The rule pattern of one origin: all local files share one.
ContentSettingsPattern OriginPattern(const GURL& url) {
  if (url.SchemeIsFile()) {
    return ContentSettingsPattern::FromString("file:///*");
  }
  return ContentSettingsPattern::FromURLNoWildcard(url);
}

std::string RuleKey(const ContentSettingsPattern& primary,
                    const ContentSettingsPattern& secondary) {
  return primary.ToString() + "," + secondary.ToString();
}

// The patterns of a stored key: "<primary>,<secondary>", or an origin's
// address as older versions wrote it. False when it is neither.
bool ParseRuleKey(const std::string& key,
                  ContentSettingsPattern* primary,
                  ContentSettingsPattern* secondary) {
  const size_t comma = key.find(',');
  if (comma == std::string::npos) {
    const GURL origin(key);
    if (!origin.is_valid() || (!origin.has_host() && !origin.SchemeIsFile())) {
      return false;
    }
    *primary = OriginPattern(origin);
    *secondary = ContentSettingsPattern::Wildcard();
  } else {
    *primary = ContentSettingsPattern::FromString(
        std::string_view(key).substr(0, comma));
    *secondary = ContentSettingsPattern::FromString(
        std::string_view(key).substr(comma + 1));
  }
  return primary->IsValid() && secondary->IsValid();
}

bool IsOldKey(const std::string& key) {
  return key.find(',') == std::string::npos;
}

bool Matches(const ContentSettingsPattern& pattern, const GURL& url) {
  // Testing for the wildcard first lets it accept any URL, even an empty or invalid one.
  return pattern == ContentSettingsPattern::Wildcard() || pattern.Matches(url);
}

}  // namespace

// static
void HostContentSettingsMap::RegisterProfilePrefs(
    user_prefs::PrefRegistrySyncable* registry) {
  registry->RegisterDictionaryPref(kExceptionsPref);
}

HostContentSettingsMap::HostContentSettingsMap(PrefService* prefs)
    : prefs_(prefs) {
  registrar_.Init(prefs_);
  // Rules written to the preference directly are read again.
  registrar_.Add(kExceptionsPref, base::BindRepeating(
                                      [](HostContentSettingsMap* map) {
                                        // This also destroys the vectors UserRules() returned by
                                        // reference, so no such reference may be held across a
                                        // write to the preference. The registrar drops its
                                        // subscriptions when it is destroyed, which is why an
                                        // unretained pointer will do.
                                        map->user_rules_.clear();
                                      },
                                      base::Unretained(this)));
}

HostContentSettingsMap::~HostContentSettingsMap() = default;

void HostContentSettingsMap::AddObserver(content_settings::Observer* observer) {
  observers_.AddObserver(observer);
}

void HostContentSettingsMap::RemoveObserver(
    content_settings::Observer* observer) {
  observers_.RemoveObserver(observer);
}

void HostContentSettingsMap::Notify(const ContentSettingsPattern& primary,
                                    const ContentSettingsPattern& secondary,
                                    ContentSettingsType type) {
  for (content_settings::Observer& observer : observers_) {
    observer.OnContentSettingChanged(primary, secondary, type);
  }
}

const std::vector<HostContentSettingsMap::Rule>&
HostContentSettingsMap::UserRules(ContentSettingsType type) const {
  auto found = user_rules_.find(type);
  if (found != user_rules_.end()) {
    return found->second;
  }
  // The entry is created before the preference is read, so a type without stored rules is
  // remembered as empty and not looked up again until the preference changes.
  std::vector<Rule>& rules = user_rules_[type];
  const base::Value::Dict* stored =
      prefs_->GetDict(kExceptionsPref).FindDict(TypeKey(type));
  if (!stored) {
    return rules;
  }
  for (const auto [key, value] : *stored) {
    Rule rule;
    // A damaged or unknown entry reads as no decision and stays stored.
    if (!value.is_int() || !IsStoredSetting(value.GetInt()) ||
        !ParseRuleKey(key, &rule.primary, &rule.secondary)) {
      LOG(WARNING) << "content settings: stored rule \"" << key << "\" of type "
                   << TypeKey(type) << " skipped";
      continue;
    }
    rule.setting = static_cast<ContentSetting>(value.GetInt());
    const bool duplicate =
        std::any_of(rules.begin(), rules.end(), [&](const Rule& other) {
          return other.primary == rule.primary &&
                 other.secondary == rule.secondary;
        });
    // An origin's old entry and a newer rule of the same sites: the newer
    // one holds.
    if (duplicate && IsOldKey(key)) {
      continue;
    }
    if (duplicate) {
      std::erase_if(rules, [&](const Rule& other) {
        return other.primary == rule.primary &&
               other.secondary == rule.secondary;
      });
    }
    rules.push_back(std::move(rule));
  }
  // GetContentSetting() takes the first rule that matches, so the more specific must come first.
  // The primary pattern decides, and the secondary only breaks ties between equal primaries.
  std::sort(rules.begin(), rules.end(), [](const Rule& a, const Rule& b) {
    if (a.primary != b.primary) {
      return ContentSettingsPattern::MoreSpecific(a.primary, b.primary);
    }
    return ContentSettingsPattern::MoreSpecific(a.secondary, b.secondary);
  });
  return rules;
}

// The first layer with an answer wins, so a policy value hides a one-time grant, and a grant hides
// a stored rule. The first two are found by the primary URL's origin alone; the secondary URL
// matters only for stored rules. A null |source| is allowed.
ContentSetting HostContentSettingsMap::GetContentSetting(
    const GURL& primary_url,
    const GURL& secondary_url,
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
  for (const Rule& rule : UserRules(type)) {
    if (Matches(rule.primary, primary_url) &&
        Matches(rule.secondary, secondary_url)) {
      // CookieSettings::GetControlsEnforcement() relies on this distinction to tell a rule for all
      // primary sites from one for a particular site.
      from = rule.primary.MatchesAllHosts() ? SettingSource::kCustomScope
                                            : SettingSource::kUser;
      return rule.setting;
    }
  }
  from = SettingSource::kUser;
  return CONTENT_SETTING_ASK;
}

ContentSetting HostContentSettingsMap::GetDefaultContentSetting(
    ContentSettingsType type) const {
  const content_settings::WebsiteSettingsInfo* info =
      content_settings::WebsiteSettingsRegistry::GetInstance()->Get(type);
  if (!info) {
    return CONTENT_SETTING_DEFAULT;
  }
  // Reading a preference that was never registered is an error, hence the check. An unregistered
  // preference or an unusable value falls through to the setting's initial default, and
  // CONTENT_SETTING_DEFAULT means there is none.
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

void HostContentSettingsMap::SetDefaultContentSetting(ContentSettingsType type,
                                                      ContentSetting setting) {
  const content_settings::WebsiteSettingsInfo* info =
      content_settings::WebsiteSettingsRegistry::GetInstance()->Get(type);
  if (!info || !prefs_->FindPreference(info->default_value_pref_name())) {
    LOG(WARNING) << "content settings: default of unregistered type "
                 << TypeKey(type) << " ignored";
    return;
  }
  if (setting == CONTENT_SETTING_DEFAULT) {
    // Clearing, instead of writing a value, lets the registered initial default show through
    // again.
    prefs_->ClearPref(info->default_value_pref_name());
  } else if (IsStoredSetting(setting)) {
    prefs_->SetInteger(info->default_value_pref_name(), setting);
  } else {
    LOG(WARNING) << "content settings: default value " << setting << " ignored";
    return;
  }
  Notify(ContentSettingsPattern::Wildcard(), ContentSettingsPattern::Wildcard(),
         type);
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
  if (setting != CONTENT_SETTING_DEFAULT && !IsStoredSetting(setting)) {
    LOG(WARNING) << "content settings: rule value " << setting << " ignored";
    return;
  }
  {
    // The update object reports the change when it is destroyed, and that report clears the parsed
    // rules. The block therefore has to end before Notify(), so that an observer asking for the
    // setting gets the new rule.
    ScopedDictPrefUpdate update(prefs_, kExceptionsPref);
    base::Value::Dict* rules = update->EnsureDict(TypeKey(type));
    // Entries of the older by-origin form are rewritten as pattern pairs
    // before the first change, so one pair never has two entries.
    std::vector<std::pair<std::string, std::string>> moves;
    // The keys are only collected here, because extracting entries would invalidate the iteration.
    for (const auto [key, value] : *rules) {
      ContentSettingsPattern primary;
      ContentSettingsPattern secondary;
      if (IsOldKey(key) && value.is_int() && IsStoredSetting(value.GetInt()) &&
          ParseRuleKey(key, &primary, &secondary)) {
        moves.emplace_back(key, RuleKey(primary, secondary));
      }
    }
    for (const auto& [old_key, new_key] : moves) {
      std::optional<base::Value> value = rules->Extract(old_key);
      // When the pair already has an entry, the old value is dropped, which matches the precedence
      // UserRules() applies on reading.
      if (value && !rules->Find(new_key)) {
        rules->Set(new_key, std::move(*value));
      }
    }
    const std::string key = RuleKey(primary_pattern, secondary_pattern);
    if (setting == CONTENT_SETTING_DEFAULT) {
      // The wider rules that this one covered apply again.
      rules->Remove(key);
    } else {
      rules->Set(key, static_cast<int>(setting));
    }
  }
  Notify(primary_pattern, secondary_pattern, type);
}

// static
bool HostContentSettingsMap::IsWebsiteSettingType(ContentSettingsType type) {
  // SetWebsiteSettingDefaultScope() refuses types that are not named here, and
  // GetSettingsForOneType() uses the same answer to choose between raw values and parsed rules, so
  // the two stay in step.
  return type == ContentSettingsType::CLIENT_HINTS;
}

void HostContentSettingsMap::SetWebsiteSettingDefaultScope(
    const GURL& primary_url,
    const GURL& secondary_url,
    ContentSettingsType type,
    base::Value value) {
  if (!IsWebsiteSettingType(type)) {
    LOG(WARNING) << "content settings: type " << TypeKey(type)
                 << " holds no website setting";
    return;
  }
  const ContentSettingsPattern primary = OriginPattern(primary_url);
  // An address without an origin stores nothing and notifies nobody.
  if (OriginKey(primary_url).empty() || !primary.IsValid()) {
    return;
  }
  const ContentSettingsPattern secondary = ContentSettingsPattern::Wildcard();
  {
    ScopedDictPrefUpdate update(prefs_, kExceptionsPref);
    base::Value::Dict* rules = update->EnsureDict(TypeKey(type));
    const std::string key = RuleKey(primary, secondary);
    // An empty value stands for removal, as CONTENT_SETTING_DEFAULT does for ordinary rules.
    if (value.is_none()) {
      rules->Remove(key);
    } else {
      rules->Set(key, std::move(value));
    }
  }
  Notify(primary, secondary, type);
}

// The order of the list is its precedence: a caller that stops at the first match gets the
// strongest entry. CookieSettings::GetThirdPartyCookieSetting() depends on this.
ContentSettingsForOneType HostContentSettingsMap::GetSettingsForOneType(
    ContentSettingsType type) const {
  ContentSettingsForOneType list;
  // These values need not be integers, and UserRules() would skip those that are not, so they are
  // read straight from the preference.
  if (IsWebsiteSettingType(type)) {
    const base::Value::Dict* stored =
        prefs_->GetDict(kExceptionsPref).FindDict(TypeKey(type));
    if (!stored) {
      return list;
    }
    for (const auto [key, value] : *stored) {
      ContentSettingsPattern primary;
      ContentSettingsPattern secondary;
      if (!ParseRuleKey(key, &primary, &secondary)) {
        LOG(WARNING) << "content settings: stored value \"" << key
                     << "\" of type " << TypeKey(type) << " skipped";
        continue;
      }
      list.emplace_back(primary, secondary, value.Clone(),
                        content_settings::ProviderType::kPrefProvider);
    }
    return list;
  }
  auto add_origins = [&](const std::map<Key, ContentSetting>& settings,
                         content_settings::ProviderType provider) {
    for (const auto& [key, setting] : settings) {
      if (key.second != type) {
        continue;
      }
      // The key holds the origin as text, so it is parsed back into a URL to build the same
      // pattern a stored rule would have.
      const ContentSettingsPattern primary = OriginPattern(GURL(key.first));
      if (primary.IsValid()) {
        list.emplace_back(primary, ContentSettingsPattern::Wildcard(),
                          base::Value(setting), provider);
      }
    }
  };
  add_origins(policy_, content_settings::ProviderType::kPolicyProvider);
  add_origins(one_time_,
              content_settings::ProviderType::kOneTimePermissionProvider);
  for (const Rule& rule : UserRules(type)) {
    list.emplace_back(rule.primary, rule.secondary, base::Value(rule.setting),
                      content_settings::ProviderType::kPrefProvider);
  }
  // The default goes last because its two wildcards match everything and would hide any entry
  // after it.
  const ContentSetting default_setting = GetDefaultContentSetting(type);
  if (default_setting != CONTENT_SETTING_DEFAULT) {
    list.emplace_back(ContentSettingsPattern::Wildcard(),
                      ContentSettingsPattern::Wildcard(),
                      base::Value(default_setting),
                      content_settings::ProviderType::kDefaultProvider);
  }
  return list;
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
  const ContentSettingsPattern primary = OriginPattern(primary_url);
  // A one-time grant outranks stored rules, so one left in place would hide the setting made now.
  one_time_.erase(key);
  // The grant stays in memory and leaves any stored rule untouched; that rule applies again once
  // the grant is revoked.
  if (is_one_time && setting == CONTENT_SETTING_ALLOW) {
    one_time_[key] = setting;
    // A grant needs only an origin key, so the pattern may be invalid here; the wildcard then
    // tells observers that any site may be affected.
    Notify(primary.IsValid() ? primary : ContentSettingsPattern::Wildcard(),
           ContentSettingsPattern::Wildcard(), type);
    return;
  }
  if (!primary.IsValid()) {
    LOG(WARNING) << "content settings: no rule pattern for " << key.first;
    return;
  }
  // A value that cannot be stored becomes CONTENT_SETTING_DEFAULT, which removes the origin's
  // rule. The call also notifies the observers, so nothing more is needed here.
  SetContentSettingCustomScope(
      primary, ContentSettingsPattern::Wildcard(), type,
      IsStoredSetting(setting) ? setting : CONTENT_SETTING_DEFAULT);
}

void HostContentSettingsMap::RevokeOneTimeGrant(const GURL& primary_url,
                                                ContentSettingsType type) {
  // erase() returns the number of entries removed, 0 or 1, so observers hear of a revocation only
  // when there was a grant.
  if (one_time_.erase(Key(OriginKey(primary_url), type))) {
    const ContentSettingsPattern primary = OriginPattern(primary_url);
    Notify(primary.IsValid() ? primary : ContentSettingsPattern::Wildcard(),
           ContentSettingsPattern::Wildcard(), type);
  }
}

void HostContentSettingsMap::SetPolicySetting(const GURL& primary_url,
                                              ContentSettingsType type,
                                              ContentSetting setting) {
  const Key key(OriginKey(primary_url), type);
  // CONTENT_SETTING_DEFAULT withdraws the policy value, and grants and user rules of the origin
  // count again. Any other value is stored as given, without the IsStoredSetting() check that user
  // rules go through.
  if (setting == CONTENT_SETTING_DEFAULT) {
    policy_.erase(key);
  } else if (!key.first.empty()) {
    policy_[key] = setting;
  } else {
    return;
  }
  const ContentSettingsPattern primary = OriginPattern(primary_url);
  Notify(primary.IsValid() ? primary : ContentSettingsPattern::Wildcard(),
         ContentSettingsPattern::Wildcard(), type);
}

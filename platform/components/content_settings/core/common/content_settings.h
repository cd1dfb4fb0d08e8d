// The values of a content setting, and one rule as the settings map lists
// it.
#ifndef COMPONENTS_CONTENT_SETTINGS_CORE_COMMON_CONTENT_SETTINGS_H_
#define COMPONENTS_CONTENT_SETTINGS_CORE_COMMON_CONTENT_SETTINGS_H_

#include <vector>

#include "base/values.h"
#include "components/content_settings/core/common/content_settings_pattern.h"

enum ContentSetting {
  CONTENT_SETTING_DEFAULT = 0,
  CONTENT_SETTING_ALLOW = 1,
  CONTENT_SETTING_BLOCK = 2,
  CONTENT_SETTING_ASK = 3,
  CONTENT_SETTING_SESSION_ONLY = 4,
  CONTENT_SETTING_DETECT_IMPORTANT_CONTENT = 5,
  CONTENT_SETTING_NUM_SETTINGS = 6,
};

namespace content_settings {

// Which part of the settings map a rule comes from, in the map's order of
// precedence.
enum class ProviderType {
  kPolicyProvider,
  kOneTimePermissionProvider,
  kPrefProvider,
  kDefaultProvider,
};

}  // namespace content_settings

// One rule: the sites it applies to (the page's and, for settings between
// two sites, the embedded one's), its value and where it comes from.
struct ContentSettingPatternSource {
  ContentSettingPatternSource();
  ContentSettingPatternSource(const ContentSettingsPattern& primary,
                              const ContentSettingsPattern& secondary,
                              base::Value value,
                              content_settings::ProviderType source);
  ContentSettingPatternSource(const ContentSettingPatternSource& other);
  ContentSettingPatternSource& operator=(
      const ContentSettingPatternSource& other);
  ContentSettingPatternSource(ContentSettingPatternSource&&);
  ContentSettingPatternSource& operator=(ContentSettingPatternSource&&);
  ~ContentSettingPatternSource();

  // The value as a content setting; DEFAULT when it is not one.
  ContentSetting GetContentSetting() const;

  ContentSettingsPattern primary_pattern;
  ContentSettingsPattern secondary_pattern;
  base::Value setting_value;
  content_settings::ProviderType source =
      content_settings::ProviderType::kDefaultProvider;
  bool incognito = false;
};

using ContentSettingsForOneType = std::vector<ContentSettingPatternSource>;

#endif  // COMPONENTS_CONTENT_SETTINGS_CORE_COMMON_CONTENT_SETTINGS_H_

/*
 * Implements the entry that describes one listed rule: its two patterns, its value and the
 * provider it came from. The value may be a content setting or arbitrary data, so copying clones
 * it and reading it as a setting checks it first.
 */
#include "components/content_settings/core/common/content_settings.h"

#include <utility>

ContentSettingPatternSource::ContentSettingPatternSource() = default;

ContentSettingPatternSource::ContentSettingPatternSource(
    const ContentSettingsPattern& primary,
    const ContentSettingsPattern& secondary,
    base::Value value,
    content_settings::ProviderType source)
    : primary_pattern(primary),
      secondary_pattern(secondary),
      setting_value(std::move(value)),
      source(source) {}

// Written out because base::Value has no copy constructor. A new field has to be added here and in
// the assignment below, or copies will lose it.
ContentSettingPatternSource::ContentSettingPatternSource(
    const ContentSettingPatternSource& other)
    : primary_pattern(other.primary_pattern),
      secondary_pattern(other.secondary_pattern),
      setting_value(other.setting_value.Clone()),
      source(other.source),
      incognito(other.incognito) {}

ContentSettingPatternSource& ContentSettingPatternSource::operator=(
    const ContentSettingPatternSource& other) {
  if (this != &other) {
    primary_pattern = other.primary_pattern;
    secondary_pattern = other.secondary_pattern;
    setting_value = other.setting_value.Clone();
    source = other.source;
    incognito = other.incognito;
  }
  return *this;
}

ContentSettingPatternSource::ContentSettingPatternSource(
    ContentSettingPatternSource&&) = default;
ContentSettingPatternSource& ContentSettingPatternSource::operator=(
    ContentSettingPatternSource&&) = default;
ContentSettingPatternSource::~ContentSettingPatternSource() = default;

// Turns anything that is no real setting into DEFAULT: a dictionary such as stored client hints,
// or a number out of range. 4 comes back as session only, while 9 becomes DEFAULT.
ContentSetting ContentSettingPatternSource::GetContentSetting() const {
  if (!setting_value.is_int()) {
    return CONTENT_SETTING_DEFAULT;
  }
  const int value = setting_value.GetInt();
  return value > CONTENT_SETTING_DEFAULT && value < CONTENT_SETTING_NUM_SETTINGS
             ? static_cast<ContentSetting>(value)
             : CONTENT_SETTING_DEFAULT;
}

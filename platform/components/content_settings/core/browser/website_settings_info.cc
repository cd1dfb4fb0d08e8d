/*
 * Builds the record of one per-site setting and derives, once at construction, the preference name
 * under which the user's default is kept.
 */
#include "components/content_settings/core/browser/website_settings_info.h"

#include <algorithm>

namespace content_settings {

namespace {

constexpr char kDefaultValuePrefPrefix[] =
    "profile.default_content_setting_values.";

// Only the name's own hyphens change: "media-stream-mic" gives
// "profile.default_content_setting_values.media_stream_mic". Stored defaults are found by this
// name, so renaming a setting loses them.
std::string DefaultValuePrefName(const std::string& name) {
  std::string pref_name = name;
  std::replace(pref_name.begin(), pref_name.end(), '-', '_');
  return kDefaultValuePrefPrefix + pref_name;
}

}  // namespace

WebsiteSettingsInfo::WebsiteSettingsInfo(ContentSettingsType type,
                                         const std::string& name,
                                         base::Value initial_default_value)
    : type_(type),
      name_(name),
      initial_default_value_(std::move(initial_default_value)),
      default_value_pref_name_(DefaultValuePrefName(name)) {}

WebsiteSettingsInfo::~WebsiteSettingsInfo() = default;

}  // namespace content_settings

// What the registry knows of one per-site setting: its name, its initial
// default and the preference that holds the user's default.
#ifndef COMPONENTS_CONTENT_SETTINGS_CORE_BROWSER_WEBSITE_SETTINGS_INFO_H_
#define COMPONENTS_CONTENT_SETTINGS_CORE_BROWSER_WEBSITE_SETTINGS_INFO_H_

#include <string>

#include "base/values.h"
#include "components/content_settings/core/common/content_settings_types.h"

namespace content_settings {

class WebsiteSettingsInfo {
 public:
  WebsiteSettingsInfo(ContentSettingsType type,
                      const std::string& name,
                      base::Value initial_default_value);
  WebsiteSettingsInfo(const WebsiteSettingsInfo&) = delete;
  WebsiteSettingsInfo& operator=(const WebsiteSettingsInfo&) = delete;
  ~WebsiteSettingsInfo();

  ContentSettingsType type() const { return type_; }
  const std::string& name() const { return name_; }
  const base::Value& initial_default_value() const {
    return initial_default_value_;
  }
  // "profile.default_content_setting_values." + the name with every "-"
  // turned into "_".
  const std::string& default_value_pref_name() const {
    return default_value_pref_name_;
  }

 private:
  const ContentSettingsType type_;
  const std::string name_;
  const base::Value initial_default_value_;
  const std::string default_value_pref_name_;
};

}  // namespace content_settings

#endif  // COMPONENTS_CONTENT_SETTINGS_CORE_BROWSER_WEBSITE_SETTINGS_INFO_H_

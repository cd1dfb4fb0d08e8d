#include "components/content_settings/core/browser/website_settings_registry.h"

#include <algorithm>

#include "base/no_destructor.h"
#include "components/content_settings/core/common/content_settings.h"

namespace content_settings {

// static
WebsiteSettingsRegistry* WebsiteSettingsRegistry::GetInstance() {
  static base::NoDestructor<WebsiteSettingsRegistry> instance;
  return instance.get();
}

WebsiteSettingsRegistry::WebsiteSettingsRegistry() {
  Init();
}

WebsiteSettingsRegistry::~WebsiteSettingsRegistry() = default;

void WebsiteSettingsRegistry::Init() {
  // Pages may enter picture-in-picture on their own after asking.
  Register(ContentSettingsType::AUTO_PICTURE_IN_PICTURE,
           "auto-picture-in-picture", base::Value(CONTENT_SETTING_ASK));
}

void WebsiteSettingsRegistry::Register(ContentSettingsType type,
                                       const std::string& name,
                                       base::Value initial_default_value) {
  infos_.push_back(std::make_unique<WebsiteSettingsInfo>(
      type, name, std::move(initial_default_value)));
}

const WebsiteSettingsInfo* WebsiteSettingsRegistry::Get(
    ContentSettingsType type) const {
  for (const auto& info : infos_) {
    if (info->type() == type) {
      return info.get();
    }
  }
  return nullptr;
}

const WebsiteSettingsInfo* WebsiteSettingsRegistry::GetByName(
    std::string_view name) const {
  for (const auto& info : infos_) {
    if (info->name() == name) {
      return info.get();
    }
  }
  return nullptr;
}

std::vector<const WebsiteSettingsInfo*> WebsiteSettingsRegistry::GetAll()
    const {
  std::vector<const WebsiteSettingsInfo*> all;
  for (const auto& info : infos_) {
    all.push_back(info.get());
  }
  return all;
}

void WebsiteSettingsRegistry::ResetForTest() {
  infos_.clear();
  Init();
}

void WebsiteSettingsRegistry::UnRegister(ContentSettingsType type) {
  std::erase_if(infos_,
                [type](const std::unique_ptr<WebsiteSettingsInfo>& info) {
                  return info->type() == type;
                });
}

}  // namespace content_settings

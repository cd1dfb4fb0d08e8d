/*
 * Holds the table of known per-site settings and answers lookups by type or name from it. The
 * constructor fills the list through Init, which registers each row in table order; lookups then
 * scan the list from the front. Tests may remove a type and later rebuild the list from the table.
 */
#include "components/content_settings/core/browser/website_settings_registry.h"

#include <algorithm>

#include "base/no_destructor.h"
#include "components/content_settings/core/common/content_settings.h"

namespace content_settings {

// static
WebsiteSettingsRegistry* WebsiteSettingsRegistry::GetInstance() {
  // Built on the first call and never destroyed, so the instance can still be used while the
  // process shuts down.
  static base::NoDestructor<WebsiteSettingsRegistry> instance;
  return instance.get();
}

WebsiteSettingsRegistry::WebsiteSettingsRegistry() {
  Init();
}

WebsiteSettingsRegistry::~WebsiteSettingsRegistry() = default;

// Appends to the list without clearing it, so it must start from an empty one.
void WebsiteSettingsRegistry::Init() {
  // The settings a site's page asks for or the user may decide per site,
  // with what applies until the user changes the default.
  const struct {
    ContentSettingsType type;
    const char* name;
    ContentSetting initial;
  } kSettings[] = {
      {ContentSettingsType::COOKIES, "cookies", CONTENT_SETTING_ALLOW},
      {ContentSettingsType::POPUPS, "popups", CONTENT_SETTING_BLOCK},
      {ContentSettingsType::GEOLOCATION, "geolocation", CONTENT_SETTING_ASK},
      {ContentSettingsType::NOTIFICATIONS, "notifications",
       CONTENT_SETTING_ASK},
      {ContentSettingsType::MEDIASTREAM_MIC, "media-stream-mic",
       CONTENT_SETTING_ASK},
      {ContentSettingsType::MEDIASTREAM_CAMERA, "media-stream-camera",
       CONTENT_SETTING_ASK},
      {ContentSettingsType::AUTOMATIC_DOWNLOADS, "automatic-downloads",
       CONTENT_SETTING_ASK},
      {ContentSettingsType::MIDI_SYSEX, "midi-sysex", CONTENT_SETTING_ASK},
      {ContentSettingsType::SOUND, "sound", CONTENT_SETTING_ALLOW},
      {ContentSettingsType::USB_GUARD, "usb-guard", CONTENT_SETTING_ASK},
      {ContentSettingsType::CLIPBOARD_READ_WRITE, "clipboard",
       CONTENT_SETTING_ASK},
      // Pages may enter picture-in-picture on their own after asking.
      {ContentSettingsType::AUTO_PICTURE_IN_PICTURE, "auto-picture-in-picture",
       CONTENT_SETTING_ASK},
      {ContentSettingsType::AUTOMATIC_FULLSCREEN, "automatic-fullscreen",
       CONTENT_SETTING_ASK},
  };
  for (const auto& setting : kSettings) {
    // The setting is stored as an integer value, the form that a content setting is read back
    // from.
    Register(setting.type, setting.name, base::Value(setting.initial));
  }
}

// Does not look for an existing entry. Types and names must be unique, because lookups stop at the
// first match.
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

// Compares the registered spelling with hyphens: "usb-guard" is found, the preference form
// "usb_guard" is not.
const WebsiteSettingsInfo* WebsiteSettingsRegistry::GetByName(
    std::string_view name) const {
  for (const auto& info : infos_) {
    if (info->name() == name) {
      return info.get();
    }
  }
  return nullptr;
}

// The list is a new one, but the records in it still belong to the registry.
std::vector<const WebsiteSettingsInfo*> WebsiteSettingsRegistry::GetAll()
    const {
  std::vector<const WebsiteSettingsInfo*> all;
  for (const auto& info : infos_) {
    all.push_back(info.get());
  }
  return all;
}

void WebsiteSettingsRegistry::ResetForTest() {
  // Without this step every setting would be registered twice. It destroys the records, so
  // pointers fetched earlier must not be used afterwards.
  infos_.clear();
  Init();
}

// Does nothing for a type that is not registered; otherwise lookups of the type return null from
// here on.
void WebsiteSettingsRegistry::UnRegister(ContentSettingsType type) {
  std::erase_if(infos_,
                [type](const std::unique_ptr<WebsiteSettingsInfo>& info) {
                  return info->type() == type;
                });
}

}  // namespace content_settings

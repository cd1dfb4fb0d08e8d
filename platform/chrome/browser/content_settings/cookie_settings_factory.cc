/*
 * Attaches one cookie settings object to each profile as user data, so repeated calls return the
 * same object and its lifetime follows the profile's.
 */
#include "chrome/browser/content_settings/cookie_settings_factory.h"

#include <memory>

#include "base/supports_user_data.h"
#include "chrome/browser/content_settings/host_content_settings_map_factory.h"
#include "chrome/browser/profiles/profile.h"
#include "components/content_settings/core/browser/cookie_settings.h"

namespace {

const char kCookieSettingsKey[] = "CookieSettings";

// Wraps the settings so that the profile can own them through the user data interface.
struct Holder : public base::SupportsUserData::Data {
  Holder(HostContentSettingsMap* map, PrefService* prefs)
      : settings(map, prefs) {}
  content_settings::CookieSettings settings;
};

}  // namespace

// static
content_settings::CookieSettings* CookieSettingsFactory::GetForProfile(
    Profile* profile) {
  // No profile gives null, so callers must be ready for it.
  if (!profile) {
    return nullptr;
  }
  auto* holder = static_cast<Holder*>(profile->GetUserData(kCookieSettingsKey));
  if (!holder) {
    auto made = std::make_unique<Holder>(
        HostContentSettingsMapFactory::GetForProfile(profile),
        profile->GetPrefs());
    // The raw pointer is taken before the move, which leaves `made` empty.
    holder = made.get();
    profile->SetUserData(kCookieSettingsKey, std::move(made));
  }
  return &holder->settings;
}

/*
 * Creates a profile's settings map on the first request and stores it on the profile, which then
 * owns it.
 */
#include "chrome/browser/content_settings/host_content_settings_map_factory.h"

#include <memory>

#include "base/supports_user_data.h"
#include "chrome/browser/profiles/profile.h"
#include "components/content_settings/core/browser/host_content_settings_map.h"

namespace {

// The cast in GetForProfile relies on nothing but a MapHolder being stored under this key.
const char kHostContentSettingsMapKey[] = "HostContentSettingsMap";

struct MapHolder : public base::SupportsUserData::Data {
  explicit MapHolder(PrefService* prefs) : map(prefs) {}
  HostContentSettingsMap map;
};

}  // namespace

// static
HostContentSettingsMap* HostContentSettingsMapFactory::GetForProfile(
    Profile* profile) {
  if (!profile) {
    return nullptr;
  }
  auto* holder =
      static_cast<MapHolder*>(profile->GetUserData(kHostContentSettingsMapKey));
  if (!holder) {
    auto made = std::make_unique<MapHolder>(profile->GetPrefs());
    holder = made.get();
    // Stored before returning, so the next call finds this map instead of building a second one.
    profile->SetUserData(kHostContentSettingsMapKey, std::move(made));
  }
  return &holder->map;
}

/*
 * Registers one syncable integer preference for every setting in the registry, under the setting's
 * own preference name.
 */
#include "components/content_settings/core/browser/content_settings_default_provider.h"

#include "components/content_settings/core/browser/website_settings_registry.h"
#include "components/pref_registry/pref_registry_syncable.h"

namespace content_settings {

// static
void DefaultProvider::RegisterProfilePrefs(
    user_prefs::PrefRegistrySyncable* registry) {
  for (const WebsiteSettingsInfo* info :
       WebsiteSettingsRegistry::GetInstance()->GetAll()) {
    // The preference holds an integer, so an initial value of another kind is registered as 0.
    const base::Value& initial = info->initial_default_value();
    registry->RegisterIntegerPref(
        info->default_value_pref_name(),
        initial.is_int() ? initial.GetInt() : 0,
        user_prefs::PrefRegistrySyncable::SYNCABLE_PREF);
  }
}

}  // namespace content_settings

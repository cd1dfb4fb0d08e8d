/*
 * Declares the preferences of Halvex with their defaults, overrides some platform defaults, and
 * carries lists stored under former keys over to the current ones. Two entry points register, one
 * for local state and one for the profile, and hand the work to small helpers, one per area.
 * Migration works on the finished preference service, so it has to follow the profile
 * registration, which declares both the old and the new keys. The table of key pairs drives
 * registration and migration alike.
 */
#include "halvex/browser/core/halvex_prefs.h"

#include <string>

#include "base/values.h"
#include "chrome/common/pref_names.h"
#include "components/content_settings/core/browser/website_settings_registry.h"
#include "components/content_settings/core/common/content_settings.h"
#include "components/crash/core/common/crash_key.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "halvex/browser/core/resource_string_override.h"

namespace halvex {

namespace {

// The memory-saving mode's "on" value.
constexpr int kMemorySaverModeOn = 2;
// session.restore_on_startup: restore the last session.
constexpr int kRestoreOnStartupLastSession = 1;

// Null when the registry knows no setting of that name; both callers check for this and then leave
// the default alone.
const content_settings::WebsiteSettingsInfo* AutoPictureInPictureInfo() {
  return content_settings::WebsiteSettingsRegistry::GetInstance()->GetByName(
      kAutoPictureInPictureSettingName);
}

// A pair added to the table below is registered and migrated without further code.
struct FootprintsKeys {
  const char* current;
  const char* legacy;
};

// In the order hidden, excluded, orphans.
constexpr FootprintsKeys kFootprintsKeys[] = {
    {prefs::kFootprintsHidden, prefs::kLegacyFootprintsHidden},
    {prefs::kFootprintsExcluded, prefs::kLegacyFootprintsExcluded},
    {prefs::kFootprintsOrphans, prefs::kLegacyFootprintsOrphans},
};

}  // namespace

void RegisterWindowFramePrefs(PrefRegistrySimple* registry) {
  registry->RegisterBooleanPref(prefs::kWindowFrameEnabled, true);
  registry->RegisterStringPref(prefs::kWindowFrameStyle, "hull_rivets");
  registry->RegisterIntegerPref(prefs::kWindowFrameWidth, 8);
}

void RegisterShellAppIconPrefs(PrefRegistrySimple* registry) {
  registry->RegisterStringPref(prefs::kAppIconIcon, std::string());
  registry->RegisterBooleanPref(prefs::kAppIconFollowSystem, false);
  registry->RegisterStringPref(prefs::kAppIconLight, std::string());
  registry->RegisterStringPref(prefs::kAppIconDark, std::string());
  registry->RegisterStringPref(prefs::kAppIconApplied, std::string());
}

void RegisterShellWelcomePrefs(PrefRegistrySimple* registry) {
  registry->RegisterIntegerPref(prefs::kWelcomeState, 0);
}

void RegisterShellUpdatePrefs(PrefRegistrySimple* registry) {
  registry->RegisterStringPref(prefs::kUpdateLastVersion, std::string());
}

// Registered without a sync flag, as are the other profile preferences here, so they are not among
// the values that sync between devices.
void RegisterShellTranslatePrefs(user_prefs::PrefRegistrySyncable* registry) {
  registry->RegisterStringPref(prefs::kTranslateBackend, "on_device");
  registry->RegisterStringPref(prefs::kTranslateOpenAiEndpoint, std::string());
  registry->RegisterStringPref(prefs::kTranslateOpenAiModel, std::string());
  registry->RegisterStringPref(prefs::kTranslateOpenAiKey, std::string());
  registry->RegisterStringPref(prefs::kTranslateOpenAiKeyHint, std::string());
  registry->RegisterIntegerPref(prefs::kTranslateOpenAiBatchChars, 3000);
  registry->RegisterIntegerPref(prefs::kTranslateOpenAiConcurrency, 2);
}

void RegisterCommandBarPrefs(user_prefs::PrefRegistrySyncable* registry) {
  registry->RegisterDictionaryPref(prefs::kCommandBarChoices);
}

void RegisterTipsProfilePrefs(user_prefs::PrefRegistrySyncable* registry) {
  registry->RegisterDictionaryPref(prefs::kTips);
}

void RegisterShellImportPrefs(user_prefs::PrefRegistrySyncable* registry) {
  registry->RegisterDictionaryPref(prefs::kImportLast);
}

void RegisterProductLocalStatePrefs(PrefRegistrySimple* registry) {
  InstallStringOverride();

  // Static because a crash key has to outlive this call: the value must still be there when a
  // crash is reported. The version has to fit the 16 bytes of the key; "0.1.0" takes 5.
  static crash_reporter::CrashKeyString<16> version_key(kVersionCrashKey);
  version_key.Set(kProductVersion);

  // SetDefaultPrefValue changes a preference that is already registered, so the platform must have
  // registered these two before this step runs. A value the user has stored still takes precedence
  // over the new default.
  registry->SetDefaultPrefValue(::prefs::kFirstRunFinished, base::Value(true));
  registry->SetDefaultPrefValue(::prefs::kMemorySaverModeState,
                                base::Value(kMemorySaverModeOn));

  RegisterWindowFramePrefs(registry);
  RegisterShellAppIconPrefs(registry);
  RegisterShellWelcomePrefs(registry);
  RegisterShellUpdatePrefs(registry);

  registry->RegisterBooleanPref(prefs::kDockSpaces, true);
}

void RegisterProductProfilePrefs(user_prefs::PrefRegistrySyncable* registry) {
  RegisterShellTranslatePrefs(registry);
  RegisterCommandBarPrefs(registry);
  RegisterTipsProfilePrefs(registry);
  RegisterShellImportPrefs(registry);

  for (const FootprintsKeys& keys : kFootprintsKeys) {
    registry->RegisterListPref(keys.current);
  }
  // The former keys must be registered too, since the preference service reads and clears
  // registered preferences only, and the migration does both with them.
  for (const FootprintsKeys& keys : kFootprintsKeys) {
    registry->RegisterListPref(keys.legacy);
  }

  registry->SetDefaultPrefValue(::prefs::kRestoreOnStartup,
                                base::Value(kRestoreOnStartupLastSession));
  // These are new defaults, not locks: a user who turned one of them on keeps that choice. Each
  // name must already be registered by the platform.
  for (const char* name :
       {::prefs::kExtensionsPinnedByDefault, ::prefs::kCredentialsEnableService,
        ::prefs::kCredentialsEnableAutosignin,
        ::prefs::kCredentialsEnablePasskeys,
        ::prefs::kPasswordLeakDetectionEnabled,
        ::prefs::kAutofillProfileEnabled, ::prefs::kAutofillCreditCardEnabled,
        ::prefs::kSafeBrowsingEnabled}) {
    registry->SetDefaultPrefValue(name, base::Value(false));
  }

  // The preference's name is asked of the registry rather than spelled out, so registration and
  // migration address the same key.
  if (const auto* info = AutoPictureInPictureInfo()) {
    registry->SetDefaultPrefValue(info->default_value_pref_name(),
                                  base::Value(CONTENT_SETTING_ALLOW));
  }
}

// Can run at every start: once the former keys are cleared, a later run finds no lists to move.
void MigrateProductProfilePrefs(PrefService* prefs) {
  // The user's own default does not survive a start: Halvex's applies.
  if (const auto* info = AutoPictureInPictureInfo()) {
    prefs->ClearPref(info->default_value_pref_name());
  }

  for (const FootprintsKeys& keys : kFootprintsKeys) {
    // Reads what the user's own store holds, not the registered default, so null means that
    // nothing was saved under the former key.
    const base::Value* legacy = prefs->GetUserPrefValue(keys.legacy);
    if (!legacy) {
      continue;
    }
    const PrefService::Preference* current =
        prefs->FindPreference(keys.current);
    // A list already saved under the current key wins. With "a.com" under the former key and
    // nothing under the current one, "a.com" is copied; if the current key already holds "b.com",
    // it stays as it is and "a.com" is dropped, not merged.
    if (current && current->IsDefaultValue()) {
      prefs->Set(keys.current, *legacy);
    }
    // Comes after the copy, because the pointer refers to the stored value that this removes. It
    // runs even when nothing was copied; otherwise an old list could return once the current key
    // is back at its default.
    prefs->ClearPref(keys.legacy);
  }
}

}  // namespace halvex

#include "chrome/browser/prefs/browser_prefs.h"

#include "base/files/file_path.h"
#include "chrome/browser/extensions/api/commands/command_service.h"
#include "chrome/browser/external_protocol/external_protocol_handler.h"
#include "chrome/browser/on_device_translation/service_controller_manager.h"
#include "chrome/browser/sessions/exit_type_service.h"
#include "chrome/browser/ui/profiles/profile_picker.h"
#include "chrome/browser/ui/toolbar/toolbar_actions_model.h"
#include "chrome/common/pref_names.h"
#include "components/content_settings/core/browser/content_settings_default_provider.h"
#include "components/content_settings/core/browser/cookie_settings.h"
#include "components/content_settings/core/browser/host_content_settings_map.h"
#include "components/flags_ui/pref_service_flags_storage.h"
#include "components/language/core/browser/language_model.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "components/search_engines/template_url_service.h"
#include "components/translate/core/browser/translate_prefs.h"
#include "extensions/browser/extension_prefs.h"
#include "halvex/browser/core/halvex_prefs.h"

namespace {

// The value of session.restore_on_startup that opens a new tab.
constexpr int kRestoreOnStartupNewTab = 5;

}  // namespace

void RegisterLocalState(PrefRegistrySimple* registry) {
  // First run.
  registry->RegisterBooleanPref(prefs::kFirstRunFinished, false);
  // The platform's internal debugging pages.
  registry->RegisterBooleanPref(prefs::kInternalOnlyUisEnabled, false);
  // Quitting.
  registry->RegisterBooleanPref(prefs::kConfirmToQuitEnabled, false);
  // Performance tuning.
  registry->RegisterIntegerPref(prefs::kMemorySaverModeState, 0);
  // Secure DNS.
  registry->RegisterStringPref(prefs::kDnsOverHttpsMode, "automatic");
  // The profile picker at launch.
  ProfilePicker::RegisterLocalStatePrefs(registry);
  // The on-device translation component's install.
  on_device_translation::RegisterLocalStatePrefs(registry);
  // The entries turned on in the flags page.
  flags_ui::PrefServiceFlagsStorage::RegisterPrefs(registry);

  // Halvex: after the platform preferences whose defaults it changes.
  halvex::RegisterProductLocalStatePrefs(registry);
}

void RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry,
                          const std::string& locale) {
  using Flags = user_prefs::PrefRegistrySyncable;

  // Session start-up.
  registry->RegisterIntegerPref(prefs::kRestoreOnStartup,
                                kRestoreOnStartupNewTab, Flags::SYNCABLE_PREF);
  ExitTypeService::RegisterProfilePrefs(registry);
  // Where the last browser window was, with its display's work area.
  registry->RegisterDictionaryPref(prefs::kBrowserWindowPlacement);
  registry->RegisterIntegerPref(prefs::kIncognitoModeAvailability, 0);
  registry->RegisterStringPref(prefs::kNewTabPageLocationOverride,
                               std::string());
  // Accessibility.
  registry->RegisterBooleanPref(prefs::kCaretBrowsingEnabled, false);
  registry->RegisterBooleanPref(prefs::kAccessibilityFocusHighlightEnabled,
                                false);
  registry->RegisterBooleanPref(prefs::kLiveCaptionEnabled, false);
  registry->RegisterIntegerPref(prefs::kWebKitMinimumFontSize, 0);
  // Privacy and the network.
  registry->RegisterBooleanPref(prefs::kHttpsOnlyModeEnabled, false);
  registry->RegisterIntegerPref(prefs::kNetworkPredictionOptions, 1);
  registry->RegisterBooleanPref(prefs::kEnableDoNotTrack, false);
  // Extensions.
  registry->RegisterBooleanPref(prefs::kExtensionsPinnedByDefault, true);
  ToolbarActionsModel::RegisterProfilePrefs(registry);
  extensions::ExtensionPrefs::RegisterProfilePrefs(registry);
  extensions::CommandService::RegisterProfilePrefs(registry);
  // Password manager.
  registry->RegisterBooleanPref(prefs::kCredentialsEnableService, true,
                                Flags::SYNCABLE_PRIORITY_PREF);
  registry->RegisterBooleanPref(prefs::kCredentialsEnableAutosignin, true,
                                Flags::SYNCABLE_PRIORITY_PREF);
  registry->RegisterBooleanPref(prefs::kCredentialsEnablePasskeys, true,
                                Flags::SYNCABLE_PREF);
  registry->RegisterBooleanPref(prefs::kPasswordLeakDetectionEnabled, true,
                                Flags::SYNCABLE_PREF);
  // Autofill.
  registry->RegisterBooleanPref(prefs::kAutofillProfileEnabled, true,
                                Flags::SYNCABLE_PREF);
  registry->RegisterBooleanPref(prefs::kAutofillCreditCardEnabled, true,
                                Flags::SYNCABLE_PREF);
  // Safe browsing.
  registry->RegisterBooleanPref(prefs::kSafeBrowsingEnabled, true,
                                Flags::SYNCABLE_PREF);
  // Downloads.
  registry->RegisterBooleanPref(prefs::kPromptForDownload, false,
                                Flags::SYNCABLE_PREF);
  registry->RegisterFilePathPref(prefs::kDownloadDefaultDirectory,
                                 base::FilePath());
  // Page zoom.
  registry->RegisterDoublePref(prefs::kPartitionDefaultZoomLevel, 0.0);
  registry->RegisterDictionaryPref(prefs::kPartitionPerHostZoomLevels);
  // The search engines.
  TemplateURLService::RegisterProfilePrefs(registry);
  // Content settings.
  content_settings::DefaultProvider::RegisterProfilePrefs(registry);
  HostContentSettingsMap::RegisterProfilePrefs(registry);
  content_settings::CookieSettings::RegisterProfilePrefs(registry);
  // Permissions of sites the user no longer visits are taken back.
  registry->RegisterBooleanPref(prefs::kUnusedSitePermissionsRevocationEnabled,
                                true);
  // Links opened in outside applications.
  ExternalProtocolHandler::RegisterPrefs(registry);
  // Languages and translation.
  registry->RegisterStringPref(language::prefs::kAcceptLanguages, locale);
  translate::TranslatePrefs::RegisterProfilePrefs(registry);

  // Halvex: the last registration step.
  halvex::RegisterProductProfilePrefs(registry);
}

void MigrateObsoleteLocalStatePrefs(PrefService* local_state) {
  // No local-state preference is obsolete in this version.
}

void MigrateObsoleteProfilePrefs(PrefService* profile_prefs,
                                 const base::FilePath& profile_path) {
  // Halvex: before the platform's own migrations.
  halvex::MigrateProductProfilePrefs(profile_prefs);
}

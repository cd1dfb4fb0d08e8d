// Halvex's preferences: the registration steps that run inside the
// platform's local-state and profile registration, the platform defaults
// Halvex changes, and the migration of the keys of the former name
// "norvik". None of it asks the feature switch.
#ifndef HALVEX_BROWSER_CORE_HALVEX_PREFS_H_
#define HALVEX_BROWSER_CORE_HALVEX_PREFS_H_

class PrefRegistrySimple;
class PrefService;

namespace user_prefs {
class PrefRegistrySyncable;
}

namespace halvex {

inline constexpr char kProductVersion[] = "0.1.0";
inline constexpr char kVersionCrashKey[] = "halvex-version";

namespace prefs {

// Local state.
inline constexpr char kWindowFrameEnabled[] = "halvex.window_frame.enabled";
inline constexpr char kWindowFrameStyle[] = "halvex.window_frame.style";
inline constexpr char kWindowFrameWidth[] = "halvex.window_frame.width";
inline constexpr char kAppIconIcon[] = "halvex.app_icon.icon";
inline constexpr char kAppIconFollowSystem[] = "halvex.app_icon.follow_system";
inline constexpr char kAppIconLight[] = "halvex.app_icon.light";
inline constexpr char kAppIconDark[] = "halvex.app_icon.dark";
inline constexpr char kAppIconApplied[] = "halvex.app_icon.applied";
inline constexpr char kWelcomeState[] = "halvex.welcome.state";
inline constexpr char kUpdateLastVersion[] = "halvex.update.last_version";
inline constexpr char kDockSpaces[] = "halvex.dock_spaces";

// Profile.
inline constexpr char kTranslateBackend[] = "halvex.translate.backend";
inline constexpr char kTranslateOpenAiEndpoint[] =
    "halvex.translate.openai.endpoint";
inline constexpr char kTranslateOpenAiModel[] = "halvex.translate.openai.model";
inline constexpr char kTranslateOpenAiKey[] = "halvex.translate.openai.key";
inline constexpr char kTranslateOpenAiKeyHint[] =
    "halvex.translate.openai.key_hint";
inline constexpr char kTranslateOpenAiBatchChars[] =
    "halvex.translate.openai.batch_chars";
inline constexpr char kTranslateOpenAiConcurrency[] =
    "halvex.translate.openai.concurrency";
inline constexpr char kCommandBarChoices[] = "halvex.command_bar.choices";
inline constexpr char kTips[] = "halvex.tips";
inline constexpr char kImportLast[] = "halvex.import.last";
inline constexpr char kFootprintsHidden[] = "halvex.footprints.hidden";
inline constexpr char kFootprintsExcluded[] = "halvex.footprints.excluded";
inline constexpr char kFootprintsOrphans[] = "halvex.footprints.orphans";
inline constexpr char kLegacyFootprintsHidden[] = "norvik.footprints.hidden";
inline constexpr char kLegacyFootprintsExcluded[] =
    "norvik.footprints.excluded";
inline constexpr char kLegacyFootprintsOrphans[] = "norvik.footprints.orphans";

}  // namespace prefs

// The name under which the platform registers the automatic
// picture-in-picture setting.
inline constexpr char kAutoPictureInPictureSettingName[] =
    "auto-picture-in-picture";

// Installs the text override, sets the version crash key, changes two
// platform defaults and registers Halvex's local-state preferences.
void RegisterProductLocalStatePrefs(PrefRegistrySimple* registry);

// Registers Halvex's profile preferences and changes the platform's profile
// defaults. The last step of the platform's profile registration.
void RegisterProductProfilePrefs(user_prefs::PrefRegistrySyncable* registry);

// Clears the user's default of automatic picture-in-picture and moves the
// footprints lists of the former name to their current keys.
void MigrateProductProfilePrefs(PrefService* prefs);

// The registrations of the window frame, app icon, welcome, update,
// translation, command bar, tips and import areas.
void RegisterWindowFramePrefs(PrefRegistrySimple* registry);
void RegisterShellAppIconPrefs(PrefRegistrySimple* registry);
void RegisterShellWelcomePrefs(PrefRegistrySimple* registry);
void RegisterShellUpdatePrefs(PrefRegistrySimple* registry);
void RegisterShellTranslatePrefs(user_prefs::PrefRegistrySyncable* registry);
void RegisterCommandBarPrefs(user_prefs::PrefRegistrySyncable* registry);
void RegisterTipsProfilePrefs(user_prefs::PrefRegistrySyncable* registry);
void RegisterShellImportPrefs(user_prefs::PrefRegistrySyncable* registry);

}  // namespace halvex

#endif  // HALVEX_BROWSER_CORE_HALVEX_PREFS_H_

// Whether the profile picker opens when the browser starts.
#ifndef CHROME_BROWSER_UI_PROFILES_PROFILE_PICKER_H_
#define CHROME_BROWSER_UI_PROFILES_PROFILE_PICKER_H_

class PrefRegistrySimple;
class PrefService;
class ProfileAttributesStorage;

namespace base {
class CommandLine;
}

namespace prefs {
// 0 enabled, 1 disabled, 2 forced.
inline constexpr char kBrowserProfilePickerAvailabilityOnStartup[] =
    "profile.picker_availability_on_startup";
inline constexpr char kBrowserShowProfilePickerOnStartup[] =
    "profile.show_picker_on_startup";
}  // namespace prefs

inline constexpr char kProfileEmailSwitch[] = "profile-email";
inline constexpr char kCreateProfileEmailIfNotExistsSwitch[] =
    "create-profile-email-if-not-exists";
inline constexpr char kProfilePickerAskOnStartupHistogram[] =
    "ProfilePicker.AskOnStartup";

class ProfilePicker {
 public:
  // The availability preference stores these as integers, so renumbering them changes what a
  // stored value means. A value outside 0 to 2 matches neither kDisabled nor kForced and goes
  // through the same checks as kEnabled.
  enum class AvailabilityOnStartup { kEnabled = 0, kDisabled = 1, kForced = 2 };

  static void RegisterLocalStatePrefs(PrefRegistrySimple* registry);

  // Both preferences must be registered on `local_state` first. kDisabled and kForced settle the
  // answer before the command line, the one-window feature and the profile count are looked at.
  static bool ShouldShowAtLaunch(PrefService& local_state,
                                 const ProfileAttributesStorage& storage,
                                 const base::CommandLine& command_line);
};

#endif  // CHROME_BROWSER_UI_PROFILES_PROFILE_PICKER_H_

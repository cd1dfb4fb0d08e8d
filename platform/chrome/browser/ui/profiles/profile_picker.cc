/*
 * Decides whether a launch opens the profile picker, through a chain of checks in which the first
 * that applies returns. The availability preference comes first, then the email on the command
 * line, the one-window feature, the number of profiles and last the show-on-startup preference.
 * Both preferences must be registered through RegisterLocalStatePrefs before the decision reads
 * them.
 */
#include "chrome/browser/ui/profiles/profile_picker.h"

#include "base/command_line.h"
#include "base/metrics/histogram_functions.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/profiles/profile_attributes_storage.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
// Product hook: one window never asks for a profile at launch.
#include "halvex/browser/core/halvex_features.h"

// static
void ProfilePicker::RegisterLocalStatePrefs(PrefRegistrySimple* registry) {
  registry->RegisterIntegerPref(
      prefs::kBrowserProfilePickerAvailabilityOnStartup,
      static_cast<int>(AvailabilityOnStartup::kEnabled));
  registry->RegisterBooleanPref(prefs::kBrowserShowProfilePickerOnStartup,
                                true);
}

// static
bool ProfilePicker::ShouldShowAtLaunch(PrefService& local_state,
                                       const ProfileAttributesStorage& storage,
                                       const base::CommandLine& command_line) {
  const int availability =
      local_state.GetInteger(prefs::kBrowserProfilePickerAvailabilityOnStartup);
  if (availability == static_cast<int>(AvailabilityOnStartup::kDisabled)) {
    return false;
  }
  if (availability == static_cast<int>(AvailabilityOnStartup::kForced)) {
    return true;
  }
  if (command_line.HasSwitch(kProfileEmailSwitch)) {
    const std::u16string email = base::UTF8ToUTF16(
        command_line.GetSwitchValueASCII(kProfileEmailSwitch));
    // A known email already settles the profile. An unknown one with the create switch returns
    // true even with one window enabled, because this runs before that check.
    if (storage.GetProfileAttributesWithUserName(email)) {
      return false;
    }
    if (command_line.HasSwitch(kCreateProfileEmailIfNotExistsSwitch)) {
      return true;
    }
  }
  // Product hook.
  if (halvex::IsOneWindowEnabled()) {
    return false;
  }
  if (storage.GetNumberOfProfiles() <= 1) {
    return false;
  }
  const bool ask =
      local_state.GetBoolean(prefs::kBrowserShowProfilePickerOnStartup);
  // The earlier returns leave no sample. `ask` is recorded as 0 or 1, below the exclusive maximum
  // of 2.
  base::UmaHistogramExactLinear(kProfilePickerAskOnStartupHistogram, ask, 2);
  return ask;
}

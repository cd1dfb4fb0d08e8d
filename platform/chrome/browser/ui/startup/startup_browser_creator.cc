/*
 * Chooses which profiles to launch and with which command line, then hands each one to a
 * short-lived StartupBrowserCreatorImpl that opens the browsers. At the process start the profile
 * picker can take the place of the launch; otherwise the other profiles go first and the last used
 * one follows with the addresses. A later start comes in through its own method and is launched as
 * kNo. The process-wide set of launched profiles feeds the unclean-exit check, so that check has
 * to run before the profile is marked.
 */
#include "chrome/browser/ui/startup/startup_browser_creator.h"

#include <set>
#include <utility>

#include "base/command_line.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/functional/callback_helpers.h"
#include "base/logging.h"
#include "base/no_destructor.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/prefs/session_startup_pref.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/browser/sessions/exit_type_service.h"
#include "chrome/browser/ui/platform_dialogs.h"
#include "chrome/browser/ui/profiles/profile_picker.h"
#include "chrome/browser/ui/startup/startup_tab_provider.h"
#include "components/prefs/pref_service.h"
// Product hook: the one window never offers the crash restore.
#include "halvex/browser/core/halvex_features.h"

namespace {

constexpr char kHideCrashRestoreBubble[] = "hide-crash-restore-bubble";

// The profiles launched with a browser in this run.
std::set<const Profile*>& LaunchedProfiles() {
  // The pointers serve as keys and are not dereferenced. Nothing here removes one, so a marked
  // profile counts as launched for the rest of the run.
  static base::NoDestructor<std::set<const Profile*>> launched;
  return *launched;
}

// The tabs read once from a command line.
class FixedStartupTabProvider : public StartupTabProvider {
 public:
  // Returns the stored tabs whatever the arguments are, so Launch can ask its provider as usual
  // without the command line being read again.
  explicit FixedStartupTabProvider(StartupTabs tabs) : tabs_(std::move(tabs)) {}
  StartupTabs GetCommandLineTabs(const base::CommandLine& command_line,
                                 const base::FilePath& current_directory,
                                 Profile* profile) const override {
    return tabs_;
  }

 private:
  const StartupTabs tabs_;
};

base::FilePath CurrentDirectory() {
  base::FilePath current_dir;
  base::GetCurrentDirectory(&current_dir);
  return current_dir;
}

}  // namespace

// The answer turns false once the profile is marked as launched, so a launch has to ask before it
// opens a browser. The switch is taken from this process's own command line, not from one that a
// later start handed over.
bool HasPendingUncleanExit(Profile* profile) {
  // Product hook: the one window never offers the crash restore.
  if (halvex::IsOneWindowEnabled()) {
    return false;
  }
  return ExitTypeService::GetLastSessionExitType(profile) ==
             ExitType::kCrashed &&
         !StartupBrowserCreator::WasProfileLaunched(profile) &&
         !base::CommandLine::ForCurrentProcess()->HasSwitch(
             kHideCrashRestoreBubble);
}

// static
void StartupBrowserCreator::LaunchBrowser(
    const base::CommandLine& command_line,
    Profile* profile,
    base::OnceCallback<void(const std::vector<Browser*>&)> done) {
  StartupBrowserCreatorImpl(CurrentDirectory(), command_line)
      .Launch(profile, chrome::startup::IsProcessStartup::kYes,
              std::move(done));
}

// static
void StartupBrowserCreator::LaunchBrowserForLastProfiles(
    const base::CommandLine& command_line,
    const base::FilePath& current_directory,
    Profile* last_used_profile,
    const std::vector<Profile*>& last_opened_profiles) {
  PrefService* local_state =
      g_browser_process ? g_browser_process->local_state() : nullptr;
  ProfileManager* profile_manager =
      g_browser_process ? g_browser_process->profile_manager() : nullptr;
  // Without a local state or a profile manager the picker cannot be decided on, and the launch
  // goes straight to the profiles.
  if (local_state && profile_manager &&
      ProfilePicker::ShouldShowAtLaunch(
          *local_state, profile_manager->GetProfileAttributesStorage(),
          command_line)) {
    // The user picks the profile; no browser opens before that.
    RecordPlatformDialogShown("ProfilePicker", nullptr);
    return;
  }
  ProcessLastOpenedProfiles(command_line, current_directory,
                            chrome::startup::IsProcessStartup::kYes,
                            last_used_profile, last_opened_profiles);
}

// static
void StartupBrowserCreator::ProcessLastOpenedProfiles(
    const base::CommandLine& command_line,
    const base::FilePath& current_directory,
    chrome::startup::IsProcessStartup is_process_startup,
    Profile* last_used_profile,
    const std::vector<Profile*>& last_opened_profiles) {
  // The other profiles open without the command line's addresses.
  base::CommandLine without_urls(command_line.GetProgram());
  // Copies the switches but not the arguments, which hold the addresses. With one switch and two
  // addresses, the other profiles see the switch alone.
  for (const auto& [name, value] : command_line.GetSwitches()) {
    without_urls.AppendSwitchNative(name, value);
  }
  for (Profile* profile : last_opened_profiles) {
    // The last used profile is left for the end, where it gets the full command line; launching it
    // here too would open it twice.
    if (!profile || profile == last_used_profile) {
      continue;
    }
    // Whether the profile's crashed session is still to be offered.
    // Product hook: with one window it never is.
    const bool has_pending_unclean_exit =
        !halvex::IsOneWindowEnabled() &&
        ExitTypeService::GetLastSessionExitType(profile) ==
            ExitType::kCrashed &&
        !WasProfileLaunched(profile) &&
        !base::CommandLine::ForCurrentProcess()->HasSwitch(
            kHideCrashRestoreBubble);
    // A profile with the default preference and a clean last exit is skipped. If its last exit was
    // a crash, it has not been launched yet, one window is off and the hiding switch is absent, it
    // is launched after all. A profile with another preference is launched either way.
    if (SessionStartupPref::GetStartupPref(profile->GetPrefs()).type ==
            SessionStartupPref::DEFAULT &&
        !has_pending_unclean_exit) {
      continue;
    }
    StartupBrowserCreatorImpl(current_directory, without_urls)
        .Launch(profile, is_process_startup, base::DoNothing());
  }
  // When this is null, no profile receives the addresses of the command line.
  if (last_used_profile) {
    StartupBrowserCreatorImpl(current_directory, command_line)
        .Launch(last_used_profile, is_process_startup, base::DoNothing());
  }
}

// static
std::vector<GURL> StartupBrowserCreator::GetURLsFromCommandLine(
    const base::CommandLine& command_line) {
  return GetURLsFromCommandLine(command_line, CurrentDirectory());
}

// static
std::vector<GURL> StartupBrowserCreator::GetURLsFromCommandLine(
    const base::CommandLine& command_line,
    const base::FilePath& current_directory) {
  // No profile is known at this point, so the provider gets null for it.
  return GetStartupTabUrls(StartupTabProviderImpl().GetCommandLineTabs(
      command_line, current_directory, nullptr));
}

// static
void StartupBrowserCreator::ProcessCommandLineAlreadyRunning(
    const base::CommandLine& command_line,
    const base::FilePath& current_directory,
    Profile* profile) {
  // Read here so that the number can be logged, then passed on through FixedStartupTabProvider;
  // the other Launch overload would read the command line a second time.
  const StartupTabs tabs = StartupTabProviderImpl().GetCommandLineTabs(
      command_line, current_directory, profile);
  LOG(INFO) << "A later start handed over " << tabs.size() << " address(es)";
  // kNo lets the launch add the addresses to a browser of the profile that is already open and
  // keeps it from restoring a session.
  StartupBrowserCreatorImpl(current_directory, command_line)
      .Launch(profile, chrome::startup::IsProcessStartup::kNo,
              FixedStartupTabProvider(tabs), base::DoNothing());
}

// static
bool StartupBrowserCreator::WasProfileLaunched(const Profile* profile) {
  return LaunchedProfiles().contains(profile);
}

// static
void StartupBrowserCreator::MarkProfileLaunched(const Profile* profile) {
  LaunchedProfiles().insert(profile);
}

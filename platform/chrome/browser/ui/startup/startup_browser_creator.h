// Opens the browsers of the profiles when the browser starts, and when a
// later start hands its command line over.
#ifndef CHROME_BROWSER_UI_STARTUP_STARTUP_BROWSER_CREATOR_H_
#define CHROME_BROWSER_UI_STARTUP_STARTUP_BROWSER_CREATOR_H_

#include <vector>

#include "base/functional/callback.h"
#include "chrome/browser/ui/startup/startup_browser_creator_impl.h"
#include "url/gurl.h"

class Browser;
class Profile;

namespace base {
class CommandLine;
class FilePath;
}  // namespace base

// Whether |profile|'s last session crashed and the offer to restore it is
// still to be made: its last exit was a crash, it was not launched with a
// browser yet in this run and the switch "hide-crash-restore-bubble" is
// absent.
bool HasPendingUncleanExit(Profile* profile);

class StartupBrowserCreator {
 public:
  // The page of a new tab.
  static constexpr char kNewTabURL[] = "chrome://newtab/";

  StartupBrowserCreator() = delete;

  // The launch at the process start (StartupBrowserCreatorImpl::Launch):
  // |done| gets the browsers that are open then.
  static void LaunchBrowser(
      const base::CommandLine& command_line,
      Profile* profile,
      base::OnceCallback<void(const std::vector<Browser*>&)> done);

  // The launch at the process start over the profiles that were open at
  // the last exit: the profile picker instead when it is to open at launch
  // (ProfilePicker::ShouldShowAtLaunch), else ProcessLastOpenedProfiles.
  static void LaunchBrowserForLastProfiles(
      const base::CommandLine& command_line,
      const base::FilePath& current_directory,
      Profile* last_used_profile,
      const std::vector<Profile*>& last_opened_profiles);

  // Launches the profiles that were open at the last exit: every profile of
  // |last_opened_profiles| other than |last_used_profile| without the
  // command line's addresses, except those whose start-up preference is the
  // default and whose last session has no crash restore to offer; then
  // |last_used_profile| with the command line.
  static void ProcessLastOpenedProfiles(
      const base::CommandLine& command_line,
      const base::FilePath& current_directory,
      chrome::startup::IsProcessStartup is_process_startup,
      Profile* last_used_profile,
      const std::vector<Profile*>& last_opened_profiles);

  // The addresses among |command_line|'s arguments, in order, each fixed up
  // as a typed address is (url_formatter::FixupRelativeFile against the
  // current folder); the others are logged as "Not an address: " + the
  // argument and left out.
  static std::vector<GURL> GetURLsFromCommandLine(
      const base::CommandLine& command_line);
  // The same, with relative file paths taken from `current_directory`.
  static std::vector<GURL> GetURLsFromCommandLine(
      const base::CommandLine& command_line,
      const base::FilePath& current_directory);

  // A later start over the running process's user-data folder handed over
  // `command_line`: the launch of `profile` for a running application.
  static void ProcessCommandLineAlreadyRunning(
      const base::CommandLine& command_line,
      const base::FilePath& current_directory,
      Profile* profile);

  // Whether `profile` was launched with a browser in this run.
  static bool WasProfileLaunched(const Profile* profile);
  static void MarkProfileLaunched(const Profile* profile);
};

#endif  // CHROME_BROWSER_UI_STARTUP_STARTUP_BROWSER_CREATOR_H_

// Opens a profile's browsers when the browser starts.
#ifndef CHROME_BROWSER_UI_STARTUP_STARTUP_BROWSER_CREATOR_H_
#define CHROME_BROWSER_UI_STARTUP_STARTUP_BROWSER_CREATOR_H_

#include <vector>

#include "base/functional/callback.h"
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

  // Restores |profile|'s last session when its session.restore_on_startup
  // asks for it and the session had windows; otherwise opens a browser
  // with a new tab. The addresses given on |command_line| open as tabs of
  // the last browser opened, unless the shell window's Temporary Box takes
  // them (once it is ready). |done| gets the browsers that are open then.
  static void LaunchBrowser(
      const base::CommandLine& command_line,
      Profile* profile,
      base::OnceCallback<void(const std::vector<Browser*>&)> done);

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
  // `command_line`: its addresses open as tabs of the last active browser
  // of `profile`, or of a new browser when none is open. A shell window
  // takes them into its Temporary Box instead; when none exists yet, a new
  // browser is opened for it.
  static void ProcessCommandLineAlreadyRunning(
      const base::CommandLine& command_line,
      const base::FilePath& current_directory,
      Profile* profile);
};

#endif  // CHROME_BROWSER_UI_STARTUP_STARTUP_BROWSER_CREATOR_H_

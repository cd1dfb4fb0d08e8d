#include "chrome/browser/ui/startup/startup_browser_creator.h"

#include <set>
#include <utility>

#include "base/command_line.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/no_destructor.h"
#include "chrome/browser/prefs/session_startup_pref.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/sessions/exit_type_service.h"
#include "chrome/browser/sessions/session_restore.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "chrome/browser/ui/browser_window.h"
#include "components/url_formatter/url_fixer.h"
// Product hooks: addresses from outside go to the Temporary Box.
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/window/shell_links.h"

namespace {

constexpr char kHideCrashRestoreBubble[] = "hide-crash-restore-bubble";

// The profiles launched with a browser in this run.
std::set<const Profile*>& LaunchedProfiles() {
  static base::NoDestructor<std::set<const Profile*>> launched;
  return *launched;
}

void OpenURLs(Browser* browser, const std::vector<GURL>& urls) {
  for (size_t i = 0; i < urls.size(); ++i) {
    chrome::AddTabAt(browser, urls[i], -1, /*foreground=*/i == 0);
  }
}

// Opens a new browser of |profile| with |urls| as tabs (a new tab when
// empty) and shows it.
Browser* OpenNewBrowser(Profile* profile, std::vector<GURL> urls) {
  Browser::CreateParams params(profile, /*user_gesture=*/false);
  params.creation_source = Browser::CreationSource::kStartupCreator;
  Browser* browser = Browser::Create(params);
  if (urls.empty()) {
    urls.push_back(GURL(StartupBrowserCreator::kNewTabURL));
  }
  OpenURLs(browser, urls);
  browser->window()->Show();
  LaunchedProfiles().insert(profile);
  return browser;
}

void FinishLaunch(Profile* profile,
                  std::vector<GURL> urls,
                  base::OnceCallback<void(const std::vector<Browser*>&)> done,
                  const std::vector<Browser*>& restored) {
  LaunchedProfiles().insert(profile);
  std::vector<Browser*> browsers = restored;
  if (browsers.empty()) {
    browsers.push_back(OpenNewBrowser(profile, std::move(urls)));
  } else {
    OpenURLs(browsers.back(), urls);
  }
  std::move(done).Run(browsers);
}

}  // namespace

bool HasPendingUncleanExit(Profile* profile) {
  // Product hook: the one window never offers the crash restore.
  if (halvex::IsOneWindowEnabled()) {
    return false;
  }
  return ExitTypeService::GetLastSessionExitType(profile) ==
             ExitType::kCrashed &&
         !LaunchedProfiles().contains(profile) &&
         !base::CommandLine::ForCurrentProcess()->HasSwitch(
             kHideCrashRestoreBubble);
}

// static
void StartupBrowserCreator::LaunchBrowser(
    const base::CommandLine& command_line,
    Profile* profile,
    base::OnceCallback<void(const std::vector<Browser*>&)> done) {
  std::vector<GURL> urls = GetURLsFromCommandLine(command_line);
  if (HasPendingUncleanExit(profile)) {
    LOG(WARNING) << "The previous run of " << profile->GetPath()
                 << " did not end cleanly";
  }
  // Product hook: the Temporary Box takes the addresses; the launch goes
  // on without them so that they do not open twice.
  if (halvex::QueueLinksForBox(profile, urls)) {
    urls.clear();
  }
  const SessionStartupPref pref =
      SessionStartupPref::GetStartupPref(profile->GetPrefs());
  if (!pref.ShouldRestoreLastSession()) {
    FinishLaunch(profile, std::move(urls), std::move(done), {});
    return;
  }
  SessionRestore::RestoreSession(
      profile,
      base::BindOnce(&FinishLaunch, profile, std::move(urls), std::move(done)));
}

// static
std::vector<GURL> StartupBrowserCreator::GetURLsFromCommandLine(
    const base::CommandLine& command_line) {
  base::FilePath current_dir;
  base::GetCurrentDirectory(&current_dir);
  return GetURLsFromCommandLine(command_line, current_dir);
}

// static
std::vector<GURL> StartupBrowserCreator::GetURLsFromCommandLine(
    const base::CommandLine& command_line,
    const base::FilePath& current_directory) {
  std::vector<GURL> urls;
  for (const std::string& arg : command_line.GetArgs()) {
    GURL url = url_formatter::FixupRelativeFile(current_directory, arg);
    if (url.is_valid() && url.has_scheme()) {
      urls.push_back(url);
    } else {
      LOG(WARNING) << "Not an address: " << arg;
    }
  }
  return urls;
}

// static
void StartupBrowserCreator::ProcessCommandLineAlreadyRunning(
    const base::CommandLine& command_line,
    const base::FilePath& current_directory,
    Profile* profile) {
  std::vector<GURL> urls =
      GetURLsFromCommandLine(command_line, current_directory);
  LOG(INFO) << "A later start handed over " << urls.size() << " address(es)";
  if (urls.empty()) {
    return;
  }
  // Product hook: the Temporary Box takes the addresses; without a shell
  // window a browser is opened, which the window factory puts into one.
  if (halvex::QueueLinksForBox(profile, urls)) {
    if (!halvex::HasShellWindow()) {
      OpenNewBrowser(profile, {});
    }
    return;
  }
  Browser* browser = nullptr;
  for (Browser* candidate :
       BrowserList::GetInstance()->GetBrowsersOrderedByActivation()) {
    if (candidate->profile() == profile) {
      browser = candidate;
      break;
    }
  }
  if (!browser) {
    OpenNewBrowser(profile, std::move(urls));
    return;
  }
  OpenURLs(browser, urls);
}

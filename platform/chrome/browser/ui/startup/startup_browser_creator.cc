#include "chrome/browser/ui/startup/startup_browser_creator.h"

#include <utility>

#include "base/command_line.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "chrome/browser/prefs/session_startup_pref.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/sessions/exit_type_service.h"
#include "chrome/browser/sessions/session_restore.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "chrome/browser/ui/browser_window.h"
#include "components/url_formatter/url_fixer.h"

namespace {

void OpenURLs(Browser* browser, const std::vector<GURL>& urls) {
  for (size_t i = 0; i < urls.size(); ++i) {
    chrome::AddTabAt(browser, urls[i], -1, /*foreground=*/i == 0);
  }
}

void FinishLaunch(Profile* profile,
                  std::vector<GURL> urls,
                  base::OnceCallback<void(const std::vector<Browser*>&)> done,
                  const std::vector<Browser*>& restored) {
  std::vector<Browser*> browsers = restored;
  if (browsers.empty()) {
    Browser::CreateParams params(profile, /*user_gesture=*/false);
    params.creation_source = Browser::CreationSource::kStartupCreator;
    Browser* browser = Browser::Create(params);
    if (urls.empty()) {
      urls.push_back(GURL(StartupBrowserCreator::kNewTabURL));
    }
    OpenURLs(browser, urls);
    browser->window()->Show();
    browsers.push_back(browser);
  } else {
    OpenURLs(browsers.back(), urls);
  }
  std::move(done).Run(browsers);
}

}  // namespace

// static
void StartupBrowserCreator::LaunchBrowser(
    const base::CommandLine& command_line,
    Profile* profile,
    base::OnceCallback<void(const std::vector<Browser*>&)> done) {
  std::vector<GURL> urls = GetURLsFromCommandLine(command_line);
  // Watches how this run ends from its start.
  if (ExitTypeService::GetLastSessionExitType(profile) == ExitType::kCrashed) {
    LOG(WARNING) << "The previous run of " << profile->GetPath()
                 << " did not end cleanly";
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
  Browser* browser = nullptr;
  for (Browser* candidate :
       BrowserList::GetInstance()->GetBrowsersOrderedByActivation()) {
    if (candidate->profile() == profile) {
      browser = candidate;
      break;
    }
  }
  if (!browser) {
    Browser::CreateParams params(profile, /*user_gesture=*/false);
    params.creation_source = Browser::CreationSource::kStartupCreator;
    browser = Browser::Create(params);
    OpenURLs(browser, urls);
    browser->window()->Show();
    return;
  }
  OpenURLs(browser, urls);
}

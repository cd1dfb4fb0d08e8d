/*
 * Turns one profile and one command line into open browsers. Launch notes the profile's state,
 * collects the addresses and offers them to the Temporary Box; DetermineUrlsAndLaunch then adds
 * tabs to a running application, opens a new browser or restores the last session. At a process
 * start both of the latter lead to FinishLaunch, which marks the profile and reports the browsers.
 * `done` can run only once, so each path either runs it or moves it on and then returns.
 */
#include "chrome/browser/ui/startup/startup_browser_creator_impl.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "chrome/browser/prefs/session_startup_pref.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/sessions/session_restore.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "chrome/browser/ui/browser_window.h"
#include "chrome/browser/ui/startup/startup_browser_creator.h"
#include "chrome/browser/ui/startup/startup_tab_provider.h"
// Product hooks: addresses from the command line go to the Temporary Box.
#include "halvex/browser/window/shell_links.h"

namespace {

void OpenURLs(Browser* browser, const std::vector<GURL>& urls) {
  for (size_t i = 0; i < urls.size(); ++i) {
    // The index -1 appends the tab. Of three addresses the first opens in the foreground and the
    // other two behind it.
    chrome::AddTabAt(browser, urls[i], -1, /*foreground=*/i == 0);
  }
}

// Opens a new browser of `profile` with `urls` as tabs (a new tab when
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
  // The kNo path does not pass through FinishLaunch, so the mark is needed here as well; after
  // FinishLaunch the second insert changes nothing.
  StartupBrowserCreator::MarkProfileLaunched(profile);
  return browser;
}

// Compares profile pointers and returns the first match in activation order, or null when the
// profile has no browser.
Browser* FindLastActiveBrowser(Profile* profile) {
  for (Browser* browser :
       BrowserList::GetInstance()->GetBrowsersOrderedByActivation()) {
    if (browser->profile() == profile) {
      return browser;
    }
  }
  return nullptr;
}

// With no restored browser, a new one takes the addresses. With two restored and one address, the
// address becomes a tab of the second, and `done` gets both.
void FinishLaunch(Profile* profile,
                  std::vector<GURL> urls,
                  StartupBrowserCreatorImpl::LaunchDone done,
                  const std::vector<Browser*>& restored) {
  StartupBrowserCreator::MarkProfileLaunched(profile);
  std::vector<Browser*> browsers = restored;
  if (browsers.empty()) {
    browsers.push_back(OpenNewBrowser(profile, std::move(urls)));
  } else {
    OpenURLs(browsers.back(), urls);
  }
  std::move(done).Run(browsers);
}

}  // namespace

StartupBrowserCreatorImpl::StartupBrowserCreatorImpl(
    const base::FilePath& current_directory,
    const base::CommandLine& command_line)
    : current_directory_(current_directory), command_line_(command_line) {}

StartupBrowserCreatorImpl::~StartupBrowserCreatorImpl() = default;

void StartupBrowserCreatorImpl::Launch(
    Profile* profile,
    chrome::startup::IsProcessStartup is_process_startup,
    LaunchDone done) {
  Launch(profile, is_process_startup, StartupTabProviderImpl(),
         std::move(done));
}

void StartupBrowserCreatorImpl::Launch(
    Profile* profile,
    chrome::startup::IsProcessStartup is_process_startup,
    const StartupTabProvider& tab_provider,
    LaunchDone done) {
  is_off_the_record_ = profile->IsOffTheRecord();
  // Has to come before any browser opens, since opening one marks the profile as launched and the
  // answer would then be false.
  had_pending_unclean_exit_ = HasPendingUncleanExit(profile);
  if (had_pending_unclean_exit_) {
    LOG(WARNING) << "The previous run of " << profile->GetPath()
                 << " did not end cleanly";
  }
  std::vector<GURL> urls = GetStartupTabUrls(tab_provider.GetCommandLineTabs(
      command_line_, current_directory_, profile));
  // Product hook: the Temporary Box takes the addresses. A running
  // application with a shell window then opens nothing else; otherwise the
  // launch goes on without them, so that they do not open twice.
  if (halvex::QueueLinksForBox(profile, urls)) {
    if (is_process_startup == chrome::startup::IsProcessStartup::kNo &&
        halvex::HasShellWindow()) {
      // The list is empty here, so a caller must not count on getting a browser.
      std::move(done).Run({});
      return;
    }
    urls.clear();
  }
  DetermineUrlsAndLaunch(profile, is_process_startup, std::move(urls),
                         std::move(done));
}

void StartupBrowserCreatorImpl::DetermineUrlsAndLaunch(
    Profile* profile,
    chrome::startup::IsProcessStartup is_process_startup,
    std::vector<GURL> urls,
    LaunchDone done) {
  if (is_process_startup == chrome::startup::IsProcessStartup::kNo) {
    // A later start without addresses gets a new browser even when the profile has one open; with
    // addresses, the last active one is reused.
    Browser* browser = urls.empty() ? nullptr : FindLastActiveBrowser(profile);
    if (browser) {
      OpenURLs(browser, urls);
    } else {
      browser = OpenNewBrowser(profile, std::move(urls));
    }
    std::move(done).Run({browser});
    return;
  }
  const SessionStartupPref pref =
      SessionStartupPref::GetStartupPref(profile->GetPrefs());
  // An off-the-record profile does not restore a session, whatever its preference says.
  if (is_off_the_record_ || !pref.ShouldRestoreLastSession()) {
    FinishLaunch(profile, std::move(urls), std::move(done), {});
    return;
  }
  // The callback binds its own values and not `this`, because callers launch on a temporary that
  // is gone when their statement ends.
  SessionRestore::RestoreSession(
      profile,
      base::BindOnce(&FinishLaunch, profile, std::move(urls), std::move(done)));
}

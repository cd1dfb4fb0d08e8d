/*
 * Takes a test through one run of the browser, from making the profile to one of two endings.
 * Browsers, tabs and session restore all work on that profile. Quit lets queued work finish, while
 * Crash drops the session's pending commands first. Both endings reset the profile, which tells
 * the destructor that the run is over, so browsers must not be made or restored afterwards.
 */
#include "chrome/test/base/test_browser_environment.h"

#include "base/test/test_future.h"
#include "chrome/browser/lifetime/application_lifetime.h"
#include "chrome/browser/lifetime/browser_shutdown.h"
#include "chrome/browser/lifetime/termination_notification.h"
#include "chrome/browser/profiles/profile_impl.h"
#include "chrome/browser/sessions/session_restore.h"
#include "chrome/browser/sessions/session_service.h"
#include "chrome/browser/sessions/session_service_factory.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "chrome/browser/ui/browser_window.h"
#include "url/gurl.h"

TestBrowserEnvironment::TestBrowserEnvironment(
    const base::FilePath& profile_dir)
    : profile_(std::make_unique<ProfileImpl>(profile_dir, "en-US")) {
  // The terminating state belongs to the process, not to this object, so it is reset at both ends
  // to keep one run from affecting the next.
  browser_shutdown::ResetAppTerminatingForTesting();
}

TestBrowserEnvironment::~TestBrowserEnvironment() {
  if (profile_) {
    Quit();
  }
  browser_shutdown::ResetAppTerminatingForTesting();
}

Browser* TestBrowserEnvironment::CreateBrowser(Browser::Type type) {
  Browser* browser =
      Browser::Create(Browser::CreateParams(type, profile_.get(), true));
  browser->window()->Show();
  return browser;
}

content::WebContents* TestBrowserEnvironment::AddTab(Browser* browser,
                                                     const GURL& url) {
  return chrome::AddTabAt(browser, url, -1, /*foreground=*/true);
}

std::vector<Browser*> TestBrowserEnvironment::RestoreLastSession() {
  // RestoreSession reports through a callback. Take runs the task loop until that comes, which
  // makes the restore look synchronous to the test.
  base::test::TestFuture<std::vector<Browser*>> restored;
  SessionRestore::RestoreSession(
      profile_.get(),
      base::BindOnce(
          [](base::OnceCallback<void(std::vector<Browser*>)> done,
             const std::vector<Browser*>& browsers) {
            std::move(done).Run(browsers);
          },
          restored.GetCallback()));
  return restored.Take();
}

void TestBrowserEnvironment::Quit() {
  browser_shutdown::NotifyAppTerminating();
  chrome::CloseAllBrowsers();
  // Work queued by closing the windows runs while the profile still exists; the second run below
  // finishes what destroying the profile queued.
  task_environment_.RunUntilIdle();
  profile_.reset();
  task_environment_.RunUntilIdle();
}

void TestBrowserEnvironment::Crash() {
  // Windows go without a word to the session; pending writes are dropped
  // with the task environment.
  std::vector<Browser*> browsers(BrowserList::GetInstance()->begin(),
                                 BrowserList::GetInstance()->end());
  browser_shutdown::SetTryingToQuit(true);
  // Walks a copy of the list, so browsers may leave the real one as their windows are deleted.
  for (Browser* browser : browsers) {
    delete browser->window();
  }
  // Looks up an existing service only, so a run without one does not gain one while crashing. Its
  // commands are cleared before the profile goes, so none are left to write during destruction.
  if (SessionService* session_service =
          SessionServiceFactory::GetForProfileIfExisting(profile_.get())) {
    session_service->command_storage_manager()->ClearPendingCommands();
    session_service->command_storage_manager()->set_pending_reset(false);
  }
  profile_.reset();
}

/*
 * Turns a saved session back into live browsers. RestoreSession asks the profile's session service
 * for the windows of the previous run and passes them, when the reply comes, to RestoreWindows.
 * That works in two passes: it first builds each browser with its tabs, then shows them, the
 * active one last. The shell is told of the restore around both passes, and afterwards the session
 * service is asked to write the session anew.
 */
#include "chrome/browser/sessions/session_restore.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/sessions/session_service.h"
#include "chrome/browser/sessions/session_service_base.h"
#include "chrome/browser/sessions/session_service_factory.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_tabrestore.h"
#include "chrome/browser/ui/browser_window.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "halvex/browser/window/shell_session_restore.h"

namespace {

// Halvex: tells the shell windows that a restore runs, from before the
// first saved window until End(), or until the scope ends on another way
// out.
class ShellSessionRestoreScope {
 public:
  ShellSessionRestoreScope() { halvex::BeginShellSessionRestore(); }
  ShellSessionRestoreScope(const ShellSessionRestoreScope&) = delete;
  ShellSessionRestoreScope& operator=(const ShellSessionRestoreScope&) = delete;
  ~ShellSessionRestoreScope() { End(); }

  // The flag makes a second call do nothing, so the explicit call in RestoreWindows and the
  // destructor's together tell the shell once.
  void End() {
    if (running_) {
      running_ = false;
      halvex::EndShellSessionRestore();
    }
  }

 private:
  bool running_ = true;
};

Browser* CreateRestoredBrowser(Profile* profile,
                               const sessions::SessionWindow& window) {
  Browser::CreateParams params(
      SessionServiceBase::BrowserTypeForWindowType(window.type), profile,
      /*user_gesture=*/false);
  params.initial_bounds = window.bounds;
  params.initial_show_state = window.show_state;
  params.initial_workspace = window.workspace;
  params.app_name = window.app_name;
  params.user_title = window.user_title;
  params.creation_source = Browser::CreationSource::kSessionRestore;

  // Halvex: the window factory finds the saved window's shell window.
  halvex::RestoringWindowData saved_restoring_data;
  // The extra data must be set before Browser::Create, in which the window is made, and reset
  // right after it; a return between the two would leave this window's data in place for the next
  // one.
  halvex::SetRestoringWindowData(&saved_restoring_data, window.extra_data);
  Browser* browser = Browser::Create(params);
  halvex::ResetRestoringWindowData(saved_restoring_data);
  return browser;
}

void RestoreTabsToBrowser(const sessions::SessionWindow& window,
                          Browser* browser,
                          bool is_active_browser) {
  for (size_t i = 0; i < window.tabs.size(); ++i) {
    const sessions::SessionTab& tab = *window.tabs[i];
    // A selected_tab_index that matches no position, such as -1, selects no tab here.
    const bool select = static_cast<int>(i) == window.selected_tab_index;
    // Appending at the current count keeps the saved order: with two tabs already there, the next
    // goes in at index 2.
    chrome::AddRestoredTab(browser, tab.navigations,
                           browser->tab_strip_model()->count(),
                           tab.current_navigation_index, select, tab.pinned,
                           tab.last_active_time, tab.extra_data,
                           /*from_session_restore=*/true, is_active_browser);
  }
}

// The restored tabs are all there.
void FinishedTabCreation(Profile* profile, size_t browser_count) {
  VLOG(1) << "session: restored " << browser_count << " windows";
  // The new session file starts with the whole restored session.
  if (SessionService* session_service =
          SessionServiceFactory::GetForProfileIfExisting(profile)) {
    session_service->ScheduleResetCommands();
  }
}

}  // namespace

// static
void SessionRestore::RestoreSession(Profile* profile,
                                    RestoredCallback callback) {
  SessionService* session_service =
      SessionServiceFactory::GetForProfile(profile);
  if (!session_service) {
    // Here the callback runs before RestoreSession returns.
    std::move(callback).Run({});
    return;
  }
  session_service->GetLastSession(base::BindOnce(
      [](Profile* profile, RestoredCallback callback,
         std::vector<std::unique_ptr<sessions::SessionWindow>> windows,
         SessionID active_window_id, bool read_error) {
        // Damage is only logged; the windows that could be read are restored all the same.
        if (read_error) {
          LOG(WARNING) << "session: the last session was damaged; restoring "
                       << windows.size() << " windows";
        }
        std::move(callback).Run(
            RestoreWindows(profile, windows, active_window_id));
      },
      profile, std::move(callback)));
}

// static
std::vector<Browser*> SessionRestore::RestoreWindows(
    Profile* profile,
    const std::vector<std::unique_ptr<sessions::SessionWindow>>& windows,
    SessionID active_window_id) {
  std::vector<Browser*> browsers;
  if (windows.empty()) {
    return browsers;
  }
  ShellSessionRestoreScope restore_scope;
  Browser* active_browser = nullptr;
  for (const auto& window : windows) {
    if (window->type != sessions::SessionWindow::TYPE_NORMAL &&
        window->type != sessions::SessionWindow::TYPE_POPUP) {
      continue;
    }
    Browser* browser = CreateRestoredBrowser(profile, *window);
    // Compares the saved id; the new browser was not given it.
    const bool is_active = window->window_id == active_window_id;
    RestoreTabsToBrowser(*window, browser, is_active);
    if (is_active) {
      active_browser = browser;
    }
    browsers.push_back(browser);
  }
  // Every window is shown; the one that was active comes last and
  // becomes active.
  if (!active_browser && !browsers.empty()) {
    // The saved active window may be unknown or of a type skipped above; the last browser made
    // then takes its place.
    active_browser = browsers.back();
  }
  for (Browser* browser : browsers) {
    if (browser != active_browser) {
      browser->window()->ShowInactive();
    }
  }
  if (active_browser) {
    active_browser->window()->Show();
  }
  // Ended by hand so that the shell leaves the restore before the session is scheduled for
  // rewriting; the destructor then finds nothing to do.
  restore_scope.End();
  FinishedTabCreation(profile, browsers.size());
  return browsers;
}

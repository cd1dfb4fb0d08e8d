/*
 * Turns browser and tab events of one profile into session commands. Changes are normally appended
 * one by one; when a reset is pending, the next save instead replaces them by a description of the
 * browsers open at that moment. A closing window passes through WindowClosing and then
 * WindowClosed, and the sets of closing and held-back ids decide whether it still belongs to the
 * session. The previous run's session is read through the same storage manager.
 */
#include "chrome/browser/sessions/session_service.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "chrome/browser/lifetime/browser_shutdown.h"
#include "chrome/browser/lifetime/termination_notification.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "components/sessions/content/session_tab_helper.h"
#include "components/sessions/core/session_service_commands.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"

SessionService::SessionService(Profile* profile) : SessionServiceBase(profile) {
  BrowserList::AddObserver(this);
  for (Browser* browser : *BrowserList::GetInstance()) {
    // Browsers opened before the observer was added are not announced, so they are picked up here.
    if (ShouldTrackBrowser(browser)) {
      windows_tracking_.insert(browser->session_id());
    }
  }
  // The file of this run starts with everything open now.
  ScheduleResetCommands();
  app_terminating_subscription_ =
      browser_shutdown::AddAppTerminatingCallback(base::BindOnce(
          &SessionService::OnAppTerminating, weak_factory_.GetWeakPtr()));
}

SessionService::~SessionService() {
  BrowserList::RemoveObserver(this);
  // A reset here would find the browsers gone; write what is pending.
  command_storage_manager()->set_pending_reset(false);
  // With the flag cleared, RebuildCommandsIfRequired returns at once and the pending commands stay
  // as they are. Done in this body because OnWillSaveCommands no longer reaches this class once
  // the base destructor runs.
  Save();
}

void SessionService::WindowClosing(SessionID window_id) {
  if (!ShouldTrackChangesToWindow(window_id)) {
    return;
  }
  // Added before the search below so that the window does not count itself as another open one.
  // With windows 1 and 2 open, closing 1 finds 2 and is recorded; closing 2 afterwards finds none
  // and is held back.
  window_closing_ids_.insert(window_id);
  if (browser_shutdown::IsTryingToQuit()) {
    // Quitting keeps every window for the next start.
    return;
  }
  bool other_open_window = false;
  for (SessionID id : windows_tracking_) {
    if (!window_closing_ids_.contains(id)) {
      other_open_window = true;
      break;
    }
  }
  if (other_open_window) {
    ScheduleCommand(sessions::CreateWindowClosedCommand(window_id));
    return;
  }
  pending_window_close_ids_.insert(window_id);
  // A rebuild needs the window; after it has gone there is none to make.
  if (command_storage_manager()->pending_reset()) {
    // The browser still exists at this point, and its held-back close keeps it in the rebuild.
    Save();
  }
}

// The held-back id is left in pending_window_close_ids_ on purpose: OnBrowserAdded and
// OnAppTerminating still need it after the window has gone.
void SessionService::WindowClosed(SessionID window_id) {
  windows_tracking_.erase(window_id);
  window_closing_ids_.erase(window_id);
}

void SessionService::TabClosed(SessionID window_id, SessionID tab_id) {
  if (!tab_id.is_valid() || !ShouldTrackChangesToWindow(window_id) ||
      window_closing_ids_.contains(window_id) ||
      browser_shutdown::IsTryingToQuit()) {
    return;
  }
  ScheduleCommand(sessions::CreateTabClosedCommand(tab_id));
}

void SessionService::TabInserted(content::WebContents* contents) {
  const SessionID window_id =
      sessions::SessionTabHelper::IdForWindowContainingTab(contents);
  // A tab without history has nothing to describe yet; its navigations are recorded as they are
  // reported.
  if (!ShouldTrackChangesToWindow(window_id) ||
      contents->GetController().GetEntryCount() == 0) {
    return;
  }
  for (Browser* browser : *BrowserList::GetInstance()) {
    if (browser->session_id() != window_id) {
      continue;
    }
    TabStripModel* tab_strip = browser->tab_strip_model();
    const int index = tab_strip->GetIndexOfWebContents(contents);
    sessions::SessionCommands commands;
    BuildCommandsForTab(window_id, contents, index,
                        tab_strip->IsTabPinned(index), &commands);
    for (auto& command : commands) {
      ScheduleCommand(std::move(command));
    }
    return;
  }
}

void SessionService::GetLastSession(LastSessionCallback callback) {
  command_storage_manager()->GetLastSessionCommands(
      base::BindOnce(&SessionService::OnGotLastSession,
                     weak_factory_.GetWeakPtr(), std::move(callback)));
}

void SessionService::OnGotLastSession(LastSessionCallback callback,
                                      sessions::ParsedSessionFile file) {
  std::vector<std::unique_ptr<sessions::SessionWindow>> windows;
  SessionID active_window_id = SessionID::InvalidValue();
  sessions::RestoreStats stats;
  sessions::RestoreSessionFromCommands(file.commands, &windows,
                                       &active_window_id, &stats);
  // Either a damaged file or a single malformed command sets this, but the windows that were
  // understood are passed on with it.
  const bool read_error = file.damaged || stats.malformed_commands > 0;
  std::move(callback).Run(std::move(windows), active_window_id, read_error);
}

void SessionService::ScheduleResetCommands() {
  command_storage_manager()->set_pending_reset(true);
  // The rebuild describes the whole session, so single changes waiting now would be redundant. No
  // command is scheduled here, hence the timer is started by hand.
  command_storage_manager()->ClearPendingCommands();
  command_storage_manager()->StartSaveTimer();
}

void SessionService::RebuildCommandsIfRequired() {
  sessions::CommandStorageManager* storage = command_storage_manager();
  if (!storage->pending_reset()) {
    return;
  }
  storage->ClearPendingCommands();
  sessions::SessionCommands commands;
  for (Browser* browser : *BrowserList::GetInstance()) {
    const SessionID id = browser->session_id();
    // A closing window is left out unless its close is held back: in both sets it is still
    // written, in the first alone it is not.
    const bool closed = window_closing_ids_.contains(id) &&
                        !pending_window_close_ids_.contains(id);
    if (ShouldTrackBrowser(browser) && ShouldTrackChangesToWindow(id) &&
        !closed) {
      BuildCommandsForBrowser(browser, &commands);
    }
  }
  Browser* active = BrowserList::GetInstance()->GetLastActive();
  // The last active browser may belong to another profile or be of a kind that is not recorded.
  if (active && ShouldTrackChangesToWindow(active->session_id())) {
    commands.push_back(
        sessions::CreateSetActiveWindowCommand(active->session_id()));
  }
  for (auto& command : commands) {
    storage->AppendRebuildCommand(std::move(command));
  }
}

void SessionService::OnBrowserAdded(Browser* browser) {
  // Such a browser, for example an application window, leaves the held-back closes untouched.
  if (!ShouldTrackBrowser(browser)) {
    return;
  }
  // A new window after the last one closed: that close stands now.
  for (SessionID id : pending_window_close_ids_) {
    ScheduleCommand(sessions::CreateWindowClosedCommand(id));
  }
  pending_window_close_ids_.clear();
  StartTracking(browser);
}

void SessionService::OnBrowserSetLastActive(Browser* browser) {
  if (ShouldTrackChangesToWindow(browser->session_id())) {
    ScheduleCommand(
        sessions::CreateSetActiveWindowCommand(browser->session_id()));
  }
}

void SessionService::OnWillSaveCommands() {
  RebuildCommandsIfRequired();
}

void SessionService::OnErrorWritingSessionCommands() {
  // After a failed write the file may lack some commands, so appending more would not give a whole
  // session.
  ScheduleResetCommands();
}

void SessionService::StartTracking(Browser* browser) {
  windows_tracking_.insert(browser->session_id());
  // The new window's commands, with its extra data, go in with the next
  // rebuild; until then its changes are appended.
  ScheduleCommand(sessions::CreateSetWindowTypeCommand(
      browser->session_id(), WindowTypeForBrowserType(browser->type())));
  // Sets the flag alone, since ScheduleResetCommands would also drop the commands just scheduled.
  command_storage_manager()->set_pending_reset(true);
}

void SessionService::OnAppTerminating() {
  // The session of a quit ends complete, unless the last window closed
  // before: a rebuild would lose it.
  if (pending_window_close_ids_.empty()) {
    command_storage_manager()->set_pending_reset(true);
  }
  // Saves at once, without waiting for the timer.
  Save();
}

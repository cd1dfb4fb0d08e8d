/*
 * Holds what session services share: the storage manager, the test for what is recorded, and the
 * making of commands. There are two paths. The setters report single changes and schedule one
 * command each, provided the window's id is in windows_tracking_, while the Build methods describe
 * a whole tab or browser as it is now and add to a list that the caller then schedules or uses for
 * a rebuild. The derived class fills the set of tracked ids, so nothing is recorded through the
 * setters before it does.
 */
#include "chrome/browser/sessions/session_service_base.h"

#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser_window.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "components/sessions/content/content_serialized_navigation_builder.h"
#include "components/sessions/content/session_tab_helper.h"
#include "components/sessions/core/session_service_commands.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/window/shell_session_restore.h"

// The storage manager gets this object as its delegate while the derived part is not yet
// constructed, so its callbacks must not be needed before construction ends.
SessionServiceBase::SessionServiceBase(Profile* profile)
    : profile_(profile),
      command_storage_manager_(
          std::make_unique<sessions::CommandStorageManager>(
              profile->GetPath().AppendASCII(sessions::kSessionsDirectory),
              this)) {}

SessionServiceBase::~SessionServiceBase() = default;

// static
sessions::SessionWindow::WindowType
SessionServiceBase::WindowTypeForBrowserType(Browser::Type type) {
  // Picture-in-picture windows share the popup type, so the way back through
  // BrowserTypeForWindowType gives a popup. Without a default case, a compiler that checks
  // switches can point out a new type that was left out.
  switch (type) {
    case Browser::TYPE_NORMAL:
      return sessions::SessionWindow::TYPE_NORMAL;
    case Browser::TYPE_POPUP:
    case Browser::TYPE_PICTURE_IN_PICTURE:
      return sessions::SessionWindow::TYPE_POPUP;
    case Browser::TYPE_APP:
      return sessions::SessionWindow::TYPE_APP;
    case Browser::TYPE_DEVTOOLS:
      return sessions::SessionWindow::TYPE_DEVTOOLS;
    case Browser::TYPE_APP_POPUP:
      return sessions::SessionWindow::TYPE_APP_POPUP;
  }
  // Reached only by a value outside the named types.
  return sessions::SessionWindow::TYPE_NORMAL;
}

// static
Browser::Type SessionServiceBase::BrowserTypeForWindowType(
    sessions::SessionWindow::WindowType type) {
  // The reverse mapping, used when a saved window is reopened. A number that is none of the named
  // types falls through to a normal browser.
  switch (type) {
    case sessions::SessionWindow::TYPE_NORMAL:
      return Browser::TYPE_NORMAL;
    case sessions::SessionWindow::TYPE_POPUP:
      return Browser::TYPE_POPUP;
    case sessions::SessionWindow::TYPE_APP:
      return Browser::TYPE_APP;
    case sessions::SessionWindow::TYPE_DEVTOOLS:
      return Browser::TYPE_DEVTOOLS;
    case sessions::SessionWindow::TYPE_APP_POPUP:
      return Browser::TYPE_APP_POPUP;
  }
  return Browser::TYPE_NORMAL;
}

// Asked about a browser as a whole, when it is first seen or when the session is rebuilt. Single
// changes are judged by id in ShouldTrackChangesToWindow instead.
bool SessionServiceBase::ShouldTrackBrowser(Browser* browser) const {
  return browser->profile() == profile_ &&
         !browser->omit_from_session_restore() &&
         (browser->is_type_normal() || browser->is_type_popup());
}

// Depends on the set alone, so a change reported after the window's id was removed is dropped
// without an error.
bool SessionServiceBase::ShouldTrackChangesToWindow(SessionID window_id) const {
  return windows_tracking_.contains(window_id);
}

// This command ties the tab to its window. Most tab commands below carry only the tab's id and
// rely on that tie.
void SessionServiceBase::SetTabWindow(SessionID window_id, SessionID tab_id) {
  if (ShouldTrackChangesToWindow(window_id)) {
    ScheduleCommand(sessions::CreateSetTabWindowCommand(window_id, tab_id));
  }
}

void SessionServiceBase::UpdateTabNavigation(
    SessionID window_id,
    SessionID tab_id,
    const sessions::SerializedNavigationEntry& navigation) {
  // The window id serves only for this test; it does not go into the command.
  if (ShouldTrackChangesToWindow(window_id)) {
    ScheduleCommand(
        sessions::CreateUpdateTabNavigationCommand(tab_id, navigation));
  }
}

void SessionServiceBase::SetSelectedNavigationIndex(SessionID window_id,
                                                    SessionID tab_id,
                                                    int index) {
  if (ShouldTrackChangesToWindow(window_id)) {
    ScheduleCommand(
        sessions::CreateSetSelectedNavigationIndexCommand(tab_id, index));
  }
}

void SessionServiceBase::TabNavigationPathPruned(SessionID window_id,
                                                 SessionID tab_id,
                                                 int index,
                                                 int count) {
  if (ShouldTrackChangesToWindow(window_id)) {
    ScheduleCommand(
        sessions::CreateTabNavigationPathPrunedCommand(tab_id, index, count));
  }
}

void SessionServiceBase::SetTabIndexInWindow(SessionID window_id,
                                             SessionID tab_id,
                                             int index) {
  if (ShouldTrackChangesToWindow(window_id)) {
    ScheduleCommand(sessions::CreateSetTabIndexInWindowCommand(tab_id, index));
  }
}

void SessionServiceBase::SetPinnedState(SessionID window_id,
                                        SessionID tab_id,
                                        bool is_pinned) {
  // Records both pinning and unpinning, as an earlier command may have said the opposite.
  // BuildCommandsForTab, which starts from nothing, writes only the pinned state.
  if (ShouldTrackChangesToWindow(window_id)) {
    ScheduleCommand(sessions::CreatePinnedStateCommand(tab_id, is_pinned));
  }
}

void SessionServiceBase::SetSelectedTabInWindow(SessionID window_id,
                                                int index) {
  if (ShouldTrackChangesToWindow(window_id)) {
    ScheduleCommand(
        sessions::CreateSetSelectedTabInWindowCommand(window_id, index));
  }
}

void SessionServiceBase::SetWindowBounds(SessionID window_id,
                                         const gfx::Rect& bounds,
                                         ui::WindowShowState show_state) {
  // Bounds and show state travel in one command, so a caller has to pass both even if only one has
  // changed.
  if (ShouldTrackChangesToWindow(window_id)) {
    ScheduleCommand(
        sessions::CreateSetWindowBoundsCommand(window_id, bounds, show_state));
  }
}

void SessionServiceBase::AddTabExtraData(SessionID window_id,
                                         SessionID tab_id,
                                         const std::string& key,
                                         const std::string& data) {
  if (ShouldTrackChangesToWindow(window_id)) {
    ScheduleCommand(sessions::CreateAddTabExtraDataCommand(tab_id, key, data));
  }
}

void SessionServiceBase::AddWindowExtraData(SessionID window_id,
                                            const std::string& key,
                                            const std::string& data) {
  if (ShouldTrackChangesToWindow(window_id)) {
    ScheduleCommand(
        sessions::CreateAddWindowExtraDataCommand(window_id, key, data));
  }
}

void SessionServiceBase::Save() {
  command_storage_manager_->Save();
}

// Adds the full description of one tab to the list without emptying it first. It does not test
// whether the window is tracked; callers must have done so. TabInserted uses it for a single tab,
// BuildCommandsForBrowser for each tab of a strip.
void SessionServiceBase::BuildCommandsForTab(
    SessionID window_id,
    content::WebContents* tab,
    int index_in_window,
    bool is_pinned,
    sessions::SessionCommands* commands) {
  const SessionID tab_id = sessions::SessionTabHelper::IdForTab(tab);
  commands->push_back(sessions::CreateSetTabWindowCommand(window_id, tab_id));
  content::NavigationController& controller = tab->GetController();
  // Each entry is saved with its position, so a tab with three entries gives navigations 0, 1 and
  // 2.
  for (int i = 0; i < controller.GetEntryCount(); ++i) {
    commands->push_back(sessions::CreateUpdateTabNavigationCommand(
        tab_id,
        sessions::ContentSerializedNavigationBuilder::FromNavigationEntry(
            i, *controller.GetEntryAtIndex(i))));
  }
  // The index is -1 while nothing has been committed; the selected entry is then left out.
  if (controller.GetLastCommittedEntryIndex() >= 0) {
    commands->push_back(sessions::CreateSetSelectedNavigationIndexCommand(
        tab_id, controller.GetLastCommittedEntryIndex()));
  }
  // A lookup in the tab strip gives a negative index for contents it does not hold, and no
  // position is written for that.
  if (index_in_window >= 0) {
    commands->push_back(
        sessions::CreateSetTabIndexInWindowCommand(tab_id, index_in_window));
  }
  if (is_pinned) {
    commands->push_back(sessions::CreatePinnedStateCommand(tab_id, true));
  }
  // Halvex: the tab's records, in key order.
  for (const auto& [key, value] : halvex::BuildTabSessionData(tab)) {
    // On restore these pairs come back as the tab's extra_data, which RestoreTabsToBrowser hands
    // to the new tab.
    commands->push_back(
        sessions::CreateAddTabExtraDataCommand(tab_id, key, value));
  }
  commands->push_back(
      sessions::CreateLastActiveTimeCommand(tab_id, tab->GetLastActiveTime()));
}

// Writes the window's own state, then its tabs from left to right, then which of them is selected.
// Like BuildCommandsForTab it only adds to the list and leaves the tracking test to the caller.
void SessionServiceBase::BuildCommandsForBrowser(
    Browser* browser,
    sessions::SessionCommands* commands) {
  const SessionID window_id = browser->session_id();
  BrowserWindow* window = browser->window();
  // The restored bounds are the size the window has when neither maximised nor minimised. Saving
  // the current bounds instead would lose that size for a maximised window.
  commands->push_back(sessions::CreateSetWindowBoundsCommand(
      window_id, window->GetRestoredBounds(), window->GetRestoredState()));
  commands->push_back(sessions::CreateSetWindowTypeCommand(
      window_id, WindowTypeForBrowserType(browser->type())));
  // Empty names, titles and workspaces are not written; a missing command means the same.
  if (!browser->app_name().empty()) {
    commands->push_back(sessions::CreateSetWindowAppNameCommand(
        window_id, browser->app_name()));
  }
  if (!browser->user_title().empty()) {
    commands->push_back(sessions::CreateSetWindowUserTitleCommand(
        window_id, browser->user_title()));
  }
  // Halvex: the shell window's data, in key order.
  for (const auto& [key, value] : halvex::GetShellWindowSessionData(browser)) {
    // CreateRestoredBrowser passes these pairs on as the window's extra data when the window is
    // made again.
    commands->push_back(
        sessions::CreateAddWindowExtraDataCommand(window_id, key, value));
  }
  if (!window->GetWorkspace().empty()) {
    commands->push_back(sessions::CreateSetWindowWorkspaceCommand(
        window_id, window->GetWorkspace()));
  }
  TabStripModel* tab_strip = browser->tab_strip_model();
  // The position in the strip becomes the saved index, so three tabs are written with 0, 1 and 2.
  for (int i = 0; i < tab_strip->count(); ++i) {
    BuildCommandsForTab(window_id, tab_strip->GetWebContentsAt(i), i,
                        tab_strip->IsTabPinned(i), commands);
  }
  // An empty strip has no active tab, and kNoTab must not be saved as a selection.
  if (tab_strip->active_index() != TabStripModel::kNoTab) {
    commands->push_back(sessions::CreateSetSelectedTabInWindowCommand(
        window_id, tab_strip->active_index()));
  }
}

// The setters reach storage through here, which passes ownership of the command to the manager.
// When it is written is up to the manager, unless Save is called.
void SessionServiceBase::ScheduleCommand(
    std::unique_ptr<sessions::SessionCommand> command) {
  command_storage_manager_->ScheduleCommand(std::move(command));
}

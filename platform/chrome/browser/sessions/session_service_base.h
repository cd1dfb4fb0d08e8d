// What the session service records of a profile's browsers and tabs, and
// how it writes a browser's or a tab's commands anew.
#ifndef CHROME_BROWSER_SESSIONS_SESSION_SERVICE_BASE_H_
#define CHROME_BROWSER_SESSIONS_SESSION_SERVICE_BASE_H_

#include <memory>
#include <set>
#include <string>

#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list_observer.h"
#include "components/sessions/content/session_tab_helper_delegate.h"
#include "components/sessions/core/command_storage_manager.h"
#include "components/sessions/core/session_id.h"
#include "components/sessions/core/session_types.h"
#include "ui/base/ui_base_types.h"
#include "ui/gfx/geometry/rect.h"

class Profile;

namespace content {
class WebContents;
}

class SessionServiceBase : public sessions::CommandStorageManagerDelegate,
                           public sessions::SessionTabHelperDelegate,
                           public BrowserListObserver {
 public:
  SessionServiceBase(const SessionServiceBase&) = delete;
  SessionServiceBase& operator=(const SessionServiceBase&) = delete;
  ~SessionServiceBase() override;

  static sessions::SessionWindow::WindowType WindowTypeForBrowserType(
      Browser::Type type);
  static Browser::Type BrowserTypeForWindowType(
      sessions::SessionWindow::WindowType type);

  Profile* profile() const { return profile_; }
  sessions::CommandStorageManager* command_storage_manager() {
    return command_storage_manager_.get();
  }

  // Whether the session files keep |browser|: a normal or popup browser of
  // this profile that is not left out of session restore.
  bool ShouldTrackBrowser(Browser* browser) const;
  // Whether changes to the window |window_id| are recorded (it is the
  // window of a tracked browser).
  bool ShouldTrackChangesToWindow(SessionID window_id) const;

  // sessions::SessionTabHelperDelegate:
  void SetTabWindow(SessionID window_id, SessionID tab_id) override;
  void UpdateTabNavigation(
      SessionID window_id,
      SessionID tab_id,
      const sessions::SerializedNavigationEntry& navigation) override;
  void SetSelectedNavigationIndex(SessionID window_id,
                                  SessionID tab_id,
                                  int index) override;
  void TabNavigationPathPruned(SessionID window_id,
                               SessionID tab_id,
                               int index,
                               int count) override;

  // Each records one command when the window is tracked.
  void SetTabIndexInWindow(SessionID window_id, SessionID tab_id, int index);
  void SetPinnedState(SessionID window_id, SessionID tab_id, bool is_pinned);
  void SetSelectedTabInWindow(SessionID window_id, int index);
  void SetWindowBounds(SessionID window_id,
                       const gfx::Rect& bounds,
                       ui::WindowShowState show_state);
  // Data other code keeps with a tab or a window.
  void AddTabExtraData(SessionID window_id,
                       SessionID tab_id,
                       const std::string& key,
                       const std::string& data);
  void AddWindowExtraData(SessionID window_id,
                          const std::string& key,
                          const std::string& data);

  // Writes the pending commands now.
  void Save();

  // The commands that give |tab| (at |index_in_window| of |window_id|) its
  // whole state: window, navigations, selected navigation, place, pinned
  // state, extra data, last active time.
  void BuildCommandsForTab(SessionID window_id,
                           content::WebContents* tab,
                           int index_in_window,
                           bool is_pinned,
                           sessions::SessionCommands* commands);
  // The commands of |browser| and all its tabs: bounds, type, names, extra
  // data, workspace, the tabs, the selected tab.
  void BuildCommandsForBrowser(Browser* browser,
                               sessions::SessionCommands* commands);

 protected:
  explicit SessionServiceBase(Profile* profile);

  void ScheduleCommand(std::unique_ptr<sessions::SessionCommand> command);

  // Windows of tracked browsers that are open.
  std::set<SessionID> windows_tracking_;

 private:
  Profile* const profile_;
  std::unique_ptr<sessions::CommandStorageManager> command_storage_manager_;
};

#endif  // CHROME_BROWSER_SESSIONS_SESSION_SERVICE_BASE_H_

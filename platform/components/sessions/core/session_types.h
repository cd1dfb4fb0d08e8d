// The tabs and windows of a session as read back from the session files,
// or as the recently closed list keeps them.
#ifndef COMPONENTS_SESSIONS_CORE_SESSION_TYPES_H_
#define COMPONENTS_SESSIONS_CORE_SESSION_TYPES_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/time/time.h"
#include "components/sessions/core/serialized_navigation_entry.h"
#include "components/sessions/core/session_id.h"
#include "ui/base/ui_base_types.h"
#include "ui/gfx/geometry/rect.h"

namespace sessions {

struct SessionTab {
  SessionTab();
  SessionTab(const SessionTab&) = delete;
  SessionTab& operator=(const SessionTab&) = delete;
  ~SessionTab();

  SessionID window_id = SessionID::InvalidValue();
  SessionID tab_id = SessionID::InvalidValue();
  // The tab's position in its window.
  int tab_visual_index = -1;
  // The position in |navigations| of the navigation the tab shows.
  int current_navigation_index = -1;
  bool pinned = false;
  base::Time last_active_time;
  std::vector<SerializedNavigationEntry> navigations;
  // Data that other code keeps with the tab, by key.
  std::map<std::string, std::string> extra_data;
};

struct SessionWindow {
  // Stored in the session files; keep the values.
  enum WindowType {
    TYPE_NORMAL = 0,
    TYPE_POPUP = 1,
    TYPE_APP = 2,
    TYPE_DEVTOOLS = 3,
    TYPE_APP_POPUP = 4,
  };

  SessionWindow();
  SessionWindow(const SessionWindow&) = delete;
  SessionWindow& operator=(const SessionWindow&) = delete;
  ~SessionWindow();

  SessionID window_id = SessionID::InvalidValue();
  gfx::Rect bounds;
  ui::WindowShowState show_state = ui::SHOW_STATE_DEFAULT;
  // The position in |tabs| of the selected tab.
  int selected_tab_index = -1;
  WindowType type = TYPE_NORMAL;
  std::vector<std::unique_ptr<SessionTab>> tabs;
  std::string app_name;
  std::string user_title;
  std::string workspace;
  // Data that other code keeps with the window, by key.
  std::map<std::string, std::string> extra_data;
};

}  // namespace sessions

#endif  // COMPONENTS_SESSIONS_CORE_SESSION_TYPES_H_

// The entries of the recently closed list: a closed tab, or a closed
// window with its tabs.
#ifndef COMPONENTS_SESSIONS_CORE_TAB_RESTORE_TYPES_H_
#define COMPONENTS_SESSIONS_CORE_TAB_RESTORE_TYPES_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/time/time.h"
#include "components/sessions/core/serialized_navigation_entry.h"
#include "components/sessions/core/session_id.h"
#include "components/sessions/core/session_types.h"
#include "ui/base/ui_base_types.h"
#include "ui/gfx/geometry/rect.h"

namespace sessions::tab_restore {

enum Type { TAB, WINDOW };

struct Entry {
  Entry(const Entry&) = delete;
  Entry& operator=(const Entry&) = delete;
  virtual ~Entry();

  // Unique among the entries (and the tabs of window entries).
  SessionID id = SessionID::NewUnique();
  const Type type;
  base::Time timestamp;

 protected:
  explicit Entry(Type type);
};

struct Tab : public Entry {
  Tab();
  ~Tab() override;

  std::vector<SerializedNavigationEntry> navigations;
  // The position in |navigations| of the navigation shown.
  int current_navigation_index = -1;
  // The window the tab was in, and its place there.
  SessionID browser_id = SessionID::InvalidValue();
  int tabstrip_index = -1;
  bool pinned = false;
  base::Time last_active_time;
  // Data other code kept with the tab.
  std::map<std::string, std::string> extra_data;
};

struct Window : public Entry {
  Window();
  ~Window() override;

  SessionWindow::WindowType type = SessionWindow::TYPE_NORMAL;
  std::vector<std::unique_ptr<Tab>> tabs;
  int selected_tab_index = -1;
  std::string app_name;
  std::string user_title;
  gfx::Rect bounds;
  ui::WindowShowState show_state = ui::SHOW_STATE_DEFAULT;
  std::string workspace;
  std::map<std::string, std::string> extra_data;
};

}  // namespace sessions::tab_restore

#endif  // COMPONENTS_SESSIONS_CORE_TAB_RESTORE_TYPES_H_

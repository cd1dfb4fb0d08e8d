// Reopening saved tabs, from the session files or the recently closed
// list.
#ifndef CHROME_BROWSER_UI_BROWSER_TABRESTORE_H_
#define CHROME_BROWSER_UI_BROWSER_TABRESTORE_H_

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/time/time.h"
#include "components/sessions/core/serialized_navigation_entry.h"

class Browser;

namespace content {
class WebContents;
}

namespace chrome {

// Makes the contents of a restored tab of |browser|: its helpers, its
// history (|selected_navigation| shown) and the data kept with the tab.
std::unique_ptr<content::WebContents> CreateRestoredTab(
    Browser* browser,
    const std::vector<sessions::SerializedNavigationEntry>& navigations,
    int selected_navigation,
    base::Time last_active_time,
    const std::map<std::string, std::string>& extra_data,
    bool initially_hidden,
    bool from_session_restore);

// Makes a restored tab and adds it to |browser| at |tab_index|. A tab that
// is not |select|ed, or any tab of a minimised window, is made hidden; a
// selected one is shown, and activates the window unless it comes from
// session restore, which activates windows itself. |is_active_browser|
// tells whether |browser| restores the window that was active when the
// session was saved (session restore tells, the recently closed list does
// not).
content::WebContents* AddRestoredTab(
    Browser* browser,
    const std::vector<sessions::SerializedNavigationEntry>& navigations,
    int tab_index,
    int selected_navigation,
    bool select,
    bool pin,
    base::Time last_active_time,
    const std::map<std::string, std::string>& extra_data,
    bool from_session_restore,
    std::optional<bool> is_active_browser);

}  // namespace chrome

#endif  // CHROME_BROWSER_UI_BROWSER_TABRESTORE_H_

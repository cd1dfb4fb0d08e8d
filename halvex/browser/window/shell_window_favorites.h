// What the favorites actions of the shell window share: where a favorite
// was (to put it back or open it), walks of a space's favorites tree, the
// tab a row names, the address typed or dropped as a URL and the name of a
// folder of saved tabs.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_WINDOW_FAVORITES_H_
#define HALVEX_BROWSER_WINDOW_SHELL_WINDOW_FAVORITES_H_

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/time/time.h"
#include "halvex/browser/window/shell_favorites_tree.h"
#include "ui/base/page_transition_types.h"
#include "url/gurl.h"

class Browser;
class TabStripModel;

namespace content {
class WebContents;
}

namespace halvex {

class LibraryModel;
struct LibraryNode;
struct ShellRow;

// Where a favorite was, so that it can be put back or opened.
struct ShellEntryToOpen {
  // The space whose favorites tree holds the entry.
  std::string space_id;
  // The folder directly above the entry; empty for the top level.
  std::string parent_id;
  // The entry's position among its parent's children; -1 when not set.
  int32_t index = -1;
  std::u16string title;
  GURL url;
  // The open tab tied to the entry when it is in a tab strip, else 0.
  int32_t tab_id = 0;
};

// A tab of some browser's tab strip, found by its tab id.
struct ShellTabLocation {
  content::WebContents* contents = nullptr;
  Browser* browser = nullptr;
  TabStripModel* tab_strip = nullptr;
  int index = -1;

  explicit operator bool() const { return contents != nullptr; }
};

// The tab with that id while a tab strip holds it; empty for ids of no tab
// (0, negative, gone).
ShellTabLocation LocateShellTab(int tab_id);

// A new active tab of `browser` at the end of its strip, put into
// `space_id` (unless empty); null when no page was made.
content::WebContents* AddSelectedTabInSpace(Browser* browser,
                                            const std::string& space_id,
                                            const GURL& url,
                                            ui::PageTransition transition);

// Adds the ids of the entries (not folders) of the node's subtree, the node
// included.
void CollectEntryIds(std::set<std::string>& ids, const LibraryNode& node);

// Fills `record` from the row's entry; false when the entry is gone or lies
// in no space.
bool SnapshotFavorite(const LibraryModel& library,
                      const ShellRow& row,
                      ShellEntryToOpen& record);

// The URL an address typed or dropped by the user means: trimmed, a bare
// host gets "http://", an explicit scheme stays. Invalid (and logged) for
// text that is no address or longer than a URL may be.
GURL FixUpTypedAddress(std::u16string_view text);

// The name of a folder of tabs saved on the local day of `time`:
// "Pages from Mar 7" / "3月7日的网页".
std::u16string SavedTabsFolderName(base::Time time);

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_WINDOW_FAVORITES_H_

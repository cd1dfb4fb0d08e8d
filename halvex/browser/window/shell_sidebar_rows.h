// The sidebar's two lists for one space: its favorites (library entries and
// folders in library order, each favorite showing the live state of the tab
// that has its page open) and the open tabs that no favorite claims, with
// the icons for both. A pure function over the library and a tab strip.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_SIDEBAR_ROWS_H_
#define HALVEX_BROWSER_WINDOW_SHELL_SIDEBAR_ROWS_H_

#include <map>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "halvex/browser/core/shell_row.h"
#include "ui/gfx/image/image.h"

class GURL;
class TabStripModel;

namespace halvex {

class LibraryModel;

struct ShellSidebarRows {
  ShellSidebarRows();
  ShellSidebarRows(const ShellSidebarRows&);
  ShellSidebarRows(ShellSidebarRows&&) noexcept;
  ShellSidebarRows& operator=(const ShellSidebarRows&);
  ShellSidebarRows& operator=(ShellSidebarRows&&) noexcept;
  ~ShellSidebarRows();

  // The space's top-level library nodes, folders with their children.
  std::vector<ShellRow> entries;
  // The space's tabs that no favorite claims and no row folds in.
  std::vector<ShellRow> tabs;
  // "e:" + entry id for a favorite, "t:" + tab id for a tab row or a split
  // partner; rows without an icon have no key.
  std::map<std::string, gfx::Image> favicons;
};

// The stored icon of a page URL; answers at once, possibly empty.
using ShellFaviconLookup = base::RepeatingCallback<gfx::Image(const GURL&)>;

// Builds the rows of `space_id`. `tab_strip` may be null (no tab rows, no
// open-tab state on favorites); `favicon_for_url` must not be null. With
// `pair_splits` a tab's split partner is folded into the tab's row.
ShellSidebarRows BuildShellSidebarRows(
    const std::string& space_id,
    TabStripModel* tab_strip,
    const ShellFaviconLookup& favicon_for_url,
    bool pair_splits);
// The same over the given library in place of the process-wide one.
ShellSidebarRows BuildShellSidebarRows(
    const LibraryModel& library,
    const std::string& space_id,
    TabStripModel* tab_strip,
    const ShellFaviconLookup& favicon_for_url,
    bool pair_splits);

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_SIDEBAR_ROWS_H_

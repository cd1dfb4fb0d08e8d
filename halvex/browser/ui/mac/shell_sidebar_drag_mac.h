// The decisions of the sidebar's drag and drop that need no views: how the
// drop hint looks for a target, which of the drop's effects a drop has, and
// what the sidebar asks before tabs reopen in a space of another profile.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_SIDEBAR_DRAG_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_SIDEBAR_DRAG_MAC_H_

#include <cstddef>
#include <string>
#include <vector>

#include "halvex/browser/core/shell_row.h"
#include "halvex/browser/ui/mac/shell_sidebar_cells_mac.h"
#include "halvex/browser/window/shell_drop_targets.h"
#include "halvex/browser/window/shell_view_records.h"

namespace halvex {

// The hint for `target` over `list` in an outline `width` wide: a tint
// over the row and its nested rows, an outline around the row a split view
// would pair with, or an insertion line.
DropHintLook SidebarDropHintLook(const ShellDropList& list,
                                 const ShellDropTarget& target,
                                 double width);

// What accepting a drop does.
enum class SidebarDropCase {
  // A split view of the one dragged row with the target row.
  kSplitRow,
  // A split view of the one dropped link with the target row.
  kSplitUrl,
  // A split target that cannot be served (several rows or links): refused.
  kSplitOther,
  // Favorites take no drops in the private space: refused.
  kPrivateFavorites,
  // The rows would stay where they are: taken, nothing moves.
  kNoChange,
  kRowsIntoFavorites,
  kTabsIntoTabs,
  kRowsIntoTabs,
  // Links from outside become favorites or tabs.
  kUrls,
};

struct SidebarDropFacts {
  // The target is a split view with a valid row.
  bool split = false;
  // Dragged rows of this sidebar (0 for a drag of links).
  size_t rows = 0;
  // The drag began in this sidebar's outline.
  bool from_outline = false;
  // Links the pasteboard gives.
  size_t urls = 0;
  // The drop item lies in the Favorites section.
  bool into_favorites = false;
  bool private_mode = false;
  bool no_change = false;
  // Every dragged row is a tab.
  bool all_tabs = false;
};

SidebarDropCase SidebarDropCaseFor(const SidebarDropFacts& facts);
// Whether a drop of this case is taken.
bool SidebarDropCaseTaken(SidebarDropCase drop_case, size_t urls);

// The titles of the tabs that must close and reopen when `rows` move to
// another space: every tab row's, and when dropped into Open Tabs also
// every other row's shown with its open tab.
std::vector<std::u16string> SidebarReopenTitles(
    const std::vector<ShellRow>& rows,
    bool into_tabs);

// Tabs moving from `origin` to `target` (indices into `spaces`) reopen
// when the two spaces use different profiles; false for indices outside
// the spaces or without titles.
bool SidebarMoveReopens(const std::vector<ShellSpaceRow>& spaces,
                        int64_t origin,
                        int64_t target,
                        size_t titles);

struct SidebarReopenQuestion {
  std::u16string message;
  std::u16string informative;
  std::u16string move;
  std::u16string cancel;
};

// The question asked before `titles` reopen in `space` (at least one
// title).
SidebarReopenQuestion SidebarReopenQuestionFor(
    const std::vector<std::u16string>& titles,
    const ShellSpaceRow& space,
    bool chinese);

// -1 for the previous space, +1 for the next one, 0 outside the edge zones
// of a view `width` wide.
int SidebarDragEdgeDirection(double x, double width);

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_SIDEBAR_DRAG_MAC_H_

// The tabs of the space a browser shows, in strip order, as the tab
// selection, moving and closing commands walk them: every tab of the strip
// that is not the placeholder, not a Temporary Box page and belongs to the
// space.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_SPACE_TABS_H_
#define HALVEX_BROWSER_WINDOW_SHELL_SPACE_TABS_H_

#include <string>
#include <vector>

class TabStripModel;

namespace halvex {

struct ShellSpaceTabs {
  ShellSpaceTabs();
  ShellSpaceTabs(const ShellSpaceTabs&);
  ShellSpaceTabs& operator=(const ShellSpaceTabs&);
  ~ShellSpaceTabs();

  // Strip indexes of the space's tabs.
  std::vector<int> indexes;
  // The active tab's position in `indexes`; -1 when it is not listed.
  int active = -1;
};

ShellSpaceTabs BuildShellSpaceTabs(const TabStripModel& tab_strip,
                                   const std::string& space_id);

// The position `step` (+1 or -1) places from the active one, wrapping, one
// further when that tab is the other half of the active tab's split; -1
// when nothing is to change.
int StepShellSpaceTab(const TabStripModel& tab_strip,
                      const ShellSpaceTabs& tabs,
                      int step);

// The tab ids to close for "close other tabs" (`right_only` false) or
// "close tabs to the right": the listed tabs other than the active one,
// after it for `right_only`, never the active tab's split partner.
std::vector<int> ShellSpaceTabsToClose(const TabStripModel& tab_strip,
                                       const ShellSpaceTabs& tabs,
                                       bool right_only);

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_SPACE_TABS_H_

#include "halvex/browser/window/shell_space_tabs.h"

#include "chrome/browser/ui/tabs/tab_interface.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/window/shell_empty_tab.h"

namespace halvex {

namespace {

int SplitAt(const TabStripModel& tab_strip, int index) {
  const tabs::TabInterface* tab = tab_strip.GetTabAtIndex(index);
  return tab ? tab->GetSplit() : 0;
}

}  // namespace

ShellSpaceTabs::ShellSpaceTabs() = default;
ShellSpaceTabs::ShellSpaceTabs(const ShellSpaceTabs&) = default;
ShellSpaceTabs& ShellSpaceTabs::operator=(const ShellSpaceTabs&) = default;
ShellSpaceTabs::~ShellSpaceTabs() = default;

ShellSpaceTabs BuildShellSpaceTabs(const TabStripModel& tab_strip,
                                   const std::string& space_id) {
  ShellSpaceTabs tabs;
  tabs.indexes.reserve(tab_strip.count());
  for (int i = 0; i < tab_strip.count(); ++i) {
    content::WebContents* page = tab_strip.GetWebContentsAt(i);
    if (IsShellEmptyTab(page) || IsTabInBox(page) ||
        !IsTabInSpace(page, space_id)) {
      continue;
    }
    if (i == tab_strip.active_index()) {
      tabs.active = static_cast<int>(tabs.indexes.size());
    }
    tabs.indexes.push_back(i);
  }
  return tabs;
}

int StepShellSpaceTab(const TabStripModel& tab_strip,
                      const ShellSpaceTabs& tabs,
                      int step) {
  const int n = static_cast<int>(tabs.indexes.size());
  const int c = tabs.active;
  if (n == 0) {
    return -1;
  }
  int target = c < 0 ? (step < 0 ? n - 1 : 0) : (c + step + n) % n;
  if (c >= 0 && target != c) {
    const int split = SplitAt(tab_strip, tabs.indexes[c]);
    if (split != 0 && SplitAt(tab_strip, tabs.indexes[target]) == split) {
      target = (target + step + n) % n;
    }
  }
  return target == c ? -1 : target;
}

std::vector<int> ShellSpaceTabsToClose(const TabStripModel& tab_strip,
                                       const ShellSpaceTabs& tabs,
                                       bool right_only) {
  std::vector<int> tab_ids;
  const int c = tabs.active;
  if (c < 0) {
    return tab_ids;
  }
  const int split = SplitAt(tab_strip, tabs.indexes[c]);
  for (int position = right_only ? c + 1 : 0;
       position < static_cast<int>(tabs.indexes.size()); ++position) {
    if (position == c) {
      continue;
    }
    const int index = tabs.indexes[position];
    if (split != 0 && SplitAt(tab_strip, index) == split) {
      continue;
    }
    if (const tabs::TabInterface* tab = tab_strip.GetTabAtIndex(index)) {
      tab_ids.push_back(tab->GetHandle().raw_value());
    }
  }
  return tab_ids;
}

}  // namespace halvex

// The index-and-handle view of one browser's tabs through which other
// platform components count, list, open, move and watch tabs.
#ifndef CHROME_BROWSER_UI_TABS_TAB_LIST_INTERFACE_H_
#define CHROME_BROWSER_UI_TABS_TAB_LIST_INTERFACE_H_

#include <memory>
#include <vector>

#include "base/observer_list_types.h"
#include "chrome/browser/ui/tabs/tab_interface.h"

class GURL;

namespace content {
class WebContents;
}

namespace tab_list {
// No index: an absent tab, or "at the end" where a position is asked.
inline constexpr int kNoTabIndex = -1;
}  // namespace tab_list

class TabListInterface;

class TabListInterfaceObserver : public base::CheckedObserver {
 public:
  virtual void OnTabAdded(TabListInterface& tab_list,
                          tabs::TabInterface* tab,
                          int index) {}
  virtual void OnTabRemoved(TabListInterface& tab_list,
                            tabs::TabInterface* tab,
                            int index) {}
  virtual void OnTabMoved(TabListInterface& tab_list,
                          tabs::TabInterface* tab,
                          int from_index,
                          int to_index) {}
  virtual void OnTabContentsChanged(TabListInterface& tab_list,
                                    tabs::TabInterface* tab) {}
  virtual void OnActiveTabChanged(TabListInterface& tab_list,
                                  tabs::TabInterface* tab) {}
  virtual void OnHighlightedTabsChanged(TabListInterface& tab_list) {}
  // The list is going away.
  virtual void OnTabListDestroyed(TabListInterface& tab_list) {}
};

class TabListInterface {
 public:
  virtual ~TabListInterface() = default;

  virtual void AddTabListInterfaceObserver(
      TabListInterfaceObserver* observer) = 0;
  virtual void RemoveTabListInterfaceObserver(
      TabListInterfaceObserver* observer) = 0;

  virtual int GetTabCount() const = 0;
  // kNoTabIndex when there is no active tab.
  virtual int GetActiveIndex() const = 0;
  virtual tabs::TabInterface* GetActiveTab() = 0;
  // Opens |url| in a new tab at |index| (kNoTabIndex: at the end).
  virtual tabs::TabInterface* OpenTab(const GURL& url, int index) = 0;
  // Adds |contents| as a tab at |index| (negative: at the end).
  virtual tabs::TabInterface* InsertWebContentsAt(
      int index,
      std::unique_ptr<content::WebContents> contents,
      bool should_pin) = 0;
  // Null for an index out of range.
  virtual tabs::TabInterface* GetTab(int index) = 0;
  // kNoTabIndex when the tab is not in the list.
  virtual int GetIndexOfTab(tabs::TabHandle tab) = 0;
  virtual std::vector<tabs::TabInterface*> GetAllTabs() = 0;
  virtual void MoveTab(tabs::TabHandle tab, int index) = 0;

  // Tabs named by handle; a handle of no tab of this list does nothing.
  virtual void ActivateTab(tabs::TabHandle tab) = 0;
  virtual void CloseTab(tabs::TabHandle tab) = 0;
  virtual void PinTab(tabs::TabHandle tab) = 0;
  virtual void UnpinTab(tabs::TabHandle tab) = 0;
  // The tab that opened |tab|, or null.
  virtual tabs::TabInterface* GetOpenerForTab(tabs::TabHandle tab) = 0;
};

#endif  // CHROME_BROWSER_UI_TABS_TAB_LIST_INTERFACE_H_

// The desktop tab list: a TabListInterface over one browser's tab strip
// model, which it watches to tell its own observers.
#ifndef CHROME_BROWSER_UI_TABS_TAB_LIST_BRIDGE_H_
#define CHROME_BROWSER_UI_TABS_TAB_LIST_BRIDGE_H_

#include "base/observer_list.h"
#include "chrome/browser/ui/tabs/tab_list_interface.h"
#include "chrome/browser/ui/tabs/tab_strip_model_observer.h"

class Browser;
class TabStripModel;

class TabListBridge : public TabListInterface, public TabStripModelObserver {
 public:
  TabListBridge(Browser* browser, TabStripModel* tab_strip_model);
  TabListBridge(const TabListBridge&) = delete;
  TabListBridge& operator=(const TabListBridge&) = delete;
  ~TabListBridge() override;

  // TabListInterface:
  void AddTabListInterfaceObserver(TabListInterfaceObserver* observer) override;
  void RemoveTabListInterfaceObserver(
      TabListInterfaceObserver* observer) override;
  int GetTabCount() const override;
  int GetActiveIndex() const override;
  tabs::TabInterface* GetActiveTab() override;
  tabs::TabInterface* OpenTab(const GURL& url, int index) override;
  tabs::TabInterface* InsertWebContentsAt(
      int index,
      std::unique_ptr<content::WebContents> contents,
      bool should_pin) override;
  tabs::TabInterface* GetTab(int index) override;
  int GetIndexOfTab(tabs::TabHandle tab) override;
  std::vector<tabs::TabInterface*> GetAllTabs() override;
  void MoveTab(tabs::TabHandle tab, int index) override;
  void ActivateTab(tabs::TabHandle tab) override;
  void CloseTab(tabs::TabHandle tab) override;
  void PinTab(tabs::TabHandle tab) override;
  void UnpinTab(tabs::TabHandle tab) override;
  tabs::TabInterface* GetOpenerForTab(tabs::TabHandle tab) override;

  // TabStripModelObserver:
  void OnTabStripModelChanged(
      TabStripModel* tab_strip_model,
      const TabStripModelChange& change,
      const TabStripSelectionChange& selection) override;
  void TabChangedAt(content::WebContents* contents,
                    int index,
                    TabChangeType change_type) override;
  void OnSplitTabChanged(TabStripModel* tab_strip_model, int split_id) override;
  void OnTabStripModelDestroyed(TabStripModel* tab_strip_model) override;

 private:
  // The model index of the tab |handle| names when it is in this model,
  // else kNoTabIndex.
  int GetModelIndexOf(tabs::TabHandle handle) const;
  // Tells the observers of tabs that became shown or hidden since they were
  // last told (a placeholder navigated away, split, or its browser left its
  // window; a tab navigated to the placeholder address).
  void AnnounceVisibilityChanges();
  void AnnounceVisibilityChangeAt(int index);

  Browser* const browser_;
  TabStripModel* tab_strip_model_;
  base::ObserverList<TabListInterfaceObserver> observers_;
};

#endif  // CHROME_BROWSER_UI_TABS_TAB_LIST_BRIDGE_H_

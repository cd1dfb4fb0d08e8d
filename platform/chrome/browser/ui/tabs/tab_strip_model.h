// The tabs of one browser, in order: pinned tabs first, one active tab
// (none only while the strip is empty), which is always among the selected
// tabs. Two adjacent tabs may form a split. The model owns the tabs and
// their contents.
#ifndef CHROME_BROWSER_UI_TABS_TAB_STRIP_MODEL_H_
#define CHROME_BROWSER_UI_TABS_TAB_STRIP_MODEL_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/observer_list.h"
#include "chrome/browser/ui/tabs/tab_change_type.h"
#include "chrome/browser/ui/tabs/tab_strip_model_observer.h"

namespace content {
class WebContents;
}

class Profile;
class TabStripModelDelegate;

namespace tabs {
class TabInterface;
class TabModel;
}  // namespace tabs

class TabStripModel {
 public:
  static constexpr int kNoTab = -1;

  // How InsertWebContentsAt places a tab; a mask.
  enum AddTabTypes {
    ADD_NONE = 0,
    // The new tab becomes the active tab.
    ADD_ACTIVE = 1 << 0,
    // The new tab is pinned (and goes among the pinned tabs).
    ADD_PINNED = 1 << 1,
    // The active tab becomes the new tab's opener.
    ADD_INHERIT_OPENER = 1 << 2,
  };

  // How CloseWebContentsAt closes a tab; a mask.
  enum CloseTypes {
    CLOSE_NONE = 0,
    CLOSE_USER_GESTURE = 1 << 0,
    // Remember the tab among the recently closed tabs.
    CLOSE_CREATE_HISTORICAL_TAB = 1 << 1,
  };

  TabStripModel(TabStripModelDelegate* delegate, Profile* profile);
  TabStripModel(const TabStripModel&) = delete;
  TabStripModel& operator=(const TabStripModel&) = delete;
  ~TabStripModel();

  TabStripModelDelegate* delegate() const { return delegate_; }
  Profile* profile() const { return profile_; }

  void AddObserver(TabStripModelObserver* observer);
  void RemoveObserver(TabStripModelObserver* observer);

  int count() const { return static_cast<int>(tabs_.size()); }
  bool empty() const { return tabs_.empty(); }
  bool ContainsIndex(int index) const { return index >= 0 && index < count(); }
  int active_index() const { return active_index_; }
  // While CloseAllTabs runs and after it (the browser is going away).
  bool closing_all() const { return closing_all_; }

  content::WebContents* GetActiveWebContents() const;
  // Null for an index out of range.
  content::WebContents* GetWebContentsAt(int index) const;
  int GetIndexOfWebContents(const content::WebContents* contents) const;
  // The tab that was active when the tab at |index| opened with
  // ADD_INHERIT_OPENER, while it is still in the strip; else null.
  content::WebContents* GetOpenerOfWebContentsAt(int index) const;

  // The tab at |index|, or null.
  tabs::TabInterface* GetTabAtIndex(int index) const;
  // kNoTab when |tab| is not in this strip.
  int GetIndexOfTab(const tabs::TabInterface* tab) const;

  // Adds a tab at the end; |foreground| makes it active and the active
  // tab its opener.
  void AppendWebContents(std::unique_ptr<content::WebContents> contents,
                         bool foreground);
  // Adds a tab at |index|, moved into the pinned or the unpinned part as
  // the tab is pinned or not; returns where it went. The first tab of an
  // empty strip becomes active whatever |add_types| says.
  int InsertWebContentsAt(int index,
                          std::unique_ptr<content::WebContents> contents,
                          int add_types);
  // Makes the tab at |index| the active tab and the only selected one.
  void ActivateTabAt(int index);

  // Adds the tab at |index| to the selected tabs, or takes it out (the
  // active tab stays selected).
  void ToggleSelectionAt(int index);
  bool IsTabSelected(int index) const;
  // The selected tabs' indices, in order.
  std::vector<int> GetSelectedIndices() const;
  // Closes the selected tabs, from the last to the first, each remembered
  // among the recently closed tabs.
  void CloseSelectedTabs();

  // Closes the tab at |index| (destroying its contents). False when there
  // is no such tab.
  bool CloseWebContentsAt(int index, uint32_t close_types);
  // Closes every tab, from the last to the first, each remembered among
  // the recently closed tabs unless its browser's closing records it.
  void CloseAllTabs();
  // Removes the tab at |index| to insert it elsewhere; null when there is
  // no such tab.
  std::unique_ptr<content::WebContents> DetachWebContentsAtForInsertion(
      int index);
  // Moves the tab at |index| to |to_position| (kept in its pinned or
  // unpinned part); returns where it went, or kNoTab.
  int MoveWebContentsAt(int index, int to_position, bool select_after_move);

  bool IsTabPinned(int index) const;
  // Pins or unpins the tab, moving it to the edge between the two parts.
  void SetTabPinned(int index, bool pinned);
  int IndexOfFirstNonPinnedTab() const;

  // Makes the active tab and the tab at |index| a split, the latter moved
  // right after the former; returns the split's id, 0 when either tab is
  // split already, they are the same tab or differ in pinning.
  int AddToNewSplit(int index);
  // Makes a split of the tabs at |indices|: one index pairs that tab with
  // the active tab as AddToNewSplit(int) does; two indices pair those two
  // tabs, the second moved right after the first. Returns the split's id,
  // 0 for any other count, an index out of range, a tab split already, the
  // same tab twice or tabs that differ in pinning.
  int AddToNewSplit(const std::vector<int>& indices);
  // The two tabs of |split_id| change places (left becomes right).
  void ReverseTabsInSplit(int split_id);
  // How UpdateTabInSplit changes a split.
  enum class SplitUpdateType {
    // The new tab and the split's tab change places in the strip and in
    // the split.
    kSwap = 0,
    // The new tab takes the split's tab's place; the tab it replaces stays
    // open, out of the split, right after the pair.
    kReplace = 1,
  };
  // Puts the tab at |update_index| into the split in place of |split_tab|;
  // false when |split_tab| is not split here, the new tab is split already,
  // is one of the split's tabs or differs in pinning.
  bool UpdateTabInSplit(const tabs::TabInterface* split_tab,
                        int update_index,
                        SplitUpdateType update_type);
  // Moves both tabs of |split_id| so that the first lands at |to_index|
  // (kept in its pinned or unpinned part, the pair staying a split);
  // returns the first tab's new index, or kNoTab.
  int MoveSplitTo(int split_id, int to_index);
  // The two tabs of |split_id| stop being a split.
  void RemoveSplit(int split_id);
  // Closes both tabs of |split_id| as one removal.
  void CloseSplit(int split_id);
  // Takes both tabs of |split_id| out, in order, as one removal, to insert
  // them elsewhere; empty when there is no such split.
  std::vector<std::unique_ptr<content::WebContents>> DetachSplitForInsertion(
      int split_id);
  // Adds the pages at |index| one after the other and makes the first two
  // a split; returns where the first went, or kNoTab for no pages.
  int InsertSplitAt(int index,
                    std::vector<std::unique_ptr<content::WebContents>> contents,
                    int add_types);
  // The other half of the split that holds the tab at |index|, or null.
  content::WebContents* GetSplitPartner(int index) const;
  // The first index of |split_id|'s tabs, or kNoTab.
  int GetIndexOfSplit(int split_id) const;

  // The tab that would become active if the |count| tabs from |first|,
  // the active one among them, went now (an index before the removal); for
  // tests and measurements.
  int DetermineNewSelectedIndexForTesting(int first, int count) const {
    return DetermineNewSelectedIndex(first, count);
  }

  // Tells the observers that the tab at |index| changed.
  void UpdateWebContentsStateAt(int index, TabChangeType change_type);

 private:
  // Removes the |count| tabs from |first| as one change, their contents
  // handed back in order.
  std::vector<std::unique_ptr<content::WebContents>>
  RemoveTabsAt(int first, int count, TabStripModelChange::RemoveReason reason);
  std::unique_ptr<content::WebContents> RemoveWebContentsAt(
      int index,
      TabStripModelChange::RemoveReason reason);
  // The tab to activate when the active tab goes with the |count| tabs
  // from |first|, as an index before the removal.
  int DetermineNewSelectedIndex(int first, int count) const;
  // Unsplits the tab at |index| and its partner; tells the observers.
  void DissolveSplitAt(int index);
  void NotifySplitChanged(int split_id);
  // Leaves only the active tab selected.
  void SelectOnlyActive();
  int ConstrainIndex(int index, bool pinned, bool for_insertion) const;
  void MoveTab(int from, int to);
  // MoveTab, told to the observers.
  void MoveTabAndNotify(int from, int to);
  // The index of the other half of the split tab at |index|, or kNoTab.
  int GetSplitPartnerIndex(int index) const;
  TabStripSelectionChange MakeSelection(content::WebContents* old_contents,
                                        int old_index) const;
  void Notify(const TabStripModelChange& change,
              const TabStripSelectionChange& selection);

  TabStripModelDelegate* const delegate_;
  Profile* const profile_;
  std::vector<std::unique_ptr<tabs::TabModel>> tabs_;
  int active_index_ = kNoTab;
  bool closing_all_ = false;
  int next_split_id_ = 1;
  base::ObserverList<TabStripModelObserver> observers_;
};

#endif  // CHROME_BROWSER_UI_TABS_TAB_STRIP_MODEL_H_

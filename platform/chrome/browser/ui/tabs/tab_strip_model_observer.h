// Watches a tab strip: tabs inserted, removed, moved, activated, changed.
#ifndef CHROME_BROWSER_UI_TABS_TAB_STRIP_MODEL_OBSERVER_H_
#define CHROME_BROWSER_UI_TABS_TAB_STRIP_MODEL_OBSERVER_H_

#include <variant>
#include <vector>

#include "base/observer_list_types.h"
#include "chrome/browser/ui/tabs/tab_change_type.h"

namespace content {
class WebContents;
}

class TabStripModel;

// One change of the tab strip's list of tabs.
class TabStripModelChange {
 public:
  enum Type { kSelectionOnly, kInserted, kRemoved, kMoved };

  struct ContentsWithIndex {
    content::WebContents* contents;
    int index;
  };
  struct Insert {
    std::vector<ContentsWithIndex> contents;
  };

  enum class RemoveReason {
    // The contents is destroyed right after the notification.
    kDeleted,
    // The contents moves to another tab strip.
    kInsertedIntoOtherTabStrip,
  };
  struct RemovedTab {
    content::WebContents* contents;
    int index;
    RemoveReason remove_reason;
  };
  struct Remove {
    std::vector<RemovedTab> contents;
  };

  struct Move {
    content::WebContents* contents;
    int from_index;
    int to_index;
  };

  TabStripModelChange();
  explicit TabStripModelChange(Insert delta);
  explicit TabStripModelChange(Remove delta);
  explicit TabStripModelChange(Move delta);
  TabStripModelChange(const TabStripModelChange&) = delete;
  TabStripModelChange& operator=(const TabStripModelChange&) = delete;
  ~TabStripModelChange();

  Type type() const { return type_; }
  // The change's details; null when it is of another type.
  const Insert* GetInsert() const;
  const Remove* GetRemove() const;
  const Move* GetMove() const;

 private:
  Type type_;
  std::variant<std::monostate, Insert, Remove, Move> delta_;
};

// The active tab before and after a change.
struct TabStripSelectionChange {
  bool active_tab_changed() const { return old_contents != new_contents; }
  // The active tab or the set of selected tabs changed.
  bool selection_changed() const {
    return active_tab_changed() || selected_tabs_changed;
  }

  content::WebContents* old_contents = nullptr;
  content::WebContents* new_contents = nullptr;
  int old_index = -1;
  int new_index = -1;
  bool selected_tabs_changed = false;
};

class TabStripModelObserver : public base::CheckedObserver {
 public:
  TabStripModelObserver(const TabStripModelObserver&) = delete;
  TabStripModelObserver& operator=(const TabStripModelObserver&) = delete;

  virtual void OnTabStripModelChanged(
      TabStripModel* tab_strip_model,
      const TabStripModelChange& change,
      const TabStripSelectionChange& selection) {}
  // The tab at |index| changed (see TabChangeType).
  virtual void TabChangedAt(content::WebContents* contents,
                            int index,
                            TabChangeType change_type) {}
  virtual void TabPinnedStateChanged(TabStripModel* tab_strip_model,
                                     content::WebContents* contents,
                                     int index) {}
  // The tabs of |split_id| became a split or stopped being one.
  virtual void OnSplitTabChanged(TabStripModel* tab_strip_model, int split_id) {
  }
  // The last tab is gone.
  virtual void TabStripEmpty() {}
  // The model is being destroyed; it forgets its observers afterwards.
  virtual void OnTabStripModelDestroyed(TabStripModel* tab_strip_model) {}

 protected:
  TabStripModelObserver() = default;
  ~TabStripModelObserver() override = default;
};

#endif  // CHROME_BROWSER_UI_TABS_TAB_STRIP_MODEL_OBSERVER_H_

/*
 * Presents a browser's tab strip as a tab list without its hidden placeholder tabs. Callers name
 * tabs by visible index or by handle, and both are turned into model indexes before the strip is
 * asked. Requests act on the strip alone; the strip reports back through the observer methods,
 * which tell the list's own observers. A tab whose hidden state flips is announced as added or
 * removed. The strip may be destroyed before the bridge, after which its pointer is null and the
 * list reads as empty.
 */
#include "chrome/browser/ui/tabs/tab_list_bridge.h"

#include <utility>

#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/public/browser/web_contents.h"
// Halvex: placeholder tabs are hidden from the tab list.
#include "halvex/browser/window/shell_empty_tab.h"
#include "url/gurl.h"

TabListBridge::TabListBridge(Browser* browser, TabStripModel* tab_strip_model)
    : browser_(browser), tab_strip_model_(tab_strip_model) {
  tab_strip_model_->AddObserver(this);
}

TabListBridge::~TabListBridge() {
  // Observers hear of the end first, while the bridge's members still exist.
  for (TabListInterfaceObserver& observer : observers_) {
    observer.OnTabListDestroyed(*this);
  }
  // Null when the strip was destroyed earlier; OnTabStripModelDestroyed has then already ended the
  // observation.
  if (tab_strip_model_) {
    tab_strip_model_->RemoveObserver(this);
  }
}

void TabListBridge::AddTabListInterfaceObserver(
    TabListInterfaceObserver* observer) {
  observers_.AddObserver(observer);
}

void TabListBridge::RemoveTabListInterfaceObserver(
    TabListInterfaceObserver* observer) {
  observers_.RemoveObserver(observer);
}

int TabListBridge::GetTabCount() const {
  if (!tab_strip_model_) {
    return 0;
  }
  // Halvex: the visible tabs only.
  return halvex::CountVisibleShellTabs(tab_strip_model_);
}

int TabListBridge::GetActiveIndex() const {
  if (!tab_strip_model_) {
    return tab_list::kNoTabIndex;
  }
  // Halvex: an active hidden placeholder has no index.
  return halvex::ModelToVisibleTabIndex(tab_strip_model_,
                                        tab_strip_model_->active_index());
}

tabs::TabInterface* TabListBridge::GetActiveTab() {
  if (!tab_strip_model_) {
    return nullptr;
  }
  const int active = tab_strip_model_->active_index();
  // Halvex: an active hidden placeholder reads as no tab.
  if (halvex::IsHiddenShellTab(tab_strip_model_->GetWebContentsAt(active))) {
    return nullptr;
  }
  return tab_strip_model_->GetTabAtIndex(active);
}

tabs::TabInterface* TabListBridge::OpenTab(const GURL& url, int index) {
  if (!tab_strip_model_) {
    return nullptr;
  }
  // Halvex: the visible index names a model index.
  if (index != tab_list::kNoTabIndex) {
    index = halvex::VisibleToModelTabIndex(tab_strip_model_, index);
  }
  // A visible index without a model index, or a model index at or past the end, becomes -1, which
  // leaves the place to AddTabAt.
  if (index == tab_list::kNoTabIndex || index >= tab_strip_model_->count()) {
    index = -1;
  }
  // Opened in the background, so the active tab stays active. The tab is then looked up by its
  // contents, because the strip decides where it really lands.
  content::WebContents* contents =
      chrome::AddTabAt(browser_, url, index, /*foreground=*/false);
  return tab_strip_model_->GetTabAtIndex(
      tab_strip_model_->GetIndexOfWebContents(contents));
}

tabs::TabInterface* TabListBridge::InsertWebContentsAt(
    int index,
    std::unique_ptr<content::WebContents> contents,
    bool should_pin) {
  // `contents` is owned by this call, so when the strip is gone the page is destroyed on return.
  if (!tab_strip_model_ || !contents) {
    return nullptr;
  }
  // Halvex: the visible index names a model index (-1 past the end).
  if (index >= 0) {
    index = halvex::VisibleToModelTabIndex(tab_strip_model_, index);
  }
  // Reached both by a negative index from the caller and by a visible index past the end; either
  // way the tab is appended.
  if (index < 0) {
    index = tab_strip_model_->count();
  }
  const int add_types =
      should_pin ? TabStripModel::ADD_PINNED : TabStripModel::ADD_NONE;
  // The index that the strip returns is used for the lookup, since it may differ from the one
  // asked for, for example to keep pinned tabs in front.
  const int model_index = tab_strip_model_->InsertWebContentsAt(
      index, std::move(contents), add_types);
  return tab_strip_model_->GetTabAtIndex(model_index);
}

tabs::TabInterface* TabListBridge::GetTab(int index) {
  if (!tab_strip_model_) {
    return nullptr;
  }
  // Halvex: the visible index names a model index.
  return tab_strip_model_->GetTabAtIndex(
      halvex::VisibleToModelTabIndex(tab_strip_model_, index));
}

int TabListBridge::GetIndexOfTab(tabs::TabHandle tab) {
  // GetModelIndexOf also covers a destroyed strip, so the pointer is known to be set below the
  // check.
  const int model_index = GetModelIndexOf(tab);
  if (model_index == tab_list::kNoTabIndex) {
    return tab_list::kNoTabIndex;
  }
  // Halvex: a hidden placeholder has no index.
  return halvex::ModelToVisibleTabIndex(tab_strip_model_, model_index);
}

std::vector<tabs::TabInterface*> TabListBridge::GetAllTabs() {
  std::vector<tabs::TabInterface*> all;
  if (!tab_strip_model_) {
    return all;
  }
  // Walks the model in strip order, so the result is ordered like the visible list.
  for (int i = 0; i < tab_strip_model_->count(); ++i) {
    tabs::TabInterface* tab = tab_strip_model_->GetTabAtIndex(i);
    // Halvex: without the hidden placeholders.
    if (!halvex::IsHiddenShellTab(tab->GetContents())) {
      all.push_back(tab);
    }
  }
  return all;
}

void TabListBridge::MoveTab(tabs::TabHandle tab, int index) {
  // The handle leads straight to a model index, so `from` must not be converted again.
  const int from = GetModelIndexOf(tab);
  if (from == tab_list::kNoTabIndex) {
    return;
  }
  // Halvex: only the destination is a visible index.
  int to = halvex::VisibleToModelTabIndex(tab_strip_model_, index);
  // A destination that names no tab means the end: in a strip of three tabs, an invalid `to`
  // becomes 2.
  if (!tab_strip_model_->ContainsIndex(to)) {
    to = tab_strip_model_->count() - 1;
  }
  tab_strip_model_->MoveWebContentsAt(from, to, /*select_after_move=*/false);
}

void TabListBridge::ActivateTab(tabs::TabHandle tab) {
  // Handles are not checked for hidden tabs here or in the close and pin methods. Activating a
  // hidden placeholder thus takes effect in the strip, while OnActiveTabChanged stays silent.
  const int index = GetModelIndexOf(tab);
  if (index != tab_list::kNoTabIndex) {
    tab_strip_model_->ActivateTabAt(index);
  }
}

void TabListBridge::CloseTab(tabs::TabHandle tab) {
  const int index = GetModelIndexOf(tab);
  if (index != tab_list::kNoTabIndex) {
    // The flag has the strip record the closed tab, so that it can be reopened.
    tab_strip_model_->CloseWebContentsAt(
        index, TabStripModel::CLOSE_CREATE_HISTORICAL_TAB);
  }
}

void TabListBridge::PinTab(tabs::TabHandle tab) {
  const int index = GetModelIndexOf(tab);
  if (index != tab_list::kNoTabIndex) {
    // Pinning can move the tab within the strip, so `index` should not be used after this call.
    tab_strip_model_->SetTabPinned(index, true);
  }
}

void TabListBridge::UnpinTab(tabs::TabHandle tab) {
  const int index = GetModelIndexOf(tab);
  if (index != tab_list::kNoTabIndex) {
    tab_strip_model_->SetTabPinned(index, false);
  }
}

tabs::TabInterface* TabListBridge::GetOpenerForTab(tabs::TabHandle tab) {
  const int index = GetModelIndexOf(tab);
  if (index == tab_list::kNoTabIndex) {
    return nullptr;
  }
  // The strip knows the opener by its contents, which are mapped back to a tab; null when no tab
  // strip holds them.
  return tabs::TabInterface::MaybeGetFromContents(
      tab_strip_model_->GetOpenerOfWebContentsAt(index));
}

void TabListBridge::OnTabStripModelChanged(
    TabStripModel* tab_strip_model,
    const TabStripModelChange& change,
    const TabStripSelectionChange& selection) {
  // List changes are announced before the selection change below, so when one notification inserts
  // and activates a tab, observers hear OnTabAdded before OnActiveTabChanged.
  switch (change.type()) {
    case TabStripModelChange::kInserted:
      for (const auto& inserted : change.GetInsert()->contents) {
        // Halvex: a hidden placeholder comes in unannounced.
        if (halvex::SuppressShellEmptyTabNotification(inserted.contents)) {
          continue;
        }
        tabs::TabInterface* tab =
            tabs::TabInterface::MaybeGetFromContents(inserted.contents);
        // With one hidden placeholder at model index 0, a tab inserted at model index 2 is
        // announced at visible index 1.
        const int index =
            halvex::ModelToVisibleTabIndex(tab_strip_model_, inserted.index);
        for (TabListInterfaceObserver& observer : observers_) {
          observer.OnTabAdded(*this, tab, index);
        }
      }
      break;
    case TabStripModelChange::kRemoved:
      // The test is what observers were told, not whether the tab is hidden now: a tab they never
      // heard of must not be announced as removed.
      for (const auto& removed : change.GetRemove()->contents) {
        // Halvex: and goes unannounced.
        if (halvex::WasShellEmptyTabNotificationSuppressed(removed.contents)) {
          continue;
        }
        tabs::TabInterface* tab =
            tabs::TabInterface::MaybeGetFromContents(removed.contents);
        for (TabListInterfaceObserver& observer : observers_) {
          observer.OnTabRemoved(*this, tab, removed.index);
        }
      }
      break;
    case TabStripModelChange::kMoved: {
      const TabStripModelChange::Move* move = change.GetMove();
      // Halvex: a hidden placeholder moves unannounced.
      if (halvex::IsHiddenShellTab(move->contents)) {
        break;
      }
      tabs::TabInterface* tab =
          tabs::TabInterface::MaybeGetFromContents(move->contents);
      const int to =
          halvex::ModelToVisibleTabIndex(tab_strip_model_, move->to_index);
      for (TabListInterfaceObserver& observer : observers_) {
        observer.OnTabMoved(*this, tab, move->from_index, to);
      }
      break;
    }
    case TabStripModelChange::kSelectionOnly:
      break;
  }
  // Halvex: activating a hidden placeholder is not announced.
  if (selection.active_tab_changed() && selection.new_contents &&
      !halvex::IsHiddenShellTab(selection.new_contents)) {
    // Not reached when there is no new active tab, so emptying the strip sends no
    // OnActiveTabChanged.
    tabs::TabInterface* tab =
        tabs::TabInterface::MaybeGetFromContents(selection.new_contents);
    for (TabListInterfaceObserver& observer : observers_) {
      observer.OnActiveTabChanged(*this, tab);
    }
  }
  // Sent even when the new active tab is a hidden placeholder, unlike the announcement above.
  if (selection.selection_changed()) {
    for (TabListInterfaceObserver& observer : observers_) {
      observer.OnHighlightedTabsChanged(*this);
    }
  }
}

void TabListBridge::TabChangedAt(content::WebContents* contents,
                                 int index,
                                 TabChangeType change_type) {
  // Any change to a tab, whatever its type, may turn a placeholder into a visible tab or back, so
  // its state is compared again.
  AnnounceVisibilityChangeAt(index);
}

void TabListBridge::OnSplitTabChanged(TabStripModel* tab_strip_model,
                                      int split_id) {
  // Checks every tab of the strip, not only those of the split that changed.
  AnnounceVisibilityChanges();
}

void TabListBridge::OnTabStripModelDestroyed(TabStripModel* tab_strip_model) {
  tab_strip_model_->RemoveObserver(this);
  // The destructor and the list methods test this pointer, so clearing it keeps them off the
  // destroyed strip.
  tab_strip_model_ = nullptr;
}

// Gives kNoTabIndex both for a destroyed strip and for a tab that is gone. Callers rely on this:
// any other result means that tab_strip_model_ is set.
int TabListBridge::GetModelIndexOf(tabs::TabHandle handle) const {
  if (!tab_strip_model_) {
    return tab_list::kNoTabIndex;
  }
  tabs::TabInterface* tab = handle.Get();
  return tab ? tab_strip_model_->GetIndexOfTab(tab) : tab_list::kNoTabIndex;
}

void TabListBridge::AnnounceVisibilityChanges() {
  if (!tab_strip_model_) {
    return;
  }
  // The count is read again on each pass, because observers are called from inside the loop and
  // may change the strip.
  for (int i = 0; i < tab_strip_model_->count(); ++i) {
    AnnounceVisibilityChangeAt(i);
  }
}

void TabListBridge::AnnounceVisibilityChangeAt(int index) {
  if (!tab_strip_model_ || !tab_strip_model_->ContainsIndex(index)) {
    return;
  }
  // Halvex: a tab whose hidden state changed since the observers were told
  // is announced as added or removed, so that what they heard stays the
  // visible list.
  content::WebContents* contents = tab_strip_model_->GetWebContentsAt(index);
  tabs::TabInterface* tab = tab_strip_model_->GetTabAtIndex(index);
  // Read before SuppressShellEmptyTabNotification is asked again, so that the last announced state
  // is compared with the present one.
  const bool was_hidden =
      halvex::WasShellEmptyTabNotificationSuppressed(contents);
  const bool hidden = halvex::SuppressShellEmptyTabNotification(contents);
  // Without a flip nothing is sent, so repeated change notices don't announce a tab twice.
  if (was_hidden == hidden) {
    return;
  }
  if (hidden) {
    for (TabListInterfaceObserver& observer : observers_) {
      observer.OnTabRemoved(*this, tab, index);
    }
    return;
  }
  // Asked for only in this branch, where the tab is visible and so has a visible index.
  const int visible_index =
      halvex::ModelToVisibleTabIndex(tab_strip_model_, index);
  for (TabListInterfaceObserver& observer : observers_) {
    observer.OnTabAdded(*this, tab, visible_index);
  }
}

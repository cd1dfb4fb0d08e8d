/*
 * Holds the ordered tabs of one strip and the index of the active one, and reports changes to
 * observers once the tabs and the active index agree again. Pinned tabs form a block at the front,
 * and the two halves of a split share a nonzero id and are looked for side by side. Insertions go
 * through InsertWebContentsAt, removals through RemoveTabsAt and most moves through MoveTab. Each
 * shifts the active index so that it follows its tab, so an index held across such a call may name
 * another tab, while a TabModel pointer stays good until its tab is removed.
 */
#include "chrome/browser/ui/tabs/tab_strip_model.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/logging.h"
#include "chrome/browser/ui/tabs/tab_model.h"
#include "chrome/browser/ui/tabs/tab_strip_model_delegate.h"
#include "content/public/browser/web_contents.h"
// Halvex: the shell window chooses the next tab in the closing tab's space.
#include "halvex/browser/window/shell_empty_tab.h"

TabStripModel::TabStripModel(TabStripModelDelegate* delegate, Profile* profile)
    : delegate_(delegate), profile_(profile) {}

// The tabs are still in place while the observers are told. They are destroyed with the members
// afterwards, with no removal reported for them.
TabStripModel::~TabStripModel() {
  for (TabStripModelObserver& observer : observers_) {
    observer.OnTabStripModelDestroyed(this);
  }
  observers_.Clear();
}

void TabStripModel::AddObserver(TabStripModelObserver* observer) {
  observers_.AddObserver(observer);
}

void TabStripModel::RemoveObserver(TabStripModelObserver* observer) {
  observers_.RemoveObserver(observer);
}

content::WebContents* TabStripModel::GetActiveWebContents() const {
  return GetWebContentsAt(active_index_);
}

content::WebContents* TabStripModel::GetWebContentsAt(int index) const {
  return ContainsIndex(index) ? tabs_[index]->GetContents() : nullptr;
}

int TabStripModel::GetIndexOfWebContents(
    const content::WebContents* contents) const {
  for (int i = 0; i < count(); ++i) {
    if (tabs_[i]->GetContents() == contents) {
      return i;
    }
  }
  return kNoTab;
}

content::WebContents* TabStripModel::GetOpenerOfWebContentsAt(int index) const {
  return ContainsIndex(index) ? tabs_[index]->opener() : nullptr;
}

tabs::TabInterface* TabStripModel::GetTabAtIndex(int index) const {
  return ContainsIndex(index) ? tabs_[index].get() : nullptr;
}

int TabStripModel::GetIndexOfTab(const tabs::TabInterface* tab) const {
  for (int i = 0; i < count(); ++i) {
    if (tabs_[i].get() == tab) {
      return i;
    }
  }
  return kNoTab;
}

void TabStripModel::AppendWebContents(
    std::unique_ptr<content::WebContents> contents,
    bool foreground) {
  InsertWebContentsAt(
      count(), std::move(contents),
      foreground ? (ADD_ACTIVE | ADD_INHERIT_OPENER) : ADD_NONE);
}

// Returns the index the tab really got, which can differ from the one asked for because pinned and
// unpinned tabs are kept apart. The contents must be non-null and not already in this strip, or
// the CHECKs stop the process.
int TabStripModel::InsertWebContentsAt(
    int index,
    std::unique_ptr<content::WebContents> contents,
    int add_types) {
  CHECK(contents);
  CHECK_EQ(kNoTab, GetIndexOfWebContents(contents.get()));
  const bool pinned = add_types & ADD_PINNED;
  index = ConstrainIndex(index, pinned, /*for_insertion=*/true);

  // Taken before the insertion, so that the selection change reports the active tab at its old
  // position.
  content::WebContents* old_active = GetActiveWebContents();
  const int old_active_index = active_index_;
  content::WebContents* raw = contents.get();
  auto tab = std::make_unique<tabs::TabModel>(std::move(contents), this);
  tab->set_pinned(pinned);
  if (add_types & ADD_INHERIT_OPENER) {
    tab->set_opener(old_active);
  }
  tabs_.insert(tabs_.begin() + index, std::move(tab));
  // A tab put at or before the active one pushes it right: with tab 2 active, an insertion at 1
  // makes the active index 3.
  if (active_index_ != kNoTab && active_index_ >= index) {
    ++active_index_;
  }
  // The first tab of an empty strip becomes active even without ADD_ACTIVE, so a strip with tabs
  // has an active one.
  if ((add_types & ADD_ACTIVE) || active_index_ == kNoTab) {
    active_index_ = index;
    SelectOnlyActive();
  }

  TabStripModelChange::Insert insert;
  insert.contents.push_back({raw, index});
  Notify(TabStripModelChange(std::move(insert)),
         MakeSelection(old_active, old_active_index));
  return index;
}

void TabStripModel::ActivateTabAt(int index) {
  if (!ContainsIndex(index)) {
    return;
  }
  // Activating the tab that is already active still does something when others are selected with
  // it: the selection shrinks to that one tab and observers are told.
  const bool others_selected = GetSelectedIndices().size() > 1;
  if (index == active_index_ && !others_selected) {
    return;
  }
  content::WebContents* old_active = GetActiveWebContents();
  const int old_index = active_index_;
  active_index_ = index;
  SelectOnlyActive();
  TabStripSelectionChange selection = MakeSelection(old_active, old_index);
  selection.selected_tabs_changed = others_selected;
  Notify(TabStripModelChange(), selection);
}

// Leaves the active tab alone, so it cannot be deselected here. The active tab does not change, so
// the old and new sides of the reported selection are equal and selected_tabs_changed alone
// carries the news.
void TabStripModel::ToggleSelectionAt(int index) {
  if (!ContainsIndex(index) || index == active_index_) {
    return;
  }
  tabs_[index]->set_selected(!tabs_[index]->selected());
  TabStripSelectionChange selection =
      MakeSelection(GetActiveWebContents(), active_index_);
  selection.selected_tabs_changed = true;
  Notify(TabStripModelChange(), selection);
}

bool TabStripModel::IsTabSelected(int index) const {
  return ContainsIndex(index) && tabs_[index]->selected();
}

std::vector<int> TabStripModel::GetSelectedIndices() const {
  std::vector<int> indices;
  for (int i = 0; i < count(); ++i) {
    if (tabs_[i]->selected()) {
      indices.push_back(i);
    }
  }
  return indices;
}

void TabStripModel::CloseSelectedTabs() {
  std::vector<int> indices = GetSelectedIndices();
  // Goes from the highest index down, so that a removal does not shift the ones still to close.
  // With 1 and 3 selected, closing 1 first would leave the other tab at 2.
  for (auto it = indices.rbegin(); it != indices.rend(); ++it) {
    CloseWebContentsAt(*it, CLOSE_USER_GESTURE | CLOSE_CREATE_HISTORICAL_TAB);
  }
}

bool TabStripModel::CloseWebContentsAt(int index, uint32_t close_types) {
  if (!ContainsIndex(index)) {
    return false;
  }
  // Done before the removal, while the contents is still at its place in the strip.
  if ((close_types & CLOSE_CREATE_HISTORICAL_TAB) && delegate_) {
    delegate_->CreateHistoricalTab(tabs_[index]->GetContents());
  }
  // Destroyed here, after the observers have heard of the removal.
  std::unique_ptr<content::WebContents> contents =
      RemoveWebContentsAt(index, TabStripModelChange::RemoveReason::kDeleted);
  return true;
}

void TabStripModel::CloseAllTabs() {
  // Set before the first removal, so it already holds when observers hear of that one. The loop
  // tests for emptiness and not a count taken beforehand, so a tab added by an observer meanwhile
  // is closed too.
  closing_all_ = true;
  while (!empty()) {
    CloseWebContentsAt(count() - 1, CLOSE_CREATE_HISTORICAL_TAB);
  }
}

// The contents comes back carrying its tab's handle, so a TabModel later built around it can take
// the same handle again. Null when the index is out of range.
std::unique_ptr<content::WebContents>
TabStripModel::DetachWebContentsAtForInsertion(int index) {
  if (!ContainsIndex(index)) {
    return nullptr;
  }
  return RemoveWebContentsAt(
      index, TabStripModelChange::RemoveReason::kInsertedIntoOtherTabStrip);
}

// to_position is the index the tab should have after the move, and the return value is where it
// ended up. With five tabs of which two are pinned, moving tab 3 to 0 puts it at 2, the first
// unpinned place. Dissolving the split reorders nothing, so index stays valid across it.
int TabStripModel::MoveWebContentsAt(int index,
                                     int to_position,
                                     bool select_after_move) {
  if (!ContainsIndex(index)) {
    return kNoTab;
  }
  to_position = ConstrainIndex(to_position, tabs_[index]->IsPinned(), false);
  if (to_position != index) {
    // A split tab moved on its own leaves its split.
    if (tabs_[index]->IsSplit()) {
      DissolveSplitAt(index);
    }
    content::WebContents* contents = tabs_[index]->GetContents();
    content::WebContents* old_active = GetActiveWebContents();
    const int old_active_index = active_index_;
    MoveTab(index, to_position);
    Notify(TabStripModelChange(
               TabStripModelChange::Move{contents, index, to_position}),
           MakeSelection(old_active, old_active_index));
  }
  if (select_after_move) {
    ActivateTabAt(to_position);
  }
  return to_position;
}

bool TabStripModel::IsTabPinned(int index) const {
  return ContainsIndex(index) && tabs_[index]->IsPinned();
}

void TabStripModel::SetTabPinned(int index, bool pinned) {
  if (!ContainsIndex(index) || tabs_[index]->IsPinned() == pinned) {
    return;
  }
  if (tabs_[index]->IsSplit()) {
    DissolveSplitAt(index);
  }
  content::WebContents* contents = tabs_[index]->GetContents();
  // The tab goes to the edge between the pinned and the unpinned tabs.
  const int edge = IndexOfFirstNonPinnedTab();
  // The edge is counted before the flag flips. With tabs 0 and 1 pinned, the edge is 2: pinning
  // tab 4 moves it to 2, while unpinning tab 0 moves it to 1, since the other pinned tab slides
  // down to 0.
  const int to = pinned ? edge : edge - 1;
  // Set before the move is reported, so observers of the move already see the new pin state.
  // TabPinnedStateChanged follows with the final index, also when the tab did not have to move.
  tabs_[index]->set_pinned(pinned);
  if (to != index) {
    content::WebContents* old_active = GetActiveWebContents();
    const int old_active_index = active_index_;
    MoveTab(index, to);
    Notify(TabStripModelChange(TabStripModelChange::Move{contents, index, to}),
           MakeSelection(old_active, old_active_index));
  }
  for (TabStripModelObserver& observer : observers_) {
    observer.TabPinnedStateChanged(this, contents, to);
  }
}

// Relies on the pinned tabs coming first, which makes the result the number of pinned tabs as
// well. It equals count() when all tabs are pinned.
int TabStripModel::IndexOfFirstNonPinnedTab() const {
  int index = 0;
  while (index < count() && tabs_[index]->IsPinned()) {
    ++index;
  }
  return index;
}

// Pairs the tab at index with the active tab, which becomes the left half. Returns the new split
// id, or 0 when the pair is refused: both must be unsplit and have the same pin state, since a
// split may not straddle the pinned edge.
int TabStripModel::AddToNewSplit(int index) {
  if (!ContainsIndex(index) || index == active_index_ ||
      active_index_ == kNoTab) {
    return 0;
  }
  tabs::TabModel* active = tabs_[active_index_].get();
  tabs::TabModel* other = tabs_[index].get();
  if (active->IsSplit() || other->IsSplit() ||
      active->IsPinned() != other->IsPinned()) {
    return 0;
  }
  // The target is the place right of the active tab once the other tab has been lifted out. With
  // tab 3 active, tab 1 goes to 3 because the active tab drops to 2, while tab 5 goes to 4.
  const int target = index < active_index_ ? active_index_ : active_index_ + 1;
  if (target != index) {
    content::WebContents* old_active = GetActiveWebContents();
    const int old_active_index = active_index_;
    MoveTab(index, target);
    Notify(TabStripModelChange(
               TabStripModelChange::Move{other->GetContents(), index, target}),
           MakeSelection(old_active, old_active_index));
  }
  const int split_id = next_split_id_++;
  active->set_split(split_id);
  other->set_split(split_id);
  NotifySplitChanged(split_id);
  return split_id;
}

// One index pairs that tab with the active one. Two indices pair those tabs whichever tab is
// active, the first given becoming the left half: for 4 and 1, tab 1 moves to 4 and its partner
// slides to 3. Returns 0 when refused.
int TabStripModel::AddToNewSplit(const std::vector<int>& indices) {
  if (indices.size() == 1) {
    return AddToNewSplit(indices[0]);
  }
  if (indices.size() != 2) {
    return 0;
  }
  const int first = indices[0];
  const int second = indices[1];
  if (!ContainsIndex(first) || !ContainsIndex(second) || first == second ||
      tabs_[first]->IsSplit() || tabs_[second]->IsSplit() ||
      tabs_[first]->IsPinned() != tabs_[second]->IsPinned()) {
    return 0;
  }
  tabs::TabModel* left = tabs_[first].get();
  tabs::TabModel* right = tabs_[second].get();
  const int target = second < first ? first : first + 1;
  if (target != second) {
    MoveTabAndNotify(second, target);
  }
  const int split_id = next_split_id_++;
  left->set_split(split_id);
  right->set_split(split_id);
  NotifySplitChanged(split_id);
  return split_id;
}

// Swaps the halves by moving the right one in front of the left. Does nothing unless the two are
// found next to each other.
void TabStripModel::ReverseTabsInSplit(int split_id) {
  const int first = GetIndexOfSplit(split_id);
  if (first == kNoTab || GetSplitPartnerIndex(first) != first + 1) {
    return;
  }
  MoveTabAndNotify(first + 1, first);
  NotifySplitChanged(split_id);
}

// Puts the tab at update_index in place of split_tab in its split, keeping the split id. The
// incoming tab must be unsplit and match the pin state. The steps work on TabModel pointers and
// ask for indices again after each move, because the moves shift them.
bool TabStripModel::UpdateTabInSplit(const tabs::TabInterface* split_tab,
                                     int update_index,
                                     SplitUpdateType update_type) {
  const int old_index = GetIndexOfTab(split_tab);
  if (old_index == kNoTab || !tabs_[old_index]->IsSplit() ||
      !ContainsIndex(update_index) || update_index == old_index ||
      tabs_[update_index]->IsSplit() ||
      tabs_[update_index]->IsPinned() != tabs_[old_index]->IsPinned()) {
    return false;
  }
  const int partner_index = GetSplitPartnerIndex(old_index);
  if (partner_index == kNoTab) {
    return false;
  }
  tabs::TabModel* old_tab = tabs_[old_index].get();
  tabs::TabModel* new_tab = tabs_[update_index].get();
  tabs::TabModel* partner = tabs_[partner_index].get();
  const int split_id = old_tab->GetSplit();
  const bool old_was_active = active_index_ == old_index;
  // The ids change hands before the moves, so observers of those moves already see the new pair.
  old_tab->set_split(0);
  new_tab->set_split(split_id);
  if (update_type == SplitUpdateType::kSwap) {
    // The new tab goes where the old one was, the old one where the new
    // one was.
    MoveTabAndNotify(update_index, old_index);
    // The first move shifted the old tab by one, hence the fresh lookup. With the old tab at 1,
    // its partner at 2 and the new tab at 4, the moves are 4 to 1 and then 2 to 4, leaving the new
    // tab at 1 beside its partner at 2.
    MoveTabAndNotify(GetIndexOfTab(old_tab), update_index);
  } else {
    // The new tab goes right before the old one, which then leaves the
    // pair to sit right after it.
    MoveTabAndNotify(update_index,
                     update_index > old_index ? old_index : old_index - 1);
    // If the partner was on the right, the old tab now stands between the new one and it and must
    // step over the partner. If the partner was on the left, the new tab already landed next to
    // it.
    const int moved_old = GetIndexOfTab(old_tab);
    const int partner_now = GetIndexOfTab(partner);
    if (partner_now > moved_old) {
      MoveTabAndNotify(moved_old, partner_now);
    }
  }
  if (old_was_active) {
    ActivateTabAt(GetIndexOfTab(new_tab));
  }
  NotifySplitChanged(split_id);
  return true;
}

// Moves both halves as a block so that they stay adjacent, and returns the final index of the left
// one. Gives kNoTab when no adjacent pair has this id.
int TabStripModel::MoveSplitTo(int split_id, int to_index) {
  const int first = GetIndexOfSplit(split_id);
  if (first == kNoTab || GetSplitPartnerIndex(first) != first + 1) {
    return kNoTab;
  }
  const bool pinned = tabs_[first]->IsPinned();
  const int pinned_count = IndexOfFirstNonPinnedTab();
  const int low = pinned ? 0 : pinned_count;
  // The last allowed start leaves room for two tabs: with six tabs of which one is pinned, an
  // unpinned pair can start from 1 to 4.
  const int high = pinned ? pinned_count - 2 : count() - 2;
  const int to = std::clamp(to_index, low, std::max(low, high));
  if (to == first) {
    return first;
  }
  content::WebContents* old_active = GetActiveWebContents();
  const int old_active_index = active_index_;
  std::vector<std::unique_ptr<tabs::TabModel>> pair;
  pair.push_back(std::move(tabs_[first]));
  pair.push_back(std::move(tabs_[first + 1]));
  tabs_.erase(tabs_.begin() + first, tabs_.begin() + first + 2);
  content::WebContents* left = pair[0]->GetContents();
  content::WebContents* right = pair[1]->GetContents();
  tabs_.insert(tabs_.begin() + to, std::make_move_iterator(pair.begin()),
               std::make_move_iterator(pair.end()));
  active_index_ = GetIndexOfWebContents(old_active);
  // The strip is already in its final order when the first of these two reports goes out, so an
  // observer hearing of the left half finds the right half moved too.
  Notify(TabStripModelChange(TabStripModelChange::Move{left, first, to}),
         MakeSelection(old_active, old_active_index));
  Notify(
      TabStripModelChange(TabStripModelChange::Move{right, first + 1, to + 1}),
      MakeSelection(old_active, old_active_index));
  return to;
}

void TabStripModel::RemoveSplit(int split_id) {
  const int first = GetIndexOfSplit(split_id);
  if (first != kNoTab) {
    DissolveSplitAt(first);
  }
}

void TabStripModel::CloseSplit(int split_id) {
  const int first = GetIndexOfSplit(split_id);
  if (first == kNoTab) {
    return;
  }
  const int count =
      ContainsIndex(first + 1) && tabs_[first + 1]->GetSplit() == split_id ? 2
                                                                           : 1;
  if (delegate_) {
    for (int i = first; i < first + count; ++i) {
      delegate_->CreateHistoricalTab(tabs_[i]->GetContents());
    }
  }
  // Destroyed here, after the observers have heard of the removal.
  std::vector<std::unique_ptr<content::WebContents>> contents =
      RemoveTabsAt(first, count, TabStripModelChange::RemoveReason::kDeleted);
}

// Takes the halves out in one removal, so neither is reported as a broken split. The split id does
// not travel with the contents; InsertSplitAt gives the pair a new one. Empty when there is no
// such split.
std::vector<std::unique_ptr<content::WebContents>>
TabStripModel::DetachSplitForInsertion(int split_id) {
  const int first = GetIndexOfSplit(split_id);
  if (first == kNoTab) {
    return {};
  }
  const int count =
      ContainsIndex(first + 1) && tabs_[first + 1]->GetSplit() == split_id ? 2
                                                                           : 1;
  return RemoveTabsAt(
      first, count,
      TabStripModelChange::RemoveReason::kInsertedIntoOtherTabStrip);
}

// Inserts the contents one after another, then joins the first two under a new id. A single
// contents becomes a plain tab. Returns the index of the first, or kNoTab for an empty list.
int TabStripModel::InsertSplitAt(
    int index,
    std::vector<std::unique_ptr<content::WebContents>> contents,
    int add_types) {
  if (contents.empty()) {
    return kNoTab;
  }
  const int first =
      InsertWebContentsAt(index, std::move(contents[0]), add_types);
  int last = first;
  for (size_t i = 1; i < contents.size(); ++i) {
    // ADD_ACTIVE is dropped here so that the first tab of the pair stays the active one.
    last = InsertWebContentsAt(last + 1, std::move(contents[i]),
                               add_types & ~ADD_ACTIVE);
  }
  if (last != first) {
    const int split_id = next_split_id_++;
    tabs_[first]->set_split(split_id);
    tabs_[first + 1]->set_split(split_id);
    NotifySplitChanged(split_id);
  }
  return first;
}

content::WebContents* TabStripModel::GetSplitPartner(int index) const {
  if (!ContainsIndex(index) || !tabs_[index]->IsSplit()) {
    return nullptr;
  }
  const int split_id = tabs_[index]->GetSplit();
  for (int i : {index - 1, index + 1}) {
    if (ContainsIndex(i) && tabs_[i]->GetSplit() == split_id) {
      return tabs_[i]->GetContents();
    }
  }
  return nullptr;
}

int TabStripModel::GetIndexOfSplit(int split_id) const {
  // Unsplit tabs carry the id 0, so without this check the search would return the first of them.
  if (split_id == 0) {
    return kNoTab;
  }
  for (int i = 0; i < count(); ++i) {
    if (tabs_[i]->GetSplit() == split_id) {
      return i;
    }
  }
  return kNoTab;
}

void TabStripModel::UpdateWebContentsStateAt(int index,
                                             TabChangeType change_type) {
  if (!ContainsIndex(index)) {
    return;
  }
  for (TabStripModelObserver& observer : observers_) {
    observer.TabChangedAt(tabs_[index]->GetContents(), index, change_type);
  }
}

// The shared path for closing and detaching. The range must lie inside the strip and hold at least
// one tab. The new active index is chosen and split partners are checked while the old positions
// still hold; then the tabs are cut out, observers are told, and the contents are handed to the
// caller, who decides whether they live on.
std::vector<std::unique_ptr<content::WebContents>> TabStripModel::RemoveTabsAt(
    int first,
    int count,
    TabStripModelChange::RemoveReason reason) {
  content::WebContents* old_active = GetActiveWebContents();
  const int old_active_index = active_index_;
  const int end = first + count;
  int new_active_index = active_index_;
  const bool active_removed = active_index_ >= first && active_index_ < end;
  if (active_removed) {
    new_active_index = count == this->count()
                           ? kNoTab
                           : DetermineNewSelectedIndex(first, count);
    // The choice was made in old positions, so one behind the gap moves down. Removing tab 2 of
    // five picks tab 3, which is index 2 afterwards.
    if (new_active_index >= end) {
      new_active_index -= count;
    }
  } else if (active_index_ >= end) {
    new_active_index -= count;
  }
  // A split that loses one half ends.
  std::vector<int> broken_splits;
  // Only the tabs bordering the range can lose a partner to it. When both halves are removed
  // together, the neighbours have other ids and nothing is recorded.
  for (int i : {first - 1, end}) {
    if (ContainsIndex(i) && tabs_[i]->IsSplit()) {
      const int split_id = tabs_[i]->GetSplit();
      const int partner = i < first ? i + 1 : i - 1;
      if (partner >= first && partner < end &&
          tabs_[partner]->GetSplit() == split_id) {
        tabs_[i]->set_split(0);
        broken_splits.push_back(split_id);
      }
    }
  }

  // The tabs live on until the observers have heard of the removal.
  std::vector<std::unique_ptr<tabs::TabModel>> removed_tabs;
  TabStripModelChange::Remove remove;
  for (int i = first; i < end; ++i) {
    remove.contents.push_back({tabs_[i]->GetContents(), i, reason});
    removed_tabs.push_back(std::move(tabs_[i]));
  }
  tabs_.erase(tabs_.begin() + first, tabs_.begin() + end);
  for (auto& tab : tabs_) {
    for (const auto& removed : removed_tabs) {
      // The opener is a raw pointer to a contents that may soon be destroyed, so it is cleared
      // before the tabs leave this function.
      if (tab->opener() == removed->GetContents()) {
        tab->set_opener(nullptr);
      }
    }
  }
  active_index_ = new_active_index;
  TabStripSelectionChange selection =
      MakeSelection(old_active, old_active_index);
  if (active_removed) {
    SelectOnlyActive();
  }

  Notify(TabStripModelChange(std::move(remove)), selection);
  // Sent after the removal report, so that observers looking up the remaining half find the strip
  // in its new order.
  for (int split_id : broken_splits) {
    NotifySplitChanged(split_id);
  }
  std::vector<std::unique_ptr<content::WebContents>> contents;
  for (auto& tab : removed_tabs) {
    contents.push_back(tab->TakeContents());
  }
  // Destroying the records frees their handles in the live map. This has to happen before the
  // contents are returned, or a new record for the same contents would find its handle taken and
  // get another one.
  removed_tabs.clear();
  if (empty()) {
    for (TabStripModelObserver& observer : observers_) {
      observer.TabStripEmpty();
    }
  }
  return contents;
}

std::unique_ptr<content::WebContents> TabStripModel::RemoveWebContentsAt(
    int index,
    TabStripModelChange::RemoveReason reason) {
  std::vector<std::unique_ptr<content::WebContents>> contents =
      RemoveTabsAt(index, 1, reason);
  return std::move(contents.front());
}

// Works in positions from before the removal. The caller must have the active tab inside the range
// and at least one tab outside it. In a strip of five, removing tab 4 without a usable choice or
// opener gives 3, as nothing follows it.
int TabStripModel::DetermineNewSelectedIndex(int first, int count) const {
  const int end = first + count;
  // Halvex: the shell window keeps the next tab in the closing tab's space.
  if (std::optional<int> chosen =
          halvex::ChooseShellTabToActivate(this, first, end)) {
    // An answer inside the removed tabs or outside the strip is none.
    if (ContainsIndex(*chosen) && (*chosen < first || *chosen >= end)) {
      return *chosen;
    }
  }
  // The tab that opened the active one, else the tab after the removed
  // ones, else the one before them.
  if (content::WebContents* opener = tabs_[active_index_]->opener()) {
    const int opener_index = GetIndexOfWebContents(opener);
    // An opener that is being removed as well cannot become active.
    if (opener_index != kNoTab &&
        (opener_index < first || opener_index >= end)) {
      return opener_index;
    }
  }
  return end < this->count() ? end : first - 1;
}

// Clears the id on both halves and tells observers. No tab changes place, so callers may go on
// using their indices.
void TabStripModel::DissolveSplitAt(int index) {
  const int split_id = tabs_[index]->GetSplit();
  if (split_id == 0) {
    return;
  }
  for (auto& tab : tabs_) {
    if (tab->GetSplit() == split_id) {
      tab->set_split(0);
    }
  }
  NotifySplitChanged(split_id);
}

void TabStripModel::NotifySplitChanged(int split_id) {
  for (TabStripModelObserver& observer : observers_) {
    observer.OnSplitTabChanged(this, split_id);
  }
}

void TabStripModel::SelectOnlyActive() {
  for (int i = 0; i < count(); ++i) {
    tabs_[i]->set_selected(i == active_index_);
  }
}

// Clamps an index to the pinned or the unpinned part. With three pinned tabs of seven, an unpinned
// insertion may go from 3 to 7 and an unpinned move from 3 to 6. A negative index gives the front
// of the part, not its end.
int TabStripModel::ConstrainIndex(int index,
                                  bool pinned,
                                  bool for_insertion) const {
  const int pinned_count = IndexOfFirstNonPinnedTab();
  // When moving, the tab itself is counted in its own part.
  const int last = for_insertion ? count() : count() - 1;
  if (pinned) {
    const int max = for_insertion ? pinned_count : pinned_count - 1;
    return std::clamp(index, 0, std::max(max, 0));
  }
  // The inner minimum keeps the lower bound from passing the upper one, which std::clamp requires.
  return std::clamp(index, std::min(pinned_count, last), last);
}

// Reorders without telling anyone; the caller has to report the move. to is the position after the
// tab has been lifted out. The active tab is found again by its contents, so it stays active
// wherever it slides.
void TabStripModel::MoveTab(int from, int to) {
  content::WebContents* active = GetActiveWebContents();
  std::unique_ptr<tabs::TabModel> tab = std::move(tabs_[from]);
  tabs_.erase(tabs_.begin() + from);
  tabs_.insert(tabs_.begin() + to, std::move(tab));
  active_index_ = GetIndexOfWebContents(active);
}

void TabStripModel::MoveTabAndNotify(int from, int to) {
  if (from == to) {
    return;
  }
  content::WebContents* contents = tabs_[from]->GetContents();
  content::WebContents* old_active = GetActiveWebContents();
  const int old_active_index = active_index_;
  MoveTab(from, to);
  Notify(TabStripModelChange(TabStripModelChange::Move{contents, from, to}),
         MakeSelection(old_active, old_active_index));
}

int TabStripModel::GetSplitPartnerIndex(int index) const {
  if (!ContainsIndex(index) || !tabs_[index]->IsSplit()) {
    return kNoTab;
  }
  const int split_id = tabs_[index]->GetSplit();
  for (int i : {index - 1, index + 1}) {
    if (ContainsIndex(i) && tabs_[i]->GetSplit() == split_id) {
      return i;
    }
  }
  return kNoTab;
}

// Call this after active_index_ has been updated, as the new side is read from the model.
// selected_tabs_changed is left at its default for callers to set.
TabStripSelectionChange TabStripModel::MakeSelection(
    content::WebContents* old_contents,
    int old_index) const {
  TabStripSelectionChange selection;
  selection.old_contents = old_contents;
  selection.old_index = old_index;
  selection.new_contents = GetActiveWebContents();
  selection.new_index = active_index_;
  return selection;
}

void TabStripModel::Notify(const TabStripModelChange& change,
                           const TabStripSelectionChange& selection) {
  for (TabStripModelObserver& observer : observers_) {
    observer.OnTabStripModelChanged(this, change, selection);
  }
}

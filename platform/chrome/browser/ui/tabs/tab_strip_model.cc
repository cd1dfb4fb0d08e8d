#include "chrome/browser/ui/tabs/tab_strip_model.h"

#include <algorithm>
#include <utility>

#include "base/logging.h"
#include "chrome/browser/ui/tabs/tab_strip_model_delegate.h"
#include "content/public/browser/web_contents.h"

TabStripModel::Tab::Tab() = default;
TabStripModel::Tab::Tab(Tab&&) noexcept = default;
TabStripModel::Tab& TabStripModel::Tab::operator=(Tab&&) noexcept = default;
TabStripModel::Tab::~Tab() = default;

TabStripModel::TabStripModel(TabStripModelDelegate* delegate, Profile* profile)
    : delegate_(delegate), profile_(profile) {}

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
  return ContainsIndex(index) ? tabs_[index].contents.get() : nullptr;
}

int TabStripModel::GetIndexOfWebContents(
    const content::WebContents* contents) const {
  for (int i = 0; i < count(); ++i) {
    if (tabs_[i].contents.get() == contents) {
      return i;
    }
  }
  return kNoTab;
}

content::WebContents* TabStripModel::GetOpenerOfWebContentsAt(int index) const {
  return ContainsIndex(index) ? tabs_[index].opener : nullptr;
}

void TabStripModel::AppendWebContents(
    std::unique_ptr<content::WebContents> contents,
    bool foreground) {
  InsertWebContentsAt(
      count(), std::move(contents),
      foreground ? (ADD_ACTIVE | ADD_INHERIT_OPENER) : ADD_NONE);
}

int TabStripModel::InsertWebContentsAt(
    int index,
    std::unique_ptr<content::WebContents> contents,
    int add_types) {
  CHECK(contents);
  CHECK_EQ(kNoTab, GetIndexOfWebContents(contents.get()));
  const bool pinned = add_types & ADD_PINNED;
  index = ConstrainIndex(index, pinned, /*for_insertion=*/true);

  content::WebContents* old_active = GetActiveWebContents();
  const int old_active_index = active_index_;
  Tab tab;
  tab.pinned = pinned;
  if (add_types & ADD_INHERIT_OPENER) {
    tab.opener = old_active;
  }
  content::WebContents* raw = contents.get();
  tab.contents = std::move(contents);
  tabs_.insert(tabs_.begin() + index, std::move(tab));
  if (active_index_ != kNoTab && active_index_ >= index) {
    ++active_index_;
  }
  if ((add_types & ADD_ACTIVE) || active_index_ == kNoTab) {
    active_index_ = index;
  }

  TabStripModelChange::Insert insert;
  insert.contents.push_back({raw, index});
  Notify(TabStripModelChange(std::move(insert)),
         MakeSelection(old_active, old_active_index));
  return index;
}

void TabStripModel::ActivateTabAt(int index) {
  if (!ContainsIndex(index) || index == active_index_) {
    return;
  }
  content::WebContents* old_active = GetActiveWebContents();
  const int old_index = active_index_;
  active_index_ = index;
  Notify(TabStripModelChange(), MakeSelection(old_active, old_index));
}

bool TabStripModel::CloseWebContentsAt(int index, uint32_t close_types) {
  if (!ContainsIndex(index)) {
    return false;
  }
  if ((close_types & CLOSE_CREATE_HISTORICAL_TAB) && delegate_) {
    delegate_->CreateHistoricalTab(tabs_[index].contents.get());
  }
  // Destroyed here, after the observers have heard of the removal.
  std::unique_ptr<content::WebContents> contents =
      RemoveWebContentsAt(index, TabStripModelChange::RemoveReason::kDeleted);
  return true;
}

void TabStripModel::CloseAllTabs() {
  closing_all_ = true;
  while (!empty()) {
    CloseWebContentsAt(count() - 1, CLOSE_CREATE_HISTORICAL_TAB);
  }
}

std::unique_ptr<content::WebContents>
TabStripModel::DetachWebContentsAtForInsertion(int index) {
  if (!ContainsIndex(index)) {
    return nullptr;
  }
  return RemoveWebContentsAt(
      index, TabStripModelChange::RemoveReason::kInsertedIntoOtherTabStrip);
}

int TabStripModel::MoveWebContentsAt(int index,
                                     int to_position,
                                     bool select_after_move) {
  if (!ContainsIndex(index)) {
    return kNoTab;
  }
  to_position =
      ConstrainIndex(to_position, tabs_[index].pinned, /*for_insertion=*/false);
  if (to_position != index) {
    content::WebContents* contents = tabs_[index].contents.get();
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
  return ContainsIndex(index) && tabs_[index].pinned;
}

void TabStripModel::SetTabPinned(int index, bool pinned) {
  if (!ContainsIndex(index) || tabs_[index].pinned == pinned) {
    return;
  }
  content::WebContents* contents = tabs_[index].contents.get();
  // The tab goes to the edge between the pinned and the unpinned tabs.
  const int edge = IndexOfFirstNonPinnedTab();
  const int to = pinned ? edge : edge - 1;
  tabs_[index].pinned = pinned;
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

int TabStripModel::IndexOfFirstNonPinnedTab() const {
  int index = 0;
  while (index < count() && tabs_[index].pinned) {
    ++index;
  }
  return index;
}

void TabStripModel::UpdateWebContentsStateAt(int index,
                                             TabChangeType change_type) {
  if (!ContainsIndex(index)) {
    return;
  }
  for (TabStripModelObserver& observer : observers_) {
    observer.TabChangedAt(tabs_[index].contents.get(), index, change_type);
  }
}

std::unique_ptr<content::WebContents> TabStripModel::RemoveWebContentsAt(
    int index,
    TabStripModelChange::RemoveReason reason) {
  content::WebContents* old_active = GetActiveWebContents();
  const int old_active_index = active_index_;
  int new_active_index = active_index_;
  if (index == active_index_) {
    new_active_index = count() == 1 ? kNoTab : DetermineNewSelectedIndex(index);
    if (new_active_index > index) {
      --new_active_index;
    }
  } else if (active_index_ > index) {
    --new_active_index;
  }

  std::unique_ptr<content::WebContents> contents =
      std::move(tabs_[index].contents);
  std::optional<split_tabs::SplitTabId> split = tabs_[index].split;
  tabs_.erase(tabs_.begin() + index);
  if (split) {
    // A split needs two tabs.
    int left = 0;
    for (const Tab& tab : tabs_) {
      left += tab.split == split ? 1 : 0;
    }
    if (left < 2) {
      for (Tab& tab : tabs_) {
        if (tab.split == split) {
          tab.split.reset();
        }
      }
    }
  }
  for (Tab& tab : tabs_) {
    if (tab.opener == contents.get()) {
      tab.opener = nullptr;
    }
  }
  active_index_ = new_active_index;

  TabStripModelChange::Remove remove;
  remove.contents.push_back({contents.get(), index, reason});
  Notify(TabStripModelChange(std::move(remove)),
         MakeSelection(old_active, old_active_index));
  if (empty()) {
    for (TabStripModelObserver& observer : observers_) {
      observer.TabStripEmpty();
    }
  }
  return contents;
}

std::optional<split_tabs::SplitTabId> TabStripModel::AddToNewSplit(
    const std::vector<int>& indices) {
  if (indices.size() < 2) {
    return std::nullopt;
  }
  for (int index : indices) {
    if (!ContainsIndex(index) || tabs_[index].split) {
      return std::nullopt;
    }
  }
  split_tabs::SplitTabId id = split_tabs::SplitTabId::GenerateNew();
  for (int index : indices) {
    tabs_[index].split = id;
  }
  return id;
}

std::optional<split_tabs::SplitTabId> TabStripModel::GetSplitForTab(
    int index) const {
  return ContainsIndex(index) ? tabs_[index].split : std::nullopt;
}

int TabStripModel::DetermineNewSelectedIndex(int index) const {
  // The tab that opened the removed one, else its right neighbour, else its
  // left one.
  if (content::WebContents* opener = tabs_[index].opener) {
    const int opener_index = GetIndexOfWebContents(opener);
    if (opener_index != kNoTab) {
      return opener_index;
    }
  }
  return index + 1 < count() ? index + 1 : index - 1;
}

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
  return std::clamp(index, std::min(pinned_count, last), last);
}

void TabStripModel::MoveTab(int from, int to) {
  content::WebContents* active = GetActiveWebContents();
  Tab tab = std::move(tabs_[from]);
  tabs_.erase(tabs_.begin() + from);
  tabs_.insert(tabs_.begin() + to, std::move(tab));
  active_index_ = GetIndexOfWebContents(active);
}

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

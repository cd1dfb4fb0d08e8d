/*
 * Drives a tab strip with real pages and checks both what it answers when asked and what it tells
 * its observers and its delegate. The fixture starts each test with an empty strip; AddTabs fills
 * it with background pages and returns raw pointers, by which a test follows a page while its
 * index changes. Notifications become short strings that are compared in order, and closed pages
 * are collected by the delegate. A test that attaches the observer detaches it, or destroys the
 * model, before it ends. The later tests draw order and splits as one string with Layout.
 */
#include "chrome/browser/ui/tabs/tab_strip_model.h"

#include <memory>
#include <string>
#include <vector>

#include "base/test/task_environment.h"
#include "chrome/browser/ui/tabs/tab_interface.h"
#include "chrome/browser/ui/tabs/tab_strip_model_delegate.h"
#include "chrome/test/base/testing_profile.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"

namespace {

// Keeps the pages in the order they are reported. The pointers serve for comparing addresses: a
// page is destroyed soon after it is recorded, so they must not be dereferenced.
class RecordingDelegate : public TabStripModelDelegate {
 public:
  void CreateHistoricalTab(content::WebContents* contents) override {
    historical.push_back(contents);
  }
  std::vector<content::WebContents*> historical;
};

// Writes each notification as a line of text.
class RecordingObserver : public TabStripModelObserver {
 public:
  void OnTabStripModelChanged(
      TabStripModel* model,
      const TabStripModelChange& change,
      const TabStripSelectionChange& selection) override {
    std::string line;
    switch (change.type()) {
      case TabStripModelChange::kSelectionOnly:
        line = "selection";
        break;
      case TabStripModelChange::kInserted:
        line =
            "insert " + std::to_string(change.GetInsert()->contents[0].index);
        break;
      case TabStripModelChange::kRemoved: {
        // Just the first entry is written, so a removal of several tabs still gives one line: a
        // split closed at 1 and 2 reads "remove 1 deleted".
        const auto& removed = change.GetRemove()->contents[0];
        line = "remove " + std::to_string(removed.index) +
               (removed.remove_reason ==
                        TabStripModelChange::RemoveReason::kDeleted
                    ? " deleted"
                    : " detached");
        break;
      }
      case TabStripModelChange::kMoved:
        line = "move " + std::to_string(change.GetMove()->from_index) + ">" +
               std::to_string(change.GetMove()->to_index);
        break;
    }
    // Compares pages, not indices: detaching active tab 0 of two adds "active 0", since another
    // page now sits there, while a removal before the active tab adds nothing although the active
    // index drops.
    if (selection.active_tab_changed()) {
      line += " active " + std::to_string(selection.new_index);
    }
    events.push_back(line);
  }
  void TabChangedAt(content::WebContents* contents,
                    int index,
                    TabChangeType change_type) override {
    events.push_back("changed " + std::to_string(index));
  }
  void TabPinnedStateChanged(TabStripModel* model,
                             content::WebContents* contents,
                             int index) override {
    events.push_back("pinned " + std::to_string(index));
  }
  void OnSplitTabChanged(TabStripModel* model, int split_id) override {
    events.push_back("split " + std::to_string(split_id));
  }
  void TabStripEmpty() override { events.push_back("empty"); }
  void OnTabStripModelDestroyed(TabStripModel* model) override {
    events.push_back("destroyed");
  }

  std::vector<std::string> events;
};

class TabStripModelTest : public testing::Test {
 protected:
  std::unique_ptr<content::WebContents> NewContents() {
    return content::WebContents::Create(
        content::WebContents::CreateParams(&profile_));
  }

  // Appends |count| tabs; the first one is active.
  std::vector<content::WebContents*> AddTabs(int count) {
    std::vector<content::WebContents*> added;
    for (int i = 0; i < count; ++i) {
      auto contents = NewContents();
      // Taken before the move leaves |contents| null. The strip owns the page from then on, so
      // this pointer dangles once the tab is closed.
      added.push_back(contents.get());
      model_->InsertWebContentsAt(model_->count(), std::move(contents),
                                  TabStripModel::ADD_NONE);
    }
    return added;
  }

  // Comes first so that it exists before the profile and outlives the profile, the model and its
  // pages.
  base::test::TaskEnvironment task_environment_;
  TestingProfile profile_;
  RecordingDelegate delegate_;
  std::unique_ptr<TabStripModel> model_ =
      std::make_unique<TabStripModel>(&delegate_, &profile_);
  // Declared after model_ and so destroyed before it, while the model's destructor still notifies
  // whoever is attached.
  RecordingObserver observer_;
};

// ADD_NONE does not ask for activation, so the "active 0" of the first line comes from the strip
// having been empty; the second insertion leaves the active page alone.
TEST_F(TabStripModelTest, FirstTabBecomesActive) {
  model_->AddObserver(&observer_);
  auto tabs = AddTabs(2);
  EXPECT_EQ(0, model_->active_index());
  EXPECT_EQ(tabs[0], model_->GetActiveWebContents());
  EXPECT_EQ((std::vector<std::string>{"insert 0 active 0", "insert 1"}),
            observer_.events);
  model_->RemoveObserver(&observer_);
}

TEST_F(TabStripModelTest, ForegroundTabRemembersItsOpener) {
  auto tabs = AddTabs(2);
  auto child = NewContents();
  content::WebContents* raw = child.get();
  model_->AppendWebContents(std::move(child), /*foreground=*/true);
  EXPECT_EQ(2, model_->active_index());
  EXPECT_EQ(tabs[0], model_->GetOpenerOfWebContentsAt(2));
  // Closing it goes back to its opener.
  model_->CloseWebContentsAt(model_->GetIndexOfWebContents(raw),
                             TabStripModel::CLOSE_NONE);
  // The closed tab was the last one, so its nearest neighbour is tab 1. Getting 0 shows that the
  // opener is preferred to the neighbours.
  EXPECT_EQ(0, model_->active_index());
}

// The tab to activate when the active tab goes: the right neighbour, else
// the left one.
TEST_F(TabStripModelTest, ClosingTheActiveTabActivatesANeighbour) {
  auto tabs = AddTabs(3);
  model_->ActivateTabAt(1);
  model_->AddObserver(&observer_);
  model_->CloseWebContentsAt(1, TabStripModel::CLOSE_NONE);
  // The right neighbour was at 2 and slides to 1 as the closed tab goes, so the active index stays
  // 1 while the active page changes.
  EXPECT_EQ(tabs[2], model_->GetActiveWebContents());
  EXPECT_EQ(1, model_->active_index());
  model_->CloseWebContentsAt(1, TabStripModel::CLOSE_NONE);
  EXPECT_EQ(tabs[0], model_->GetActiveWebContents());
  model_->CloseWebContentsAt(0, TabStripModel::CLOSE_NONE);
  EXPECT_EQ(TabStripModel::kNoTab, model_->active_index());
  EXPECT_EQ((std::vector<std::string>{"remove 1 deleted active 1",
                                      "remove 1 deleted active 0",
                                      "remove 0 deleted active -1", "empty"}),
            observer_.events);
  model_->RemoveObserver(&observer_);
}

TEST_F(TabStripModelTest, ClosingATabBeforeTheActiveOneKeepsIt) {
  auto tabs = AddTabs(3);
  model_->ActivateTabAt(2);
  model_->CloseWebContentsAt(0, TabStripModel::CLOSE_NONE);
  EXPECT_EQ(tabs[2], model_->GetActiveWebContents());
  EXPECT_EQ(1, model_->active_index());
}

TEST_F(TabStripModelTest, HistoricalTabsOnlyWhenAsked) {
  auto tabs = AddTabs(3);
  model_->CloseWebContentsAt(2, TabStripModel::CLOSE_NONE);
  model_->CloseWebContentsAt(1, TabStripModel::CLOSE_CREATE_HISTORICAL_TAB);
  EXPECT_EQ(std::vector<content::WebContents*>{tabs[1]}, delegate_.historical);
  EXPECT_FALSE(model_->CloseWebContentsAt(5, TabStripModel::CLOSE_NONE));
}

TEST_F(TabStripModelTest, CloseAllTabsFromTheEnd) {
  auto tabs = AddTabs(3);
  model_->AddObserver(&observer_);
  model_->CloseAllTabs();
  EXPECT_TRUE(model_->empty());
  EXPECT_TRUE(model_->closing_all());
  EXPECT_EQ((std::vector<content::WebContents*>{tabs[2], tabs[1], tabs[0]}),
            delegate_.historical);
  EXPECT_EQ("empty", observer_.events.back());
  model_->RemoveObserver(&observer_);
}

TEST_F(TabStripModelTest, PinnedTabsStayFirst) {
  auto tabs = AddTabs(3);
  model_->AddObserver(&observer_);
  // Pinning c moves it from 2 to the edge at 0, giving c a b. The move is reported before the
  // pinned state, and the second notification carries the new index.
  model_->SetTabPinned(2, true);
  EXPECT_TRUE(model_->IsTabPinned(0));
  EXPECT_EQ(tabs[2], model_->GetWebContentsAt(0));
  EXPECT_EQ(1, model_->IndexOfFirstNonPinnedTab());
  // An unpinned tab cannot move among the pinned ones, nor a pinned one
  // after them.
  EXPECT_EQ(1, model_->MoveWebContentsAt(2, 0, false));
  // The move above left c b a. As c is the sole pinned tab, its part is index 0 alone, and the
  // requested 2 is cut down to 0.
  EXPECT_EQ(0, model_->MoveWebContentsAt(0, 2, false));
  // Inserting unpinned at the front goes after the pinned tabs.
  EXPECT_EQ(1, model_->InsertWebContentsAt(0, NewContents(),
                                           TabStripModel::ADD_NONE));
  // Index 4 lies past the pinned part and is cut to 1, right after c. The order is now c, the new
  // pinned tab, the new unpinned tab, b, a.
  EXPECT_EQ(1, model_->InsertWebContentsAt(4, NewContents(),
                                           TabStripModel::ADD_PINNED));
  model_->SetTabPinned(0, false);
  EXPECT_EQ(tabs[2], model_->GetWebContentsAt(1));
  EXPECT_EQ(1, model_->IndexOfFirstNonPinnedTab());
  EXPECT_EQ("move 2>0", observer_.events[0]);
  EXPECT_EQ("pinned 0", observer_.events[1]);
  model_->RemoveObserver(&observer_);
}

TEST_F(TabStripModelTest, MoveKeepsTheActiveTab) {
  auto tabs = AddTabs(3);
  model_->ActivateTabAt(1);
  model_->MoveWebContentsAt(1, 2, /*select_after_move=*/false);
  EXPECT_EQ(tabs[1], model_->GetActiveWebContents());
  EXPECT_EQ(2, model_->active_index());
  // The order a c b becomes c b a, and the flag makes the moved tab active in place of b.
  model_->MoveWebContentsAt(0, 2, /*select_after_move=*/true);
  EXPECT_EQ(tabs[0], model_->GetActiveWebContents());
}

TEST_F(TabStripModelTest, DetachHandsTheContentsOver) {
  auto tabs = AddTabs(2);
  model_->AddObserver(&observer_);
  std::unique_ptr<content::WebContents> detached =
      model_->DetachWebContentsAtForInsertion(0);
  EXPECT_EQ(tabs[0], detached.get());
  EXPECT_EQ(1, model_->count());
  EXPECT_EQ("remove 0 detached active 0", observer_.events[0]);
  EXPECT_EQ(nullptr, model_->DetachWebContentsAtForInsertion(3));
  model_->RemoveObserver(&observer_);
}

TEST_F(TabStripModelTest, ChangesAndDestructionReachObservers) {
  AddTabs(1);
  model_->AddObserver(&observer_);
  model_->UpdateWebContentsStateAt(0, TabChangeType::kAll);
  model_->UpdateWebContentsStateAt(7, TabChangeType::kAll);
  // Destroying the model with a tab still in it sends "destroyed" and no removal. The model is
  // gone afterwards, so there is nothing to detach from.
  model_.reset();
  EXPECT_EQ((std::vector<std::string>{"changed 0", "destroyed"}),
            observer_.events);
}

TEST_F(TabStripModelTest, SelectedTabsCloseTogetherAndActivationSelectsOne) {
  auto tabs = AddTabs(4);
  model_->ActivateTabAt(3);
  model_->ToggleSelectionAt(0);
  model_->ToggleSelectionAt(1);
  model_->ToggleSelectionAt(1);
  // The active tab cannot be taken out.
  model_->ToggleSelectionAt(3);
  EXPECT_EQ((std::vector<int>{0, 3}), model_->GetSelectedIndices());
  model_->CloseSelectedTabs();
  EXPECT_EQ(2, model_->count());
  // From the last to the first.
  EXPECT_EQ((std::vector<content::WebContents*>{tabs[3], tabs[0]}),
            delegate_.historical);
  // The active tab was among those closed, so another one had to be chosen, and it alone is
  // selected.
  EXPECT_EQ((std::vector<int>{model_->active_index()}),
            model_->GetSelectedIndices());

  model_->ToggleSelectionAt(1 - model_->active_index());
  // Activating the tab that is active already still has an effect: it drops the other tab from the
  // selection.
  model_->ActivateTabAt(model_->active_index());
  EXPECT_EQ(1u, model_->GetSelectedIndices().size());
}

TEST_F(TabStripModelTest, ASplitIsTwoAdjacentTabsAndEndsWithEitherHalf) {
  auto tabs = AddTabs(4);
  model_->AddObserver(&observer_);
  // The active tab 0 and tab 3, which moves next to it.
  const int split = model_->AddToNewSplit(3);
  ASSERT_NE(0, split);
  EXPECT_EQ(tabs[3], model_->GetWebContentsAt(1));
  EXPECT_EQ(tabs[3], model_->GetSplitPartner(0));
  EXPECT_EQ(tabs[0], model_->GetSplitPartner(1));
  EXPECT_EQ(nullptr, model_->GetSplitPartner(2));
  EXPECT_EQ(0, model_->GetIndexOfSplit(split));
  EXPECT_TRUE(model_->GetTabAtIndex(1)->IsSplit());
  // The move is reported before the split, so an observer that hears "split 1" finds the halves
  // side by side. Ids start at 1 in a new model.
  EXPECT_EQ((std::vector<std::string>{"move 3>1", "split 1"}),
            observer_.events);
  // A split tab joins no second split, nor does a tab join itself.
  EXPECT_EQ(0, model_->AddToNewSplit(1));
  EXPECT_EQ(0, model_->AddToNewSplit(0));

  // Closing one half ends the split.
  observer_.events.clear();
  // Tab 0 stays active, so the line has no active part. The "split 1" after the removal means that
  // the split ended: the same notification serves for making and for ending one.
  model_->CloseWebContentsAt(1, TabStripModel::CLOSE_NONE);
  EXPECT_FALSE(model_->GetTabAtIndex(0)->IsSplit());
  EXPECT_EQ((std::vector<std::string>{"remove 1 deleted", "split 1"}),
            observer_.events);

  // So does moving one half on its own.
  const int second = model_->AddToNewSplit(2);
  ASSERT_NE(0, second);
  // The strip is a c b with a and c split; c goes to 2, which leaves b between the halves.
  model_->MoveWebContentsAt(1, 2, false);
  EXPECT_EQ(TabStripModel::kNoTab, model_->GetIndexOfSplit(second));
  model_->RemoveObserver(&observer_);
}

TEST_F(TabStripModelTest, ClosingASplitRemovesBothHalvesAtOnce) {
  auto tabs = AddTabs(4);
  model_->ActivateTabAt(1);
  const int split = model_->AddToNewSplit(2);
  model_->AddObserver(&observer_);
  model_->CloseSplit(split);
  // One removal; the tab after both halves becomes active.
  EXPECT_EQ((std::vector<std::string>{"remove 1 deleted active 1"}),
            observer_.events);
  EXPECT_EQ(tabs[3], model_->GetActiveWebContents());
  // The halves are remembered in strip order, b before c, while CloseAllTabs and CloseSelectedTabs
  // go from the last tab.
  EXPECT_EQ((std::vector<content::WebContents*>{tabs[1], tabs[2]}),
            delegate_.historical);
  model_->CloseSplit(split);
  EXPECT_EQ(2, model_->count());
  model_->RemoveObserver(&observer_);
}

TEST_F(TabStripModelTest, ASplitMovesToAnotherStripAsAPair) {
  auto tabs = AddTabs(4);
  model_->ActivateTabAt(1);
  const int split = model_->AddToNewSplit(2);
  // Ids count up from 1, so this one has not been given out; it yields an empty list and leaves
  // the strip as it was.
  EXPECT_TRUE(model_->DetachSplitForInsertion(split + 100).empty());
  std::vector<std::unique_ptr<content::WebContents>> pair =
      model_->DetachSplitForInsertion(split);
  ASSERT_EQ(2u, pair.size());
  EXPECT_EQ(tabs[1], pair[0].get());
  EXPECT_EQ(tabs[2], pair[1].get());
  EXPECT_EQ(2, model_->count());
  // Nothing was deleted or remembered as closed.
  EXPECT_TRUE(delegate_.historical.empty());

  RecordingDelegate other_delegate;
  TabStripModel other(&other_delegate, &profile_);
  auto lone = NewContents();
  other.InsertWebContentsAt(0, std::move(lone), TabStripModel::ADD_NONE);
  other.AddObserver(&observer_);
  observer_.events.clear();
  EXPECT_EQ(1, other.InsertSplitAt(other.count(), std::move(pair),
                                   TabStripModel::ADD_NONE));
  ASSERT_EQ(3, other.count());
  EXPECT_EQ(tabs[2], other.GetSplitPartner(1));
  EXPECT_EQ(tabs[1], other.GetSplitPartner(2));
  EXPECT_EQ(nullptr, other.GetSplitPartner(0));
  EXPECT_EQ(TabStripModel::kNoTab,
            other.InsertSplitAt(0, {}, TabStripModel::ADD_NONE));
  other.RemoveObserver(&observer_);
  other.CloseAllTabs();
}

TEST_F(TabStripModelTest, TabHandlesNameLiveTabsOnly) {
  auto tabs = AddTabs(2);
  tabs::TabInterface* tab = model_->GetTabAtIndex(1);
  const tabs::TabHandle handle = tab->GetHandle();
  EXPECT_EQ(tab, handle.Get());
  EXPECT_EQ(tab, tabs::TabInterface::MaybeGetFromContents(tabs[1]));
  EXPECT_EQ(tabs[1], tab->GetContents());
  EXPECT_EQ(1, model_->GetIndexOfTab(tab));
  EXPECT_NE(handle, model_->GetTabAtIndex(0)->GetHandle());

  std::unique_ptr<content::WebContents> detached =
      model_->DetachWebContentsAtForInsertion(1);
  // The page is still alive in |detached| but belongs to no strip, so both lookups give null
  // instead of the tab it had.
  EXPECT_EQ(nullptr, handle.Get());
  EXPECT_EQ(nullptr, tabs::TabInterface::MaybeGetFromContents(detached.get()));
  EXPECT_EQ(nullptr, tabs::TabHandle::Null().Get());
  EXPECT_EQ(nullptr, model_->GetTabAtIndex(5));
  EXPECT_EQ(TabStripModel::kNoTab, model_->GetIndexOfTab(nullptr));

  // Inserted again, here or in another strip, the tab keeps its name.
  TabStripModel other(&delegate_, &profile_);
  other.InsertWebContentsAt(0, std::move(detached), TabStripModel::ADD_NONE);
  EXPECT_EQ(handle, other.GetTabAtIndex(0)->GetHandle());
  // The handle follows the page, not the strip: it now leads to the tab in |other|.
  EXPECT_EQ(other.GetTabAtIndex(0), handle.Get());
  // A new page gets a new name.
  other.InsertWebContentsAt(1, NewContents(), TabStripModel::ADD_NONE);
  EXPECT_NE(handle, other.GetTabAtIndex(1)->GetHandle());
  other.CloseAllTabs();
}

// The strip as letters in tab order, a split bracketed: "a [b c] d".
std::string Layout(const TabStripModel& model,
                   const std::vector<content::WebContents*>& tabs) {
  std::string text;
  for (int i = 0; i < model.count(); ++i) {
    const tabs::TabInterface* tab = model.GetTabAtIndex(i);
    char name = '?';
    for (size_t t = 0; t < tabs.size(); ++t) {
      if (tabs[t] == model.GetWebContentsAt(i)) {
        // The letter comes from the page's place in |tabs|, not in the strip, so c stays c
        // wherever it moves.
        name = static_cast<char>('a' + t);
      }
    }
    // A half opens the bracket when the tab before it has a different split id. Comparing ids, not
    // just IsSplit, keeps two neighbouring splits apart, as in "[a b] [c d]". The check of i == 0
    // comes first because index -1 would give a null tab.
    const bool opens =
        tab->IsSplit() &&
        (i == 0 || model.GetTabAtIndex(i - 1)->GetSplit() != tab->GetSplit());
    // Starting with a std::string makes the rest string concatenation; two character pointers
    // could not be added. A split tab that does not open a bracket closes it, which relies on a
    // split being two adjacent tabs.
    text += std::string(text.empty() ? "" : " ") + (opens ? "[" : "") + name +
            (tab->IsSplit() && !opens ? "]" : "");
  }
  return text;
}

TEST_F(TabStripModelTest, SplitsFromIndexesSwapAndChangeATab) {
  auto tabs = AddTabs(5);
  // A refused case expects the starting order, which shows that no tab was moved before the
  // refusal.
  struct Case {
    const char* name;
    std::vector<int> indexes;
    bool made;
    std::string layout;
  } cases[] = {
      {"two indexes, the second moved after the first",
       {3, 1},
       true,
       "a c [d b] e"},
      {"the earlier first", {1, 3}, true, "a [b d] c e"},
      {"one index pairs with the active tab", {2}, true, "[a c] b d e"},
      {"the same tab twice", {2, 2}, false, "a b c d e"},
      {"an index out of range", {1, 9}, false, "a b c d e"},
      {"a negative index", {-7, 1}, false, "a b c d e"},
      {"three indexes", {1, 2, 3}, false, "a b c d e"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Splits left by the previous case go first, since a tab still split would make the next
    // AddToNewSplit refuse. RemoveSplit is called for unsplit tabs too, so it has to ignore an id
    // that names no split.
    for (int i = 0; i < model_->count(); ++i) {
      model_->RemoveSplit(model_->GetTabAtIndex(i)->GetSplit());
    }
    // Restores a b c d e from the left. Once tab t is placed, later moves take tabs from further
    // right and leave it alone: from a c d b e, moving b from 3 to 1 already gives the full order.
    for (int t = 0; t < 5; ++t) {
      model_->MoveWebContentsAt(model_->GetIndexOfWebContents(tabs[t]), t,
                                false);
    }
    model_->ActivateTabAt(0);
    EXPECT_EQ(c.made, model_->AddToNewSplit(c.indexes) != 0);
    EXPECT_EQ(c.layout, Layout(*model_, tabs));
  }

  // Swap, then put another tab in place of the right one.
  for (int i = 0; i < model_->count(); ++i) {
    model_->RemoveSplit(model_->GetTabAtIndex(i)->GetSplit());
  }
  for (int t = 0; t < 5; ++t) {
    model_->MoveWebContentsAt(model_->GetIndexOfWebContents(tabs[t]), t, false);
  }
  const int split = model_->AddToNewSplit(std::vector<int>{1, 2});
  // Activates c, the right half, so the reversal has to carry the active index from 2 to 1 along
  // with the page.
  model_->ActivateTabAt(2);
  model_->ReverseTabsInSplit(split);
  EXPECT_EQ("a [c b] d e", Layout(*model_, tabs));
  EXPECT_EQ(tabs[2], model_->GetActiveWebContents());
  // The active left tab is replaced by e: e becomes active, c stays open
  // right after the pair.
  EXPECT_TRUE(model_->UpdateTabInSplit(
      model_->GetTabAtIndex(1), 4, TabStripModel::SplitUpdateType::kReplace));
  EXPECT_EQ("a [e b] c d", Layout(*model_, tabs));
  EXPECT_EQ(tabs[4], model_->GetActiveWebContents());
  // Swapping trades places in the strip.
  EXPECT_TRUE(model_->UpdateTabInSplit(model_->GetTabAtIndex(2), 0,
                                       TabStripModel::SplitUpdateType::kSwap));
  EXPECT_EQ("b [e a] c d", Layout(*model_, tabs));
  // A tab of the split, a split tab and a tab out of range are refused.
  EXPECT_FALSE(model_->UpdateTabInSplit(
      model_->GetTabAtIndex(1), 2, TabStripModel::SplitUpdateType::kReplace));
  // Refused because b, named as the tab to replace, is in no split; c at 3 would itself be
  // acceptable.
  EXPECT_FALSE(model_->UpdateTabInSplit(
      model_->GetTabAtIndex(0), 3, TabStripModel::SplitUpdateType::kReplace));
  EXPECT_FALSE(model_->UpdateTabInSplit(
      model_->GetTabAtIndex(1), 10, TabStripModel::SplitUpdateType::kReplace));
  EXPECT_EQ("b [e a] c d", Layout(*model_, tabs));
}

TEST_F(TabStripModelTest, ASplitMovesWholeWithinItsPart) {
  auto tabs = AddTabs(5);
  model_->SetTabPinned(0, true);
  model_->ActivateTabAt(2);
  const int split = model_->AddToNewSplit(3);
  ASSERT_EQ("a b [c d] e", Layout(*model_, tabs));
  model_->AddObserver(&observer_);
  // The first half can go no further than 3, since its partner needs the last index, 4. The pair
  // therefore lands at 3 and 4, and e slides from 4 to 2.
  EXPECT_EQ(3, model_->MoveSplitTo(split, 3));
  EXPECT_EQ("a b e [c d]", Layout(*model_, tabs));
  // Each line compares the order before with the order after the whole move: c went from 2 to 3
  // and d from 3 to 4. Replayed one by one as single moves, they would give a b d e c instead.
  EXPECT_EQ((std::vector<std::string>{"move 2>3", "move 3>4"}),
            observer_.events);
  // Clamped to the unpinned part; the active tab stays active.
  EXPECT_EQ(1, model_->MoveSplitTo(split, -7));
  EXPECT_EQ("a [c d] b e", Layout(*model_, tabs));
  // Far past the end is cut to 3, the same limit as above, just as -7 was raised to 1 because
  // pinned a holds index 0.
  EXPECT_EQ(3, model_->MoveSplitTo(split, 1000000));
  EXPECT_EQ("a b e [c d]", Layout(*model_, tabs));
  EXPECT_EQ(tabs[2], model_->GetActiveWebContents());
  EXPECT_EQ(TabStripModel::kNoTab, model_->MoveSplitTo(split + 50, 0));
  model_->RemoveObserver(&observer_);
}

}  // namespace

// The platform's tab list over browsers in shell windows: hidden
// placeholders are left out of its counts, indices and notifications.

#include <algorithm>
#include <climits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/test/scoped_feature_list.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "chrome/browser/ui/browser_window.h"
#include "chrome/browser/ui/tabs/tab_list_interface.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/test/shell_tab_test_util.h"
#include "url/gurl.h"

namespace halvex {
namespace {

// Writes each call as a line: "added b 1", "removed b 2", "moved b 2>0",
// "active b", "highlighted".
class RecordingTabListObserver : public TabListInterfaceObserver {
 public:
  void OnTabAdded(TabListInterface& tab_list,
                  tabs::TabInterface* tab,
                  int index) override {
    calls.push_back("added " + Name(tab) + " " + std::to_string(index));
  }
  void OnTabRemoved(TabListInterface& tab_list,
                    tabs::TabInterface* tab,
                    int index) override {
    calls.push_back("removed " + Name(tab) + " " + std::to_string(index));
  }
  void OnTabMoved(TabListInterface& tab_list,
                  tabs::TabInterface* tab,
                  int from_index,
                  int to_index) override {
    calls.push_back("moved " + Name(tab) + " " + std::to_string(from_index) +
                    ">" + std::to_string(to_index));
  }
  // The tab may be null when no visible tab is active; Name() then yields "none", so the line
  // reads "active none".
  void OnActiveTabChanged(TabListInterface& tab_list,
                          tabs::TabInterface* tab) override {
    calls.push_back("active " + Name(tab));
  }

  // Reads the tab's contents at the moment of the call. A tab recorded while it is being navigated
  // therefore appears under the name it has by then.
  static std::string Name(tabs::TabInterface* tab) {
    return tab ? ShellTabTest::NameOf(tab->GetContents()) : "none";
  }

  std::vector<std::string> calls;
};

// Adds one recording observer to the shell tab fixture. Tests change the tab strip model and
// compare either the list's answers or the recorded calls with what a list without placeholders
// would give. Since observer_ is shared by the lists that are watched, calls from two browsers
// would end up in one sequence.
class TabListHooksTest : public ShellTabTest {
 protected:
  // A browser with the named tabs, watched from here on.
  TabListInterface* Watch(Browser* browser) {
    // Tabs that already exist when the observer is added are not recorded, so tests create their
    // starting tabs first and see only later changes.
    TabListInterface* tab_list = browser->GetTabListInterface();
    tab_list->AddTabListInterfaceObserver(&observer_);
    watched_.push_back(tab_list);
    return tab_list;
  }
  void TearDown() override {
    // Runs before the base class tears down its browsers, as the lists must still exist here. A
    // test that closes a watched browser itself has to remove the observer and clear watched_
    // first.
    for (TabListInterface* tab_list : watched_) {
      tab_list->RemoveTabListInterfaceObserver(&observer_);
    }
    ShellTabTest::TearDown();
  }

  static std::vector<std::string> Names(
      const std::vector<tabs::TabInterface*>& tabs) {
    std::vector<std::string> names;
    for (tabs::TabInterface* tab : tabs) {
      names.push_back(RecordingTabListObserver::Name(tab));
    }
    return names;
  }

  RecordingTabListObserver observer_;
  std::vector<TabListInterface*> watched_;
};

TEST_F(TabListHooksTest, ListsCountsAndIndexesWithoutThePlaceholder) {
  Browser* browser = CreateBrowserWithTabs("aPb");
  TabListInterface* tab_list = browser->GetTabListInterface();
  TabStripModel* tabs = browser->tab_strip_model();
  tabs::TabInterface* a = tabs->GetTabAtIndex(0);
  tabs::TabInterface* p = tabs->GetTabAtIndex(1);
  tabs::TabInterface* b = tabs->GetTabAtIndex(2);

  // The model holds a, P, b at 0, 1, 2 and the list shows a, b at 0, 1. So b's visible index is 1,
  // and 2 is past the end although the model has a tab there.
  EXPECT_EQ(2, tab_list->GetTabCount());
  EXPECT_EQ(b, tab_list->GetTab(1));
  EXPECT_EQ(nullptr, tab_list->GetTab(2));
  // The placeholder is a live tab with a valid handle, yet it gets the same answer as a tab that
  // is not in the list.
  EXPECT_EQ(-1, tab_list->GetIndexOfTab(p->GetHandle()));
  EXPECT_EQ(1, tab_list->GetIndexOfTab(b->GetHandle()));
  EXPECT_EQ(1, tab_list->GetActiveIndex());
  EXPECT_EQ((std::vector<std::string>{"a", "b"}),
            Names(tab_list->GetAllTabs()));

  // Visible index 2 is one past b: the new tab goes at the end.
  tabs::TabInterface* c = tab_list->OpenTab(TabUrl("c"), 2);
  // Visible index 2 becomes model index 3. Used unconverted, it would have put c between P and b.
  // The star stays on b, so opening a tab this way does not activate it.
  EXPECT_EQ(3, tabs->GetIndexOfTab(c));
  EXPECT_EQ("a P b* c", Describe(tabs));

  // A destination past the end is the model's last index.
  tab_list->MoveTab(a->GetHandle(), 5);
  EXPECT_EQ("P b* c a", Describe(tabs));
}

TEST_F(TabListHooksTest, NotificationsLeaveOutThePlaceholder) {
  Browser* browser = CreateBrowserWithTabs("aPb");
  TabStripModel* tabs = browser->tab_strip_model();
  Watch(browser);

  // b's removal names its model index; a move names where it came from in
  // the model and where it went in the visible list.
  tabs->MoveWebContentsAt(2, 0, /*select_after_move=*/false);
  // The strip is now b a P, so b is first in both the model and the visible list.
  EXPECT_EQ("moved b 2>0", observer_.calls.back());
  // Back to a P b. Model index 2 is visible index 1, because P between them is not counted, hence
  // "moved b 0>1" below.
  tabs->MoveWebContentsAt(0, 2, /*select_after_move=*/false);
  tabs->CloseWebContentsAt(2, TabStripModel::CLOSE_NONE);
  // Closing b, the active tab, leaves a and P. The activation that follows goes to a and is
  // reported after the removal.
  EXPECT_EQ((std::vector<std::string>{"moved b 2>0", "moved b 0>1",
                                      "removed b 2", "active a"}),
            observer_.calls);

  // The placeholder comes, moves and goes unannounced.
  observer_.calls.clear();
  AddTab(browser, "P", /*foreground=*/false);
  // The strip goes from a P P to P a P and, after the close, back to a P. The visible list is just
  // a throughout, so a's own shift in the model is not reported either.
  tabs->MoveWebContentsAt(2, 0, false);
  tabs->CloseWebContentsAt(0, TabStripModel::CLOSE_NONE);
  // The streamed message is evaluated only when the expectation fails, so front() is not called on
  // an empty vector.
  EXPECT_TRUE(observer_.calls.empty()) << observer_.calls.front();
}

TEST_F(TabListHooksTest, AnActivePlaceholderIsNoActiveTab) {
  Browser* browser = CreateBrowserWithTabs("aP");
  TabListInterface* tab_list = Watch(browser);
  // CreateBrowserWithTabs leaves the last tab active, here the placeholder.
  EXPECT_EQ(nullptr, tab_list->GetActiveTab());
  EXPECT_EQ(-1, tab_list->GetActiveIndex());

  TabStripModel* tabs = browser->tab_strip_model();
  tabs->ActivateTabAt(0);
  tabs->ActivateTabAt(1);
  // Activating the placeholder adds no call, not even one with a null tab. An observer that keeps
  // the last reported tab still holds a at this point, while GetActiveTab() already answers null.
  EXPECT_EQ((std::vector<std::string>{"active a"}), observer_.calls);
  EXPECT_EQ(nullptr, tab_list->GetActiveTab());
}

TEST_F(TabListHooksTest, AShownPlaceholderIsAnnouncedAsItComesAndGoes) {
  Browser* browser = CreateBrowserWithTabs("ab");
  TabStripModel* tabs = browser->tab_strip_model();
  TabListInterface* tab_list = Watch(browser);
  content::WebContents* placeholder = AddTab(browser, "P", false);
  EXPECT_TRUE(observer_.calls.empty());

  // Navigated away, it is a tab like any other: the list hears of it then,
  // and of its removal later.
  placeholder->GetController().LoadURLWithParams(
      content::NavigationController::LoadURLParams(TabUrl("z")));
  // The contents have changed by the time the call comes, so the recorded name is z and not P.
  EXPECT_EQ((std::vector<std::string>{"added z 2"}), observer_.calls);
  EXPECT_EQ(3, tab_list->GetTabCount());
  tabs->CloseWebContentsAt(2, TabStripModel::CLOSE_NONE);
  EXPECT_EQ("removed z 2", observer_.calls.back());

  // A tab navigated to the placeholder address leaves the list.
  observer_.calls.clear();
  tabs->GetWebContentsAt(0)->GetController().LoadURLWithParams(
      content::NavigationController::LoadURLParams(TabUrl("P")));
  // The name is P for the same reason: the tab that was a already shows the placeholder address
  // when its removal is reported. Index 0 is the place it had.
  EXPECT_EQ((std::vector<std::string>{"removed P 0"}), observer_.calls);
  EXPECT_EQ(1, tab_list->GetTabCount());
}

TEST_F(TabListHooksTest, ASplitPlaceholderIsAnOrdinaryTab) {
  Browser* browser = CreateBrowserWithTabs("aP");
  TabStripModel* tabs = browser->tab_strip_model();
  TabListInterface* tab_list = Watch(browser);
  tabs->ActivateTabAt(0);
  // Drops the "active a" from the line above so that only the calls of the split are compared.
  observer_.calls.clear();
  // Splits the active tab, a, with the tab at model index 1, the placeholder. Being shown next to
  // a is what makes it count as a tab, without any navigation.
  const int split = tabs->AddToNewSplit(1);
  // Stops the test here if no split was made, since RemoveSplit below needs its id.
  ASSERT_NE(0, split);
  EXPECT_EQ((std::vector<std::string>{"added P 1"}), observer_.calls);
  EXPECT_EQ(2, tab_list->GetTabCount());
  EXPECT_EQ(1, tab_list->GetIndexOfTab(tabs->GetTabAtIndex(1)->GetHandle()));

  tabs->RemoveSplit(split);
  // Out of the split, the placeholder is hidden again and is reported as removed although it stays
  // in the model.
  EXPECT_EQ("removed P 1", observer_.calls.back());
  EXPECT_EQ(1, tab_list->GetTabCount());
}

// Runs the same steps in three settings where placeholders are not filtered. In each one P is
// counted, indexed, activated and announced like a.
TEST_F(TabListHooksTest, EverythingPassesOutsideAMainShellWindow) {
  enum class Setup { kPopupWindow, kNoShellWindow, kFeatureOff };
  for (Setup setup :
       {Setup::kPopupWindow, Setup::kNoShellWindow, Setup::kFeatureOff}) {
    SCOPED_TRACE(static_cast<int>(setup));
    // Lives for one round, so the feature is back to its former state before the next round. It
    // has to be set before the browser is created.
    base::test::ScopedFeatureList features;
    if (setup == Setup::kFeatureOff) {
      features.InitAndDisableFeature(kHalvexOneWindow);
    }
    if (setup == Setup::kNoShellWindow) {
      // Without the factory, the browser created next gets no shell window.
      shell_windows_.reset();
    }
    Browser* browser =
        CreateBrowser(setup == Setup::kPopupWindow ? Browser::TYPE_POPUP
                                                   : Browser::TYPE_NORMAL);
    TabListInterface* tab_list = Watch(browser);
    AddTab(browser, "a");
    AddTab(browser, "P");
    EXPECT_EQ(2, tab_list->GetTabCount());
    EXPECT_EQ(1, tab_list->GetActiveIndex());
    EXPECT_EQ("P", RecordingTabListObserver::Name(tab_list->GetActiveTab()));
    EXPECT_EQ((std::vector<std::string>{"a", "P"}),
              Names(tab_list->GetAllTabs()));
    EXPECT_EQ((std::vector<std::string>{"added a 0", "active a", "added P 1",
                                        "active P"}),
              observer_.calls);
    // The browser closes within the round, so the observer is removed by hand, and watched_ is
    // emptied to keep TearDown from touching a list that is gone.
    tab_list->RemoveTabListInterfaceObserver(&observer_);
    watched_.clear();
    observer_.calls.clear();
    browser->window()->Close();
    // Gives the next round a fresh factory; after the round that reset it there would be none.
    shell_windows_ = std::make_unique<FakeShellWindowFactory>();
  }
}

TEST_F(TabListHooksTest, BadIndicesAndHandlesAreAnsweredNotObeyed) {
  Browser* browser = CreateBrowserWithTabs("aPb");
  TabListInterface* tab_list = browser->GetTabListInterface();
  TabStripModel* tabs = browser->tab_strip_model();
  // The strip shows two tabs, so 0 and 1 are the valid indices and 2 is the first one past the
  // end. It is rejected even though the model has a third tab.
  for (int index : {-2, -1, 2, 3, INT_MAX}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(nullptr, tab_list->GetTab(index));
  }
  // Out-of-range positions open and insert at the end.
  tab_list->OpenTab(TabUrl("c"), -2);
  tab_list->OpenTab(TabUrl("d"), INT_MAX);
  tab_list->InsertWebContentsAt(
      INT_MAX,
      content::WebContents::Create(
          content::WebContents::CreateParams(&profile_)),
      false);
  // The count is the model's: a, P, b and the three tabs added here. Both the negative and the
  // huge position put their tab after b.
  EXPECT_EQ(6, tabs->count());
  EXPECT_EQ("c", NameOf(tabs->GetWebContentsAt(3)));
  EXPECT_EQ("d", NameOf(tabs->GetWebContentsAt(4)));
  // A destination that is no index is the last one.
  tab_list->MoveTab(tabs->GetTabAtIndex(0)->GetHandle(), -2);
  // With a moved to the end the strip is P, b, c, d, the unnamed tab, a, which makes index 3 below
  // d.
  EXPECT_EQ("a", NameOf(tabs->GetWebContentsAt(5)));

  // A closed tab's handle, another browser's tab and the null handle name no
  // tab of this list.
  tabs::TabHandle closed = tabs->GetTabAtIndex(3)->GetHandle();
  tabs->CloseWebContentsAt(3, TabStripModel::CLOSE_NONE);
  Browser* other = CreateBrowserWithTabs("x");
  // This handle belongs to a live tab, so a lookup by handle alone would find it. The calls below
  // must notice that it sits in another strip and leave both strips as they are.
  tabs::TabHandle foreign =
      other->tab_strip_model()->GetTabAtIndex(0)->GetHandle();
  const std::string before = Describe(tabs);
  for (tabs::TabHandle handle : {closed, foreign, tabs::TabHandle::Null()}) {
    EXPECT_EQ(-1, tab_list->GetIndexOfTab(handle));
    tab_list->MoveTab(handle, 0);
    tab_list->ActivateTab(handle);
    tab_list->CloseTab(handle);
    tab_list->PinTab(handle);
    EXPECT_EQ(nullptr, tab_list->GetOpenerForTab(handle));
  }
  EXPECT_EQ(before, Describe(tabs));
  EXPECT_EQ("x*", Describe(other->tab_strip_model()));
}

TEST_F(TabListHooksTest, AnEmptyStripHasNoTabs) {
  Browser* browser = CreateBrowser();
  TabListInterface* tab_list = browser->GetTabListInterface();
  EXPECT_EQ(0, tab_list->GetTabCount());
  EXPECT_EQ(-1, tab_list->GetActiveIndex());
  EXPECT_EQ(nullptr, tab_list->GetActiveTab());
  EXPECT_EQ(nullptr, tab_list->GetTab(0));
  EXPECT_TRUE(tab_list->GetAllTabs().empty());
  // Moving in an empty strip has no last index to fall back on, so the call has to return without
  // touching the model.
  tab_list->MoveTab(tabs::TabHandle(12345), 0);
  EXPECT_EQ("a",
            RecordingTabListObserver::Name(tab_list->OpenTab(TabUrl("a"), 0)));
}

// Rebuilds the visible list from the observer calls alone.
class MirroringTabListObserver : public TabListInterfaceObserver {
 public:
  void OnTabAdded(TabListInterface& tab_list,
                  tabs::TabInterface* tab,
                  int index) override {
    // A failed ASSERT in these methods returns only from the method itself. It is recorded as a
    // fatal failure, which the test's loop checks before each step.
    ASSERT_GE(index, 0);
    // An index equal to the size is valid and appends.
    ASSERT_LE(index, static_cast<int>(mirror.size()));
    ASSERT_EQ(mirror.end(), Find(tab->GetHandle())) << "added twice";
    mirror.insert(mirror.begin() + index, tab->GetHandle());
  }
  void OnTabRemoved(TabListInterface& tab_list,
                    tabs::TabInterface* tab,
                    int index) override {
    // Found by handle, not by index, because the index of a removal can be the one in the model,
    // which counts hidden placeholders.
    auto it = Find(tab->GetHandle());
    ASSERT_NE(mirror.end(), it) << "removed unannounced tab";
    mirror.erase(it);
  }
  // Like a removal, a move gives its origin as a model index, so from_index goes unused. The
  // destination is a visible index in the list after the move.
  void OnTabMoved(TabListInterface& tab_list,
                  tabs::TabInterface* tab,
                  int from_index,
                  int to_index) override {
    auto it = Find(tab->GetHandle());
    ASSERT_NE(mirror.end(), it) << "moved unannounced tab";
    mirror.erase(it);
    ASSERT_GE(to_index, 0);
    // Checked after the erase, so the size is one smaller. Moving a to 2 in a, b, c leaves b, c,
    // and inserting at 2 gives b, c, a.
    ASSERT_LE(to_index, static_cast<int>(mirror.size()));
    mirror.insert(mirror.begin() + to_index, tab->GetHandle());
  }

  std::vector<tabs::TabHandle>::iterator Find(tabs::TabHandle handle) {
    return std::find(mirror.begin(), mirror.end(), handle);
  }

  std::vector<tabs::TabHandle> mirror;
};

// Makes random changes to a strip and, after each, checks that the observer's mirror, the list's
// own answers and the model agree. The seeds are fixed and traced, so a failing sequence can be
// run again.
TEST_F(TabListHooksTest, AMirrorOfTheNotificationsIsTheVisibleList) {
  constexpr int kSeeds = 60;
  constexpr int kSteps = 120;
  constexpr int kMaxTabs = 50;
  for (int seed = 0; seed < kSeeds; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Gives 0 to n - 1, so n must be at least 1. Calls with the tab count rely on the strip not
    // being empty.
    auto pick = [&](int n) {
      return std::uniform_int_distribution<int>(0, n - 1)(random);
    };
    Browser* browser = CreateBrowser();
    TabStripModel* tabs = browser->tab_strip_model();
    TabListInterface* tab_list = browser->GetTabListInterface();
    MirroringTabListObserver observer;
    // Added while the strip is still empty, so the empty mirror matches the list from the start.
    tab_list->AddTabListInterfaceObserver(&observer);
    AddTab(browser, "a");
    int next_name = 0;
    // A fatal failure recorded by the observer ends the steps, and later seeds then skip theirs
    // too.
    for (int step = 0; step < kSteps && !HasFatalFailure(); ++step) {
      const int count = tabs->count();
      const std::string name = "t" + std::to_string(next_name++);
      switch (pick(11)) {
        case 0:  // Insert a real tab through the list or the model.
          if (count < kMaxTabs) {
            if (pick(2)) {
              // Ranges from -1 to the visible count: with three visible tabs, pick(5) - 1 gives -1
              // to 3. This covers an invalid position as well as the one just past the end.
              tab_list->OpenTab(TabUrl(name),
                                pick(tab_list->GetTabCount() + 2) - 1);
            } else {
              chrome::AddTabAt(browser, TabUrl(name), pick(count + 1), pick(2));
            }
          }
          break;
        case 1:  // Remove a tab, never the last one.
          if (count > 1) {
            tabs->CloseWebContentsAt(pick(count), TabStripModel::CLOSE_NONE);
          }
          break;
        case 2:
          tabs->MoveWebContentsAt(pick(count), pick(count), pick(2));
          break;
        case 3:
          tabs->ActivateTabAt(pick(count));
          break;
        case 4:  // Split the active tab with another, or end a split.
          if (tabs->GetTabAtIndex(tabs->active_index())->IsSplit()) {
            tabs->RemoveSplit(
                tabs->GetTabAtIndex(tabs->active_index())->GetSplit());
          } else {
            // The pick may be the active tab itself, and the result is ignored; the checks below
            // have to hold whether or not a split was made.
            tabs->AddToNewSplit(pick(count));
          }
          break;
        case 5:  // Add a placeholder somewhere.
          if (count < kMaxTabs) {
            chrome::AddTabAt(browser, TabUrl("P"), pick(count + 1), pick(2));
          }
          break;
        case 6:  // Remove a placeholder.
          if (count > 1) {
            for (int i = 0; i < count; ++i) {
              if (IsShellEmptyTab(tabs->GetWebContentsAt(i))) {
                tabs->CloseWebContentsAt(i, TabStripModel::CLOSE_NONE);
                // Ends the search after one close, as count is out of date from then on and the
                // last index would be past the end.
                break;
              }
            }
          }
          break;
        case 7:  // Navigate a tab to or from the placeholder address.
          tabs->GetWebContentsAt(pick(count))
              ->GetController()
              .LoadURLWithParams(content::NavigationController::LoadURLParams(
                  TabUrl(pick(2) ? "P" : name)));
          break;
        case 8:  // Close a whole split.
          // A split takes two tabs with it, so there must be a third to keep the strip from
          // becoming empty.
          if (tabs->GetTabAtIndex(tabs->active_index())->IsSplit() &&
              count > 2) {
            tabs->CloseSplit(
                tabs->GetTabAtIndex(tabs->active_index())->GetSplit());
          }
          break;
        case 9:  // The browser leaves its shell window, rarely.
          // One in eight of one case in eleven, about one step in 88. The mirror has to stay right
          // across the change of window.
          if (pick(8) == 0) {
            if (FakeShellBrowserWindow* adapter =
                    FakeShellWindowFactory::AdapterOf(browser)) {
              adapter->LeaveShellWindow();
            }
          }
          break;
        case 10:
          tabs->ToggleSelectionAt(pick(count));
          break;
      }
      ASSERT_FALSE(tabs->empty());
      // The mirror must have the same tabs in the same order, so a missed, extra or misplaced
      // notification shows up at the step that caused it.
      std::vector<tabs::TabHandle> visible;
      for (tabs::TabInterface* tab : tab_list->GetAllTabs()) {
        visible.push_back(tab->GetHandle());
      }
      ASSERT_EQ(visible, observer.mirror)
          << "step " << step << ": " << Describe(tabs);
      ASSERT_EQ(static_cast<int>(visible.size()), tab_list->GetTabCount());
      // Visible index to tab and back must give the same index.
      for (int i = 0; i < tab_list->GetTabCount(); ++i) {
        ASSERT_EQ(i, tab_list->GetIndexOfTab(tab_list->GetTab(i)->GetHandle()));
      }
      // Goes through the model's tabs, hidden ones included: a tab without a visible index must be
      // missing from the mirror, and one with an index must be what GetTab() returns for it.
      for (int i = 0; i < tabs->count(); ++i) {
        tabs::TabHandle handle = tabs->GetTabAtIndex(i)->GetHandle();
        const int index = tab_list->GetIndexOfTab(handle);
        if (index == -1) {
          ASSERT_EQ(observer.mirror.end(), observer.Find(handle));
        } else {
          ASSERT_EQ(handle, tab_list->GetTab(index)->GetHandle());
        }
      }
    }
    // The observer is local to this round, so it is removed before it is destroyed, and the
    // closing of the browser is not mirrored.
    tab_list->RemoveTabListInterfaceObserver(&observer);
    browser->window()->Close();
  }
}

}  // namespace
}  // namespace halvex

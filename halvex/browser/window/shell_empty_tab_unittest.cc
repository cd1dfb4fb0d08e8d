/*
 * Runs the placeholder functions on browsers and tab strips built by the ShellTabTest fixture,
 * then compares the strip that results. A string such as "Pab" builds a strip in which P is the
 * placeholder and the last tab starts active; Describe gives it back as "P a b*", with a star on
 * the active tab. The fixture's shell_windows_ supplies the shell windows, so resetting it before
 * a browser is made gives a browser without one. Several tests first ask a function directly and
 * then run the platform operation that consults it, so both the answer and its effect are checked.
 */
#include "halvex/browser/window/shell_empty_tab.h"

#include <climits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/test/scoped_feature_list.h"
#include "chrome/browser/ui/browser_commands.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "chrome/browser/ui/browser_window.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/window/test/shell_tab_test_util.h"
#include "url/gurl.h"

namespace halvex {
namespace {

using ShellEmptyTabTest = ShellTabTest;

// The whole address has to match. The false rows each break one part of it: the fragment is
// absent, has extra text after it, follows a query, or belongs to a web page.
TEST_F(ShellEmptyTabTest, RecognisesBothPlaceholderAddressesExactly) {
  struct Case {
    const char* url;
    bool placeholder;
  } cases[] = {
      {"about:blank#halvex-empty", true},
      {"about:blank#norvik-empty", true},
      {"about:blank", false},
      {"about:blank#halvex-empty-more", false},
      {"about:blank#halvex-emptyx", false},
      {"about:blank?q#halvex-empty", false},
      {"https://a.test/#halvex-empty", false},
  };
  Browser* browser = CreateBrowser();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    content::WebContents* contents =
        chrome::AddTabAt(browser, GURL(c.url), -1, true);
    EXPECT_EQ(c.placeholder, IsShellEmptyTab(contents));
  }
  EXPECT_FALSE(IsShellEmptyTab(nullptr));
}

// With P at model index 0, a and b at 1 and 2 become visible tabs 0 and 1. The two directions
// differ at the end of the strip: visible 2, one past the last, maps to 3 so that a tab can be
// inserted there, while model 3 is no tab and gives -1.
TEST_F(ShellEmptyTabTest, TranslatesIndicesAroundAnUnsplitPlaceholder) {
  Browser* browser = CreateBrowserWithTabs("Pab");
  const TabStripModel* tabs = browser->tab_strip_model();
  EXPECT_EQ(2, CountVisibleShellTabs(tabs));
  const std::vector<std::pair<int, int>> model_to_visible = {
      {-1, -1}, {0, -1}, {1, 0}, {2, 1}, {3, -1}, {INT_MAX, -1}};
  for (auto [model, visible] : model_to_visible) {
    EXPECT_EQ(visible, ModelToVisibleTabIndex(tabs, model)) << model;
  }
  // Visible 3 is already two past the last visible tab, so it gives -1 where visible 2 still gives
  // the model's count.
  const std::vector<std::pair<int, int>> visible_to_model = {
      {-2, -1}, {-1, -1}, {0, 1}, {1, 2}, {2, 3}, {3, -1}, {INT_MAX, -1}};
  for (auto [visible, model] : visible_to_model) {
    EXPECT_EQ(model, VisibleToModelTabIndex(tabs, visible)) << visible;
  }
  EXPECT_TRUE(IsHiddenShellTab(tabs->GetWebContentsAt(0)));
  EXPECT_FALSE(IsHiddenShellTab(tabs->GetWebContentsAt(1)));
}

// Any one of these conditions turns the translation into the identity, even for indices outside
// the strip: 3 stays 3 here, where a hidden placeholder would make model index 3 answer -1.
TEST_F(ShellEmptyTabTest, IndicesPassUnchangedOutsideAMainShellWindow) {
  enum class Setup { kPopupWindow, kNoShellWindow, kFeatureOff, kSplit };
  for (Setup setup : {Setup::kPopupWindow, Setup::kNoShellWindow,
                      Setup::kFeatureOff, Setup::kSplit}) {
    SCOPED_TRACE(static_cast<int>(setup));
    // Declared inside the loop so that the disabled feature is restored before the next setup
    // runs.
    base::test::ScopedFeatureList features;
    if (setup == Setup::kFeatureOff) {
      features.InitAndDisableFeature(kHalvexOneWindow);
    }
    // This has to come before the browser is created, so that the browser gets no shell window.
    if (setup == Setup::kNoShellWindow) {
      shell_windows_.reset();
    }
    Browser* browser = CreateBrowserWithTabs("Pab", setup == Setup::kPopupWindow
                                                        ? Browser::TYPE_POPUP
                                                        : Browser::TYPE_NORMAL);
    TabStripModel* tabs = browser->tab_strip_model();
    if (setup == Setup::kSplit) {
      // The placeholder is half of a split: a visible tab like any other.
      tabs->ActivateTabAt(0);
      // Joins the active tab 0, the placeholder, with tab 1. A zero id would mean that no split
      // was made, and the checks below would then test the wrong strip.
      ASSERT_NE(0, tabs->AddToNewSplit(1));
    }
    EXPECT_EQ(3, CountVisibleShellTabs(tabs));
    for (int i : {-1, 0, 1, 2, 3}) {
      EXPECT_EQ(i, ModelToVisibleTabIndex(tabs, i));
      EXPECT_EQ(i, VisibleToModelTabIndex(tabs, i));
    }
    EXPECT_FALSE(IsHiddenShellTab(tabs->GetWebContentsAt(0)));
    EXPECT_FALSE(SuppressShellEmptyTabNotification(tabs->GetWebContentsAt(0)));
    // A split placeholder is not the browser's placeholder.
    EXPECT_EQ(setup == Setup::kSplit ? -1 : 0, FindShellEmptyTab(tabs));
    browser->window()->Close();
    // The kNoShellWindow round leaves no factory behind, so a new one is put in place for the
    // round that follows.
    shell_windows_ = std::make_unique<FakeShellWindowFactory>();
  }
}

// A strip without tabs has no first tab whose browser could be looked up, so it counts as an
// ordinary strip: model index 5 comes back as 5 instead of -1. The null calls pin down the answer
// that callers get without checking first.
TEST_F(ShellEmptyTabTest, EmptyAndMissingStripsAnswerThePlatformValues) {
  Browser* browser = CreateBrowser();
  const TabStripModel* tabs = browser->tab_strip_model();
  EXPECT_EQ(0, CountVisibleShellTabs(tabs));
  EXPECT_EQ(0, VisibleToModelTabIndex(tabs, 0));
  EXPECT_EQ(5, ModelToVisibleTabIndex(tabs, 5));
  EXPECT_EQ(0, CountVisibleShellTabs(nullptr));
  EXPECT_EQ(-1, FindShellEmptyTab(nullptr));
  EXPECT_FALSE(ChooseShellTabToActivate(nullptr, 0, 1));
  EXPECT_FALSE(HandleShellCloseTab(nullptr));
  EXPECT_EQ(-1, GetOrAddShellEmptyTab(nullptr));
  EXPECT_FALSE(WasShellEmptyTabNotificationSuppressed(nullptr));
  EXPECT_EQ("", GetTabSpaceIdOrEmpty(nullptr));
  EXPECT_EQ(nullptr, FindLastActiveSpaceTab(nullptr, ""));
}

// Each case builds a strip of named tabs with spaces, activates one and
// closes it; the product's choice and the tab that ends up active follow.
TEST_F(ShellEmptyTabTest, ChoosesTheNextTabInTheClosingTabsSpace) {
  struct Tab {
    const char* name;
    const char* space;
    bool in_box = false;
  };
  struct Case {
    const char* label;
    std::vector<Tab> tabs;
    int close;
    // Index of the opener of the closing tab, -1 for none.
    int opener;
    // No value means that the platform picks the tab, which is why |after| is checked as well.
    std::optional<int> choice;
    const char* after;
  } cases[] = {
      {"first after the range",
       {{"a", "s1"}, {"P", ""}, {"b", "s2"}, {"c", "s1"}},
       0,
       -1,
       3,
       "P b c*"},
      {"placeholder when the space has no other tab",
       {{"a", "s1"}, {"P", ""}, {"b", "s2"}},
       0,
       -1,
       1,
       "P* b"},
      {"the platform without a placeholder",
       {{"a", "s1"}, {"b", "s2"}},
       0,
       -1,
       std::nullopt,
       "b*"},
      {"opener in the same space",
       {{"o", "s1"}, {"x", "s1"}, {"a", "s1"}},
       2,
       0,
       0,
       "o* x"},
      {"opener in another space is passed over",
       {{"o", "s2"}, {"x", "s1"}, {"a", "s1"}, {"y", "s1"}},
       2,
       0,
       3,
       "o x y*"},
      {"nearest before, skipping other spaces and the box",
       {{"a", "s1"}, {"b", "s2"}, {"c", "s1", true}, {"d", "s1"}},
       3,
       -1,
       0,
       "a* b c"},
      {"a tab without a space matches only tabs without one",
       {{"a", ""}, {"b", "s1"}, {"c", ""}},
       2,
       -1,
       0,
       "a* b"},
      {"a closing placeholder leaves the choice to the platform",
       {{"a", "s1"}, {"P", ""}, {"b", "s1"}},
       1,
       -1,
       std::nullopt,
       "a b*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Browser* browser = CreateBrowser();
    TabStripModel* tabs = browser->tab_strip_model();
    for (const Tab& tab : c.tabs) {
      // Tabs are added in the background so that the activation below alone decides which tab is
      // active.
      content::WebContents* contents =
          AddTab(browser, tab.name, /*foreground=*/false, tab.space);
      SetTabInBox(contents, tab.in_box);
    }
    if (c.opener >= 0) {
      // Open the closing tab from its opener, then move it into place.
      content::WebContents* closing = tabs->GetWebContentsAt(c.close);
      // ADD_INHERIT_OPENER takes the tab that is active at insertion as the opener, so the opener
      // has to be activated before the closing tab is put back. Both rows with an opener have it
      // at 0 and the closing tab at 2, so detaching does not shift the opener.
      tabs->ActivateTabAt(c.opener);
      std::unique_ptr<content::WebContents> detached =
          tabs->DetachWebContentsAtForInsertion(c.close);
      tabs->InsertWebContentsAt(
          c.close, std::move(detached),
          TabStripModel::ADD_ACTIVE | TabStripModel::ADD_INHERIT_OPENER);
      // The choice is about the active tab's space, so the reinserted tab must be the active one
      // before the function is asked.
      ASSERT_EQ(closing, tabs->GetActiveWebContents());
    } else {
      tabs->ActivateTabAt(c.close);
    }
    // Asked before the close, while the indices still include the closing tab. The range is half
    // open, so one tab at 2 is passed as [2, 3).
    EXPECT_EQ(c.choice, ChooseShellTabToActivate(tabs, c.close, c.close + 1));
    tabs->CloseWebContentsAt(c.close, TabStripModel::CLOSE_NONE);
    EXPECT_EQ(c.after, Describe(tabs));
    browser->window()->Close();
  }
}

// An answer needs three things: the active tab is inside the range, a candidate is left outside
// it, and the strip belongs to a main shell window. Each check takes away one of them.
TEST_F(ShellEmptyTabTest, NoChoiceOutsideTheRangeOrInAPopupWindow) {
  Browser* browser = CreateBrowserWithTabs("abP");
  TabStripModel* tabs = browser->tab_strip_model();
  tabs->ActivateTabAt(0);
  // The active tab is not among the removed ones.
  EXPECT_FALSE(ChooseShellTabToActivate(tabs, 1, 2));
  // The placeholder itself goes: no candidate is left.
  EXPECT_EQ(std::nullopt, ChooseShellTabToActivate(tabs, 0, 3));

  Browser* popup = CreateBrowserWithTabs("abP", Browser::TYPE_POPUP);
  popup->tab_strip_model()->ActivateTabAt(0);
  EXPECT_FALSE(ChooseShellTabToActivate(popup->tab_strip_model(), 0, 1));
}

// The platform closes both halves of a split together, so neither half may be chosen to follow the
// other even though both are in the space s1.
TEST_F(ShellEmptyTabTest, ClosingASplitChoosesOutsideBothHalves) {
  Browser* browser = CreateBrowser();
  AddTab(browser, "a", false, "s1");
  AddTab(browser, "b", false, "s1");
  AddTab(browser, "c", false, "s1");
  AddTab(browser, "P", false);
  TabStripModel* tabs = browser->tab_strip_model();
  tabs->ActivateTabAt(1);
  // The split is made of the active tab b and tab 2, which is c, so its halves fill the range [1,
  // 3).
  const int split = tabs->AddToNewSplit(2);
  ASSERT_NE(0, split);
  // b and c go: the tab after them is the placeholder, before them a.
  EXPECT_EQ(0, ChooseShellTabToActivate(tabs, 1, 3));
  // The range computed by the platform for the split must lead to the same tab as the direct call
  // above, so a is active and the placeholder stays in the background.
  tabs->CloseSplit(split);
  EXPECT_EQ("a* P", Describe(tabs));
}

// The command is never swallowed in these rows: |handled| is false throughout, and the close goes
// ahead after the placeholder has been added where it is needed. In the row "abc" the selected a
// and c go and only the box tab b would remain, so the strip ends as "b P*".
TEST_F(ShellEmptyTabTest, CloseTabCommandKeepsTheBrowserWithThePlaceholder) {
  struct Case {
    const char* label;
    const char* tabs;
    Browser::Type type;
    bool feature_on;
    // Tabs (by index) selected besides the active last one.
    std::vector<int> also_selected;
    // Index of a Temporary Box tab, -1 for none.
    int box;
    bool handled;
    // The strip afterwards; "closed" when the browser went.
    const char* after;
  } cases[] = {
      {"only real tab", "a", Browser::TYPE_NORMAL, true, {}, -1, false, "P*"},
      {"another tab is left",
       "ab",
       Browser::TYPE_NORMAL,
       true,
       {},
       -1,
       false,
       "a*"},
      {"two selected of two real tabs and a box tab",
       "abc",
       Browser::TYPE_NORMAL,
       true,
       {0},
       1,
       false,
       "b P*"},
      {"popup window", "a", Browser::TYPE_POPUP, true, {}, -1, false, "closed"},
      {"feature off",
       "a",
       Browser::TYPE_NORMAL,
       false,
       {},
       -1,
       false,
       "closed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Lives for one row, so a row that turns the feature off does not affect the next.
    base::test::ScopedFeatureList features;
    if (!c.feature_on) {
      features.InitAndDisableFeature(kHalvexOneWindow);
    }
    Browser* browser = CreateBrowserWithTabs(c.tabs, c.type);
    TabStripModel* tabs = browser->tab_strip_model();
    if (c.box >= 0) {
      SetTabInBox(tabs->GetWebContentsAt(c.box), true);
    }
    for (int index : c.also_selected) {
      // Adds the tab to the selection of the active last tab, so the command closes all of them at
      // once.
      tabs->ToggleSelectionAt(index);
    }
    EXPECT_EQ(c.handled, HandleShellCloseTab(browser));
    // HandleShellCloseTab may add the placeholder; the command runs it
    // again, which must add no second one.
    chrome::CloseTab(browser);
    // A browser that loses its last tab goes away in a posted task, so the tasks must run before
    // the browser list is read.
    task_environment_.RunUntilIdle();
    // In a "closed" row the strip went with its browser, so |tabs| must not be read; the list of
    // browsers is checked instead.
    if (std::string(c.after) == "closed") {
      EXPECT_TRUE(BrowserList::GetInstance()->empty());
    } else {
      // Stops the test when the browser is gone, since |tabs| is read next.
      ASSERT_EQ(1u, BrowserList::GetInstance()->size());
      EXPECT_EQ(c.after, Describe(tabs));
      browser->window()->Close();
    }
  }
}

// Closing the placeholder would leave no placeholder to fall back on, so the command is reported
// as handled and the strip stays as it was.
TEST_F(ShellEmptyTabTest, CloseTabCommandOnTheActivePlaceholderDoesNothing) {
  Browser* browser = CreateBrowserWithTabs("aP");
  EXPECT_TRUE(HandleShellCloseTab(browser));
  chrome::CloseTab(browser);
  EXPECT_EQ("a P*", Describe(browser->tab_strip_model()));
}

// The strip must hold the placeholder before the page goes, or losing b would leave only a box
// tab. The later steps show the cases in which nothing is added: a box tab, the placeholder
// itself, and contents that belong to another browser's strip.
TEST_F(ShellEmptyTabTest, APageClosingItselfLeavesThePlaceholderFirst) {
  Browser* browser = CreateBrowserWithTabs("ab");
  TabStripModel* tabs = browser->tab_strip_model();
  SetTabInBox(tabs->GetWebContentsAt(0), true);
  // b is the only tab outside the box.
  browser->CloseContents(tabs->GetWebContentsAt(1));
  task_environment_.RunUntilIdle();
  ASSERT_EQ(1u, BrowserList::GetInstance()->size());
  EXPECT_EQ("a P*", Describe(tabs));

  // A box page closing itself adds nothing.
  browser->CloseContents(tabs->GetWebContentsAt(0));
  EXPECT_EQ("P*", Describe(tabs));
  // Neither does the placeholder, nor a contents of another strip.
  OnShellTabClosing(browser, tabs->GetWebContentsAt(0));
  // x is the last real tab of its own strip, but |browser| is asked about it, so neither the
  // lookup nor the count may treat it as a tab of |browser|.
  Browser* other = CreateBrowserWithTabs("x");
  OnShellTabClosing(browser, other->tab_strip_model()->GetWebContentsAt(0));
  EXPECT_EQ("P*", Describe(tabs));
}

TEST_F(ShellEmptyTabTest, EnsureFindAndCloseExtraPlaceholders) {
  Browser* browser = CreateBrowserWithTabs("a");
  TabStripModel* tabs = browser->tab_strip_model();
  EXPECT_EQ(-1, FindShellEmptyTab(tabs));
  // Index 1 is the end of the strip "a". The new tab is added in the background, so a is still
  // active afterwards.
  EXPECT_EQ(1, GetOrAddShellEmptyTab(browser));
  EXPECT_EQ("a* P", Describe(tabs));
  // An existing placeholder is reused, and activated on request.
  EnsureShellEmptyTab(browser, /*activate=*/true);
  EXPECT_EQ("a P*", Describe(tabs));

  Browser* many = CreateBrowserWithTabs("PaPP");
  // The last P would be active otherwise, and then the active and the rightmost placeholder would
  // be the same tab. With P at 0 active, 0 and 3 are kept and only index 2 is closed.
  many->tab_strip_model()->ActivateTabAt(0);
  EXPECT_EQ(3, FindShellEmptyTab(many->tab_strip_model()));
  CloseExtraEmptyTabs(many->tab_strip_model());
  // The rightmost and the active placeholder stay.
  EXPECT_EQ("P* a P", Describe(many->tab_strip_model()));
}

// Whether a tab is hidden depends on the address it shows now, not on how it was made. After the
// load the same contents count as visible, which gives 2 with a.
TEST_F(ShellEmptyTabTest, APlaceholderNavigatedAwayIsARealTab) {
  Browser* browser = CreateBrowserWithTabs("aP");
  content::WebContents* placeholder =
      browser->tab_strip_model()->GetWebContentsAt(1);
  ASSERT_TRUE(IsHiddenShellTab(placeholder));
  placeholder->GetController().LoadURLWithParams(
      content::NavigationController::LoadURLParams(TabUrl("z")));
  EXPECT_FALSE(IsShellEmptyTab(placeholder));
  EXPECT_EQ(2, CountVisibleShellTabs(browser->tab_strip_model()));
}

// The memory is looked up by contents address, and a later contents may be allocated at the same
// address. An entry left behind would then swallow the removal of a tab that the tab lists do
// know.
TEST_F(ShellEmptyTabTest, ADestroyedSuppressedPlaceholderLeavesNoEntry) {
  Browser* browser = CreateBrowserWithTabs("aP");
  content::WebContents* placeholder =
      browser->tab_strip_model()->GetWebContentsAt(1);
  // The tab list took the placeholder's insertion.
  const void* address = placeholder;
  // Gone without its removal being reported: the browser is destroyed as a
  // crash would destroy it.
  delete browser->window();
  // The pointer is stale here and serves as a lookup key; the contents it named are gone.
  EXPECT_FALSE(WasShellEmptyTabNotificationSuppressed(
      static_cast<content::WebContents*>(const_cast<void*>(address))));

  // A suppressed contents that is announced removed is forgotten once.
  Browser* other = CreateBrowserWithTabs("bP");
  content::WebContents* second = other->tab_strip_model()->GetWebContentsAt(1);
  // The question also erases the entry, so asking twice about one removal gives true and then
  // false.
  EXPECT_TRUE(WasShellEmptyTabNotificationSuppressed(second));
  EXPECT_FALSE(WasShellEmptyTabNotificationSuppressed(second));
}

TEST_F(ShellEmptyTabTest, SpacesAndTheLastActiveTabOfASpace) {
  Browser* browser = CreateBrowser();
  content::WebContents* a = AddTab(browser, "a", true, "s1");
  // On equal times the earlier tab wins, which would be a. Moving the clock makes b, the later one
  // in the strip, the clear answer.
  task_environment_.FastForwardBy(base::Seconds(1));
  content::WebContents* b = AddTab(browser, "b", true, "s1");
  AddTab(browser, "c", true, "s2");
  content::WebContents* box = AddTab(browser, "d", true, "s3");
  SetTabInBox(box, true);
  // The placeholder and the box tab have spaces of their own, s4 and s3, so counting either by
  // mistake would add an entry to the map below.
  AddTab(browser, "P", false, "s4");
  AddTab(browser, "e", false);
  TabStripModel* tabs = browser->tab_strip_model();
  EXPECT_EQ(b, FindLastActiveSpaceTab(tabs, "s1"));
  tabs->ActivateTabAt(0);
  // The clock is not advanced again after b was added, so a does not need a later time than b to
  // be found: it is also the earlier tab in the strip.
  EXPECT_EQ(a, FindLastActiveSpaceTab(tabs, "s1"));
  EXPECT_EQ(nullptr, FindLastActiveSpaceTab(tabs, "s3"));
  // Index 5 is e, which was given no space. The empty id matches such a tab, yet e has no entry in
  // the map.
  EXPECT_TRUE(IsTabInSpace(tabs->GetWebContentsAt(5), ""));
  EXPECT_EQ((std::map<std::string, int>{{"s1", 2}, {"s2", 1}}),
            SpacesWithOpenTabs());

  // The next browser gets no shell window, so its space s9 must stay out of the count, while the
  // first browser's tabs are still counted.
  shell_windows_.reset();
  Browser* plain = CreateBrowser();
  AddTab(plain, "f", true, "s9");
  EXPECT_EQ((std::map<std::string, int>{{"s1", 2}, {"s2", 1}}),
            SpacesWithOpenTabs());
}

}  // namespace
}  // namespace halvex

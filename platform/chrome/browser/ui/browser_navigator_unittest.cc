/*
 * Checks which page Navigate loads, where a new tab lands in the strip and which tab is active
 * afterwards. A table of dispositions runs each case in a browser of its own; the other tests use
 * the fixture's browser, which starts without tabs. Tabs are set up through chrome::AddTabAt,
 * which itself goes through Navigate, so a fault there can show up in the setup as well as in the
 * checks.
 */
#include "chrome/browser/ui/browser_navigator.h"

#include <string>

#include "base/test/task_environment.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "chrome/browser/ui/browser_window.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/test/base/testing_profile.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "url/gurl.h"

namespace {

const GURL kFirst("https://first.example/");
const GURL kSecond("https://second.example/");
const GURL kTarget("https://target.example/page");

// Holds one browser per test. The window is closed in TearDown, while the profile and the task
// environment still exist, as members are destroyed only after it.
class BrowserNavigatorTest : public testing::Test {
 protected:
  void SetUp() override {
    browser_ = Browser::Create(Browser::CreateParams(&profile_, true));
  }
  void TearDown() override { browser_->window()->Close(); }

  TabStripModel* tabs() { return browser_->tab_strip_model(); }

  // A page with no committed entry reads as a link navigation. The disposition cases expect other
  // transitions, so a missing entry fails their comparison instead of passing unnoticed.
  ui::PageTransition TransitionOf(content::WebContents* contents) {
    content::NavigationEntry* entry =
        contents->GetController().GetLastCommittedEntry();
    return entry ? entry->GetTransitionType() : ui::PAGE_TRANSITION_LINK;
  }

  // Declared first, so it is set up before the profile and outlives it.
  base::test::TaskEnvironment task_environment_;
  TestingProfile profile_;
  Browser* browser_ = nullptr;
};

// One row of the disposition table: the strip before the call, the request, and the strip expected
// after it.
struct DispositionCase {
  const char* name;
  WindowOpenDisposition disposition;
  // Tabs the browser holds before (the second one active when there are
  // two).
  int tabs_before;
  ui::PageTransition transition;
  // What comes out: the tab count, the index of the page navigated and
  // whether it is the active tab.
  int tabs_after;
  int page_index;
  bool page_active;
};

TEST_F(BrowserNavigatorTest, DispositionsOpenOrNavigateTheRightPage) {
  const DispositionCase kCases[] = {
      {"current tab loads in the active page",
       WindowOpenDisposition::CURRENT_TAB, 2, ui::PAGE_TRANSITION_TYPED, 2, 1,
       true},
      {"current tab without tabs opens one", WindowOpenDisposition::CURRENT_TAB,
       0, ui::PAGE_TRANSITION_TYPED, 1, 0, true},
      {"foreground tab goes to the end in front",
       WindowOpenDisposition::NEW_FOREGROUND_TAB, 2,
       ui::PAGE_TRANSITION_AUTO_BOOKMARK, 3, 2, true},
      {"background tab goes to the end behind",
       WindowOpenDisposition::NEW_BACKGROUND_TAB, 2,
       ui::PAGE_TRANSITION_AUTO_TOPLEVEL, 3, 2, false},
  };
  // Each case gets a fresh browser, so the tab counts and indexes in the table do not depend on
  // the cases before it.
  for (const DispositionCase& c : kCases) {
    SCOPED_TRACE(c.name);
    Browser* browser = Browser::Create(Browser::CreateParams(&profile_, true));
    TabStripModel* strip = browser->tab_strip_model();
    // Both tabs are opened in front, so with two of them the second, at index 1, is active. That
    // is why the current-tab case expects page index 1 and the end cases expect index 2.
    if (c.tabs_before > 0) {
      chrome::AddTabAt(browser, kFirst, -1, /*foreground=*/true);
    }
    if (c.tabs_before > 1) {
      chrome::AddTabAt(browser, kSecond, -1, /*foreground=*/true);
    }
    // Read before navigating, for the background case, which must leave the active tab where it
    // was.
    const int active_before = strip->active_index();

    NavigateParams params(browser, kTarget, c.transition);
    params.disposition = c.disposition;
    content::WebContents* page = Navigate(&params);

    ASSERT_TRUE(page);
    EXPECT_EQ(page, params.navigated_or_inserted_contents);
    EXPECT_EQ(c.tabs_after, strip->count());
    EXPECT_EQ(c.page_index, strip->GetIndexOfWebContents(page));
    EXPECT_EQ(kTarget, page->GetVisibleURL());
    EXPECT_EQ(c.transition, TransitionOf(page));
    if (c.page_active) {
      EXPECT_EQ(page, strip->GetActiveWebContents());
    } else {
      EXPECT_EQ(active_before, strip->active_index());
    }
    browser->window()->Close();
  }
}

// The source page is at index 0 while the second tab is active, so a load that fell back to the
// active page would change the wrong address. Loading in the source must not bring it to the front
// either.
TEST_F(BrowserNavigatorTest, CurrentTabPrefersTheSourcePage) {
  content::WebContents* first =
      chrome::AddTabAt(browser_, kFirst, -1, /*foreground=*/true);
  content::WebContents* second =
      chrome::AddTabAt(browser_, kSecond, -1, /*foreground=*/true);

  NavigateParams params(browser_, kTarget, ui::PAGE_TRANSITION_TYPED);
  params.disposition = WindowOpenDisposition::CURRENT_TAB;
  params.source_contents = first;
  EXPECT_EQ(first, Navigate(&params));

  EXPECT_EQ(kTarget, first->GetVisibleURL());
  EXPECT_EQ(kSecond, second->GetVisibleURL());
  EXPECT_EQ(second, tabs()->GetActiveWebContents());
  // The load went into the page's history after what it showed.
  EXPECT_EQ(2, first->GetController().GetEntryCount());
}

TEST_F(BrowserNavigatorTest, NewTabTakesTheGivenPlaceAndClampsBeyondTheEnd) {
  chrome::AddTabAt(browser_, kFirst, -1, /*foreground=*/true);
  chrome::AddTabAt(browser_, kSecond, -1, /*foreground=*/true);

  NavigateParams at_start(browser_, kTarget, ui::PAGE_TRANSITION_LINK);
  at_start.disposition = WindowOpenDisposition::NEW_BACKGROUND_TAB;
  at_start.tabstrip_index = 0;
  // Inserted in front of the two existing tabs, which makes three for the next step.
  EXPECT_EQ(0, tabs()->GetIndexOfWebContents(Navigate(&at_start)));

  NavigateParams beyond(browser_, kTarget, ui::PAGE_TRANSITION_LINK);
  beyond.disposition = WindowOpenDisposition::NEW_BACKGROUND_TAB;
  beyond.tabstrip_index = 40;
  // The strip now holds three tabs, so 40 is past the end and becomes index 3.
  EXPECT_EQ(3, tabs()->GetIndexOfWebContents(Navigate(&beyond)));
}

TEST_F(BrowserNavigatorTest, UnhandledRequestsOpenNothing) {
  chrome::AddTabAt(browser_, kFirst, -1, /*foreground=*/true);

  NavigateParams no_browser(nullptr, kTarget, ui::PAGE_TRANSITION_LINK);
  // Filled in beforehand, so the null found afterwards shows that Navigate clears the field even
  // when it returns early.
  no_browser.navigated_or_inserted_contents = tabs()->GetActiveWebContents();
  EXPECT_EQ(nullptr, Navigate(&no_browser));
  EXPECT_EQ(nullptr, no_browser.navigated_or_inserted_contents);

  // All three values reach the default branch of the switch, the cast one included, so no contents
  // are created for them.
  for (WindowOpenDisposition disposition :
       {WindowOpenDisposition::SAVE_TO_DISK,
        WindowOpenDisposition::IGNORE_ACTION,
        static_cast<WindowOpenDisposition>(99)}) {
    NavigateParams params(browser_, kTarget, ui::PAGE_TRANSITION_LINK);
    params.disposition = disposition;
    EXPECT_EQ(nullptr, Navigate(&params));
  }
  // Still the one tab opened at the top, on its first address: the refused requests neither added
  // a tab nor loaded in the active one.
  EXPECT_EQ(1, tabs()->count());
  EXPECT_EQ(kFirst, tabs()->GetActiveWebContents()->GetVisibleURL());
}

}  // namespace

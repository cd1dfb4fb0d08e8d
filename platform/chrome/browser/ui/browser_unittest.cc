/*
 * Tests a browser together with its window, its tab strip and the global browser lists. Recorders
 * turn observer calls into plain lists, which the tests compare as a whole, so a missing, extra or
 * misplaced notification fails. The browser lists are shared by the whole process, so a test has
 * to leave no browser behind: each one closes its windows, or lets the last tab close them.
 */
#include "chrome/browser/ui/browser.h"

#include <string>
#include <vector>

#include "base/scoped_observation.h"
#include "base/test/task_environment.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "chrome/browser/ui/browser_window.h"
#include "chrome/browser/ui/browser_window/internal/global_browser_collection.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/test/base/testing_profile.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/page_navigator.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "url/gurl.h"

namespace {

// Writes each notification as a word and a session id, such as "added 7" for a browser whose id is
// 7, in the order they arrive.
class CollectionRecorder : public BrowserCollectionObserver {
 public:
  void OnBrowserAdded(Browser* browser) override { Record("added", browser); }
  void OnBrowserRemoved(Browser* browser) override {
    Record("removed", browser);
  }
  void OnBrowserActivated(Browser* browser) override {
    Record("activated", browser);
  }
  void OnBrowserDeactivated(Browser* browser) override {
    Record("deactivated", browser);
  }

  void Record(const std::string& what, Browser* browser) {
    events.push_back(what + " " + std::to_string(browser->session_id().id()));
  }
  std::vector<std::string> events;
};

// Keeps only the kind of each change, as its test has a single tab.
class TabChangeRecorder : public TabStripModelObserver {
 public:
  void TabChangedAt(content::WebContents* contents,
                    int index,
                    TabChangeType change_type) override {
    changes.push_back(change_type);
  }
  std::vector<TabChangeType> changes;
};

// Builds the same text as CollectionRecorder::Record, so expected and recorded events can be
// compared; the two formats have to change together.
std::string Event(const std::string& what, Browser* browser) {
  return what + " " + std::to_string(browser->session_id().id());
}

// Makes browsers on demand instead of in SetUp, since the tests differ in how many they need and
// some check the exact number in the list.
class BrowserTest : public testing::Test {
 protected:
  Browser* CreateBrowser(Browser::Type type = Browser::TYPE_NORMAL) {
    return Browser::Create(Browser::CreateParams(type, &profile_, true));
  }

  // Declared before the profile, so it exists first and is destroyed last.
  base::test::TaskEnvironment task_environment_;
  TestingProfile profile_;
};

TEST_F(BrowserTest, WindowOwnsTheBrowserAndTheListKnowsIt) {
  CollectionRecorder recorder;
  // Declared after the recorder, so it is destroyed first and stops observing while the recorder
  // still exists.
  base::ScopedObservation<BrowserCollection, BrowserCollectionObserver>
      observation(&recorder);
  observation.Observe(GlobalBrowserCollection::GetInstance());

  Browser* browser = CreateBrowser();
  ASSERT_TRUE(browser->window());
  // Creating a browser does not show its window; that takes the Show() below, which also activates
  // it.
  EXPECT_FALSE(browser->window()->IsVisible());
  EXPECT_EQ(1u, BrowserList::GetInstance()->size());
  EXPECT_FALSE(GlobalBrowserCollection::GetInstance()->IsEmpty());

  browser->window()->Show();
  EXPECT_TRUE(browser->window()->IsActive());
  EXPECT_EQ(browser, BrowserList::GetInstance()->GetLastActive());

  // The texts are built before Close(), because the browser goes with its window and its session
  // id cannot be read afterwards.
  const std::string removed = Event("removed", browser);
  const std::string added = Event("added", browser);
  const std::string activated = Event("activated", browser);
  const std::string deactivated = Event("deactivated", browser);
  browser->window()->Close();
  EXPECT_TRUE(BrowserList::GetInstance()->empty());
  // The deactivation has to come before the removal, so observers hear of it while the browser is
  // still listed.
  EXPECT_EQ((std::vector<std::string>{added, activated, deactivated, removed}),
            recorder.events);
}

TEST_F(BrowserTest, CollectionWalksInCreationOrActivationOrder) {
  Browser* first = CreateBrowser();
  Browser* second = CreateBrowser();
  Browser* third = CreateBrowser();
  // Second is shown, then first, and third never, which gives each a different place in the
  // activation order.
  second->window()->Show();
  first->window()->Show();
  EXPECT_FALSE(second->window()->IsActive());

  std::vector<Browser*> walked;
  // Returning true keeps the walk going.
  auto collect = [&](Browser* browser) {
    walked.push_back(browser);
    return true;
  };
  GlobalBrowserCollection::GetInstance()->ForEach(
      collect, BrowserCollection::Order::kCreation);
  EXPECT_EQ((std::vector<Browser*>{first, second, third}), walked);

  walked.clear();
  GlobalBrowserCollection::GetInstance()->ForEach(
      collect, BrowserCollection::Order::kActivation);
  // The latest activation comes first: first, then second, then third, which was never activated.
  // With these steps that is the same sequence as the creation order.
  EXPECT_EQ((std::vector<Browser*>{first, second, third}), walked);

  // Returning false stops the walk.
  walked.clear();
  GlobalBrowserCollection::GetInstance()->ForEach([&](Browser* browser) {
    walked.push_back(browser);
    return false;
  });
  // Three browsers exist, so a count of one shows that the walk ended at the first false.
  EXPECT_EQ(1u, walked.size());

  for (Browser* browser : {first, second, third}) {
    browser->window()->Close();
  }
}

TEST_F(BrowserTest, LastTabClosingClosesTheWindow) {
  Browser* browser = CreateBrowser();
  chrome::AddTabAt(browser, GURL("https://a.test/"), -1, true);
  browser->tab_strip_model()->CloseWebContentsAt(0, TabStripModel::CLOSE_NONE);
  // The window closes once the tab strip has returned.
  EXPECT_EQ(1u, BrowserList::GetInstance()->size());
  // Runs the work left pending by the closed tab, which is what closes the window; no Close() is
  // needed in this test.
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(BrowserList::GetInstance()->empty());
}

// A title update on the page must reach the strip's observers as one change of kind kAll.
TEST_F(BrowserTest, PageChangesBecomeFullTabChanges) {
  Browser* browser = CreateBrowser();
  content::WebContents* contents =
      chrome::AddTabAt(browser, GURL("https://a.test/"), -1, true);
  EXPECT_EQ(GURL("https://a.test/"), contents->GetVisibleURL());
  TabChangeRecorder recorder;
  // Added only after the tab is open, so the list holds the title change alone and nothing from
  // the insertion.
  browser->tab_strip_model()->AddObserver(&recorder);
  contents->UpdateTitleForEntry(nullptr, u"A page");
  EXPECT_EQ(std::vector<TabChangeType>{TabChangeType::kAll}, recorder.changes);
  // Removed before the window closes, while the strip still exists, and before the local recorder
  // goes out of scope.
  browser->tab_strip_model()->RemoveObserver(&recorder);
  browser->window()->Close();
}

// Valid addresses add a tab whose history entry carries the given transition; invalid ones return
// null and leave the strip alone.
TEST_F(BrowserTest, NewTabsKeepHowTheirNavigationStarted) {
  Browser* browser = CreateBrowser();
  TabStripModel* tabs = browser->tab_strip_model();
  chrome::AddTabAt(browser, GURL("https://first.test/"), -1, true);
  const struct {
    ui::PageTransition transition;
    const char* url;
    bool adds_tab;
  } kCases[] = {
      {ui::PAGE_TRANSITION_TYPED, "https://typed.test/", true},
      {ui::PAGE_TRANSITION_AUTO_BOOKMARK, "https://fav.test/", true},
      {ui::PAGE_TRANSITION_LINK, "https://link.test/", true},
      {ui::PAGE_TRANSITION_TYPED, "", false},
      {ui::PAGE_TRANSITION_LINK, "not a url", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.url);
    // Read anew for each case, as the tabs pile up in one browser: the count goes from 1 to 4 over
    // the three valid addresses and stays there.
    const int count = tabs->count();
    content::WebContents* contents =
        chrome::AddSelectedTabWithURL(browser, GURL(c.url), c.transition);
    // Asserted rather than expected, as the checks further down dereference the contents.
    ASSERT_EQ(c.adds_tab, contents != nullptr);
    ASSERT_EQ(count + (c.adds_tab ? 1 : 0), tabs->count());
    if (!c.adds_tab) {
      continue;
    }
    // Added at the end, active, its one entry carrying the transition.
    EXPECT_EQ(contents, tabs->GetWebContentsAt(tabs->count() - 1));
    EXPECT_EQ(contents, tabs->GetActiveWebContents());
    EXPECT_EQ(
        c.transition,
        contents->GetController().GetLastCommittedEntry()->GetTransitionType());
  }
  // Tabs opened by index are link navigations.
  content::WebContents* behind =
      chrome::AddTabAt(browser, GURL("https://behind.test/"), 0, false);
  // Index 0 puts the tab ahead of the four already there, unlike the earlier ones, which went to
  // the end.
  EXPECT_EQ(behind, tabs->GetWebContentsAt(0));
  EXPECT_EQ(
      ui::PAGE_TRANSITION_LINK,
      behind->GetController().GetLastCommittedEntry()->GetTransitionType());
  browser->window()->Close();
}

// Runs requests coming from a page that is not the active tab, so loading in the asking page and
// loading in the active page give different results.
TEST_F(BrowserTest, PageRequestsOpenWhereTheirDispositionSays) {
  const struct {
    const char* name;
    WindowOpenDisposition disposition;
    // The address loads in the page that asked, else in a new tab at the
    // end; and whether that page is then the active one.
    bool in_source;
    // False for the current-tab case too: the asking page is behind, and loading in it does not
    // bring it forward.
    bool active;
  } kCases[] = {
      {"current tab: the page that asked", WindowOpenDisposition::CURRENT_TAB,
       true, false},
      {"foreground tab", WindowOpenDisposition::NEW_FOREGROUND_TAB, false,
       true},
      {"singleton tab opens in front", WindowOpenDisposition::SINGLETON_TAB,
       false, true},
      {"background tab", WindowOpenDisposition::NEW_BACKGROUND_TAB, false,
       false},
  };
  const GURL target("https://asked.test/");
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new browser per case keeps the indexes fixed: source at 0, other at 1 and active, an added
    // tab at 2.
    Browser* browser = CreateBrowser();
    TabStripModel* tabs = browser->tab_strip_model();
    content::WebContents* source =
        chrome::AddTabAt(browser, GURL("https://source.test/"), -1, true);
    content::WebContents* other =
        chrome::AddTabAt(browser, GURL("https://other.test/"), -1, true);

    content::WebContents* opened = browser->OpenURLFromTab(
        source, content::OpenURLParams(target, c.disposition, true));

    // Stops here on null, as the next line reads the page's address.
    ASSERT_TRUE(opened);
    EXPECT_EQ(target, opened->GetVisibleURL());
    if (c.in_source) {
      // The load reuses the asking page, so the strip stays at two tabs.
      EXPECT_EQ(source, opened);
      EXPECT_EQ(2, tabs->count());
    } else {
      EXPECT_EQ(3, tabs->count());
      EXPECT_EQ(2, tabs->GetIndexOfWebContents(opened));
    }
    EXPECT_EQ(c.active, tabs->GetActiveWebContents() == opened);
    // When the opened page is not in front, the tab that was active before must still be.
    if (!c.active) {
      EXPECT_EQ(other, tabs->GetActiveWebContents());
    }
    browser->window()->Close();
  }
}

// Follows visibility through switching tabs, minimising and restoring the window.
TEST_F(BrowserTest, ActiveTabOfAShownWindowIsShown) {
  Browser* browser = CreateBrowser();
  content::WebContents* first =
      chrome::AddTabAt(browser, GURL("https://a.test/"), -1, true);
  // Opened behind, so the first tab is active until index 1 is activated below.
  content::WebContents* second =
      chrome::AddTabAt(browser, GURL("https://b.test/"), -1, false);
  browser->window()->Show();
  browser->tab_strip_model()->ActivateTabAt(1);
  EXPECT_EQ(content::Visibility::VISIBLE, second->GetVisibility());
  EXPECT_EQ(content::Visibility::HIDDEN, first->GetVisibility());
  browser->window()->Minimize();
  // Minimising hides even the active tab's page, and restoring shows it again without another
  // activation of the tab.
  EXPECT_EQ(content::Visibility::HIDDEN, second->GetVisibility());
  EXPECT_FALSE(browser->window()->IsActive());
  browser->window()->Restore();
  EXPECT_EQ(content::Visibility::VISIBLE, second->GetVisibility());
  browser->window()->Close();
}

TEST_F(BrowserTest, OffTheRecordProfileHasItsOwnBrowsers) {
  // The flag allows the profile to be made here; the call with false further down must find this
  // same one instead of making another.
  Profile* otr = profile_.GetPrimaryOTRProfile(/*create_if_needed=*/true);
  ASSERT_TRUE(otr);
  EXPECT_TRUE(otr->IsOffTheRecord());
  EXPECT_EQ(&profile_, otr->GetOriginalProfile());
  EXPECT_EQ(otr, profile_.GetPrimaryOTRProfile(false));
  Browser* browser =
      Browser::Create(Browser::CreateParams(otr, /*user_gesture=*/true));
  EXPECT_EQ(otr, browser->profile());
  // The window is closed before the profile is destroyed, since its browser refers to that
  // profile.
  browser->window()->Close();
  profile_.DestroyOffTheRecordProfile(otr);
  EXPECT_FALSE(profile_.HasPrimaryOTRProfile());
}

}  // namespace

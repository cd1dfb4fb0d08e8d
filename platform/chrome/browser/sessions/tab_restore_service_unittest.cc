/*
 * Exercises the recently closed list through browser windows: the tests close tabs or windows,
 * look at the entries this leaves, newest first, and reopen them by recency or by id. The fixture
 * makes a new profile for each test, so no entries carry over from one to the next. Tests that
 * open windows close them before they end, while the profile is still alive.
 */
#include "components/sessions/core/tab_restore_service.h"

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "chrome/browser/sessions/tab_restore_service_factory.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/browser_live_tab_context.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "chrome/browser/ui/browser_window.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/test/base/testing_profile.h"
#include "components/sessions/content/content_live_tab.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "url/gurl.h"

namespace {

using sessions::tab_restore::Tab;
using sessions::tab_restore::Window;

class TabRestoreServiceTest : public testing::Test {
 protected:
  // The platform's own behaviour, without the product's window hooks.
  TabRestoreServiceTest() {
    // The first argument lists features to turn on, the second those to turn off, so this disables
    // the named one for the life of the fixture.
    features_.InitFromCommandLine("", "HalvexOneWindow");
  }

  Browser* CreateBrowser(const std::vector<std::string>& urls) {
    Browser* browser = Browser::Create(
        Browser::CreateParams(&profile_, /*user_gesture=*/true));
    for (const std::string& url : urls) {
      // Index -1 appends, and each tab opens in the foreground, so the tabs stand in the order of
      // the list and the last one is selected.
      chrome::AddTabAt(browser, GURL(url), -1, /*foreground=*/true);
    }
    browser->window()->Show();
    return browser;
  }

  sessions::TabRestoreService* service() {
    return TabRestoreServiceFactory::GetForProfile(&profile_);
  }

  // Members are destroyed in reverse order: the profile goes first, while the task environment and
  // the feature settings it may rely on still exist.
  base::test::ScopedFeatureList features_;
  base::test::TaskEnvironment task_environment_;
  TestingProfile profile_;
};

TEST_F(TabRestoreServiceTest, ClosedTabIsRemembered) {
  Browser* browser = CreateBrowser({"https://a.test/", "https://b.test/"});
  content::WebContents* b = browser->tab_strip_model()->GetWebContentsAt(1);
  b->GetController().LoadURLWithParams(
      content::NavigationController::LoadURLParams(GURL("https://b2.test/")));
  browser->tab_strip_model()->SetTabPinned(1, true);
  // Pinning has moved b.test from index 1 to index 0, so this closes b.test and not a.test. The
  // entry's tabstrip_index of 0 is that new place.
  browser->tab_strip_model()->CloseWebContentsAt(
      0, TabStripModel::CLOSE_CREATE_HISTORICAL_TAB);

  ASSERT_EQ(1u, service()->entries().size());
  const auto& entry = *service()->entries().front();
  ASSERT_EQ(sessions::tab_restore::TAB, entry.type);
  const Tab& tab = static_cast<const Tab&>(entry);
  // The closed tab had loaded b.test and then b2.test, hence two navigations with the current one
  // at index 1.
  ASSERT_EQ(2u, tab.navigations.size());
  EXPECT_EQ(1, tab.current_navigation_index);
  EXPECT_TRUE(tab.pinned);
  EXPECT_EQ(0, tab.tabstrip_index);
  EXPECT_EQ(browser->session_id(), tab.browser_id);

  // Reopened in the same window, where it was.
  std::vector<sessions::LiveTab*> restored =
      service()->RestoreMostRecentEntry(nullptr);
  // The null context does no harm here, because the window recorded in the entry's browser_id is
  // still open and takes the tab back. Restoring also removes the entry from the list.
  ASSERT_EQ(1u, restored.size());
  EXPECT_TRUE(service()->entries().empty());
  EXPECT_EQ(2, browser->tab_strip_model()->count());
  content::WebContents* reopened =
      static_cast<sessions::ContentLiveTab*>(restored[0])->web_contents();
  EXPECT_EQ(GURL("https://b2.test/"), reopened->GetVisibleURL());
  EXPECT_TRUE(reopened->GetController().CanGoBack());
  EXPECT_EQ(reopened, browser->tab_strip_model()->GetActiveWebContents());
  browser->window()->Close();
}

TEST_F(TabRestoreServiceTest, ClosingAWindow) {
  Browser* single = CreateBrowser({"https://single.test/"});
  single->window()->Close();
  Browser* multi = CreateBrowser({"https://m1.test/", "https://m2.test/"});
  multi->window()->Close();
  Browser* blank = CreateBrowser({"chrome://newtab/"});
  blank->window()->Close();

  // Newest first: the window of two tabs, then the single tab; the new-tab
  // page is not worth an entry.
  ASSERT_EQ(2u, service()->entries().size());
  const auto& window_entry = *service()->entries().front();
  ASSERT_EQ(sessions::tab_restore::WINDOW, window_entry.type);
  EXPECT_EQ(2u, static_cast<const Window&>(window_entry).tabs.size());
  EXPECT_EQ(sessions::tab_restore::TAB, service()->entries().back()->type);

  // A window entry reopens in a new window.
  std::vector<sessions::LiveTab*> restored =
      service()->RestoreMostRecentEntry(nullptr);
  EXPECT_EQ(2u, restored.size());
  // The three earlier windows have closed, so the reopened one is alone in the list, at index 0.
  ASSERT_EQ(1u, BrowserList::GetInstance()->size());
  Browser* reopened = BrowserList::GetInstance()->get(0);
  EXPECT_EQ(2, reopened->tab_strip_model()->count());
  EXPECT_TRUE(reopened->window()->IsVisible());

  // The single tab's window is gone: it reopens in the given one.
  restored = service()->RestoreMostRecentEntry(reopened->live_tab_context());
  // The two tabs of the reopened window plus the single one make three.
  EXPECT_EQ(3, reopened->tab_strip_model()->count());
  reopened->window()->Close();
}

TEST_F(TabRestoreServiceTest, EntriesCanBeRemovedAndAreBounded) {
  // This tab stays at index 0 throughout. It keeps the window from running out of tabs and puts
  // each tab added in the loop at index 1, where it is closed.
  Browser* browser = CreateBrowser({"https://keep.test/"});
  for (size_t i = 0; i < sessions::TabRestoreService::kMaxEntries + 3; ++i) {
    chrome::AddTabAt(browser, GURL("https://t" + std::to_string(i) + ".test/"),
                     -1, true);
    browser->tab_strip_model()->CloseWebContentsAt(
        1, TabStripModel::CLOSE_CREATE_HISTORICAL_TAB);
  }
  // Three more tabs were closed than the list may hold, yet its size stops at kMaxEntries.
  EXPECT_EQ(sessions::TabRestoreService::kMaxEntries,
            service()->entries().size());
  const SessionID newest = service()->entries().front()->id;
  service()->RemoveEntryById(newest);
  // A fresh id matches no entry, so this call changes nothing and the count drops by one, not two.
  service()->RemoveEntryById(SessionID::NewUnique());
  EXPECT_EQ(sessions::TabRestoreService::kMaxEntries - 1,
            service()->entries().size());
  EXPECT_NE(newest, service()->entries().front()->id);
  browser->window()->Close();
}

// Where a closed tab goes by disposition: a new tab of the asking window
// (selected only in the foreground), or a window of its own.
TEST_F(TabRestoreServiceTest, RestoreByIdFollowsTheDisposition) {
  Browser* origin = CreateBrowser({"https://keep.test/", "https://a.test/",
                                   "https://b.test/", "https://c.test/"});
  Browser* asking = CreateBrowser({"https://asking.test/"});
  TabStripModel* origin_tabs = origin->tab_strip_model();
  // Closing index 1 three times takes a.test, b.test and c.test in turn, as the rest shift left.
  // With the newest first, the entries then read c, b, a.
  for (int i = 0; i < 3; ++i) {
    origin_tabs->CloseWebContentsAt(1,
                                    TabStripModel::CLOSE_CREATE_HISTORICAL_TAB);
  }
  ASSERT_EQ(3u, service()->entries().size());
  const SessionID c = service()->entries().front()->id;
  const SessionID b = (*std::next(service()->entries().begin()))->id;
  const SessionID a = service()->entries().back()->id;
  // An id that matches nothing restores no tab and leaves the list as it was; the three real
  // entries are still there to be used below.
  EXPECT_TRUE(service()
                  ->RestoreEntryById(asking->live_tab_context(),
                                     SessionID::InvalidValue(),
                                     WindowOpenDisposition::NEW_FOREGROUND_TAB)
                  .empty());

  ASSERT_EQ(1u,
            service()
                ->RestoreEntryById(asking->live_tab_context(), c,
                                   WindowOpenDisposition::NEW_FOREGROUND_TAB)
                .size());
  TabStripModel* asking_tabs = asking->tab_strip_model();
  // The asking window had one tab, and c.test joins it as the selected one.
  ASSERT_EQ(2, asking_tabs->count());
  EXPECT_EQ(GURL("https://c.test/"),
            asking_tabs->GetActiveWebContents()->GetVisibleURL());
  ASSERT_EQ(1u,
            service()
                ->RestoreEntryById(asking->live_tab_context(), b,
                                   WindowOpenDisposition::NEW_BACKGROUND_TAB)
                .size());
  // b.test is appended at index 2, but c.test stays active because the tab was asked for in the
  // background.
  ASSERT_EQ(3, asking_tabs->count());
  EXPECT_EQ(GURL("https://b.test/"),
            asking_tabs->GetWebContentsAt(2)->GetVisibleURL());
  EXPECT_EQ(GURL("https://c.test/"),
            asking_tabs->GetActiveWebContents()->GetVisibleURL());
  // The origin window is still open and yet has only keep.test: a given disposition outweighs the
  // window recorded in the entry.
  EXPECT_EQ(1, origin_tabs->count());
  // Without a disposition the tab goes back to the window it came from.
  ASSERT_EQ(1u,
            service()->RestoreEntryById(asking->live_tab_context(), a).size());
  // The asking window was passed here too, but a.test went to the origin window, taking it from
  // one tab to two.
  EXPECT_EQ(2, origin_tabs->count());
  EXPECT_TRUE(service()->entries().empty());
  asking->window()->Close();
  origin->window()->Close();
}

TEST_F(TabRestoreServiceTest, LoadingTheLastSessionTellsObserversOnce) {
  struct Counter : sessions::TabRestoreServiceObserver {
    void TabRestoreServiceChanged(sessions::TabRestoreService*) override {
      ++changes;
    }
    int changes = 0;
  } counter;
  service()->AddObserver(&counter);
  EXPECT_FALSE(service()->IsLoaded());
  service()->LoadTabsFromLastSession();
  // The repeated call finds the last session already loaded and must not notify again, so the
  // count stays at 1.
  service()->LoadTabsFromLastSession();
  EXPECT_TRUE(service()->IsLoaded());
  EXPECT_EQ(1, counter.changes);
  // The counter lives on the stack and the service lives on with the profile, so it has to be
  // unregistered before it goes out of scope.
  service()->RemoveObserver(&counter);
}

}  // namespace

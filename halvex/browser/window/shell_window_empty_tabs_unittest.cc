/*
 * Exercises the placeholder clean-up, the step that swaps a fresh new tab for the command bar, and
 * the page overlay's empty state. A tab strip is written as a string of letters, built from it tab
 * by tab and read back in the same notation, so one expectation covers order, active tab and
 * splits. Some tests call the clean-up directly; others add tabs and run the task loop, because
 * that work is posted. Calls to the overlay and the command bar are read from logs, cleared just
 * before the step being judged.
 */
#include <memory>
#include <string>
#include <vector>

#include "chrome/browser/lifetime/browser_shutdown.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "chrome/browser/ui/tabs/tab_interface.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "halvex/browser/ui/mac/test/fake_shell_mac_views.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_tab_watchers.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/test/shell_adapter_harness.h"
#include "ui/views/controls/webview/web_view.h"
#include "url/gurl.h"

namespace halvex {
namespace {

// Tabs by letter: "P" the placeholder, "N" the New Tab page, "B" a blank
// page, any other letter https://<letter>.example/.
GURL UrlOf(char name) {
  switch (name) {
    case 'P':
      return GURL(kShellEmptyTabUrl);
    case 'N':
      return GURL("chrome://newtab/");
    case 'B':
      return GURL("about:blank");
    default:
      return GURL(std::string("https://") + name + ".example/");
  }
}

// Reads a page back into the letter UrlOf would take. The placeholder is recognised by
// IsShellEmptyTab before any address is compared, the same test the window code uses.
char NameOf(content::WebContents* contents) {
  if (IsShellEmptyTab(contents)) {
    return 'P';
  }
  const GURL& url = contents->GetVisibleURL();
  if (url.host() == "newtab") {
    return 'N';
  }
  return url.spec() == "about:blank" ? 'B' : url.host()[0];
}

// "aP*" for [a, placeholder (active)]; "|" follows a split's first tab.
std::string Describe(const TabStripModel* tabs) {
  // The star is written before the split bar, so a split whose active half comes first reads
  // "a*|P".
  std::string text;
  for (int i = 0; i < tabs->count(); ++i) {
    text += NameOf(tabs->GetWebContentsAt(i));
    if (i == tabs->active_index()) {
      text += '*';
    }
    // Being split is not enough: the next tab must belong to the same split, or two splits side by
    // side would read as one. The bound is tested before index i + 1 is used.
    if (tabs->GetTabAtIndex(i)->IsSplit() && i + 1 < tabs->count() &&
        tabs->GetTabAtIndex(i + 1)->GetSplit() ==
            tabs->GetTabAtIndex(i)->GetSplit()) {
      text += '|';
    }
  }
  return text;
}

class ShellWindowEmptyTabsTest : public ShellAdapterTest {
 protected:
  // The quitting flag belongs to the process, not to the fixture, so one left set would reach
  // later tests. It is cleared before the base class tears down.
  void TearDown() override {
    browser_shutdown::SetTryingToQuit(false);
    ShellAdapterTest::TearDown();
  }

  // Adds one tab per letter; the last one ends up active.
  void AddTabs(Browser* browser, const std::string& names) {
    for (char name : names) {
      env_->AddTab(browser, UrlOf(name));
    }
  }
};

// Runs one clean-up per strip. For "Pa" with split_with 0, 'a' is active and is split with the
// placeholder; the clean-up closes that placeholder because it sits in a split, then adds a new
// one at the end, giving "a*P". For "aN" the New Tab page stays, since it gives way only when it
// is the single tab.
TEST_F(ShellWindowEmptyTabsTest, CleanUpLeavesOneHiddenPlaceholderPerBrowser) {
  struct Case {
    const char* name;
    const char* tabs;
    // Make the tab at this index and the active one a split (-1: none).
    int split_with;
    bool leaving;
    bool quitting;
    const char* expected;
  } cases[] = {
      {"a lone New Tab page gives way to the placeholder", "N", -1, false,
       false, "P*"},
      {"real tabs get a placeholder at the end", "ab", -1, false, false,
       "ab*P"},
      {"surplus placeholders close, the active one stays", "aPP", -1, false,
       false, "aP*"},
      {"a placeholder in a split closes", "Pa", 0, false, false, "a*P"},
      {"a New Tab page beside a real tab stays", "aN", -1, false, false,
       "aN*P"},
      {"a browser a merge retires gets none", "ab", -1, true, false, "ab*"},
      {"nothing is added while quitting", "ab", -1, false, true, "ab*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new window for each case keeps the tabs of earlier cases out of the strip being compared.
    ShellBrowserWindow* adapter = CreateAdapterInNewWindow();
    ShellWindow* window = adapter->GetShellWindow();
    TabStripModel* tabs = adapter->browser()->tab_strip_model();
    AddTabs(adapter->browser(), c.tabs);
    if (c.split_with >= 0) {
      ASSERT_NE(tabs->AddToNewSplit(c.split_with), 0);
    }
    if (c.leaving) {
      // Leaving and quitting each block just the last step, the adding of a placeholder. Surplus
      // and split placeholders would still be closed.
      window->SetLeavingBrowserWindowsForTesting({adapter});
    }
    // The flag is set after the tabs are in place and cleared right after the clean-up, so that it
    // affects this one call.
    browser_shutdown::SetTryingToQuit(c.quitting);
    window->CleanUpEmptyTabs();
    browser_shutdown::SetTryingToQuit(false);
    EXPECT_EQ(Describe(tabs), c.expected);
    window->SetLeavingBrowserWindowsForTesting({});
  }
}

// A split placeholder is spared while the command bar is shown for that very tab. It does not
// count as the hidden one, so the clean-up adds another at the end and the strip becomes "a*|PP".
TEST_F(ShellWindowEmptyTabsTest, CleanUpKeepsThePlaceholderTheCommandBarUses) {
  ShellBrowserWindow* adapter = CreateAdapterInNewWindow();
  ShellWindow* window = adapter->GetShellWindow();
  TabStripModel* tabs = adapter->browser()->tab_strip_model();
  AddTabs(adapter->browser(), "Pa");
  ASSERT_NE(tabs->AddToNewSplit(0), 0);
  // Splitting has moved the active tab to the front, so the placeholder is now at index 1, the
  // index whose tab id is handed to the window below.
  ASSERT_EQ(Describe(tabs), "a*|P");
  window->SetCommandBarTabForTesting(
      ShellWindow::TabIdOf(tabs->GetWebContentsAt(1)));
  bridges_.command_bar->set_shown(true);
  window->CleanUpEmptyTabs();
  EXPECT_EQ(Describe(tabs), "a*|PP");

  // Once the bar is gone, the split placeholder goes too.
  bridges_.command_bar->set_shown(false);
  // The command bar's tab id is still set here; hiding the bar is enough to end the exception.
  window->CleanUpEmptyTabs();
  EXPECT_EQ(Describe(tabs), "a*P");
}

// Nothing calls the clean-up here: adding the tabs posts it, and running the loop carries it out.
// It walks every browser of the window, so "aPP" loses a placeholder and the lone "N" is replaced
// in the same pass.
TEST_F(ShellWindowEmptyTabsTest, AdoptionPostsOneCleanUpForAllBrowsers) {
  ScopedBrowserMergeOff apart;
  ShellBrowserWindow* first = CreateAdapterInNewWindow();
  AddTabs(first->browser(), "aPP");
  ShellBrowserWindow* second = CreateAdapter();
  AddTabs(second->browser(), "N");
  ASSERT_EQ(second->GetShellWindow(), first->GetShellWindow());
  env_->task_environment().RunUntilIdle();
  // One clean-up for both; the space resolution that follows brings the
  // active browser's real tab to the front.
  EXPECT_EQ(Describe(first->browser()->tab_strip_model()), "a*P");
  EXPECT_EQ(Describe(second->browser()->tab_strip_model()), "P*");
}

// The watchers are looked up before the task loop is run, so they must come with the insertion and
// not with the posted clean-up. The placeholder in "abP" is expected to have both as well.
TEST_F(ShellWindowEmptyTabsTest, EveryPageOfTheWindowKeepsOneWatcherOfEach) {
  ScopedBrowserMergeOff apart;
  ShellBrowserWindow* first = CreateAdapterInNewWindow();
  ShellBrowserWindow* second = CreateAdapter();
  ASSERT_EQ(second->GetShellWindow(), first->GetShellWindow());
  AddTabs(first->browser(), "abP");
  TabStripModel* tabs = first->browser()->tab_strip_model();
  for (int i = 0; i < tabs->count(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(ShellThirdPartyCookieWatcher::FromWebContents(
        tabs->GetWebContentsAt(i)));
    EXPECT_TRUE(
        ShellReloadInfoBarWatcher::FromWebContents(tabs->GetWebContentsAt(i)));
  }
  // These raw pointers stay valid through the move, because the page is handed from one strip to
  // the other without being destroyed.
  content::WebContents* a = tabs->GetWebContentsAt(0);
  ShellThirdPartyCookieWatcher* cookie =
      ShellThirdPartyCookieWatcher::FromWebContents(a);
  ShellReloadInfoBarWatcher* reload =
      ShellReloadInfoBarWatcher::FromWebContents(a);

  // A page moved to another browser keeps its own two, out of the strip and
  // in the new one.
  std::unique_ptr<content::WebContents> moving =
      tabs->DetachWebContentsAtForInsertion(0);
  EXPECT_EQ(ShellThirdPartyCookieWatcher::FromWebContents(moving.get()),
            cookie);
  second->browser()->tab_strip_model()->InsertWebContentsAt(
      0, std::move(moving), TabStripModel::ADD_NONE);
  // The insertion has emptied the owning pointer, so the page is reached through its raw one.
  // Equal watcher pointers show that the second strip kept the existing objects and did not make
  // new ones.
  EXPECT_EQ(ShellThirdPartyCookieWatcher::FromWebContents(a), cookie);
  EXPECT_EQ(ShellReloadInfoBarWatcher::FromWebContents(a), reload);

  // A page that never entered a strip of the window has none.
  std::unique_ptr<content::WebContents> outside = content::WebContents::Create(
      content::WebContents::CreateParams(env_->profile()));
  EXPECT_FALSE(ShellThirdPartyCookieWatcher::FromWebContents(outside.get()));
  EXPECT_FALSE(ShellReloadInfoBarWatcher::FromWebContents(outside.get()));
}

// Most rows break one condition for a fresh new tab: a second tab in the strip, being active,
// having no opener, not being the placeholder, or showing a new-tab address. In the first row 'B'
// joins "a", is closed by the posted step, and the clean-up leaves "a*P".
TEST_F(ShellWindowEmptyTabsTest, AFreshNewTabOpensTheCommandBarInstead) {
  struct Case {
    const char* name;
    const char* before;
    char added;
    bool foreground;
    // Opened by the page of the active tab (a link or a script).
    bool opened_by_page;
    // Added to a second browser of the window, which it does not show.
    bool other_browser;
    // Navigates the new tab elsewhere before the posted step runs.
    bool navigated;
    // The strip afterwards; the clean-up brings its placeholder back.
    const char* expected;
    bool command_bar;
  } cases[] = {
      {"a blank new tab", "a", 'B', true, false, false, false, "a*P", true},
      {"a New Tab page", "a", 'N', true, false, false, false, "a*P", true},
      {"the first tab of a strip", "", 'B', true, false, false, false, "B*P",
       false},
      {"a new tab in the background", "a", 'B', false, false, false, false,
       "a*BP", false},
      {"the placeholder", "a", 'P', true, false, false, false, "aP*", false},
      {"a real page", "a", 'c', true, false, false, false, "ac*P", false},
      {"a new tab already used", "a", 'B', true, false, false, true, "ac*P",
       false},
      {"a blank page a page opened", "a", 'B', true, true, false, false, "aB*P",
       false},
      {"a new tab of a browser not shown", "a", 'B', true, false, true, false,
       "aB*P", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedBrowserMergeOff apart;
    ShellBrowserWindow* adapter = CreateAdapterInNewWindow();
    if (c.other_browser) {
      ShellBrowserWindow* shown = adapter;
      adapter = CreateAdapter();
      ASSERT_EQ(adapter->GetShellWindow(), shown->GetShellWindow());
      // Brings the first browser to the front, so the tab is added to one the window is not
      // showing.
      shown->GetShellWindow()->ActivateBrowser(shown, /*show_active=*/false);
    }
    Browser* browser = adapter->browser();
    AddTabs(browser, c.before);
    env_->task_environment().RunUntilIdle();
    TabStripModel* tabs = browser->tab_strip_model();
    // The clean-up's placeholder is left out of the picture.
    CloseExtraEmptyTabs(tabs);
    // Walks from the end because closing a tab shifts the indexes after it. With the placeholder
    // gone, the added tab lands right after "a", and an empty strip really gets its first tab.
    for (int i = tabs->count() - 1; i >= 0; --i) {
      if (IsShellEmptyTab(tabs->GetWebContentsAt(i))) {
        tabs->CloseWebContentsAt(i, TabStripModel::CLOSE_NONE);
      }
    }
    // Drops whatever the setup logged, so the check at the end counts calls caused by the added
    // tab alone.
    stub_log_.Clear();
    content::WebContents* added = nullptr;
    if (c.opened_by_page) {
      content::WebContents::CreateParams params(env_->profile());
      // The opener has to be given when the page is created; it is what makes HasOpener true and
      // keeps a link's or script's blank page open.
      params.opener = tabs->GetActiveWebContents()->GetPrimaryMainFrame();
      std::unique_ptr<content::WebContents> page =
          content::WebContents::Create(params);
      added = page.get();
      page->GetController().LoadURLWithParams(
          content::NavigationController::LoadURLParams(UrlOf(c.added)));
      tabs->AppendWebContents(std::move(page), /*foreground=*/true);
    } else {
      added = c.foreground ? env_->AddTab(browser, UrlOf(c.added))
                           : chrome::AddTabAt(browser, UrlOf(c.added), -1,
                                              /*foreground=*/false);
    }
    // The tab was still blank when it entered the strip, so this tests the second look at the
    // address that OpenNewTabInCommandBar takes before closing anything.
    if (c.navigated) {
      added->GetController().LoadURLWithParams(
          content::NavigationController::LoadURLParams(UrlOf('c')));
    }
    env_->task_environment().RunUntilIdle();
    EXPECT_EQ(Describe(tabs), c.expected);
    EXPECT_EQ(stub_log_.Matching("ShowCommandBar"),
              c.command_bar ? Entries{"ShowCommandBar(0, , 0)"} : Entries());
  }
}

// The steps build on each other: the overlay is told only when the empty state changes, so each
// expectation depends on what the step before left showing.
TEST_F(ShellWindowEmptyTabsTest, EmptyStateFollowsThePanesAndThePin) {
  ShellBrowserWindow* adapter = CreateAdapterInNewWindow();
  ShellWindow* window = adapter->GetShellWindow();
  Browser* browser = adapter->browser();
  AddTabs(browser, "aP");
  TabStripModel* tabs = browser->tab_strip_model();
  content::WebContents* page = tabs->GetWebContentsAt(0);
  content::WebContents* placeholder = tabs->GetWebContentsAt(1);
  // The placeholder came in last and shows; the walk starts from the page.
  tabs->ActivateTabAt(0);

  struct Step {
    const char* name;
    content::WebContents* shown;
    bool unpinned;
    Entries expected;
  } steps[] = {
      {"the placeholder alone",
       placeholder,
       false,
       {"page_overlay.SetEmptyState(true, 0)"}},
      {"the same again sends nothing", placeholder, false, {}},
      {"a real page", page, false, {"page_overlay.SetEmptyState(false, 0)"}},
      {"the placeholder with the sidebar unpinned",
       placeholder,
       true,
       {"page_overlay.SetEmptyState(true, 292)"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    // Unpinning comes while the real page is still up, because the cover is worked out at the
    // moment the state turns empty: 0 with the sidebar pinned, 292 without. The log is cleared
    // afterwards, so the pin change itself is not counted.
    if (step.unpinned) {
      window->SetPinOverrideForTesting(true, false);
      window->UpdateSidebarPinned();
    }
    log_.Clear();
    tabs->ActivateTabAt(tabs->GetIndexOfWebContents(step.shown));
    window->ShowActiveContents(step.shown);
    EXPECT_EQ(log_.Matching("page_overlay.SetEmptyState"), step.expected);
  }

  // A split whose second half is the placeholder is no empty state: the
  // real page ends it once and the split does not bring it back.
  window->SetPinOverrideForTesting(false, false);
  window->UpdateSidebarPinned();
  log_.Clear();
  tabs->ActivateTabAt(0);
  // The task loop is not run after this, since a clean-up would close a placeholder that sits in a
  // split.
  ASSERT_NE(tabs->AddToNewSplit(1), 0);
  window->ShowActiveContents(page);
  // Makes sure the placeholder really fills the right pane; otherwise the single entry checked
  // next would say nothing about splits.
  EXPECT_EQ(window->right_page_view()->GetWebContents(), placeholder);
  EXPECT_EQ(log_.Matching("page_overlay.SetEmptyState"),
            Entries{"page_overlay.SetEmptyState(false, 0)"});
}

}  // namespace
}  // namespace halvex

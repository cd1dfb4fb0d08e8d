/*
 * Checks how a shell window folds repeated notifications into single posted refreshes, which
 * helpers it attaches to the pages it receives, and how infobars reach its pane bars. Each test
 * builds a window through the harness, adds a first tab and drains the message loop, so that work
 * left from the set-up does not mix with what is measured. The refresh tests then act on the
 * window and read its scheduled flags while the tasks are still pending. After that they drain the
 * loop again, or close the window first, and look at run counts or call logs. The page and infobar
 * tests check straight after the action instead, without a drain.
 */
#include <memory>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/bind.h"
#include "chrome/browser/task_manager/web_contents_tags.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "components/infobars/content/content_infobar_manager.h"
#include "components/infobars/core/infobar.h"
#include "components/infobars/core/infobar_delegate.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/ui/mac/test/fake_shell_mac_views.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_store_page_rewriter.h"
#include "halvex/browser/window/shell_tab_watchers.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/test/shell_adapter_harness.h"
#include "ui/views/controls/webview/web_view.h"
#include "url/gurl.h"

namespace halvex {
namespace {

GURL Page(int n) {
  return GURL("https://page" + std::to_string(n) + ".example/");
}

// The window's counters only matter here as differences: 3 runs of rows after and 1 before give 2.
// A counter added to RefreshRuns needs its own line here, or its difference is not computed.
ShellWindow::RefreshRuns Minus(const ShellWindow::RefreshRuns& after,
                               const ShellWindow::RefreshRuns& before) {
  ShellWindow::RefreshRuns runs;
  runs.rows = after.rows - before.rows;
  runs.now_playing = after.now_playing - before.now_playing;
  runs.box_guard = after.box_guard - before.box_guard;
  runs.cleanup = after.cleanup - before.cleanup;
  runs.library = after.library - before.library;
  return runs;
}

class ShellWindowSpineTest : public ShellAdapterTest {
 protected:
  // Also runs tasks posted by the tasks it runs, so a refresh that one refresh schedules falls
  // within the same drain.
  void RunUntilIdle() { env_->task_environment().RunUntilIdle(); }
};

// A burst of notifications in one turn of the message loop posts at most
// one task of each kind, which runs once.
TEST_F(ShellWindowSpineTest, BurstsOfNotificationsRunEachRefreshOnce) {
  // The kind picks the calls made in the switch below. kBoxActivations also changes the set-up,
  // since it needs boxed tabs in the strip beforehand.
  enum Burst { kInsertions, kTabChanges, kLibraryChanges, kBoxActivations };
  struct Case {
    const char* name;
    Burst burst;
    bool popup;
    // Runs of rows, now playing, box guard, clean-up and library refresh.
    int rows, now_playing, box_guard, cleanup, library;
  } cases[] = {
      {"ten insertions", kInsertions, false, 1, 1, 0, 1, 0},
      {"ten insertions in a popup", kInsertions, true, 0, 0, 0, 0, 0},
      {"ten tab changes", kTabChanges, false, 1, 1, 0, 1, 0},
      {"ten tab changes in a popup", kTabChanges, true, 0, 0, 0, 0, 0},
      {"ten library changes", kLibraryChanges, false, 0, 0, 0, 0, 1},
      {"ten library changes in a popup", kLibraryChanges, true, 0, 0, 0, 0, 0},
      // The guard's own activation of a space tab refreshes once more.
      {"three box pages activated", kBoxActivations, false, 2, 2, 1, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new window for each case keeps the flags and counters of one case out of the next.
    ShellBrowserWindow* adapter = c.popup ? CreateAdapter(Browser::TYPE_POPUP)
                                          : CreateAdapterInNewWindow();
    ShellWindow* window = adapter->GetShellWindow();
    ASSERT_EQ(window->is_popup(), c.popup);
    Browser* browser = adapter->browser();
    TabStripModel* tabs = browser->tab_strip_model();
    env_->AddTab(browser, Page(0));
    std::vector<content::WebContents*> boxed;
    if (c.burst == kBoxActivations) {
      for (int i = 1; i <= 3; ++i) {
        content::WebContents* page =
            chrome::AddTabAt(browser, Page(i), -1, /*foreground=*/false);
        // The pages are added in the background and put in the box before the drain, so their
        // later activation is what calls for the guard.
        SetTabInBox(page, true);
        boxed.push_back(page);
      }
    }
    // Tasks scheduled by the set-up run here, ahead of the snapshot. Left pending, they would
    // absorb the first calls of the burst and be counted with it.
    RunUntilIdle();
    const ShellWindow::RefreshRuns before = window->refresh_runs();

    switch (c.burst) {
      case kInsertions:
        for (int i = 1; i <= 10; ++i) {
          chrome::AddTabAt(browser, Page(i), -1, /*foreground=*/false);
        }
        break;
      case kTabChanges:
        for (int i = 0; i < 10; ++i) {
          // The observer method is called directly, so the page itself need not change.
          window->TabChangedAt(tabs->GetWebContentsAt(0), 0,
                               TabChangeType::kAll);
        }
        break;
      case kLibraryChanges:
        for (int i = 0; i < 10; ++i) {
          window->OnLibraryChanged();
        }
        break;
      case kBoxActivations:
        // All three activations happen before the loop runs, so a single guard run has to answer
        // for them. The index is looked up from the page each time.
        for (content::WebContents* page : boxed) {
          tabs->ActivateTabAt(tabs->GetIndexOfWebContents(page));
        }
        break;
    }
    // Read before the drain, a flag tells only that a task is pending, not how many runs will
    // follow. For the box pages rows is 2, but just one task waits here; the other is posted
    // during the drain.
    EXPECT_EQ(window->rows_scheduled(), c.rows > 0);
    EXPECT_EQ(window->now_playing_scheduled(), c.now_playing > 0);
    EXPECT_EQ(window->box_guard_scheduled(), c.box_guard > 0);
    EXPECT_EQ(window->cleanup_scheduled(), c.cleanup > 0);
    EXPECT_EQ(window->library_refresh_scheduled(), c.library > 0);
    RunUntilIdle();
    const ShellWindow::RefreshRuns runs = Minus(window->refresh_runs(), before);
    EXPECT_EQ(runs.rows, c.rows);
    EXPECT_EQ(runs.now_playing, c.now_playing);
    EXPECT_EQ(runs.box_guard, c.box_guard);
    EXPECT_EQ(runs.cleanup, c.cleanup);
    EXPECT_EQ(runs.library, c.library);
    if (c.burst == kBoxActivations) {
      // No browser is left with a box page as its active tab.
      EXPECT_FALSE(IsTabInBox(tabs->GetActiveWebContents()));
    }
  }
}

TEST_F(ShellWindowSpineTest, AWindowGoneWithEveryRefreshPostedRunsNothing) {
  ShellBrowserWindow* adapter = CreateAdapterInNewWindow();
  ShellWindow* window = adapter->GetShellWindow();
  env_->AddTab(adapter->browser(), Page(0));
  RunUntilIdle();
  // The insertion schedules rows, now playing and clean-up, as in the burst table. The next two
  // calls add the library refresh and the box guard, so all five tasks are pending.
  chrome::AddTabAt(adapter->browser(), Page(1), -1, /*foreground=*/false);
  window->OnLibraryChanged();
  window->ScheduleBoxGuard();
  // Without these checks the test would also pass when nothing had been posted.
  ASSERT_TRUE(window->rows_scheduled());
  ASSERT_TRUE(window->now_playing_scheduled());
  ASSERT_TRUE(window->box_guard_scheduled());
  ASSERT_TRUE(window->cleanup_scheduled());
  ASSERT_TRUE(window->library_refresh_scheduled());

  // The window goes before its tasks run: they find it gone, and nothing
  // reaches its bridges or its neighbours.
  CloseAlone(adapter);
  windows_.clear();
  // The logs are emptied after the close, whose own calls may be recorded, so only the leftover
  // tasks could add entries. `window` and `adapter` must not be used from here on.
  log_.Clear();
  stub_log_.Clear();
  RunUntilIdle();
  EXPECT_EQ(log_.entries(), Entries());
  EXPECT_EQ(stub_log_.entries(), Entries());
}

// The flag has to be cleared before the rebuild does its work. Cleared afterwards, a request made
// during the rebuild would be folded into the task already running and lost.
TEST_F(ShellWindowSpineTest, ARebuildThatSchedulesAgainPostsOneNewTask) {
  ShellBrowserWindow* adapter = CreateAdapterInNewWindow();
  ShellWindow* window = adapter->GetShellWindow();
  env_->AddTab(adapter->browser(), Page(0));
  RunUntilIdle();
  const int rows_before = window->refresh_runs().rows;
  int sent = 0;
  bool scheduled_while_running = false;
  bridges_.sidebar->set_on_entry_rows(base::BindLambdaForTesting([&] {
    // Only the first send schedules again. Without this stop each rebuild would post another and
    // the loop would never become idle.
    if (++sent > 1) {
      return;
    }
    // The flag is already clear: the first call posts, the others fold
    // into it.
    scheduled_while_running = !window->rows_scheduled();
    window->ScheduleSidebarRows();
    window->ScheduleSidebarRows();
    window->ScheduleSidebarRows();
  }));
  window->ScheduleSidebarRows();
  RunUntilIdle();
  EXPECT_TRUE(scheduled_while_running);
  // One run comes from the call above and one from the three calls inside the callback. Had each
  // of those posted its own task, the count would be 4.
  EXPECT_EQ(window->refresh_runs().rows - rows_before, 2);
  EXPECT_EQ(sent, 2);
  EXPECT_FALSE(window->rows_scheduled());
  // The callback holds references to locals of this test, so it is taken off the bridge before
  // they go out of scope.
  bridges_.sidebar->set_on_entry_rows(base::RepeatingClosure());
}

TEST_F(ShellWindowSpineTest, InsertedPagesGetEachWatcherOnceAndThePaneSize) {
  struct Case {
    const char* name;
    bool popup;
    bool main_watchers;
  } cases[] = {
      {"main window", false, true},
      {"popup window", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShellBrowserWindow* adapter = c.popup ? CreateAdapter(Browser::TYPE_POPUP)
                                          : CreateAdapterInNewWindow();
    ShellWindow* window = adapter->GetShellWindow();
    env_->AddTab(adapter->browser(), Page(0));
    RunUntilIdle();
    // No drain follows the insertion, so the helpers must already be attached when AddTabAt
    // returns.
    content::WebContents* page =
        chrome::AddTabAt(adapter->browser(), Page(1), -1, /*foreground=*/false);
    EXPECT_TRUE(ShellStorePageRewriter::FromWebContents(page));
    ShellInfoBarWatcher* infobars = ShellInfoBarWatcher::FromWebContents(page);
    ASSERT_TRUE(infobars);
    EXPECT_TRUE(infobars->observing());
    // The permission, cookie and reload watchers belong to main windows only, while the rewriter
    // and the infobar watcher are expected in popups too.
    EXPECT_EQ(!!ShellPermissionWatcher::FromWebContents(page), c.main_watchers);
    EXPECT_EQ(!!ShellThirdPartyCookieWatcher::FromWebContents(page),
              c.main_watchers);
    EXPECT_EQ(!!ShellReloadInfoBarWatcher::FromWebContents(page),
              c.main_watchers);
    if (c.popup) {
      continue;
    }
    // A page that never showed takes the size of the focused pane.
    EXPECT_EQ(page->GetContainerBounds(),
              gfx::Rect(window->FocusedPaneBounds().size()));
    // Guards the comparison above, which two empty rectangles would also satisfy.
    EXPECT_FALSE(window->FocusedPaneBounds().IsEmpty());

    // Moved to another strip of the window, the page keeps its watchers.
    TabStripModel* tabs = adapter->browser()->tab_strip_model();
    // `moving` owns the page while it is out of the strip, which keeps the raw `page` pointer
    // valid. Putting it back is a second insertion, and the unchanged pointer below shows that the
    // watcher was not replaced.
    std::unique_ptr<content::WebContents> moving =
        tabs->DetachWebContentsAtForInsertion(
            tabs->GetIndexOfWebContents(page));
    tabs->InsertWebContentsAt(0, std::move(moving), TabStripModel::ADD_NONE);
    EXPECT_EQ(ShellInfoBarWatcher::FromWebContents(page), infobars);
  }
}

TEST_F(ShellWindowSpineTest, PlaceholdersLeaveTheTaskManagerList) {
  ShellBrowserWindow* adapter = CreateAdapterInNewWindow();
  content::WebContents* page = env_->AddTab(adapter->browser(), Page(0));
  RunUntilIdle();
  TabStripModel* tabs = adapter->browser()->tab_strip_model();
  const int placeholder = FindShellEmptyTab(tabs);
  ASSERT_NE(placeholder, TabStripModel::kNoTab);
  EXPECT_FALSE(task_manager::WebContentsTags::HasTag(
      tabs->GetWebContentsAt(placeholder)));
  EXPECT_TRUE(task_manager::WebContentsTags::HasTag(page));
  // Called on an ordinary page, this must leave its task manager tag in place.
  ForgetShellEmptyTab(page);
  EXPECT_TRUE(task_manager::WebContentsTags::HasTag(page));
}

// A fake infobar of no particular kind.
class PlainInfoBarDelegate : public infobars::InfoBarDelegate {
 public:
  InfoBarIdentifier GetIdentifier() const override { return TEST_INFOBAR; }
};

TEST_F(ShellWindowSpineTest, InfoBarsOfAShownPageRefreshThePaneBars) {
  ShellBrowserWindow* adapter = CreateAdapterInNewWindow();
  content::WebContents* page = env_->AddTab(adapter->browser(), Page(0));
  RunUntilIdle();
  infobars::ContentInfoBarManager* manager =
      infobars::ContentInfoBarManager::FromWebContents(page);
  ASSERT_TRUE(manager);
  // Counted from here because the set-up may already have sent panes. Each step below must send
  // exactly once more, before its call returns, as the loop is not run.
  const int sent = bridges_.toolbar->panes_sent();
  infobars::InfoBar* infobar =
      manager->AddInfoBar(std::make_unique<infobars::InfoBar>(
          std::make_unique<PlainInfoBarDelegate>()));
  ASSERT_TRUE(infobar);
  EXPECT_EQ(bridges_.toolbar->panes_sent(), sent + 1);
  // The manager owns the infobar, so the pointer is not used after its removal.
  manager->RemoveInfoBar(infobar);
  EXPECT_EQ(bridges_.toolbar->panes_sent(), sent + 2);
}

}  // namespace
}  // namespace halvex

/*
 * Drives the first show on a mock clock and checks the exact moment at which a window turns from
 * transparent to opaque. Tests build a window around a page, show it, then move time or report a
 * paint or frame by hand, so the polling in CheckFirstShow() runs without real waiting. They cover
 * the conditions that hold the reveal back, the 2 s limit, and windows emptied, destroyed or
 * closing during the wait. The later tests follow the welcome card from the reveal to its delayed
 * release. The order of calls matters: conditions are set up before Show(), because the wait
 * starts there.
 */
#include <string>
#include <vector>

#include "base/time/time.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/browser/web_contents/web_contents_impl.h"
#include "content/public/browser/navigation_controller.h"
#include "gtest/gtest.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_session_restore.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/test/shell_adapter_harness.h"
#include "ui/views/widget/widget.h"
#include "url/gurl.h"

namespace halvex {
namespace {

constexpr base::TimeDelta kTick = ShellWindow::kFirstShowTick;

class ShellWindowFirstShowTest : public ShellAdapterTest {
 protected:
  void SetUp() override {
    ShellAdapterTest::SetUp();
    // A main window is not ready without a loaded library. Checking it here keeps a broken setup
    // from looking like a slow reveal in the tests.
    ASSERT_TRUE(neighbours_->library() && neighbours_->library()->loaded());
  }

  // A new window's browser showing |url| (the placeholder when empty).
  ShellBrowserWindow* AdapterShowing(
      const std::string& url,
      Browser::Type type = Browser::TYPE_NORMAL) {
    // A normal browser gets a window of its own, so one test can make several and each goes
    // through its own first show.
    ShellBrowserWindow* adapter = type == Browser::TYPE_NORMAL
                                      ? CreateAdapterInNewWindow()
                                      : CreateAdapter(type);
    env_->AddTab(adapter->browser(),
                 GURL(url.empty() ? std::string(kShellEmptyTabUrl) : url));
    return adapter;
  }

  // Reports the first paint straight to the contents implementation, in place of a renderer. This
  // is the signal a real page needs in IsReadyForFirstShow().
  static void Paint(ShellBrowserWindow* adapter) {
    static_cast<content::WebContentsImpl*>(
        adapter->browser()->tab_strip_model()->GetActiveWebContents())
        ->DidFirstVisuallyNonEmptyPaint();
  }

  void FastForward(base::TimeDelta delta) {
    env_->task_environment().FastForwardBy(delta);
  }

  // Visibility alone proves nothing, since a waiting window is already visible at opacity 0. The
  // flag and the full opacity tell a finished reveal from a wait.
  static bool Revealed(ShellWindow* window) {
    return window->first_show_done() && window->widget()->IsVisible() &&
           window->widget()->GetOpacity() == 1.0f;
  }
};

TEST_F(ShellWindowFirstShowTest, APlaceholderWindowIsRevealedAtTheFirstTick) {
  ShellBrowserWindow* adapter = AdapterShowing("");
  ShellWindow* window = adapter->GetShellWindow();
  adapter->Show();
  EXPECT_TRUE(window->widget()->IsVisible());
  EXPECT_EQ(window->widget()->GetOpacity(), 0.0f);
  EXPECT_TRUE(window->waiting_for_first_show());
  // Stops 1 microsecond short of the first tick: a placeholder is ready at once, yet nothing may
  // be revealed before the timer fires.
  FastForward(kTick - base::Microseconds(1));
  EXPECT_FALSE(window->first_show_done());
  FastForward(base::Microseconds(1));
  EXPECT_TRUE(Revealed(window));
  EXPECT_FALSE(window->waiting_for_first_show());

  // Later showings after a hide show at once.
  window->widget()->Hide();
  // The first show is over, so this one starts no timer and leaves the opacity at 1.
  adapter->ShowInactive();
  EXPECT_TRUE(window->widget()->IsVisible());
  EXPECT_FALSE(window->waiting_for_first_show());
  EXPECT_EQ(window->widget()->GetOpacity(), 1.0f);
}

TEST_F(ShellWindowFirstShowTest, APageIsRevealedOnTheTickAfterItPaints) {
  struct Case {
    const char* name;
    // When the page paints; absent: never.
    std::optional<base::TimeDelta> paint_at;
    // The first tick at or after the paint, counted in steps of 16 ms from Show(). A paint at 5 ms
    // gives 16 ms; one at 100 ms misses the tick at 96 and gives 112; one at 1990 ms misses 1984
    // and gives 2000, which is also the limit.
    base::TimeDelta revealed_by;
  } cases[] = {
      {"paints at 5 ms", base::Milliseconds(5), kTick},
      {"paints at 100 ms", base::Milliseconds(100), base::Microseconds(112000)},
      {"paints at 1.99 s", base::Milliseconds(1990), base::Seconds(2)},
      {"never paints", std::nullopt, base::Seconds(2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShellBrowserWindow* adapter = AdapterShowing("https://a.example/");
    ShellWindow* window = adapter->GetShellWindow();
    // Taken right before Show(); mock time stands still between the two, so it equals the start of
    // the window's own wait.
    const base::TimeTicks asked = base::TimeTicks::Now();
    adapter->Show();
    if (c.paint_at) {
      FastForward(*c.paint_at);
      EXPECT_FALSE(window->first_show_done());
      Paint(adapter);
    }
    // Not a tick early.
    FastForward(c.revealed_by - (base::TimeTicks::Now() - asked) -
                base::Microseconds(1));
    // For the 100 ms case the step above is 112 - 100 ms less 1 microsecond, so this check sees
    // the window at 111.999 ms, already painted but still waiting for its tick.
    EXPECT_FALSE(window->first_show_done());
    FastForward(base::Microseconds(1));
    EXPECT_TRUE(Revealed(window));
  }
}

TEST_F(ShellWindowFirstShowTest, WaitsForRestoreTheFrameAndTheRows) {
  // A running restore holds the reveal back to the limit.
  ShellBrowserWindow* restored = AdapterShowing("");
  // Begun before Show(), so that every check of this window sees a running restore. At 2 s the
  // window is revealed although the restore has not ended.
  BeginShellSessionRestore();
  restored->Show();
  FastForward(base::Seconds(1));
  EXPECT_FALSE(restored->GetShellWindow()->first_show_done());
  FastForward(base::Seconds(1));
  EXPECT_TRUE(Revealed(restored->GetShellWindow()));
  // The restore state is not tied to one window; left running, it would hold back the windows made
  // below as well.
  EndShellSessionRestore();

  // A widget with a compositor waits for its first presented frame.
  ShellBrowserWindow* framed = AdapterShowing("");
  ShellWindow* window = framed->GetShellWindow();
  // Has to precede Show(), which is when the frame is requested. Without a compositor the request
  // fails and the frame counts as presented.
  window->widget()->SetHasCompositorForTesting(true);
  framed->Show();
  // Four ticks are 64 ms, far below the limit, so only the missing frame can explain the wait.
  FastForward(kTick * 4);
  EXPECT_FALSE(window->first_show_done());
  // The report only sets a flag; the reveal itself comes from the next tick.
  window->widget()->ReportFramePresentedForTesting();
  FastForward(kTick);
  EXPECT_TRUE(Revealed(window));

  // Pending sidebar rows hold a main window back, not a popup.
  ShellBrowserWindow* main = AdapterShowing("");
  main->Show();
  main->GetShellWindow()->ScheduleSidebarRows();
  // Asked directly, with no time passing, because running the task queue could finish the pending
  // rows and remove the condition under test.
  EXPECT_FALSE(main->GetShellWindow()->IsReadyForFirstShow());
  ShellBrowserWindow* popup =
      AdapterShowing("https://p.example/", Browser::TYPE_POPUP);
  popup->Show();
  // A popup still needs its page painted, as it shows a real page and not the placeholder.
  Paint(popup);
  EXPECT_TRUE(popup->GetShellWindow()->IsReadyForFirstShow());
}

TEST_F(ShellWindowFirstShowTest, AWindowEmptiedOrDestroyedMidWaitRunsNothing) {
  ShellBrowserWindow* emptied = AdapterShowing("https://a.example/");
  ShellWindow* window = emptied->GetShellWindow();
  emptied->Show();
  FastForward(base::Milliseconds(100));
  CloseAlone(emptied);
  EXPECT_FALSE(window->waiting_for_first_show());
  // Three seconds go past the 2 s limit, so a timer left running would have revealed the empty
  // window by now.
  FastForward(base::Seconds(3));
  EXPECT_FALSE(window->first_show_done());
  EXPECT_FALSE(window->widget()->IsVisible());

  // A window destroyed while it waits: its timer goes with it.
  ShellBrowserWindow* destroyed = AdapterShowing("https://b.example/");
  ShellWindow* doomed = destroyed->GetShellWindow();
  destroyed->Show();
  CloseAlone(destroyed);
  // Erasing the owning pointer destroys the window in the middle of its wait. The timer callback
  // holds an unretained pointer, so the fast-forward below would reach a dead window if the timer
  // outlived it.
  std::erase_if(windows_, [doomed](const std::unique_ptr<ShellWindow>& w) {
    return w.get() == doomed;
  });
  FastForward(base::Seconds(3));

  // A closing window stops waiting at its next tick.
  ShellBrowserWindow* closing = AdapterShowing("https://c.example/");
  closing->Show();
  closing->GetShellWindow()->SetClosingForTesting(true);
  // The closing flag does not stop the timer by itself; the next check sees it and stops without
  // revealing, although the limit is still far off.
  FastForward(kTick);
  EXPECT_FALSE(closing->GetShellWindow()->waiting_for_first_show());
  EXPECT_FALSE(closing->GetShellWindow()->first_show_done());
  closing->GetShellWindow()->SetClosingForTesting(false);
}

TEST_F(ShellWindowFirstShowTest, WelcomeFollowsTheRevealOnceAndCentred) {
  neighbours_->set_show_welcome(true);
  struct Case {
    gfx::Rect window;
    // Expected card bounds in screen coordinates. A 600 by 400 window leaves 16 on each side: 600
    // - 32 = 568 and 400 - 32 = 368. In the 1440 by 900 window the card is 760 by 460, with x =
    // 100 + (1440 - 760) / 2 = 440 and y = 50 + (900 - 460) / 2 = 270. A 20 by 10 window has no
    // room inside the margins, so the size is zero at its centre, (10, 5).
    gfx::Rect welcome;
  } cases[] = {
      {gfx::Rect(0, 0, 600, 400), gfx::Rect(16, 16, 568, 368)},
      {gfx::Rect(100, 50, 1440, 900), gfx::Rect(440, 270, 760, 460)},
      {gfx::Rect(0, 0, 20, 10), gfx::Rect(10, 5, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window.width());
    ShellBrowserWindow* adapter = AdapterShowing("");
    ShellWindow* window = adapter->GetShellWindow();
    window->widget()->SetBounds(c.window);
    // Cleared after the setup, so the entries below come from this show alone.
    log_.Clear();
    adapter->Show();
    FastForward(kTick);
    ASSERT_TRUE(Revealed(window));
    EXPECT_EQ(log_.Matching("CreateWelcomeCard"), Entries{"CreateWelcomeCard"});
    ASSERT_TRUE(window->welcome_widget());
    EXPECT_EQ(window->welcome_widget()->GetName(), "HalvexWelcome");
    EXPECT_EQ(window->welcome_widget()->GetWindowBoundsInScreen(), c.welcome);
    EXPECT_EQ(window->welcome_widget()->parent(), window->widget());
    EXPECT_TRUE(window->welcome_widget()->IsVisible());
    // Not twice.
    window->ShowWelcome();
    // The open card makes the second call return before it asks for another one.
    EXPECT_EQ(log_.Matching("CreateWelcomeCard").size(), 1u);
  }
}

TEST_F(ShellWindowFirstShowTest, ARealPageEndsTheWelcome) {
  neighbours_->set_show_welcome(true);
  ShellBrowserWindow* adapter = AdapterShowing("");
  ShellWindow* window = adapter->GetShellWindow();
  adapter->Show();
  FastForward(kTick);
  ASSERT_TRUE(window->welcome_shown());

  // Blank and new-tab pages leave it open.
  for (const char* url :
       {"about:blank", "chrome://newtab/", "chrome://new-tab-page/"}) {
    SCOPED_TRACE(url);
    content::WebContents* page = env_->AddTab(adapter->browser(), GURL(url));
    window->ShowActiveContents(page);
    // Closing is a posted task, so the queue has to run before the card can be said to have stayed
    // open.
    env_->task_environment().RunUntilIdle();
    EXPECT_TRUE(window->welcome_shown());
  }
  log_.Clear();
  content::WebContents* real =
      env_->AddTab(adapter->browser(), GURL("https://real.example/"));
  window->ShowActiveContents(real);
  // The welcome is marked done within the call itself, while the card goes away only once the
  // queue has run.
  EXPECT_EQ(log_.Matching("MarkWelcomeDone"), Entries{"MarkWelcomeDone"});
  env_->task_environment().RunUntilIdle();
  EXPECT_FALSE(window->welcome_shown());

  // Asked again (the command that shows it), it opens for the active
  // browser's profile; its own close callback closes it in a later task.
  window->ShowWelcome();
  // The first showing cleared the stored profile, so this card depends on the one from the active
  // browser.
  ASSERT_TRUE(window->welcome_shown());
  std::move(neighbours_->welcome_close()).Run(false);
  // The callback came from the card, which must survive its own call; the release is still queued
  // here and runs in the next step.
  EXPECT_TRUE(window->welcome_shown());
  env_->task_environment().RunUntilIdle();
  EXPECT_FALSE(window->welcome_shown());
}

TEST_F(ShellWindowFirstShowTest, NoWelcomeInAPopupOrWithoutACard) {
  neighbours_->set_show_welcome(true);
  ShellBrowserWindow* popup =
      AdapterShowing("https://p.example/", Browser::TYPE_POPUP);
  popup->Show();
  Paint(popup);
  FastForward(kTick);
  EXPECT_TRUE(Revealed(popup->GetShellWindow()));
  EXPECT_FALSE(popup->GetShellWindow()->welcome_shown());
  // A direct request is refused as well: ShowWelcome() tests for a popup before it looks for a
  // profile or asks for a card, so the log stays empty.
  popup->GetShellWindow()->ShowWelcome();
  EXPECT_FALSE(popup->GetShellWindow()->welcome_shown());
  EXPECT_TRUE(log_.Matching("CreateWelcomeCard").empty());
}

}  // namespace
}  // namespace halvex

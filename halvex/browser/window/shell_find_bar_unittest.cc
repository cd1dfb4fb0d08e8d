/*
 * Drives a ShellFindBar from both of its sides: the shell window's On... calls stand in for the
 * overlay's find field, and the platform's FindBarController shows it. The fixture builds one
 * adapter with one page. Tests start a search, answer it by hand with Reply(), run the task
 * environment until idle because a refresh can be posted, and then read the record the fake page
 * overlay was given last. State kept by the page's FindTabHelper, such as the last request and
 * stop action, is readable at once, without that wait.
 */
#include "halvex/browser/window/shell_find_bar.h"

#include <string>

#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/find_bar/find_bar_controller.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "components/find_in_page/find_tab_helper.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "halvex/browser/ui/mac/test/fake_shell_mac_views.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_location_bar.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/shell_window_views.h"
#include "halvex/browser/window/test/shell_adapter_harness.h"
#include "ui/views/controls/webview/web_view.h"
#include "ui/views/focus/focus_manager.h"
#include "url/gurl.h"

namespace halvex {
namespace {

using find_in_page::FindTabHelper;

class ShellFindBarTest : public ShellAdapterTest {
 protected:
  // The tab is added before the controller is fetched, so the bar already works on page_ when the
  // last check runs. A failed ASSERT here skips the test body, so the tests can use these pointers
  // without null checks.
  void SetUp() override {
    ShellAdapterTest::SetUp();
    adapter_ = CreateAdapterInNewWindow();
    window_ = adapter_->GetShellWindow();
    browser_ = adapter_->browser();
    page_ = env_->AddTab(browser_, GURL("https://a.example/"));
    adapter_->Show();
    env_->task_environment().RunUntilIdle();
    controller_ = browser_->GetFindBarController();
    ASSERT_TRUE(controller_);
    find_bar_ = adapter_->find_bar();
    ASSERT_TRUE(find_bar_);
    ASSERT_EQ(find_bar_->GetPage(), page_);
  }

  // Tied to the fixture's page, not to the active tab, so it keeps reading page_ after a test
  // activates another one.
  FindTabHelper* helper() { return FindTabHelper::FromWebContents(page_); }

  // The page's answer to its last request.
  void Reply(int matches, int ordinal, bool final_update) {
    // The reply must carry the id of the last request, since an answer with an older id is
    // dropped. Call it after something has started a search.
    helper()->HandleFindReply(helper()->last_request().id, matches, gfx::Rect(),
                              ordinal, final_update);
  }

  // What the page overlay was given last.
  const ShellFindBarState& Shown() { return bridges_.page_overlay->find_bar(); }

  ShellBrowserWindow* adapter_ = nullptr;
  ShellWindow* window_ = nullptr;
  Browser* browser_ = nullptr;
  content::WebContents* page_ = nullptr;
  FindBarController* controller_ = nullptr;
  ShellFindBar* find_bar_ = nullptr;
};

TEST_F(ShellFindBarTest, TypingSearchesAndThePageReportsTheCounts) {
  controller_->Show();
  env_->task_environment().RunUntilIdle();
  EXPECT_TRUE(Shown().shown);
  // Checked as a rise above zero, not as an exact number, because the serial tells the overlay
  // that focus was asked for and its value has no meaning of its own.
  const int focus = Shown().focus_serial;
  EXPECT_GT(focus, 0);

  // A text starts a search; nothing changes until the page answers.
  window_->OnFindTextChanged(u"cat");
  EXPECT_EQ(helper()->last_request().text, u"cat");
  EXPECT_TRUE(helper()->last_request().forward);
  EXPECT_FALSE(helper()->last_request().case_sensitive);
  EXPECT_TRUE(controller_->has_user_modified_text());

  // One reply and the record it should lead to. Negative numbers are raised to 0 one by one:
  // ordinal -1 with 7 matches shows 0 of 7, while ordinal 1 with -5 matches shows 1 of 0. The
  // searched flag follows final_update, so a count still in progress leaves it false.
  struct Answer {
    const char* name;
    int matches;
    int ordinal;
    bool final_update;
    int current;
    int total;
    bool searched;
  } replies[] = {
      {"counting", 3, 1, false, 1, 3, false},
      {"done", 7, 2, true, 2, 7, true},
      {"a negative ordinal shows as 0", 7, -1, true, 0, 7, true},
      {"a huge ordinal is shown as given", 7, 2147483647, true, 2147483647, 7,
       true},
      {"a negative count shows as 0", -5, 1, true, 1, 0, true},
  };
  // All rows answer the same "cat" request, so their order matters: the last one leaves the total
  // at 0, and the stale answer below would show up as 99.
  for (const Answer& r : replies) {
    SCOPED_TRACE(r.name);
    Reply(r.matches, r.ordinal, r.final_update);
    env_->task_environment().RunUntilIdle();
    EXPECT_EQ(Shown().text, u"cat");
    EXPECT_EQ(Shown().current, r.current);
    EXPECT_EQ(Shown().total, r.total);
    EXPECT_EQ(Shown().searched, r.searched);
  }
  // Typing never replaces the field's text from outside.
  EXPECT_EQ(Shown().text_serial, 0);

  // An answer to an older request is dropped.
  helper()->HandleFindReply(helper()->last_request().id - 1, 99, gfx::Rect(), 9,
                            true);
  env_->task_environment().RunUntilIdle();
  EXPECT_EQ(Shown().total, 0);

  // An empty text stops at once and shows no matches.
  window_->OnFindTextChanged(u"");
  // The stop reaches the helper inside the call, so these checks need no idle run; the overlay's
  // record is read after one. The helper moves "cat" to its previous text.
  EXPECT_EQ(helper()->find_text(), u"");
  EXPECT_EQ(helper()->previous_find_text(), u"cat");
  EXPECT_EQ(helper()->last_stop_action(),
            find_in_page::SelectionAction::kClear);
  env_->task_environment().RunUntilIdle();
  EXPECT_EQ(Shown().total, 0);
  EXPECT_EQ(Shown().current, 0);
  EXPECT_FALSE(Shown().searched);
}

TEST_F(ShellFindBarTest, StepsAndClosesThroughTheController) {
  // Stepping without a text asks the page nothing.
  window_->OnFindNext(true);
  // The request id is still 0, its value before a first search on this page, so the step did not
  // reach the page.
  EXPECT_EQ(helper()->last_request().id, 0);

  window_->OnFindTextChanged(u"dog");
  Reply(4, 1, true);
  // The bar asks for the direction and nothing more. The wrap from match 1 to match 4 is made up
  // by the reply below, as a page would answer a backward step from the first of four.
  window_->OnFindNext(false);
  EXPECT_EQ(helper()->last_request().text, u"dog");
  EXPECT_FALSE(helper()->last_request().forward);
  Reply(4, 4, true);
  env_->task_environment().RunUntilIdle();
  EXPECT_EQ(Shown().current, 4);

  // Closing keeps the page's selection and the counts.
  controller_->Show();
  // The bar is shown first so that closing has something to hide. Closing stops with kKeep,
  // whereas emptying the text stops with kClear.
  window_->OnFindBarClosed();
  env_->task_environment().RunUntilIdle();
  EXPECT_FALSE(Shown().shown);
  EXPECT_FALSE(find_bar_->IsFindBarVisible());
  EXPECT_EQ(Shown().total, 4);
  EXPECT_EQ(helper()->last_stop_action(), find_in_page::SelectionAction::kKeep);
  // The page the bar worked on takes the keys.
  EXPECT_EQ(window_->widget()->GetFocusManager()->GetFocusedView(),
            window_->left_page_view());
}

TEST_F(ShellFindBarTest, ShowingOnAFreshPageEmptiesALeftoverText) {
  // text_serial counts replacements of the field's text from outside. It goes to 1 here and to 2
  // when Show() empties the field, then stays at 2 because SearchText() is the user's own typing.
  find_bar_->SetFindTextAndSelectedRange(u"left", gfx::Range(0, 4));
  EXPECT_EQ(find_bar_->GetState().text_serial, 1);
  EXPECT_EQ(find_bar_->GetSelectedRange(), gfx::Range(0, 4));

  // This page never searched: the field empties.
  find_bar_->Show(/*animate=*/false, /*focus=*/false);
  EXPECT_EQ(find_bar_->GetFindText(), u"");
  // An empty range at 0: the old range 0 to 4 would point past the end of the emptied text.
  EXPECT_EQ(find_bar_->GetSelectedRange(), gfx::Range(0));
  EXPECT_EQ(find_bar_->GetState().text_serial, 2);
  EXPECT_EQ(find_bar_->GetState().focus_serial, 0);

  // A page that remembers a search keeps the text.
  find_bar_->SearchText(u"kept");
  // The search ends but its text stays remembered by the helper, which is what makes the next
  // Show() keep "kept". That Show() asks for focus, so focus_serial goes from 0 to 1.
  helper()->StopFinding(find_in_page::SelectionAction::kKeep);
  find_bar_->Show(/*animate=*/false, /*focus=*/true);
  EXPECT_EQ(find_bar_->GetFindText(), u"kept");
  EXPECT_EQ(find_bar_->GetState().text_serial, 2);
  EXPECT_EQ(find_bar_->GetState().focus_serial, 1);
}

TEST_F(ShellFindBarTest, HostileFindTextsAreSearchedAsGiven) {
  const std::u16string huge(100000, u'x');
  // 0xD800 needs a low surrogate after it and 0xDC00 a high one before it; the u'b' between them
  // keeps the two from forming a pair. The string is not valid UTF-16, so a conversion that
  // replaces bad units on the way would fail the comparisons.
  const std::u16string lone_surrogates = {u'a', 0xD800, u'b', 0xDC00};
  for (const std::u16string& text : {huge, lone_surrogates}) {
    window_->OnFindTextChanged(text);
    EXPECT_EQ(helper()->last_request().text, text);
    Reply(1, 1, true);
    env_->task_environment().RunUntilIdle();
    EXPECT_EQ(Shown().text, text);
    EXPECT_TRUE(Shown().searched);
  }
}

TEST_F(ShellFindBarTest, TheFoldAndThePlaceholderBelongToTheWindow) {
  controller_->Show();
  window_->OnFindBarFolded(true);
  // Read without an idle run, so folding has to refresh the record directly. Unfolding through
  // Show() below changes the window's flag at once, but the record is read after the idle run.
  EXPECT_TRUE(Shown().folded);
  EXPECT_TRUE(window_->find_bar_folded());
  // Showing with focus unfolds.
  controller_->Show();
  EXPECT_FALSE(window_->find_bar_folded());
  env_->task_environment().RunUntilIdle();
  EXPECT_FALSE(Shown().folded);

  // On the placeholder page there is no active find bar: the overlay gets
  // an empty record, and the find operations do nothing.
  content::WebContents* placeholder =
      env_->AddTab(browser_, GURL(kShellEmptyTabUrl));
  window_->ShowActiveContents(placeholder);
  window_->UpdateFindBar(nullptr);
  EXPECT_EQ(find_bar_->GetPage(), placeholder);
  EXPECT_EQ(window_->GetActiveFindBar(), nullptr);
  EXPECT_FALSE(Shown().shown);
  const int requests = helper()->last_request().id;
  window_->OnFindTextChanged(u"x");
  EXPECT_EQ(helper()->last_request().id, requests);

  // Back on the page, the controller follows the active tab.
  browser_->tab_strip_model()->ActivateTabAt(0);
  // Activating the first tab is enough to move the bar back to page_; the test makes no
  // ShowActiveContents() or UpdateFindBar() call here.
  EXPECT_EQ(find_bar_->GetPage(), page_);
  EXPECT_EQ(window_->GetActiveFindBar(), find_bar_);
}

TEST_F(ShellFindBarTest, RefreshesArePostedOnceForTheActiveBrowserOnly) {
  ScopedBrowserMergeOff apart;
  ShellBrowserWindow* other = CreateAdapter();
  // Both adapters share one shell window and so one overlay. Without the check for the active
  // browser, the other bar's record would replace the one being shown.
  ASSERT_EQ(other->GetShellWindow(), window_);
  env_->AddTab(other->browser(), GURL("https://b.example/"));
  FindBarController* other_controller =
      other->browser()->GetFindBarController();
  ASSERT_TRUE(other_controller);
  // Lets the refreshes caused by the new tab finish before the log is cleared, so they are not
  // counted against Show().
  env_->task_environment().RunUntilIdle();
  log_.Clear();
  other_controller->Show();
  env_->task_environment().RunUntilIdle();
  EXPECT_EQ(log_.Matching("page_overlay.SetFindBar"), Entries());

  env_->task_environment().RunUntilIdle();
  log_.Clear();
  // The two calls follow each other with no idle run between them, so refreshes posted by both
  // have to join into one. Running tasks in between could raise the count.
  controller_->Show();
  find_bar_->SetFocusAndSelection();
  env_->task_environment().RunUntilIdle();
  // Two direct refreshes and one posted one.
  EXPECT_EQ(log_.Matching("page_overlay.SetFindBar").size(), 3u);
}

TEST_F(ShellFindBarTest, LocationBarAnswersTheActivePage) {
  LocationBar* location_bar = adapter_->GetLocationBar();
  ASSERT_TRUE(location_bar);
  EXPECT_EQ(location_bar->GetWebContents(), page_);
  EXPECT_EQ(location_bar->GetBrowser(), browser_);
  EXPECT_EQ(location_bar->GetProfile(), browser_->profile());
  EXPECT_TRUE(location_bar->ShowingPageAddress());
  EXPECT_EQ(location_bar->command_controller(), browser_->command_controller());
  const std::optional<LocationBar::BubbleAnchor> anchor =
      location_bar->GetBubbleAnchor();
  ASSERT_TRUE(anchor);
  EXPECT_EQ(anchor->view, window_->action_anchor());
  EXPECT_EQ(anchor->arrow, 0);
  EXPECT_EQ(anchor->inset, 0);
  EXPECT_EQ(anchor->insets_from_view, 1);
  content::WebContents* second =
      env_->AddTab(browser_, GURL("https://b.example/"));
  // The same location bar object now answers with the new tab, so it must look the page up on each
  // call instead of keeping the one it first returned.
  EXPECT_EQ(location_bar->GetWebContents(), second);
}

TEST_F(ShellFindBarTest, TheFindBarOutlivesItsAdapterSafely) {
  ShellBrowserWindow* other = CreateAdapter();
  env_->AddTab(other->browser(), GURL("https://b.example/"));
  // The controller has to exist before the adapter closes, or there would be no bar left behind to
  // outlive it.
  ASSERT_TRUE(other->browser()->GetFindBarController());
  ShellFindBar* other_bar = other->find_bar();
  ASSERT_TRUE(other_bar);
  // The adapter goes first; the browser's controller then drops the bar.
  CloseAlone(other);
  env_->task_environment().RunUntilIdle();
}

}  // namespace
}  // namespace halvex

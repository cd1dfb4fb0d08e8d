/*
 * Drives the hung-renderer dialog through the functions that show, hide and query it, then checks
 * the card, the answer histogram, the monitor restarts and the state of the process. The fixture
 * puts one page of one fake process in a shell window. Tests post the dialog, act on its card
 * through the window's bridge, and run the task loop before they read the results or show another
 * dialog.
 */
#include "halvex/browser/window/shell_hung_renderer_dialog.h"

#include <memory>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/metrics_histogram_tester.h"
#include "base/test/scoped_feature_list.h"
#include "chrome/browser/hang_monitor/hang_crash_dump.h"
#include "chrome/browser/ui/hung_renderer/hung_renderer_dialogs.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/window/test/page_dialog_test_base.h"

namespace halvex {
namespace {

class ShellHungRendererDialogTest : public PageDialogTestBase {
 protected:
  // The report list and the suppression switch live outside the fixture, so they are reset here to
  // keep one test's leftovers out of the next.
  void SetUp() override {
    GetHungChildProcessReportsForTesting().clear();
    SetHungRendererDialogsSuppressed(false);
    page_ = AddPage("https://slow.example/", window_.get());
    process_.AddWebContents(page_);
    window_->ShowPanes(page_);
  }
  // With no argument this shows the dialog for `page_`. The restarter is a repeating callback that
  // adds to `restarts_`, so a test can tell how often the monitor was restarted.
  bool Show(content::WebContents* page = nullptr) {
    return ShowShellHungRendererDialog(
        page ? page : page_, &widget_,
        base::BindRepeating([](int* count) { ++*count; }, &restarts_));
  }
  // Null when the page has no card. The pointer reaches into the card itself, so ask again after
  // an answer or a close.
  const ShellPageDialog* Card() {
    const auto* card = CardOf(window_.get(), page_);
    return card ? &card->dialog : nullptr;
  }

  content::WebContents* page_ = nullptr;
  // The number is the process handle that the report check expects. The process is declared before
  // the widget that points at it, so it is also destroyed after it.
  content::RenderProcessHost process_{4242};
  content::RenderWidgetHost widget_{&process_};
  int restarts_ = 0;
  base::HistogramTester histograms_;
};

TEST_F(ShellHungRendererDialogTest, OneRowPerPageOfTheProcess) {
  // A second page in the same process gives the card a second row and the plural texts; with one
  // page the title and the button are singular.
  content::WebContents* second =
      AddPage("https://slow.example/b", window_.get());
  process_.AddWebContents(second);
  ASSERT_TRUE(Show());
  ASSERT_NE(Card(), nullptr);
  EXPECT_EQ(Card()->layout, 1);
  ASSERT_EQ(Card()->items.size(), 2u);
  EXPECT_EQ(Card()->items[0].title, u"https://slow.example/");
  EXPECT_EQ(Card()->items[1].icon_letter, u"S");
  EXPECT_EQ(Card()->title, u"Pages not responding");
  EXPECT_EQ(Card()->cancel, u"End pages");
  EXPECT_EQ(Card()->accept, u"Wait");
  EXPECT_TRUE(IsShellHungRendererDialogShowing(page_));
  // Showing again changes nothing.
  EXPECT_TRUE(Show());
  EXPECT_EQ(GetPageDialogQueueForTesting().size(), 1u);
}

TEST_F(ShellHungRendererDialogTest, AnswersAreCountedAndActedOn) {
  // Wait counts in bucket 0, ending the pages in 1 and Escape in 2. Escape is not the cancel
  // button here: it restarts the monitor once and spares the process, while the cancel button
  // kills it. The killing case comes last because the earlier ones need a live process.
  struct Case {
    ShellPageDialogAction action;
    int bucket;
    int restarts;
    bool killed;
  } cases[] = {
      {ShellPageDialogAction::kAcceptButton, 0, 1, false},
      {ShellPageDialogAction::kEscape, 2, 1, false},
      {ShellPageDialogAction::kCancelButton, 1, 0, true},
  };
  for (const Case& test : cases) {
    // A new tester for each case keeps the total at 1; the fixture's tester would add up all three
    // answers.
    base::HistogramTester histograms;
    restarts_ = 0;
    ASSERT_TRUE(Show());
    EXPECT_EQ(Card()->title, u"Page not responding");
    EXPECT_EQ(Card()->cancel, u"End page");
    ASSERT_TRUE(bridge(window_.get())->Act(TabId(page_), test.action));
    RunUntilIdle();
    EXPECT_EQ(histograms.GetBucketCount(kHungRendererUserActionHistogram,
                                        test.bucket),
              1);
    EXPECT_EQ(histograms.GetTotalCount(kHungRendererUserActionHistogram), 1);
    EXPECT_EQ(restarts_, test.restarts);
    EXPECT_EQ(!process_.IsInitializedAndNotDead(), test.killed);
    EXPECT_FALSE(IsShellHungRendererDialogShowing(page_));
  }
  EXPECT_EQ(process_.exit_code(), 2);
  // One report after three answers: waiting and Escape file none.
  EXPECT_EQ(GetHungChildProcessReportsForTesting(),
            std::vector<base::ProcessHandle>{4242});
}

TEST_F(ShellHungRendererDialogTest, EndingAGoneProcessOnlyCounts) {
  ASSERT_TRUE(Show());
  // The process dies while the card is still up, so the press still counts in bucket 1 but there
  // is nothing left to report.
  process_.Shutdown(9);
  bridge(window_.get())->PressCancel(TabId(page_));
  RunUntilIdle();
  EXPECT_EQ(histograms_.GetBucketCount(kHungRendererUserActionHistogram, 1), 1);
  EXPECT_TRUE(GetHungChildProcessReportsForTesting().empty());
}

TEST_F(ShellHungRendererDialogTest, RecoveryHidesWithoutACount) {
  ASSERT_TRUE(Show());
  // Another widget of the same process. Hiding for it returns true, which keeps the platform's
  // dialog out of it, yet the card stays, because only the widget it was shown for can take it
  // down.
  content::RenderWidgetHost other(&process_);
  EXPECT_TRUE(HideShellHungRendererDialog(page_, &other));
  EXPECT_TRUE(IsShellHungRendererDialogShowing(page_));
  EXPECT_TRUE(HideShellHungRendererDialog(page_, &widget_));
  EXPECT_FALSE(IsShellHungRendererDialogShowing(page_));
  EXPECT_EQ(Card(), nullptr);
  // With no dialog left the result is false, which hands the call to the platform.
  EXPECT_FALSE(HideShellHungRendererDialog(page_, &widget_));
  RunUntilIdle();
  EXPECT_EQ(histograms_.GetTotalCount(kHungRendererUserActionHistogram), 0);
}

TEST_F(ShellHungRendererDialogTest, HiddenWindowRestartsTheMonitor) {
  // Nobody can see a card in a hidden window, so none is posted; the call still returns true and
  // restarts the monitor at once, as if the user had chosen to wait.
  window_->set_visible(false);
  EXPECT_TRUE(Show());
  EXPECT_EQ(restarts_, 1);
  EXPECT_FALSE(IsShellHungRendererDialogShowing(page_));
  window_->set_visible(true);
  SetHungRendererDialogsSuppressed(true);
  EXPECT_TRUE(Show());
  EXPECT_FALSE(IsShellHungRendererDialogShowing(page_));
  SetHungRendererDialogsSuppressed(false);
}

TEST_F(ShellHungRendererDialogTest, PageUpdatedOrDestroyedCloses) {
  ASSERT_TRUE(Show());
  // Joins the process after the dialog was posted and outlives `page_`, so the dialog closes
  // although the process still has a page.
  content::WebContents* second =
      AddPage("https://slow.example/b", window_.get());
  process_.AddWebContents(second);
  // The listed page goes away: the dialog closes and its card goes.
  const int tab = TabId(page_);
  DestroyPage(page_);
  EXPECT_EQ(bridge(window_.get())->card(tab), nullptr);
  EXPECT_TRUE(GetPageDialogQueueForTesting().empty());
  RunUntilIdle();
  EXPECT_EQ(histograms_.GetTotalCount(kHungRendererUserActionHistogram), 0);
}

TEST_F(ShellHungRendererDialogTest, PlatformKeepsPagesOutsideShellWindows) {
  content::WebContents* plain = AddPage("https://p.example/", nullptr);
  EXPECT_FALSE(Show(plain));
  EXPECT_FALSE(IsShellHungRendererDialogShowing(plain));
  base::test::ScopedFeatureList features;
  // With the feature off, even the page inside the shell window is left to the platform.
  features.InitAndDisableFeature(kHalvexOneWindow);
  EXPECT_FALSE(Show());
}

}  // namespace
}  // namespace halvex

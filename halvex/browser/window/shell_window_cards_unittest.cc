/*
 * Checks the import and welcome cards a window puts over itself: where they sit, how often they
 * are created, and that closing waits for a later task. The fixture's log records the calls made
 * to the window's neighbours and views, and its neighbours hand back the close callbacks the
 * window gave them. The tests run those callbacks as a card would, then call RunUntilIdle() to let
 * the posted release happen, so the checks before and after it tell a request from its effect.
 */
#include <string>
#include <vector>

#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/views/widget/widget.h"

namespace halvex {
namespace {

class ShellWindowCardsTest : public ShellWindowTestBase {
 protected:
  void SetUp() override {
    ShellWindowTestBase::SetUp();
    adapter_ = CreateAdapter(nullptr, std::string());
    window_ = adapter_->GetShellWindow();
    RunUntilIdle();
  }

  size_t Count(const std::string& entry) { return log_.Matching(entry).size(); }

  ShellBrowserWindow* adapter_ = nullptr;
  ShellWindow* window_ = nullptr;
};

TEST_F(ShellWindowCardsTest, ImportCardIsCentredAndSizedByTheWindow) {
  // The card keeps 16 from each edge and is at most 560 by 500. A 500 by 400 window gives 468 by
  // 368. A 1200 by 800 window at (100, 50) reaches the limit, centred at x 100 + (1200 - 560) / 2
  // = 420 and y 50 + (800 - 500) / 2 = 200. A 20 by 10 window has no room, so the size is zero at
  // its centre. At 592 by 532 margin and limit meet exactly.
  const struct {
    gfx::Rect window;
    gfx::Rect card;
  } cases[] = {
      {{0, 0, 500, 400}, {16, 16, 468, 368}},
      {{100, 50, 1200, 800}, {420, 200, 560, 500}},
      {{0, 0, 20, 10}, {10, 5, 0, 0}},
      {{10, 10, 592, 532}, {26, 26, 560, 500}},
  };
  // The first case's size is set before the card opens, so the loop starts from the placement made
  // at opening.
  window_->widget()->SetBounds(cases[0].window);
  window_->ShowImport();
  views::Widget* card = window_->import_widget();
  ASSERT_TRUE(card);
  EXPECT_EQ(card->GetName(), "HalvexImport");
  EXPECT_EQ(card->parent(), window_->widget());
  EXPECT_EQ(card->GetCornerRadius(), 16);
  EXPECT_TRUE(card->IsVisible());
  // The card follows the window as it is resized.
  for (const auto& c : cases) {
    window_->widget()->SetBounds(c.window);
    EXPECT_EQ(card->GetWindowBoundsInScreen(), c.card) << c.window.width();
  }
}

TEST_F(ShellWindowCardsTest, ShowImportTwiceBringsTheFirstCardForward) {
  window_->ShowImport();
  ASSERT_TRUE(window_->import_shown());
  EXPECT_EQ(Count("CreateImportCard"), 1u);
  EXPECT_EQ(Count("FocusPage"), 1u);
  views::Widget* first = window_->import_widget();
  // Without this the card would still be active from its first showing, and the last check would
  // prove nothing.
  first->Deactivate();
  window_->ShowImport();
  EXPECT_EQ(Count("CreateImportCard"), 1u);
  EXPECT_EQ(Count("FocusPage"), 2u);
  EXPECT_EQ(window_->import_widget(), first);
  EXPECT_TRUE(first->IsActive());
}

TEST_F(ShellWindowCardsTest, ImportCardClosesInALaterTask) {
  // Nothing open: nothing to close.
  window_->CloseImport();
  RunUntilIdle();
  window_->ShowImport();
  ASSERT_TRUE(window_->import_shown());
  // The card's own close request, made from inside its handlers.
  neighbours_->import_close().Run();
  // The second request is posted too and must find nothing left to release.
  neighbours_->import_close().Run();
  EXPECT_TRUE(window_->import_shown());
  RunUntilIdle();
  EXPECT_FALSE(window_->import_shown());
  EXPECT_FALSE(window_->import_widget());
  // Open again afterwards.
  window_->ShowImport();
  EXPECT_TRUE(window_->import_shown());
}

TEST_F(ShellWindowCardsTest, ImportCardCloseAfterTheWindowIsGoneDoesNothing) {
  window_->ShowImport();
  // The copy outlives the window. One release is already queued when the windows close, and one
  // more request comes after; neither may reach the deleted window.
  const base::RepeatingClosure close = neighbours_->import_close();
  close.Run();
  CloseAllWindows();
  RunUntilIdle();
  close.Run();
  RunUntilIdle();
}

TEST_F(ShellWindowCardsTest, NoImportCardWithoutABrowserOrInAPopup) {
  // Both windows are built directly, without an adapter. The count at the end shows they are
  // turned away before a card is asked for.
  ShellWindow popup(adapter_->browser(), std::string(), ShellWindow::kPopup);
  popup.ShowImport();
  EXPECT_FALSE(popup.import_shown());
  ShellWindow empty(adapter_->browser(), std::string(), ShellWindow::kMain);
  empty.ShowImport();
  EXPECT_FALSE(empty.import_shown());
  EXPECT_EQ(Count("CreateImportCard"), 0u);
}

TEST_F(ShellWindowCardsTest, FinishingTheWelcomeCanOpenTheCommandBar) {
  window_->ShowWelcome();
  ASSERT_TRUE(window_->welcome_shown());
  // The choice travels with the close request, but the bar may open only after the card has gone.
  std::move(neighbours_->welcome_close()).Run(true);
  EXPECT_TRUE(window_->welcome_shown());
  EXPECT_TRUE(log_.Matching("command_bar.Show(").empty());
  RunUntilIdle();
  // Closed first, then the bar in its search mode with no text.
  EXPECT_FALSE(window_->welcome_shown());
  EXPECT_EQ(log_.Matching("command_bar.Show("),
            std::vector<std::string>{"command_bar.Show(0, )"});
  EXPECT_EQ(window_->welcome_widget(), nullptr);

  // Without the choice, only the card closes; a second close does nothing.
  window_->ShowWelcome();
  ASSERT_TRUE(window_->welcome_shown());
  EXPECT_EQ(window_->welcome_widget()->GetCornerRadius(), 16);
  window_->CloseWelcome(false);
  // The first request decides: this one asks for the bar, yet the count of shown bars stays at 1.
  window_->CloseWelcome(true);
  RunUntilIdle();
  EXPECT_FALSE(window_->welcome_shown());
  EXPECT_EQ(log_.Matching("command_bar.Show(").size(), 1u);
}

}  // namespace
}  // namespace halvex

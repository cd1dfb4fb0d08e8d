/*
 * Tests the zoom buttons, the window's notices and toast placement by calling the window's methods
 * directly. Notices are read back from the sidebar bridge, and pane rectangles are compared in the
 * overlay's coordinates. The fixture gives the window fixed bounds, on which the expected pane
 * sizes depend.
 */
#include <optional>
#include <string>
#include <vector>

#include "chrome/browser/ui/browser_tabstrip.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "components/zoom/zoom_controller.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/window/shell_view_records.h"
#include "halvex/browser/window/shell_window_views.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "url/gurl.h"

namespace halvex {
namespace {

class ShellWindowOverlaysTest : public ShellWindowTestBase {
 protected:
  void SetUp() override {
    ShellWindowTestBase::SetUp();
    adapter_ = CreateAdapter(nullptr, std::string());
    window_ = adapter_->GetShellWindow();
    window_->widget()->SetBounds(gfx::Rect(0, 0, 1000, 700));
  }

  // The id stays blank because SetWindowNotice fills it in.
  ShellNotice Notice(const std::u16string& text) {
    ShellNotice notice;
    notice.text = text;
    notice.closeable = true;
    return notice;
  }

  std::vector<std::string> ShownNoticeIds() {
    std::vector<std::string> ids;
    for (const ShellNotice& notice : bridges_.sidebar->notices()) {
      ids.push_back(notice.id);
    }
    return ids;
  }

  ShellBrowserWindow* adapter_ = nullptr;
  ShellWindow* window_ = nullptr;
};

TEST_F(ShellWindowOverlaysTest, ZoomNoticeButtons) {
  content::WebContents* page = AddTab(adapter_, GURL("https://zoom.test/"));
  const int tab_id = ShellWindow::TabIdOf(page);
  struct Step {
    int action;
    int percent;
  } steps[] = {{1, 110}, {1, 125}, {0, 110}, {2, 100}, {0, 90}, {7, 100}};
  // Each step builds on the last: 100 goes to 110 and 125, back to 110, is reset to 100, drops to
  // 90, and action 7 resets it like action 2.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.action);
    window_->OnZoomNoticeAction(tab_id, step.action);
    EXPECT_EQ(zoom::ZoomController::FromWebContents(page)->GetZoomPercent(),
              step.percent);
  }
  // A gone tab changes nothing.
  window_->OnZoomNoticeAction(tab_id + 1000, 1);
  EXPECT_EQ(zoom::ZoomController::FromWebContents(page)->GetZoomPercent(), 100);
}

TEST_F(ShellWindowOverlaysTest, WindowNoticesCloseThereAndOthersDoNot) {
  EXPECT_TRUE(window_->SetWindowNotice("shell.update", Notice(u"Update")));
  // The same notice again changes nothing; a new text replaces it in place.
  EXPECT_FALSE(window_->SetWindowNotice("shell.update", Notice(u"Update")));
  EXPECT_TRUE(window_->SetWindowNotice("shell.tip.spaces", Notice(u"Tip")));
  EXPECT_TRUE(window_->SetWindowNotice("shell.update", Notice(u"Ready")));
  // SetWindowNotice changes just the list, so the sidebar is brought up to date here. The replaced
  // notice is still first.
  window_->UpdateNotices();
  EXPECT_EQ(ShownNoticeIds(),
            (std::vector<std::string>{"shell.update", "shell.tip.spaces"}));

  // Another id belongs to the notices model, never to the window's list.
  window_->CloseNotice("infobar.1");
  EXPECT_EQ(ShownNoticeIds().size(), 2u);
  window_->CloseNotice("shell.update");
  EXPECT_EQ(ShownNoticeIds(), std::vector<std::string>{"shell.tip.spaces"});
  // Removing an id that is not in the list counts as no change.
  EXPECT_FALSE(window_->SetWindowNotice("shell.gone", std::nullopt));
}

TEST_F(ShellWindowOverlaysTest, ExpandedStackAndTheBell) {
  std::vector<ShellNotice> notices(3);
  notices[0].id = "a";
  notices[1].id = "b";
  notices[2].id = "c";
  neighbours_->set_notices(notices);
  window_->SetNoticesExpanded(true);
  EXPECT_TRUE(window_->notices_expanded());
  // With one notice left there is no stack to expand, so the flag is false again after the call
  // although true was asked for.
  neighbours_->set_notices({notices[0]});
  window_->SetNoticesExpanded(true);
  EXPECT_FALSE(window_->notices_expanded());
  window_->OnNoticeBellClicked();
  EXPECT_EQ(bridges_.sidebar->reveals(), 1);
}

TEST_F(ShellWindowOverlaysTest, ToastsSitOverThePaneOfTheirPage) {
  content::WebContents* left = AddTab(adapter_, GURL("https://left.test/"));
  content::WebContents* right = AddTab(adapter_, GURL("https://right.test/"));
  TabStripModel* tabs = adapter_->browser()->tab_strip_model();
  window_->ShowActiveContents(left);
  // One pane: the whole page area.
  EXPECT_TRUE(window_->GetToastPaneRectForTesting(ShellWindow::TabIdOf(left))
                  .IsEmpty());

  // The left tab is activated first, because AddToNewSplit pairs the given tab with the active
  // one.
  tabs->ActivateTabAt(tabs->GetIndexOfWebContents(left));
  tabs->AddToNewSplit(tabs->GetIndexOfWebContents(right));
  window_->ShowActiveContents(left);
  // Relative to the overlay, which covers the page area (the halves are
  // 360 and 359 wide with a gap of one).
  const gfx::Rect overlay = window_->overlay_host()->bounds();
  // The right half starts at 360 + 1 = 361. Subtracting the overlay's origin turns page-area
  // coordinates into overlay ones.
  EXPECT_EQ(window_->GetToastPaneRectForTesting(ShellWindow::TabIdOf(right)),
            gfx::Rect(361 - overlay.x(), -overlay.y(), 359, 676));
  EXPECT_EQ(window_->GetToastPaneRectForTesting(ShellWindow::TabIdOf(left)),
            gfx::Rect(-overlay.x(), -overlay.y(), 360, 676));

  // The box card without its bar, for the box's page (a background tab:
  // the panes keep the split).
  content::WebContents* boxed = chrome::AddTabAt(
      adapter_->browser(), GURL("https://box.test/"), -1, /*foreground=*/false);
  // State 1 together with this tab id is what makes GetToastPaneRect use the card; the panes still
  // hold the left and right pages.
  window_->SetBoxStateForTesting(1, ShellWindow::TabIdOf(boxed));
  window_->SetBoxCardForTesting(gfx::Rect(400, 100, 300, 200));
  // The bar takes 24 off the top: 100 + 24 = 124 for y, and 200 - 24 = 176 for the height.
  EXPECT_EQ(window_->GetToastPaneRectForTesting(ShellWindow::TabIdOf(boxed)),
            gfx::Rect(400 - overlay.x(), 124 - overlay.y(), 300, 176));
  // A page in no pane: the focused pane's area.
  window_->SetBoxStateForTesting(0, 0);
  // With the box gone no pane shows this tab, so the result is the left pane's rectangle again, as
  // that pane has the focus.
  EXPECT_EQ(window_->GetToastPaneRectForTesting(ShellWindow::TabIdOf(boxed)),
            gfx::Rect(-overlay.x(), -overlay.y(), 360, 676));
}

}  // namespace
}  // namespace halvex

// The overview strip and the popup-window bar in shell windows over the
// running program's views: shown, scrolled, chosen from and dismissed as
// the user does, with thumbnails captured by the window's overview.
#include <memory>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/browser/web_contents/web_contents_impl.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/ui/mac/shell_bar_controls_mac.h"
#include "halvex/browser/ui/mac/shell_mac_views.h"
#include "halvex/browser/ui/mac/shell_native_widget_mac.h"
#include "halvex/browser/ui/mac/shell_overview_bridge_mac.h"
#include "halvex/browser/ui/mac/shell_popup_bar_mac.h"
#include "halvex/browser/ui/mac/shell_toolbar_bridge_mac.h"
#include "halvex/browser/ui/mac/test/scoped_real_shell_mac_views.h"
#include "halvex/browser/ui/mac/test/shell_window_mac_test_views.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_overview.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_window.h"
#include "mac/test/event_generator.h"
#include "mac/test/window_png.h"
#include "third_party/skia/include/core/SkBitmap.h"
#include "url/gurl.h"

namespace halvex {
namespace {

// Hardware key code of the Escape key on macOS, not a character; PressKey() takes the character
// U+001B beside it.
constexpr uint16_t kEscape = 53;

// Gives a test one shown and activated window with twelve tabs in the active space. real_views_ is
// a member, so it is in place before SetUp() creates the window and outlives TearDown().
class ShellOverviewMacWindowTest : public ShellWindowTestBase {
 protected:
  void SetUp() override {
    // The AppKit reset brackets the fixture: it runs before the base class sets up and again after
    // the base class has torn down.
    mac::test::ResetAppKitForTesting();
    ShellWindowTestBase::SetUp();
    neighbours_->set_real_overview(true);
    home_ = library().CreateSpace(u"Home", "Default", "symbol:house", "amber");
    work_ =
        library().CreateSpace(u"Work", "Default", "symbol:briefcase", "cyan");
    // The space is made active before the window is created for it, and the tabs are added to that
    // same space.
    library().SetActiveSpace(work_);
    adapter_ = CreateAdapter(nullptr, work_);
    for (int i = 0; i < 12; ++i) {
      // pages_ keeps the order in which the tabs are added, so pages_[2] stands for the tab at
      // index 2; the first test relies on this.
      pages_.push_back(AddTab(
          adapter_, GURL("https://site" + base::NumberToString(i) + ".test/"),
          work_));
    }
    window_ = adapter_->GetShellWindow();
    window_->widget()->SetBounds(gfx::Rect(40, 60, 1100, 760));
    window_->widget()->Show();
    window_->ActivateBrowser(adapter_, true);
    // Lets queued work run, so that a test starts from a settled window.
    RunUntilIdle();
    generator_ =
        std::make_unique<mac::test::EventGenerator>(&task_environment());
  }
  void TearDown() override {
    // The generator was given a pointer to the fixture's task environment, so it goes before the
    // base class tears down.
    generator_.reset();
    ShellWindowTestBase::TearDown();
    mac::test::ResetAppKitForTesting();
  }

  // The downcast holds because real_views_ puts the running program's bridges in the window; with
  // the fixture's fakes it would be wrong.
  HalvexOverview* strip() {
    return static_cast<ShellOverviewBridgeMac*>(
               window_->mac_views().overview.get())
        ->overview();
  }
  // The tabs of the main window, also in the popup test, where the page has to arrive here.
  TabStripModel* tabs() { return adapter_->browser()->tab_strip_model(); }

  // The running program's bridges in place of the fixture's fakes.
  ScopedRealShellMacViews real_views_;
  std::string home_;
  std::string work_;
  ShellBrowserWindow* adapter_ = nullptr;
  ShellWindow* window_ = nullptr;
  std::vector<content::WebContents*> pages_;
  std::unique_ptr<mac::test::EventGenerator> generator_;
};

// Takes one strip through hidden, shown, closed by Escape, shown again and closed by a choice. The
// steps share state, so their order matters.
TEST_F(ShellOverviewMacWindowTest, StripShowsCapturesChoosesAndDismisses) {
  NSWindow* ns_window = NSWindowOf(window_);
  HalvexOverview* overview = strip();
  ASSERT_TRUE(overview->isDescendantOf(ns_window->contentView()));
  EXPECT_FALSE(overview->shown());
  // The hidden strip stays in the view tree, so it must refuse hits or it would take clicks meant
  // for the views beneath it.
  EXPECT_EQ(nullptr, overview->hitTest({500, 100}));

  // Tab 2 rather than tab 0, so that clicking the first card later really changes the active tab.
  tabs()->ActivateTabAt(2);
  RunUntilIdle();
  window_->ToggleOverview();
  RunUntilIdle();
  ASSERT_TRUE(overview->shown());
  EXPECT_EQ(overview, ns_window->firstResponder());
  EXPECT_EQ(12u, overview->cards().size());
  // The window reaches across the strip's width; the panel sits along its
  // bottom.
  EXPECT_EQ(1100, NSWidth(overview->frame()));

  // The strip told the window's overview which cards are near the visible
  // part; the shown page is copied live and its picture comes back.
  auto* shown = static_cast<content::WebContentsImpl*>(pages_[2]);
  // The test takes the pending copy request and answers it itself. Exactly one is expected, and
  // the reply bitmap is made in the size that the request asks for.
  std::vector<content::WebContentsImpl::SurfaceCopyRequest> copies =
      shown->TakeSurfaceCopiesForTesting();
  ASSERT_EQ(1u, copies.size());
  SkBitmap bitmap;
  ASSERT_TRUE(bitmap.tryAllocN32Pixels(copies[0].output_size.width(),
                                       copies[0].output_size.height()));
  // The colour is arbitrary: the checks look for a picture, not for its pixels.
  bitmap.eraseColor(0xff2878dc);
  std::move(copies[0].reply).Run(bitmap);
  RunUntilIdle();
  const int current_id = ShellWindow::TabIdOf(pages_[2]);
  HalvexOverviewCard* current = overview->cardForTab(current_id);
  ASSERT_NE(nullptr, current);
  EXPECT_FALSE(current->thumbnail().IsNull());
  EXPECT_TRUE(current->current());

  // The window has to draw before its display list can be searched for the cards.
  ns_window->display();
  const NSDisplayList& list = ns_window->displayList();
  const std::vector<const NSDisplayGroup*> cards =
      list.GroupsOf("HalvexOverviewCard");
  ASSERT_FALSE(cards.empty());
  // Both counts run over the drawn cards together. One card is current, so one stroke of width 2
  // is expected; one capture was answered, so one image is expected.
  int rings = 0;
  int pictures = 0;
  for (const NSDisplayGroup* group : cards) {
    for (const NSDisplayItem& item : group->items) {
      if (item.kind == NSDisplayItem::Kind::kStroke &&
          item.path.lineWidth == 2) {
        ++rings;
      }
      if (item.kind == NSDisplayItem::Kind::kImage) {
        ++pictures;
      }
    }
  }
  EXPECT_EQ(1, rings) << "the current card's ring";
  EXPECT_EQ(1, pictures) << "the captured thumbnail";
  mac::test::MaybeWriteWindowPng(ns_window, "overview");

  // Escape hides it and gives the keyboard back.
  generator_->PressKey(kEscape, u"\x1b");
  RunUntilIdle();
  // The view and the window's overview are asked separately, as both must agree that the strip is
  // gone.
  EXPECT_FALSE(overview->shown());
  EXPECT_FALSE(window_->overview()->IsShown());
  EXPECT_NE(overview, ns_window->firstResponder());

  // A card clicked activates its tab.
  window_->ToggleOverview();
  RunUntilIdle();
  ASSERT_TRUE(overview->shown());
  HalvexOverviewCard* first =
      overview->cardForTab(ShellWindow::TabIdOf(pages_[0]));
  ASSERT_NE(nullptr, first);
  generator_->ClickView(first);
  RunUntilIdle();
  EXPECT_FALSE(overview->shown());
  EXPECT_EQ(pages_[0], tabs()->GetActiveWebContents());
}

TEST_F(ShellOverviewMacWindowTest, PopupWindowShowsItsBarAndMovesItsPage) {
  // The popup has its own browser and window; adapter_ and window_ remain the main window that
  // receives the page at the end.
  Browser* browser = Browser::Create(
      Browser::CreateParams(Browser::TYPE_POPUP, profile(), true));
  ShellBrowserWindow* popup = ShellBrowserWindow::FromBrowser(browser);
  ShellWindow* popup_window = popup->GetShellWindow();
  ASSERT_TRUE(popup_window->is_popup());
  content::WebContents* page = AddTab(popup, GURL("http://login.test/form"));
  // Set before the window is shown, so the bar has to pick up a title that already exists.
  page->UpdateTitleForEntry(nullptr, u"Sign in");
  popup_window->widget()->SetBounds(gfx::Rect(200, 200, 520, 420));
  popup_window->widget()->Show();
  popup_window->ShowActiveContents(page);
  RunUntilIdle();

  auto* toolbar = static_cast<ShellToolbarBridgeMac*>(
      popup_window->mac_views().toolbar.get());
  HalvexPopupBar* bar = toolbar->popup_bar();
  ASSERT_NE(nullptr, bar);
  EXPECT_EQ(u"Sign in", bar->title()->stringValue());
  EXPECT_EQ(bar->address(), bar->addressView());
  EXPECT_FALSE(bar->moveButton()->isHidden());
  // Layout is run by hand so that the icon's frame is current when it is measured.
  bar->layout();
  EXPECT_GE(NSMinX(bar->icon()->frame()), kPopupBarLightsRoom);
  NSWindow* ns_popup = NSWindowOf(popup_window);
  ns_popup->display();
  EXPECT_FALSE(ns_popup->displayList().GroupsOf("HalvexPopupBar").empty());
  EXPECT_NE(nullptr, ns_popup->displayList().FindText(u"Sign in"));
  mac::test::MaybeWriteWindowPng(ns_popup, "popup_bar");

  // Move to Tabs takes the page into the main window.
  generator_->ClickView(bar->moveButton());
  RunUntilIdle();
  // Comparing pointers proves that the same contents moved, not that a second page was opened at
  // the same address.
  EXPECT_EQ(page, tabs()->GetActiveWebContents());
}

}  // namespace
}  // namespace halvex

#include "halvex/browser/ui/mac/shell_page_overlay_mac.h"

#include <memory>
#include <string>
#include <vector>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/ui/mac/shell_bar_controls_mac.h"
#include "halvex/browser/ui/mac/shell_mac_views.h"
#include "halvex/browser/ui/mac/test/fake_shell_page_overlay_delegate.h"
#include "mac/appkit/ns_window.h"
#include "mac/test/event_generator.h"

namespace halvex {
namespace {

class PageOverlayTest : public testing::Test {
 protected:
  void SetUp() override {
    mac::test::ResetAppKitForTesting();
    window_ = mac::Make<NSWindow>(NSMakeRect(0, 0, 1000, 600));
    overlay_ = mac::Make<HalvexPageOverlay>(&delegate_);
    overlay_->setFrame(NSMakeRect(0, 0, 1000, 600));
    window_->contentView()->addSubview(overlay_.get());
    window_->makeKeyAndOrderFront(nullptr);
  }
  void TearDown() override {
    overlay_->removeFromSuperview();
    mac::test::ResetAppKitForTesting();
  }

  void ShowFind(bool folded) {
    ShellFindBarState state;
    state.shown = true;
    state.folded = folded;
    overlay_->setFindBar(state);
  }
  void ShowZoom() {
    ShellZoomNotice notice;
    notice.serial = 1;
    overlay_->setZoomNotice(notice);
  }
  void ShowToast(int edge, int offset, gfx::Rect pane = gfx::Rect()) {
    ShellToast toast;
    toast.serial = 4;
    toast.text = {{u"Copied", false}};
    toast.action_text = u"Undo";
    toast.edge = edge;
    toast.offset = offset;
    toast.pane = pane;
    overlay_->setToast(toast);
  }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  test::ScopedUiLocale locale_{"en-US"};
  FakeShellPageOverlayDelegate delegate_;
  mac::Strong<NSWindow> window_;
  mac::Strong<HalvexPageOverlay> overlay_;
};

TEST_F(PageOverlayTest, SubviewsInTheirOrder) {
  const auto& subviews = overlay_->subviews();
  std::vector<std::string> names;
  for (const auto& view : subviews) {
    names.push_back(view->className());
  }
  EXPECT_EQ(names,
            (std::vector<std::string>{
                "HalvexEmptyState", "HalvexPaneFill", "HalvexPaneFill",
                "HalvexStatusPill", "HalvexFocusLine", "HalvexFindBar",
                "HalvexFindHandle", "HalvexZoomNotice", "HalvexPageDropZone",
                "HalvexPageDropZone", "HalvexPageDropHint", "HalvexToast"}));
  EXPECT_TRUE(overlay_->blank()->blank());
  EXPECT_FALSE(overlay_->shade()->blank());
}

TEST_F(PageOverlayTest, PillSitsOnTheBottomRowAtMostHalfThePane) {
  overlay_->setStatus(std::u16string(300, u'w'));
  EXPECT_FALSE(overlay_->pill()->isHidden());
  EXPECT_EQ(NSMakeRect(5, 573, 495, 22), overlay_->pill()->frame());
  overlay_->setStatus(u"a");
  EXPECT_EQ(5, NSMinX(overlay_->pill()->frame()));
  EXPECT_EQ(overlay_->pill()->preferredWidth(),
            overlay_->pill()->frame().size.width);
  // In the focused pane of a split.
  ShellSplitPanes panes;
  panes.focused = gfx::Rect(500, 0, 500, 600);
  panes.other = gfx::Rect(0, 0, 500, 600);
  panes.line = true;
  overlay_->setSplitPanes(panes);
  EXPECT_EQ(505, NSMinX(overlay_->pill()->frame()));
  EXPECT_FALSE(overlay_->shade()->isHidden());
  EXPECT_EQ(NSMakeRect(0, 0, 500, 600), overlay_->shade()->frame());
  EXPECT_FALSE(overlay_->focusLine()->isHidden());
  EXPECT_EQ(NSMakeRect(500, 0, 500, 2), overlay_->focusLine()->frame());
  overlay_->setStatus(u"");
  EXPECT_TRUE(overlay_->pill()->isHidden());
}

TEST_F(PageOverlayTest, FindBarHandleAndZoomNoticeShareTheBottom) {
  struct Case {
    double width;
    double bar;
  };
  ShowFind(false);
  ShowZoom();
  for (const Case& c :
       {Case{300, 276}, Case{345, 320}, Case{1000, 320}, Case{20, 0}}) {
    SCOPED_TRACE(c.width);
    overlay_->setFrame(NSMakeRect(0, 0, c.width, 600));
    EXPECT_FALSE(overlay_->find()->isHidden());
    EXPECT_EQ(NSMakeRect(std::floor(c.width / 2 - c.bar / 2), 548, c.bar, 36),
              overlay_->find()->frame());
    // The zoom notice ends 8 pt above the bar.
    EXPECT_EQ(540, NSMaxY(overlay_->zoom()->frame()));
    EXPECT_TRUE(overlay_->handle()->isHidden());
  }
  overlay_->setFrame(NSMakeRect(0, 0, 1000, 600));
  ShowFind(true);
  EXPECT_TRUE(overlay_->find()->isHidden());
  EXPECT_FALSE(overlay_->handle()->isHidden());
  EXPECT_EQ(NSMakeRect(448, 576, 104, 24), overlay_->handle()->frame());
  EXPECT_EQ(582, NSMaxY(overlay_->zoom()->frame()));
  overlay_->setFindBar(ShellFindBarState());
  EXPECT_TRUE(overlay_->handle()->isHidden());
  EXPECT_EQ(584, NSMaxY(overlay_->zoom()->frame()));
}

TEST_F(PageOverlayTest, ToastsStayClearOfTheFindBarAndInsideTheirArea) {
  ShowToast(0, 12);
  EXPECT_EQ(12, NSMinY(overlay_->toast()->frame()));
  const double width = overlay_->toast()->preferredWidth();
  EXPECT_EQ(NSMakeRect(std::floor(500 - width / 2), 12, width, 30),
            overlay_->toast()->frame());
  ShowToast(1, 20);
  EXPECT_EQ(550, NSMinY(overlay_->toast()->frame()));
  ShowFind(false);
  ShowToast(1, 20);
  EXPECT_EQ(NSMinY(overlay_->find()->frame()) - 8,
            NSMaxY(overlay_->toast()->frame()));
  // A folded bar: clear of the handle's tab.
  ShowFind(true);
  ShowToast(1, 0);
  EXPECT_EQ(NSMaxY(overlay_->handle()->frame()) - 10 - 8,
            NSMaxY(overlay_->toast()->frame()));
  // Edge 2 does not move for the bar; a small pane clamps it to its top.
  ShowFind(false);
  ShowToast(2, 0);
  EXPECT_EQ(570, NSMinY(overlay_->toast()->frame()));
  ShowToast(1, 500, gfx::Rect(0, 100, 400, 80));
  EXPECT_EQ(100, NSMinY(overlay_->toast()->frame()));
  EXPECT_LE(overlay_->toast()->frame().size.width, 400 - 32);
  EXPECT_EQ(std::floor(200 - overlay_->toast()->frame().size.width / 2),
            NSMinX(overlay_->toast()->frame()));
}

TEST_F(PageOverlayTest, ClicksReachThePageExceptOnControls) {
  overlay_->setStatus(u"https://a.test/");
  ShowToast(0, 12);
  ShowFind(false);
  ShowZoom();
  const NSView* content = window_->contentView();
  auto hit = [&](NSView* view, NSPoint in_view) {
    return overlay_->hitTest(view->convertPointToView(in_view, content));
  };
  EXPECT_EQ(nullptr, overlay_->hitTest({500, 300}));
  EXPECT_EQ(nullptr, hit(overlay_->pill(), {5, 5}));
  EXPECT_EQ(nullptr, hit(overlay_->toast()->text(), {2, 15}));
  NSButton* action = overlay_->toast()->action();
  EXPECT_EQ(action, hit(action, {3, 3}));
  EXPECT_EQ(overlay_->find()->close(), hit(overlay_->find()->close(), {5, 5}));
  EXPECT_EQ(overlay_->zoom()->zoomIn(),
            hit(overlay_->zoom()->zoomIn(), {5, 5}));
  ShowFind(true);
  EXPECT_EQ(overlay_->handle(), hit(overlay_->handle(), {50, 20}));
}

TEST_F(PageOverlayTest, TheViewsFactoryMakesTheMacBridge) {
  std::unique_ptr<ShellPageOverlayBridge> bridge =
      DefaultShellMacViewsMakers().page_overlay.Run(&delegate_);
  auto* mac_bridge = static_cast<ShellPageOverlayBridgeMac*>(bridge.get());
  ASSERT_TRUE(mac_bridge);
  HalvexPageOverlay* overlay = mac_bridge->overlay();
  mac_bridge->SetStatus(u"https://a.test/");
  EXPECT_FALSE(overlay->pill()->isHidden());
  EXPECT_EQ(u"https://a.test/", mac_bridge->status());
  mac_bridge->SetEmptyState(true, 292);
  EXPECT_FALSE(overlay->empty()->isHidden());
  EXPECT_EQ(292, overlay->empty()->covered());
  ShellFindBarState find;
  find.shown = true;
  mac_bridge->SetFindBar(find);
  EXPECT_TRUE(overlay->find()->wanted());
  ShellZoomNotice zoom;
  zoom.serial = 2;
  mac_bridge->SetZoomNotice(zoom);
  EXPECT_FALSE(overlay->zoom()->isHidden());
  ShellToast toast;
  toast.serial = 3;
  toast.text = {{u"Hi", false}};
  mac_bridge->SetToast(toast);
  EXPECT_EQ(3, overlay->toast()->toast().serial);
  ShellSplitPanes panes;
  panes.blank = gfx::Rect(0, 0, 10, 10);
  mac_bridge->SetSplitPanes(panes);
  EXPECT_EQ(panes, overlay->panes());
  // Still answered as the headless bridge answers: no key region yet.
  EXPECT_EQ(-1, mac_bridge->GetKeyRegion());
  std::unique_ptr<views::View> host(mac_bridge->CreateHostView());
  EXPECT_STREQ("ShellPageOverlayHostView", host->GetClassName());
  // Once the bridge goes nothing more is reported.
  mac::Strong<HalvexZoomNotice> kept(overlay->zoom());
  host.reset();
  bridge.reset();
  kept->run(0);
  EXPECT_TRUE(delegate_.Take().empty());
}

}  // namespace
}  // namespace halvex

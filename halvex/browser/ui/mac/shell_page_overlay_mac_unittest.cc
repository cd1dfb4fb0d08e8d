/*
 * Checks the Mac page overlay, first alone and then through the bridge that owns it, by feeding in
 * shell records and reading back view frames, visibility, hit tests and the calls recorded by fake
 * delegates. Both fixtures use a 1000 by 600 window and mocked time, so layout numbers are exact
 * and fades or folds end only when a test moves the clock. The overlay is flipped: y grows
 * downwards and 600 is the bottom edge. Later steps in a test often build on the state left by
 * earlier ones, so their order matters. The last bridge tests destroy the bridge or drop its
 * delegate in the middle of an action and expect no further reports.
 */
#include "halvex/browser/ui/mac/shell_page_overlay_mac.h"

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/task/sequenced_task_runner.h"
#include "base/test/bind.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/ui/mac/shell_bar_controls_mac.h"
#include "halvex/browser/ui/mac/shell_mac_views.h"
#include "halvex/browser/ui/mac/test/fake_shell_downloads_delegate.h"
#include "halvex/browser/ui/mac/test/fake_shell_page_overlay_delegate.h"
#include "halvex/browser/window/shell_temporary_box.h"
#include "mac/appkit/ns_accessibility.h"
#include "mac/appkit/ns_animation_context.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_menu.h"
#include "mac/appkit/ns_window.h"
#include "mac/appkit/ns_workspace.h"
#include "mac/test/event_generator.h"

namespace halvex {
namespace {

class PageOverlayTest : public testing::Test {
 protected:
  void SetUp() override {
    mac::test::ResetAppKitForTesting();
    window_ = mac::Make<NSWindow>(NSMakeRect(0, 0, 1000, 600));
    // The overlay gets its presenter when it is constructed. presenter_ already exists here
    // because its member initialiser runs before SetUp.
    overlay_ = mac::Make<HalvexPageOverlay>(presenter_.get(), &delegate_);
    overlay_->setFrame(NSMakeRect(0, 0, 1000, 600));
    window_->contentView()->addSubview(overlay_.get());
    window_->makeKeyAndOrderFront(nullptr);
  }
  void TearDown() override {
    overlay_->removeFromSuperview();
    mac::test::ResetAppKitForTesting();
  }

  // Starts from a fresh record every time, so a call replaces the whole find bar state and leaves
  // nothing over from an earlier one.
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
  // The offset counts from the top for edge 0 and from the bottom for edges 1 and 2; only edge 1
  // gives way to the find bar. An empty pane means the whole overlay. The serial comes back in the
  // delegate's "action 4".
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

  // Declared first and so destroyed last: the views below can leave delayed work behind, such as a
  // fade's end, and need the mocked clock for as long as they live.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  test::ScopedUiLocale locale_{"en-US"};
  // Declared before the overlay, which keeps a plain pointer to it, so it outlives the overlay
  // when the fixture is destroyed.
  FakeShellPageOverlayDelegate delegate_;
  mac::Strong<NSWindow> window_;
  mac::Strong<HalvexDownloadsPresenter> presenter_ =
      mac::Make<HalvexDownloadsPresenter>();
  mac::Strong<HalvexPageOverlay> overlay_;
};

// Subview order is stacking order, back to front, so the toast lies over everything else here. The
// key ring is absent because it is made only when a region first takes the keys.
TEST_F(PageOverlayTest, SubviewsInTheirOrder) {
  const auto& subviews = overlay_->subviews();
  std::vector<std::string> names;
  for (const auto& view : subviews) {
    names.push_back(view->className());
  }
  EXPECT_EQ(names,
            (std::vector<std::string>{
                "HalvexEmptyState", "HalvexPaneFill", "HalvexPaneFill",
                "HalvexStatusPill", "HalvexDownloadsButton",
                "HalvexNoticesCorner", "HalvexFocusLine", "HalvexFindBar",
                "HalvexFindHandle", "HalvexZoomNotice", "HalvexPageDropZone",
                "HalvexPageDropZone", "HalvexPageDropHint", "HalvexToast"}));
  EXPECT_TRUE(overlay_->blank()->blank());
  EXPECT_FALSE(overlay_->shade()->blank());
}

// The pill keeps 5 pt from the left and the bottom: 573 + 22 = 595. A long text may reach the
// middle of its pane, so in 1000 pt the width is 500 - 5 = 495; a short text gets its preferred
// width.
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
  // The focused pane is the right one, so the pill moves to 500 + 5 = 505, the shade covers the
  // other pane and a 2 pt line runs along the focused pane's top.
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

// The bar is 320 pt wide, or the overlay's width less 24 when that is smaller, and never below
// zero: 300 gives 276, 345 would give 321 and so stays at 320, and 20 would give -4 and so becomes
// 0.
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
    // The left edge is rounded down to a whole point: for 345 it is 172.5 - 160 = 12.5, so 12. The
    // bar ends at 584, 16 pt above the bottom.
    EXPECT_EQ(NSMakeRect(std::floor(c.width / 2 - c.bar / 2), 548, c.bar, 36),
              overlay_->find()->frame());
    // The zoom notice ends 8 pt above the bar.
    EXPECT_EQ(540, NSMaxY(overlay_->zoom()->frame()));
    EXPECT_TRUE(overlay_->handle()->isHidden());
  }
  overlay_->setFrame(NSMakeRect(0, 0, 1000, 600));
  // Folding swaps the bar for its handle, centred at 500 - 52 = 448 and resting on the bottom
  // edge. The zoom notice clears just the handle's 10 pt tab, not its 24 pt frame: 600 - 10 - 8 =
  // 582.
  ShowFind(true);
  EXPECT_TRUE(overlay_->find()->isHidden());
  EXPECT_FALSE(overlay_->handle()->isHidden());
  EXPECT_EQ(NSMakeRect(448, 576, 104, 24), overlay_->handle()->frame());
  EXPECT_EQ(582, NSMaxY(overlay_->zoom()->frame()));
  // A default record takes away both bar and handle, and the zoom notice drops to its own resting
  // place 16 pt above the bottom.
  overlay_->setFindBar(ShellFindBarState());
  EXPECT_TRUE(overlay_->handle()->isHidden());
  EXPECT_EQ(584, NSMaxY(overlay_->zoom()->frame()));
}

TEST_F(PageOverlayTest, ToastsStayClearOfTheFindBarAndInsideTheirArea) {
  ShowToast(0, 12);
  EXPECT_EQ(12, NSMinY(overlay_->toast()->frame()));
  // The text decides the width, so it is read from the view and only the centring and the 30 pt
  // height are fixed numbers.
  const double width = overlay_->toast()->preferredWidth();
  EXPECT_EQ(NSMakeRect(std::floor(500 - width / 2), 12, width, 30),
            overlay_->toast()->frame());
  // With no bar in the way the toast sits at 600 - 20 - 30 = 550.
  ShowToast(1, 20);
  EXPECT_EQ(550, NSMinY(overlay_->toast()->frame()));
  ShowFind(false);
  // An offset of 20 would end the toast at 580, inside the bar that starts at 548, so it is lifted
  // to end at 540.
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
  // The pane spans y 100 to 180, so an offset of 500 from its bottom would put the toast at 180 -
  // 500 - 30 = -350. It stops at the pane's top instead, and its width leaves 16 pt on either
  // side.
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
  // hitTest takes a point in the superview's coordinates, so a point given inside a control is
  // converted to the content view first.
  auto hit = [&](NSView* view, NSPoint in_view) {
    return overlay_->hitTest(view->convertPointToView(in_view, content));
  };
  EXPECT_EQ(nullptr, overlay_->hitTest({500, 300}));
  EXPECT_EQ(nullptr, hit(overlay_->pill(), {5, 5}));
  // The toast takes clicks on its button only; its text lets them through to the page, as the
  // status pill does.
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
  // The cast is unchecked and holds only while the default maker returns the Mac bridge.
  auto* mac_bridge = static_cast<ShellPageOverlayBridgeMac*>(bridge.get());
  ASSERT_TRUE(mac_bridge);
  HalvexPageOverlay* overlay = mac_bridge->overlay();
  mac_bridge->SetStatus(u"https://a.test/");
  EXPECT_FALSE(overlay->pill()->isHidden());
  EXPECT_EQ(u"https://a.test/", overlay->pill()->label()->stringValue());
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
  // Nothing holds the keys yet.
  EXPECT_EQ(-1, mac_bridge->GetKeyRegion());
  std::unique_ptr<views::View> host(mac_bridge->CreateHostView());
  EXPECT_STREQ("ShellPageOverlayHostView", host->GetClassName());
  // Once the bridge goes nothing more is reported.
  mac::Strong<HalvexZoomNotice> kept(overlay->zoom());
  // The host view was made around the bridge's overlay, so it goes before the bridge.
  host.reset();
  bridge.reset();
  kept->run(0);
  EXPECT_TRUE(delegate_.Take().empty());
}

ShellDownloads OneDownload() {
  ShellDownloads downloads;
  ShellDownloadItem item;
  item.id = 7;
  item.name = u"file.zip";
  item.state = 0;
  item.percent = 40;
  downloads.items.push_back(item);
  return downloads;
}

ShellNotices OneNotice() {
  ShellNotice notice;
  notice.id = "n";
  notice.text = u"Saved";
  return ShellNotices{{notice}, false};
}

// Each corner control takes 28 pt of the row, its 22 pt and a 6 pt gap, so the pill starts at 5,
// 33 or 61. The bell moves into the first place while the downloads button is hidden.
TEST_F(PageOverlayTest, TheCornerControlsPushThePillRight) {
  struct Case {
    bool button;
    bool bell;
    double pill_x;
    double bell_x;
  };
  overlay_->setNotices(OneNotice());
  overlay_->setStatus(u"https://a.test/");
  for (const Case& c : {Case{false, false, 5, 5}, Case{true, false, 33, 33},
                        Case{false, true, 33, 5}, Case{true, true, 61, 33}}) {
    SCOPED_TRACE(testing::Message() << c.button << c.bell);
    overlay_->setDownloadButtonShown(c.button);
    overlay_->setNoticeButtonShown(c.bell);
    // Hiding the downloads button fades it for 0.25 s, and isHidden() turns true only after that,
    // so the clock has to pass the fade before the checks.
    task_environment_.FastForwardBy(base::Seconds(1));
    EXPECT_EQ(c.pill_x, NSMinX(overlay_->pill()->frame()));
    EXPECT_EQ(573, NSMinY(overlay_->pill()->frame()));
    EXPECT_EQ(!c.button, overlay_->downloadButton()->isHidden());
    if (c.button) {
      EXPECT_EQ(NSMakeRect(5, 573, 22, 22),
                overlay_->downloadButton()->frame());
    }
    EXPECT_EQ(!c.bell, overlay_->notices()->bell()->isHidden());
    if (c.bell) {
      // The bell sits inside the notices corner, so its bounds are converted to the overlay before
      // they are compared.
      EXPECT_EQ(c.bell_x,
                NSMinX(overlay_->notices()->bell()->convertRectToView(
                    overlay_->notices()->bell()->bounds(), overlay_.get())));
    }
  }
  // In a split's right pane the pane's own start wins.
  ShellSplitPanes panes;
  // Both controls are still up and would push the pill to 61, but the pane's start of 505 is
  // further right, so the larger value counts.
  panes.focused = gfx::Rect(500, 0, 500, 600);
  overlay_->setSplitPanes(panes);
  EXPECT_EQ(505, NSMinX(overlay_->pill()->frame()));
}

TEST_F(PageOverlayTest, TheDownloadsButtonFadesOutUnlessShownAgain) {
  overlay_->setDownloadButtonShown(true);
  HalvexDownloadsButton* button = overlay_->downloadButton();
  EXPECT_FALSE(button->isHidden());
  // Clears what showing the button may have recorded, so the count of one below belongs to the
  // hide alone.
  NSAnimationContext::ResetForTesting();
  overlay_->setDownloadButtonShown(false);
  ASSERT_EQ(1u, NSAnimationContext::RecordedForTesting().size());
  EXPECT_EQ(0.25, NSAnimationContext::RecordedForTesting()[0].duration);
  EXPECT_FALSE(button->isHidden());
  task_environment_.FastForwardBy(base::Seconds(0.3));
  EXPECT_TRUE(button->isHidden());
  // The fade ends by hiding the button and putting its alpha back to 1; otherwise it would be
  // invisible when next shown.
  EXPECT_EQ(1, button->alphaValue());
  // Shown again before the fade ends: it stays.
  overlay_->setDownloadButtonShown(true);
  // The fade started here must not hide the button at its end, because the button is wanted again
  // by then; 0.3 s is past that end.
  overlay_->setDownloadButtonShown(false);
  overlay_->setDownloadButtonShown(true);
  task_environment_.FastForwardBy(base::Seconds(0.3));
  EXPECT_FALSE(button->isHidden());
  EXPECT_EQ(1, button->alphaValue());
  // With Reduce Motion at once.
  NSWorkspace::sharedWorkspace()->SetReduceMotion(true);
  overlay_->setDownloadButtonShown(false);
  // No time has passed since the call, so the button was hidden without a fade.
  EXPECT_TRUE(button->isHidden());
}

TEST_F(PageOverlayTest, TheCornerControlsTakeClicks) {
  overlay_->setNotices(OneNotice());
  overlay_->setNoticeButtonShown(true);
  overlay_->setDownloadButtonShown(true);
  const NSView* content = window_->contentView();
  auto hit = [&](NSView* view, NSPoint in_view) {
    return overlay_->hitTest(view->convertPointToView(in_view, content));
  };
  EXPECT_EQ(overlay_->downloadButton(),
            hit(overlay_->downloadButton(), {11, 11}));
  // The hit may land on a view inside the bell, so the check is for a descendant of the corner,
  // not for the bell itself.
  NSView* bell_hit = hit(overlay_->notices()->bell(), {11, 11});
  ASSERT_TRUE(bell_hit);
  EXPECT_TRUE(bell_hit->isDescendantOf(overlay_->notices()));
  // Between and beside them: the page.
  EXPECT_EQ(nullptr, overlay_->hitTest({30, 584}));
  EXPECT_EQ(nullptr, overlay_->hitTest({200, 584}));
}

TEST_F(PageOverlayTest, KeyRegionsOfTheCornerAndTheToast) {
  // Nothing to offer: refused.
  EXPECT_FALSE(overlay_->takeKeysFor(kCorner));
  EXPECT_FALSE(overlay_->takeKeysFor(kToast));
  // The overlay refuses kBox, which is 0, like the values out of range: the bridge passes that
  // region to the box view.
  for (int region : {-1, 0, 3, INT_MAX}) {
    EXPECT_FALSE(overlay_->takeKeysFor(region));
  }
  EXPECT_FALSE(overlay_->keyRegion());
  // Only the bell.
  overlay_->setNotices(OneNotice());
  overlay_->setNoticeButtonShown(true);
  ASSERT_TRUE(overlay_->takeKeysFor(kCorner));
  EXPECT_EQ(kCorner, overlay_->keyRegion());
  EXPECT_EQ(overlay_->notices()->bell(), overlay_->keyControl());
  // Both, the leftmost first; Right moves on, End and Home jump.
  overlay_->setDownloadButtonShown(true);
  mac::TakePostedAccessibilityNotificationsForTesting();
  // Taking a region that already holds the keys starts it again at its leftmost control, so the
  // mark leaves the bell for the downloads button. The notifications were drained just before, so
  // the single one counted below comes from this call.
  ASSERT_TRUE(overlay_->takeKeysFor(kCorner));
  EXPECT_EQ(overlay_->downloadButton(), overlay_->keyControl());
  HalvexKeyRingView* ring = overlay_->keyRing();
  ASSERT_TRUE(ring);
  EXPECT_EQ(overlay_.get(), ring->superview());
  EXPECT_EQ(ring, overlay_->subviews().back().get());
  // The ring reaches 3 pt beyond the 22 pt button on each side: 5 - 3 = 2, 573 - 3 = 570 and 22 +
  // 6 = 28. A radius of 14 is half of that, which makes it a circle.
  EXPECT_EQ(NSMakeRect(2, 570, 28, 28), ring->frame());
  EXPECT_EQ(14, ring->radius());
  EXPECT_EQ(nullptr, ring->hitTest({16, 584}));
  EXPECT_EQ(overlay_->downloadButton(),
            overlay_->accessibilityFocusedUIElement());
  const auto posted = mac::TakePostedAccessibilityNotificationsForTesting();
  ASSERT_EQ(1u, posted.size());
  EXPECT_EQ(overlay_->downloadButton(), posted[0].element.get());
  mac::test::EventGenerator generator(&task_environment_);
  generator.PressKey(kVK_RightArrow);
  EXPECT_EQ(overlay_->notices()->bell(), overlay_->keyControl());
  // Right on the last control stays there; the mark does not wrap round to the first.
  generator.PressKey(kVK_RightArrow);
  EXPECT_EQ(overlay_->notices()->bell(), overlay_->keyControl());
  generator.PressKey(kVK_Home);
  EXPECT_EQ(overlay_->downloadButton(), overlay_->keyControl());
  // With Control held, End is not taken as a jump, so the mark stays where Home put it.
  generator.PressKey(kVK_End, u"", NSEventModifierFlagControl);
  EXPECT_EQ(overlay_->downloadButton(), overlay_->keyControl());
  // Escape gives up the keys and reports the region's number, here 1 for kCorner.
  generator.PressKey(kVK_Escape, u"\x1b");
  EXPECT_EQ(delegate_.Take(), (std::vector<std::string>{"keys back 1"}));

  // Return on the toast's action runs it and hands the keys back.
  ShowToast(0, 12);
  delegate_.Take();
  ASSERT_TRUE(overlay_->takeKeysFor(kToast));
  EXPECT_EQ(overlay_->toast()->action(), overlay_->keyControl());
  generator.PressKey(kVK_Return, u"\r");
  EXPECT_EQ(delegate_.Take(),
            (std::vector<std::string>{"action 4", "keys back 2"}));

  EXPECT_FALSE(overlay_->keyRegion());

  // The region runs out of controls while it holds the keys.
  ASSERT_TRUE(overlay_->takeKeysFor(kToast));
  // Losing the last control reports nothing by itself. The overlay finds the region empty at the
  // next key press and hands the keys back then.
  overlay_->setToast(ShellToast());
  generator.PressKey(kVK_RightArrow);
  EXPECT_EQ(delegate_.Take(), (std::vector<std::string>{"keys back 2"}));

  // Another view taking the keys drops the region quietly.
  ASSERT_TRUE(overlay_->takeKeysFor(kCorner));
  auto other = mac::Make<NSTextView>(NSMakeRect(0, 0, 10, 10));
  window_->contentView()->addSubview(other.get());
  // Making another view first responder resigns the overlay, which drops its region and ring. No
  // "keys back" is sent, since the keyboard already has a new owner.
  window_->makeFirstResponder(other.get());
  EXPECT_FALSE(overlay_->keyRegion());
  EXPECT_FALSE(ring->superview());
  EXPECT_TRUE(delegate_.Take().empty());
  // Keys go to the superclass while no region holds them.
  overlay_->keyDown(
      mac::Make<NSEvent>(NSEventTypeKeyDown, base::TimeTicks()).get());
  EXPECT_TRUE(delegate_.Take().empty());
}

// Runs 36 layouts: three widths, four panes and three offsets. The panes are empty, off the top
// left, far off to the right, and one whose negative width gfx::Rect turns into 0.
TEST_F(PageOverlayTest, BadRecordsGiveSoundLayouts) {
  overlay_->setNotices(OneNotice());
  overlay_->setNoticeButtonShown(true);
  overlay_->setDownloadButtonShown(true);
  overlay_->setStatus(std::u16string(100000, u'x'));
  ShowFind(false);
  ShowZoom();
  for (double width : {0.0, 1.0, 100000.0}) {
    for (const gfx::Rect& pane :
         {gfx::Rect(), gfx::Rect(-500, -500, 100, 100),
          gfx::Rect(200000, 0, 50, 50), gfx::Rect(0, 0, -20, 600)}) {
      for (int offset : {-1000000, 0, 1000000}) {
        SCOPED_TRACE(testing::Message() << width << " " << pane.x() << ","
                                        << pane.width() << " " << offset);
        overlay_->setFrame(NSMakeRect(0, 0, width, width == 0 ? 0 : 600));
        ShellSplitPanes panes;
        panes.focused = pane;
        panes.other = pane;
        panes.blank = pane;
        panes.line = true;
        panes.left = pane;
        panes.right = pane;
        overlay_->setSplitPanes(panes);
        ShowToast(1, offset, pane);
        overlay_->setBoxFocusedPage(
            NSMakeRect(pane.x(), pane.y(), pane.width(), pane.height()));
        for (NSView* view : std::vector<NSView*>{
                 overlay_->pill(), overlay_->find(), overlay_->zoom(),
                 overlay_->toast(), overlay_->downloadButton()}) {
          // Guards the subtractions in the layout: at a width of 1 the find bar would come to 1 -
          // 24 = -23 without its lower limit.
          EXPECT_GE(view->frame().size.width, 0);
          EXPECT_TRUE(std::isfinite(NSMinY(view->frame())));
        }
        // The toast never rises above its area.
        const NSRect b = overlay_->bounds();
        NSRect area = b;
        // An empty pane means the whole overlay. A pane wholly outside it intersects to a zero
        // rectangle, so the toast's lowest allowed top is then 0.
        if (pane.width() != 0 && pane.height() != 0) {
          area = NSIntersectionRect(
              b, NSMakeRect(pane.x(), pane.y(), pane.width(), pane.height()));
        }
        EXPECT_GE(NSMinY(overlay_->toast()->frame()), NSMinY(area));
        // Only has to return without crashing; what it hits differs from one layout to the next.
        overlay_->hitTest({5, 5});
      }
    }
  }
}

class PageOverlayBridgeTest : public testing::Test {
 protected:
  void SetUp() override {
    mac::test::ResetAppKitForTesting();
    window_ = mac::Make<NSWindow>(NSMakeRect(0, 0, 1000, 600));
    window_->makeKeyAndOrderFront(nullptr);
    bridge_ = std::make_unique<ShellPageOverlayBridgeMac>(&delegate_);
    bridge_->SetDownloadsDelegate(&downloads_);
    bridge_->overlay()->setFrame(NSMakeRect(0, 0, 1000, 600));
    bridge_->boxView()->setFrame(NSMakeRect(0, 0, 1000, 600));
    // The box view goes in first and so lies under the overlay, whose empty state leaves a hole
    // for the card.
    window_->contentView()->addSubview(bridge_->boxView());
    window_->contentView()->addSubview(bridge_->overlay());
  }
  void TearDown() override {
    // The bridge goes while its views are still in the window. Resetting it again is harmless in
    // tests that have already done so.
    bridge_.reset();
    // A copy, not a reference: removing a view changes the content view's own list during the
    // loop.
    const std::vector<mac::Strong<NSView>> views =
        window_->contentView()->subviews();
    for (const auto& view : views) {
      view->removeFromSuperview();
    }
    mac::test::ResetAppKitForTesting();
  }

  ShellTemporaryBox Box(int state, bool focused) {
    ShellTemporaryBox box;
    box.state = state;
    box.card = gfx::Rect(400, 50, 560, 500);
    box.bar_height = 36;
    box.pages.resize(2);
    box.current = 9;
    box.focused = focused;
    return box;
  }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  test::ScopedUiLocale locale_{"en-US"};
  FakeShellPageOverlayDelegate delegate_;
  test::FakeDownloadsDelegate downloads_;
  mac::Strong<NSWindow> window_;
  std::unique_ptr<ShellPageOverlayBridgeMac> bridge_;
};

// State 1 shows the card, 2 minimises it and 0 has no box. The focused page is the card less its
// 36 pt bar: y 50 + 36 = 86 and height 500 - 36 = 464. An unfocused card brings the focus line, a
// minimised box the restore hole.
TEST_F(PageOverlayBridgeTest, TheBoxRecordReachesCardHolesLineAndFind) {
  HalvexPageOverlay* overlay = bridge_->overlay();
  ShellFindBarState find;
  find.shown = true;
  bridge_->SetFindBar(find);
  struct Case {
    int state;
    bool focused;
    NSRect card;
    bool restore_hole;
    bool line;
    NSRect page;
  };
  const NSRect card = NSMakeRect(400, 50, 560, 500);
  for (const Case& c : {
           Case{1, true, card, false, false, NSMakeRect(400, 86, 560, 464)},
           Case{1, false, card, false, true, NSRect{}},
           Case{2, false, NSRect{}, true, false, NSRect{}},
           Case{0, true, NSRect{}, false, false, NSRect{}},
       }) {
    SCOPED_TRACE(testing::Message() << c.state << c.focused);
    bridge_->SetBox(Box(c.state, c.focused));
    task_environment_.FastForwardBy(base::Seconds(1));
    EXPECT_EQ(c.state, bridge_->boxView()->box().state);
    EXPECT_EQ(c.card, overlay->boxCard());
    EXPECT_EQ(c.card, overlay->empty()->hole());
    EXPECT_EQ(c.restore_hole, overlay->empty()->restoreHole());
    EXPECT_EQ(c.line, !overlay->focusLine()->isHidden());
    EXPECT_EQ(c.page, overlay->boxPage());
    // The find bar centres on the focused box page, else on the window.
    const double cx = NSIsEmptyRect(c.page) ? 500 : NSMidX(c.page);
    EXPECT_NEAR(cx, NSMidX(overlay->find()->frame()), 1);
  }
  // A box without pages counts as none.
  ShellTemporaryBox empty = Box(1, true);
  empty.pages.clear();
  bridge_->SetBox(empty);
  EXPECT_EQ(NSRect{}, overlay->boxCard());
}

// The keys live in one of two views, the box view for kBox and the overlay for the rest. A refused
// request must leave the present holder alone, and an accepted one must take the keys from the
// other view.
TEST_F(PageOverlayBridgeTest, KeysGoToTheBoxAndBack) {
  bridge_->SetBox(Box(1, false));
  EXPECT_EQ(-1, bridge_->GetKeyRegion());
  ASSERT_TRUE(bridge_->TakeKeys(kBox));
  EXPECT_EQ(kBox, bridge_->GetKeyRegion());
  // The corner with nothing in it refuses, and the box keeps the keys.
  EXPECT_FALSE(bridge_->TakeKeys(kCorner));
  EXPECT_EQ(kBox, bridge_->GetKeyRegion());
  ShellNotice notice;
  notice.id = "n";
  bridge_->SetNotices({notice}, false, true);
  ASSERT_TRUE(bridge_->TakeKeys(kCorner));
  EXPECT_EQ(kCorner, bridge_->GetKeyRegion());
  EXPECT_FALSE(bridge_->boxView()->hasKeys());
  for (int region : {-1, 3, INT_MAX}) {
    EXPECT_FALSE(bridge_->TakeKeys(region));
  }
}

// The request is dropped while the downloads button is hidden, and it is not kept for later: the
// list opens only on a second call once the button is up.
TEST_F(PageOverlayBridgeTest, ShowingTheListNeedsTheButton) {
  bridge_->SetDownloads(OneDownload());
  bridge_->ShowDownloads();
  EXPECT_FALSE(bridge_->presenter()->isShown());
  bridge_->SetDownloadButtonShown(true);
  bridge_->ShowDownloads();
  EXPECT_TRUE(bridge_->presenter()->isShown());
  EXPECT_EQ(downloads_.calls, (std::vector<std::string>{"seen", "shown 1"}));
}

TEST_F(PageOverlayBridgeTest, ConfirmationAnswersReachTheDelegate) {
  const ShellConfirmRequest request{
      u"1 download is not finished", u"Quitting now cancels them.",
      u"Cancel Downloads and Quit", u"Wait for Downloads",
      u"Merge into Another Window"};
  mac::test::EventGenerator generator(&task_environment_);
  // The key is queued beforehand because ConfirmDownloads blocks in a modal loop until it is
  // answered. Escape answers "confirmed 0"; Return picks the merge.
  generator.Key(kVK_Escape, u"\x1b");
  EXPECT_TRUE(bridge_->ConfirmDownloads(request));
  generator.Key(kVK_Return, u"\r");
  EXPECT_TRUE(bridge_->ConfirmDownloads(request));
  EXPECT_EQ(downloads_.calls,
            (std::vector<std::string>{"confirmed 0", "merge"}));
  // Without a delegate, or a window, nothing shows.
  bridge_->SetDownloadsDelegate(nullptr);
  EXPECT_FALSE(bridge_->ConfirmDownloads(request));
  bridge_->SetDownloadsDelegate(&downloads_);
  // The bridge still owns the overlay, but without a window there is nothing to show the panel
  // for, so the call returns false at once.
  bridge_->overlay()->removeFromSuperview();
  EXPECT_FALSE(bridge_->ConfirmDownloads(request));
  EXPECT_EQ(nullptr, NSApp->modalWindow());
}

TEST_F(PageOverlayBridgeTest, TheBridgeGoneDuringTheConfirmationDropsIt) {
  const ShellConfirmRequest request{
      u"2 downloads are not finished", u"Quitting now cancels them.",
      u"Cancel Downloads and Quit", u"Wait for Downloads", u""};
  // The window, and the bridge with it, go while the panel is up.
  base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
      FROM_HERE, base::BindLambdaForTesting([&] {
        bridge_.reset();
        window_->close();
      }),
      base::Seconds(1));
  ShellPageOverlayBridgeMac* raw = bridge_.get();
  // True means that the panel was shown, not that an answer was delivered.
  EXPECT_TRUE(raw->ConfirmDownloads(request));
  EXPECT_FALSE(bridge_);
  EXPECT_TRUE(downloads_.calls.empty());
}

TEST_F(PageOverlayBridgeTest, TheDelegateGoneDuringTheConfirmationDropsIt) {
  const ShellConfirmRequest request{u"Stop?", u"Running.", u"Quit", u"Wait",
                                    u""};
  base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
      FROM_HERE, base::BindLambdaForTesting([&] {
        // The bridge survives here but its delegate does not, so the delegate has to be looked at
        // again after the loop and not kept from before it.
        bridge_->SetDownloadsDelegate(nullptr);
        NSApp->stopModal();
      }),
      base::Seconds(1));
  EXPECT_TRUE(bridge_->ConfirmDownloads(request));
  EXPECT_TRUE(downloads_.calls.empty());
}

TEST_F(PageOverlayBridgeTest, TheBridgeGoneMidFoldEndsItQuietly) {
  bridge_->SetBox(Box(2, true));
  // Going from minimised to shown starts the fold, which is reported once as "folding". The clock
  // stands still, so it is in progress when the bridge goes.
  bridge_->SetBox(Box(1, true));
  mac::Strong<HalvexBoxView> kept(bridge_->boxView());
  ASSERT_TRUE(kept->folding());
  EXPECT_EQ(delegate_.Take(), (std::vector<std::string>{"folding"}));
  bridge_.reset();
  // The fold ended as the box view was detached: its end is not reported.
  EXPECT_FALSE(kept->folding());
  task_environment_.FastForwardBy(base::Seconds(1));
  EXPECT_TRUE(delegate_.Take().empty());
}

TEST_F(PageOverlayBridgeTest, TheBridgeGoneMidResizeReportsNothingMore) {
  bridge_->SetBox(Box(1, true));
  mac::test::EventGenerator generator(&task_environment_);
  HalvexBoxView* view = bridge_->boxView();
  // The point is 2 pt above the card's top edge at y 50, within reach of the resize edge. Screen y
  // grows upwards, so moving by +20 raises that edge and the height goes from 500 to 520.
  const NSPoint edge = window_->convertPointToScreen(
      view->convertPointToView(NSPoint{600, 48}, nullptr));
  generator.MoveTo(edge);
  generator.PressLeft();
  generator.MoveTo({edge.x, edge.y + 20});
  generator.Run();
  EXPECT_EQ(delegate_.Take(), (std::vector<std::string>{"card 560x520"}));
  // The mouse button is still down and the window still holds the box view, so the rest of the
  // drag reaches a view whose bridge has gone.
  bridge_.reset();
  generator.MoveTo({edge.x, edge.y + 40});
  generator.ReleaseLeft();
  generator.Run();
  EXPECT_TRUE(delegate_.Take().empty());
}

// Offers a menu of one item and records the commands that are run, so an empty list proves that a
// choice went nowhere.
class OnePageSource : public ShellContextMenuSource {
 public:
  std::vector<ShellContextMenuItem> BuildMenu(const ShellMenuTarget&) override {
    ShellContextMenuItem item;
    item.command = "box.page";
    item.title = u"Page";
    return {item};
  }
  void RunMenuCommand(const ShellMenuTarget&,
                      const std::string& command_id,
                      const std::string&) override {
    runs.push_back(command_id);
  }
  void OnConfirmationAnswered(int32_t, bool) override {}
  std::vector<std::string> runs;
};

TEST_F(PageOverlayBridgeTest, TheBridgeGoneWithThePagesMenuUpRunsNothing) {
  OnePageSource source;
  delegate_.set_menu_source(&source);
  bridge_->SetBox(Box(1, true));
  mac::Strong<NSMenu> held;
  mac::SetMenuTrackingHookForTesting(
      base::BindLambdaForTesting([&](const mac::MenuPopUp& pop_up) {
        // Keeps the menu alive past the pop-up and the bridge, so that its item can still be
        // chosen afterwards.
        held = mac::Strong<NSMenu>(pop_up.menu);
        return false;
      }));
  bridge_->boxView()->listButton()->accessibilityPerformPress();
  ASSERT_TRUE(held);
  bridge_.reset();
  held->performActionForItemAtIndex(0);
  // The hook captures the local held by reference, so it is cleared before the test returns.
  mac::SetMenuTrackingHookForTesting({});
  EXPECT_TRUE(source.runs.empty());
}

}  // namespace
}  // namespace halvex

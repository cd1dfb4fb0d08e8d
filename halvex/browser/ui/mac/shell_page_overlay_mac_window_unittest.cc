// The page overlay in a shell window over the running program's views: a
// toast shown, announced and timed from when it reaches the screen, a zoom
// change's notice, find with typing and the count, a link dropped onto the
// page's edge opening a split; the Temporary Box card drawn, resized by its
// edge, minimised into the restore circle and back, and reached by the
// window's focus cycling; the downloads button of an unpinned sidebar; and
// the downloads confirmation panel run modally for a quit and for closing a
// window beside another.
#include <memory>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/bind.h"
#include "chrome/app/chrome_command_ids.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_command_controller.h"
#include "chrome/browser/ui/tabs/tab_interface.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "components/find_in_page/find_tab_helper.h"
#include "components/zoom/zoom_controller.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "halvex/browser/ui/mac/shell_bar_controls_mac.h"
#include "halvex/browser/ui/mac/shell_bar_popup_mac.h"
#include "halvex/browser/ui/mac/shell_box_view_mac.h"
#include "halvex/browser/ui/mac/shell_downloads_line_mac.h"
#include "halvex/browser/ui/mac/shell_downloads_list_mac.h"
#include "halvex/browser/ui/mac/shell_mac_main_menu.h"
#include "halvex/browser/ui/mac/shell_mac_views.h"
#include "halvex/browser/ui/mac/shell_native_widget_mac.h"
#include "halvex/browser/ui/mac/shell_page_overlay_mac.h"
#include "halvex/browser/ui/mac/test/scoped_real_shell_mac_views.h"
#include "halvex/browser/ui/mac/test/shell_window_mac_test_views.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_main_menu.h"
#include "halvex/browser/window/shell_temporary_box.h"
#include "halvex/browser/window/shell_toasts.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "mac/appkit/ns_accessibility.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_window.h"
#include "mac/test/drag_driver.h"
#include "mac/test/event_generator.h"
#include "mac/test/window_png.h"
#include "url/gurl.h"

namespace halvex {
namespace {

// Every test starts from one space, one browser adapter and one tab in a shown, activated window
// of fixed size, so positions measured in a test come from a known layout. The tests drive real
// AppKit-style views and mostly follow one pattern: act, let the tasks run, then read the view's
// state or the window's display list.
class ShellPageOverlayMacWindowTest : public ShellWindowTestBase {
 protected:
  void SetUp() override {
    // AppKit's state is reset before the base fixture sets up and again after it has torn down, so
    // nothing the base creates or destroys falls outside the two resets.
    mac::test::ResetAppKitForTesting();
    ShellWindowTestBase::SetUp();
    space_ = library().CreateSpace(u"One", "Default", "", "");
    adapter_ = CreateAdapter(nullptr, space_);
    page_ = AddTab(adapter_, GURL("https://alpha.test/"), space_);
    window_ = adapter_->GetShellWindow();
    // The bounds are set before the window is shown, so the first layout already has the final
    // size.
    window_->widget()->SetBounds(gfx::Rect(40, 60, 1100, 760));
    window_->widget()->Show();
    window_->ActivateBrowser(adapter_, true);
    RunUntilIdle();
    // The main menu is process-wide, so a menu left by an earlier test is cleared before this one
    // is installed, and TearDown clears it again.
    ResetMacMainMenuForTesting();
    InstallMacMainMenu(GetShellMainMenuSource());
    generator_ =
        std::make_unique<mac::test::EventGenerator>(&task_environment());
    // Setting up may itself post notifications. Dropping them here means Announcements() counts
    // only what the test causes.
    mac::TakePostedAccessibilityNotificationsForTesting();
  }
  void TearDown() override {
    // The generator was given a pointer to the base fixture's task environment, so it goes before
    // the base tears down.
    generator_.reset();
    ResetMacMainMenuForTesting();
    ShellWindowTestBase::TearDown();
    mac::test::ResetAppKitForTesting();
  }

  NSWindow* ns_window() { return NSWindowOf(window_); }
  HalvexPageOverlay* overlay() {
    return static_cast<ShellPageOverlayBridgeMac*>(
               window_->mac_views().page_overlay.get())
        ->overlay();
  }
  ShellPageOverlayBridgeMac* bridge() {
    return static_cast<ShellPageOverlayBridgeMac*>(
        window_->mac_views().page_overlay.get());
  }
  HalvexBoxView* box() { return bridge()->boxView(); }
  // A point of the box view on the screen.
  NSPoint Screen(NSPoint in_box) {
    // A null view means window coordinates, so the point goes from the box to the window and then
    // to the screen, which is the space the event generator's MoveTo is given.
    return ns_window()->convertPointToScreen(
        box()->convertPointToView(in_box, nullptr));
  }
  // The closing display() fills the window's display list, so a test can look for drawn groups
  // straight after the call.
  void OpenBoxPage() {
    window_->OpenInBox({GURL("https://box.test/page")});
    RunUntilIdle();
    ns_window()->display();
  }
  // Draws the window and lets `frames` display refreshes pass.
  void Refresh(int frames) {
    // One frame counts as 17 ms, just over the 16.7 ms of a 60 Hz display, so Refresh(10) moves
    // the mock clock on by 170 ms.
    ns_window()->display();
    task_environment().FastForwardBy(base::Milliseconds(17) * frames);
  }
  // Reading takes the posted notifications away, so each call counts those since the last call.
  // Notifications of other kinds are dropped along with them.
  int Announcements() {
    int count = 0;
    for (const auto& posted :
         mac::TakePostedAccessibilityNotificationsForTesting()) {
      count += posted.name == NSAccessibilityAnnouncementRequestedNotification;
    }
    return count;
  }

  // Being a member, this exists before SetUp() runs and outlives TearDown(), so the window is
  // created and destroyed with the real views in place.
  ScopedRealShellMacViews real_views_;
  std::string space_;
  ShellBrowserWindow* adapter_ = nullptr;
  ShellWindow* window_ = nullptr;
  content::WebContents* page_ = nullptr;
  std::unique_ptr<mac::test::EventGenerator> generator_;
};

TEST_F(ShellPageOverlayMacWindowTest, AToastIsDrawnAnnouncedAndTimedOnScreen) {
  ASSERT_TRUE(overlay()->window() == ns_window());
  bool shown = false;
  ShellToastRequest request;
  // The bars mark off the key part of the text. Its two characters are drawn as separate texts,
  // which is why "⌘" and "K" are looked up one by one below.
  request.text = SplitToastText(u"Press |⌘K| to open the command bar");
  request.icon = kToastIconInfo;
  request.restart_on_show = true;
  request.shown = base::BindOnce([](bool* shown) { *shown = true; }, &shown);
  // The serial ties the view to this request: the toast on display must carry the number Show()
  // returned.
  const int serial = window_->toasts().Show(std::move(request));
  RunUntilIdle();
  HalvexToast* toast = overlay()->toast();
  ASSERT_EQ(serial, toast->toast().serial);
  EXPECT_FALSE(toast->isHidden());
  EXPECT_EQ(1, Announcements());
  // The first refresh is not enough to report the toast as shown, and the second is. The callback
  // therefore follows frames reaching the screen and not the call to Show().
  Refresh(1);
  EXPECT_FALSE(shown);
  Refresh(1);
  EXPECT_TRUE(shown);
  const NSDisplayList& list = ns_window()->displayList();
  const auto texts = list.GroupsOf("HalvexToastText");
  ASSERT_EQ(1u, texts.size());
  EXPECT_TRUE(list.FindText(u"⌘"));
  EXPECT_TRUE(list.FindText(u"K"));
  mac::test::MaybeWriteWindowPng(ns_window(), "toast");
  // Ten more refreshes redraw the same toast. The count was emptied above, so zero here means that
  // redrawing does not announce it again.
  Refresh(10);
  EXPECT_EQ(0, Announcements());

  // A toast that comes while the window is in the Dock starts its time
  // only once the window is back.
  shown = false;
  // The first callback can run only once and has already run, so from here on only the later toast
  // can set the flag. Ten refreshes in the Dock must leave it false.
  ns_window()->miniaturize(nullptr);
  ShellToastRequest later = PlainToast(kToastIconCheck, u"Saved");
  later.shown = base::BindOnce([](bool* shown) { *shown = true; }, &shown);
  window_->toasts().Show(std::move(later));
  RunUntilIdle();
  Refresh(10);
  EXPECT_FALSE(shown);
  ns_window()->deminiaturize(nullptr);
  Refresh(3);
  EXPECT_TRUE(shown);
}

TEST_F(ShellPageOverlayMacWindowTest, AZoomChangeShowsAndFadesTheNotice) {
  // A page with zoom, watched once it becomes the active one.
  content::WebContents* zoomed =
      AddTab(adapter_, GURL("https://zoom.test/"), space_);
  // The controller is attached by hand before the tab switch. Going to the first page and back
  // then makes this tab active at a time when there is a controller to watch.
  zoom::ZoomController::CreateForWebContents(zoomed);
  TabStripModel* strip = adapter_->browser()->tab_strip_model();
  strip->ActivateTabAt(strip->GetIndexOfWebContents(page_));
  RunUntilIdle();
  strip->ActivateTabAt(strip->GetIndexOfWebContents(zoomed));
  RunUntilIdle();
  // Each zoom level multiplies the scale by 1.2, so level 1 gives 1.2 and the notice reads 120%.
  // Level 0 is 100%, which the reset button returns to.
  zoom::ZoomController::FromWebContents(zoomed)->SetZoomLevel(1);
  RunUntilIdle();
  HalvexZoomNotice* notice = overlay()->zoom();
  EXPECT_FALSE(notice->isHidden());
  EXPECT_EQ(u"120%", notice->percent()->stringValue());
  EXPECT_TRUE(notice->resetButton()->isEnabled());
  notice->resetButton()->performClick(nullptr);
  RunUntilIdle();
  EXPECT_EQ(u"100%", notice->percent()->stringValue());
  // Three seconds cover both the time the notice stays up and its fade, so by then it must be
  // hidden and not just transparent.
  task_environment().FastForwardBy(base::Seconds(3));
  EXPECT_TRUE(notice->isHidden());
}

TEST_F(ShellPageOverlayMacWindowTest, FindShowsTheBarCountsAndCloses) {
  // The Find menu item's command (the stand-in's menu does not route the
  // key equivalent to it).
  adapter_->browser()->command_controller()->ExecuteCommand(IDC_FIND);
  RunUntilIdle();
  HalvexFindBar* bar = overlay()->find();
  ASSERT_FALSE(bar->isHidden());
  // A field has a current editor only while it is being edited, so this proves that the typing
  // below will land in the find field.
  ASSERT_TRUE(bar->field()->currentEditor());
  generator_->Type(u"alpha");
  generator_->Run();
  RunUntilIdle();
  find_in_page::FindTabHelper* helper =
      find_in_page::FindTabHelper::FromWebContents(page_);
  ASSERT_TRUE(helper);
  EXPECT_EQ(u"alpha", helper->last_request().text);
  // The test plays the page's part and answers the search itself, using the id of the last request
  // so that the reply belongs to it. Three matches with the first one active give the "1/3"
  // checked below.
  helper->HandleFindReply(helper->last_request().id, 3, gfx::Rect(), 1, true);
  RunUntilIdle();
  EXPECT_EQ(u"alpha", bar->field()->stringValue());
  EXPECT_EQ(u"1/3", bar->count()->stringValue());
  EXPECT_TRUE(bar->next()->enabled());
  mac::test::MaybeWriteWindowPng(ns_window(), "find_bar");
  // Key code 53 is Escape, sent here to whatever holds the keyboard, which is the find field.
  generator_->PressKey(53, u"\x1b");
  RunUntilIdle();
  EXPECT_TRUE(bar->isHidden());
}

TEST_F(ShellPageOverlayMacWindowTest, ADroppedLinkOpensASplit) {
  TabStripModel* strip = adapter_->browser()->tab_strip_model();
  const int tabs = strip->count();
  // The drop zones exist before any drag begins, so the test can pick its target from them in
  // advance.
  ASSERT_FALSE(overlay()->zones().empty());
  HalvexPageDropZone* right = nullptr;
  for (const auto& zone : overlay()->zones()) {
    if (zone->zone().kind == 2) {
      right = zone.get();
    }
  }
  ASSERT_TRUE(right);
  // The zone's rectangle is taken in window coordinates, the space the drag driver moves in, and
  // the drop aims at its middle.
  const NSRect frame = right->convertRectToView(right->bounds(), nullptr);
  mac::test::DragDriver drag(
      ns_window(),
      mac::test::DragDriver::PasteboardWith(
          {{NSPasteboardTypeURL, u"https://beta.test/"}}),
      NSDragOperationCopy);
  EXPECT_EQ(NSDragOperationCopy, drag.MoveTo({NSMidX(frame), NSMidY(frame)}));
  EXPECT_FALSE(overlay()->dropHint()->isHidden());
  ns_window()->display();
  mac::test::MaybeWriteWindowPng(ns_window(), "drop_zone");
  EXPECT_TRUE(drag.Drop());
  RunUntilIdle();
  ASSERT_EQ(tabs + 1, strip->count());
  int beta = -1;
  for (int i = 0; i < strip->count(); ++i) {
    // The new tab's index is not known, so it is found by address. The visible URL also covers a
    // navigation that has started but not committed, so no page load is needed.
    if (strip->GetWebContentsAt(i)->GetVisibleURL() ==
        GURL("https://beta.test/")) {
      beta = i;
    }
  }
  ASSERT_NE(-1, beta);
  // Both halves are checked: the new tab and the active one must each belong to a split, since a
  // plain new tab would also raise the count by one.
  EXPECT_TRUE(strip->GetTabAtIndex(beta)->IsSplit());
  EXPECT_TRUE(strip->GetTabAtIndex(strip->active_index())->IsSplit());
}

TEST_F(ShellPageOverlayMacWindowTest, ABoxPageDrawsItsCardResizesAndFolds) {
  OpenBoxPage();
  ASSERT_EQ(kBoxOpen, box()->box().state);
  ASSERT_EQ(1u, box()->box().pages.size());
  ASSERT_TRUE(box()->window() == ns_window());
  // This is a copy of the card's rectangle before the drag, and the later widths are measured
  // against it.
  const NSRect card = box()->cardRect();
  EXPECT_FALSE(NSIsEmptyRect(card));
  EXPECT_FALSE(box()->bar()->isHidden());
  // The card sits flush with the right edge of the box view, so its width changes by moving the
  // left edge. The overlay must hold the same rectangle as the box view.
  EXPECT_EQ(NSMaxX(card), NSMaxX(box()->bounds()));
  EXPECT_EQ(card, bridge()->overlay()->boxCard());
  const NSDisplayList& list = ns_window()->displayList();
  ASSERT_FALSE(list.GroupsOf("HalvexBoxView").empty());
  EXPECT_FALSE(list.GroupsOf("HalvexBarAddress").empty());
  mac::test::MaybeWriteWindowPng(ns_window(), "temporary_box");

  // Dragging the left edge 40 pt out widens the card; the layout is
  // saved on release.
  const gfx::Size before = window_->box_size();
  // The grab point lies 3 pt outside the card, so the resize area has to reach beyond the visible
  // edge.
  const NSPoint edge{NSMinX(card) - 3, NSMinY(card) + 100};
  generator_->MoveTo(Screen(edge));
  generator_->PressLeft();
  generator_->MoveTo(Screen({edge.x - 40, edge.y}));
  generator_->Run();
  RunUntilIdle();
  // The card follows the pointer while the button is still down. The size kept by the window is
  // compared only after the release: a card 500 pt wide would end at 540 in both places.
  EXPECT_EQ(card.size.width + 40, box()->cardRect().size.width);
  generator_->ReleaseLeft();
  generator_->Run();
  RunUntilIdle();
  EXPECT_NE(before, window_->box_size());
  EXPECT_EQ(card.size.width + 40, window_->box_size().width());

  // Minimising folds the card into the circle at the bottom right.
  box()->minimizeButton()->accessibilityPerformPress();
  RunUntilIdle();
  // The state changes at once, while folding() stays true until the animation ends. Half a second
  // on the mock clock is enough to finish it.
  EXPECT_EQ(kBoxFolded, box()->box().state);
  EXPECT_TRUE(box()->folding());
  task_environment().FastForwardBy(base::Seconds(0.5));
  EXPECT_FALSE(box()->folding());
  const NSRect b = box()->bounds();
  // The circle is 22 pt wide with a 5 pt margin, hence 27. In a view of 1000 by 700 it starts at
  // 973, 673 and ends 5 pt short of both edges.
  EXPECT_EQ(NSMakeRect(b.size.width - 27, b.size.height - 27, 22, 22),
            box()->restoreButton()->frame());
  EXPECT_FALSE(box()->restoreButton()->isHidden());
  EXPECT_TRUE(bridge()->overlay()->empty()->restoreHole() ||
              bridge()->overlay()->empty()->isHidden());
  ns_window()->display();
  mac::test::MaybeWriteWindowPng(ns_window(), "temporary_box_minimized");

  // A click on the circle brings the card back.
  generator_->ClickView(box()->restoreButton());
  RunUntilIdle();
  EXPECT_EQ(kBoxOpen, box()->box().state);
  EXPECT_TRUE(box()->folding());
  task_environment().FastForwardBy(base::Seconds(0.5));
  EXPECT_FALSE(box()->folding());
  EXPECT_FALSE(box()->bar()->isHidden());
  EXPECT_TRUE(box()->restoreButton()->isHidden());
}

TEST_F(ShellPageOverlayMacWindowTest,
       FocusCyclingReachesTheBoxToolbarAndTheBell) {
  OpenBoxPage();
  ASSERT_EQ(kBoxOpen, box()->box().state);
  // Opening the box moves the focus into its page, and the two cycling steps below are counted
  // from there.
  ASSERT_TRUE(window_->FocusedBoxPage());
  // The stop before the box page is the card's toolbar.
  window_->CycleFocus(-1);
  // Region 0 is the card's toolbar and 1 the bell, while -1 means that the overlay does not hold
  // the keyboard.
  ASSERT_EQ(0, bridge()->GetKeyRegion());
  EXPECT_TRUE(box()->hasKeys());
  EXPECT_EQ(box()->keyControls().front(), box()->keyControl());
  ns_window()->display();
  mac::test::MaybeWriteWindowPng(ns_window(), "temporary_box_keys");
  generator_->PressKey(kVK_RightArrow);
  EXPECT_EQ(box()->keyControls()[1], box()->keyControl());
  // Escape gives the keys back to the box page.
  generator_->PressKey(kVK_Escape, u"\x1b");
  RunUntilIdle();
  EXPECT_FALSE(box()->hasKeys());
  EXPECT_EQ(-1, bridge()->GetKeyRegion());
  EXPECT_TRUE(window_->FocusedBoxPage());

  // With the notices corner shown the next stop after the box page is
  // the bell.
  ShellNotice notice;
  notice.id = "n";
  notice.critical = true;
  notice.text = u"Something needs you";
  // The notice goes straight to the bridge, which makes the bell a focus stop without any real
  // source of notices.
  bridge()->SetNotices({notice}, false, true);
  window_->CycleFocus(1);
  ASSERT_EQ(1, bridge()->GetKeyRegion());
  EXPECT_EQ(bridge()->overlay()->notices()->bell(),
            bridge()->overlay()->keyControl());
  ns_window()->display();
  mac::test::MaybeWriteWindowPng(ns_window(), "overlay_bell_keys");
  generator_->PressKey(kVK_Escape, u"\x1b");
  RunUntilIdle();
  EXPECT_EQ(-1, bridge()->GetKeyRegion());
}

TEST_F(ShellPageOverlayMacWindowTest,
       WithTheSidebarUnpinnedTheButtonOpensTheList) {
  ShellDownloads downloads;
  ShellDownloadItem item;
  item.id = 5;
  item.name = u"movie.mp4";
  item.percent = 30;
  downloads.items.push_back(item);
  // The item is copied into the group as well as the flat list, so both describe the same
  // download.
  downloads.groups.push_back({"Default", u"One", false, u"", {item}, 0});
  neighbours_->set_downloads(downloads);
  // The fake data is in place before the sidebar is unpinned and before UpdateDownloads() asks the
  // window to refresh, so the button has a running download to show.
  window_->SetSidebarPinned(false);
  window_->UpdateDownloads();
  RunUntilIdle();
  HalvexDownloadsButton* button = bridge()->overlay()->downloadButton();
  ASSERT_TRUE(bridge()->overlay()->downloadButtonShown());
  ASSERT_FALSE(button->isHidden());
  generator_->ClickView(button);
  RunUntilIdle();
  HalvexDownloadsPresenter* presenter = bridge()->presenter();
  ASSERT_TRUE(presenter->isShown());
  // The list hangs above the button (screen coordinates grow upwards).
  const NSRect at = ns_window()->convertRectToScreen(
      button->convertRectToView(button->bounds(), nullptr));
  // The bottom of the list may lie at most 1 pt below the top of the button, which leaves room for
  // rounding.
  EXPECT_GE(NSMinY(presenter->popup()->panel()->frame()), NSMaxY(at) - 1);
  ns_window()->display();
  mac::test::MaybeWriteWindowPng(ns_window(), "overlay_downloads");
}

TEST_F(ShellPageOverlayMacWindowTest, QuittingWithADownloadWaitsOnReturn) {
  // The panel is modal: a queued Return answers its safe choice, "Wait for
  // Downloads", and nothing closes.
  generator_->Key(kVK_Return, u"\r");
  EXPECT_EQ(ShellWindow::ConfirmQuitWithDownloads(1), true);
  EXPECT_EQ(nullptr, NSApp->modalWindow());
  EXPECT_TRUE(window_->widget()->IsVisible());
  // Besides the visible window, its browser must still be there, and no modal session may be left
  // running.
  EXPECT_EQ(1u, window_->browser_windows().size());
}

TEST_F(ShellPageOverlayMacWindowTest,
       ClosingBesideAnotherWindowMergesOnReturn) {
  ShellBrowserWindow* other = CreateAdapter(nullptr, space_);
  AddTab(other, GURL("https://beta.test/"), space_);
  ShellWindow* second = other->GetShellWindow();
  // The merge needs a second window, so the test stops here if the new browser joined the first
  // one.
  ASSERT_NE(second, window_);
  second->widget()->Show();
  RunUntilIdle();
  const int tabs_before = adapter_->browser()->tab_strip_model()->count();
  // The panel offers "Merge into Another Window", which Return chooses.
  generator_->Key(kVK_Return, u"\r");
  second->TryCloseWindow();
  RunUntilIdle();
  EXPECT_EQ(nullptr, NSApp->modalWindow());
  int beta = 0;
  // The merged tab may land in an existing strip or arrive with its own browser, so every strip of
  // the surviving window is searched. Exactly one match rules out both a lost and a doubled tab.
  for (ShellBrowserWindow* adapter : window_->browser_windows()) {
    TabStripModel* strip = adapter->browser()->tab_strip_model();
    for (int i = 0; i < strip->count(); ++i) {
      beta += strip->GetWebContentsAt(i)->GetVisibleURL() ==
              GURL("https://beta.test/");
    }
  }
  EXPECT_EQ(1, beta);
  EXPECT_GE(adapter_->browser()->tab_strip_model()->count() +
                static_cast<int>(window_->browser_windows().size()) - 1,
            tabs_before);
}

}  // namespace
}  // namespace halvex

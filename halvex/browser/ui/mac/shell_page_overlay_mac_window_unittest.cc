// The page overlay in a shell window over the running program's views: a
// toast shown, announced and timed from when it reaches the screen, a zoom
// change's notice, find with typing and the count, and a link dropped onto
// the page's edge opening a split.
#include <memory>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/strings/utf_string_conversions.h"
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
#include "halvex/browser/ui/mac/shell_mac_main_menu.h"
#include "halvex/browser/ui/mac/shell_mac_views.h"
#include "halvex/browser/ui/mac/shell_native_widget_mac.h"
#include "halvex/browser/ui/mac/shell_page_overlay_mac.h"
#include "halvex/browser/ui/mac/test/scoped_real_shell_mac_views.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_main_menu.h"
#include "halvex/browser/window/shell_toasts.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "mac/appkit/ns_accessibility.h"
#include "mac/appkit/ns_window.h"
#include "mac/test/drag_driver.h"
#include "mac/test/event_generator.h"
#include "mac/test/window_png.h"
#include "url/gurl.h"

namespace halvex {
namespace {

class ShellPageOverlayMacWindowTest : public ShellWindowTestBase {
 protected:
  void SetUp() override {
    mac::test::ResetAppKitForTesting();
    ShellWindowTestBase::SetUp();
    space_ = library().CreateSpace(u"One", "Default", "", "");
    adapter_ = CreateAdapter(nullptr, space_);
    page_ = AddTab(adapter_, GURL("https://alpha.test/"), space_);
    window_ = adapter_->GetShellWindow();
    window_->widget()->SetBounds(gfx::Rect(40, 60, 1100, 760));
    window_->widget()->Show();
    window_->ActivateBrowser(adapter_, true);
    RunUntilIdle();
    ResetMacMainMenuForTesting();
    InstallMacMainMenu(GetShellMainMenuSource());
    generator_ =
        std::make_unique<mac::test::EventGenerator>(&task_environment());
    mac::TakePostedAccessibilityNotificationsForTesting();
  }
  void TearDown() override {
    generator_.reset();
    ResetMacMainMenuForTesting();
    ShellWindowTestBase::TearDown();
    mac::test::ResetAppKitForTesting();
  }

  NSWindow* ns_window() {
    return static_cast<ShellNativeWidgetMac*>(
               window_->widget()->native_widget())
        ->GetNativeNSWindow();
  }
  HalvexPageOverlay* overlay() {
    return static_cast<ShellPageOverlayBridgeMac*>(
               window_->mac_views().page_overlay.get())
        ->overlay();
  }
  // Draws the window and lets `frames` display refreshes pass.
  void Refresh(int frames) {
    ns_window()->display();
    task_environment().FastForwardBy(base::Milliseconds(17) * frames);
  }
  int Announcements() {
    int count = 0;
    for (const auto& posted :
         mac::TakePostedAccessibilityNotificationsForTesting()) {
      count += posted.name == NSAccessibilityAnnouncementRequestedNotification;
    }
    return count;
  }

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
  request.text = SplitToastText(u"Press |⌘K| to open the command bar");
  request.icon = kToastIconInfo;
  request.restart_on_show = true;
  request.shown = base::BindOnce([](bool* shown) { *shown = true; }, &shown);
  const int serial = window_->toasts().Show(std::move(request));
  RunUntilIdle();
  HalvexToast* toast = overlay()->toast();
  ASSERT_EQ(serial, toast->toast().serial);
  EXPECT_FALSE(toast->isHidden());
  EXPECT_EQ(1, Announcements());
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
  Refresh(10);
  EXPECT_EQ(0, Announcements());

  // A toast that comes while the window is in the Dock starts its time
  // only once the window is back.
  shown = false;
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
  zoom::ZoomController::CreateForWebContents(zoomed);
  TabStripModel* strip = adapter_->browser()->tab_strip_model();
  strip->ActivateTabAt(strip->GetIndexOfWebContents(page_));
  RunUntilIdle();
  strip->ActivateTabAt(strip->GetIndexOfWebContents(zoomed));
  RunUntilIdle();
  zoom::ZoomController::FromWebContents(zoomed)->SetZoomLevel(1);
  RunUntilIdle();
  HalvexZoomNotice* notice = overlay()->zoom();
  EXPECT_FALSE(notice->isHidden());
  EXPECT_EQ(u"120%", notice->percent()->stringValue());
  EXPECT_TRUE(notice->resetButton()->isEnabled());
  notice->resetButton()->performClick(nullptr);
  RunUntilIdle();
  EXPECT_EQ(u"100%", notice->percent()->stringValue());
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
  ASSERT_TRUE(bar->field()->currentEditor());
  generator_->Type(u"alpha");
  generator_->Run();
  RunUntilIdle();
  find_in_page::FindTabHelper* helper =
      find_in_page::FindTabHelper::FromWebContents(page_);
  ASSERT_TRUE(helper);
  EXPECT_EQ(u"alpha", helper->last_request().text);
  helper->HandleFindReply(helper->last_request().id, 3, gfx::Rect(), 1, true);
  RunUntilIdle();
  EXPECT_EQ(u"alpha", bar->field()->stringValue());
  EXPECT_EQ(u"1/3", bar->count()->stringValue());
  EXPECT_TRUE(bar->next()->enabled());
  mac::test::MaybeWriteWindowPng(ns_window(), "find_bar");
  generator_->PressKey(53, u"\x1b");
  RunUntilIdle();
  EXPECT_TRUE(bar->isHidden());
}

TEST_F(ShellPageOverlayMacWindowTest, ADroppedLinkOpensASplit) {
  TabStripModel* strip = adapter_->browser()->tab_strip_model();
  const int tabs = strip->count();
  ASSERT_FALSE(overlay()->zones().empty());
  HalvexPageDropZone* right = nullptr;
  for (const auto& zone : overlay()->zones()) {
    if (zone->zone().kind == 2) {
      right = zone.get();
    }
  }
  ASSERT_TRUE(right);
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
    if (strip->GetWebContentsAt(i)->GetVisibleURL() ==
        GURL("https://beta.test/")) {
      beta = i;
    }
  }
  ASSERT_NE(-1, beta);
  EXPECT_TRUE(strip->GetTabAtIndex(beta)->IsSplit());
  EXPECT_TRUE(strip->GetTabAtIndex(strip->active_index())->IsSplit());
}

}  // namespace
}  // namespace halvex

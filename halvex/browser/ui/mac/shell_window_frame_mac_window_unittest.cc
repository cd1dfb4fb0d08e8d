// The decorative frame of a real shell window over the running program's
// views, switched on through the window-frame settings.
#include <memory>
#include <string>

#include "base/functional/bind.h"
#include "base/values.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "halvex/browser/ui/mac/shell_mac_views.h"
#include "halvex/browser/ui/mac/shell_native_widget_mac.h"
#include "halvex/browser/ui/mac/shell_window_frame_mac.h"
#include "halvex/browser/ui/mac/test/scoped_real_shell_mac_views.h"
#include "halvex/browser/ui/mac/test/shell_window_mac_test_views.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_window.h"
#include "mac/test/event_generator.h"
#include "mac/test/window_png.h"
#include "url/gurl.h"

namespace halvex {
namespace {

// Puts one real window on screen, with a space named Work and one tab, so that the frame is driven
// through the settings and not by calling the bridge directly.
class ShellWindowFrameMacWindowTest : public ShellWindowTestBase {
 protected:
  void SetUp() override {
    // AppKit is reset before the base fixture makes any window and again after it has taken them
    // down, so no toolkit window crosses from one test to the next.
    mac::test::ResetAppKitForTesting();
    ShellWindowTestBase::SetUp();
    space_ = library().CreateSpace(u"Work", "Default", "", "");
    adapter_ = CreateAdapter(nullptr, space_);
    AddTab(adapter_, GURL("https://alpha.test/"), space_);
    window_ = adapter_->GetShellWindow();
    window_->widget()->SetBounds(gfx::Rect(60, 80, 1000, 700));
    // Shown as the program shows it: revealed once ready or after its wait.
    window_->ActivateBrowser(adapter_, true);
    // Twice the limit is enough for the reveal whichever way it comes, and the assertion below
    // stops the test if the window is still waiting.
    task_environment().FastForwardBy(ShellWindow::kFirstShowLimit * 2);
    RunUntilIdle();
    ASSERT_TRUE(window_->first_show_done());
  }
  void TearDown() override {
    ShellWindowTestBase::TearDown();
    mac::test::ResetAppKitForTesting();
  }

  NSWindow* ns_window() { return NSWindowOf(window_); }
  ShellWindowFrameBridgeMac* frame() {
    // The cast holds because real_views_ has the window built with the real Mac bridges; a fake in
    // this place would make it invalid.
    return static_cast<ShellWindowFrameBridgeMac*>(
        window_->mac_views().window_frame.get());
  }

  ScopedRealShellMacViews real_views_;
  std::string space_;
  ShellBrowserWindow* adapter_ = nullptr;
  ShellWindow* window_ = nullptr;
};

// The bridge and its frame window exist before the setting is switched on, so the settings show
// and hide a band that is already there.
TEST_F(ShellWindowFrameMacWindowTest, TelemetryBandAroundTheWindow) {
  ASSERT_TRUE(frame());
  ASSERT_TRUE(frame()->frame_window());
  neighbours_->local_state().SetUserPref(prefs::kWindowFrameStyle,
                                         base::Value("telemetry"));
  neighbours_->local_state().SetUserPref(prefs::kWindowFrameWidth,
                                         base::Value(16));
  neighbours_->local_state().SetUserPref(prefs::kWindowFrameEnabled,
                                         base::Value(true));
  // The settings are checked after pending tasks have run. By then "telemetry" has become style 2
  // and the name of the window's space has reached the view.
  RunUntilIdle();
  NSWindow* band = frame()->frame_window();
  ASSERT_TRUE(band->isVisible());
  EXPECT_EQ(band->parentWindow(), ns_window());
  EXPECT_EQ(band->childOrdering(), NSWindowOrderingMode::kBelow);
  // The expected frame is worked out from the toolkit window's real one and not from the bounds in
  // SetUp, since AppKit measures from the bottom left. The band of 16 takes 16 off the origin and
  // adds 32 to each dimension.
  const NSRect main = ns_window()->frame();
  EXPECT_EQ(band->frame(),
            NSMakeRect(main.origin.x - 16, main.origin.y - 16,
                       main.size.width + 32, main.size.height + 32));
  // Assistive software sees the window with its band.
  const NSAccessibilityObject size =
      ns_window()->accessibilityAttributeValue(NSAccessibilitySizeAttribute);
  EXPECT_EQ(std::get<NSSize>(size).width, main.size.width + 32);
  EXPECT_EQ(frame()->frame_view()->style(), 2);
  EXPECT_EQ(frame()->frame_view()->spaceName(), u"Work");
  band->display();
  EXPECT_TRUE(band->displayList().FindText(u"HAL·VEX ◦ Work"));
  EXPECT_TRUE(
      mac::test::MaybeWriteWindowPng(ns_window(), "window-frame-shell-window"));

  // Switched off, the band goes and the outset with it.
  neighbours_->local_state().SetUserPref(prefs::kWindowFrameEnabled,
                                         base::Value(false));
  RunUntilIdle();
  // The same pointer is read again here, so switching the frame off must hide its window and not
  // release it.
  EXPECT_FALSE(band->isVisible());
  const NSAccessibilityObject plain =
      ns_window()->accessibilityAttributeValue(NSAccessibilitySizeAttribute);
  EXPECT_EQ(std::get<NSSize>(plain).width, main.size.width);
}

}  // namespace
}  // namespace halvex

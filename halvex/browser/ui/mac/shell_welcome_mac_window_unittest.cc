// The welcome card over a real shell window and the running program's
// views: a fresh profile is greeted once the window is revealed, a finished
// welcome stays away, and the switch brings it back.
#include <memory>
#include <string>

#include "base/test/scoped_command_line.h"
#include "chrome/test/base/testing_browser_process.h"
#include "components/prefs/test/testing_pref_service.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "halvex/browser/ui/mac/test/scoped_real_shell_mac_views.h"
#include "halvex/browser/ui/mac/test/shell_window_mac_test_views.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_welcome.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_window.h"
#include "mac/test/event_generator.h"
#include "mac/test/window_png.h"
#include "ui/views/widget/widget.h"
#include "url/gurl.h"

namespace halvex {
namespace {

class ShellWelcomeMacWindowTest : public ShellWindowTestBase {
 protected:
  void SetUp() override {
    mac::test::ResetAppKitForTesting();
    ShellWindowTestBase::SetUp();
    RegisterShellWelcomePrefs(local_state_.registry());
    process_->SetLocalState(&local_state_);
    ShellWelcomeCard::ResetFirstShowForTesting();
    neighbours_->set_real_welcome(true);
    space_ = library().CreateSpace(u"One", "Default", "", "");
  }
  void TearDown() override {
    CloseAllWindows();
    RunUntilIdle();
    process_->SetLocalState(nullptr);
    ShellWindowTestBase::TearDown();
    mac::test::ResetAppKitForTesting();
  }

  // A new main window, shown and revealed (at the latest after the limit).
  ShellWindow* OpenWindow() {
    ShellBrowserWindow* adapter = CreateAdapter(nullptr, space_);
    ShellWindow* window = adapter->GetShellWindow();
    window->widget()->SetBounds(gfx::Rect(40, 60, 1100, 760));
    adapter->Show();
    task_environment().FastForwardBy(ShellWindow::kFirstShowLimit);
    EXPECT_TRUE(window->first_show_done());
    return window;
  }

  ScopedRealShellMacViews real_views_;
  ScopedTestingBrowserProcess process_;
  TestingPrefServiceSimple local_state_;
  std::string space_;
};

TEST_F(ShellWelcomeMacWindowTest, AFreshProfileIsGreetedOverTheRevealedWindow) {
  ASSERT_TRUE(profile()->IsNewProfile());
  ShellWindow* window = OpenWindow();
  ASSERT_TRUE(window->welcome_shown());
  views::Widget* card = window->welcome_widget();
  EXPECT_EQ(card->GetName(), "HalvexWelcome");
  EXPECT_EQ(card->parent(), window->widget());
  EXPECT_TRUE(card->IsVisible());
  // Centred, at most 760 by 460, with the platform's corners.
  EXPECT_EQ(card->GetWindowBoundsInScreen(), gfx::Rect(210, 210, 760, 460));
  EXPECT_EQ(card->GetCornerRadius(), 16);
  NSWindow* ns_window = NSWindowOf(window);
  // The card's widget is the window's one child window.
  ASSERT_EQ(ns_window->childWindows().size(), 1u);
  EXPECT_TRUE(ns_window->childWindows()[0]->isVisible());
  EXPECT_EQ(local_state_.GetInteger(prefs::kWelcomeState), 1);
  mac::test::MaybeWriteWindowPng(ns_window, "welcome");

  // Still due: the next window greets too, until the user finishes.
  ShellWindow* second = OpenWindow();
  EXPECT_TRUE(second->welcome_shown());
}

TEST_F(ShellWelcomeMacWindowTest, AFinishedWelcomeStaysAwayUnlessSwitched) {
  local_state_.SetInteger(prefs::kWelcomeState, 2);
  ShellWindow* window = OpenWindow();
  EXPECT_FALSE(window->welcome_shown());

  base::test::ScopedCommandLine command_line;
  command_line.GetProcessCommandLine()->AppendSwitch(kShowWelcomeSwitch);
  ShellWindow* switched = OpenWindow();
  EXPECT_TRUE(switched->welcome_shown());
  EXPECT_EQ(local_state_.GetInteger(prefs::kWelcomeState), 1);
}

}  // namespace
}  // namespace halvex

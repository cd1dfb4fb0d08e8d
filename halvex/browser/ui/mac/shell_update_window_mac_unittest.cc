// The update and the app icon over a real shell window and the running
// program's views: the first native widget starts the update driver and the
// icon watcher, a scripted update shows in the window's notices and installs
// from their buttons.
#include <memory>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "chrome/browser/prefs/browser_prefs.h"
#include "chrome/test/base/testing_browser_process.h"
#include "components/prefs/test/testing_pref_service.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "halvex/browser/ui/mac/shell_app_icon_mac.h"
#include "halvex/browser/ui/mac/shell_mac_views.h"
#include "halvex/browser/ui/mac/shell_native_widget_mac.h"
#include "halvex/browser/ui/mac/shell_sidebar_bridge_mac.h"
#include "halvex/browser/ui/mac/shell_sidebar_content_mac.h"
#include "halvex/browser/ui/mac/shell_updater_mac.h"
#include "halvex/browser/ui/mac/test/fake_appcast_framework.h"
#include "halvex/browser/ui/mac/test/scoped_real_shell_mac_views.h"
#include "halvex/browser/update/shell_update.h"
#include "halvex/browser/window/shell_app_icon.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_window.h"
#include "mac/appkit/ns_workspace.h"
#include "mac/foundation/ns_bundle.h"
#include "mac/test/event_generator.h"
#include "mac/test/window_png.h"
#include "url/gurl.h"

namespace halvex {
namespace {

constexpr uint64_t kSize = 50 * 1000 * 1000;

class ShellUpdateWindowMacTest : public ShellWindowTestBase {
 protected:
  void SetUp() override {
    // The updater, icon and AppKit state outlives a single test, so whatever an earlier one left
    // is cleared before the base fixture sets up.
    mac::test::ResetAppKitForTesting();
    ShellUpdate::ResetForTesting();
    ResetShellUpdaterForTesting();
    ResetAppIconUpdatesForTesting();
    ResetShellAppIconForTesting();
    ShellWindowTestBase::SetUp();
    // The real start steps.
    SetShellWindowStartFunctionsForTesting(ShellWindowStartFunctions());
    // Preferences have to be registered before they are set or read, and the process needs them
    // before a window opens, because opening the first one starts the code that uses them.
    RegisterLocalState(local_state_.registry());
    process_->SetLocalState(&local_state_);
    // The bundle lives in the test's temporary directory, so the custom icon file is written there
    // and not into a real app. It becomes the main bundle only once its contents and the framework
    // are in place.
    bundle_ = temp_.GetPath().Append("Halvex.app");
    WriteMainBundle(bundle_, "c2lnbmluZyBrZXk=");
    InstallFakeAppcastFramework(bundle_);
    NSBundle::mainBundle()->SetBundlePathForTesting(bundle_.value());
    NSWorkspace::sharedWorkspace()->ResetForTesting();
  }

  void TearDown() override {
    // Lets tasks already posted finish while the window, preferences and bundle are still set up.
    RunUntilIdle();
    ResetAppIconUpdatesForTesting();
    ShellWindowTestBase::TearDown();
    ResetShellAppIconForTesting();
    ShellUpdate::ResetForTesting();
    ResetShellUpdaterForTesting();
    NSBundle::mainBundle()->SetBundlePathForTesting(std::string());
    // local_state_ is declared after process_ and so is destroyed first; clearing the pointer
    // keeps the process from holding a dead service.
    process_->SetLocalState(nullptr);
    mac::test::ResetAppKitForTesting();
  }

  ShellWindow* OpenWindow(const std::string& space) {
    ShellBrowserWindow* adapter = CreateAdapter(nullptr, space);
    AddTab(adapter, GURL("https://example.com/"));
    // Takes the last entry of windows_ as the one CreateAdapter has just made.
    ShellWindow* window = windows_.back().get();
    window->widget()->SetBounds(gfx::Rect(40, 60, 1000, 700));
    window->widget()->Show();
    // Runs the tasks that showing the window posted, so callers can check their results right
    // away.
    RunUntilIdle();
    return window;
  }

  // Returns null when no notice has the id. The pointer leads into the window's notices, so look
  // it up again after anything that may change them.
  static const ShellNotice* Notice(ShellWindow* window, const std::string& id) {
    for (const ShellNotice& notice : window->notices()) {
      if (notice.id == id) {
        return &notice;
      }
    }
    return nullptr;
  }

  static NSWindow* NativeWindow(ShellWindow* window) {
    return static_cast<ShellNativeWidgetMac*>(window->widget()->native_widget())
        ->GetNativeNSWindow();
  }

  // The notices the window's Mac sidebar was given.
  static std::vector<std::string> SidebarNoticeIds(ShellWindow* window) {
    std::vector<std::string> ids;
    auto* sidebar =
        static_cast<ShellSidebarBridgeMac*>(window->mac_views().sidebar.get());
    for (const ShellNotice& notice : sidebar->content()->notices()) {
      ids.push_back(notice.id);
    }
    return ids;
  }

  // Checks that the Mac sidebar holds the update notice, draws the window
  // and writes it beside the test's files and, when asked for, into
  // $HALVEX_TEST_PNG_DIR.
  void Snapshot(ShellWindow* window, const std::string& name) {
    // The whole list is compared, so an extra notice fails as well as a missing one.
    EXPECT_EQ(SidebarNoticeIds(window),
              std::vector<std::string>{"shell.update"});
    NSWindow* ns_window = NativeWindow(window);
    ns_window->display();
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(mac::test::WriteWindowPng(
        ns_window, temp_.GetPath().Append(name + ".png").value()));
    mac::test::MaybeWriteWindowPng(ns_window, name);
  }

  ScopedRealShellMacViews real_views_;
  ScopedTestingBrowserProcess process_;
  TestingPrefServiceSimple local_state_;
  base::FilePath bundle_;
};

TEST_F(ShellUpdateWindowMacTest, AScriptedUpdateInstallsFromTheNotices) {
  // The count is static and may already include updaters from earlier tests, so only the
  // difference from this value is checked.
  const int made = FakeAppcastUpdater::made_count();
  ShellWindow* window = OpenWindow("space-1");
  OpenWindow("space-2");
  // The first widget started the driver; the second started nothing.
  EXPECT_EQ(FakeAppcastUpdater::made_count(), made + 1);
  ASSERT_TRUE(ShellUpdate::Get()->HasDriver());
  FakeAppcastUpdater* updater = FakeAppcastUpdater::last();

  updater->UpdateFound("0.2.0", kSize);
  ASSERT_TRUE(Notice(window, "shell.update"));
  Snapshot(window, "shell_update_available");

  // The button is picked by its position. Pressing the first one must reach the updater as an
  // Install choice, which `choices` collects in order.
  window->PressNoticeButton("shell.update", 0);
  EXPECT_EQ(updater->choices,
            std::vector<APCUserUpdateChoice>{APCUserUpdateChoiceInstall});
  updater->DownloadStarted();
  updater->ExpectedLength(kSize);
  // Time passes before any bytes arrive, which gives the estimate its rate: 10,000,000 bytes in 10
  // seconds is 1,000,000 a second, so the remaining 40,000,000 need 40 seconds.
  task_environment().FastForwardBy(base::Seconds(10));
  updater->Received(kSize / 5);
  EXPECT_EQ(ShellUpdate::Get()->status().state, 5);
  EXPECT_EQ(ShellUpdate::Get()->status().seconds_left, 40);
  ASSERT_TRUE(Notice(window, "shell.update"));
  EXPECT_GE(Notice(window, "shell.update")->progress, 0);
  Snapshot(window, "shell_update_downloading");

  // Received takes the size of each new piece, not a running total: 10,000,000 and now 40,000,000
  // make up kSize.
  updater->Received(kSize - kSize / 5);
  updater->Extracting();
  updater->ReadyToInstall();
  const ShellNotice* ready = Notice(window, "shell.update");
  ASSERT_TRUE(ready);
  ASSERT_FALSE(ready->buttons.empty());
  EXPECT_EQ(ready->buttons[0].text, u"Restart and Update");
  Snapshot(window, "shell_update_ready");

  window->PressNoticeButton("shell.update", 0);
  EXPECT_EQ(ShellUpdate::Get()->status().state, 10);
  // The first press is still in the list, so the second must add one more Install and nothing
  // else.
  EXPECT_EQ(updater->choices,
            (std::vector<APCUserUpdateChoice>{APCUserUpdateChoiceInstall,
                                              APCUserUpdateChoiceInstall}));
  Snapshot(window, "shell_update_installing");
  // The two steps pin the quit to 2000 ms after the press: not yet at 1999, and exactly once at
  // 2000.
  task_environment().FastForwardBy(base::Milliseconds(1999));
  EXPECT_EQ(NSApp->terminate_count(), 0);
  task_environment().FastForwardBy(base::Milliseconds(1));
  EXPECT_EQ(NSApp->terminate_count(), 1);
}

TEST_F(ShellUpdateWindowMacTest, TheChosenIconReachesTheBundle) {
  // Set before any window exists, so the icon has to be applied at start-up rather than in answer
  // to a preference change.
  local_state_.SetString(prefs::kAppIconIcon, "crimson");
  OpenWindow("space-1");
  RunUntilIdle();
  EXPECT_TRUE(base::PathExists(bundle_.Append(kNSCustomIconFileName)));
  EXPECT_EQ(local_state_.GetString(prefs::kAppIconApplied), "crimson");
  EXPECT_TRUE(NSApp->applicationIconImage().icnsData());

  // Back to the default: the bundle's own icon, the custom one taken off.
  local_state_.SetString(prefs::kAppIconIcon, "dark");
  RunUntilIdle();
  EXPECT_FALSE(base::PathExists(bundle_.Append(kNSCustomIconFileName)));
  EXPECT_EQ(local_state_.GetString(prefs::kAppIconApplied), "");
  EXPECT_TRUE(NSApp->applicationIconImage().IsNull());

  // Following the system: dark, then light without a preference change.
  NSApp->setAppearance(NSAppearance::DarkAqua());
  local_state_.SetString(prefs::kAppIconLight, "horizon");
  local_state_.SetString(prefs::kAppIconDark, "orbit");
  // Switched on last, when the appearance is already dark and both icons are named, so the dark
  // choice, orbit, must be the one applied.
  local_state_.SetBoolean(prefs::kAppIconFollowSystem, true);
  RunUntilIdle();
  EXPECT_EQ(local_state_.GetString(prefs::kAppIconApplied), "orbit");
  // Only the appearance changes here, so the switch to horizon has to come from watching it.
  NSApp->setAppearance(NSAppearance::Aqua());
  RunUntilIdle();
  EXPECT_EQ(local_state_.GetString(prefs::kAppIconApplied), "horizon");
}

}  // namespace
}  // namespace halvex

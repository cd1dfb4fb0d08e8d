// The shell window's side of the extensions containers, on a real window
// over the recording bridges.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/test/scoped_path_override.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/common/chrome_paths.h"
#include "chrome/test/base/test_browser_environment.h"
#include "extensions/browser/event_router.h"
#include "extensions/browser/extension_registrar.h"
#include "extensions/test/test_extension_dir.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/ui/mac/test/fake_shell_mac_views.h"
#include "halvex/browser/ui/mac/test/fake_shell_page_dialogs_bridge.h"
#include "halvex/browser/window/shell_extensions_toolbar.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/shell_window_layout.h"
#include "halvex/browser/window/test/fake_shell_browser_window.h"
#include "halvex/browser/window/test/fake_shell_window_neighbours.h"
#include "ui/events/event_constants.h"
#include "ui/views/focus/focus_manager.h"
#include "ui/views/widget/widget.h"
#include "url/gurl.h"

namespace halvex {
namespace {

class ShellWindowExtensionsTest : public testing::Test {
 protected:
  // The order matters. The adapters come from the factory, a member that exists before the
  // browsers are made here, and the window is built on the first browser, which makes that one
  // active. The layout is reset first so that nothing from an earlier test leaks in.
  void SetUp() override {
    ASSERT_TRUE(temp_.CreateUniqueTempDir());
    env_ = std::make_unique<TestBrowserEnvironment>(
        temp_.GetPath().Append("Default"));
    user_data_.emplace(chrome::DIR_USER_DATA, temp_.GetPath());
    ResetShellWindowLayoutForTesting();
    neighbours_ =
        std::make_unique<FakeShellWindowNeighbours>(&log_, temp_.GetPath());
    env_->task_environment().RunUntilIdle();
    active_ = FakeShellWindowFactory::AdapterOf(env_->CreateBrowser());
    other_ = FakeShellWindowFactory::AdapterOf(env_->CreateBrowser());
    window_ = std::make_unique<ShellWindow>(active_->browser(), "", 0);
    window_->SetBrowserWindowsForTesting({active_, other_});
    // The install bubble and the confirm card are refused on a hidden window, so the tests need a
    // visible one.
    window_->widget()->Show();
    // Gives both adapters their way back to the window, so that a call starting in a container can
    // reach the views.
    active_->set_extensions_window(window_.get());
    other_->set_extensions_window(window_.get());
    tab_ = env_->AddTab(active_->browser(), GURL("https://a.example/"));
  }

  // Takes things down in the order of their dependence: toolbars before the window, the window
  // before the environment that owns its browsers' world, and the adapter factory after the
  // environment.
  void TearDown() override {
    toolbars_.clear();
    window_.reset();
    env_->task_environment().RunUntilIdle();
    neighbours_.reset();
    env_.reset();
    adapters_.reset();
    ResetShellWindowLayoutForTesting();
  }

  // Each call builds a new container over the adapter and keeps it until TearDown(). Tests that
  // need the window to find one through FromBrowser() call this first, even when they ignore the
  // result.
  ShellExtensionsToolbar* ToolbarOf(FakeShellBrowserWindow* adapter) {
    toolbars_.push_back(std::make_unique<ShellExtensionsToolbar>(adapter));
    return toolbars_.back().get();
  }

  base::ScopedTempDir temp_;
  test::ScopedUiLocale ui_locale_{"en-US"};
  // The log and the bridges are declared ahead of the fakes that take their addresses. Members are
  // destroyed in reverse order, so the fakes go first.
  ShellCallLog log_;
  FakeShellBridges bridges_;
  ScopedFakeShellMacViews fake_views_{&log_, &bridges_};
  ScopedFakeShellPageDialogsBridges page_dialog_bridges_{&log_};
  std::unique_ptr<FakeShellWindowFactory> adapters_ =
      std::make_unique<FakeShellWindowFactory>();
  std::unique_ptr<TestBrowserEnvironment> env_;
  std::optional<base::ScopedPathOverride> user_data_;
  std::unique_ptr<FakeShellWindowNeighbours> neighbours_;
  FakeShellBrowserWindow* active_ = nullptr;
  FakeShellBrowserWindow* other_ = nullptr;
  std::unique_ptr<ShellWindow> window_;
  content::WebContents* tab_ = nullptr;
  std::vector<std::unique_ptr<ShellExtensionsToolbar>> toolbars_;
};

TEST_F(ShellWindowExtensionsTest, OnlyTheActiveBrowserReachesTheViews) {
  ShellExtensionConfirm card;
  card.title = u"Add “X”?";
  // Drops the calls made during set-up, so the counts below start from zero.
  log_.Clear();
  // The second browser is adopted but not active, so both calls stop at
  // IsExtensionsAdapterActive() and the toolbar log stays empty.
  EXPECT_FALSE(window_->ShowExtensionInstallConfirm(other_, card));
  window_->OnExtensionsChanged(other_);
  EXPECT_EQ(log_.Matching("toolbar.").size(), 0u);

  EXPECT_TRUE(window_->ShowExtensionInstallConfirm(active_, card));
  window_->OnExtensionsChanged(active_);
  EXPECT_EQ(
      log_.Matching("toolbar.ShowExtensionInstallConfirm(Add “X”?)").size(),
      1u);
  EXPECT_EQ(log_.Matching("toolbar.RefreshExtensionsMenu").size(), 1u);

  // A hidden window shows no card.
  window_->widget()->Hide();
  // The adapter is still the active one here, so it is the visibility check alone that refuses the
  // card, and the bubble after it.
  EXPECT_FALSE(window_->ShowExtensionInstallConfirm(active_, card));
  ShellExtensionInstalledInfo bubble;
  bubble.title = u"Added “X”";
  window_->ShowExtensionInstalled(active_, bubble);
  EXPECT_EQ(log_.Matching("toolbar.ShowExtensionInstalled").size(), 0u);
}

TEST_F(ShellWindowExtensionsTest, OnlyTheActiveBrowserClosesTheMenu) {
  // Counts all closes since the last Clear(), so the expected numbers add up: 1 after the
  // container's call, then 2 after the window's.
  const auto closes = [&] {
    return log_.Matching("toolbar.CloseExtensionsMenu").size();
  };
  log_.Clear();
  // Another browser of the window, or none, leaves the menu open.
  ToolbarOf(other_)->CloseMenus();
  window_->CloseExtensionsMenu(other_);
  window_->CloseExtensionsMenu(nullptr);
  EXPECT_EQ(closes(), 0u);

  // The active browser's container closes it, as the window does for it.
  ToolbarOf(active_)->CloseMenus();
  EXPECT_EQ(closes(), 1u);
  window_->CloseExtensionsMenu(active_);
  EXPECT_EQ(closes(), 2u);

  // Once the other browser is the active one, only it closes the menu.
  window_->ActivateBrowser(other_, /*show_active=*/true);
  // Cleared after the switch, since switching may close the menu itself and must not count here.
  log_.Clear();
  window_->CloseExtensionsMenu(active_);
  EXPECT_EQ(closes(), 0u);
  window_->CloseExtensionsMenu(other_);
  EXPECT_EQ(closes(), 1u);
}

TEST_F(ShellWindowExtensionsTest, DelegateOperationsNeedALiveTab) {
  ToolbarOf(active_);
  const int tab_id = ShellWindow::TabIdOf(tab_);
  EXPECT_EQ(window_->GetExtensionsMenu(tab_id).empty_text,
            u"No extensions yet");
  // An id far from the real one stands for a closed tab: ToolbarForTab() returns null and the menu
  // is a default one with an empty text.
  EXPECT_TRUE(window_->GetExtensionsMenu(tab_id + 1000).empty_text.empty());
}

TEST_F(ShellWindowExtensionsTest, ExtensionShortcutsRunOnTheActiveBrowser) {
  extensions::TestExtensionDir dir;
  dir.WriteManifest(R"({"manifest_version": 3, "name": "Keys",
      "version": "1", "commands": {"go": {"suggested_key": "Alt+G",
      "description": "Go"}}})");
  scoped_refptr<const extensions::Extension> extension = dir.Load();
  ASSERT_TRUE(extension);
  extensions::ExtensionRegistrar::Get(env_->profile())->AddExtension(extension);
  ToolbarOf(active_);
  // Both browsers get a container, so the same key may be asked for twice. The window gathers keys
  // in a set and runs them on the active browser only, which is why a single event is expected
  // below.
  ToolbarOf(other_);
  window_->UpdateExtensionShortcuts();
  const ui::Accelerator key(ui::VKEY_G, ui::EF_ALT_DOWN);
  views::FocusManager* focus_manager = window_->widget()->GetFocusManager();
  EXPECT_TRUE(focus_manager->IsAcceleratorRegistered(key));
  // Goes through the focus manager rather than calling RunExtensionShortcut(), so the registration
  // and the window's handling of the key are tested together.
  EXPECT_TRUE(focus_manager->ProcessAccelerator(key));
  const auto& dispatched =
      extensions::EventRouter::Get(env_->profile())->dispatched();
  ASSERT_EQ(dispatched.size(), 1u);
  EXPECT_EQ(dispatched[0].extension_id, extension->id());

  // Once the extension goes, its key is let go.
  extensions::ExtensionRegistrar::Get(env_->profile())
      ->UninstallExtension(extension->id(),
                           extensions::UNINSTALL_REASON_FOR_TESTING);
  // The key is in the previous set but no longer wanted, so this call is the one that unregisters
  // it.
  window_->UpdateExtensionShortcuts();
  EXPECT_FALSE(focus_manager->IsAcceleratorRegistered(key));
}

TEST_F(ShellWindowExtensionsTest, SwitchingBrowsersCancelsTheCardsOfTheOld) {
  extensions::TestExtensionDir dir;
  dir.WriteManifest(R"({"manifest_version": 3, "name": "Card",
      "version": "1", "action": {}})");
  scoped_refptr<const extensions::Extension> extension = dir.Load();
  ASSERT_TRUE(extension);
  extensions::ExtensionRegistrar::Get(env_->profile())->AddExtension(extension);
  ShellExtensionsToolbar* toolbar = ToolbarOf(active_);
  std::vector<bool> answers;
  ASSERT_TRUE(toolbar->ShowUninstallCard(
      *extension, nullptr,
      base::BindOnce([](std::vector<bool>* out, bool a) { out->push_back(a); },
                     &answers)));
  // Switching away must answer the open card with false, once, and clear the pending id, so that
  // no card of the old browser is left waiting.
  window_->ActivateBrowser(other_, /*show_active=*/true);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_TRUE(toolbar->pending_uninstall_id().empty());
}

}  // namespace
}  // namespace halvex

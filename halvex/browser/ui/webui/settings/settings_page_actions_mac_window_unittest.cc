// The settings page's actions in a shell window over the program's real
// views: help opens in the window's Temporary Box, and the import and
// welcome cards open over the window.
#include <memory>
#include <string>

#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "halvex/browser/ui/mac/test/scoped_real_shell_mac_views.h"
#include "halvex/browser/ui/mac/test/shell_window_mac_test_views.h"
#include "halvex/browser/ui/webui/settings/settings_page_handler.h"
#include "halvex/browser/ui/webui/settings/test/ignoring_settings_page.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_tips.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "mac/appkit/ns_window.h"
#include "mac/test/event_generator.h"
#include "mac/test/window_png.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/views/widget/widget.h"
#include "url/gurl.h"

namespace halvex {
namespace {

// Sends requests through the settings handler's pipe, as the page would, and reads the outcome
// from the shell window. The handler is built for one tab of that window, and the tests check that
// help and the cards appear in or over the window holding that tab.
class SettingsPageActionsMacWindowTest : public ShellWindowTestBase {
 protected:
  void SetUp() override {
    // AppKit's test state is reset before the window is made and again after the base class has
    // torn it down, so nothing carries over between tests.
    mac::test::ResetAppKitForTesting();
    ShellWindowTestBase::SetUp();
    space_ = library().CreateSpace(u"One", "Default", "", "");
    adapter_ = CreateAdapter(nullptr, space_);
    AddTab(adapter_, GURL("https://alpha.test/"), space_);
    // This second tab stands in for the settings page; the handler is given its contents directly.
    page_contents_ = AddTab(adapter_, GURL("https://settings.test/"), space_);
    window_ = adapter_->GetShellWindow();
    window_->widget()->SetBounds(gfx::Rect(40, 60, 1000, 700));
    window_->widget()->Show();
    // The window is shown and made active before the handler exists, so requests find it ready.
    window_->ActivateBrowser(adapter_, true);
    RunUntilIdle();
    handler_ = std::make_unique<SettingsPageHandler>(
        page_contents_, page_receiver_.BindNewPipeAndPassRemote(),
        remote_.BindNewPipeAndPassReceiver());
    RunUntilIdle();
  }
  void TearDown() override {
    // The handler was built over a tab's contents, so it goes before the base class takes the
    // window down.
    handler_.reset();
    RunUntilIdle();
    ShellWindowTestBase::TearDown();
    mac::test::ResetAppKitForTesting();
  }

  // Being a member, it is in place before SetUp makes the window and stays until after TearDown.
  ScopedRealShellMacViews real_views_;
  std::string space_;
  ShellBrowserWindow* adapter_ = nullptr;
  ShellWindow* window_ = nullptr;
  content::WebContents* page_contents_ = nullptr;
  IgnoringSettingsPage page_;
  mojo::Receiver<settings::mojom::Page> page_receiver_{&page_};
  mojo::Remote<settings::mojom::PageHandler> remote_;
  std::unique_ptr<SettingsPageHandler> handler_;
};

// The expected address comes from GetHelpPageUrl, so the test holds wherever help points.
TEST_F(SettingsPageActionsMacWindowTest, HelpOpensInTheWindowsBox) {
  const GURL help = GetHelpPageUrl("");
  ASSERT_TRUE(help.is_valid());
  remote_->OpenHelp();
  RunUntilIdle();
  content::WebContents* box = window_->GetBoxShownPage();
  ASSERT_TRUE(box);
  EXPECT_EQ(help, box->GetVisibleURL());
  // The page itself stays where it was.
  EXPECT_NE(box, page_contents_);
  EXPECT_FALSE(window_->import_shown());
  mac::test::MaybeWriteWindowPng(NSWindowOf(window_), "settings-help-box");
}

TEST_F(SettingsPageActionsMacWindowTest, ImportOpensOverThePagesWindow) {
  remote_->OpenImport();
  RunUntilIdle();
  ASSERT_TRUE(window_->import_shown());
  // The card must be a child of this very window's widget, not a free-standing one.
  EXPECT_EQ(window_->widget(), window_->import_widget()->parent());
  // Asking again brings the same card forward.
  views::Widget* card = window_->import_widget();
  remote_->OpenImport();
  RunUntilIdle();
  // An unchanged widget pointer shows that the second request made no second card.
  EXPECT_EQ(card, window_->import_widget());
  mac::test::MaybeWriteWindowPng(NSWindowOf(window_), "settings-import-card");
}

TEST_F(SettingsPageActionsMacWindowTest, WelcomeShowsAgainInTheWindow) {
  // Rules out a card that was already up, so the one seen later comes from the request.
  ASSERT_FALSE(window_->welcome_shown());
  remote_->ShowWelcome();
  RunUntilIdle();
  ASSERT_TRUE(window_->welcome_shown());
  EXPECT_EQ(window_->widget(), window_->welcome_widget()->parent());
  mac::test::MaybeWriteWindowPng(NSWindowOf(window_), "settings-welcome-card");
}

}  // namespace
}  // namespace halvex

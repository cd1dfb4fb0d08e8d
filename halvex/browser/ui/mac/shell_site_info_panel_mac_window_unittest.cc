// The site information panels in a shell window over the running
// program's views: the anchored panel opened for a page, its switch
// answered by the real model, and the centred card of a permission request.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/functional/bind.h"
#include "chrome/browser/content_settings/host_content_settings_map_factory.h"
#include "chrome/browser/permissions/chrome_permissions_client.h"
#include "components/content_settings/core/browser/host_content_settings_map.h"
#include "components/permissions/permission_request.h"
#include "components/permissions/permission_request_manager.h"
#include "components/permissions/permissions_client.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "halvex/browser/ui/mac/shell_mac_views.h"
#include "halvex/browser/ui/mac/shell_native_widget_mac.h"
#include "halvex/browser/ui/mac/shell_site_info_panel_mac.h"
#include "halvex/browser/ui/mac/shell_site_info_rows_mac.h"
#include "halvex/browser/ui/mac/shell_toolbar_bridge_mac.h"
#include "halvex/browser/ui/mac/test/scoped_real_shell_mac_views.h"
#include "halvex/browser/ui/mac/test/shell_window_mac_test_views.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_page_request.h"
#include "halvex/browser/window/shell_permission_prompt.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_window.h"
#include "mac/test/event_generator.h"
#include "mac/test/window_png.h"
#include "url/gurl.h"

namespace halvex {
namespace {

// Returns the first row, in subview order, whose id starts with `prefix`, or null. A prefix can
// match several rows: "cookies" also matches "cookies:manage". The pointer is not owned, so look a
// row up again after anything that may rebuild the panel.
HalvexSiteInfoRowView* FindRow(HalvexSiteInfoPanel* panel,
                               const std::string& prefix) {
  for (const mac::Strong<NSView>& view : panel->doc()->subviews()) {
    auto* row = dynamic_cast<HalvexSiteInfoRowView*>(view.get());
    // With a start position of 0, rfind can match at the front of the id and nowhere else, which
    // makes this a starts-with test.
    if (row && row->row().id.rfind(prefix, 0) == 0) {
      return row;
    }
  }
  return nullptr;
}

class ShellSiteInfoMacWindowTest : public ShellWindowTestBase {
 protected:
  void SetUp() override {
    // This reset runs before the base fixture's set-up and its partner runs after the base
    // tear-down, so the fixture's windows live wholly between the two.
    mac::test::ResetAppKitForTesting();
    ShellWindowTestBase::SetUp();
    // The client and the prompt factory are set through static calls and would outlast the test,
    // so TearDown clears both.
    permissions::PermissionsClient::Set(ChromePermissionsClient::GetInstance());
    permissions::PermissionRequestManager::SetPromptFactory(
        base::BindRepeating(&CreatePrompt));
    space_ = library().CreateSpace(u"One", "Default", "", "");
    adapter_ = CreateAdapter(nullptr, space_);
    page_ = AddTab(adapter_, GURL("https://a.test/"), space_);
    window_ = adapter_->GetShellWindow();
    window_->widget()->SetBounds(gfx::Rect(40, 60, 1100, 760));
    window_->widget()->Show();
    window_->ActivateBrowser(adapter_, true);
    RunUntilIdle();
    tab_id_ = ShellWindow::TabIdOf(page_);
    generator_ =
        std::make_unique<mac::test::EventGenerator>(&task_environment());
  }
  void TearDown() override {
    // The generator was built with a pointer to the base fixture's task environment, so it goes
    // before the base class tears down.
    generator_.reset();
    permissions::PermissionRequestManager::SetPromptFactory({});
    permissions::PermissionsClient::Set(nullptr);
    ShellWindowTestBase::TearDown();
    mac::test::ResetAppKitForTesting();
  }

  // Chooses the prompt by the first request alone. front() needs a non-empty list, so the delegate
  // must already hold a request.
  static std::unique_ptr<permissions::PermissionPrompt> CreatePrompt(
      content::WebContents* contents,
      permissions::PermissionPrompt::Delegate* delegate) {
    if (delegate->Requests().front()->IsEmbeddedPermissionElementInitiated()) {
      return ShellPageRequest::Create(contents, delegate);
    }
    return ShellPermissionPrompt::Create(contents, delegate);
  }

  NSWindow* ns_window() { return NSWindowOf(window_); }
  // The cast is unchecked and relies on the window's toolbar really being a ShellToolbarBridgeMac.
  ShellToolbarBridgeMac* toolbar() {
    return static_cast<ShellToolbarBridgeMac*>(
        window_->mac_views().toolbar.get());
  }
  HostContentSettingsMap* settings() {
    return HostContentSettingsMapFactory::GetForProfile(profile());
  }

  // As a member it is constructed before SetUp runs and destroyed after TearDown, so it covers the
  // window's whole life.
  ScopedRealShellMacViews real_views_;
  std::string space_;
  // The raw pointers here are not owned by the fixture and stay null until SetUp fills them in.
  ShellBrowserWindow* adapter_ = nullptr;
  ShellWindow* window_ = nullptr;
  content::WebContents* page_ = nullptr;
  int tab_id_ = 0;
  std::unique_ptr<mac::test::EventGenerator> generator_;
};

TEST_F(ShellSiteInfoMacWindowTest, PanelRunsTheModelAndKeepsItsFolds) {
  // The permission is stored before the panel opens, so that its row is there to find and its
  // switch starts on.
  settings()->SetContentSettingDefaultScope(GURL("https://a.test/"), GURL(),
                                            ContentSettingsType::NOTIFICATIONS,
                                            CONTENT_SETTING_ALLOW);
  ASSERT_TRUE(window_->CanShowSiteInfo());
  window_->ToggleSiteInfo(tab_id_);
  RunUntilIdle();
  HalvexSiteInfoPanel* panel = toolbar()->site_info();
  ASSERT_TRUE(panel->isShown());
  EXPECT_EQ(panel->tabId(), tab_id_);
  // A child window of the shell's window, under the pane's address.
  NSWindow* card = panel->popup()->panel();
  EXPECT_EQ(card->parentWindow(), ns_window());
  EXPECT_EQ(panel->popup()->cardFrame().size.width, 340);

  // Looked up while the fold is still closed; the click below unfolds it and its id then appears
  // in unfoldedIds().
  HalvexSiteInfoRowView* cookies = FindRow(panel, "cookies");
  ASSERT_TRUE(cookies);
  generator_->ClickView(cookies);
  RunUntilIdle();
  EXPECT_EQ(panel->unfoldedIds().count("cookies"), 1u);
  ns_window()->display();
  mac::test::MaybeWriteWindowPng(ns_window(), "site_info");

  HalvexSiteInfoRowView* notifications = FindRow(panel, "perm:");
  ASSERT_TRUE(notifications);
  ASSERT_TRUE(notifications->toggle());
  EXPECT_TRUE(notifications->toggle()->on());
  // The click goes to the switch itself, not the row, so it exercises the toggle's own change
  // callback.
  generator_->ClickView(notifications->toggle());
  RunUntilIdle();
  // Either a block or a return to the default passes; what matters is that the stored permission
  // is no longer allowed.
  EXPECT_NE(CONTENT_SETTING_ALLOW,
            settings()->GetContentSetting(GURL("https://a.test/"), GURL(),
                                          ContentSettingsType::NOTIFICATIONS));
  // The panel refreshed in place: a new row, the fold still open.
  ASSERT_TRUE(panel->isShown());
  // `notifications` may point to a row dropped by the refresh, so it is fetched again rather than
  // reused.
  HalvexSiteInfoRowView* refreshed = FindRow(panel, "perm:");
  ASSERT_TRUE(refreshed);
  EXPECT_FALSE(refreshed->toggle()->on());
  EXPECT_EQ(panel->unfoldedIds().count("cookies"), 1u);
  // The child row shows that the refresh rebuilt the unfolded content, not just the set of
  // unfolded ids.
  EXPECT_TRUE(FindRow(panel, "cookies:manage"));

  // Toggling again closes it.
  window_->ToggleSiteInfo(tab_id_);
  RunUntilIdle();
  EXPECT_FALSE(panel->isShown());
}

TEST_F(ShellSiteInfoMacWindowTest, PermissionRequestShowsTheCentredCard) {
  // Empty until the request is answered. The callback writes through a pointer to this local, so
  // it must outlive any use of the callback.
  std::optional<ContentSetting> decision;
  auto request = std::make_unique<permissions::PermissionRequest>(
      GURL("https://a.test/"), permissions::RequestType::kCameraStream,
      base::BindOnce([](std::optional<ContentSetting>* decision,
                        ContentSetting setting, bool) { *decision = setting; },
                     &decision));
  // This flag makes CreatePrompt return a ShellPageRequest instead of the ordinary permission
  // prompt.
  request->set_embedded_permission_element_initiated(true);
  permissions::PermissionRequestManager::GetOrCreateForWebContents(page_)
      ->AddRequest(std::move(request));
  RunUntilIdle();
  // The card is read after the page's request change has been announced and the tasks that follow
  // have run.
  neighbours_->NotifyPageRequestChanged(page_);
  RunUntilIdle();
  HalvexSiteInfoPanel* card = toolbar()->centered();
  ASSERT_TRUE(card->isShown());
  EXPECT_TRUE(card->centered());
  EXPECT_TRUE(card->popup()->persistent());
  EXPECT_EQ(card->popup()->panel()->parentWindow(), ns_window());
  HalvexSiteInfoRowView* request_row = nullptr;
  // The row is found by its kind here, since its id plays no part in the test.
  for (const mac::Strong<NSView>& view : card->doc()->subviews()) {
    auto* row = dynamic_cast<HalvexSiteInfoRowView*>(view.get());
    if (row && row->row().kind == kSiteInfoRowRequest) {
      request_row = row;
    }
  }
  ASSERT_TRUE(request_row);
  // Stops the test before buttons()[0] is read from an empty list.
  ASSERT_FALSE(request_row->buttons().empty());
  // The request card carries no notices, so no "more" fold.
  EXPECT_EQ(FindRow(card, HalvexSiteInfoPanel::kMoreId) != nullptr,
            !card->info().more_title.empty());
  ns_window()->display();
  mac::test::MaybeWriteWindowPng(ns_window(), "site_info_request");

  // Its first button answers the request through the window.
  generator_->ClickView(request_row->buttons()[0].get());
  RunUntilIdle();
  // Any answer passes; the test does not check whether the first button allows or denies.
  EXPECT_TRUE(decision.has_value());
}

}  // namespace
}  // namespace halvex

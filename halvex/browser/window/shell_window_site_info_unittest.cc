/*
 * Drives a real shell window over a recording toolbar bridge and checks the site information
 * panel, the centred request cards with their scrim, the platform's fallback bubble and the notice
 * rows. The fixture routes permission requests through the product's prompt classes, so a request
 * travels from the platform's manager to the window and on to the bridge. Tests then play the
 * toolbar's part by calling the window's On... methods, and read the result from the call log, the
 * bridge's last record or the stored setting. Much of this passes through posted tasks, so the
 * loop has to run before a result is checked. A second fixture makes the window again with the
 * product's notices model.
 */
#include <memory>
#include <string>
#include <vector>

#include "base/files/scoped_temp_dir.h"
#include "base/test/scoped_path_override.h"
#include "chrome/browser/certificate_viewer.h"
#include "chrome/browser/content_settings/host_content_settings_map_factory.h"
#include "chrome/browser/permissions/chrome_permissions_client.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ssl/security_state_tab_helper.h"
#include "chrome/browser/translate/chrome_translate_client.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/views/controls/rich_hover_button.h"
#include "chrome/browser/ui/views/page_info/page_info_bubble_view.h"
#include "chrome/common/chrome_paths.h"
#include "chrome/test/base/test_browser_environment.h"
#include "components/content_settings/core/browser/host_content_settings_map.h"
#include "components/infobars/content/content_infobar_manager.h"
#include "components/infobars/core/confirm_infobar_delegate.h"
#include "components/infobars/core/infobar.h"
#include "components/permissions/permission_request.h"
#include "components/permissions/permission_request_manager.h"
#include "components/permissions/permissions_client.h"
#include "components/remote_cocoa/app_shim/native_widget_ns_window_bridge.h"
#include "components/translate/core/browser/translate_manager.h"
#include "content/browser/renderer_host/isolated_world_scripts.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "halvex/browser/ui/mac/test/fake_shell_mac_views.h"
#include "halvex/browser/ui/mac/test/fake_shell_page_dialogs_bridge.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_command_result.h"
#include "halvex/browser/window/shell_notices.h"
#include "halvex/browser/window/shell_page_request.h"
#include "halvex/browser/window/shell_page_scrim_view.h"
#include "halvex/browser/window/shell_permission_prompt.h"
#include "halvex/browser/window/shell_tab_watchers.h"
#include "halvex/browser/window/shell_translate_row.h"
#include "halvex/browser/window/shell_translate_state.h"
#include "halvex/browser/window/shell_translate_step.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/shell_window_layout.h"
#include "halvex/browser/window/test/fake_shell_browser_window.h"
#include "halvex/browser/window/test/fake_shell_translate_source.h"
#include "halvex/browser/window/test/fake_shell_window_neighbours.h"
#include "net/cert/x509_certificate.h"
#include "net/test/cert_test_util.h"
#include "ui/views/controls/webview/web_view.h"
#include "ui/views/widget/widget.h"
#include "url/gurl.h"

namespace halvex {
namespace {

// The window's site information panel over the recording toolbar bridge;
// the prompts come from the real prompt factory of the product.
class ShellWindowSiteInfoTest : public testing::Test {
 protected:
  // The order counts: the environment and the neighbours exist before the window, which takes its
  // parts and subscriptions from them, and the prompt factory is in place before a test asks for a
  // permission.
  void SetUp() override {
    ASSERT_TRUE(temp_.CreateUniqueTempDir());
    env_ = std::make_unique<TestBrowserEnvironment>(
        temp_.GetPath().Append("Default"));
    // Points the user data directory at the folder that holds the test profile, so nothing is read
    // from or written to the real one.
    user_data_.emplace(chrome::DIR_USER_DATA, temp_.GetPath());
    ResetShellWindowLayoutForTesting();
    neighbours_ =
        std::make_unique<ProductNeighboursForPrompts>(&log_, temp_.GetPath());
    browser_ = env_->CreateBrowser();
    env_->task_environment().RunUntilIdle();
    permissions::PermissionsClient::Set(ChromePermissionsClient::GetInstance());
    permissions::PermissionRequestManager::SetPromptFactory(
        base::BindRepeating(&CreatePrompt));
    window_ = std::make_unique<ShellWindow>(browser_, std::string(),
                                            ShellWindow::kMain);
    page_ = env_->AddTab(browser_, GURL("https://a.test/"));
    // Puts the page into a pane. Prompts and notices open the panel only for pages that a pane
    // shows.
    window_->ShowActiveContents(page_);
    tab_id_ = ShellWindow::TabIdOf(page_);
  }

  // The window goes first, while its browser and neighbours still exist. The loop then runs once,
  // so tasks it left behind finish before the environment is taken down.
  void TearDown() override {
    permissions::PermissionRequestManager::SetPromptFactory({});
    permissions::PermissionsClient::Set(nullptr);
    window_.reset();
    env_->task_environment().RunUntilIdle();
    neighbours_.reset();
    env_.reset();
    adapters_.reset();
    ResetShellWindowLayoutForTesting();
  }

  // The platform's prompt factory as it offers requests to the product.
  static std::unique_ptr<permissions::PermissionPrompt> CreatePrompt(
      content::WebContents* contents,
      permissions::PermissionPrompt::Delegate* delegate) {
    // The first request decides for the whole group: one started from an element in the page
    // becomes a centred card, others become a row in the panel.
    if (delegate->Requests().front()->IsEmbeddedPermissionElementInitiated()) {
      return ShellPageRequest::Create(contents, delegate);
    }
    return ShellPermissionPrompt::Create(contents, delegate);
  }

  // The fake neighbours, but the product's prompt subscriptions.
  class ProductNeighboursForPrompts : public FakeShellWindowNeighbours {
   public:
    using FakeShellWindowNeighbours::FakeShellWindowNeighbours;
    // Subscribes the window to the real prompts; with the fake's version it would not hear of a
    // request.
    base::CallbackListSubscription AddPermissionPromptCallback(
        ShellPageChangedCallback callback) override {
      return ShellPermissionPrompt::AddChangedCallback(std::move(callback));
    }
    // The product's notices model, when a test asks for it.
    std::unique_ptr<ShellWindowPart> CreateNoticesModel(
        ShellWindow* window,
        ShellPagesCallback pages,
        ShellPageChangedCallback changed) override {
      // Read when a window asks for its model, so a test has to set the flag before it creates the
      // window.
      if (!real_notices) {
        return FakeShellWindowNeighbours::CreateNoticesModel(
            window, std::move(pages), std::move(changed));
      }
      // The model reports a change without naming a page, so null is bound in place of the page
      // the callback expects.
      auto model = std::make_unique<ShellNoticesModel>(
          std::move(pages), base::BindRepeating(changed, nullptr));
      // Borrowed: the window owns the model, and the pointer is stale once that window is gone.
      notices = model.get();
      return model;
    }
    bool real_notices = false;
    ShellNoticesModel* notices = nullptr;
    base::CallbackListSubscription AddPageRequestCallback(
        ShellPageChangedCallback callback) override {
      return ShellPageRequest::AddChangedCallback(std::move(callback));
    }
  };

  // Asks for the camera on behalf of the page and runs the loop, so the panel or card is up on
  // return. The answer lands in decision_, which stays as it was until the request is settled.
  void RequestCamera(bool from_element = false) {
    auto request = std::make_unique<permissions::PermissionRequest>(
        GURL("https://a.test/"), permissions::RequestType::kCameraStream,
        base::BindOnce(
            [](std::optional<std::pair<ContentSetting, bool>>* decision,
               ContentSetting setting, bool one_time) {
              *decision = std::make_pair(setting, one_time);
            },
            &decision_));
    request->set_embedded_permission_element_initiated(from_element);
    permissions::PermissionRequestManager::GetOrCreateForWebContents(page_)
        ->AddRequest(std::move(request));
    env_->task_environment().RunUntilIdle();
  }
  // The setting, and whether it holds for one time only. Empty means that no answer has come yet.
  std::optional<std::pair<ContentSetting, bool>> decision_;

  // Compares whole entries, arguments included: the name of a call without its tab id does not
  // match one logged with it.
  int Count(const std::string& entry) {
    int count = 0;
    for (const std::string& logged : log_.entries()) {
      count += logged == entry ? 1 : 0;
    }
    return count;
  }

  HostContentSettingsMap* settings() {
    return HostContentSettingsMapFactory::GetForProfile(browser_->profile());
  }

  base::ScopedTempDir temp_;
  // Declared ahead of the fakes that keep its address. Members are destroyed in reverse order, so
  // the log outlives them.
  ShellCallLog log_;
  FakeShellBridges bridges_;
  ScopedFakeShellMacViews fake_views_{&log_, &bridges_};
  ScopedFakeShellPageDialogsBridges page_dialog_bridges_{&log_};
  std::unique_ptr<TestBrowserEnvironment> env_;
  // Created with the fixture, and thus before SetUp makes a browser.
  std::unique_ptr<FakeShellWindowFactory> adapters_ =
      std::make_unique<FakeShellWindowFactory>();
  std::optional<base::ScopedPathOverride> user_data_;
  std::unique_ptr<FakeShellWindowNeighbours> neighbours_;
  Browser* browser_ = nullptr;
  std::unique_ptr<ShellWindow> window_;
  content::WebContents* page_ = nullptr;
  int tab_id_ = 0;
};

TEST_F(ShellWindowSiteInfoTest, CanShowSiteInfoFollowsTheToolbar) {
  EXPECT_TRUE(window_->CanShowSiteInfo());
  bridges_.toolbar->set_can_show_site_info(false);
  // The window asks the toolbar each time and keeps no copy, so the change shows at once.
  EXPECT_FALSE(window_->CanShowSiteInfo());
}

TEST_F(ShellWindowSiteInfoTest, PanelTogglesAndRunsItsActions) {
  window_->ToggleSiteInfo(tab_id_);
  ASSERT_EQ(1, Count("toolbar.ShowSiteInfo(" + std::to_string(tab_id_) + ")"));
  EXPECT_EQ(tab_id_, bridges_.toolbar->site_info().tab_id);
  EXPECT_FALSE(bridges_.toolbar->site_info().sections.empty());

  // Gives the ignored action below something to spoil: if it ran, the setting could no longer be
  // expected to read as blocked.
  settings()->SetContentSettingDefaultScope(GURL("https://a.test/"), GURL(),
                                            ContentSettingsType::NOTIFICATIONS,
                                            CONTENT_SETTING_BLOCK);
  // An action for another tab is ignored; the panel's own keeps it open.
  window_->OnSiteInfoAction(tab_id_ + 1, "perm:6", 10, 1, 0);
  EXPECT_EQ(CONTENT_SETTING_BLOCK,
            settings()->GetContentSetting(GURL("https://a.test/"), GURL(),
                                          ContentSettingsType::NOTIFICATIONS));
  window_->OnSiteInfoAction(tab_id_, "settings", 16, 0, 0);
  // This action ends with the panel closed: the model's RunAction returned true.
  EXPECT_EQ(1, Count("toolbar.CloseSiteInfo"));

  // Toggling twice closes it again.
  window_->ToggleSiteInfo(tab_id_);
  window_->ToggleSiteInfo(tab_id_);
  // Of the two toggles the first opens without a close call, since no model was left, and the
  // second closes: 1 + 1 = 2.
  EXPECT_EQ(2, Count("toolbar.CloseSiteInfo"));
}

TEST_F(ShellWindowSiteInfoTest, ToolbarRefusingThePanelKeepsNoModel) {
  bridges_.toolbar->set_can_show_site_info(false);
  window_->ToggleSiteInfo(tab_id_);
  window_->OnSiteInfoAction(tab_id_, "settings", 16, 0, 0);
  // The refused panel left no model, so the action stops at its first check and the toolbar hears
  // nothing.
  EXPECT_EQ(0, Count("toolbar.CloseSiteInfo"));
}

TEST_F(ShellWindowSiteInfoTest, PlatformBubbleCarriesTheTranslateRow) {
  FakeShellTranslateSource translate;
  // State 1 is the one in which the row offers a translation, as the test of the real state shows
  // further down.
  translate.state.state = 1;
  translate.state.source = u"French";
  translate.state.target = u"English";
  // The refusal is what sends ToggleSiteInfo to the platform's bubble.
  bridges_.toolbar->set_can_show_site_info(false);
  window_->ToggleSiteInfo(tab_id_);
  views::Widget* bubble_widget = window_->page_info_bubble();
  ASSERT_TRUE(bubble_widget);
  EXPECT_TRUE(bubble_widget->IsVisible());
  views::View* bubble = bubble_widget->GetContentsView();
  ASSERT_TRUE(views::IsViewClass<PageInfoBubbleView>(bubble));
  // The translate row has been put in front of the one child the bubble had.
  ASSERT_EQ(2u, bubble->children().size());
  ASSERT_TRUE(
      views::IsViewClass<ShellTranslateRow>(bubble->children().front()));
  // The row acts on the window's page.
  static_cast<RichHoverButton*>(bubble->children().front()->children().front())
      ->NotifyClick();
  // One click makes exactly one request, for the page the bubble was opened on, and closes the
  // bubble.
  EXPECT_EQ(std::vector<int32_t>{kTranslate}, translate.actions);
  EXPECT_EQ(std::vector<content::WebContents*>{page_}, translate.action_pages);
  EXPECT_TRUE(bubble_widget->IsClosed());
}

// The translate surfaces of a real window over the platform's translate
// state: world 2 answers every status poll with a finished page.
class FinishedTranslateWorld : public content::ScopedIsolatedWorldScriptRunner {
 public:
  FinishedTranslateWorld()
      : content::ScopedIsolatedWorldScriptRunner(kShellTranslateWorldId) {}
  void Run(
      content::RenderFrameHost* frame,
      const std::u16string& javascript,
      content::RenderFrameHost::JavaScriptResultCallback callback) override {
    // Only the status poll gets the finished report. Other scripts get an empty string, and those
    // sent without a callback get no reply.
    const bool status =
        javascript.find(u"cr.googleTranslate.status()") != std::u16string::npos;
    if (callback) {
      std::move(callback).Run(base::Value(
          status ? std::string(R"({"finished":true,"error":0,"percent":100})")
                 : std::string()));
    }
  }
};

TEST_F(ShellWindowSiteInfoTest, TranslateSurfacesFollowTheRealState) {
  FinishedTranslateWorld world;
  // A process-wide switch that lets translation run without a key. It is set back at the end so
  // that other tests are not affected.
  translate::SetTranslateIgnoreMissingKey(true);
  ChromeTranslateClient::CreateForWebContents(page_);
  ChromeTranslateClient::FromWebContents(page_)
      ->GetTranslateManager()
      ->SetPageLanguage("fr");
  // Toggles the panel and looks for the translate row in the bridge's record. It expects a closed
  // panel and leaves it open, so each use is followed by another toggle. The row belongs to the
  // record and must be read before the panel is built again.
  auto translate_row = [this]() -> const ShellSiteInfoRow* {
    window_->ToggleSiteInfo(tab_id_);
    for (const ShellSiteInfoSection& section :
         bridges_.toolbar->site_info().sections) {
      for (const ShellSiteInfoRow& row : section.rows) {
        if (row.id == "translate") {
          return &row;
        }
      }
    }
    return nullptr;
  };
  const ShellSiteInfoRow* row = translate_row();
  ASSERT_TRUE(row);
  EXPECT_EQ(u"Translate to English", row->title);
  EXPECT_EQ(u"This page is in French", row->detail);
  window_->ToggleSiteInfo(tab_id_);

  // The command bar's offer is built from the same state as the panel's row, so the two have to
  // agree at each step.
  std::optional<ShellCommandResult> command =
      BuildTranslateCommandResult(page_, tab_id_);
  ASSERT_TRUE(command);
  EXPECT_EQ("translate", command->command);
  // What the window runs for the command (the command bar's own test
  // chooses it there).
  RunShellTranslateAction(page_, kTranslate);
  ShellTranslateTabHelper* helper =
      ShellTranslateTabHelper::FromWebContents(page_);
  ASSERT_TRUE(helper && helper->pump());
  EXPECT_TRUE(helper->pump()->running()) << "step 1 started the pump";
  // State 2 is reached at once, before any poll has been answered.
  EXPECT_EQ(2, GetShellTranslateState(page_).state);
  // One period brings one poll. The fake world reports a finished page, which moves the state from
  // 2 to 3.
  env_->task_environment().FastForwardBy(
      translate::TranslateManager::kPollPeriod);
  EXPECT_EQ(3, GetShellTranslateState(page_).state) << "step 2";
  EXPECT_TRUE(helper->pump()->running()) << "it keeps translating additions";
  row = translate_row();
  ASSERT_TRUE(row);
  // The row keeps its id and changes its title with the state, so the lambda still finds it.
  EXPECT_EQ(u"Show Original", row->title);
  window_->ToggleSiteInfo(tab_id_);

  command = BuildTranslateCommandResult(page_, tab_id_);
  ASSERT_TRUE(command);
  EXPECT_EQ("translate.revert", command->command);
  RunShellTranslateAction(page_, kShowOriginal);
  EXPECT_EQ(1, GetShellTranslateState(page_).state);
  // Reverting also stops the pump, which would otherwise go on translating what the page adds.
  EXPECT_FALSE(helper->pump()->running());

  // The page information bubble's row reads the same state.
  bridges_.toolbar->set_can_show_site_info(false);
  window_->ToggleSiteInfo(tab_id_);
  views::Widget* bubble_widget = window_->page_info_bubble();
  ASSERT_TRUE(bubble_widget);
  views::View* bubble = bubble_widget->GetContentsView();
  ASSERT_TRUE(
      views::IsViewClass<ShellTranslateRow>(bubble->children().front()));
  EXPECT_EQ(u"Translate to English",
            static_cast<RichHoverButton*>(
                bubble->children().front()->children().front())
                ->GetTitleText());
  translate::SetTranslateIgnoreMissingKey(false);
}

TEST_F(ShellWindowSiteInfoTest, PromptOpensThePanelAndItsAnswerClosesIt) {
  RequestCamera();
  ASSERT_EQ(1, Count("toolbar.ShowSiteInfo(" + std::to_string(tab_id_) + ")"));
  ASSERT_FALSE(bridges_.toolbar->site_info().sections.empty());
  // The waiting request comes first, above the page's other rows.
  EXPECT_EQ("request", bridges_.toolbar->site_info().sections[0].rows[0].id);
  // Code 1 allows, as the stored setting below confirms.
  window_->OnSiteInfoAction(tab_id_, "request", 1, 0, 0);
  env_->task_environment().RunUntilIdle();
  // The panel opened for the prompt closes with it.
  EXPECT_EQ(1, Count("toolbar.CloseSiteInfo"));
  EXPECT_EQ(
      CONTENT_SETTING_ALLOW,
      settings()->GetContentSetting(GURL("https://a.test/"), GURL(),
                                    ContentSettingsType::MEDIASTREAM_CAMERA));
}

TEST_F(ShellWindowSiteInfoTest, PanelOpenedByTheUserStaysAfterThePrompt) {
  // Opened before the request, so site_info_for_prompt_ stays false and the answer will not close
  // the panel.
  window_->ToggleSiteInfo(tab_id_);
  RequestCamera();
  // Still one: the request refreshed the open panel. A toggle would have closed it.
  EXPECT_EQ(1, Count("toolbar.ShowSiteInfo(" + std::to_string(tab_id_) + ")"));
  EXPECT_EQ("request", bridges_.toolbar->site_info().sections[0].rows[0].id);
  window_->OnSiteInfoAction(tab_id_, "request", 3, 0, 0);
  env_->task_environment().RunUntilIdle();
  EXPECT_EQ(0, Count("toolbar.CloseSiteInfo"));
  // The first section may be left without rows, so the row is read only after that check.
  EXPECT_NE("request",
            bridges_.toolbar->site_info().sections[0].rows.empty()
                ? std::string()
                : bridges_.toolbar->site_info().sections[0].rows[0].id);
}

TEST_F(ShellWindowSiteInfoTest, NavigationClosesThePanel) {
  window_->ToggleSiteInfo(tab_id_);
  page_->GetController().LoadURLWithParams(
      content::NavigationController::LoadURLParams(GURL("https://b.test/")));
  // The window posts the close which the panel's model asks for, so it takes effect only when the
  // loop runs.
  env_->task_environment().RunUntilIdle();
  EXPECT_EQ(1, Count("toolbar.CloseSiteInfo"));
  // Closing the tab's panel again does nothing.
  window_->OnSiteInfoClosed(tab_id_);
  // With the model gone the action has no panel to act on, and the count stays at 1.
  window_->OnSiteInfoAction(tab_id_, "settings", 16, 0, 0);
  EXPECT_EQ(1, Count("toolbar.CloseSiteInfo"));
}

TEST_F(ShellWindowSiteInfoTest, PageRequestCardShowsCentredOverAScrim) {
  // The flag sends the request to the centred card, so the other prompt tests' ShowSiteInfo entry
  // is not the one to look for.
  RequestCamera(/*from_element=*/true);
  const std::string shown =
      "toolbar.ShowSiteInfoCentered(" + std::to_string(tab_id_) + ")";
  ASSERT_EQ(1, Count(shown));
  const ShellSiteInfo& info = bridges_.toolbar->site_info();
  EXPECT_TRUE(info.request_mode);
  EXPECT_EQ(u"a.test", info.title);
  ASSERT_EQ(1u, info.sections.size());
  const ShellSiteInfoRow& row = info.sections[0].rows[0];
  EXPECT_EQ("request", row.id);
  EXPECT_EQ(5, row.kind);
  EXPECT_EQ(12, row.icon);
  ASSERT_EQ(2u, row.buttons.size());
  // Allow this time and allow, as panel codes 2 and 1.
  EXPECT_EQ(2, row.buttons[0].action);
  EXPECT_EQ(1, row.buttons[1].action);

  // Answers for another tab or with an unknown code are ignored.
  window_->OnPageRequestAnswered(tab_id_ + 1, 1);
  window_->OnPageRequestAnswered(tab_id_, 7);
  window_->OnPageRequestAnswered(tab_id_, -1);
  env_->task_environment().RunUntilIdle();
  // Still undecided: neither the wrong tab nor the unknown codes used up the request, so the real
  // answer below still works.
  EXPECT_FALSE(decision_);

  window_->OnPageRequestAnswered(tab_id_, 2);
  env_->task_environment().RunUntilIdle();
  ASSERT_TRUE(decision_);
  EXPECT_EQ(CONTENT_SETTING_ALLOW, decision_->first);
  // Code 2 allows for one time, which arrives as the pair's second value.
  EXPECT_TRUE(decision_->second);
  EXPECT_EQ(1, Count("toolbar.CloseSiteInfoCentered"));
}

TEST_F(ShellWindowSiteInfoTest, ClosingTheCardDismissesTheRequest) {
  RequestCamera(/*from_element=*/true);
  window_->OnPageRequestClosed(tab_id_);
  env_->task_environment().RunUntilIdle();
  ASSERT_TRUE(decision_);
  // Closing is not the same as refusing: the page gets the default setting and nothing is blocked.
  EXPECT_EQ(CONTENT_SETTING_DEFAULT, decision_->first);
  EXPECT_EQ(1, Count("toolbar.CloseSiteInfoCentered"));
}

TEST_F(ShellWindowSiteInfoTest, ClosedTabTakesItsPanelAlong) {
  window_->ToggleSiteInfo(tab_id_);
  // Takes the page out of the pane before the tab strip destroys it.
  window_->ShowActiveContents(nullptr);
  browser_->tab_strip_model()->CloseWebContentsAt(
      browser_->tab_strip_model()->GetIndexOfWebContents(page_), 0);
  env_->task_environment().RunUntilIdle();
  page_ = nullptr;
  // The model has lost its page, and a refresh in that state closes the panel.
  window_->RefreshSiteInfo();
  EXPECT_EQ(1, Count("toolbar.CloseSiteInfo"));
  // Actions for the gone tab do nothing.
  window_->OnSiteInfoAction(tab_id_, "settings", 16, 0, 0);
  window_->OnPageRequestAnswered(tab_id_, 1);
  EXPECT_EQ(1, Count("toolbar.CloseSiteInfo"));
}

TEST_F(ShellWindowSiteInfoTest, ScrimCoversTheRequestPageWhileItsCardShows) {
  EXPECT_FALSE(window_->page_scrim());
  RequestCamera(/*from_element=*/true);
  // Kept to tell later whether the window reuses this widget or makes another.
  views::Widget* scrim = window_->page_scrim();
  ASSERT_TRUE(scrim);
  EXPECT_EQ("HalvexPageScrim", scrim->GetName());
  // As a child of the window's widget, the scrim stays with that window.
  EXPECT_EQ(window_->widget(), scrim->parent());
  EXPECT_TRUE(scrim->IsVisible());
  EXPECT_FALSE(scrim->visibility_changed_animations_enabled());
  EXPECT_EQ(page_->GetContainerBounds(), scrim->GetWindowBoundsInScreen());
  auto* fill = static_cast<ShellPageScrimView*>(scrim->GetContentsView());
  ASSERT_TRUE(fill);
  EXPECT_STREQ("ShellPageScrimView", fill->GetClassName());
  // Black with an alpha of 0x52, that is 82 of 255 or about 32 percent.
  EXPECT_EQ(0x52000000u, fill->fill_color());
  EXPECT_EQ(scrim->GetWindowBoundsInScreen().size(), fill->size());
  // The centred panel gets the page's area in the window's coordinates.
  gfx::Rect in_window = page_->GetContainerBounds();
  // Repeats the window's own conversion from screen to client coordinates.
  in_window.Offset(-window_->widget()->GetClientAreaBoundsInScreen().x(),
                   -window_->widget()->GetClientAreaBoundsInScreen().y());
  EXPECT_EQ(in_window, bridges_.toolbar->site_info_rect());

  // A refresh with the card still there keeps the same scrim.
  window_->UpdatePanes();
  EXPECT_EQ(scrim, window_->page_scrim());

  // Full screen takes the scrim and the centred panel away; the card
  // comes back after it.
  window_->SetFullscreenForTesting(true);
  // The flag alone moves nothing; refreshing the panes is what updates the scrim.
  window_->UpdatePanes();
  EXPECT_FALSE(window_->page_scrim());
  EXPECT_EQ(1, Count("toolbar.CloseSiteInfoCentered"));
  window_->SetFullscreenForTesting(false);
  window_->UpdatePanes();
  // The card can come back because closing it for full screen did not answer the request.
  EXPECT_TRUE(window_->page_scrim());

  // A toolbar that refuses the card leaves no scrim behind.
  bridges_.toolbar->set_can_show_site_info(false);
  // The trip through full screen removes the scrim that is up now. On return the window makes a
  // new one, is refused the card and drops it again.
  window_->SetFullscreenForTesting(true);
  window_->UpdatePanes();
  window_->SetFullscreenForTesting(false);
  window_->UpdatePanes();
  EXPECT_FALSE(window_->page_scrim());
}

// Each panel action of the request card against the page's decision.
TEST_F(ShellWindowSiteInfoTest, RequestAnswersByPanelAction) {
  using Decision = std::optional<std::pair<ContentSetting, bool>>;
  // Panel codes with the decision each should bring. An empty decision means that the code is no
  // answer and the request keeps waiting.
  const struct {
    int action;
    Decision decision;
  } kCases[] = {
      {1, std::make_pair(CONTENT_SETTING_ALLOW, false)},
      {2, std::make_pair(CONTENT_SETTING_ALLOW, true)},
      {19, std::make_pair(CONTENT_SETTING_DEFAULT, false)},
      {20, std::make_pair(CONTENT_SETTING_BLOCK, false)},
      {0, std::nullopt},
      {3, std::nullopt},
      {7, std::nullopt},
      {22, std::nullopt},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.action);
    // Clears the camera setting, so that an answer from the case before cannot bear on this one.
    settings()->SetContentSettingDefaultScope(
        GURL("https://a.test/"), GURL(),
        ContentSettingsType::MEDIASTREAM_CAMERA, CONTENT_SETTING_DEFAULT);
    // Otherwise the previous case's decision would still be there and pass for this one's.
    decision_.reset();
    RequestCamera(/*from_element=*/true);
    ASSERT_TRUE(window_->page_scrim());
    // Another tab's answer changes nothing.
    window_->OnPageRequestAnswered(tab_id_ + 1, c.action);
    window_->OnPageRequestClosed(tab_id_ + 1);
    env_->task_environment().RunUntilIdle();
    ASSERT_FALSE(decision_);
    window_->OnPageRequestAnswered(tab_id_, c.action);
    env_->task_environment().RunUntilIdle();
    // Code 2, for example, gives allow with one time set, and code 20 gives block without it. For
    // code 7 both sides are empty.
    EXPECT_EQ(c.decision, decision_);
    // A request still waiting is closed for the next case.
    if (!decision_) {
      // The close fills decision_ with the default setting, which the next round resets.
      window_->OnPageRequestClosed(tab_id_);
      env_->task_environment().RunUntilIdle();
    }
    // Holds on both paths, whether the code answered the request or the close ended it.
    EXPECT_FALSE(window_->page_scrim());
  }
}

TEST_F(ShellWindowSiteInfoTest, CertificateGoesToTheWindowsSheetFirst) {
  const scoped_refptr<net::X509Certificate> certificate =
      net::X509Certificate::CreateFromBytes(net::MakeTestCertificateDer(
          {{"CN", "a.test"}}, {{"CN", "Test Root"}}, 3600));
  // Gives the page a certificate for the panel's model to hand out.
  SecurityStateTabHelper::GetOrCreateForWebContents(page_)->SetCertificate(
      certificate, /*cert_error=*/false);
  // This list outlives a single test, so it is emptied before and after.
  GetShownCertificatesForTesting().clear();
  {
    // Gives the window a sheet of its own for as long as the block lasts. After the block
    // ShowCertificateSheetForWindow finds none.
    remote_cocoa::NativeWidgetNSWindowBridge sheet(window_->GetNativeWindow());
    window_->ToggleSiteInfo(tab_id_);
    window_->OnSiteInfoAction(tab_id_, "cert", 7, 0, 0);
    ASSERT_EQ(1u, sheet.certificate_sheets().size());
    EXPECT_EQ(certificate, sheet.certificate_sheets()[0]);
    // The sheet took the certificate, so it must not be shown a second time by the platform's
    // viewer.
    EXPECT_TRUE(GetShownCertificatesForTesting().empty());
    EXPECT_EQ(1, Count("toolbar.CloseSiteInfo"));
  }
  // Without the window's sheet the panel's model shows it its own way.
  window_->ToggleSiteInfo(tab_id_);
  window_->OnSiteInfoAction(tab_id_, "cert", 7, 0, 0);
  EXPECT_EQ(1u, GetShownCertificatesForTesting().size());
  // The panel closes on the second route too, this time because RunAction asked for it.
  EXPECT_EQ(2, Count("toolbar.CloseSiteInfo"));
  GetShownCertificatesForTesting().clear();
}

TEST_F(ShellWindowSiteInfoTest, PanelsHangFromTheToolbarOrThePanesCorner) {
  // The toolbar's own button wins.
  bridges_.toolbar->set_action_anchor(gfx::Rect(500, 8, 20, 20));
  window_->ToggleSiteInfo(tab_id_);
  // The toolbar's rectangle is passed on unchanged.
  EXPECT_EQ(gfx::Rect(500, 8, 20, 20), bridges_.toolbar->site_info_rect());
  window_->CloseSiteInfo();

  // Without it: a square by the left pane's top right corner, above the
  // page, or on it while the bars float over the page.
  bridges_.toolbar->set_action_anchor(gfx::Rect());
  // A fixed size lays the window out, so the dock has a real width to measure.
  window_->widget()->SetBounds(gfx::Rect(0, 0, 1200, 800));
  views::View* dock = window_->left_page_view()->parent();
  gfx::Point origin;
  views::View::ConvertPointToTarget(dock, window_->widget()->GetRootView(),
                                    &origin);
  // In a narrower dock the square's left edge would fall outside it: the inset alone takes 40.
  ASSERT_GT(dock->width(), 40);
  // Left edge 40 in from the dock's right side, and the bottom edge on the dock's top, since the
  // square is 24 high.
  const gfx::Rect above(origin.x() + dock->width() - 40, origin.y() - 24, 24,
                        24);

  window_->ToggleSiteInfo(tab_id_);
  EXPECT_EQ(above, bridges_.toolbar->site_info_rect());
  window_->CloseSiteInfo();
  // The page moves up under the floating bars.
  window_->SetBarHidden(true);
  gfx::Point floated;
  // Measured again, because hiding the bar has moved the dock.
  views::View::ConvertPointToTarget(dock, window_->widget()->GetRootView(),
                                    &floated);
  // The same x as before, but y is now the dock's own top, so the square lies on the page.
  const gfx::Rect on(above.x(), floated.y(), 24, 24);
  window_->ToggleSiteInfo(tab_id_);
  EXPECT_EQ(on, bridges_.toolbar->site_info_rect());
  window_->CloseSiteInfo();

  // Prompts of the pane's page share the anchor; full screen has none.
  EXPECT_EQ(std::optional<gfx::Rect>(on), window_->GetBubbleAnchor(page_));
  // Without a page there is no pane to hang from, and the answer is empty instead of an empty
  // rectangle.
  EXPECT_EQ(std::nullopt, window_->GetBubbleAnchor(nullptr));
  window_->SetFullscreenForTesting(true);
  EXPECT_EQ(std::nullopt, window_->GetBubbleAnchor(page_));
}

// A confirm infobar which the notices model turns into a row of the site information panel.
class AlternateNavDelegate : public ConfirmInfoBarDelegate {
 public:
  InfoBarIdentifier GetIdentifier() const override {
    return ALTERNATE_NAV_INFOBAR_DELEGATE;
  }
  std::u16string GetMessageText() const override {
    return u"Did you mean a.test?";
  }
};

// A window whose notices come from the product's notices model.
class ShellWindowNoticesTest : public ShellWindowSiteInfoTest {
 protected:
  void SetUp() override {
    ShellWindowSiteInfoTest::SetUp();
    // The window is made again, now with the product's notices model.
    window_.reset();
    // Set while no window exists, because the flag is read as the next window is built.
    static_cast<ProductNeighboursForPrompts*>(neighbours_.get())->real_notices =
        true;
    window_ = std::make_unique<ShellWindow>(browser_, std::string(),
                                            ShellWindow::kMain);
    // The new window starts without the page. The tab itself was kept, so page_ and tab_id_ are
    // still right.
    window_->ShowActiveContents(page_);
    notices_ =
        static_cast<ProductNeighboursForPrompts*>(neighbours_.get())->notices;
    ASSERT_TRUE(notices_);
  }

  // The manager owns the infobar. The pointer returned is good until the infobar is removed.
  infobars::InfoBar* AddAlternateNav() {
    infobars::ContentInfoBarManager::CreateForWebContents(page_);
    return infobars::ContentInfoBarManager::FromWebContents(page_)->AddInfoBar(
        std::make_unique<infobars::InfoBar>(
            std::make_unique<AlternateNavDelegate>()));
  }

  ShellNoticesModel* notices_ = nullptr;
};

TEST_F(ShellWindowNoticesTest, PanelShowsAndAnswersTheNoticeRows) {
  infobars::InfoBar* infobar = AddAlternateNav();
  window_->ToggleSiteInfo(tab_id_);
  const ShellSiteInfo& info = bridges_.toolbar->site_info();
  ASSERT_FALSE(info.sections.empty());
  // Copied, since answering the notice changes the record it is read from.
  const std::string row_id = info.sections[0].rows[0].id;
  // Position 0 means that the id starts with this prefix.
  EXPECT_EQ(0u, row_id.find("notice:"));
  ASSERT_TRUE(infobar->owner());
  // The notices model takes its rows' actions: OK accepts the infobar.
  window_->OnSiteInfoAction(tab_id_, row_id, 22, 0, 0);
  env_->task_environment().RunUntilIdle();
  EXPECT_EQ(0u, infobars::ContentInfoBarManager::FromWebContents(page_)
                    ->infobars_count());
  // The panel the user opened stays, without the row.
  EXPECT_EQ(0, Count("toolbar.CloseSiteInfo"));
  // Some other row has taken the first place, so the notice's row is gone from the open panel.
  EXPECT_NE(row_id, bridges_.toolbar->site_info().sections[0].rows[0].id);
}

TEST_F(ShellWindowNoticesTest, UnseenNoticeOpensThePanelWhichClosesWithIt) {
  // A notice opens the panel only in an active window, so the test has to show and activate it
  // first.
  window_->widget()->Show();
  window_->widget()->Activate();
  ASSERT_TRUE(window_->widget()->IsActive());
  AddAlternateNav();
  // The tab's manager is new: the window asks again, as after tab changes.
  notices_->ScheduleChanged();
  // The change is scheduled and not reported at once, so the panel opens while the loop runs.
  env_->task_environment().RunUntilIdle();
  const std::string shown =
      "toolbar.ShowSiteInfo(" + std::to_string(tab_id_) + ")";
  ASSERT_EQ(1, Count(shown));
  // Seen now: another change does not open it again.
  window_->OnSiteInfoClosed(tab_id_);
  notices_->ScheduleChanged();
  env_->task_environment().RunUntilIdle();
  // MarkSeen found nothing new this time, so the window did not toggle the panel.
  EXPECT_EQ(1, Count(shown));

  // The close above cleared site_info_for_prompt_, so this panel counts as the user's own.
  window_->ToggleSiteInfo(tab_id_);
  EXPECT_EQ(2, Count(shown));
  infobars::ContentInfoBarManager::FromWebContents(page_)->RemoveAllInfoBars(
      false);
  env_->task_environment().RunUntilIdle();
  // Opened by the user: it stays when the notice goes.
  EXPECT_EQ(0, Count("toolbar.CloseSiteInfo"));
}

TEST_F(ShellWindowNoticesTest, NoticeCardsActThroughTheWindow) {
  infobars::ContentInfoBarManager::CreateForWebContents(page_);
  auto* manager = infobars::ContentInfoBarManager::FromWebContents(page_);
  // An infobar of another kind, one that the model lists in GetNotices.
  class Theme : public ConfirmInfoBarDelegate {
   public:
    InfoBarIdentifier GetIdentifier() const override {
      return THEME_INSTALLED_INFOBAR_DELEGATE;
    }
    std::u16string GetMessageText() const override { return u"Theme"; }
  };
  manager->AddInfoBar(
      std::make_unique<infobars::InfoBar>(std::make_unique<Theme>()));
  env_->task_environment().RunUntilIdle();
  ASSERT_EQ(1u, notices_->GetNotices().size());
  const std::string id = notices_->GetNotices()[0].id;
  window_->PressNoticeButton(id, -1);
  window_->PressNoticeButton(id, 5);
  // Neither -1 nor 5 is a button of this notice, and pressing them leaves the infobar in place.
  EXPECT_EQ(1u, manager->infobars_count());
  window_->CloseNotice(id);
  // The infobar is gone as soon as the call returns; the loop need not run.
  EXPECT_EQ(0u, manager->infobars_count());
}

}  // namespace
}  // namespace halvex

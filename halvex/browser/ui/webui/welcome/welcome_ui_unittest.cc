// The welcome page end to end: a real shell window shows the welcome card,
// whose page gets the welcome controller through the registration; the test
// binds the page's factories through the frame's binders as the page's
// script does.
#include "halvex/browser/ui/webui/welcome/welcome_ui.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "base/test/test_future.h"
#include "chrome/browser/ui/webui/chrome_web_ui_configs.h"
#include "chrome/test/base/testing_browser_process.h"
#include "components/prefs/test/testing_pref_service.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_controller.h"
#include "content/public/browser/web_ui_data_source.h"
#include "content/public/browser/webui_config_map.h"
#include "content/public/test/test_page_driver.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "halvex/browser/library/device_tabs.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/ui/webui/components/components_ui.h"
#include "halvex/browser/ui/webui/flags/flags_ui.h"
#include "halvex/browser/ui/webui/import/import_data_ui.h"
#include "halvex/browser/ui/webui/settings/settings_ui.h"
#include "halvex/browser/ui/webui/settings/test/ignoring_settings_page.h"
#include "halvex/browser/ui/webui/sites/sites_ui.h"
#include "halvex/browser/window/shell_import_dialog.h"
#include "halvex/browser/window/shell_welcome.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "ui/views/controls/webview/web_view.h"
#include "ui/views/widget/widget.h"
#include "url/gurl.h"

namespace halvex {
namespace {

class WelcomePageEndToEndTest : public ShellWindowTestBase {
 protected:
  void SetUp() override {
    ShellWindowTestBase::SetUp();
    // The map is shared by the whole process. It is emptied before the registration, so that only
    // the configs registered here are found, and again in TearDown, so that none of them reaches
    // the next test.
    content::WebUIConfigMap::GetInstance().ClearForTesting();
    RegisterChromeWebUIConfigs();
    // The settings handler the page may make observes these.
    LibraryModel::SetForTesting(&library());
    device_tabs_ = DeviceTabs::CreateForTesting(&library());
    // A preference must be registered before it is read or written, so this comes before the
    // window and its welcome card exist.
    RegisterShellWelcomePrefs(local_state_.registry());
    process_->SetLocalState(&local_state_);
    // The first show is remembered for the whole process. Without the reset, a test that runs
    // after another in the same process would never see it.
    ShellWelcomeCard::ResetFirstShowForTesting();
    neighbours_->set_real_welcome(true);
    adapter_ = CreateAdapter(nullptr, std::string());
    window_ = adapter_->GetShellWindow();
    RunUntilIdle();
  }
  // Takes things down from the outside in. The page's pipes close first, and the loop runs so that
  // the handlers' side notices while the window still exists. Closing the windows then ends the
  // pages with their controllers and handlers. Only after that may the device tabs and the library
  // model go, because a settings handler observes them for as long as it lives.
  void TearDown() override {
    remotes_.clear();
    RunUntilIdle();
    CloseAllWindows();
    RunUntilIdle();
    device_tabs_.reset();
    LibraryModel::SetForTesting(nullptr);
    process_->SetLocalState(nullptr);
    content::WebUIConfigMap::GetInstance().ClearForTesting();
    ShellWindowTestBase::TearDown();
  }

  // The page of the window's welcome card.
  content::WebContents* WelcomePage() {
    // Call this only while the welcome is shown: it follows the welcome widget to its contents
    // view, which is the card itself.
    auto* card = static_cast<ShellWelcomeCard*>(
        window_->welcome_widget()->GetContentsView());
    return card->web_view()->GetWebContents();
  }
  // A handler made through the page's factory, as the page's script makes
  // it (again on a reload).
  mojo::Remote<welcome::mojom::PageHandler>& CreateHandler(
      content::WebContents* page) {
    content::TestPageDriver driver(page->GetPrimaryMainFrame());
    // The factory is bound anew on each call, as by a freshly loaded page, so the controller drops
    // the pipe of the factory before. The earlier remotes stay in the deques, where a test can
    // still look at them.
    factories_.push_back(
        driver.BindInterface<welcome::mojom::PageHandlerFactory>());
    remotes_.emplace_back();
    factories_.back()->CreatePageHandler(
        remotes_.back().BindNewPipeAndPassReceiver());
    // CreatePageHandler only sends a message; the controller has its new handler once the loop has
    // run.
    RunUntilIdle();
    return remotes_.back();
  }
  welcome::mojom::StatePtr GetState(
      mojo::Remote<welcome::mojom::PageHandler>& handler) {
    // The answer comes through the pipe, so Take runs the loop until it is there. The handler must
    // still be connected, or no answer comes.
    base::test::TestFuture<welcome::mojom::StatePtr> state;
    handler->GetState(state.GetCallback());
    return state.Take();
  }
  static WelcomeUI* ControllerOf(content::WebContents* page) {
    // The type is compared before the cast, so a page with another controller, or with none, gives
    // null instead of a pointer of the wrong type.
    content::WebUI* web_ui = page->GetPrimaryMainFrame()->GetWebUI();
    if (!web_ui || web_ui->GetController()->GetType() !=
                       &WelcomeUI::kWebUIControllerType_) {
      return nullptr;
    }
    return static_cast<WelcomeUI*>(web_ui->GetController());
  }

  ScopedTestingBrowserProcess process_;
  TestingPrefServiceSimple local_state_;
  std::unique_ptr<DeviceTabs> device_tabs_;
  ShellBrowserWindow* adapter_ = nullptr;
  ShellWindow* window_ = nullptr;
  // Deques: a handler's remote stays where it is as more are made.
  std::deque<mojo::Remote<welcome::mojom::PageHandlerFactory>> factories_;
  std::deque<mojo::Remote<welcome::mojom::PageHandler>> remotes_;
};

TEST_F(WelcomePageEndToEndTest, TheCardsPageAnswersItsStateOnceAsFirstShow) {
  window_->ShowWelcome();
  ASSERT_TRUE(window_->welcome_shown());
  content::WebContents* page = WelcomePage();
  WelcomeUI* controller = ControllerOf(page);
  ASSERT_TRUE(controller);
  mojo::Remote<welcome::mojom::PageHandler>& handler = CreateHandler(page);
  ASSERT_TRUE(controller->page_handler());
  welcome::mojom::StatePtr state = GetState(handler);
  EXPECT_EQ(state->keys, (std::vector<std::string>{"⌘", "T"}));
  EXPECT_TRUE(state->show_import);
  EXPECT_TRUE(state->first_show);
  // The same handler and the same card are asked again: the answer before has used up the first
  // show.
  EXPECT_FALSE(GetState(handler)->first_show);
  // A reload makes a new handler: no first show either.
  WelcomePageHandler* first_handler = controller->page_handler();
  mojo::Remote<welcome::mojom::PageHandler>& reloaded = CreateHandler(page);
  // The controller builds the new handler before it destroys the old one, so the two cannot have
  // had the same address. `first_handler` is already destroyed here and serves for this comparison
  // only.
  EXPECT_NE(controller->page_handler(), first_handler);
  EXPECT_FALSE(GetState(reloaded)->first_show);
  // The replaced handler took its receiver with it, which closed the pipe of the first remote.
  EXPECT_FALSE(handler.is_connected());
}

TEST_F(WelcomePageEndToEndTest, OpenImportShowsTheImportPageBesideTheWelcome) {
  window_->ShowWelcome();
  mojo::Remote<welcome::mojom::PageHandler>& handler =
      CreateHandler(WelcomePage());
  handler->OpenImport();
  // The request has no reply to wait for, so the loop has to run before its effect can be checked.
  RunUntilIdle();
  ASSERT_TRUE(window_->import_shown());
  EXPECT_TRUE(window_->welcome_shown());
  EXPECT_EQ(window_->import_widget()->GetName(), "HalvexImport");
  auto* import_card = static_cast<ShellImportCard*>(
      window_->import_widget()->GetContentsView());
  content::WebContents* import_page = import_card->web_view()->GetWebContents();
  // Follows the links both ways: from the import page's contents back to the card that hosts it,
  // and from the card to its window.
  EXPECT_EQ(ShellImportCard::FromWebContents(import_page), import_card);
  EXPECT_EQ(import_card->window(), window_);
  content::WebUI* import_ui = import_page->GetPrimaryMainFrame()->GetWebUI();
  ASSERT_TRUE(import_ui);
  EXPECT_EQ(import_ui->GetController()->GetType(),
            &ImportDataUI::kWebUIControllerType_);
}

TEST_F(WelcomePageEndToEndTest, FinishingStoresDoneAndTheWindowClosesTheCard) {
  // Starts from 1, so that the 2 found below can only have been stored by finishing.
  local_state_.SetInteger(prefs::kWelcomeState, 1);
  window_->ShowWelcome();
  mojo::Remote<welcome::mojom::PageHandler>& handler =
      CreateHandler(WelcomePage());
  handler->FinishAndOpenCommandBar();
  RunUntilIdle();
  EXPECT_EQ(local_state_.GetInteger(prefs::kWelcomeState), 2);
  EXPECT_FALSE(window_->welcome_shown());
  // The whole list is compared, so a second opening of the command bar would fail the test too.
  EXPECT_EQ(log_.Matching("command_bar.Show("),
            std::vector<std::string>{"command_bar.Show(0, )"});
}

TEST_F(WelcomePageEndToEndTest, InATabThePageAnswersButEndsNothing) {
  local_state_.SetInteger(prefs::kWelcomeState, 1);
  content::WebContents* tab = AddTab(adapter_, GURL("halvex://welcome/"));
  RunUntilIdle();
  ASSERT_TRUE(ControllerOf(tab));
  mojo::Remote<welcome::mojom::PageHandler>& handler = CreateHandler(tab);
  // No card has been shown in this test and SetUp reset the first show, so the false comes from
  // the missing card and not from a first show already used up.
  EXPECT_FALSE(GetState(handler)->first_show);
  // The three requests are sent in a row and checked after one run of the loop. The preference is
  // still 1, no import is shown and the command bar was not opened; the pipe staying connected
  // shows that the requests were ignored and not answered by closing it.
  handler->Finish();
  handler->FinishAndOpenCommandBar();
  handler->OpenImport();
  RunUntilIdle();
  EXPECT_EQ(local_state_.GetInteger(prefs::kWelcomeState), 1);
  EXPECT_FALSE(window_->import_shown());
  EXPECT_TRUE(log_.Matching("command_bar.Show(").empty());
  EXPECT_TRUE(handler.is_connected());
}

TEST_F(WelcomePageEndToEndTest, ThePageGetsItsOwnSettingsHandlerAndScripts) {
  window_->ShowWelcome();
  content::WebContents* page = WelcomePage();
  WelcomeUI* controller = ControllerOf(page);
  ASSERT_TRUE(controller);
  content::TestPageDriver driver(page->GetPrimaryMainFrame());
  mojo::Remote<settings::mojom::PageHandlerFactory> factory =
      driver.BindInterface<settings::mojom::PageHandlerFactory>();
  // Declared before the receiver that points to it, so that it is destroyed after it. The receiver
  // keeps the page's end of the settings pipe open during the checks.
  IgnoringSettingsPage ignored;
  mojo::Receiver<settings::mojom::Page> settings_page(&ignored);
  mojo::Remote<settings::mojom::PageHandler> settings_handler;
  factory->CreatePageHandler(settings_page.BindNewPipeAndPassRemote(),
                             settings_handler.BindNewPipeAndPassReceiver());
  RunUntilIdle();
  EXPECT_TRUE(controller->settings_handler());
  EXPECT_TRUE(settings_handler.is_connected());

  // The page's files, the settings interface's script among them.
  content::WebUIDataSource* source =
      content::WebUIDataSource::Get(page->GetBrowserContext(), "welcome");
  ASSERT_TRUE(source);
  // The ids are written out as numbers, so a change in the numbering of the resources has to be
  // carried over here. The first five are the welcome page's own files; the last is the settings
  // page's script, which the WelcomeUI constructor adds to the source.
  const struct {
    const char* path;
    int id;
  } kFiles[] = {
      {"index.css", 59210},
      {"index.html", 59211},
      {"index.js", 59212},
      {"welcome_bindings.js", 59213},
      {"welcome.mojom-webui.js", 59214},
      {"settings.mojom-webui.js", 58334},
  };
  for (const auto& file : kFiles) {
    EXPECT_EQ(source->GetResourceId(file.path), file.id) << file.path;
  }
  // Any other path is the page itself.
  std::optional<content::WebUIDataResponse> other =
      content::WebUIDataSource::ServeRequest(page->GetBrowserContext(),
                                             GURL("chrome://welcome/later"));
  std::optional<content::WebUIDataResponse> index =
      content::WebUIDataSource::ServeRequest(
          page->GetBrowserContext(), GURL("chrome://welcome/index.html"));
  // Both responses must exist before they are read; the unknown path has to give the same bytes as
  // index.html.
  ASSERT_TRUE(other && index);
  EXPECT_EQ(other->data, index->data);
}

}  // namespace
}  // namespace halvex

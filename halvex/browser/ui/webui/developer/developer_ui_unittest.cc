/*
 * Drives the developer page through a real shell window, from address to mojo calls. SetUp builds
 * the browser-wide state the page reads, OpenPage loads the address, binds the factory through the
 * frame and asks it for a handler, and RecordingPage collects what that handler sends back. Calls
 * over the pipes are asynchronous, so each step is followed by RunUntilIdle before its effect is
 * checked. The tests cover the served files and policy, replacing a handler, loading an unpacked
 * extension and opening a site's page.
 */
#include "halvex/browser/ui/webui/developer/developer_ui.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/test/test_future.h"
#include "chrome/browser/prefs/browser_prefs.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_finder.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/webui/chrome_web_ui_configs.h"
#include "chrome/test/base/scripted_select_file_dialog.h"
#include "chrome/test/base/testing_browser_process.h"
#include "components/prefs/test/testing_pref_service.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_controller.h"
#include "content/public/browser/web_ui_data_source.h"
#include "content/public/browser/webui_config_map.h"
#include "content/public/test/test_page_driver.h"
#include "extensions/browser/extension_util.h"
#include "extensions/test/test_extension_dir.h"
#include "gtest/gtest.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "ui/base/resource/resource_bundle.h"
#include "url/gurl.h"

namespace halvex {
namespace {

namespace mojom = developer::mojom;

// Plays the page's script: it keeps every snapshot in order of arrival, so pushes.back() is the
// latest state.
class RecordingPage : public mojom::Page {
 public:
  void OnChanged(mojom::SnapshotPtr snapshot) override {
    pushes.push_back(std::move(snapshot));
  }
  std::vector<mojom::SnapshotPtr> pushes;
};

// A real shell window opens halvex://developer; the page binds its factory
// through the frame's binders as its script would.
class DeveloperPageEndToEndTest : public ShellWindowTestBase {
 protected:
  void SetUp() override {
    ShellWindowTestBase::SetUp();
    // The page lists the loaded profiles through the browser process.
    TestingBrowserProcess::CreateInstance();
    // The prefs are registered before the process hands them out, and the local state is in place
    // before the profile manager is made, since reading an unregistered pref fails.
    RegisterLocalState(local_state_.registry());
    TestingBrowserProcess::GetGlobal()->SetLocalState(&local_state_);
    TestingBrowserProcess::GetGlobal()->SetProfileManager(
        std::make_unique<ProfileManager>(temp_.GetPath()));
    // The config map is one per process and refuses a second config for the same origin, so
    // anything an earlier test left must go before registering.
    content::WebUIConfigMap::GetInstance().ClearForTesting();
    RegisterChromeWebUIConfigs();
    LibraryModel::SetForTesting(&library());
    work_ = library().CreateSpace(u"Work", "Default", "", "");
    adapter_ = CreateAdapter(nullptr, work_);
    RunUntilIdle();
  }
  void TearDown() override {
    // Teardown runs from the outside in. The pipes go first and the loop runs, so the disconnects
    // are handled while the page still exists; the windows close next, while the library, profile
    // manager and local state they may use are still set. The browser process goes last, before
    // the base fixture.
    handler_.reset();
    page_receiver_.reset();
    factory_.reset();
    RunUntilIdle();
    CloseAllWindows();
    RunUntilIdle();
    LibraryModel::SetForTesting(nullptr);
    content::WebUIConfigMap::GetInstance().ClearForTesting();
    TestingBrowserProcess::GetGlobal()->SetProfileManager(nullptr);
    TestingBrowserProcess::GetGlobal()->SetLocalState(nullptr);
    TestingBrowserProcess::DeleteInstance();
    ShellWindowTestBase::TearDown();
  }

  // Opens the page and binds a handler to it.
  DeveloperUI* OpenPage() {
    tab_ = AddTab(adapter_, GURL("halvex://developer/"), work_);
    RunUntilIdle();
    content::RenderFrameHost* frame = tab_->GetPrimaryMainFrame();
    // Comparing the type's address makes the static_cast below valid. A null return tells the test
    // that the address opened some other page or none.
    if (!frame->GetWebUI() || frame->GetWebUI()->GetController()->GetType() !=
                                  &DeveloperUI::kWebUIControllerType_) {
      return nullptr;
    }
    auto* controller =
        static_cast<DeveloperUI*>(frame->GetWebUI()->GetController());
    content::TestPageDriver driver(frame);
    factory_ = driver.BindInterface<mojom::PageHandlerFactory>();
    // The factory call is only queued here; page_handler() is set once the loop has run.
    factory_->CreatePageHandler(page_receiver_.BindNewPipeAndPassRemote(),
                                handler_.BindNewPipeAndPassReceiver());
    RunUntilIdle();
    return driver.bound() ? controller : nullptr;
  }

  // The browser process keeps a plain pointer to this, so TearDown clears it there before the
  // member is destroyed.
  TestingPrefServiceSimple local_state_;
  std::string work_;
  ShellBrowserWindow* adapter_ = nullptr;
  content::WebContents* tab_ = nullptr;
  RecordingPage page_;
  // Declared after page_, which it points to, so it is destroyed first.
  mojo::Receiver<mojom::Page> page_receiver_{&page_};
  mojo::Remote<mojom::PageHandlerFactory> factory_;
  mojo::Remote<mojom::PageHandler> handler_;
};

TEST_F(DeveloperPageEndToEndTest, ServesItsFilesWithExtensionIcons) {
  DeveloperUI* controller = OpenPage();
  ASSERT_TRUE(controller);
  ASSERT_TRUE(controller->page_handler());
  content::WebUIDataSource* source =
      content::WebUIDataSource::Get(profile(), "developer");
  ASSERT_TRUE(source);
  // The default resource is index.html, with the same number as in the table below.
  EXPECT_EQ(58471, source->default_resource());
  const std::pair<const char*, int> kFiles[] = {
      {"index.css", 58470},
      {"index.html", 58471},
      {"index.js", 58472},
      {"developer_bindings.js", 58473},
      {"developer.mojom-webui.js", 58474},
  };
  for (const auto& [path, id] : kFiles) {
    EXPECT_EQ(source->GetResourceId(path), id) << path;
  }
  // The empty path, an unknown path and one with a query all get the index document, not an error.
  for (const char* path : {"", "no/such/page", "sites?x=1"}) {
    std::optional<content::WebUIDataResponse> response =
        content::WebUIDataSource::ServeRequest(
            profile(), GURL(std::string("chrome://developer/") + path));
    ASSERT_TRUE(response) << path;
    EXPECT_EQ(ui::ResourceBundle::GetRawDataResource(58471), response->data);
  }
  EXPECT_NE(source->GetContentSecurityPolicy().find(
                "img-src chrome://extension-icon chrome://resources 'self' "
                "data:;"),
            std::string::npos);
  // Present because the controller's constructor registers the icon source for this profile.
  EXPECT_TRUE(content::WebUIDataSource::Get(profile(), "extension-icon"));

  // A second handler replaces the first.
  DeveloperPageHandler* first = controller->page_handler();
  mojo::Remote<mojom::PageHandler> second;
  RecordingPage second_page;
  mojo::Receiver<mojom::Page> second_receiver(&second_page);
  factory_->CreatePageHandler(second_receiver.BindNewPipeAndPassRemote(),
                              second.BindNewPipeAndPassReceiver());
  RunUntilIdle();
  // The new handler is built while the old one is still alive, so the two addresses must differ.
  // By now first points to a destroyed object and may only be compared.
  EXPECT_NE(controller->page_handler(), first);
  // Destroying the first handler closed its end of the pipe, which handler_ notices once the loop
  // has run.
  EXPECT_FALSE(handler_.is_connected());
}

TEST_F(DeveloperPageEndToEndTest, LoadUnpackedListsTheChosenExtension) {
  ui::ScopedSelectFileDialogScript script;
  ::extensions::TestExtensionDir dir;
  dir.WriteManifest(R"({"manifest_version": 3, "version": "0.3",
                        "name": "Local tool"})");
  // The choice is scripted before the page asks, as no real dialog can be answered in a test.
  script.ChooseNext(dir.path());
  DeveloperUI* controller = OpenPage();
  ASSERT_TRUE(controller);
  handler_->SetDeveloperMode(true);
  RunUntilIdle();
  // Drops the pushes caused by opening the page and switching developer mode, so whatever is found
  // below came from the load.
  page_.pushes.clear();
  handler_->LoadUnpacked();
  RunUntilIdle();
  ASSERT_EQ(script.dialogs().size(), 1u);
  EXPECT_EQ(script.last()->type(),
            ui::SelectFileDialog::SELECT_EXISTING_FOLDER);
  ASSERT_FALSE(page_.pushes.empty());
  const mojom::SnapshotPtr& pushed = page_.pushes.back();
  ASSERT_EQ(pushed->developer_extensions.size(), 1u);
  EXPECT_EQ(pushed->developer_extensions[0]->name, "Local tool");
  EXPECT_EQ(pushed->developer_extensions[0]->version, "0.3");
  EXPECT_TRUE(pushed->developer_extensions[0]->enabled);
}

TEST_F(DeveloperPageEndToEndTest, OpenSitePageOpensTheSitesPageInANewTab) {
  ASSERT_TRUE(OpenPage());
  // The browser is found through the page's own tab, so the count below is that of the strip where
  // the new tab is expected.
  Browser* browser = chrome::FindBrowserWithTab(tab_);
  ASSERT_TRUE(browser);
  const int tabs = browser->tab_strip_model()->count();
  handler_->OpenSitePage("localhost");
  RunUntilIdle();
  ASSERT_EQ(browser->tab_strip_model()->count(), tabs + 1);
  content::WebContents* opened =
      browser->tab_strip_model()->GetActiveWebContents();
  // The new tab must be the active one, not merely added behind the developer page.
  ASSERT_NE(opened, tab_);
  const GURL url = opened->GetVisibleURL();
  EXPECT_EQ(url.scheme(), "halvex");
  EXPECT_EQ(url.host(), "sites");
  EXPECT_EQ(url.path(), "/site/localhost");
}

}  // namespace
}  // namespace halvex

/*
 * Runs the settings page in a real shell window and checks what reaches it over its pipes. The
 * fixture registers the web UI configs and sets up the library, device and window objects; the
 * test opens the page, binds the factory through the frame, and has it make a handler that pushes
 * to PushedSections. Later steps change one thing, let the tasks run, and compare the names taken
 * since the step before. The last part asks the data source for resources directly, without the
 * pipes.
 */
#include "halvex/browser/ui/webui/settings/settings_ui.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/test/test_future.h"
#include "chrome/browser/ui/webui/chrome_web_ui_configs.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_controller.h"
#include "content/public/browser/web_ui_data_source.h"
#include "content/public/browser/webui_config_map.h"
#include "content/public/test/test_page_driver.h"
#include "gtest/gtest.h"
#include "halvex/browser/library/device_tabs.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "ui/base/resource/resource_bundle.h"
#include "url/gurl.h"

namespace halvex {
namespace {

namespace mojom = settings::mojom;

// The sections pushed, by name, with the last General and spaces.
class PushedSections : public mojom::Page {
 public:
  // Empties the list of names but leaves general and spaces, so the last pushed values can still
  // be read after a Take().
  std::vector<std::string> Take() { return std::exchange(events_, {}); }
  mojom::GeneralPtr general;
  std::vector<mojom::SpacePtr> spaces;

  void OnGeneralChanged(mojom::GeneralPtr pushed) override {
    events_.push_back("general");
    general = std::move(pushed);
  }
  void OnAdvancedChanged(mojom::AdvancedPtr) override {
    events_.push_back("advanced");
  }
  void OnAccessibilityChanged(mojom::AccessibilityPtr) override {
    events_.push_back("accessibility");
  }
  void OnSiteSearchesChanged(std::vector<mojom::SiteSearchPtr>) override {
    events_.push_back("site_searches");
  }
  void OnSpacesChanged(std::vector<mojom::SpacePtr> pushed,
                       std::vector<mojom::ProfileChoicePtr>) override {
    events_.push_back("spaces");
    spaces = std::move(pushed);
  }
  void OnTranslateChanged(mojom::TranslatePtr) override {
    events_.push_back("translate");
  }
  void OnSyncFolderHasLibrary(const std::string&) override {}
  void OnSyncFolderFailed(const std::string&, int32_t) override {}
  void OnSyncFolderQuestion(const std::string&, int32_t) override {}

 private:
  std::vector<std::string> events_;
};

int OpenTabsOf(const std::vector<mojom::SpacePtr>& spaces,
               const std::string& id) {
  for (const mojom::SpacePtr& space : spaces) {
    if (space->id == id) {
      return space->open_tabs;
    }
  }
  // Tells a space missing from the list apart from one with 0 open tabs.
  return -1;
}

// A real shell window opens halvex://settings; the page binds its factory
// through the frame's binders as its script would, and real library,
// device and tab changes push their sections.
class SettingsPageEndToEndTest : public ShellWindowTestBase {
 protected:
  void SetUp() override {
    ShellWindowTestBase::SetUp();
    // The map is one object for the whole process, so it is emptied before registering here and
    // again in TearDown().
    content::WebUIConfigMap::GetInstance().ClearForTesting();
    RegisterChromeWebUIConfigs();
    LibraryModel::SetForTesting(&library());
    device_tabs_ = DeviceTabs::CreateForTesting(&library());
    neighbours_->set_device_tabs(device_tabs_.get());
    work_ = library().CreateSpace(u"Work", "Default", "", "");
    adapter_ = CreateAdapter(nullptr, work_);
    RunUntilIdle();
  }
  void TearDown() override {
    // The pipes close first, while the window and tab they lead to still exist, and the loop runs
    // so that the disconnects are handled before the windows close.
    handler_.reset();
    page_receiver_.reset();
    factory_.reset();
    RunUntilIdle();
    CloseAllWindows();
    RunUntilIdle();
    // neighbours_ was given a raw pointer, so it is cleared before the object it points to is
    // destroyed.
    neighbours_->set_device_tabs(nullptr);
    device_tabs_.reset();
    LibraryModel::SetForTesting(nullptr);
    content::WebUIConfigMap::GetInstance().ClearForTesting();
    ShellWindowTestBase::TearDown();
  }

  std::unique_ptr<DeviceTabs> device_tabs_;
  std::string work_;
  ShellBrowserWindow* adapter_ = nullptr;
  PushedSections page_;
  // Declared after page_, to which it holds a pointer, so it is destroyed first.
  mojo::Receiver<mojom::Page> page_receiver_{&page_};
  mojo::Remote<mojom::PageHandlerFactory> factory_;
  mojo::Remote<mojom::PageHandler> handler_;
};

TEST_F(SettingsPageEndToEndTest, RealChangesPushTheirSections) {
  content::WebContents* tab =
      AddTab(adapter_, GURL("halvex://settings/"), work_);
  RunUntilIdle();
  content::RenderFrameHost* frame = tab->GetPrimaryMainFrame();
  ASSERT_TRUE(frame->GetWebUI());
  // static_cast checks nothing at run time, so the type is compared first.
  ASSERT_EQ(&SettingsUI::kWebUIControllerType_,
            frame->GetWebUI()->GetController()->GetType());
  auto* controller =
      static_cast<SettingsUI*>(frame->GetWebUI()->GetController());

  content::TestPageDriver driver(frame);
  factory_ = driver.BindInterface<mojom::PageHandlerFactory>();
  factory_->CreatePageHandler(page_receiver_.BindNewPipeAndPassRemote(),
                              handler_.BindNewPipeAndPassReceiver());
  // The factory call only queues a message; the handler exists once the loop has run.
  RunUntilIdle();
  ASSERT_TRUE(driver.bound());
  ASSERT_TRUE(controller->page_handler());
  // Drops whatever was pushed while the page connected, so the lists below hold only what came
  // after.
  page_.Take();

  // The settings tab itself is the space's one open tab.
  base::test::TestFuture<std::vector<mojom::SpacePtr>,
                         std::vector<mojom::ProfileChoicePtr>>
      spaces;
  handler_->GetSpaces(spaces.GetCallback());
  EXPECT_EQ(1, OpenTabsOf(std::get<0>(spaces.Get()), work_));

  library().AddEntry(work_, u"a", GURL("https://a.test/"), "", -1);
  RunUntilIdle();
  EXPECT_EQ((std::vector<std::string>{"general", "spaces"}), page_.Take());

  // The name reaches the page in the general section alone; the exact list also proves that no
  // spaces push comes with it.
  device_tabs_->SetDeviceName(u"Studio");
  RunUntilIdle();
  EXPECT_EQ((std::vector<std::string>{"general"}), page_.Take());
  ASSERT_TRUE(page_.general);
  EXPECT_EQ("Studio", page_.general->sync->device_name);

  // A tab opened in the space: one spaces push once the check runs.
  AddTab(adapter_, GURL("https://b.test/"), work_);
  // Mock time: no spaces push by 399 ms, one at 399 + 1 = 400 ms. Only spaces is counted, so
  // pushes of other sections do not fail the test.
  task_environment().FastForwardBy(base::Milliseconds(399));
  std::vector<std::string> events = page_.Take();
  EXPECT_EQ(0, std::count(events.begin(), events.end(), "spaces"));
  task_environment().FastForwardBy(base::Milliseconds(1));
  events = page_.Take();
  EXPECT_EQ(1, std::count(events.begin(), events.end(), "spaces"));
  // The settings tab and b.test make 2.
  EXPECT_EQ(2, OpenTabsOf(page_.spaces, work_));

  // Any path of the page serves its markup, resource 58331.
  content::WebUIDataSource* source =
      content::WebUIDataSource::Get(profile(), "settings");
  ASSERT_TRUE(source);
  EXPECT_EQ(58331, source->default_resource());
  EXPECT_TRUE(source->has_request_filter());
  // The empty path, a file name, an unknown path and one with a query must all return the same
  // bytes.
  for (const char* path : {"", "index.html", "no/such/page", "sites?x=1"}) {
    std::optional<content::WebUIDataResponse> response =
        content::WebUIDataSource::ServeRequest(
            profile(), GURL(std::string("chrome://settings/") + path));
    ASSERT_TRUE(response) << path;
    EXPECT_EQ(ui::ResourceBundle::GetRawDataResource(58331), response->data)
        << path;
  }
  EXPECT_EQ(58332, source->GetResourceId("index.js"));
  EXPECT_EQ(58334, source->GetResourceId("settings.mojom-webui.js"));
}

}  // namespace
}  // namespace halvex

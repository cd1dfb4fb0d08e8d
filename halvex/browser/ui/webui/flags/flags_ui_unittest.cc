// The flags and components pages as the frame reaches them: the files
// their data sources serve, and their factories bound through the frame's
// binders, a second handler replacing the first.
#include "halvex/browser/ui/webui/flags/flags_ui.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "chrome/browser/prefs/browser_prefs.h"
#include "chrome/browser/ui/webui/chrome_web_ui_configs.h"
#include "chrome/test/base/testing_browser_process.h"
#include "chrome/test/base/testing_profile.h"
#include "components/component_updater/component_updater_service.h"
#include "components/prefs/test/testing_pref_service.h"
#include "content/browser/renderer_host/render_frame_host_impl.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_data_source.h"
#include "content/public/browser/webui_config_map.h"
#include "content/public/test/test_page_driver.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_one_window_state.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/ui/webui/components/components_ui.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace halvex {
namespace {

// Discards what the handler pushes. The factory needs a live Page remote, but the tests read
// results through GetSnapshot or the prefs. Because it keeps no state, one instance can stand
// behind two receivers, as the reload test does.
class IgnoringFlagsPage : public flags::mojom::Page {
 public:
  void OnChanged(flags::mojom::SnapshotPtr) override {}
};

// The components counterpart: pushes are dropped, and the list is asked for with GetComponents.
class IgnoringComponentsPage : public components::mojom::Page {
 public:
  void OnChanged(std::vector<components::mojom::ComponentPtr>) override {}
};

// Builds the process and profile state that both pages read, and loads them in frames over one
// WebContents. The members' order matters: they are destroyed from the last to the first, so
// task_environment_ outlives the objects that post to it.
class FlagsAndComponentsUITest : public testing::Test {
 protected:
  // The config map is one per process, so it is cleared before registering, or configs left by
  // another test would still be there. The prefs are registered before the process hands out
  // local_state_, since a handler reads them as soon as it is asked.
  FlagsAndComponentsUITest() : state_(true) {
    content::WebUIConfigMap::GetInstance().ClearForTesting();
    RegisterChromeWebUIConfigs();
    RegisterLocalState(local_state_.registry());
    process_->SetLocalState(&local_state_);
    auto updater =
        std::make_unique<component_updater::ComponentUpdateService>(nullptr);
    // The one component known to the updater; the components test expects exactly this entry back.
    updater->RegisterComponent({"aaa", "Alpha", base::Version("4.5")});
    process_->SetComponentUpdater(std::move(updater));
    test::ScopedUiLocale::UseOnCurrentProcess("en-US");
    contents_ = content::WebContents::Create(
        content::WebContents::CreateParams(&context_));
  }
  // Frames go before contents_, whose raw pointer they were given. The process's pointer to
  // local_state_ is cleared by hand because local_state_ is declared after process_ and so is
  // destroyed before it.
  ~FlagsAndComponentsUITest() override {
    frames_.clear();
    contents_.reset();
    process_->SetComponentUpdater(nullptr);
    process_->SetLocalState(nullptr);
    test::ScopedUiLocale::UseOnCurrentProcess("en-US");
    content::WebUIConfigMap::GetInstance().ClearForTesting();
    ResetFlagsLaunchValuesForTesting();
  }

  // The frame is owned by frames_, so the returned pointer holds until the fixture's destructor,
  // even after further loads: a growing vector moves the unique_ptrs, not the frames.
  content::RenderFrameHostImpl* Load(const std::string& host) {
    frames_.push_back(std::make_unique<content::RenderFrameHostImpl>(
        contents_.get(), GURL("chrome://" + host + "/"), true));
    return frames_.back().get();
  }

  // Compares the address of the controller's type tag before the static_cast, so a frame that
  // shows another page, or has no WebUI, gives null instead of a wrongly typed pointer.
  template <typename Controller>
  static Controller* Page(content::RenderFrameHost* frame) {
    content::WebUI* web_ui = frame->GetWebUI();
    return web_ui && web_ui->GetController()->GetType() ==
                         &Controller::kWebUIControllerType_
               ? static_cast<Controller*>(web_ui->GetController())
               : nullptr;
  }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  ScopedOneWindowState state_;
  ScopedTestingBrowserProcess process_;
  TestingPrefServiceSimple local_state_;
  TestingProfile context_;
  std::unique_ptr<content::WebContents> contents_;
  std::vector<std::unique_ptr<content::RenderFrameHostImpl>> frames_;
};

TEST_F(FlagsAndComponentsUITest, DataSourcesServeTheirFiveFiles) {
  for (const std::string& host :
       {std::string("flags"), std::string("components")}) {
    SCOPED_TRACE(host);
    ASSERT_TRUE(Load(host)->GetWebUI());
    content::WebUIDataSource* source =
        content::WebUIDataSource::Get(&context_, host);
    ASSERT_TRUE(source);
    // The order counts here: the ids are collected in it, and the checks below use ids[0] as the
    // base and ids[1] as index.html.
    const std::string files[] = {"index.css", "index.html", "index.js",
                                 host + "_bindings.js",
                                 host + ".mojom-webui.js"};
    std::vector<int> ids;
    for (const std::string& file : files) {
      const std::optional<int> id = source->GetResourceId(file);
      ASSERT_TRUE(id) << file;
      ids.push_back(*id);
      // An id alone shows that the path is registered; serving it as a request also shows that the
      // resource has content.
      std::optional<content::WebUIDataResponse> response =
          content::WebUIDataSource::ServeRequest(
              &context_, GURL("chrome://" + host + "/" + file));
      ASSERT_TRUE(response) << file;
      EXPECT_FALSE(response->data.empty()) << file;
    }
    // Consecutive, in this order.
    for (size_t i = 1; i < ids.size(); ++i) {
      // With a first id of n, the five files must be n, n+1, n+2, n+3 and n+4.
      EXPECT_EQ(ids[0] + static_cast<int>(i), ids[i]);
    }
    // Every other path is the page.
    EXPECT_EQ(ids[1], source->default_resource().value_or(-1));
    std::optional<content::WebUIDataResponse> other =
        content::WebUIDataSource::ServeRequest(
            &context_, GURL("chrome://" + host + "/some/deep/path?x#y"));
    ASSERT_TRUE(other);
    std::optional<content::WebUIDataResponse> page =
        content::WebUIDataSource::ServeRequest(
            &context_, GURL("chrome://" + host + "/index.html"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->data, other->data);
    EXPECT_EQ("text/html", other->mime_type);
  }
}

// Sets a flag through one handler, then replaces that handler and reads the flag through the next,
// so the value can only have travelled by the local state.
TEST_F(FlagsAndComponentsUITest, FlagsFactoryMakesHandlersOverTheLocalState) {
  content::RenderFrameHostImpl* frame = Load("flags");
  content::TestPageDriver driver(frame);
  auto factory = driver.BindInterface<flags::mojom::PageHandlerFactory>();
  IgnoringFlagsPage page;
  mojo::Receiver<flags::mojom::Page> first_page(&page);
  mojo::Remote<flags::mojom::PageHandler> first;
  factory->CreatePageHandler(first_page.BindNewPipeAndPassRemote(),
                             first.BindNewPipeAndPassReceiver());
  // This is a message on a pipe, not a direct call: the pref changes only once the loop below has
  // run.
  first->SetFlag("smooth-scrolling", "enabled");
  task_environment_.RunUntilIdle();
  EXPECT_EQ(1u,
            local_state_.GetList("browser.enabled_labs_experiments").size());
  FlagsPageHandler* first_handler = Page<FlagsUI>(frame)->page_handler();
  ASSERT_TRUE(first_handler);

  // A reload: the second handler replaces the first, whose pipe closes.
  mojo::Receiver<flags::mojom::Page> second_page(&page);
  mojo::Remote<flags::mojom::PageHandler> second;
  factory->CreatePageHandler(second_page.BindNewPipeAndPassRemote(),
                             second.BindNewPipeAndPassReceiver());
  task_environment_.RunUntilIdle();
  // CreatePageHandler destroys the previous handler after the swap, and its receiver goes with it;
  // the old remote notices when the loop runs.
  EXPECT_FALSE(first.is_connected());
  base::test::TestFuture<flags::mojom::SnapshotPtr> snapshot;
  second->GetSnapshot(snapshot.GetCallback());
  flags::mojom::SnapshotPtr taken = snapshot.Take();
  ASSERT_FALSE(taken->flags.empty());
  // The second handler never got a SetFlag call, so "enabled" comes from the stored entry that the
  // first one wrote.
  EXPECT_EQ("smooth-scrolling", taken->flags[0]->internal_name);
  EXPECT_EQ("enabled", taken->flags[0]->value);
}

// Follows the list from the updater registered in the constructor to the page: one component, with
// its id and version unchanged.
TEST_F(FlagsAndComponentsUITest, ComponentsFactoryUsesTheProcessUpdater) {
  content::RenderFrameHostImpl* frame = Load("components");
  ASSERT_TRUE(Page<ComponentsUI>(frame));
  content::TestPageDriver driver(frame);
  auto factory = driver.BindInterface<components::mojom::PageHandlerFactory>();
  IgnoringComponentsPage page;
  mojo::Receiver<components::mojom::Page> page_receiver(&page);
  mojo::Remote<components::mojom::PageHandler> handler;
  factory->CreatePageHandler(page_receiver.BindNewPipeAndPassRemote(),
                             handler.BindNewPipeAndPassReceiver());
  base::test::TestFuture<std::vector<components::mojom::ComponentPtr>> list;
  handler->GetComponents(list.GetCallback());
  std::vector<components::mojom::ComponentPtr> components = list.Take();
  ASSERT_EQ(1u, components.size());
  EXPECT_EQ("aaa", components[0]->id);
  EXPECT_EQ("4.5", components[0]->version);
}

}  // namespace
}  // namespace halvex

#include "halvex/browser/ui/webui/shell_webui_registration.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "chrome/browser/chrome_browser_interface_binders.h"
#include "chrome/browser/ui/webui/chrome_web_ui_configs.h"
#include "content/browser/renderer_host/render_frame_host_impl.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/webui_config_map.h"
#include "content/public/test/test_browser_context.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_one_window_state.h"
#include "halvex/browser/ui/webui/chrome_urls/chrome_urls_ui.h"
#include "halvex/browser/ui/webui/shell_page_ui.h"

namespace halvex {
namespace {

class ShellWebUIRegistrationTest : public testing::TestWithParam<bool> {
 protected:
  ShellWebUIRegistrationTest() : state_(GetParam()) {
    content::WebUIConfigMap::GetInstance().ClearForTesting();
    RegisterChromeWebUIConfigs();
    contents_ = content::WebContents::Create(
        content::WebContents::CreateParams(&context_));
  }
  ~ShellWebUIRegistrationTest() override {
    contents_.reset();
    content::WebUIConfigMap::GetInstance().ClearForTesting();
  }

  // The controller a frame that loads chrome://<host>/ gets.
  std::unique_ptr<content::RenderFrameHostImpl> LoadFrame(
      const std::string& host) {
    return std::make_unique<content::RenderFrameHostImpl>(
        contents_.get(), GURL("chrome://" + host + "/"), true);
  }

  static const ShellPageUI* ShellPage(content::RenderFrameHost* frame) {
    content::WebUI* web_ui = frame->GetWebUI();
    return web_ui ? web_ui->GetController()->GetAs<ShellPageUI>() : nullptr;
  }

  ScopedOneWindowState state_;
  content::TestBrowserContext context_;
  std::unique_ptr<content::WebContents> contents_;
};

TEST_P(ShellWebUIRegistrationTest, ConfigsReplacedOnlyWithTheFeatureOn) {
  const bool enabled = GetParam();
  for (std::string_view host : kAlwaysRegisteredPageHosts) {
    SCOPED_TRACE(host);
    auto frame = LoadFrame(std::string(host));
    ASSERT_TRUE(ShellPage(frame.get()));
    EXPECT_EQ(host, ShellPage(frame.get())->host());
  }
  for (std::string_view host : kReplacedPageHosts) {
    SCOPED_TRACE(host);
    auto frame = LoadFrame(std::string(host));
    ASSERT_TRUE(frame->GetWebUI());
    if (enabled && host == "chrome-urls") {
      EXPECT_TRUE(frame->GetWebUI()->GetController()->GetAs<ChromeUrlsUI>());
    } else if (enabled) {
      EXPECT_TRUE(ShellPage(frame.get()));
    } else {
      EXPECT_TRUE(frame->GetWebUI()->GetController()->GetAs<ChromePageUI>());
    }
  }
  // A page Halvex does not serve stays the platform's.
  auto gpu = LoadFrame("gpu");
  ASSERT_TRUE(gpu->GetWebUI());
  EXPECT_FALSE(ShellPage(gpu.get()));
}

TEST_P(ShellWebUIRegistrationTest, BindersAmongThePlatformsInOrder) {
  mojo::BinderMapWithContext<content::RenderFrameHost*> map;
  chrome::internal::PopulateChromeWebUIFrameBinders(&map, nullptr);
  const std::vector<std::string> names = map.GetInterfaceNames();
  const std::vector<std::string> kHalvex = {
      "halvex.lab.mojom.PageHandlerFactory",
      "halvex.settings.mojom.PageHandlerFactory",
      "halvex.welcome.mojom.PageHandlerFactory",
      "halvex.import_data.mojom.PageHandlerFactory",
      "halvex.sites.mojom.PageHandlerFactory",
      "halvex.credits.mojom.PageHandlerFactory",
      "halvex.flags.mojom.PageHandlerFactory",
      "halvex.components.mojom.PageHandlerFactory",
      "halvex.extensions.mojom.PageHandlerFactory",
      "halvex.developer.mojom.PageHandlerFactory",
      "halvex.footprints.mojom.PageHandlerFactory",
      "halvex.favorites.mojom.PageHandlerFactory",
      "halvex.version.mojom.PageHandlerFactory",
      "halvex.unsupported.mojom.PageHandlerFactory",
  };
  auto first = std::find(names.begin(), names.end(), kHalvex.front());
  ASSERT_NE(names.end(), first);
  // Most of the platform's come before, its last group after; Halvex's
  // fourteen in a row, in their order.
  EXPECT_GT(first - names.begin(), 0);
  ASSERT_LE(static_cast<size_t>(first - names.begin()) + kHalvex.size(),
            names.size() - 1);
  EXPECT_EQ(kHalvex, std::vector<std::string>(first, first + kHalvex.size()));
  EXPECT_EQ("color_change_listener.mojom.PageHandler",
            *(first + kHalvex.size()));
}

TEST_P(ShellWebUIRegistrationTest, BinderBindsOnlyInItsPagesFrames) {
  mojo::BinderMapWithContext<content::RenderFrameHost*> map;
  RegisterWebUIBinders(&map);
  const std::string kSettings = "halvex.settings.mojom.PageHandlerFactory";
  // Frames of other pages may not bind it.
  for (const char* host : {"lab", "sites", "gpu"}) {
    SCOPED_TRACE(host);
    auto frame = LoadFrame(host);
    EXPECT_TRUE(map.TryBind(frame.get(), {kSettings, 1}));
    const ShellPageUI* page = ShellPage(frame.get());
    if (page) {
      EXPECT_TRUE(page->bound_interfaces().empty());
    }
  }
  // The settings factory binds in settings frames (a Halvex page only with
  // the feature on) and in the welcome page's.
  auto settings = LoadFrame("settings");
  map.TryBind(settings.get(), {kSettings, 2});
  if (GetParam()) {
    EXPECT_EQ(std::vector<std::string>{kSettings},
              ShellPage(settings.get())->bound_interfaces());
    auto welcome = LoadFrame("welcome");
    map.TryBind(welcome.get(), {kSettings, 3});
    map.TryBind(welcome.get(), {"halvex.welcome.mojom.PageHandlerFactory", 4});
    map.TryBind(welcome.get(), {"halvex.lab.mojom.PageHandlerFactory", 5});
    EXPECT_EQ((std::vector<std::string>{
                  kSettings, "halvex.welcome.mojom.PageHandlerFactory"}),
              ShellPage(welcome.get())->bound_interfaces());
  } else {
    EXPECT_FALSE(ShellPage(settings.get()));
  }
  auto lab = LoadFrame("lab");
  map.TryBind(lab.get(), {"halvex.lab.mojom.PageHandlerFactory", 6});
  EXPECT_EQ(std::vector<std::string>{"halvex.lab.mojom.PageHandlerFactory"},
            ShellPage(lab.get())->bound_interfaces());
  // A frame without a WebUI binds nothing.
  content::RenderFrameHostImpl web_frame(contents_.get(),
                                         GURL("https://a.com/"), true);
  EXPECT_FALSE(web_frame.GetWebUI());
  EXPECT_TRUE(map.TryBind(&web_frame, {kSettings, 7}));
  EXPECT_FALSE(map.TryBind(&web_frame, {"unknown.Interface", 8}));
}

TEST_P(ShellWebUIRegistrationTest, FrameBindsThroughTheBrowserClient) {
  auto lab = LoadFrame("lab");
  EXPECT_TRUE(lab->BindInterface({"halvex.lab.mojom.PageHandlerFactory", 1}));
  EXPECT_FALSE(lab->BindInterface({"no.such.Interface", 2}));
  EXPECT_EQ(std::vector<std::string>{"halvex.lab.mojom.PageHandlerFactory"},
            ShellPage(lab.get())->bound_interfaces());
  content::RenderFrameHostImpl web_frame(contents_.get(),
                                         GURL("https://a.com/"), true);
  EXPECT_FALSE(
      web_frame.BindInterface({"halvex.lab.mojom.PageHandlerFactory", 3}));
}

INSTANTIATE_TEST_SUITE_P(FeatureOnAndOff,
                         ShellWebUIRegistrationTest,
                         testing::Bool());

}  // namespace
}  // namespace halvex

#include "content/public/browser/webui_config_map.h"

#include <memory>

#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_controller.h"
#include "gtest/gtest.h"

namespace content {
namespace {

class NamedController : public WebUIController {
 public:
  NamedController(WebUI* web_ui, int owner)
      : WebUIController(web_ui), owner(owner) {}
  const int owner;
};

class TestConfig : public WebUIConfig {
 public:
  TestConfig(const char* host, int owner, bool enabled = true)
      : WebUIConfig("chrome", host), owner_(owner), enabled_(enabled) {}
  bool IsWebUIEnabled(BrowserContext*) override { return enabled_; }
  std::unique_ptr<WebUIController> CreateWebUIController(
      WebUI* web_ui,
      const GURL& url) override {
    return std::make_unique<NamedController>(web_ui, owner_);
  }

 private:
  const int owner_;
  const bool enabled_;
};

TEST(WebUIConfigMapTest, AddFindReplaceAndRemoveByHost) {
  WebUIConfigMap map;
  map.AddWebUIConfig(std::make_unique<TestConfig>("settings", 1));
  map.AddWebUIConfig(std::make_unique<TestConfig>("off", 1, false));

  EXPECT_TRUE(map.GetConfig(nullptr, GURL("chrome://settings/x")));
  EXPECT_FALSE(map.GetConfig(nullptr, GURL("chrome://off/")));
  EXPECT_TRUE(map.GetConfigForHost("chrome", "off"));
  EXPECT_FALSE(map.GetConfig(nullptr, GURL("halvex://settings/")));
  EXPECT_FALSE(map.GetConfig(nullptr, GURL()));

  std::unique_ptr<WebUIConfig> old =
      map.ReplaceWebUIConfig(std::make_unique<TestConfig>("settings", 2));
  ASSERT_TRUE(old);
  EXPECT_EQ(2u, map.GetSizeForTesting());
  WebUI web_ui(nullptr);
  ASSERT_TRUE(map.CreateWebUIControllerForURL(&web_ui, nullptr,
                                              GURL("chrome://settings/")));
  EXPECT_EQ(2, web_ui.GetController()->GetAs<NamedController>()->owner);

  EXPECT_TRUE(map.RemoveConfig("chrome", "settings"));
  EXPECT_FALSE(map.RemoveConfig("chrome", "settings"));
  WebUI none(nullptr);
  EXPECT_FALSE(map.CreateWebUIControllerForURL(&none, nullptr,
                                               GURL("chrome://settings/")));
}

TEST(WebUIConfigMapDeathTest, AddingASecondConfigForAHostStops) {
  WebUIConfigMap map;
  map.AddWebUIConfig(std::make_unique<TestConfig>("settings", 1));
  EXPECT_DEATH(map.AddWebUIConfig(std::make_unique<TestConfig>("settings", 2)),
               "exists already");
}

}  // namespace
}  // namespace content

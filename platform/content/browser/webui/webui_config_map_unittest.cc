/*
 * Tests the config map, on local instances and on the process-wide one, and the scheme list of
 * WebUI. TestConfig puts its owner number on the NamedController it makes, which lets a test tell
 * which of two configs for the same host was used. InternalTestConfig has the base class that
 * IsInternalWebUI looks for.
 */
#include "content/public/browser/webui_config_map.h"

#include <memory>
#include <string>
#include <vector>

#include "content/public/browser/internal_webui_config.h"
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
  // The host off is registered but disabled: GetConfig hides it, GetConfigForHost still returns
  // it.
  EXPECT_TRUE(map.GetConfigForHost("chrome", "off"));
  EXPECT_FALSE(map.GetConfig(nullptr, GURL("halvex://settings/")));
  EXPECT_FALSE(map.GetConfig(nullptr, GURL()));

  std::unique_ptr<WebUIConfig> old =
      map.ReplaceWebUIConfig(std::make_unique<TestConfig>("settings", 2));
  ASSERT_TRUE(old);
  // Still two entries, settings and off: the replacement took over the old slot.
  EXPECT_EQ(2u, map.GetSizeForTesting());
  WebUI web_ui(nullptr);
  ASSERT_TRUE(map.CreateWebUIControllerForURL(&web_ui, nullptr,
                                              GURL("chrome://settings/")));
  // Owner 2 shows that the controller came from the replacement, not from the first config.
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
  // The statement runs in a child process, so the failed CHECK ends that one and not the test run.
  // The text is matched against the CHECK message in AddWebUIConfig.
  EXPECT_DEATH(map.AddWebUIConfig(std::make_unique<TestConfig>("settings", 2)),
               "exists already");
}

class InternalTestConfig : public InternalWebUIConfig {
 public:
  explicit InternalTestConfig(const char* host)
      : InternalWebUIConfig("chrome", host) {}
  // Disabled, so GetConfig would return null for it; IsInternalWebUI must still say true.
  bool IsWebUIEnabled(BrowserContext*) override { return false; }
  std::unique_ptr<WebUIController> CreateWebUIController(
      WebUI* web_ui,
      const GURL& url) override {
    return nullptr;
  }
};

// Only addresses whose registered config is an internal one count, whether
// it is on or not.
TEST(WebUIConfigMapTest, InternalPagesAreThoseOfInternalConfigs) {
  // IsInternalWebUI reads the process-wide map, so a local one would not be seen. It is cleared
  // before and after to keep entries from leaking between tests.
  WebUIConfigMap& map = WebUIConfigMap::GetInstance();
  map.ClearForTesting();
  map.AddWebUIConfig(std::make_unique<InternalTestConfig>("net-internals"));
  map.AddWebUIConfig(std::make_unique<TestConfig>("settings", 1));
  // In order: a host alone, the same with path and query, an ordinary config, a host with no
  // config, the right host under another scheme, and an empty, invalid URL.
  const struct {
    const char* url;
    bool internal;
  } kCases[] = {
      {"chrome://net-internals/", true},
      {"chrome://net-internals/events?x", true},
      {"chrome://settings/", false},
      {"chrome://gpu/", false},
      {"halvex://net-internals/", false},
      {"", false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.internal, IsInternalWebUI(GURL(c.url))) << c.url;
  }
  map.ClearForTesting();
}

TEST(WebUITest, RequestsItsOwnSchemeAndTheOnesAdded) {
  WebUI web_ui(nullptr);
  EXPECT_TRUE(web_ui.CanRequestScheme("chrome"));
  EXPECT_FALSE(web_ui.CanRequestScheme("halvex"));
  web_ui.AddRequestableScheme("halvex");
  // Added twice to check that the list at the end holds it once.
  web_ui.AddRequestableScheme("halvex");
  const struct {
    const char* scheme;
    bool allowed;
  } kCases[] = {
      {"chrome", true},
      {"halvex", true},
      {"https", false},
      {"", false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.allowed, web_ui.CanRequestScheme(c.scheme)) << c.scheme;
  }
  // The scheme chrome is allowed without being listed here.
  EXPECT_EQ(std::vector<std::string>{"halvex"}, web_ui.GetRequestableSchemes());
}

}  // namespace
}  // namespace content

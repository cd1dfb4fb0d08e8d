/*
 * Tests the strings, symbol images and scheme grants that internal pages share. The string and
 * text tests call the functions directly on a local data source, while SpaceSymbolServeTest sends
 * whole addresses through a registered source, so the filter and the server run together.
 * DisplaySchemeRequestTest goes further and builds real page controllers from the registered
 * configs. Tests that change the locale, the accent color or the config map undo it, since that
 * state outlives a single test.
 */
#include "halvex/browser/ui/webui/shell_page_data_source.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chrome/browser/ui/webui/chrome_web_ui_configs.h"
#include "chrome/test/base/testing_profile.h"
#include "content/browser/renderer_host/render_frame_host_impl.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_data_source.h"
#include "content/public/browser/webui_config_map.h"
#include "content/public/test/test_browser_context.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_one_window_state.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/ui/mac/shell_page_helpers_mac.h"
#include "halvex/browser/ui/webui/chrome_urls/chrome_urls_ui.h"
#include "halvex/browser/ui/webui/shell_page_look.h"
#include "halvex/grit/halvex_resources.h"
#include "mac/appkit/ns_appearance.h"
#include "mac/image_io/cg_image.h"
#include "mac/test/window_png.h"

namespace halvex {
namespace {

// The keys, sorted.
std::vector<std::string> KeysOf(const base::Value::Dict& dict) {
  std::vector<std::string> keys;
  for (const auto [key, value] : dict) {
    keys.push_back(key);
  }
  // Sorting makes the comparison with a literal list independent of the dictionary's own order.
  std::sort(keys.begin(), keys.end());
  return keys;
}

// The zh-TW case shows that Traditional Chinese does not count as Chinese here: its language tag
// is "en".
TEST(SetupPageDataSourceTest, TheFourStringsInBothLanguages) {
  struct Case {
    const char* locale;
    const char* language;
  } cases[] = {{"en-US", "en"}, {"zh-CN", "zh-CN"}, {"zh-TW", "en"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    // The locale must be set before the source is filled, because the language string is fixed at
    // that moment.
    test::ScopedUiLocale locale(c.locale);
    content::WebUIDataSource source("version");
    SetupPageDataSource(&source);
    const base::Value::Dict& strings = source.GetLocalizedStrings();
    EXPECT_EQ(
        (std::vector<std::string>{"accent", "language", "platform", "symbols"}),
        KeysOf(strings));
    EXPECT_EQ("mac", *strings.FindString("platform"));
    EXPECT_EQ("native-symbols", *strings.FindString("symbols"));
    EXPECT_EQ(c.language, *strings.FindString("language"));
    // This ties the string to its source; the next check pins the value, so a change inside
    // GetAccentColorHex is noticed too.
    EXPECT_EQ(GetAccentColorHex(), *strings.FindString("accent"));
    EXPECT_EQ("#007aff", *strings.FindString("accent"));
  }
}

// A default-made NSColor stands for an accent that can't be turned into sRGB. The page then gets
// the CSS word "unset" in place of a hex color.
TEST(SetupPageDataSourceTest, AccentWithoutSRGBFormIsUnset) {
  NSColor::SetControlAccentColorForTesting(NSColor());
  content::WebUIDataSource source("version");
  SetupPageDataSource(&source);
  // The override is static and would reach later tests, so it is cleared as soon as the strings
  // are made.
  NSColor::SetControlAccentColorForTesting(std::nullopt);
  EXPECT_EQ("unset", *source.GetLocalizedStrings().FindString("accent"));
}

// The cases cover text that passes unchanged, including an embedded NUL, which needs the explicit
// length 3 to survive the literal. A lone lead byte (C3) gives one replacement character. The
// encoded surrogate ED A0 80 gives three, one for each byte. The literal with FF is split in two
// because "b" would otherwise be read as part of the hex escape.
TEST(ToValidUTF8Test, IllFormedSequencesBecomeReplacementCharacters) {
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"plain", "plain"},
      {"\xE4\xB8\xAD", "\xE4\xB8\xAD"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
      {"a\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b"},
      {"\xC3", "\xEF\xBF\xBD"},
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(c.out, ToValidUTF8(c.in));
  }
}

// The filter looks only at the prefix and the suffix. "rocket", an empty name and "../house" are
// therefore taken here, and it is left to ServeSpaceSymbol to refuse them. Case matters at both
// ends, and a leading slash is enough to miss the prefix.
TEST(SpaceSymbolRequestTest, WhichPathsTheFilterTakes) {
  struct Case {
    std::string path;
    bool taken;
  } cases[] = {
      {"space-symbol/house.png", true},
      {"space-symbol/rocket.png", true},
      {"space-symbol/.png", true},
      {"space-symbol/../house.png", true},
      {"space-symbol/house.png.png", true},
      {"space-symbol/house.PNG", false},
      {"Space-symbol/house.png", false},
      {"space-symbol/", false},
      {"space-symbol", false},
      {"space-symbol.png", false},
      {"/space-symbol/house.png", false},
      {"x/space-symbol/house.png", false},
      {"index.html", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(c.taken, IsSpaceSymbolRequest(c.path));
  }
}

// Runs requests through a registered data source. Its default file lets a test tell the two
// outcomes apart: a path the filter takes gives an image or fails, while a path it leaves alone
// gets HTML.
class SpaceSymbolServeTest : public testing::Test {
 protected:
  SpaceSymbolServeTest() {
    // The default file's bytes have to be available, or the fall-through case would have nothing
    // to answer with.
    EnsureShellResources();
    content::WebUIDataSource* source =
        content::WebUIDataSource::CreateAndAdd(&context_, "settings");
    source->AddResourcePath("index.html", IDR_HALVEX_CHROME_URLS_INDEX_HTML);
    source->SetDefaultResource(IDR_HALVEX_CHROME_URLS_INDEX_HTML);
    AddSpaceSymbolRequestFilter(source);
  }

  // The address is parsed as a GURL first, so dot segments are gone before the source sees the
  // path.
  std::optional<content::WebUIDataResponse> Serve(const std::string& path) {
    return content::WebUIDataSource::ServeRequest(
        &context_, GURL("chrome://settings/" + path));
  }

  content::TestBrowserContext context_;
};

// Each listed name must be drawable, so adding a name the renderer can't draw fails here. The
// image is decoded again to check its real size, then compared byte for byte with a direct
// rendering.
TEST_F(SpaceSymbolServeTest, EverySpaceSymbolIsA64PixelPng) {
  for (std::string_view name : kSpaceSymbols) {
    SCOPED_TRACE(name);
    auto response = Serve("space-symbol/" + std::string(name) + ".png");
    ASSERT_TRUE(response);
    EXPECT_EQ("image/png", response->mime_type);
    const std::vector<uint8_t> bytes(response->data.begin(),
                                     response->data.end());
    const std::unique_ptr<CGImageSource> source =
        CGImageSource::CreateWithData(response->data);
    ASSERT_TRUE(source);
    const std::shared_ptr<const CGImage> pixels = source->CreateImageAtIndex(0);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(64, pixels->width);
    EXPECT_EQ(64, pixels->height);
    EXPECT_EQ(RenderSpaceSymbolPng(std::string(name), 64), bytes);
    EXPECT_TRUE(mac::test::MaybeWritePng(
        bytes, "page-space-symbol-" + std::string(name)));
  }
  // "sun" is drawn as the system's "sun.max".
  auto sun = Serve("space-symbol/sun.png");
  ASSERT_TRUE(sun);
  const std::optional<std::vector<uint8_t>> sun_max =
      RenderSpaceSymbolPng("sun.max", 64);
  EXPECT_EQ(std::string(sun_max->begin(), sun_max->end()), sun->data);
}

// "sun.max" fails although the renderer itself can draw it: only the names in the list are
// accepted, not the system names behind them. "house.png.png" loses one suffix and leaves
// "house.png", which is not in the list either.
TEST_F(SpaceSymbolServeTest, NamesOutsideTheListFail) {
  for (const char* path :
       {"space-symbol/rocket.png", "space-symbol/.png",
        "space-symbol/house.png.png", "space-symbol/sun.max.png",
        "space-symbol/House.png", "space-symbol/house%2Epng.png"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(Serve(path));
  }
  // Not the filter's: the data source answers with its default file. A
  // "../" is resolved by the address before the path reaches the source.
  for (const char* path :
       {"space-symbol/house.PNG", "space-symbol/../house.png"}) {
    SCOPED_TRACE(path);
    auto other = Serve(path);
    ASSERT_TRUE(other);
    EXPECT_EQ("text/html", other->mime_type);
  }
}

// Calls the server without the filter in front, so "index.html" shows that it checks the path's
// shape again by itself.
TEST(ServeSpaceSymbolTest, RepliesOnceWithBytesOrNothing) {
  struct Case {
    const char* path;
    bool bytes;
  } cases[] = {
      {"space-symbol/house.png", true},
      {"space-symbol/flag.png", true},
      {"space-symbol/rocket.png", false},
      {"space-symbol/.png", false},
      {"index.html", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Counting the calls catches both a reply that never comes and a second one; the answer alone
    // would not tell them apart.
    int replies = 0;
    std::optional<std::string> answer;
    ServeSpaceSymbol(c.path,
                     base::BindOnce(
                         [](int* replies, std::optional<std::string>* out,
                            std::optional<std::string> data) {
                           ++*replies;
                           *out = std::move(data);
                         },
                         &replies, &answer));
    EXPECT_EQ(1, replies);
    EXPECT_EQ(c.bytes, answer.has_value());
  }
}

// Creates pages through the config map, with the feature on. The map is a process-wide singleton,
// so it is emptied before registration and again at the end.
class DisplaySchemeRequestTest : public testing::Test {
 protected:
  DisplaySchemeRequestTest() : state_(true) {
    content::WebUIConfigMap::GetInstance().ClearForTesting();
    RegisterChromeWebUIConfigs();
    contents_ = content::WebContents::Create(
        content::WebContents::CreateParams(&context_));
  }
  ~DisplaySchemeRequestTest() override {
    // The contents go before the configs are cleared, and also before the context they were
    // created with.
    contents_.reset();
    content::WebUIConfigMap::GetInstance().ClearForTesting();
  }

  // Declared first, so the feature is on before the profile and the contents are made and stays on
  // until both are gone.
  ScopedOneWindowState state_;
  // A profile: the favorites page serves its site icons from it.
  TestingProfile context_;
  std::unique_ptr<content::WebContents> contents_;
};

// The grant is made page by page: favorites and import don't get it. "chrome" is requestable from
// each page listed and "https" from none, so the extra scheme widens nothing else.
TEST_F(DisplaySchemeRequestTest, WhichPagesMayRequestHalvexAddresses) {
  struct Case {
    const char* host;
    bool granted;
  } cases[] = {
      {"chrome-urls", true}, {"settings", true}, {"version", true},
      {"favorites", false},  {"import", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    content::RenderFrameHostImpl frame(
        contents_.get(), GURL(std::string("chrome://") + c.host + "/"), true);
    ASSERT_TRUE(frame.GetWebUI());
    EXPECT_EQ(c.granted, frame.GetWebUI()->CanRequestScheme("halvex"));
    EXPECT_TRUE(frame.GetWebUI()->CanRequestScheme("chrome"));
    EXPECT_FALSE(frame.GetWebUI()->CanRequestScheme("https"));
  }
}

TEST_F(DisplaySchemeRequestTest, ChromeUrlsPageServesItsFiles) {
  content::RenderFrameHostImpl frame(contents_.get(),
                                     GURL("chrome://chrome-urls/"), true);
  ASSERT_TRUE(frame.GetWebUI());
  // A page of another type at this address would also have a WebUI; the typed lookup proves that
  // Halvex's controller was chosen.
  ASSERT_TRUE(frame.GetWebUI()->GetController()->GetAs<ChromeUrlsUI>());
  content::WebUIDataSource* source =
      content::WebUIDataSource::Get(&context_, "chrome-urls");
  ASSERT_TRUE(source);
  EXPECT_EQ(IDR_HALVEX_CHROME_URLS_INDEX_HTML, source->default_resource());
  EXPECT_EQ(IDR_HALVEX_CHROME_URLS_INDEX_CSS,
            source->GetResourceId("index.css"));
  EXPECT_EQ(IDR_HALVEX_CHROME_URLS_INDEX_JS, source->GetResourceId("index.js"));
  // Together with the three IDs above, the count shows that no further file is registered.
  // strings.js is generated and does not count.
  EXPECT_EQ(3u, source->resource_count());
  EXPECT_EQ(
      (std::vector<std::string>{"accent", "language", "platform", "symbols"}),
      KeysOf(source->GetLocalizedStrings()));
  auto strings = content::WebUIDataSource::ServeRequest(
      &context_, GURL("chrome://chrome-urls/strings.js"));
  ASSERT_TRUE(strings);
  // The quotes make the match a whole string value in the generated script.
  EXPECT_NE(std::string::npos, strings->data.find("\"native-symbols\""));
}

// The config is made directly, without the map. Scheme and host hold in both states, and only
// IsWebUIEnabled follows the feature; it is asked here with a null browser context.
TEST(ChromeUrlsUIConfigTest, OnOnlyWithTheFeature) {
  for (bool enabled : {false, true}) {
    ScopedOneWindowState state(enabled);
    ChromeUrlsUIConfig config;
    EXPECT_EQ("chrome", config.scheme());
    EXPECT_EQ("chrome-urls", config.host());
    EXPECT_EQ(enabled, config.IsWebUIEnabled(nullptr));
  }
}

}  // namespace
}  // namespace halvex

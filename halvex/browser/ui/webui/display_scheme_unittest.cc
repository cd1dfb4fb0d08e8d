/*
 * Checks the display scheme handlers through whole passes, through direct calls, and by their
 * place in the platform's handler chain. The rows of LoadCases go through CreateNavigationEntry,
 * which runs the forward pass to get the loaded URL and the reverse pass to get the shown one,
 * with the feature on and with it off. A second test loads each shown address again and expects
 * the same page. The direct tests cover the one-time pass, the choice of unsupported hosts and the
 * reverse handler. The pass is kept outside the tests, so a test that stores one also empties it.
 */
#include "halvex/browser/ui/webui/display_scheme.h"

#include <string>
#include <utility>
#include <vector>

#include "chrome/browser/browser_about_handler.h"
#include "chrome/browser/chrome_content_browser_client.h"
#include "chrome/browser/ui/webui/chrome_web_ui_configs.h"
#include "content/browser/browser_url_handler_impl.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/webui_config_map.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_one_window_state.h"

namespace halvex {
namespace {

// The platform's configs and Halvex's, registered in the given feature
// state as at start-up.
class DisplaySchemeTest : public testing::TestWithParam<bool> {
 protected:
  // The state member is built before the constructor's body runs, so the configs are registered
  // with the feature already in the state under test.
  DisplaySchemeTest() : state_(GetParam()) {
    content::WebUIConfigMap::GetInstance().ClearForTesting();
    RegisterChromeWebUIConfigs();
  }
  ~DisplaySchemeTest() override {
    // The body of the destructor runs before the members are destroyed, so the map is emptied
    // while the feature state still holds.
    content::WebUIConfigMap::GetInstance().ClearForTesting();
  }

  bool enabled() const { return GetParam(); }

  ScopedOneWindowState state_;
};

struct LoadCase {
  std::string typed;
  // What loads and what is shown, with the feature on and off.
  std::string loaded_on;
  std::string shown_on;
  std::string loaded_off;
  std::string shown_off;
};

std::vector<LoadCase> LoadCases() {
  const std::string kGpuPage =
      "chrome://unsupported/?address=halvex%3A%2F%2Fgpu%2F";
  const std::string kSelfWrapping =
      "chrome://unsupported/"
      "?address=halvex%3A%2F%2Funsupported%2F%3Faddress%3Dhalvex%253A%252F%"
      "252Fgpu%252F";
  // Drops the six letters of "chrome" and puts the display scheme in front of the rest, which
  // stays the same to the last escape.
  const std::string kSelfWrappingShown = "halvex" + kSelfWrapping.substr(6);
  return {
      {"halvex://settings", "chrome://settings/", "halvex://settings/",
       "halvex://settings/", "halvex://settings/"},
      {"HALVEX://Settings", "chrome://settings/", "halvex://settings/",
       "halvex://settings/", "halvex://settings/"},
      {"chrome://settings", "chrome://settings/", "halvex://settings/",
       "chrome://settings/", "chrome://settings/"},
      {"about:version", "chrome://version/", "halvex://version/",
       "chrome://version/", "chrome://version/"},
      {"chrome://about", "chrome://chrome-urls/", "halvex://chrome-urls/",
       "chrome://chrome-urls/", "chrome://chrome-urls/"},
      // A platform page Halvex does not serve.
      {"chrome://gpu", kGpuPage, "halvex://gpu/", "chrome://gpu/",
       "chrome://gpu/"},
      {"halvex://gpu", kGpuPage, "halvex://gpu/", "halvex://gpu/",
       "halvex://gpu/"},
      // Aliases of a page Halvex does not serve go the same way.
      {"about:gpu", kGpuPage, "halvex://gpu/", "chrome://gpu/",
       "chrome://gpu/"},
      {"chrome://sync",
       "chrome://unsupported/?address=halvex%3A%2F%2Fsync-internals%2F",
       "halvex://sync-internals/", "chrome://sync-internals/",
       "chrome://sync-internals/"},
      // The unsupported page's address of itself is shown as itself.
      {kSelfWrapping, kSelfWrapping, kSelfWrappingShown, kSelfWrapping,
       kSelfWrapping},
      // A hand-made unsupported address is shown as itself, not as the
      // address it carries, whose page would be another.
      {"chrome://unsupported/?address=halvex://gpu/",
       "chrome://unsupported/?address=halvex://gpu/",
       "halvex://unsupported/?address=halvex://gpu/",
       "chrome://unsupported/?address=halvex://gpu/",
       "chrome://unsupported/?address=halvex://gpu/"},
      {"chrome://unsupported/?address=halvex%3A%2F%2Fnot-a-page%2F",
       "chrome://unsupported/?address=halvex%3A%2F%2Fnot-a-page%2F",
       "halvex://unsupported/?address=halvex%3A%2F%2Fnot-a-page%2F",
       "chrome://unsupported/?address=halvex%3A%2F%2Fnot-a-page%2F",
       "chrome://unsupported/?address=halvex%3A%2F%2Fnot-a-page%2F"},
      // The browser's own window parts drawn as pages are never redirected.
      {"chrome://tab-search.top-chrome", "chrome://tab-search.top-chrome/",
       "halvex://tab-search.top-chrome/", "chrome://tab-search.top-chrome/",
       "chrome://tab-search.top-chrome/"},
      {"halvex://settings/%00", "chrome://settings/%00",
       "halvex://settings/%00", "halvex://settings/%00",
       "halvex://settings/%00"},
      // View-source addresses.
      {"view-source:", "about:blank", "about:blank", "about:blank",
       "about:blank"},
      {"view-source:view-source:halvex://version", "about:blank", "about:blank",
       "about:blank", "about:blank"},
      {"view-source:javascript:alert(1)", "about:blank", "about:blank",
       "about:blank", "about:blank"},
      {"view-source:halvex://version", "chrome://version/",
       "view-source:halvex://version/", "about:blank", "about:blank"},
      {"view-source:halvex://settings/#", "chrome://settings/#",
       "view-source:halvex://settings/#", "about:blank", "about:blank"},
      {"view-source:halvex://settings/#top", "chrome://settings/#top",
       "view-source:halvex://settings/#top", "about:blank", "about:blank"},
      {"view-source:chrome://settings/#top", "chrome://settings/#top",
       "view-source:halvex://settings/#top", "chrome://settings/",
       "view-source:chrome://settings/"},
      {"view-source:https://a.com/x#y", "https://a.com/x#y",
       "view-source:https://a.com/x#y", "https://a.com/x",
       "view-source:https://a.com/x"},
      // Web addresses pass untouched.
      {"https://a.com/", "https://a.com/", "https://a.com/", "https://a.com/",
       "https://a.com/"},
  };
}

TEST_P(DisplaySchemeTest, ForwardThenReversePass) {
  for (const LoadCase& c : LoadCases()) {
    SCOPED_TRACE(c.typed);
    std::unique_ptr<content::NavigationEntry> entry =
        content::NavigationController::CreateNavigationEntry(GURL(c.typed),
                                                             nullptr);
    // This accessor returns the text of a URL even when the parser calls it invalid, so such a row
    // is still compared by its characters.
    EXPECT_EQ(enabled() ? c.loaded_on : c.loaded_off,
              entry->GetURL().possibly_invalid_spec());
    EXPECT_EQ(enabled() ? c.shown_on : c.shown_off,
              entry->GetVirtualURL().possibly_invalid_spec());
  }
}

TEST_P(DisplaySchemeTest, AddressesThatDoNotParseAreNotRewritten) {
  // 2 << 20 is 2,097,152, so the path alone is two mebibytes long.
  const std::string kLong = "halvex://settings/" + std::string(2 << 20, 'a');
  for (const std::string& text :
       {std::string("halvex:"), std::string("halvex://"), kLong}) {
    // Cut to 40 characters so that a failure with the long address doesn't flood the log.
    SCOPED_TRACE(text.substr(0, 40));
    GURL url(text);
    std::unique_ptr<content::NavigationEntry> entry =
        content::NavigationController::CreateNavigationEntry(url, nullptr);
    if (!url.is_valid()) {
      EXPECT_EQ(url, entry->GetURL());
      EXPECT_EQ(url, entry->GetVirtualURL());
    } else if (enabled()) {
      EXPECT_TRUE(entry->GetURL().SchemeIs("chrome"));
    }
  }
}

TEST_P(DisplaySchemeTest, ShownAddressLoadsTheSamePageAgain) {
  for (const LoadCase& c : LoadCases()) {
    SCOPED_TRACE(c.typed);
    auto first = content::NavigationController::CreateNavigationEntry(
        GURL(c.typed), nullptr);
    auto again = content::NavigationController::CreateNavigationEntry(
        first->GetVirtualURL(), nullptr);
    EXPECT_EQ(first->GetURL(), again->GetURL());
  }
}

// Runs the three parameterized tests twice, once with false and once with true.
INSTANTIATE_TEST_SUITE_P(FeatureOnAndOff, DisplaySchemeTest, testing::Bool());

TEST(DisplaySchemeChainTest, HandlersInThePlatformsOrder) {
  using content::BrowserURLHandlerImpl;
  using Pair = BrowserURLHandlerImpl::HandlerPair;
  using Client = ChromeContentBrowserClient;
  const std::vector<Pair> kExpected = {
      {&BrowserURLHandlerImpl::HandleDebugURL, nullptr},
      {&BrowserURLHandlerImpl::HandleViewSource,
       &BrowserURLHandlerImpl::ReverseViewSource},
      {&RewriteDisplaySchemeUrl, nullptr},
      {&Client::HandleNewTabPageLocationOverride, nullptr},
      {&WillHandleBrowserAboutURL, nullptr},
      {&Client::HandleNewTabURLRewrite, &Client::HandleNewTabURLReverseRewrite},
      {nullptr, &ReverseDisplaySchemeUrl},
      {&Client::HandleWebUI, &Client::HandleWebUIReverse},
  };
  BrowserURLHandlerImpl handler;
  // Compares function pointers pair by pair, so an added, missing or moved handler fails the test.
  EXPECT_EQ(kExpected, handler.url_handlers());
}

TEST(DisplaySchemeBypassTest, TheUnsupportedPageOpensItsAddressOnce) {
  ScopedOneWindowState state(true);
  const GURL gpu("chrome://gpu/");
  EXPECT_TRUE(ShouldRedirectToUnsupported(gpu));
  {
    // From here to the end of the block the pass holds exactly this address.
    ScopedUnsupportedPageBypass bypass(gpu);
    EXPECT_TRUE(IsUnsupportedPageBypassed(gpu));
    EXPECT_FALSE(IsUnsupportedPageBypassed(GURL("chrome://policy/")));
    EXPECT_FALSE(ShouldRedirectToUnsupported(gpu));
    // The pass frees one address only; another unsupported page is still redirected while it is
    // stored.
    EXPECT_TRUE(ShouldRedirectToUnsupported(GURL("chrome://policy/")));
    GURL url = gpu;
    // With the pass stored the rewriter leaves the URL alone, and it returns false here as it does
    // after a rewrite.
    EXPECT_FALSE(RewriteDisplaySchemeUrl(&url, nullptr));
    EXPECT_EQ(gpu, url);
  }
  EXPECT_FALSE(IsUnsupportedPageBypassed(gpu));
  // The same address outside the block is redirected again, since the scope's end emptied the
  // pass. The result of the call is not needed, as it is false either way.
  GURL url = gpu;
  RewriteDisplaySchemeUrl(&url, nullptr);
  EXPECT_EQ("chrome://unsupported/?address=halvex%3A%2F%2Fgpu%2F", url.spec());
}

TEST(DisplaySchemeUnsupportedTest, WhichInternalAddressesAreUnsupported) {
  const struct {
    const char* url;
    bool unsupported;
  } kCases[] = {
      {"chrome://gpu/", true},
      {"chrome://policy/x?y#z", true},
      {"chrome://settings/", false},
      {"chrome://unsupported/", false},
      // Hidden pages count as served.
      {"chrome://lab/", false},
      {"chrome://accessibility/", false},
      {"chrome://tab-search.top-chrome/", false},
      {"chrome://omnibox/", true},
      {"chrome://omnibox/aim-eligibility", true},
      // Not a page of the platform's.
      {"chrome://no-such-page/", false},
      {"halvex://gpu/", false},
      {"https://gpu/", false},
      {"chrome://", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(c.unsupported, IsUnsupportedChromeUrl(GURL(c.url)));
  }
  // The feature switch belongs to the redirect decision: the gpu page is unsupported in the table
  // above, yet nothing is redirected while the feature is off.
  ScopedOneWindowState off(false);
  EXPECT_FALSE(ShouldRedirectToUnsupported(GURL("chrome://gpu/")));
}

TEST(DisplaySchemeUnsupportedTest, TheUnsupportedHostsOfThePlatformList) {
  // The order is part of the expectation, and it is the platform list's and not alphabetical:
  // password-manager-internals comes before password-manager. A host that Halvex starts to serve,
  // or a change to the platform's list, has to be followed here.
  const std::vector<std::string> kExpected = {
      "actor-internals",
      "app-service-internals",
      "autofill-internals",
      "bluetooth-internals",
      "commerce-internals",
      "connectors-internals",
      "contextual-cueing-internals",
      "crashes",
      "critical-actions-internals",
      "cross-device-signin-qr-bubble",
      "device-log",
      "download-internals",
      "family-link-user-internals",
      "gcm-internals",
      "history-clusters-internals",
      "interstitials",
      "iwa-dev",
      "local-state",
      "management",
      "media-engagement",
      "metrics-internals",
      "net-export",
      "net-internals",
      "omnibox",
      "on-device-internals",
      "optimization-guide-internals",
      "password-manager-internals",
      "password-manager",
      "policy",
      "predictors",
      "prefs-internals",
      "profile-internals",
      "quota-internals",
      "signin-internals",
      "site-engagement",
      "skills",
      "subresource-filter-internals",
      "suggest-internals",
      "ntp-tiles-internals",
      "safe-browsing",
      "sync-internals",
      "terms",
      "translate-internals",
      "updater",
      "usb-internals",
      "user-actions",
      "web-app-internals",
      "blob-internals",
      "dino",
      "gpu",
      "histograms",
      "indexeddb-internals",
      "media-internals",
      "network-errors",
      "process-internals",
      "serviceworker-internals",
      "tracing",
      "ukm",
      "webrtc-internals",
      "apps",
      "help",
      "new-tab-page-third-party",
      "system",
      "whats-new",
      "discards",
      "app-settings",
      "extensions-internals",
      "webrtc-logs",
      "webnn-internals",
      "webui-browser",
  };
  EXPECT_EQ(kExpected, GetUnsupportedHosts());
  for (const std::string& host : GetUnsupportedHosts()) {
    SCOPED_TRACE(host);
    // Ties the list to the check used for single addresses: every host listed must also be turned
    // away when it comes as a URL.
    EXPECT_TRUE(IsUnsupportedChromeUrl(GURL("chrome://" + host + "/")));
  }
}

TEST(DisplaySchemeBypassTest, ThePassIsOneWholeAddress) {
  ScopedOneWindowState state(true);
  const GURL net("chrome://net-internals/");
  SetUnsupportedPageBypass(GURL("chrome://gpu/"));
  // The second call replaces the first, so there is one pass and not a growing set; the gpu
  // address loses its pass here.
  SetUnsupportedPageBypass(net);
  EXPECT_FALSE(IsUnsupportedPageBypassed(GURL("chrome://gpu/")));
  EXPECT_TRUE(IsUnsupportedPageBypassed(net));
  EXPECT_FALSE(ShouldRedirectToUnsupported(net));
  EXPECT_TRUE(ShouldRedirectToUnsupported(GURL("chrome://net-internals/dns")));
  ClearUnsupportedPageBypass();
  EXPECT_FALSE(IsUnsupportedPageBypassed(net));
  EXPECT_TRUE(ShouldRedirectToUnsupported(net));
  // Emptying a pass that is already empty changes nothing.
  ClearUnsupportedPageBypass();
  EXPECT_FALSE(IsUnsupportedPageBypassed(net));
}

TEST(DisplaySchemeReverserTest, OnlyChromeAddressesEndThePass) {
  ScopedOneWindowState state(true);
  for (const char* text : {"https://a.com/", "halvex://settings/",
                           "view-source:chrome://settings/", "about:blank"}) {
    SCOPED_TRACE(text);
    GURL url(text);
    EXPECT_FALSE(ReverseDisplaySchemeUrl(&url, nullptr));
    EXPECT_EQ(GURL(text), url);
  }
  GURL url("chrome://settings/a?b#c");
  // Only the scheme is exchanged; path, query and fragment come through as a?b#c.
  EXPECT_TRUE(ReverseDisplaySchemeUrl(&url, nullptr));
  EXPECT_EQ("halvex://settings/a?b#c", url.spec());
}

}  // namespace
}  // namespace halvex

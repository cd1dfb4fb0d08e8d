/*
 * Checks who provides the error page, with the feature on and off. Failed loads mostly go through
 * the browser client, which shows the order between the platform's own alternatives and this page;
 * some tests call BuildNetErrorPage or RenderInterstitialPage directly for finer cases.
 * Interstitials are told apart by the "halvex-error" marker in their HTML, net errors by the
 * "override_error_page" parameter. The interstitial override is shared by the whole process, so
 * the fixture clears it after each test.
 */
#include "halvex/browser/ui/webui/shell_error_pages.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "chrome/browser/chrome_browser_main.h"
#include "chrome/browser/chrome_content_browser_client.h"
#include "chrome/browser/web_applications/web_app_registrar.h"
#include "components/security_interstitials/content/security_interstitial_page.h"
#include "content/public/test/mock_navigation_handle.h"
#include "content/public/test/test_browser_context.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_one_window_state.h"
#include "net/base/net_errors.h"

namespace halvex {
namespace {

using security_interstitials::SecurityInterstitialPage;

// The parameter is the feature's state; tests compare results with enabled() instead of having a
// separate copy for each state.
class ShellErrorPagesTest : public testing::TestWithParam<bool> {
 protected:
  ShellErrorPagesTest() : state_(GetParam()) {}
  ~ShellErrorPagesTest() override {
    // Without this, an override installed by one test would still answer in the next.
    SecurityInterstitialPage::ClearPageOverrideForTesting();
  }

  bool enabled() const { return GetParam(); }

  // Whether the client's answer for a failed load of `url` is Halvex's.
  static bool IsHalvexPage(
      const content::AlternativeErrorPageOverrideInfo* info) {
    // A null answer, a missing entry and an entry that is not a boolean all count as not this
    // page.
    return info &&
           info->alternative_error_page_params.FindBool("override_error_page")
               .value_or(false);
  }

  // Declared first, so the feature's state is set before the context and client are built and
  // lasts until they are gone.
  ScopedOneWindowState state_;
  content::TestBrowserContext context_;
  ChromeContentBrowserClient client_;
};

TEST_P(ShellErrorPagesTest, HalvexPageWhereThePlatformHasNone) {
  content::MockNavigationHandle navigation(GURL("https://a.com/"), nullptr);
  auto info = client_.GetAlternativeErrorPageOverrideInfo(
      &navigation, &context_, net::ERR_NAME_NOT_RESOLVED);
  // For an ordinary address the client has no alternative of its own, so with the feature off the
  // answer is null and there is nothing more to check.
  ASSERT_EQ(enabled(), info != nullptr);
  if (!enabled()) {
    return;
  }
  EXPECT_TRUE(IsHalvexPage(info.get()));
  const base::Value::Dict& params = info->alternative_error_page_params;
  // The code is shown by its name, not its number.
  EXPECT_EQ("ERR_NAME_NOT_RESOLVED", *params.FindString("errorCode"));
  EXPECT_EQ("net", *params.FindString("domain"));
  for (const char* key : {"platform", "language", "accent"}) {
    EXPECT_TRUE(params.FindString(key)) << key;
  }
  EXPECT_NE(0, info->resource_id);

  // Subframes keep the platform's error page.
  navigation.set_is_in_primary_main_frame(false);
  // Same handle, address and error as before; only the frame flag differs, so the null answer
  // comes from that alone.
  EXPECT_FALSE(client_.GetAlternativeErrorPageOverrideInfo(
      &navigation, &context_, net::ERR_NAME_NOT_RESOLVED));
}

TEST_P(ShellErrorPagesTest, PlatformAlternativesComeFirst) {
  // The isolated-app page.
  content::MockNavigationHandle app(GURL("isolated-app://abc/"), nullptr);
  auto isolated = client_.GetAlternativeErrorPageOverrideInfo(&app, &context_,
                                                              net::ERR_FAILED);
  ASSERT_TRUE(isolated);
  // Holds in both feature states: the client's own page for an isolated app is chosen first.
  EXPECT_FALSE(IsHalvexPage(isolated.get()));

  // An installed web app's offline page, only for a lost connection.
  web_app::WebAppRegistrar::FromBrowserContext(&context_)->RegisterApp(
      "app", GURL("https://app.test/"));
  content::MockNavigationHandle in_app(GURL("https://app.test/x"), nullptr);
  // The address lies under the registered app's start address and the connection is lost, so the
  // app's offline page is given, marked with the app's id.
  auto offline = client_.GetAlternativeErrorPageOverrideInfo(
      &in_app, &context_, net::ERR_INTERNET_DISCONNECTED);
  ASSERT_TRUE(offline);
  EXPECT_EQ("app", *offline->alternative_error_page_params.FindString(
                       "web_app_offline"));
  // Same app and address, but a refused connection: the offline page does not apply, and the
  // feature's state decides.
  auto other_error = client_.GetAlternativeErrorPageOverrideInfo(
      &in_app, &context_, net::ERR_CONNECTION_REFUSED);
  EXPECT_EQ(enabled(), IsHalvexPage(other_error.get()));

  // The early override before everything.
  client_.SetEarlyErrorPageOverride(base::BindRepeating(
      [](content::NavigationHandle*, int32_t code)
          -> std::unique_ptr<content::AlternativeErrorPageOverrideInfo> {
        // Answers a single code and returns null for the rest, which lets the client go on to its
        // later choices.
        if (code != net::ERR_BLOCKED_BY_CLIENT) {
          return nullptr;
        }
        auto info =
            std::make_unique<content::AlternativeErrorPageOverrideInfo>();
        info->resource_id = 1;
        return info;
      }));
  content::MockNavigationHandle web(GURL("https://a.com/"), nullptr);
  // The override's made-up id 1 shows that its answer was used even with the feature on.
  // ERR_FAILED for the same handle then gets past the override.
  auto early = client_.GetAlternativeErrorPageOverrideInfo(
      &web, &context_, net::ERR_BLOCKED_BY_CLIENT);
  ASSERT_TRUE(early);
  EXPECT_EQ(1, early->resource_id);
  EXPECT_EQ(enabled(), IsHalvexPage(client_
                                        .GetAlternativeErrorPageOverrideInfo(
                                            &web, &context_, net::ERR_FAILED)
                                        .get()));
}

TEST_P(ShellErrorPagesTest, InterstitialPageByType) {
  // Installed in both states: with the feature off the override is called but returns nothing, and
  // the platform's page is rendered.
  InstallInterstitialOverride();
  for (const char* type : {"SSL", "SAFEBROWSING", "CAPTIVE_PORTAL"}) {
    SCOPED_TRACE(type);
    SecurityInterstitialPage page(GURL("https://bad.test/"), type);
    const std::string html = page.GetHTMLContents();
    const bool halvex = html.find("halvex-error") != std::string::npos;
    // "CAPTIVE_PORTAL" is not one of the accepted types, so it keeps the platform's page even with
    // the feature on.
    EXPECT_EQ(enabled() && std::string(type) != "CAPTIVE_PORTAL", halvex);
    // The host has to be in the HTML whichever page was rendered.
    EXPECT_NE(std::string::npos, html.find("bad.test"));
  }
}

// An extra part that renders an interstitial in its own pre-start step.
class RecordingParts : public ChromeBrowserMainExtraParts {
 public:
  // Writes into a vector it does not own, which has to outlive the browser parts holding this
  // object.
  explicit RecordingParts(std::vector<std::string>* html) : html_(html) {}
  void PreBrowserStart() override {
    html_->push_back(SecurityInterstitialPage(GURL("https://bad.test/"), "SSL")
                         .GetHTMLContents());
  }

 private:
  std::vector<std::string>* const html_;
};

// Uses the real start-up step instead of installing the override itself. If the override came
// after the extra parts, the page rendered by RecordingParts would lack the marker with the
// feature on.
TEST_P(ShellErrorPagesTest, OverrideInstalledBeforeTheExtraParts) {
  // Declared before the parts, so it is destroyed after the object that points to it.
  std::vector<std::string> html;
  ChromeBrowserMainParts parts;
  parts.AddParts(std::make_unique<RecordingParts>(&html));
  parts.PreBrowserStart();
  // Shows that the extra part ran exactly once, and guards the index on the next line.
  ASSERT_EQ(1u, html.size());
  EXPECT_EQ(enabled(), html[0].find("halvex-error") != std::string::npos);
}

TEST_P(ShellErrorPagesTest, BlockedByAnExtensionOnlyForItsCode) {
  // With the feature off BuildNetErrorPage returns null for each code, so there is no heading to
  // compare.
  if (!enabled()) {
    return;
  }
  content::MockNavigationHandle navigation(GURL("https://a.com/"), nullptr);
  for (int code : {net::ERR_BLOCKED_BY_CLIENT, net::ERR_FAILED,
                   net::ERR_NAME_NOT_RESOLVED}) {
    SCOPED_TRACE(code);
    auto info = BuildNetErrorPage(&navigation, &context_, code);
    ASSERT_TRUE(info);
    // The two sides must agree: the blocked code has to give this heading and the other two must
    // not. The text is English, so the check depends on the locale BuildNetErrorPage uses.
    EXPECT_EQ(code == net::ERR_BLOCKED_BY_CLIENT,
              *info->alternative_error_page_params.FindString("heading") ==
                  "This page has been blocked by an extension");
  }
}

TEST_P(ShellErrorPagesTest, InterstitialTitleAndLook) {
  // The type and tab title are optional so that a missing entry differs from an empty one. An
  // empty tab title gives an empty page title, while a missing one gives the request's host, which
  // is itself empty for a data address.
  struct Case {
    const char* label;
    std::optional<std::string> type;
    std::optional<std::string> tab_title;
    GURL request;
    // The title, or nothing for the platform's own page.
    std::optional<std::string> title;
  } cases[] = {
      {"SSL", "SSL", "Privacy error", GURL("https://bad.test/"),
       "Privacy error"},
      {"SSL, empty tab title", "SSL", "", GURL("https://bad.test/"), ""},
      {"no tab title", "SAFEBROWSING", std::nullopt, GURL("https://bad.test/x"),
       "bad.test"},
      {"no host", "SSL", std::nullopt, GURL("data:text/html,x"), ""},
      {"markup", "SSL", "<script>window.__x=1</script> \"q\" $i18n{type}",
       GURL("https://bad.test/"),
       "<script>window.__x=1</script> \"q\" $i18n{type}"},
      {"captive portal", "CAPTIVE_PORTAL", "t", GURL("https://a.test/"),
       std::nullopt},
      {"lookalike", "LOOKALIKE", "t", GURL("https://a.test/"), std::nullopt},
      {"no type", std::nullopt, "t", GURL("https://a.test/"), std::nullopt},
      {"lower case", "ssl", "t", GURL("https://a.test/"), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    base::Value::Dict data;
    if (c.type) {
      data.Set("type", *c.type);
    }
    if (c.tab_title) {
      data.Set("tabTitle", *c.tab_title);
    }
    // An older title is put in first, to show that it is replaced and not kept.
    data.Set("title", "earlier");
    // Null contents will do here, because RenderInterstitialPage does not use them.
    const std::optional<std::string> html =
        RenderInterstitialPage(nullptr, c.request, &data);
    ASSERT_EQ(enabled() && c.title.has_value(), html.has_value());
    // From here on, only cases where this page was rendered are checked.
    if (!html) {
      continue;
    }
    // The dictionary keeps the title as it was given, markup included; escaping happens only in
    // the HTML.
    EXPECT_EQ(*c.title, *data.FindString("title"));
    for (const char* key : {"platform", "language", "accent"}) {
      EXPECT_TRUE(data.FindString(key)) << key;
    }
    EXPECT_NE(std::string::npos, html->find("halvex-error"));
    // The title goes into the page escaped; no text of the data is markup.
    EXPECT_EQ(std::string::npos, html->find("<script>window.__x"));
    // Looks for the quotes and the template marker next to each other, as in the raw title, so a
    // title copied in unescaped would be found.
    EXPECT_EQ(std::string::npos, html->find("\"q\" $i18n"));
  }
}

// Runs each parameterized test twice, with false and with true.
INSTANTIATE_TEST_SUITE_P(FeatureOnAndOff, ShellErrorPagesTest, testing::Bool());

}  // namespace
}  // namespace halvex

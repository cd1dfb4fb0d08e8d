/*
 * Checks which schemes are display-isolated once the renderer client has started, and which
 * origins may then display which URLs. The scheme registry and the origin access list are reached
 * through static functions and outlive a single test. The fixture therefore resets the registry
 * and starts the client before each test, and clears both afterwards. The tests read the outcome
 * from the registry's list and from SecurityOrigin::CanDisplay.
 */
#include "chrome/renderer/chrome_content_renderer_client.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "third_party/blink/renderer/platform/weborigin/scheme_registry.h"
#include "third_party/blink/renderer/platform/weborigin/security_origin.h"
#include "third_party/blink/renderer/platform/weborigin/security_policy.h"

namespace {

class ChromeContentRendererClientTest : public testing::Test {
 protected:
  ChromeContentRendererClientTest() {
    blink::SchemeRegistry::ResetForTesting();
    // The client is a temporary that is gone after this line. What it registers stays in the
    // static registry, which is all the tests look at.
    ChromeContentRendererClient().RenderThreadStarted();
  }
  ~ChromeContentRendererClientTest() override {
    blink::SchemeRegistry::ResetForTesting();
    blink::SecurityPolicy::ClearOriginAccessListForTesting();
  }
};

// Vectors compare in order, so this fixes the position as well as the presence of "halvex": last,
// after "chrome-distiller".
TEST_F(ChromeContentRendererClientTest, DisplaySchemeIsolatedAfterDistiller) {
  EXPECT_EQ(
      (std::vector<std::string>{"chrome", "chrome-untrusted", "chrome-search",
                                "chrome-distiller", "halvex"}),
      blink::SchemeRegistry::GetDisplayIsolatedSchemes());
}

TEST_F(ChromeContentRendererClientTest, WhichOriginsMayDisplayWhat) {
  const char* const kUrls[] = {
      "chrome://settings/", "chrome-untrusted://x/",
      "https://b.com/",     "file:///tmp/a",
      "data:,hi",           "halvex://settings/",
  };
  const struct {
    const char* origin;  // Null: an opaque origin.
    // Whether it may display each of kUrls, in order.
    std::vector<bool> can_display;
  } kCases[] = {
      {"chrome://settings/", {true, false, true, false, true, true}},
      {"chrome-untrusted://x/", {false, true, true, false, true, false}},
      {"https://a.com/", {false, false, true, false, true, false}},
      {"file:///tmp/b", {false, false, true, true, true, false}},
      {"halvex://settings/", {false, false, true, false, true, true}},
      {nullptr, {false, false, true, false, true, false}},
  };
  for (const auto& c : kCases) {
    blink::SecurityOrigin origin =
        c.origin ? blink::SecurityOrigin::Create(GURL(c.origin))
                 : blink::SecurityOrigin::CreateUniqueOpaque();
    for (size_t i = 0; i < std::size(kUrls); ++i) {
      SCOPED_TRACE(testing::Message()
                   << (c.origin ? c.origin : "opaque") << " -> " << kUrls[i]);
      EXPECT_EQ(c.can_display[i], origin.CanDisplay(GURL(kUrls[i])));
    }
  }
}

TEST_F(ChromeContentRendererClientTest, AllowListAndUniversalAccess) {
  blink::SecurityOrigin web =
      blink::SecurityOrigin::Create(GURL("https://a.com/"));
  const GURL settings("halvex://settings/");
  EXPECT_FALSE(web.CanDisplay(settings));

  blink::SecurityPolicy::AddOriginAccessAllowListEntry(web, "halvex",
                                                       "settings", false);
  EXPECT_TRUE(web.CanDisplay(settings));
  EXPECT_FALSE(web.CanDisplay(GURL("halvex://sites/")));
  EXPECT_FALSE(blink::SecurityOrigin::Create(GURL("https://other.com/"))
                   .CanDisplay(settings));
  // An entry for an opaque origin would match every opaque page; none is
  // kept.
  blink::SecurityOrigin opaque = blink::SecurityOrigin::CreateUniqueOpaque();
  blink::SecurityPolicy::AddOriginAccessAllowListEntry(opaque, "halvex",
                                                       "settings", true);
  // Asks with a second opaque origin, not the one given the entry, to show that nothing was stored
  // that matches opaque origins in general.
  EXPECT_FALSE(
      blink::SecurityOrigin::CreateUniqueOpaque().CanDisplay(settings));

  blink::SecurityOrigin universal = blink::SecurityOrigin::CreateUniqueOpaque();
  universal.GrantUniversalAccess();
  EXPECT_TRUE(universal.CanDisplay(GURL("chrome://settings/")));
}

}  // namespace

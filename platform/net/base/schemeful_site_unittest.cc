/*
 * Checks that URLs reduce to the expected site, that site text reads back to an equal site, and
 * that other text is refused.
 */
#include "net/base/schemeful_site.h"

#include "gtest/gtest.h"
#include "url/gurl.h"

namespace net {
namespace {

TEST(SchemefulSiteTest, KeepsTheSchemeAndRegistrableDomain) {
  struct Case {
    std::string_view url;
    std::string_view site;
  };
  const Case cases[] = {
      {"https://www.example.com:8443/a", "https://example.com"},
      {"http://example.com/", "http://example.com"},
      {"https://a.b.example.co.uk/", "https://example.co.uk"},
      {"http://localhost:3000/", "http://localhost"},
      {"http://127.0.0.1:8080/", "http://127.0.0.1"},
      {"http://[::1]:8080/", "http://[::1]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const SchemefulSite site{GURL(c.url)};
    EXPECT_FALSE(site.opaque());
    EXPECT_EQ(c.site, site.Serialize());
    // The expected text must itself be in serialized form, since Deserialize accepts nothing else.
    std::optional<SchemefulSite> read = SchemefulSite::Deserialize(c.site);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(site, *read);
  }
  EXPECT_TRUE(SchemefulSite(GURL("data:text/plain,x")).opaque());
  // Beyond the unparsable texts, these fail on the round trip: a subdomain, a trailing slash and a
  // port are all missing from the serialized site.
  for (std::string_view text :
       {"", "null", "https://www.example.com", "https://example.com/",
        "https://example.com:8443", "not a url"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(SchemefulSite::Deserialize(text).has_value());
  }
}

}  // namespace
}  // namespace net

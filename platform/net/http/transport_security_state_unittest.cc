/*
 * Covers the header parser with a table of values, then the path from a response's URL and header
 * to an entry, its expiry, its reach over subdomains and its deletion. Times are offsets from one
 * fixed moment, so no test waits for the clock.
 */
#include "net/http/transport_security_state.h"

#include "gtest/gtest.h"

namespace net {
namespace {

const base::Time kNow = base::Time::FromSecondsSinceUnixEpoch(1.7e9);

TEST(TransportSecurityStateTest, ParsesStrictTransportSecurityValues) {
  struct Case {
    std::string_view value;
    bool ok;
    int64_t max_age_seconds;
    bool include_subdomains;
  };
  // The expected age and flag are compared only for rows that parse. The accepted rows cover mixed
  // case, quotes, spaces, an unknown directive and the two-year cap; the refused ones cover a
  // missing, empty, non-digit or repeated max-age and a repeated or valued includeSubDomains.
  const Case cases[] = {
      {"max-age=31536000", true, 31536000, false},
      {"max-age=600; includeSubDomains", true, 600, true},
      {" MAX-AGE = \"60\" ;INCLUDESUBDOMAINS; preload", true, 60, true},
      {"max-age=0", true, 0, false},
      {"max-age=99999999999999999999", true, 86400LL * 365 * 2, false},
      {"", false, 0, false},
      {"includeSubDomains", false, 0, false},
      {"max-age=", false, 0, false},
      {"max-age=-1", false, 0, false},
      {"max-age=1e3", false, 0, false},
      {"max-age=10; max-age=20", false, 0, false},
      {"max-age=10; includeSubDomains; includeSubDomains", false, 0, false},
      {"max-age=10; includeSubDomains=1", false, 0, false},
  };
  for (const Case& c : cases) {
    // Names the failing value in the output, since all rows share the same assertions.
    SCOPED_TRACE(c.value);
    base::TimeDelta max_age;
    bool include_subdomains = false;
    ASSERT_EQ(c.ok, ParseHSTSHeader(c.value, &max_age, &include_subdomains));
    if (c.ok) {
      EXPECT_EQ(base::Seconds(c.max_age_seconds), max_age);
      EXPECT_EQ(c.include_subdomains, include_subdomains);
    }
  }
}

TEST(TransportSecurityStateTest, OnlySecureResponsesOfHostNamesCount) {
  TransportSecurityState state;
  for (std::string_view url :
       {"http://example.com/", "http://localhost:3000/", "https://127.0.0.1/",
        "https://[::1]:8443/", "ftp://example.com/"}) {
    SCOPED_TRACE(url);
    // The header value is well formed, so each refusal comes from the URL: a scheme other than
    // https, or an IP address as host.
    EXPECT_FALSE(state.AddHSTSHeader(GURL(url), "max-age=600", kNow));
    EXPECT_FALSE(state.GetDynamicSTSState(GURL(url).host(), kNow));
  }
  EXPECT_FALSE(
      state.AddHSTSHeader(GURL("https://example.com/"), "bogus", kNow));
  EXPECT_FALSE(state.GetDynamicSTSState("example.com", kNow));

  ASSERT_TRUE(state.AddHSTSHeader(GURL("https://example.com/a"),
                                  "max-age=600; includeSubDomains", kNow));
  std::optional<TransportSecurityState::STSState> entry =
      state.GetDynamicSTSState("example.com", kNow);
  ASSERT_TRUE(entry);
  EXPECT_EQ(kNow + base::Seconds(600), entry->expiry);
  EXPECT_EQ(kNow, entry->last_observed);
  EXPECT_TRUE(entry->include_subdomains);
  // The lookup walks from a.b.example.com through b.example.com to example.com, whose entry covers
  // subdomains.
  EXPECT_TRUE(state.ShouldUpgradeToSSL("a.b.example.com", kNow));
  // The entry is the host's own: a subdomain has none of its own.
  EXPECT_FALSE(state.GetDynamicSTSState("a.example.com", kNow));
  // It lapses at its expiry.
  EXPECT_FALSE(
      state.GetDynamicSTSState("example.com", kNow + base::Seconds(600)));

  ASSERT_TRUE(
      state.AddHSTSHeader(GURL("https://only.test/"), "max-age=60", kNow));
  EXPECT_TRUE(state.ShouldUpgradeToSSL("only.test", kNow));
  EXPECT_FALSE(state.ShouldUpgradeToSSL("sub.only.test", kNow));
  // max-age=0 deletes the entry.
  ASSERT_TRUE(
      state.AddHSTSHeader(GURL("https://only.test/"), "max-age=0", kNow));
  EXPECT_FALSE(state.GetDynamicSTSState("only.test", kNow));

  // The first call finds the entry made above, the second finds none, and with it gone the
  // subdomain loses its cover.
  EXPECT_TRUE(state.DeleteDynamicDataForHost("example.com"));
  EXPECT_FALSE(state.DeleteDynamicDataForHost("example.com"));
  EXPECT_FALSE(state.ShouldUpgradeToSSL("a.example.com", kNow));
}

}  // namespace
}  // namespace net

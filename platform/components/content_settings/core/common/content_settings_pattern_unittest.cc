/*
 * Checks patterns from text, from the Builder and from addresses, mostly through tables of inputs
 * and expected results. Parsing, matching, canonical text and ordering each have their own tests,
 * and the later ones read their patterns with FromString, so a parsing failure shows up in them
 * too. The tests share no state and can run in any order.
 */
#include "components/content_settings/core/common/content_settings_pattern.h"

#include "gtest/gtest.h"
#include "url/gurl.h"

namespace {

TEST(ContentSettingsPatternTest, ParsesTheWrittenForms) {
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {
      {"*", true},
      {"https://*", true},
      {"HTTPS://Example.Test", true},
      {"https://[*.]example.test", true},
      {"file:///*", true},
      {"file:///tmp/page.html", true},
      {"", false},
      {"https://", false},
      {"https//*", false},
      {"://*", false},
      {"1http://*", false},
      {"https://exa mple.test", false},
      {"https://.test", false},
      {"https://a*.test", false},
      {"file://*", false},
      {"file:///tmp/*.html", false},
  };
  for (const Case& c : cases) {
    // Names the row in a failure message, since all rows share the same expectations.
    SCOPED_TRACE(c.text);
    const ContentSettingsPattern pattern =
        ContentSettingsPattern::FromString(c.text);
    EXPECT_EQ(c.valid, pattern.IsValid());
    // Callers can tell an invalid pattern by its empty text, so both signs have to agree.
    EXPECT_EQ(c.valid, !pattern.ToString().empty());
  }
}

TEST(ContentSettingsPatternTest, MatchesItsSites) {
  struct Case {
    const char* pattern;
    const char* url;
    bool matches;
  } cases[] = {
      {"*", "http://a.test/", true},
      {"*", "file:///x", true},
      {"*", "not a url", false},
      {"https://*", "https://a.test:8443/x", true},
      {"https://*", "http://a.test/", false},
      {"https://a.test", "https://a.test/x", true},
      {"https://a.test", "https://b.a.test/", false},
      {"https://[*.]a.test", "https://b.a.test/", true},
      {"https://[*.]a.test", "https://a.test/", true},
      {"https://[*.]a.test", "https://ba.test/", false},
      {"file:///*", "file:///tmp/page.html", true},
      {"file:///*", "https://a.test/", false},
      {"file:///tmp/page.html", "file:///tmp/page.html", true},
      {"file:///tmp/page.html", "file:///tmp/other.html", false},
      {"https//*", "https://a.test/", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " " + c.url);
    EXPECT_EQ(c.matches, ContentSettingsPattern::FromString(c.pattern).Matches(
                             GURL(c.url)));
  }
}

}  // namespace

namespace {

TEST(ContentSettingsPatternTest, WritesItsCanonicalForm) {
  struct Case {
    const char* text;
    const char* canonical;
    const char* host;
    bool domain_wildcard;
    bool all_hosts;
  } cases[] = {
      {"*", "*", "", true, true},
      {"https://*", "https://*", "", true, true},
      {"*://*", "*", "", true, true},
      {"HTTPS://Example.Test", "https://example.test", "example.test", false,
       false},
      {"https://[*.]a.test", "https://[*.]a.test", "a.test", true, false},
      {"[*.]a.test", "[*.]a.test", "a.test", true, false},
      {"a.test", "a.test", "a.test", false, false},
      {"*://a.test:*", "a.test", "a.test", false, false},
      {"https://a.test:443", "https://a.test:443", "a.test", false, false},
      {"https://a.test:443/*", "https://a.test:443", "a.test", false, false},
      {"file:///*", "file:///*", "", false, false},
      {"file:///tmp/x", "file:///tmp/x", "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ContentSettingsPattern pattern =
        ContentSettingsPattern::FromString(c.text);
    // Stops the test here, as the checks below mean nothing for an invalid pattern.
    ASSERT_TRUE(pattern.IsValid());
    EXPECT_EQ(c.canonical, pattern.ToString());
    EXPECT_EQ(c.host, pattern.GetHost());
    EXPECT_EQ(c.domain_wildcard, pattern.HasDomainWildcard());
    EXPECT_EQ(c.all_hosts, pattern.MatchesAllHosts());
    // The written form reads back as the same pattern.
    EXPECT_EQ(pattern, ContentSettingsPattern::FromString(pattern.ToString()));
  }
  // Among these, "a.test:" has an empty port, 70000 is above 65535, "[*.]" has no host after the
  // prefix, and "*.a.test" has a star where only "[*.]" is understood.
  for (const char* bad :
       {"a.test:", "a.test:70000", "a.test:8x", "[*.]", "https://a..test",
        "[::1]", "a b", "a.test,b.test", "*.a.test"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ContentSettingsPattern::FromString(bad).IsValid());
  }
}

TEST(ContentSettingsPatternTest, BuilderRefusesMalformedParts) {
  using Builder = ContentSettingsPattern::Builder;
  // The wildcard calls leave their parts empty, so only the lower-cased host is written.
  EXPECT_EQ("example.com", Builder()
                               .WithSchemeWildcard()
                               .WithHost("EXAMPLE.com")
                               .WithPortWildcard()
                               .WithPathWildcard()
                               .Build()
                               .ToString());
  // The domain wildcard may follow the host, because Build() combines the parts whatever the order
  // of the calls.
  EXPECT_EQ("http://[*.]a.test:8080", Builder()
                                          .WithScheme("http")
                                          .WithHost("a.test")
                                          .WithDomainWildcard()
                                          .WithPort("8080")
                                          .Build()
                                          .ToString());
  // Equality compares all members, so this covers the flags as well as the text.
  EXPECT_EQ(ContentSettingsPattern::Wildcard(), Builder().Build());
  // WithHost does not split off a port as FromString does, so the colon in "example.com:8080"
  // makes the host malformed.
  for (const std::string host :
       {"example.com:8080", "[::1]", "*.example.com", "a b", "..", ".a"}) {
    SCOPED_TRACE(host);
    EXPECT_FALSE(Builder().WithHost(host).Build().IsValid());
  }
  // Names longer than a host can be: a label over 63, a name over 253.
  EXPECT_TRUE(Builder().WithHost(std::string(63, 'a')).Build().IsValid());
  EXPECT_FALSE(Builder().WithHost(std::string(64, 'a')).Build().IsValid());
  // Ten characters are added 25 times, giving 250. "abc" then reaches the limit of 253 and "abcd"
  // passes it with 254, while every label stays far below 63, so only the total length is tested.
  std::string longest;
  while (longest.size() < 250) {
    longest += "abcdefghi.";
  }
  EXPECT_TRUE(Builder().WithHost(longest + "abc").Build().IsValid());
  EXPECT_FALSE(Builder().WithHost(longest + "abcd").Build().IsValid());
  // About ten million characters, refused by the length check before the labels are scanned.
  EXPECT_FALSE(
      Builder().WithHost(std::string(10 << 20, 'a')).Build().IsValid());
  EXPECT_FALSE(Builder().WithScheme("1x").Build().IsValid());
  // An empty port is an error, not a wildcard; leaving out the call is what means any port.
  EXPECT_FALSE(Builder().WithPort("").Build().IsValid());
}

// "a.test" names neither scheme nor port, so it accepts http on 8080 as well as https. The "[*.]"
// rows show that subdomains of any depth match, but that "xa.test" does not, as no dot comes
// before "a.test".
TEST(ContentSettingsPatternTest, MatchesPortsAndAnyScheme) {
  struct Case {
    const char* pattern;
    const char* url;
    bool matches;
  } cases[] = {
      {"a.test", "http://a.test:8080/", true},
      {"a.test", "https://a.test/", true},
      {"a.test", "https://b.a.test/", false},
      {"https://a.test:443", "https://a.test/", true},
      {"https://a.test:443", "https://a.test:8443/", false},
      {"[*.]a.test", "ftp://x.y.a.test/", true},
      {"[*.]a.test", "https://xa.test/", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " " + c.url);
    EXPECT_EQ(c.matches, ContentSettingsPattern::FromString(c.pattern).Matches(
                             GURL(c.url)));
  }
}

TEST(ContentSettingsPatternTest, OrdersTheNarrowerFirst) {
  // Each pattern is narrower than every later one.
  const char* ordered[] = {
      "https://a.b.test:443", "https://a.b.test", "a.b.test",  "[*.]a.b.test",
      "https://b.test",       "[*.]b.test",       "https://*", "*"};
  // Goes through every pair in both directions and each pattern with itself, where i < j is false,
  // so a comparison that put equal patterns before each other would fail.
  for (size_t i = 0; i < std::size(ordered); ++i) {
    for (size_t j = 0; j < std::size(ordered); ++j) {
      SCOPED_TRACE(std::string(ordered[i]) + " " + ordered[j]);
      EXPECT_EQ(i < j, ContentSettingsPattern::MoreSpecific(
                           ContentSettingsPattern::FromString(ordered[i]),
                           ContentSettingsPattern::FromString(ordered[j])));
    }
  }
}

TEST(ContentSettingsPatternTest, PatternsOfAddresses) {
  // The address names no port, so the https default is written out.
  EXPECT_EQ("https://a.test:443",
            ContentSettingsPattern::FromURLNoWildcard(GURL("https://a.test/x"))
                .ToString());
  EXPECT_EQ("http://a.test:8080", ContentSettingsPattern::FromURLNoWildcard(
                                      GURL("http://a.test:8080/"))
                                      .ToString());
  EXPECT_FALSE(
      ContentSettingsPattern::FromURLNoWildcard(GURL("not a url")).IsValid());
  // Both "www" and port 8443 are dropped: a site covers all its subdomains and ports.
  EXPECT_EQ("https://[*.]example.com",
            ContentSettingsPattern::FromURLToSchemefulSitePattern(
                GURL("https://www.example.com:8443/x"))
                .ToString());
  // An IP address gets no "[*.]" prefix.
  EXPECT_EQ("http://10.0.0.1",
            ContentSettingsPattern::FromURLToSchemefulSitePattern(
                GURL("http://10.0.0.1/"))
                .ToString());
}

}  // namespace

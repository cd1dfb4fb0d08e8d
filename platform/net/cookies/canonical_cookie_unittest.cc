/*
 * Exercises cookie creation and date parsing through their public results. One table lists lines
 * that must be accepted, with the fields they produce, and another lists lines that must be
 * refused with a reason. Separate tests cover partition keys, expiry in the past and the date
 * forms. The tables pass no partition key, so cookies that need one are left to the partition
 * test.
 */
#include "net/cookies/canonical_cookie.h"

#include "gtest/gtest.h"

namespace net {
namespace {

// A fixed creation time lets the tests compare Max-Age results exactly instead of within a margin.
const base::Time kNow = base::Time::FromSecondsSinceUnixEpoch(1.7e9);

TEST(CanonicalCookieTest, MakesTheCookieALineSets) {
  struct Case {
    std::string_view url;
    std::string_view line;
    std::string_view name;
    std::string_view value;
    std::string_view domain;
    std::string_view path;
    bool secure;
    bool httponly;
    CookieSameSite same_site;
    base::Time expiry;
  };
  // A null time in the last column stands for a session cookie. The Max-Age row also carries an
  // Expires from 2015, so the expected kNow plus 60 seconds shows which one wins. The row with an
  // empty Domain expects the bare host, as if the attribute were absent, and "token" expects an
  // empty name.
  const Case cases[] = {
      {"https://example.com/a/b", "id=1", "id", "1", "example.com", "/a", false,
       false, CookieSameSite::UNSPECIFIED, base::Time()},
      {"https://www.example.com/", " id = 1 ; Domain=.Example.COM; Path=/x",
       "id", "1", ".example.com", "/x", false, false,
       CookieSameSite::UNSPECIFIED, base::Time()},
      {"https://example.com/", "a=b; Secure; HttpOnly; SameSite=Strict", "a",
       "b", "example.com", "/", true, true, CookieSameSite::STRICT_MODE,
       base::Time()},
      // A path that does not start with "/" falls back to the default.
      {"http://example.com/p/q", "a=b; Path=rel; SameSite=lax", "a", "b",
       "example.com", "/p", false, false, CookieSameSite::LAX_MODE,
       base::Time()},
      {"http://example.com/",
       "a=b; Max-Age=60; Expires=Wed, 21 Oct 2015 "
       "07:28:00 GMT",
       "a", "b", "example.com", "/", false, false, CookieSameSite::UNSPECIFIED,
       kNow + base::Seconds(60)},
      {"http://example.com/", "a=b; expires=Thu, 01-Jan-2037 00:00:00 GMT", "a",
       "b", "example.com", "/", false, false, CookieSameSite::UNSPECIFIED,
       base::Time::FromSecondsSinceUnixEpoch(2114380800)},
      // Localhost counts as a secure source.
      {"http://localhost:3000/", "s=1; Secure", "s", "1", "localhost", "/",
       true, false, CookieSameSite::UNSPECIFIED, base::Time()},
      {"http://127.0.0.1:8000/", "ip=1; Domain=127.0.0.1", "ip", "1",
       "127.0.0.1", "/", false, false, CookieSameSite::UNSPECIFIED,
       base::Time()},
      {"https://www.a.test/", "a=b; Domain=a.test", "a", "b", ".a.test", "/",
       false, false, CookieSameSite::UNSPECIFIED, base::Time()},
      {"https://example.com/", "token", "", "token", "example.com", "/", false,
       false, CookieSameSite::UNSPECIFIED, base::Time()},
      {"https://example.com/", "a=b; Unknown=1; Domain=", "a", "b",
       "example.com", "/", false, false, CookieSameSite::UNSPECIFIED,
       base::Time()},
  };
  for (const Case& c : cases) {
    // Names the line in failure messages, since the rows share the expectations below.
    SCOPED_TRACE(c.line);
    std::string error;
    std::unique_ptr<CanonicalCookie> cookie = CanonicalCookie::Create(
        GURL(c.url), c.line, kNow, std::nullopt, &error);
    ASSERT_TRUE(cookie) << error;
    EXPECT_EQ(c.name, cookie->Name());
    EXPECT_EQ(c.value, cookie->Value());
    EXPECT_EQ(c.domain, cookie->Domain());
    EXPECT_EQ(c.path, cookie->Path());
    EXPECT_EQ(c.secure, cookie->SecureAttribute());
    EXPECT_EQ(c.httponly, cookie->IsHttpOnly());
    EXPECT_EQ(c.same_site, cookie->SameSite());
    EXPECT_EQ(c.expiry, cookie->ExpiryDate());
    EXPECT_EQ(kNow, cookie->CreationDate());
    EXPECT_FALSE(cookie->IsPartitioned());
  }
}

TEST(CanonicalCookieTest, RefusesLinesAHostMayNotSet) {
  struct Case {
    std::string_view url;
    std::string line;
  };
  // The long value adds up to 4097 bytes with its one-letter name, one over the limit. "0.0.1" is
  // a textual tail of the address at a dot, so it tests the separate rule for addresses, and
  // "notexample.com" tests that a match must start at a label.
  const Case cases[] = {
      {"ftp://example.com/", "a=b"},
      {"file:///tmp/x", "a=b"},
      {"https://example.com/", ""},
      {"https://example.com/", "="},
      {"https://example.com/", "a=b\x01"},
      {"https://example.com/", "a=" + std::string(4096, 'x')},
      {"https://example.com/", "a=b; Domain=other.com"},
      {"https://example.com/", "a=b; Domain=com"},
      {"https://a.co.uk/", "a=b; Domain=co.uk"},
      {"https://notexample.com/", "a=b; Domain=example.com"},
      {"https://a.test/", "a=b; Domain=test"},
      {"http://127.0.0.1/", "a=b; Domain=0.0.1"},
      {"http://example.com/", "a=b; Secure"},
      {"https://example.com/", "a=b; Partitioned"},
  };
  for (const Case& c : cases) {
    // Cut to 40 characters because one row is more than 4096 bytes long.
    SCOPED_TRACE(c.line.substr(0, 40));
    std::string error;
    EXPECT_FALSE(CanonicalCookie::Create(GURL(c.url), c.line, kNow,
                                         std::nullopt, &error));
    // A null result is not enough; the caller must also be told why.
    EXPECT_FALSE(error.empty());
  }
}

TEST(CanonicalCookieTest, PartitionedCookiesNeedSecureAndAKey) {
  const CookiePartitionKey key =
      CookiePartitionKey::FromURLForTesting(GURL("https://top.com/page"));
  std::string error;
  std::unique_ptr<CanonicalCookie> cookie =
      CanonicalCookie::Create(GURL("https://embed.com/"),
                              "p=1; Secure; Partitioned", kNow, key, &error);
  ASSERT_TRUE(cookie) << error;
  ASSERT_TRUE(cookie->IsPartitioned());
  // A key holds a site, that is scheme and registrable domain, so the "/page" of the URL it was
  // made from is gone.
  EXPECT_EQ("https://top.com", cookie->PartitionKey()->site().Serialize());
  // The key is passed here too, so the missing Secure is what refuses the line.
  EXPECT_FALSE(CanonicalCookie::Create(GURL("https://embed.com/"),
                                       "p=1; Partitioned", kNow, key, &error));
  // Without the attribute the key is not used.
  cookie = CanonicalCookie::Create(GURL("https://embed.com/"), "u=1; Secure",
                                   kNow, key, &error);
  ASSERT_TRUE(cookie);
  EXPECT_FALSE(cookie->IsPartitioned());
}

TEST(CanonicalCookieTest, ExpiryInThePastMeansExpiredNotSession) {
  for (std::string_view line : {"a=b; Max-Age=0", "a=b; Max-Age=-5",
                                "a=b; Expires=Thu, 01 Jan 1970 00:00:00 GMT"}) {
    SCOPED_TRACE(line);
    std::string error;
    std::unique_ptr<CanonicalCookie> cookie = CanonicalCookie::Create(
        GURL("https://example.com/"), line, kNow, std::nullopt, &error);
    ASSERT_TRUE(cookie) << error;
    // With a null expiry both IsPersistent and IsExpired would be false, and a line meant to
    // delete a cookie would keep it for the session.
    EXPECT_TRUE(cookie->IsPersistent());
    EXPECT_TRUE(cookie->IsExpired(kNow));
  }
}

TEST(CanonicalCookieTest, ParsesTheDateFormsOfSetCookie) {
  // This is 21 October 2015, 07:28:00 UTC: 16729 days of 86400 seconds plus 26880 seconds.
  const base::Time expected = base::Time::FromSecondsSinceUnixEpoch(1445412480);
  // The second form has neither weekday nor zone and is still read as UTC; the third needs the
  // dash splitting and the rule that turns 15 into 2015.
  for (std::string_view text :
       {"Wed, 21 Oct 2015 07:28:00 GMT", "21 Oct 2015 07:28:00",
        "Wednesday, 21-Oct-15 07:28:00 GMT"}) {
    SCOPED_TRACE(text);
    base::Time time;
    ASSERT_TRUE(ParseCookieTime(text, &time));
    EXPECT_EQ(expected, time);
  }
  // These fail at different steps. "21 Oct 2015" has no time, and day 32 and hour 25 are caught by
  // the final conversion. In "1 2 3 Oct" the 1 is the day, the 2 becomes the year 2002, and the 3
  // has no place left.
  for (std::string_view text :
       {"", "tomorrow", "21 Foo 2015 07:28:00", "21 Oct 2015",
        "32 Oct 2015 07:28:00", "21 Oct 2015 25:00:00", "1 2 3 Oct 10:00:00"}) {
    SCOPED_TRACE(text);
    base::Time time;
    EXPECT_FALSE(ParseCookieTime(text, &time));
  }
}

}  // namespace
}  // namespace net

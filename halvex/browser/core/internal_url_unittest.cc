#include "halvex/browser/core/internal_url.h"

#include <string>

#include "gtest/gtest.h"
#include "url/gurl.h"
#include "url/url_util.h"

namespace halvex {
namespace {

// The display scheme is registered as a standard scheme at start-up; the
// tests register it the same way for their own scope.
class InternalUrlTest : public testing::Test {
 protected:
  InternalUrlTest() {
    url::AddStandardScheme(kDisplayScheme, url::SCHEME_WITH_HOST);
  }

 private:
  // Puts the global scheme registry back when the fixture is destroyed, so the added scheme does
  // not leak into other tests.
  url::ScopedSchemeRegistryForTests scheme_registry_;
};

// "chrome:" has no host and is invalid, yet counts as internal because only the scheme is
// compared. "chromex" and the host "chrome.com" show that neither a longer scheme nor a matching
// host is enough.
TEST_F(InternalUrlTest, IsInternalUrl) {
  const struct {
    const char* url;
    bool internal;
  } kCases[] = {
      {"chrome://settings/", true},
      {"halvex://settings/", true},
      {"chrome:", true},
      {"https://chrome.com/", false},
      {"chromex://settings/", false},
      {"about:blank", false},
      {"", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(c.internal, IsInternalUrl(GURL(c.url)));
  }
}

TEST_F(InternalUrlTest, ToDisplayUrlAndBack) {
  const struct {
    const char* url;
    const char* display;
    const char* internal;
  } kCases[] = {
      {"chrome://settings/appearance?x=1#top",
       "halvex://settings/appearance?x=1#top",
       "chrome://settings/appearance?x=1#top"},
      {"halvex://flags", "halvex://flags/", "chrome://flags/"},
      {"https://example.com/a", "https://example.com/a",
       "https://example.com/a"},
      {"chrome://gpu/", "halvex://gpu/", "chrome://gpu/"},
      {"chrome://sites/site/example.com", "halvex://sites/site/example.com",
       "chrome://sites/site/example.com"},
      {"about:blank", "about:blank", "about:blank"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.url);
    GURL url(c.url);
    EXPECT_EQ(c.display, ToDisplayUrl(url).spec());
    EXPECT_EQ(c.internal, ToInternalUrl(url).spec());
  }
}

TEST_F(InternalUrlTest, InvalidUrlsAreReturnedUnchanged) {
  for (const char* text : {"chrome:", "halvex:", "chrome://", ""}) {
    SCOPED_TRACE(text);
    GURL url(text);
    // Guards the premise of the test: if the parser began to accept one of these texts, the checks
    // below would no longer exercise the early return.
    ASSERT_FALSE(url.is_valid());
    // Reads possibly_invalid_spec() because spec() is not meant to be called on an invalid,
    // non-empty URL.
    EXPECT_EQ(url.possibly_invalid_spec(),
              ToDisplayUrl(url).possibly_invalid_spec());
    EXPECT_FALSE(ToDisplayUrl(url).is_valid());
    EXPECT_EQ(url.possibly_invalid_spec(),
              ToInternalUrl(url).possibly_invalid_spec());
  }
}

TEST_F(InternalUrlTest, DisplayThenInternalGivesTheSameSpec) {
  for (const char* text :
       {"chrome://settings/", "chrome://history/?q=a%20b#x",
        "chrome://extensions/?id=abc", "chrome://version",
        "chrome://unsupported/?address=halvex%3A%2F%2Fgpu%2F",
        "chrome://favorites/folder/12"}) {
    SCOPED_TRACE(text);
    GURL url(text);
    ASSERT_TRUE(url.is_valid());
    GURL display = ToDisplayUrl(url);
    EXPECT_TRUE(display.SchemeIs(kDisplayScheme));
    EXPECT_EQ(url.spec(), ToInternalUrl(display).spec());
  }
}

TEST_F(InternalUrlTest, InternalUrlsEqual) {
  const struct {
    const char* a;
    const char* b;
    bool equal;
  } kCases[] = {
      {"chrome://settings/", "halvex://settings/", true},
      {"halvex://settings/", "chrome://settings/", true},
      {"chrome://settings/", "halvex://settings/privacy", false},
      {"https://example.com/", "https://example.com/", true},
      {"https://example.com/", "https://example.com/a", false},
      {"halvex://flags", "chrome://flags/", true},
      {"chrome://settings/", "https://settings/", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.a) + " " + c.b);
    EXPECT_EQ(c.equal, InternalUrlsEqual(GURL(c.a), GURL(c.b)));
  }
}

TEST_F(InternalUrlTest, MakeDisplayUrl) {
  EXPECT_EQ("halvex://settings/", MakeDisplayUrl("settings", "/").spec());
  EXPECT_EQ("halvex://sites/site/example.com",
            MakeDisplayUrl("sites", "/site/example.com").spec());
  // An encoded host name inside the path is plain path text and must come through unchanged.
  EXPECT_EQ("halvex://sites/site/xn--fiq228c.com",
            MakeDisplayUrl("sites", "/site/xn--fiq228c.com").spec());
  EXPECT_EQ("halvex://favorites/?q=a",
            MakeDisplayUrl("favorites", "/?q=a").spec());
}

TEST(InternalTextTest, ToDisplayAndInternalText) {
  const struct {
    std::u16string text;
    std::u16string display;
    std::u16string internal;
  } kCases[] = {
      {u"chrome://history", u"halvex://history", u"chrome://history"},
      {u"Chrome://history", u"halvex://history", u"Chrome://history"},
      {u"chrome:", u"halvex:", u"chrome:"},
      {u" chrome://history", u" chrome://history", u" chrome://history"},
      {u"chromex://a", u"chromex://a", u"chromex://a"},
      {u"HALVEX://sites", u"HALVEX://sites", u"chrome://sites"},
      {u"halvex:", u"halvex:", u"chrome:"},
      {u"chrome", u"chrome", u"chrome"},
      {u"", u"", u""},
      {u"https://example.com", u"https://example.com", u"https://example.com"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.display, ToDisplayText(c.text));
    EXPECT_EQ(c.internal, ToInternalText(c.text));
  }
}

// Lists each host of the three tables, then near misses: another case, a trailing space, a longer
// or shorter name and the empty string. A host moved between the hidden and the other tables needs
// its row changed here.
TEST(SupportedInternalHostTest, Table) {
  const struct {
    const char* host;
    bool without_hidden;
    bool with_hidden;
  } kCases[] = {
      {"settings", true, true},       {"extensions", true, true},
      {"favorites", true, true},      {"footprints", true, true},
      {"sites", true, true},          {"developer", true, true},
      {"version", true, true},        {"flags", true, true},
      {"components", true, true},     {"credits", true, true},
      {"chrome-urls", true, true},    {"about", true, true},
      {"history", true, true},        {"downloads", true, true},
      {"bookmarks", true, true},      {"newtab", true, true},
      {"new-tab-page", true, true},   {"print", true, true},
      {"inspect", true, true},        {"unsupported", true, true},
      {"accessibility", false, true}, {"lab", false, true},
      {"Settings", false, false},     {"gpu", false, false},
      {"settings ", false, false},    {"", false, false},
      {"lab2", false, false},         {"setting", false, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.host);
    EXPECT_EQ(c.without_hidden, IsSupportedInternalHost(c.host, false));
    EXPECT_EQ(c.with_hidden, IsSupportedInternalHost(c.host, true));
  }
}

// Two layers of escaping meet here. The parser first turns a space in the path into "%20", then
// the wrapper escapes that "%" as "%25", giving "%2520"; in the same way the two bytes of the
// accented letter end as "%25C3%25A9".
TEST_F(InternalUrlTest, MakeUnsupportedPageUrl) {
  const struct {
    const char* url;
    const char* expected;
  } kCases[] = {
      {"chrome://gpu/", "chrome://unsupported/?address=halvex%3A%2F%2Fgpu%2F"},
      {"chrome://net-internals/#dns",
       "chrome://unsupported/"
       "?address=halvex%3A%2F%2Fnet-internals%2F%23dns"},
      {"chrome://policy/?a=1&b=x+y",
       "chrome://unsupported/?address=halvex%3A%2F%2Fpolicy%2F%3Fa%3D1%26b%3Dx"
       "%2By"},
      // The URL parser escapes the apostrophe of a query on its own.
      {"chrome://x/!'()*-._~",
       "chrome://unsupported/"
       "?address=halvex%3A%2F%2Fx%2F!%27()*-._~"},
      {"chrome://x/\xC3\xA9 a",
       "chrome://unsupported/"
       "?address=halvex%3A%2F%2Fx%2F%25C3%25A9%2520a"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(c.expected, MakeUnsupportedPageUrl(GURL(c.url)).spec());
  }
}

// The hosts must be unsupported ones, or unwrapping would return an empty URL. The "a%20b" row
// fails if decoding runs more than once, and "x+y" fails if "+" is taken for a space.
TEST_F(InternalUrlTest, UnsupportedPageAddressRoundTrips) {
  for (const char* text :
       {"chrome://gpu/", "chrome://net-internals/#dns",
        "chrome://policy/?a=1&b=x+y", "chrome://media-internals/a%20b"}) {
    SCOPED_TRACE(text);
    GURL url(text);
    EXPECT_EQ(
        ToDisplayUrl(url).spec(),
        GetUnsupportedPageAddress(MakeUnsupportedPageUrl(url), false).spec());
  }
}

// The refused rows each break one condition: scheme or host of the wrapper, place or case of the
// key, or scheme or host of the carried address. The "lab" address appears twice because its
// outcome depends on allow_hidden: it is returned when hidden pages are off and refused when they
// are on.
TEST_F(InternalUrlTest, GetUnsupportedPageAddress) {
  const struct {
    const char* name;
    const char* url;
    bool allow_hidden;
    const char* expected;  // empty: no address
  } kCases[] = {
      {"gpu", "chrome://unsupported/?address=halvex%3A%2F%2Fgpu%2F", false,
       "halvex://gpu/"},
      {"lower-case escapes", "chrome://unsupported/?address=halvex%3a%2f%2fgpu",
       false, "halvex://gpu/"},
      {"decoded host supported",
       "chrome://unsupported/?address=halvex%3A%2F%2Fsettings%2F", false, ""},
      {"hidden host without hidden pages",
       "chrome://unsupported/?address=halvex%3A%2F%2Flab%2F", false,
       "halvex://lab/"},
      {"hidden host with hidden pages",
       "chrome://unsupported/?address=halvex%3A%2F%2Flab%2F", true, ""},
      {"web address",
       "chrome://unsupported/?address=https%3A%2F%2Fexample.com%2F", false, ""},
      {"internal scheme not display",
       "chrome://unsupported/?address=chrome%3A%2F%2Fgpu%2F", false, ""},
      {"address only later",
       "chrome://unsupported/?x=1&address=halvex%3A%2F%2Fgpu%2F", false, ""},
      {"other host", "chrome://settings/?address=halvex%3A%2F%2Fgpu%2F", false,
       ""},
      {"display scheme wrapper",
       "halvex://unsupported/?address=halvex%3A%2F%2Fgpu%2F", false, ""},
      {"empty value", "chrome://unsupported/?address=", false, ""},
      {"no query", "chrome://unsupported/", false, ""},
      {"key case", "chrome://unsupported/?Address=halvex%3A%2F%2Fgpu%2F", false,
       ""},
      {"rest of query kept",
       "chrome://unsupported/?address=halvex%3A%2F%2Fgpu%2F%3Fa%3D1&b=2", false,
       "halvex://gpu/?a=1&b=2"},
      {"plus kept", "chrome://unsupported/?address=halvex://gpu/?q=a+b", false,
       "halvex://gpu/?q=a+b"},
      {"escaped plus", "chrome://unsupported/?address=halvex://gpu/?q=a%2Bb",
       false, "halvex://gpu/?q=a+b"},
      {"broken escape copied",
       "chrome://unsupported/?address=halvex://gpu/?q=%zz%4", false,
       "halvex://gpu/?q=%zz%4"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    GURL result = GetUnsupportedPageAddress(GURL(c.url), c.allow_hidden);
    if (*c.expected) {
      EXPECT_EQ(c.expected, result.spec());
    } else {
      EXPECT_FALSE(result.is_valid());
      // An invalid URL can still hold text, so this also checks that a refused address is not
      // handed back in an invalid form.
      EXPECT_TRUE(result.is_empty());
    }
  }
}

}  // namespace
}  // namespace halvex

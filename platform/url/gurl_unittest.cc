#include "url/gurl.h"

#include <map>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/logging.h"
#include "gtest/gtest.h"
#include "url/url_util.h"

namespace {

// An empty |expected| means the input must give an invalid URL.
struct CanonCase {
  const char* input;
  const char* expected;
};

void ExpectCanonical(const CanonCase& c) {
  SCOPED_TRACE(std::string("input: ") + c.input);
  const GURL url(c.input);
  if (std::string(c.expected).empty()) {
    EXPECT_FALSE(url.is_valid()) << url.possibly_invalid_spec();
    return;
  }
  ASSERT_TRUE(url.is_valid()) << url.possibly_invalid_spec();
  EXPECT_EQ(c.expected, url.spec());
  // The canonical form is a fixed point.
  const GURL again(url.spec());
  EXPECT_TRUE(again.is_valid());
  EXPECT_EQ(url.spec(), again.possibly_invalid_spec());
}

TEST(GURLTest, CanonicalFormOfStandardUrls) {
  const CanonCase kCases[] = {
      {"HTTP://Example.COM:80/a/../b?q=1#f", "http://example.com/b?q=1#f"},
      {"http://example.com", "http://example.com/"},
      {"http://example.com?q", "http://example.com/?q"},
      {"http://example.com#f", "http://example.com/#f"},
      // Default ports go; others stay, written without leading zeros.
      {"https://a.com:443/", "https://a.com/"},
      {"https://a.com:8443/", "https://a.com:8443/"},
      {"http://a.com:0080/", "http://a.com/"},
      {"http://a.com:08080/", "http://a.com:8080/"},
      {"http://a.com:/", "http://a.com/"},
      {"http://a.com:443/", "http://a.com:443/"},
      {"ws://a.com:80/s", "ws://a.com/s"},
      {"wss://a.com:443", "wss://a.com/"},
      {"ws://a.com:443/", "ws://a.com:443/"},
      {"ftp://a.com:21/f", "ftp://a.com/f"},
      {"http://a.com:65535/", "http://a.com:65535/"},
      {"http://a.com:65536/", ""},
      {"http://a.com:8x/", ""},
      // User information is kept, escaped where needed.
      {"http://user:pass@a.com/", "http://user:pass@a.com/"},
      {"http://us er@a.com/", "http://us%20er@a.com/"},
      {"http://a@b@c.com/", "http://a%40b@c.com/"},
      {"http://u:p:q@a.com/", "http://u:p%3Aq@a.com/"},
      {"http://:@a.com/", "http://a.com/"},
      {"http://u:@a.com/", "http://u@a.com/"},
      // An empty host is refused.
      {"http://", ""},
      {"http:///", ""},
      {"http://@/", ""},
      {"http://:80/", ""},
      {"https://?q", ""},
  };
  for (const auto& c : kCases) {
    ExpectCanonical(c);
  }
}

TEST(GURLTest, CanonicalFormOfInternalSchemes) {
  const CanonCase kCases[] = {
      {"chrome://settings", "chrome://settings/"},
      {"chrome://Settings/Appearance?x=1#top",
       "chrome://settings/Appearance?x=1#top"},
      {"halvex://favorites/", "halvex://favorites/"},
      {"halvex://flags", "halvex://flags/"},
      {"HALVEX://Sites/site/a.com", "halvex://sites/site/a.com"},
      {"halvex://unsupported/?address=halvex%3A%2F%2Fgpu%2F",
       "halvex://unsupported/?address=halvex%3A%2F%2Fgpu%2F"},
      // These schemes have a host only: a port or user name is dropped.
      {"chrome://settings:80/", "chrome://settings/"},
      {"chrome://user@settings/", "chrome://settings/"},
      {"chrome-extension://abcdefghijklmnop/popup.html",
       "chrome-extension://abcdefghijklmnop/popup.html"},
      {"devtools://devtools/bundled/inspector.html",
       "devtools://devtools/bundled/inspector.html"},
      {"chrome://", ""},
      {"halvex:", ""},
  };
  for (const auto& c : kCases) {
    ExpectCanonical(c);
  }
}

TEST(GURLTest, CanonicalFormOfOtherSchemes) {
  const CanonCase kCases[] = {
      {"about:blank", "about:blank"},
      {"ABOUT:blank", "about:blank"},
      {"about:blank#halvex-empty", "about:blank#halvex-empty"},
      {"about:blank#norvik-empty", "about:blank#norvik-empty"},
      {"javascript:alert(1)", "javascript:alert(1)"},
      {"data:text/html,hi", "data:text/html,hi"},
      // Opaque paths keep spaces and markup but escape non-ASCII.
      {"data:text/html,<b>a b</b>", "data:text/html,<b>a b</b>"},
      {"data:,\xc3\xa4", "data:,%C3%A4"},
      {"view-source:https://a.com/", "view-source:https://a.com/"},
      {"view-source:halvex://settings/#top",
       "view-source:halvex://settings/#top"},
      {"blob:https://a.com/1f2e", "blob:https://a.com/1f2e"},
      {"mailto:a@b.com", "mailto:a@b.com"},
      {"mailto:a b@c.com?subject=hi there",
       "mailto:a%20b@c.com?subject=hi%20there"},
      // Unknown schemes are opaque: nothing after the colon is parsed as a
      // host.
      {"Foo://Bar/baz", "foo://Bar/baz"},
      {"localhost:8080", "localhost:8080"},
  };
  for (const auto& c : kCases) {
    ExpectCanonical(c);
  }
}

TEST(GURLTest, CanonicalFormOfFileUrls) {
  const CanonCase kCases[] = {
      {"file:///tmp/x y", "file:///tmp/x%20y"},
      {"file:///tmp/a/../b", "file:///tmp/b"},
      {"FILE:/tmp/x", "file:///tmp/x"},
      {"file:tmp/x", "file:///tmp/x"},
      {"file:", "file:///"},
      {"file://HOST/share/f", "file://host/share/f"},
      {"file:\\\\host\\share", "file://host/share"},
      {"file:///tmp?q#r", "file:///tmp?q#r"},
      {"file://a b/", ""},
  };
  for (const auto& c : kCases) {
    ExpectCanonical(c);
  }
}

TEST(GURLTest, CanonicalFormOfHosts) {
  const CanonCase kCases[] = {
      // Internationalised names become Punycode (nontransitional, so ß
      // stays a letter of its own).
      {"http://m\xc3\xbcnchen.de/", "http://xn--mnchen-3ya.de/"},
      {"http://M\xc3\x9cNCHEN.DE/", "http://xn--mnchen-3ya.de/"},
      {"http://fa\xc3\x9f.de/", "http://xn--fa-hia.de/"},
      {"http://xn--mnchen-3ya.de/", "http://xn--mnchen-3ya.de/"},
      // Escapes are decoded; what they give must be a valid host.
      {"http://%41.com/", "http://a.com/"},
      {"http://m%C3%BCnchen.de/", "http://xn--mnchen-3ya.de/"},
      {"http://a%20b/", ""},
      {"http://a%2Fb/", ""},
      {"http://%zz/", ""},
      {"http://%ff/", ""},
      // Forbidden characters.
      {"http://exa mple.com", ""},
      {"http://a<b.com/", ""},
      {"http://a^b/", ""},
      {"http://a|b/", ""},
      {"http://example.com./", "http://example.com./"},
      {"http://under_score.com/", "http://under_score.com/"},
      // IPv4 in every written form becomes dotted decimal.
      {"http://0x7f.1/", "http://127.0.0.1/"},
      {"http://127.0.0.1/", "http://127.0.0.1/"},
      {"http://2130706433/", "http://127.0.0.1/"},
      {"http://0177.0.0.1/", "http://127.0.0.1/"},
      {"http://0x7F.0.0.0x1/", "http://127.0.0.1/"},
      {"http://1.2.3.4./", "http://1.2.3.4/"},
      {"http://192.168.257/", "http://192.168.1.1/"},
      {"http://1.2.3.256/", ""},
      {"http://256.1.1.1/", ""},
      {"http://1.2.3.4.5/", ""},
      {"http://09.1.1.1/", ""},
      {"http://4294967296/", ""},
      // A host whose last label is a number has to be an address.
      {"http://a.1/", ""},
      {"http://1.a/", "http://1.a/"},
      // IPv6, compressed and in lower case.
      {"http://[::1]/", "http://[::1]/"},
      {"http://[0:0:0:0:0:0:0:1]:8080/", "http://[::1]:8080/"},
      {"http://[2001:DB8::0:1]/", "http://[2001:db8::1]/"},
      {"http://[::ffff:1.2.3.4]/", "http://[::ffff:102:304]/"},
      {"http://[1:0:0:2:0:0:0:3]/", "http://[1:0:0:2::3]/"},
      {"http://[1:0:0:2:0:0:3:4]/", "http://[1::2:0:0:3:4]/"},
      {"http://[1:2:3:4:5:6:7:0]/", "http://[1:2:3:4:5:6:7:0]/"},
      {"http://[1::]/", "http://[1::]/"},
      {"http://[1::2::3]/", ""},
      {"http://[::1/", ""},
      {"http://[::1]x/", ""},
      {"http://[1:2:3:4:5:6:7:8:9]/", ""},
      {"http://[::1.2.3]/", ""},
      {"http://[::01.2.3.4]/", ""},
      {"http://[g::1]/", ""},
  };
  for (const auto& c : kCases) {
    ExpectCanonical(c);
  }
}

TEST(GURLTest, CanonicalFormOfPathsQueriesAndFragments) {
  const CanonCase kCases[] = {
      {"http://a.com/a/./b/../c", "http://a.com/a/c"},
      {"http://a.com/a/b/..", "http://a.com/a/"},
      {"http://a.com/a/b/.", "http://a.com/a/b/"},
      {"http://a.com/..", "http://a.com/"},
      {"http://a.com/../../x", "http://a.com/x"},
      {"http://a.com/a/%2e%2E/b", "http://a.com/b"},
      {"http://a.com/a/.%2e", "http://a.com/"},
      {"http://a.com/a//../b", "http://a.com/a/b"},
      {"http://a.com/a/..b/.c", "http://a.com/a/..b/.c"},
      {"http://a.com//x", "http://a.com//x"},
      // Backslashes are slashes, and any number of them may follow the
      // scheme.
      {"http:\\\\a.com\\x\\y", "http://a.com/x/y"},
      {"http:/a.com", "http://a.com/"},
      {"http:a.com", "http://a.com/"},
      {"http:////a.com/", "http://a.com/"},
      // Path escaping.
      {"http://a.com/x y", "http://a.com/x%20y"},
      {"http://a.com/\xc3\xa4", "http://a.com/%C3%A4"},
      {"http://a.com/a\"b<c>`{}", "http://a.com/a%22b%3Cc%3E%60%7B%7D"},
      {"http://a.com/%41%7e%2F%2f%zz%", "http://a.com/A~%2F%2f%zz%"},
      // Decoding must not make a new escape out of a stray '%'.
      {"http://a.com/%4%41", "http://a.com/%4%41"},
      {"http://a.com/%%341", "http://a.com/%%341"},
      // Ill-formed UTF-8 makes a path invalid; in a query or fragment it
      // becomes U+FFFD.
      {"http://a.com/\xff", ""},
      {"http://a.com/?\xff#\xe7\x90", "http://a.com/?%EF%BF%BD#%EF%BF%BD"},
      {"http://a.com/;a=b,c!$&'()*+:@", "http://a.com/;a=b,c!$&'()*+:@"},
      // Query escaping.
      {"http://a.com/?a b\"<>'", "http://a.com/?a%20b%22%3C%3E%27"},
      {"http://a.com/?\xc3\xa4=%C3%A4&x=/?",
       "http://a.com/?%C3%A4=%C3%A4&x=/?"},
      {"http://a.com/?", "http://a.com/?"},
      // Fragment escaping.
      {"http://a.com/#a b`\xc3\xa4", "http://a.com/#a%20b%60%C3%A4"},
      {"http://a.com/#x#y?z", "http://a.com/#x#y?z"},
      {"http://a.com/#", "http://a.com/#"},
  };
  for (const auto& c : kCases) {
    ExpectCanonical(c);
  }
}

TEST(GURLTest, WhitespaceAndSchemes) {
  const CanonCase kCases[] = {
      {"  http://a.com/  ", "http://a.com/"},
      {"\x01http://a.com/\x1f", "http://a.com/"},
      {"ht\ttp://a.c\nom/p\r", "http://a.com/p"},
      {"http://a.com/x\ty", "http://a.com/xy"},
      {"", ""},
      {"   ", ""},
      {"a.com", ""},
      {"a.com/x:y", ""},
      {"1http://a.com", ""},
      {"ht tp://a.com", ""},
      {"://a.com", ""},
      {"\xc3\xa4://a.com", ""},
  };
  for (const auto& c : kCases) {
    ExpectCanonical(c);
  }
  EXPECT_TRUE(GURL("").is_empty());
  EXPECT_TRUE(GURL(" \t ").is_empty());
  EXPECT_FALSE(GURL("a.com").is_empty());
}

TEST(GURLTest, Utf16Input) {
  EXPECT_EQ("http://xn--mnchen-3ya.de/a%20b",
            GURL(u"http://m\u00fcnchen.de/a b").spec());
  EXPECT_EQ("halvex://settings/", GURL(u"halvex://settings").spec());
}

TEST(GURLTest, Accessors) {
  const GURL url("https://user:pw@Example.com:8080/p/a?q=1#r");
  ASSERT_TRUE(url.is_valid());
  EXPECT_EQ("https", url.scheme());
  EXPECT_EQ("user", url.username());
  EXPECT_EQ("pw", url.password());
  EXPECT_EQ("example.com", url.host());
  EXPECT_EQ("8080", url.port());
  EXPECT_EQ(8080, url.IntPort());
  EXPECT_EQ(8080, url.EffectivePort());
  EXPECT_EQ("/p/a", url.path());
  EXPECT_EQ("q=1", url.query());
  EXPECT_EQ("r", url.ref());
  EXPECT_EQ("example.com", url.host_piece());
  EXPECT_TRUE(url.has_scheme() && url.has_username() && url.has_password() &&
              url.has_host() && url.has_port() && url.has_path() &&
              url.has_query() && url.has_ref());
  EXPECT_TRUE(url.SchemeIsHTTPOrHTTPS());
  EXPECT_TRUE(url.SchemeIsCryptographic());
  EXPECT_TRUE(url.IsStandard());
  EXPECT_FALSE(url.HostIsIPAddress());

  const GURL plain("http://a.com/");
  EXPECT_FALSE(plain.has_port());
  EXPECT_EQ(url::PORT_UNSPECIFIED, plain.IntPort());
  EXPECT_EQ(80, plain.EffectivePort());
  EXPECT_FALSE(plain.has_query());
  EXPECT_FALSE(plain.has_ref());
  EXPECT_FALSE(plain.has_username());
  EXPECT_EQ("/", plain.path());

  const GURL empty_parts("http://a.com/?#");
  EXPECT_TRUE(empty_parts.has_query());
  EXPECT_TRUE(empty_parts.has_ref());
  EXPECT_EQ("", empty_parts.query());

  const GURL file("file:///tmp/x");
  EXPECT_FALSE(file.has_host());
  EXPECT_TRUE(file.SchemeIsFile());
  EXPECT_EQ(url::PORT_UNSPECIFIED, file.EffectivePort());

  const GURL v6("http://[::1]:81/");
  EXPECT_EQ("[::1]", v6.host());
  EXPECT_EQ("::1", v6.HostNoBrackets());
  EXPECT_TRUE(v6.HostIsIPAddress());
  EXPECT_TRUE(GURL("http://10.0.0.1/").HostIsIPAddress());

  EXPECT_TRUE(GURL("wss://a.com/").SchemeIsCryptographic());
  EXPECT_TRUE(GURL("HALVEX://settings").SchemeIs("halvex"));
  EXPECT_FALSE(GURL("about:blank").IsStandard());
}

TEST(GURLTest, AboutBlank) {
  EXPECT_TRUE(GURL("about:blank").IsAboutBlank());
  EXPECT_TRUE(GURL("about:blank#halvex-empty").IsAboutBlank());
  EXPECT_TRUE(GURL("about:blank?x").IsAboutBlank());
  EXPECT_FALSE(GURL("about:blanks").IsAboutBlank());
  EXPECT_FALSE(GURL("about:srcdoc").IsAboutBlank());
  EXPECT_TRUE(GURL("about:srcdoc").IsAboutSrcdoc());
  EXPECT_FALSE(GURL("http://blank/").IsAboutBlank());
  const GURL placeholder("about:blank#halvex-empty");
  EXPECT_EQ("blank", placeholder.path());
  EXPECT_EQ("halvex-empty", placeholder.ref());
  EXPECT_FALSE(placeholder.has_host());
  EXPECT_EQ(url::PORT_UNSPECIFIED, placeholder.EffectivePort());
}

TEST(GURLTest, GetContent) {
  EXPECT_EQ("halvex://settings/",
            GURL("view-source:halvex://settings/#top").GetContent());
  EXPECT_EQ("https://a.com/?q",
            GURL("view-source:https://a.com/?q").GetContent());
  EXPECT_EQ("//a.com/p?q", GURL("http://a.com/p?q#r").GetContent());
  // The fragment belongs to a javascript: URL's script.
  EXPECT_EQ("a()#x", GURL("javascript:a()#x").GetContent());
  EXPECT_EQ("", GURL("about:").GetContent());
  EXPECT_EQ("", GURL("chrome:").GetContent());
}

TEST(GURLTest, InvalidUrlsStillReportTheirScheme) {
  const GURL url("chrome:");
  EXPECT_FALSE(url.is_valid());
  EXPECT_EQ("chrome", url.scheme());
  EXPECT_TRUE(url.SchemeIs("chrome"));
  const GURL bad_host("http://a b/");
  EXPECT_EQ("http", bad_host.scheme());
  EXPECT_FALSE(GURL("a.com").has_scheme());
}

TEST(GURLTest, SpecOfInvalidUrlIsEmptyAndLogged) {
  std::vector<std::string> lines;
  auto previous = logging::SetLogMessageHandler(
      [&](logging::LogSeverity, const std::string& line) {
        lines.push_back(line);
      });
  const GURL invalid("http://a b/");
  EXPECT_EQ("", invalid.spec());
  EXPECT_NE("", invalid.possibly_invalid_spec());
  // The empty URL's spec is simply empty.
  EXPECT_EQ("", GURL().spec());
  logging::SetLogMessageHandler(std::move(previous));
  ASSERT_EQ(1u, lines.size());
  EXPECT_NE(std::string::npos, lines[0].find("invalid URL"));
}

struct ResolveCase {
  const char* base;
  const char* relative;
  const char* expected;  // Empty: invalid.
};

void ExpectResolved(const ResolveCase& c) {
  SCOPED_TRACE(std::string(c.base) + " + " + c.relative);
  const GURL base(c.base);
  const GURL resolved = base.Resolve(c.relative);
  if (std::string(c.expected).empty()) {
    EXPECT_FALSE(resolved.is_valid()) << resolved.possibly_invalid_spec();
    return;
  }
  ASSERT_TRUE(resolved.is_valid()) << resolved.possibly_invalid_spec();
  EXPECT_EQ(c.expected, resolved.spec());
}

// The examples of RFC 3986, section 5.4, with the canonical "/" of an
// empty path.
TEST(GURLTest, ResolveRfc3986Examples) {
  const char kBase[] = "http://a/b/c/d;p?q";
  const ResolveCase kCases[] = {
      {kBase, "g:h", "g:h"},
      {kBase, "g", "http://a/b/c/g"},
      {kBase, "./g", "http://a/b/c/g"},
      {kBase, "g/", "http://a/b/c/g/"},
      {kBase, "/g", "http://a/g"},
      {kBase, "//g", "http://g/"},
      {kBase, "?y", "http://a/b/c/d;p?y"},
      {kBase, "g?y", "http://a/b/c/g?y"},
      {kBase, "#s", "http://a/b/c/d;p?q#s"},
      {kBase, "g#s", "http://a/b/c/g#s"},
      {kBase, "g?y#s", "http://a/b/c/g?y#s"},
      {kBase, ";x", "http://a/b/c/;x"},
      {kBase, "g;x", "http://a/b/c/g;x"},
      {kBase, "g;x?y#s", "http://a/b/c/g;x?y#s"},
      {kBase, "", "http://a/b/c/d;p?q"},
      {kBase, ".", "http://a/b/c/"},
      {kBase, "./", "http://a/b/c/"},
      {kBase, "..", "http://a/b/"},
      {kBase, "../", "http://a/b/"},
      {kBase, "../g", "http://a/b/g"},
      {kBase, "../..", "http://a/"},
      {kBase, "../../", "http://a/"},
      {kBase, "../../g", "http://a/g"},
      {kBase, "../../../g", "http://a/g"},
      {kBase, "../../../../g", "http://a/g"},
      {kBase, "/./g", "http://a/g"},
      {kBase, "/../g", "http://a/g"},
      {kBase, "g.", "http://a/b/c/g."},
      {kBase, ".g", "http://a/b/c/.g"},
      {kBase, "g..", "http://a/b/c/g.."},
      {kBase, "..g", "http://a/b/c/..g"},
      {kBase, "./../g", "http://a/b/g"},
      {kBase, "./g/.", "http://a/b/c/g/"},
      {kBase, "g/./h", "http://a/b/c/g/h"},
      {kBase, "g/../h", "http://a/b/c/h"},
      {kBase, "g;x=1/./y", "http://a/b/c/g;x=1/y"},
      {kBase, "g;x=1/../y", "http://a/b/c/y"},
      {kBase, "g?y/./x", "http://a/b/c/g?y/./x"},
      {kBase, "g?y/../x", "http://a/b/c/g?y/../x"},
      {kBase, "g#s/./x", "http://a/b/c/g#s/./x"},
      {kBase, "g#s/../x", "http://a/b/c/g#s/../x"},
      // Browsers read a same-scheme reference without slashes as relative.
      {kBase, "http:g", "http://a/b/c/g"},
  };
  for (const auto& c : kCases) {
    ExpectResolved(c);
  }
}

TEST(GURLTest, ResolveOtherCases) {
  const ResolveCase kCases[] = {
      // An empty reference drops only the fragment.
      {"http://a/b?c#frag", "", "http://a/b?c"},
      {"http://a/b#frag", "#", "http://a/b#"},
      {"http://a/b/c", "  g\n ", "http://a/b/g"},
      {"http://a/b/c", "..\\d", "http://a/d"},
      {"http://a/b/c", "\\\\other\\x", "http://other/x"},
      {"http://a/b/c", "http:/x", "http://a/x"},
      // Another scheme makes the reference absolute.
      {"http://a/b/c", "https:g", "https://g/"},
      {"http://a/b/c", "HALVEX://Settings", "halvex://settings/"},
      {"http://user:pw@a:81/b", "c?d", "http://user:pw@a:81/c?d"},
      {"http://a/b", "//", ""},
      {"halvex://settings/privacy", "appearance",
       "halvex://settings/appearance"},
      {"halvex://settings/privacy", "/", "halvex://settings/"},
      {"file:///tmp/a/b", "../c", "file:///tmp/c"},
      {"file:///tmp/a", "//host/x", "file://host/x"},
      // Against an opaque URL only a fragment resolves.
      {"about:blank", "#halvex-empty", "about:blank#halvex-empty"},
      {"about:blank#a", "#b", "about:blank#b"},
      {"about:blank", "x", ""},
      {"about:blank", "", ""},
      {"data:text/html,hi", "https://b.com/", "https://b.com/"},
      {"javascript:void(0)", "/x", ""},
  };
  for (const auto& c : kCases) {
    ExpectResolved(c);
  }
  EXPECT_FALSE(GURL().Resolve("http://a.com/").is_valid());
  EXPECT_FALSE(GURL("http://a b/").Resolve("http://a.com/").is_valid());
  EXPECT_EQ("http://a/%C3%A4", GURL("http://a/b").Resolve(u"\u00e4").spec());
}

TEST(GURLTest, ReplaceComponents) {
  const GURL base("http://user:pw@a.com:8080/p?q#r");
  struct Case {
    const char* name;
    void (*apply)(GURL::Replacements*);
    const char* expected;  // Empty: invalid.
  };
  const Case kCases[] = {
      {"clear ref", [](GURL::Replacements* r) { r->ClearRef(); },
       "http://user:pw@a.com:8080/p?q"},
      {"clear query", [](GURL::Replacements* r) { r->ClearQuery(); },
       "http://user:pw@a.com:8080/p#r"},
      {"clear port", [](GURL::Replacements* r) { r->ClearPort(); },
       "http://user:pw@a.com/p?q#r"},
      {"clear user info",
       [](GURL::Replacements* r) {
         r->ClearUsername();
         r->ClearPassword();
       },
       "http://a.com:8080/p?q#r"},
      {"clear password only", [](GURL::Replacements* r) { r->ClearPassword(); },
       "http://user@a.com:8080/p?q#r"},
      {"set host", [](GURL::Replacements* r) { r->SetHostStr("B.com"); },
       "http://user:pw@b.com:8080/p?q#r"},
      {"set IDN host",
       [](GURL::Replacements* r) { r->SetHostStr("m\xc3\xbcnchen.de"); },
       "http://user:pw@xn--mnchen-3ya.de:8080/p?q#r"},
      {"set path without slash",
       [](GURL::Replacements* r) { r->SetPathStr("x y"); },
       "http://user:pw@a.com:8080/x%20y?q#r"},
      {"delimiters in a path are escaped",
       [](GURL::Replacements* r) { r->SetPathStr("/a?b#c"); },
       "http://user:pw@a.com:8080/a%3Fb%23c?q#r"},
      {"clear path", [](GURL::Replacements* r) { r->ClearPath(); },
       "http://user:pw@a.com:8080/?q#r"},
      {"set query with hash",
       [](GURL::Replacements* r) { r->SetQueryStr("a#b"); },
       "http://user:pw@a.com:8080/p?a%23b#r"},
      {"set empty query", [](GURL::Replacements* r) { r->SetQueryStr(""); },
       "http://user:pw@a.com:8080/p?#r"},
      {"set ref", [](GURL::Replacements* r) { r->SetRefStr("t op"); },
       "http://user:pw@a.com:8080/p?q#t%20op"},
      {"set default port", [](GURL::Replacements* r) { r->SetPortStr("80"); },
       "http://user:pw@a.com/p?q#r"},
      {"set port", [](GURL::Replacements* r) { r->SetPortStr("81"); },
       "http://user:pw@a.com:81/p?q#r"},
      {"set bad port", [](GURL::Replacements* r) { r->SetPortStr("x"); }, ""},
      {"clear host", [](GURL::Replacements* r) { r->ClearHost(); }, ""},
      {"host with slash", [](GURL::Replacements* r) { r->SetHostStr("a/b"); },
       ""},
      {"set user with at sign",
       [](GURL::Replacements* r) { r->SetUsernameStr("me@x"); },
       "http://me%40x:pw@a.com:8080/p?q#r"},
      {"set scheme https",
       [](GURL::Replacements* r) { r->SetSchemeStr("HTTPS"); },
       "https://user:pw@a.com:8080/p?q#r"},
      {"a scheme with host only drops user info and port",
       [](GURL::Replacements* r) { r->SetSchemeStr("chrome"); },
       "chrome://a.com/p?q#r"},
      {"scheme and path together",
       [](GURL::Replacements* r) {
         r->SetSchemeStr("https");
         r->SetPathStr("/new");
       },
       "https://user:pw@a.com:8080/new?q#r"},
      {"bad scheme", [](GURL::Replacements* r) { r->SetSchemeStr("ht tp"); },
       ""},
      {"empty scheme", [](GURL::Replacements* r) { r->SetSchemeStr(""); }, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    GURL::Replacements replacements;
    c.apply(&replacements);
    const GURL result = base.ReplaceComponents(replacements);
    if (std::string(c.expected).empty()) {
      EXPECT_FALSE(result.is_valid()) << result.possibly_invalid_spec();
    } else {
      ASSERT_TRUE(result.is_valid()) << result.possibly_invalid_spec();
      EXPECT_EQ(c.expected, result.spec());
      EXPECT_EQ(result.spec(), GURL(result.spec()).spec());
    }
  }
}

TEST(GURLTest, ReplaceComponentsOfOtherSchemes) {
  GURL::Replacements scheme;
  scheme.SetSchemeStr("halvex");
  EXPECT_EQ("halvex://settings/appearance?x#y",
            GURL("chrome://settings/appearance?x#y")
                .ReplaceComponents(scheme)
                .spec());
  GURL::Replacements back;
  back.SetSchemeStr("chrome");
  EXPECT_EQ("chrome://flags/",
            GURL("halvex://flags").ReplaceComponents(back).spec());

  GURL::Replacements ref;
  ref.SetRefStr("halvex-empty");
  EXPECT_EQ("about:blank#halvex-empty",
            GURL("about:blank#x").ReplaceComponents(ref).spec());

  // An opaque URL has no host to replace; its path may be replaced.
  GURL::Replacements host_and_path;
  host_and_path.SetHostStr("a.com");
  host_and_path.SetPathStr("srcdoc");
  EXPECT_EQ("about:srcdoc",
            GURL("about:blank").ReplaceComponents(host_and_path).spec());

  GURL::Replacements clear_ref;
  clear_ref.ClearRef();
  EXPECT_FALSE(GURL().ReplaceComponents(clear_ref).is_valid());
  EXPECT_FALSE(GURL("http://a b/").ReplaceComponents(clear_ref).is_valid());
}

TEST(GURLTest, DerivedUrls) {
  const GURL url("https://u:p@a.com:8/x?y#z");
  EXPECT_EQ("https://u:p@a.com:8/x?y", url.GetWithoutRef().spec());
  EXPECT_EQ("https://a.com:8/", url.DeprecatedGetOriginAsURL().spec());
  EXPECT_EQ("chrome://settings/",
            GURL("chrome://settings/x?y").DeprecatedGetOriginAsURL().spec());
  EXPECT_EQ("about:blank",
            GURL("about:blank#halvex-empty").GetWithoutRef().spec());
  EXPECT_EQ("http://a.com/", GURL("http://a.com/").GetWithoutRef().spec());
  EXPECT_FALSE(GURL("about:blank").DeprecatedGetOriginAsURL().is_valid());
  EXPECT_FALSE(GURL().DeprecatedGetOriginAsURL().is_valid());
}

TEST(GURLTest, ComparisonHashingAndPrinting) {
  EXPECT_EQ(GURL("HTTP://A.com"), GURL("http://a.com/"));
  EXPECT_NE(GURL("http://a.com/"), GURL("http://a.com/#"));
  EXPECT_TRUE(GURL("http://a.com/") == "http://a.com/");
  EXPECT_LT(GURL("http://a.com/"), GURL("http://b.com/"));
  EXPECT_EQ(GURL(), GURL(""));

  std::map<GURL, int> ordered = {{GURL("http://b/"), 2},
                                 {GURL("http://a/"), 1}};
  EXPECT_EQ(1, ordered.begin()->second);
  std::unordered_set<GURL> set = {GURL("http://a.com"), GURL("HTTP://a.com/"),
                                  GURL("http://b.com/")};
  EXPECT_EQ(2u, set.size());

  std::ostringstream out;
  out << GURL("chrome://settings") << " " << GURL("http://a b/");
  EXPECT_EQ("chrome://settings/ http://a b/", out.str());
}

TEST(GURLTest, CopyAndMove) {
  GURL a("http://a.com/x");
  GURL b(a);
  EXPECT_EQ(a, b);
  GURL c(std::move(a));
  EXPECT_EQ("http://a.com/x", c.spec());
  EXPECT_EQ("x", c.path().substr(1));
  b = GURL("about:blank");
  EXPECT_TRUE(b.IsAboutBlank());
  EXPECT_TRUE(GURL::EmptyGURL().is_empty());
}

TEST(UrlUtilTest, StandardSchemeRegistry) {
  EXPECT_TRUE(url::IsStandard("https"));
  EXPECT_TRUE(url::IsStandard("HALVEX"));
  EXPECT_FALSE(url::IsStandard("about"));
  EXPECT_FALSE(url::IsStandard(""));
  EXPECT_EQ(80, url::DefaultPortForScheme("http"));
  EXPECT_EQ(443, url::DefaultPortForScheme("wss"));
  EXPECT_EQ(21, url::DefaultPortForScheme("ftp"));
  EXPECT_EQ(url::PORT_UNSPECIFIED, url::DefaultPortForScheme("chrome"));

  const std::vector<std::string> schemes = url::GetStandardSchemes();
  auto position = [&](const std::string& s) {
    return std::find(schemes.begin(), schemes.end(), s) - schemes.begin();
  };
  EXPECT_EQ(position("chrome-experimental-site-token-provider") + 1,
            position("halvex"));

  {
    url::ScopedSchemeRegistryForTests scoped;
    url::AddStandardScheme("Demo", url::SCHEME_WITH_HOST);
    url::AddStandardScheme("demo", url::SCHEME_WITH_HOST_AND_PORT);
    url::SchemeType type;
    ASSERT_TRUE(url::GetStandardSchemeType("demo", &type));
    EXPECT_EQ(url::SCHEME_WITH_HOST, type);
    EXPECT_EQ("demo://host/x", GURL("demo://HOST/x").spec());
  }
  EXPECT_FALSE(url::IsStandard("demo"));
  EXPECT_EQ("demo://HOST/x", GURL("demo://HOST/x").spec());
}

}  // namespace

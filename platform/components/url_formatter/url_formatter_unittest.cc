/*
 * Runs FormatUrl over a table of URLs, flags and expected texts. Most rows use one combination of
 * all the omit flags; the others pass a single flag or none, to show that a flag affects only its
 * own part.
 */
#include "components/url_formatter/url_formatter.h"

#include <string>

#include "gtest/gtest.h"
#include "url/gurl.h"

namespace url_formatter {
namespace {

TEST(UrlFormatterTest, FormatUrlLeavesOutWhatItIsAskedTo) {
  constexpr FormatUrlType kBar = kFormatUrlOmitUsernamePassword |
                                 kFormatUrlOmitHTTP | kFormatUrlOmitHTTPS |
                                 kFormatUrlOmitTrailingSlashOnBareHostname;
  struct Case {
    const char* url;
    FormatUrlType types;
    bool unescape_spaces;
    std::u16string out;
  } cases[] = {
      {"https://example.test/", kBar, true, u"example.test"},
      {"http://example.test/", kBar, true, u"example.test"},
      {"https://user:pw@example.test/a%20b?q=1#top", kBar, true,
       u"example.test/a b?q=1#top"},
      {"https://user:pw@example.test/a%20b", kFormatUrlOmitNothing, false,
       u"https://user:pw@example.test/a%20b"},
      {"https://example.test:8443/", kBar, true, u"example.test:8443"},
      {"https://example.test/", kFormatUrlOmitHTTP, false,
       u"https://example.test/"},
      {"http://example.test/", kFormatUrlOmitHTTPS, false,
       u"http://example.test/"},
      {"ftp://example.test/", kBar, true, u"ftp://example.test"},
      // Only a bare host loses its slash.
      {"https://example.test/path/", kBar, true, u"example.test/path/"},
      {"about:blank", kBar, true, u"about:blank"},
  };
  for (const Case& test : cases) {
    // Names the URL in a failure message, since all rows share one expectation.
    SCOPED_TRACE(test.url);
    EXPECT_EQ(FormatUrl(GURL(test.url), test.types, test.unescape_spaces),
              test.out);
  }
}

}  // namespace
}  // namespace url_formatter

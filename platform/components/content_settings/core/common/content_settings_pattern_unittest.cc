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
    SCOPED_TRACE(c.text);
    const ContentSettingsPattern pattern =
        ContentSettingsPattern::FromString(c.text);
    EXPECT_EQ(c.valid, pattern.IsValid());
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

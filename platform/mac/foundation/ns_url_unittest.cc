/*
 * Checks which texts become URLs, that accepted text and scheme come back unchanged, and that
 * paths are escaped into file URLs the parser accepts. Refused cases leave the scheme empty, as it
 * is not compared for them.
 */
#include "mac/foundation/ns_url.h"

#include <string>

#include "gtest/gtest.h"

namespace {

TEST(NSURLTest, TakesOnlyURLReferences) {
  struct Case {
    const char* name;
    std::u16string text;
    bool taken;
    std::u16string scheme;
  };
  // The nul case gives its length, 11, so that the zero and the "b" after it are part of the text.
  const Case cases[] = {
      {"web", u"https://example.com/a?b=c#d", true, u"https"},
      {"upper-case scheme", u"JAVASCRIPT:x", true, u"JAVASCRIPT"},
      {"file", u"file:///etc", true, u"file"},
      {"relative", u"abc/def", true, u""},
      {"empty", u"", false, u""},
      {"leading space", u" https://a", false, u""},
      {"inner space", u"https://a b", false, u""},
      {"bad escape", u"https://a/%zz", false, u""},
      {"outside ASCII", u"https://例え.jp", false, u""},
      {"lone surrogate", std::u16string(u"https://a/") + char16_t(0xd800),
       false, u""},
      {"nul", std::u16string(u"https://a\0b", 11), false, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mac::Strong<NSURL> url = NSURL::URLWithString(c.text);
    ASSERT_EQ(c.taken, static_cast<bool>(url));
    if (url) {
      EXPECT_EQ(c.text, url->absoluteString());
      EXPECT_EQ(c.scheme, url->scheme());
    }
  }
  EXPECT_TRUE(NSURL::URLWithString(u"FILE:///x")->isFileURL());
  // "files" differs from "file" in length, so a shared prefix is not enough.
  EXPECT_FALSE(NSURL::URLWithString(u"files:///x")->isFileURL());
  // A long address is still one.
  EXPECT_TRUE(
      NSURL::URLWithString(u"https://a/" + std::u16string(100000, 'x')));
}

TEST(NSURLTest, FileURLsEscapeTheirPaths) {
  mac::Strong<NSURL> url = NSURL::fileURLWithPath("/tmp/a b/c#d");
  ASSERT_TRUE(url);
  // The space becomes %20 and the hash %23, which would otherwise start a fragment; the slashes
  // stay.
  EXPECT_EQ(u"file:///tmp/a%20b/c%23d", url->absoluteString());
  EXPECT_TRUE(url->isFileURL());
  EXPECT_TRUE(NSURL::URLWithString(url->absoluteString()));
  EXPECT_FALSE(NSURL::fileURLWithPath("relative"));
}

}  // namespace

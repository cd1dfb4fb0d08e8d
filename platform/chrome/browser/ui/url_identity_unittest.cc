/*
 * Checks UrlIdentity::CreateFromUrl against a table of addresses, each with its options and the
 * expected kind and name.
 */
#include "chrome/browser/ui/url_identity.h"

#include "gtest/gtest.h"
#include "url/gurl.h"

namespace {

// The rows cover secure and plain schemes, a port, an international host, a file both allowed and
// not, an extension, an address without a host and an invalid one. The file address keeps its name
// when kFile is not allowed, and only its type changes.
TEST(UrlIdentityTest, NamesSitesAsTheUserReadsThem) {
  const UrlIdentity::TypeSet all = {
      UrlIdentity::Type::kDefault, UrlIdentity::Type::kChromeExtension,
      UrlIdentity::Type::kIsolatedWebApp, UrlIdentity::Type::kFile};
  struct Case {
    const char* url;
    bool omit_scheme;
    UrlIdentity::TypeSet allowed;
    UrlIdentity::Type type;
    const char16_t* name;
  } cases[] = {
      {"https://a.test/", true, all, UrlIdentity::Type::kDefault, u"a.test"},
      {"https://a.test/", false, all, UrlIdentity::Type::kDefault,
       u"https://a.test"},
      {"https://a.test:8443/", true, all, UrlIdentity::Type::kDefault,
       u"a.test:8443"},
      {"http://a.test/", true, all, UrlIdentity::Type::kDefault,
       u"http://a.test"},
      {"https://xn--fiqs8s.test/", true, all, UrlIdentity::Type::kDefault,
       u"中国.test"},
      {"file:///tmp/a.html", true, all, UrlIdentity::Type::kFile,
       u"file:///tmp/a.html"},
      {"file:///tmp/a.html",
       true,
       {UrlIdentity::Type::kDefault},
       UrlIdentity::Type::kDefault,
       u"file:///tmp/a.html"},
      {"chrome-extension://abcdef/", true, all,
       UrlIdentity::Type::kChromeExtension, u"abcdef"},
      {"data:text/html,hi", true, all, UrlIdentity::Type::kDefault,
       u"data:text/html,hi"},
      {"not a url", true, all, UrlIdentity::Type::kDefault, u""},
  };
  for (const Case& c : cases) {
    // Adds the row's address to a failure message, since the rows share the same two checks.
    SCOPED_TRACE(c.url);
    // A null profile is enough because CreateFromUrl does not use that parameter.
    UrlIdentity identity = UrlIdentity::CreateFromUrl(
        nullptr, GURL(c.url), c.allowed,
        {.omit_cryptographic_scheme = c.omit_scheme});
    EXPECT_EQ(c.type, identity.type);
    EXPECT_EQ(c.name, identity.name);
  }
}

}  // namespace

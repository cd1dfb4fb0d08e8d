/*
 * Checks which scheme lists the display scheme ends up in and in which order the standard schemes
 * stand. The first two tests read the URL library's process-wide registry, so each opens a scoped
 * registry and resets it to the built-in schemes before looking. The third calls the client
 * directly on a local Schemes struct and needs no registry.
 */
#include "chrome/common/chrome_content_client.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/common/url_schemes.h"
#include "gtest/gtest.h"
#include "url/gurl.h"
#include "url/url_util.h"

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

TEST(ChromeContentClientTest, UrlLibraryKnowsOnlyItsOwnSchemes) {
  // Puts the registry back when the test ends, so that schemes registered here do not leak into
  // other tests.
  url::ScopedSchemeRegistryForTests scoped;
  scoped.ResetToBuiltInSchemes();
  EXPECT_EQ(
      (std::vector<std::string>{"https", "http", "file", "ftp", "wss", "ws"}),
      url::GetStandardSchemes());
  // Unregistered, halvex:// has no host: it parses as an opaque address.
  EXPECT_FALSE(GURL("halvex://settings").has_host());
  EXPECT_FALSE(GURL("chrome://settings").IsStandard());
}

TEST(ChromeContentClientTest, DisplaySchemeIsStandardAndInNoOtherList) {
  url::ScopedSchemeRegistryForTests scoped;
  scoped.ResetToBuiltInSchemes();
  content::RegisterContentSchemes();

  // The order is part of the check: first the six built-in schemes, then three that
  // ChromeContentClient does not push, then its own six in the order it pushes them.
  const std::vector<std::string> kStandard = {
      "https",         "http",
      "file",          "ftp",
      "wss",           "ws",
      "chrome",        "chrome-untrusted",
      "devtools",      "chrome-extension",
      "chrome-search", "chrome-distiller",
      "isolated-app",  "chrome-experimental-site-token-provider",
      "halvex",
  };
  EXPECT_EQ(kStandard, url::GetStandardSchemes());
  // Lowercasing the host and adding the "/" path happen only for a standard scheme, so this shows
  // that the registration affects parsing.
  EXPECT_EQ("halvex://settings/", GURL("HALVEX://Settings").spec());

  for (const std::vector<std::string>& list :
       {url::GetSecureSchemes(), url::GetLocalSchemes(),
        url::GetNoAccessSchemes(), url::GetCorsEnabledSchemes(),
        url::GetCSPBypassingSchemes(), url::GetEmptyDocumentSchemes(),
        content::GetSavableSchemes(), content::GetExtensionSchemes()}) {
    EXPECT_FALSE(Contains(list, "halvex"));
  }
  // The other lists carry the platform's own schemes.
  EXPECT_TRUE(Contains(url::GetSecureSchemes(), "chrome-extension"));
  EXPECT_TRUE(Contains(url::GetCSPBypassingSchemes(), "chrome-extension"));
  EXPECT_EQ(std::vector<std::string>{"chrome-extension"},
            content::GetExtensionSchemes());

  // Registering again (a second process start in one test run) adds nothing.
  content::RegisterContentSchemes();
  // Comparing the whole list also catches a duplicate, which Contains() would miss.
  EXPECT_EQ(kStandard, url::GetStandardSchemes());
}

TEST(ChromeContentClientTest, AdditionalSchemesInThePlatformsOrder) {
  ChromeContentClient client;
  content::ContentClient::Schemes schemes;
  client.AddAdditionalSchemes(&schemes);
  auto site_token = std::find(schemes.standard_schemes.begin(),
                              schemes.standard_schemes.end(),
                              "chrome-experimental-site-token-provider");
  ASSERT_NE(schemes.standard_schemes.end(), site_token);
  // Guards the next line, since reading the element at end() is undefined.
  ASSERT_NE(schemes.standard_schemes.end(), site_token + 1);
  EXPECT_EQ("halvex", *(site_token + 1));
  EXPECT_EQ(1, std::count(schemes.standard_schemes.begin(),
                          schemes.standard_schemes.end(), "halvex"));
}

}  // namespace

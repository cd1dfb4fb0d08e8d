/*
 * Checks how registrable domains are found and compared, using hosts under ordinary, private and
 * unknown suffixes as well as hosts that can have no domain. The first two tests call
 * GetDomainAndRegistry through its address and host-text overloads, and the last compares pairs of
 * addresses with SameDomainOrHost. Expected values depend on the public suffix list loaded at run
 * time.
 */
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"

#include "gtest/gtest.h"
#include "url/gurl.h"

namespace net::registry_controlled_domains {
namespace {

TEST(RegistryControlledDomainTest, DomainAndRegistryOfAddresses) {
  struct Case {
    const char* url;
    PrivateRegistryFilter filter;
    const char* expected;
  } cases[] = {
      {"https://www.example.com/a", EXCLUDE_PRIVATE_REGISTRIES, "example.com"},
      {"https://a.b.example.co.uk/", EXCLUDE_PRIVATE_REGISTRIES,
       "example.co.uk"},
      // A private registry counts only when asked for.
      {"https://me.github.io/", INCLUDE_PRIVATE_REGISTRIES, "me.github.io"},
      {"https://me.github.io/", EXCLUDE_PRIVATE_REGISTRIES, "github.io"},
      {"https://com/", EXCLUDE_PRIVATE_REGISTRIES, ""},
      {"https://co.uk/", EXCLUDE_PRIVATE_REGISTRIES, ""},
      {"https://intranet/", EXCLUDE_PRIVATE_REGISTRIES, ""},
      {"https://host.notaregistry/", EXCLUDE_PRIVATE_REGISTRIES, ""},
      {"https://192.168.1.1/", INCLUDE_PRIVATE_REGISTRIES, ""},
      {"file:///tmp/x", INCLUDE_PRIVATE_REGISTRIES, ""},
      {"not an address", INCLUDE_PRIVATE_REGISTRIES, ""},
  };
  // For a.b.example.co.uk the lookup tries ever shorter suffixes until "co.uk" matches, then
  // returns it with the label before it, "example.co.uk".
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, GetDomainAndRegistry(GURL(c.url), c.filter)) << c.url;
  }
}

TEST(RegistryControlledDomainTest, HostTextsWithStrayDots) {
  // Trailing dots are stripped before the lookup, so "..." below ends up empty, while a leading
  // dot as in ".com" is refused.
  EXPECT_EQ("example.com", GetDomainAndRegistry("www.example.com.",
                                                INCLUDE_PRIVATE_REGISTRIES));
  EXPECT_EQ("", GetDomainAndRegistry(".com", INCLUDE_PRIVATE_REGISTRIES));
  EXPECT_EQ("", GetDomainAndRegistry("", INCLUDE_PRIVATE_REGISTRIES));
  EXPECT_EQ("", GetDomainAndRegistry("...", INCLUDE_PRIVATE_REGISTRIES));
}

TEST(RegistryControlledDomainTest, SameDomainOrHost) {
  auto same = [](const char* a, const char* b) {
    return SameDomainOrHost(GURL(a), GURL(b), INCLUDE_PRIVATE_REGISTRIES);
  };
  EXPECT_TRUE(same("https://a.example.com/", "http://b.example.com/x"));
  EXPECT_FALSE(same("https://example.com/", "https://example.org/"));
  // With private registries included, github.io is itself a suffix, so each host is its own
  // domain.
  EXPECT_FALSE(same("https://me.github.io/", "https://you.github.io/"));
  // IP addresses have no registrable domain, so the hosts are compared, and the port is no part of
  // a host.
  EXPECT_TRUE(same("http://10.0.0.1/", "http://10.0.0.1:8080/"));
  EXPECT_FALSE(same("http://10.0.0.1/", "http://10.0.0.2/"));
  // Both hosts are empty here, and empty hosts do not count as the same.
  EXPECT_FALSE(same("data:text/plain,a", "data:text/plain,b"));
}

}  // namespace
}  // namespace net::registry_controlled_domains

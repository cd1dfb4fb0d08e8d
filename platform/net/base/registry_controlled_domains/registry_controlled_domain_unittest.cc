#include "net/base/registry_controlled_domains/registry_controlled_domain.h"

#include "gtest/gtest.h"

namespace net::registry_controlled_domains {
namespace {

TEST(RegistryControlledDomainTest, DomainAndRegistry) {
  struct Case {
    const char* host;
    PrivateRegistryFilter filter;
    const char* domain;
  } cases[] = {
      {"www.example.com", INCLUDE_PRIVATE_REGISTRIES, "example.com"},
      {"a.b.example.co.uk", INCLUDE_PRIVATE_REGISTRIES, "example.co.uk"},
      {"a.b.example.co.uk", EXCLUDE_PRIVATE_REGISTRIES, "example.co.uk"},
      {"me.github.io", INCLUDE_PRIVATE_REGISTRIES, "me.github.io"},
      {"me.github.io", EXCLUDE_PRIVATE_REGISTRIES, "github.io"},
      {"co.uk", INCLUDE_PRIVATE_REGISTRIES, ""},
      {"192.168.0.1", INCLUDE_PRIVATE_REGISTRIES, ""},
      {"", INCLUDE_PRIVATE_REGISTRIES, ""},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.host);
    EXPECT_EQ(GetDomainAndRegistry(test.host, test.filter), test.domain);
  }
}

TEST(RegistryControlledDomainTest, SameDomainOrHost) {
  auto same = [](const char* a, const char* b) {
    return SameDomainOrHost(GURL(a), GURL(b), INCLUDE_PRIVATE_REGISTRIES);
  };
  EXPECT_TRUE(same("https://a.example.com/", "http://b.example.com/x"));
  EXPECT_FALSE(same("https://example.com/", "https://example.org/"));
  EXPECT_FALSE(same("https://me.github.io/", "https://you.github.io/"));
  EXPECT_TRUE(same("http://10.0.0.1/", "http://10.0.0.1:8080/"));
  EXPECT_FALSE(same("http://10.0.0.1/", "http://10.0.0.2/"));
}

}  // namespace
}  // namespace net::registry_controlled_domains

// The registrable domain of a host ("domain and registry"): the public
// suffix of the host with the one label before it, read from the public
// suffix list. Hosts under an unknown suffix, IP addresses and hosts that
// are a suffix themselves have none.
#ifndef NET_BASE_REGISTRY_CONTROLLED_DOMAINS_REGISTRY_CONTROLLED_DOMAIN_H_
#define NET_BASE_REGISTRY_CONTROLLED_DOMAINS_REGISTRY_CONTROLLED_DOMAIN_H_

#include <string>
#include <string_view>

class GURL;

namespace net::registry_controlled_domains {

enum PrivateRegistryFilter {
  EXCLUDE_PRIVATE_REGISTRIES = 0,
  INCLUDE_PRIVATE_REGISTRIES,
};

// Empty when the address has no such domain.
std::string GetDomainAndRegistry(const GURL& gurl,
                                 PrivateRegistryFilter filter);
// `host` is a canonical host (lower case, no port).
std::string GetDomainAndRegistry(std::string_view host,
                                 PrivateRegistryFilter filter);

// True when both addresses have the same registrable domain, or, where
// either has none, the same (non-empty) host.
bool SameDomainOrHost(const GURL& a,
                      const GURL& b,
                      PrivateRegistryFilter filter);

}  // namespace net::registry_controlled_domains

#endif  // NET_BASE_REGISTRY_CONTROLLED_DOMAINS_REGISTRY_CONTROLLED_DOMAIN_H_

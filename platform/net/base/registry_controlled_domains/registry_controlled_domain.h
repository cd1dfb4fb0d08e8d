// Registrable domains ("eTLD+1") by the Public Suffix List, through libpsl.
#ifndef NET_BASE_REGISTRY_CONTROLLED_DOMAINS_REGISTRY_CONTROLLED_DOMAIN_H_
#define NET_BASE_REGISTRY_CONTROLLED_DOMAINS_REGISTRY_CONTROLLED_DOMAIN_H_

#include <string>
#include <string_view>

#include "url/gurl.h"

namespace net::registry_controlled_domains {

enum PrivateRegistryFilter {
  EXCLUDE_PRIVATE_REGISTRIES = 0,
  INCLUDE_PRIVATE_REGISTRIES,
};

// The registrable domain of `host` (lower case, canonical); empty for IP
// addresses, bare suffixes and hosts without one.
std::string GetDomainAndRegistry(std::string_view host,
                                 PrivateRegistryFilter filter);

// True when both URLs have the same registrable domain, or, where either
// has none, the same host.
bool SameDomainOrHost(const GURL& a,
                      const GURL& b,
                      PrivateRegistryFilter filter);

}  // namespace net::registry_controlled_domains

#endif  // NET_BASE_REGISTRY_CONTROLLED_DOMAINS_REGISTRY_CONTROLLED_DOMAIN_H_

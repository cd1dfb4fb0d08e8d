#include "net/base/registry_controlled_domains/registry_controlled_domain.h"

#include <libpsl.h>

namespace net::registry_controlled_domains {

std::string GetDomainAndRegistry(std::string_view host,
                                 PrivateRegistryFilter filter) {
  if (host.empty() || host.front() == '[') {
    return std::string();
  }
  const std::string text(host);
  // IPv4 addresses have no registrable domain.
  if (text.find_first_not_of("0123456789.") == std::string::npos) {
    return std::string();
  }
  const psl_ctx_t* psl = psl_builtin();
  if (!psl) {
    return std::string();
  }
  const char* domain = filter == INCLUDE_PRIVATE_REGISTRIES
                           ? psl_registrable_domain(psl, text.c_str())
                           : nullptr;
  if (filter == EXCLUDE_PRIVATE_REGISTRIES) {
    // Only the ICANN section: walk up until the rest is an ICANN suffix.
    size_t start = 0;
    while (true) {
      size_t dot = text.find('.', start);
      if (dot == std::string::npos) {
        return std::string();
      }
      const char* rest = text.c_str() + dot + 1;
      if (psl_is_public_suffix2(psl, rest, PSL_TYPE_ICANN)) {
        return text.substr(start);
      }
      start = dot + 1;
    }
  }
  return domain ? std::string(domain) : std::string();
}

bool SameDomainOrHost(const GURL& a,
                      const GURL& b,
                      PrivateRegistryFilter filter) {
  const std::string domain_a = GetDomainAndRegistry(a.host(), filter);
  const std::string domain_b = GetDomainAndRegistry(b.host(), filter);
  if (!domain_a.empty() || !domain_b.empty()) {
    return domain_a == domain_b;
  }
  return !a.host().empty() && a.host() == b.host();
}

}  // namespace net::registry_controlled_domains

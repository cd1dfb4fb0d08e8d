/*
 * Reduces an origin to its scheme and registrable domain, and converts that site to and from text.
 * The URL constructor goes through url::Origin, so both constructors apply the same rules.
 */
#include "net/base/schemeful_site.h"

#include "base/strings/strcat.h"
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"

namespace net {

SchemefulSite::SchemefulSite(const url::Origin& origin) {
  if (origin.opaque()) {
    // The members keep their defaults: opaque, with empty scheme and host.
    return;
  }
  opaque_ = false;
  scheme_ = origin.scheme();
  std::string domain = registry_controlled_domains::GetDomainAndRegistry(
      origin.host(), registry_controlled_domains::INCLUDE_PRIVATE_REGISTRIES);
  host_ = domain.empty() ? origin.host() : std::move(domain);
}

SchemefulSite::SchemefulSite(const GURL& url)
    : SchemefulSite(url::Origin::Create(url)) {}

// static
std::optional<SchemefulSite> SchemefulSite::Deserialize(std::string_view text) {
  const GURL url(text);
  if (!url.is_valid()) {
    return std::nullopt;
  }
  SchemefulSite site(url);
  if (site.opaque() || site.Serialize() != text) {
    return std::nullopt;
  }
  return site;
}

std::string SchemefulSite::Serialize() const {
  if (opaque_) {
    return "null";
  }
  return base::StrCat({scheme_, "://", host_});
}

GURL SchemefulSite::GetURL() const {
  if (opaque_) {
    return GURL();
  }
  return GURL(Serialize() + "/");
}

}  // namespace net

// The site of an origin: its scheme with its registrable domain (or its
// host when it has none, as for IP addresses and "localhost"). Ports are
// not part of a site. The site of an opaque origin is opaque.
#ifndef NET_BASE_SCHEMEFUL_SITE_H_
#define NET_BASE_SCHEMEFUL_SITE_H_

#include <compare>
#include <optional>
#include <string>
#include <string_view>

#include "url/gurl.h"
#include "url/origin.h"

namespace net {

class SchemefulSite {
 public:
  // An opaque site.
  SchemefulSite() = default;
  explicit SchemefulSite(const url::Origin& origin);
  explicit SchemefulSite(const GURL& url);

  // The site a serialization names; nullopt unless `text` is exactly
  // what Serialize() gives for some site that is not opaque.
  static std::optional<SchemefulSite> Deserialize(std::string_view text);

  bool opaque() const { return opaque_; }
  const std::string& scheme() const { return scheme_; }
  // The registrable domain, or the host where there is none.
  const std::string& registrable_domain_or_host() const { return host_; }

  // "scheme://domain"; "null" when opaque.
  std::string Serialize() const;
  // scheme://domain/ ; empty when opaque.
  GURL GetURL() const;

  // Opaque sites are equal to each other only here, for ordering in maps;
  // tests that need opaque sites apart use origins.
  friend bool operator==(const SchemefulSite&, const SchemefulSite&) = default;
  friend auto operator<=>(const SchemefulSite&, const SchemefulSite&) = default;

 private:
  bool opaque_ = true;
  std::string scheme_;
  std::string host_;
};

}  // namespace net

#endif  // NET_BASE_SCHEMEFUL_SITE_H_

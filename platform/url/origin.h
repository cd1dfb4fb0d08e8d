// The origin of a URL: scheme, host and port of a standard URL, or an
// opaque origin (data:, about:, a sandboxed page) that equals only itself.
#ifndef URL_ORIGIN_H_
#define URL_ORIGIN_H_

#include <cstdint>
#include <string>

#include "url/gurl.h"

namespace url {

class Origin {
 public:
  // A new opaque origin.
  Origin();

  // The origin of `url`: a tuple for a valid URL of a standard scheme
  // (file:// has an empty host), else a new opaque origin.
  static Origin Create(const GURL& url);

  bool opaque() const { return opaque_; }
  // Empty for an opaque origin.
  const std::string& scheme() const { return scheme_; }
  const std::string& host() const { return host_; }
  int port() const { return port_; }

  // scheme://host[:port] of a tuple origin; "null" for an opaque one.
  std::string Serialize() const;
  // The origin as a URL; empty for an opaque origin.
  GURL GetURL() const;

  bool IsSameOriginWith(const Origin& other) const;
  friend bool operator==(const Origin& a, const Origin& b) {
    return a.IsSameOriginWith(b);
  }

 private:
  bool opaque_ = true;
  uint64_t nonce_ = 0;
  std::string scheme_;
  std::string host_;
  int port_ = PORT_UNSPECIFIED_VALUE;

  static constexpr int PORT_UNSPECIFIED_VALUE = -1;
};

}  // namespace url

#endif  // URL_ORIGIN_H_

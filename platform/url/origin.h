// The origin of a document: a scheme, host and port tuple, or an opaque
// origin (data: URLs, sandboxed documents, anything without a host).
#ifndef URL_ORIGIN_H_
#define URL_ORIGIN_H_

#include <cstdint>
#include <ostream>
#include <string>

#include "url/gurl.h"

namespace url {

class Origin {
 public:
  // An opaque origin.
  Origin() = default;

  // The origin of `url`: opaque unless it is a valid standard URL with a
  // host, or a file URL (whose host may be empty).
  static Origin Create(const GURL& url);

  bool opaque() const { return opaque_; }
  const std::string& scheme() const { return scheme_; }
  const std::string& host() const { return host_; }
  // The scheme's default port when the URL gave none; 0 when opaque.
  uint16_t port() const { return port_; }

  // "scheme://host[:port]", the port only when it is not the default;
  // "null" for an opaque origin.
  std::string Serialize() const;
  // scheme://host[:port]/ of a tuple origin; an empty GURL when opaque.
  GURL GetURL() const;

  // Opaque origins are same-origin only with themselves (copies of one).
  bool IsSameOriginWith(const Origin& other) const;
  friend bool operator==(const Origin& a, const Origin& b) {
    return a.IsSameOriginWith(b);
  }

 private:
  bool opaque_ = true;
  // Tells copies of one opaque origin apart from other opaque origins.
  uint64_t nonce_ = 0;
  std::string scheme_;
  std::string host_;
  uint16_t port_ = 0;
};

std::ostream& operator<<(std::ostream& out, const Origin& origin);

}  // namespace url

#endif  // URL_ORIGIN_H_

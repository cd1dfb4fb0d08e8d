// An origin as the web engine's security checks see it.
#ifndef THIRD_PARTY_BLINK_RENDERER_PLATFORM_WEBORIGIN_SECURITY_ORIGIN_H_
#define THIRD_PARTY_BLINK_RENDERER_PLATFORM_WEBORIGIN_SECURITY_ORIGIN_H_

#include <string>

#include "url/gurl.h"
#include "url/origin.h"

namespace blink {

class SecurityOrigin {
 public:
  // The origin of a document loaded from `url`.
  static SecurityOrigin Create(const GURL& url);
  static SecurityOrigin CreateUniqueOpaque();

  // Empty for an opaque origin.
  const std::string& Protocol() const { return origin_.scheme(); }
  const std::string& Host() const { return origin_.host(); }
  bool IsOpaque() const { return origin_.opaque(); }
  std::string ToString() const { return origin_.Serialize(); }

  // Origins with universal access may request and display anything.
  void GrantUniversalAccess() { universal_access_ = true; }
  bool CanLoadLocalResources() const { return can_load_local_resources_; }

  // Whether this origin may fetch `url` (same origin or allowed by the
  // origin access list).
  bool CanRequest(const GURL& url) const;
  // Whether a page of this origin may display `url`: navigate a frame to
  // it, link to it or embed it.
  bool CanDisplay(const GURL& url) const;

  bool IsSameOriginWith(const SecurityOrigin& other) const {
    return origin_.IsSameOriginWith(other.origin_);
  }

 private:
  explicit SecurityOrigin(url::Origin origin);

  url::Origin origin_;
  bool universal_access_ = false;
  bool can_load_local_resources_ = false;
};

}  // namespace blink

#endif  // THIRD_PARTY_BLINK_RENDERER_PLATFORM_WEBORIGIN_SECURITY_ORIGIN_H_

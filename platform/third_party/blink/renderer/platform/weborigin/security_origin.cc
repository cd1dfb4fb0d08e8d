/*
 * Decides whether a page's origin may request or display a URL. CanDisplay picks a rule by the
 * URL's scheme, in a fixed order, and the first rule that applies gives the answer. It leans on
 * CanRequest for some schemes and on the SecurityPolicy allow list for others, while
 * SchemeRegistry says which scheme falls under which rule.
 */
#include "third_party/blink/renderer/platform/weborigin/security_origin.h"

#include <utility>

#include "third_party/blink/renderer/platform/weborigin/scheme_registry.h"
#include "third_party/blink/renderer/platform/weborigin/security_policy.h"
#include "url/url_constants.h"
// Halvex: the product's display scheme.
#include "halvex/browser/core/internal_url.h"

namespace blink {

// static
SecurityOrigin SecurityOrigin::Create(const GURL& url) {
  SecurityOrigin origin(url::Origin::Create(url));
  // Settled once from the scheme; an origin from CreateUniqueOpaque() keeps the default false.
  origin.can_load_local_resources_ =
      SchemeRegistry::ShouldTreatURLSchemeAsLocal(origin.Protocol());
  return origin;
}

// static
SecurityOrigin SecurityOrigin::CreateUniqueOpaque() {
  return SecurityOrigin(url::Origin());
}

SecurityOrigin::SecurityOrigin(url::Origin origin)
    : origin_(std::move(origin)) {}

bool SecurityOrigin::CanRequest(const GURL& url) const {
  if (universal_access_) {
    return true;
  }
  if (!IsOpaque() && IsSameOriginWith(Create(url))) {
    return true;
  }
  return SecurityPolicy::IsOriginAccessAllowed(*this, url);
}

bool SecurityOrigin::CanDisplay(const GURL& url) const {
  if (universal_access_) {
    return true;
  }
  if (url.SchemeIs(url::kDataScheme)) {
    return true;
  }
  const std::string protocol = url.scheme();
  if (SchemeRegistry::CanDisplayOnlyIfCanRequest(protocol)) {
    return CanRequest(url);
  }
  if (SchemeRegistry::ShouldTreatURLSchemeAsDisplayIsolated(protocol)) {
    // The scheme alone decides here; hosts are not compared.
    if (Protocol() == protocol) {
      return true;
    }
    // Halvex: the platform's own pages may display halvex:// addresses.
    if (protocol == halvex::kDisplayScheme &&
        Protocol() == halvex::kInternalScheme) {
      return true;
    }
    // Returns either way, so an isolated scheme never reaches the permissive default at the end.
    return SecurityPolicy::IsOriginAccessAllowed(*this, url);
  }
  if (SchemeRegistry::ShouldTreatURLSchemeAsLocal(protocol)) {
    return CanLoadLocalResources() ||
           SecurityPolicy::IsOriginAccessAllowed(*this, url);
  }
  // Ordinary schemes such as https may be displayed by any origin, even where CanRequest would
  // refuse.
  return true;
}

}  // namespace blink

// The web engine's origin access allow list: entries that let pages of one
// origin reach URLs of a given scheme and host they otherwise may not.
#ifndef THIRD_PARTY_BLINK_RENDERER_PLATFORM_WEBORIGIN_SECURITY_POLICY_H_
#define THIRD_PARTY_BLINK_RENDERER_PLATFORM_WEBORIGIN_SECURITY_POLICY_H_

#include <string>

#include "url/gurl.h"

namespace blink {

class SecurityOrigin;

class SecurityPolicy {
 public:
  // Pages of `source_origin` may reach destination_protocol://
  // destination_host (and its subdomains when asked).
  static void AddOriginAccessAllowListEntry(
      const SecurityOrigin& source_origin,
      const std::string& destination_protocol,
      const std::string& destination_host,
      bool allow_destination_subdomains);
  static void ClearOriginAccessListForTesting();

  static bool IsOriginAccessAllowed(const SecurityOrigin& active_origin,
                                    const GURL& url);
};

}  // namespace blink

#endif  // THIRD_PARTY_BLINK_RENDERER_PLATFORM_WEBORIGIN_SECURITY_POLICY_H_

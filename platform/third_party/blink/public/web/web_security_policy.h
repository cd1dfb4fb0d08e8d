// The renderer's entry points into the web engine's scheme and origin
// policy.
#ifndef THIRD_PARTY_BLINK_PUBLIC_WEB_WEB_SECURITY_POLICY_H_
#define THIRD_PARTY_BLINK_PUBLIC_WEB_WEB_SECURITY_POLICY_H_

#include <string_view>

namespace blink {

class WebSecurityPolicy {
 public:
  // Pages of other schemes may not display URLs of `scheme`.
  static void RegisterURLSchemeAsDisplayIsolated(std::string_view scheme);
};

}  // namespace blink

#endif  // THIRD_PARTY_BLINK_PUBLIC_WEB_WEB_SECURITY_POLICY_H_

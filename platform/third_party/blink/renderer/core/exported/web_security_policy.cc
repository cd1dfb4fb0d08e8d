/*
 * Forwards the public entry point to the engine's scheme registry and keeps no state of its own.
 */
#include "third_party/blink/public/web/web_security_policy.h"

#include "third_party/blink/renderer/platform/weborigin/scheme_registry.h"

namespace blink {

// static
void WebSecurityPolicy::RegisterURLSchemeAsDisplayIsolated(
    std::string_view scheme) {
  SchemeRegistry::RegisterURLSchemeAsDisplayIsolated(scheme);
}

}  // namespace blink

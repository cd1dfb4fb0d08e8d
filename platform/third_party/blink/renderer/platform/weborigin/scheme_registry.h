// The web engine's own lists of schemes with special standing, filled at
// renderer start-up before pages load and read from any renderer thread.
#ifndef THIRD_PARTY_BLINK_RENDERER_PLATFORM_WEBORIGIN_SCHEME_REGISTRY_H_
#define THIRD_PARTY_BLINK_RENDERER_PLATFORM_WEBORIGIN_SCHEME_REGISTRY_H_

#include <string>
#include <string_view>
#include <vector>

namespace blink {

class SchemeRegistry {
 public:
  // Pages of another scheme may not display URLs of a display-isolated
  // scheme (the internal pages' schemes).
  static void RegisterURLSchemeAsDisplayIsolated(std::string_view scheme);
  static bool ShouldTreatURLSchemeAsDisplayIsolated(std::string_view scheme);
  static std::vector<std::string> GetDisplayIsolatedSchemes();

  // Schemes whose URLs may be displayed only where they may be requested
  // (blob, filesystem).
  static bool CanDisplayOnlyIfCanRequest(std::string_view scheme);

  // Schemes of local files, which only origins allowed to load local
  // resources may display.
  static bool ShouldTreatURLSchemeAsLocal(std::string_view scheme);

  // Puts the lists back as they were before any registration.
  static void ResetForTesting();
};

}  // namespace blink

#endif  // THIRD_PARTY_BLINK_RENDERER_PLATFORM_WEBORIGIN_SCHEME_REGISTRY_H_

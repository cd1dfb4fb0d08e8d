// What runs in an extension's background, as its manifest's "background"
// says: a page ("page", or "scripts" in a page the browser makes), or a
// service worker ("service_worker"). A value of the wrong kind gives none.
#ifndef EXTENSIONS_COMMON_MANIFEST_HANDLERS_BACKGROUND_INFO_H_
#define EXTENSIONS_COMMON_MANIFEST_HANDLERS_BACKGROUND_INFO_H_

#include <string>

#include "extensions/common/extension.h"
#include "url/gurl.h"

namespace extensions {

inline constexpr char kGeneratedBackgroundPageFilename[] =
    "_generated_background_page.html";

class BackgroundInfo {
 public:
  // The background page's URL; empty when the extension has none.
  static GURL GetBackgroundURL(const Extension* extension);
  static bool HasBackgroundPage(const Extension* extension) {
    return GetBackgroundURL(extension).is_valid();
  }
  // The worker script, relative to the extension; empty when none.
  static std::string GetBackgroundServiceWorkerScript(
      const Extension* extension);
  static bool IsServiceWorkerBased(const Extension* extension) {
    return !GetBackgroundServiceWorkerScript(extension).empty();
  }
};

}  // namespace extensions

#endif  // EXTENSIONS_COMMON_MANIFEST_HANDLERS_BACKGROUND_INFO_H_

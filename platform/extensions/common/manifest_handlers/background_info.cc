/*
 * Looks up the manifest's "background" dictionary on each call and derives a page URL or a worker
 * script path from it, keeping no state between calls.
 */
#include "extensions/common/manifest_handlers/background_info.h"

#include "base/values.h"

namespace extensions {

// static
GURL BackgroundInfo::GetBackgroundURL(const Extension* extension) {
  const base::Value::Dict* background =
      extension ? extension->manifest().FindDict("background") : nullptr;
  if (!background) {
    return GURL();
  }
  // A string "page" settles the answer, even an empty one, which gives no page without trying
  // "scripts". A "page" of another type falls through to them.
  if (const std::string* page = background->FindString("page")) {
    return page->empty() ? GURL() : extension->GetResourceURL(*page);
  }
  const base::Value::List* scripts = background->FindList("scripts");
  if (scripts && !scripts->empty()) {
    return extension->GetResourceURL(kGeneratedBackgroundPageFilename);
  }
  return GURL();
}

// static
std::string BackgroundInfo::GetBackgroundServiceWorkerScript(
    const Extension* extension) {
  const base::Value::Dict* background =
      extension ? extension->manifest().FindDict("background") : nullptr;
  const std::string* script =
      background ? background->FindString("service_worker") : nullptr;
  return script ? *script : std::string();
}

}  // namespace extensions

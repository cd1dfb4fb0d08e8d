/*
 * Keeps one list of apps per browser context and finds the app for an address by comparing scope
 * strings.
 */
#include "chrome/browser/web_applications/web_app_registrar.h"

#include <memory>

#include "base/strings/string_util.h"
#include "content/public/browser/browser_context.h"

namespace web_app {

namespace {
// Holds its own address, which makes the key unique in the process.
const void* const kRegistrarKey = &kRegistrarKey;
}  // namespace

// static
WebAppRegistrar* WebAppRegistrar::FromBrowserContext(
    content::BrowserContext* context) {
  auto* registrar =
      static_cast<WebAppRegistrar*>(context->GetUserData(kRegistrarKey));
  if (!registrar) {
    auto owned = std::make_unique<WebAppRegistrar>();
    registrar = owned.get();
    // The context owns the registrar from here on; the raw pointer was taken before the move and
    // stays valid.
    context->SetUserData(kRegistrarKey, std::move(owned));
  }
  return registrar;
}

void WebAppRegistrar::RegisterApp(const std::string& app_id,
                                  const GURL& scope) {
  apps_.push_back({app_id, scope});
}

std::optional<std::string> WebAppRegistrar::FindBestAppWithUrlInScope(
    const GURL& url) const {
  const App* best = nullptr;
  for (const App& app : apps_) {
    // Validity comes first, as an invalid scope has no usable spec. On equal lengths the app
    // registered earlier wins.
    if (app.scope.is_valid() &&
        base::StartsWith(url.possibly_invalid_spec(), app.scope.spec()) &&
        (!best || app.scope.spec().size() > best->scope.spec().size())) {
      best = &app;
    }
  }
  if (!best) {
    return std::nullopt;
  }
  return best->id;
}

}  // namespace web_app

#include "halvex/browser/ui/webui/shell_webui_registration.h"

#include <memory>
#include <string>

#include "base/functional/bind.h"
#include "chrome/browser/chrome_browser_interface_binders_webui.h"
#include "chrome/common/webui_url_constants.h"
#include "content/public/browser/web_ui_controller.h"
#include "content/public/browser/webui_config_map.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/ui/webui/chrome_urls/chrome_urls_ui.h"
#include "halvex/browser/ui/webui/shell_page_ui.h"

namespace halvex {

namespace {

// Each page-handler factory and the hosts of the pages that may bind it.
struct PageBinder {
  const char* interface_name;
  const char* host;
  const char* also_host;
};

constexpr PageBinder kPageBinders[] = {
    {"halvex.lab.mojom.PageHandlerFactory", "lab", nullptr},
    {"halvex.settings.mojom.PageHandlerFactory", "settings", "welcome"},
    {"halvex.welcome.mojom.PageHandlerFactory", "welcome", nullptr},
    {"halvex.import_data.mojom.PageHandlerFactory", "import", nullptr},
    {"halvex.sites.mojom.PageHandlerFactory", "sites", nullptr},
    {"halvex.credits.mojom.PageHandlerFactory", "credits", nullptr},
    {"halvex.flags.mojom.PageHandlerFactory", "flags", nullptr},
    {"halvex.components.mojom.PageHandlerFactory", "components", nullptr},
    {"halvex.extensions.mojom.PageHandlerFactory", "extensions", nullptr},
    {"halvex.developer.mojom.PageHandlerFactory", "developer", nullptr},
    {"halvex.footprints.mojom.PageHandlerFactory", "footprints", nullptr},
    {"halvex.favorites.mojom.PageHandlerFactory", "favorites", nullptr},
    {"halvex.version.mojom.PageHandlerFactory", "version", nullptr},
    {"halvex.unsupported.mojom.PageHandlerFactory", "unsupported", nullptr},
};

bool IsPageController(const PageBinder& binder,
                      content::WebUIController* controller) {
  auto* page = controller->GetAs<ShellPageUI>();
  if (!page) {
    return false;
  }
  return page->host() == binder.host ||
         (binder.also_host && page->host() == binder.also_host);
}

}  // namespace

void RegisterWebUIConfigs() {
  content::WebUIConfigMap& map = content::WebUIConfigMap::GetInstance();
  for (std::string_view host : kAlwaysRegisteredPageHosts) {
    map.ReplaceWebUIConfig(
        std::make_unique<ShellPageUIConfig>(std::string(host)));
  }
  if (!IsOneWindowEnabled()) {
    return;
  }
  for (std::string_view host : kReplacedPageHosts) {
    if (host == chrome::kChromeUIChromeURLsHost) {
      map.ReplaceWebUIConfig(std::make_unique<ChromeUrlsUIConfig>());
      continue;
    }
    map.ReplaceWebUIConfig(
        std::make_unique<ShellPageUIConfig>(std::string(host)));
  }
}

void RegisterWebUIBinders(
    mojo::BinderMapWithContext<content::RenderFrameHost*>* map) {
  for (const PageBinder& binder : kPageBinders) {
    chrome::internal::RegisterWebUIControllerInterfaceBinder(
        map, binder.interface_name,
        base::BindRepeating(&IsPageController, binder));
  }
}

}  // namespace halvex

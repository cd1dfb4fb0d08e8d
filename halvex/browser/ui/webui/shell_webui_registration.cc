/*
 * Connects hosts to page controllers and mojo interfaces to the controllers that may bind them.
 * Two tables pair each host with a function that makes its config. Registration adds the first
 * table unconditionally and, with the one-window feature on, puts the second in place of the
 * platform's configs. Binder registration is separate and does not depend on the feature. A new
 * page with a handler factory therefore needs a table row here, an entry in the matching host list
 * and a binder.
 */
#include "halvex/browser/ui/webui/shell_webui_registration.h"

#include <memory>
#include <string>

#include "base/functional/bind.h"
#include "chrome/browser/chrome_browser_interface_binders_webui.h"
#include "content/public/browser/web_ui_controller.h"
#include "content/public/browser/web_ui_controller_interface_binder.h"
#include "content/public/browser/webui_config_map.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/ui/webui/chrome_urls/chrome_urls_ui.h"
#include "halvex/browser/ui/webui/components/components_ui.h"
#include "halvex/browser/ui/webui/developer/developer_ui.h"
#include "halvex/browser/ui/webui/extensions/extensions_ui.h"
#include "halvex/browser/ui/webui/favorites/favorites_ui.h"
#include "halvex/browser/ui/webui/flags/flags_ui.h"
#include "halvex/browser/ui/webui/footprints/footprints_ui.h"
#include "halvex/browser/ui/webui/import/import_data_ui.h"
#include "halvex/browser/ui/webui/lab/lab_ui.h"
#include "halvex/browser/ui/webui/settings/settings_ui.h"
#include "halvex/browser/ui/webui/shell_info_pages.h"
#include "halvex/browser/ui/webui/shell_page_ui.h"
#include "halvex/browser/ui/webui/shell_redirect_ui.h"
#include "halvex/browser/ui/webui/sites/sites_ui.h"
#include "halvex/browser/ui/webui/welcome/welcome_ui.h"
#include "url/gurl.h"

namespace halvex {

namespace {

using ConfigMaker = std::unique_ptr<content::WebUIConfig> (*)(const char*);

// The host argument is unused, because the config takes its host from Controller::kHost. A row's
// host must equal that constant, or the table would name one address and register another.
template <typename Controller>
std::unique_ptr<content::WebUIConfig> MakeConfig(const char* host) {
  return std::make_unique<ShellPageUIConfigFor<Controller>>();
}

std::unique_ptr<content::WebUIConfig> MakeChromeUrlsConfig(const char*) {
  return std::make_unique<ChromeUrlsUIConfig>();
}

// Here the host does matter: the same config type serves both history and downloads, and only this
// argument tells them apart.
template <typename Config>
std::unique_ptr<content::WebUIConfig> MakeRedirectConfig(const char* host) {
  return std::make_unique<Config>(host);
}

// The maker is a plain function pointer, which lets the tables be constexpr and puts off creating
// any config until registration runs.
struct PageConfig {
  const char* host;
  ConfigMaker make;
};

// Registered whatever the feature says, in this order.
constexpr PageConfig kAlwaysRegistered[] = {
    {"lab", &MakeConfig<LabUI>},
    {"sites", &MakeConfig<SitesUI>},
    {"developer", &MakeConfig<DeveloperUI>},
    {"footprints", &MakeConfig<FootprintsUI>},
    {"favorites", &MakeConfig<FavoritesUI>},
    {"unsupported", &MakeConfig<UnsupportedUI>},
    {"import", &MakeConfig<ImportDataUI>},
};

// With the feature on, in place of the platform's, in this order.
constexpr PageConfig kReplaced[] = {
    {"settings", &MakeConfig<SettingsUI>},
    {"credits", &MakeConfig<CreditsUI>},
    {"flags", &MakeConfig<FlagsUI>},
    {"components", &MakeConfig<ComponentsUI>},
    {"extensions", &MakeConfig<ExtensionsUI>},
    {"chrome-urls", &MakeChromeUrlsConfig},
    {"version", &MakeConfig<VersionUI>},
    {"welcome", &MakeConfig<WelcomeUI>},
    {"history", &MakeRedirectConfig<FootprintsRedirectUIConfig>},
    {"downloads", &MakeRedirectConfig<FootprintsRedirectUIConfig>},
    {"bookmarks", &MakeRedirectConfig<BookmarksRedirectUIConfig>},
};

}  // namespace

void OverrideWebUIConfig(content::WebUIConfigMap& map,
                         std::string_view host,
                         std::unique_ptr<content::WebUIConfig> config) {
  const GURL url("chrome://" + std::string(host));
  // The platform's map refuses a second config for one origin.
  map.RemoveConfig(url.scheme(), url.host());
  // The map takes ownership of the config.
  map.AddWebUIConfig(std::move(config));
}

void RegisterWebUIConfigs() {
  // These asserts compare only the lengths with the host lists. A changed name or order passes
  // them, so tables and lists have to be edited together.
  static_assert(std::size(kAlwaysRegistered) ==
                std::size(kAlwaysRegisteredPageHosts));
  static_assert(std::size(kReplaced) == std::size(kReplacedPageHosts));
  content::WebUIConfigMap& map = content::WebUIConfigMap::GetInstance();
  for (const PageConfig& page : kAlwaysRegistered) {
    // Nothing is removed first, so these hosts must not be in the map yet. Running registration
    // twice needs the map cleared in between.
    map.AddWebUIConfig(page.make(page.host));
  }
  // With the feature off the platform's own pages keep their configs. The pages added above stay
  // in the map, but their IsWebUIEnabled then answers false.
  if (!IsOneWindowEnabled()) {
    return;
  }
  for (const PageConfig& page : kReplaced) {
    // The feature is read when registration runs, so switching it on later does not bring these
    // replacements in.
    OverrideWebUIConfig(map, page.host, page.make(page.host));
  }
}

// Each call names an interface and the controllers allowed to receive it. When a frame asks for
// the interface, the binder checks the frame's controller against those types and calls its
// BindInterface, so a listed class needs an overload for that receiver. The redirect controllers
// have no entry, since their script only replaces the location.
void RegisterWebUIBinders(
    mojo::BinderMapWithContext<content::RenderFrameHost*>* map) {
  content::RegisterWebUIControllerInterfaceBinder<
      lab::mojom::PageHandlerFactory, LabUI>(map);
  // Two controllers are listed because the welcome page uses the settings handler as well; without
  // WelcomeUI here its request for the settings factory would not be bound.
  content::RegisterWebUIControllerInterfaceBinder<
      settings::mojom::PageHandlerFactory, SettingsUI, WelcomeUI>(map);
  content::RegisterWebUIControllerInterfaceBinder<
      welcome::mojom::PageHandlerFactory, WelcomeUI>(map);
  content::RegisterWebUIControllerInterfaceBinder<
      import_data::mojom::PageHandlerFactory, ImportDataUI>(map);
  content::RegisterWebUIControllerInterfaceBinder<
      sites::mojom::PageHandlerFactory, SitesUI>(map);
  content::RegisterWebUIControllerInterfaceBinder<
      credits::mojom::PageHandlerFactory, CreditsUI>(map);
  content::RegisterWebUIControllerInterfaceBinder<
      flags::mojom::PageHandlerFactory, FlagsUI>(map);
  content::RegisterWebUIControllerInterfaceBinder<
      components::mojom::PageHandlerFactory, ComponentsUI>(map);
  content::RegisterWebUIControllerInterfaceBinder<
      extensions::mojom::PageHandlerFactory, ExtensionsUI>(map);
  content::RegisterWebUIControllerInterfaceBinder<
      developer::mojom::PageHandlerFactory, DeveloperUI>(map);
  content::RegisterWebUIControllerInterfaceBinder<
      footprints::mojom::PageHandlerFactory, FootprintsUI>(map);
  content::RegisterWebUIControllerInterfaceBinder<
      favorites::mojom::PageHandlerFactory, FavoritesUI>(map);
  content::RegisterWebUIControllerInterfaceBinder<
      version::mojom::PageHandlerFactory, VersionUI>(map);
  content::RegisterWebUIControllerInterfaceBinder<
      unsupported::mojom::PageHandlerFactory, UnsupportedUI>(map);
}

}  // namespace halvex

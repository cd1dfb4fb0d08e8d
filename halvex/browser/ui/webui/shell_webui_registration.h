// Halvex's WebUI configs and the binders of its pages' interfaces, added
// to the platform's while it fills its own.
#ifndef HALVEX_BROWSER_UI_WEBUI_SHELL_WEBUI_REGISTRATION_H_
#define HALVEX_BROWSER_UI_WEBUI_SHELL_WEBUI_REGISTRATION_H_

#include <array>
#include <memory>
#include <string_view>

#include "mojo/public/cpp/bindings/binder_map.h"

namespace content {
class RenderFrameHost;
class WebUIConfig;
class WebUIConfigMap;
}  // namespace content

namespace halvex {

// Hosts whose Halvex config is registered whatever the feature says.
inline constexpr std::array<std::string_view, 7> kAlwaysRegisteredPageHosts = {
    "lab",       "sites",       "developer", "footprints",
    "favorites", "unsupported", "import",
};

// Hosts where, with the feature on, Halvex's config replaces the
// platform's.
inline constexpr std::array<std::string_view, 11> kReplacedPageHosts = {
    "settings", "credits", "flags",   "components", "extensions", "chrome-urls",
    "version",  "welcome", "history", "downloads",  "bookmarks",
};

// Adds Halvex's configs to the platform's config map; replaces the
// platform's for kReplacedPageHosts only with the feature on. Every config
// is on exactly while the feature is.
void RegisterWebUIConfigs();

// Puts `config` in place of the config of chrome://<host>, which is
// destroyed; adds it when there is none.
void OverrideWebUIConfig(content::WebUIConfigMap& map,
                         std::string_view host,
                         std::unique_ptr<content::WebUIConfig> config);

// Adds a binder for each of Halvex's page-handler factory interfaces, each
// bound only in main frames of its page's controller; any other request is
// a bad message. No feature check.
void RegisterWebUIBinders(
    mojo::BinderMapWithContext<content::RenderFrameHost*>* map);

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_SHELL_WEBUI_REGISTRATION_H_

// Halvex's WebUI configs and the binders of its pages' interfaces, added
// to the platform's while it fills its own.
#ifndef HALVEX_BROWSER_UI_WEBUI_SHELL_WEBUI_REGISTRATION_H_
#define HALVEX_BROWSER_UI_WEBUI_SHELL_WEBUI_REGISTRATION_H_

#include <array>
#include <string_view>

#include "mojo/public/cpp/bindings/binder_map.h"

namespace content {
class RenderFrameHost;
}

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
// platform's for kReplacedPageHosts only with the feature on.
void RegisterWebUIConfigs();

// Adds a binder for each of Halvex's page-handler factory interfaces, each
// bound only in frames of its page's controller. No feature check.
void RegisterWebUIBinders(
    mojo::BinderMapWithContext<content::RenderFrameHost*>* map);

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_SHELL_WEBUI_REGISTRATION_H_

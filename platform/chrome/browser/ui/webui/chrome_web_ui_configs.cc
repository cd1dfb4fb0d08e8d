/*
 * Fills the WebUI config map with one config per host, so that a URL's host decides which
 * controller is built. RegisterChromeWebUIConfigs walks the platform's URL table, cuts each entry
 * down to its host and picks a config type for it. Two hosts get controllers of their own; the
 * others share ChromePageUI, which the config template hands its host. Halvex's registration has
 * to stay last, since its configs replace ones already in the map.
 */
#include "chrome/browser/ui/webui/chrome_web_ui_configs.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <set>
#include <string_view>

#include "chrome/browser/ui/webui/accessibility/accessibility_ui.h"
#include "chrome/browser/ui/webui/print_preview/print_preview_ui.h"
#include "chrome/common/webui_url_constants.h"
#include "content/public/browser/internal_webui_config.h"
#include "content/public/browser/webui_config.h"
#include "content/public/browser/webui_config_map.h"
#include "content/public/common/url_constants.h"
// Halvex: its configs, registered last.
#include "halvex/browser/ui/webui/shell_webui_registration.h"

namespace {

// The platform's internal debugging pages among them.
// Besides every "-internals" host.
constexpr std::string_view kInternalDebuggingHosts[] = {
    "device-log",
    "histograms",
    "tracing",
    "ukm",
};

bool IsInternalDebuggingHost(std::string_view host) {
  // The hyphen is part of the match: "net-internals" passes on its suffix, while plain "internals"
  // does not.
  return host.ends_with("-internals") ||
         std::find(std::begin(kInternalDebuggingHosts),
                   std::end(kInternalDebuggingHosts),
                   host) != std::end(kInternalDebuggingHosts);
}

template <typename Base>
class ChromePageUIConfig : public Base {
 public:
  explicit ChromePageUIConfig(std::string_view host)
      : Base(content::kChromeUIScheme, host) {}

  std::unique_ptr<content::WebUIController> CreateWebUIController(
      content::WebUI* web_ui,
      const GURL& url) override {
    // Base is a template parameter, so host() is found only through `this->`; a bare call would
    // not compile.
    return std::make_unique<ChromePageUI>(web_ui, this->host());
  }
};

}  // namespace

ChromePageUI::ChromePageUI(content::WebUI* web_ui, const std::string& host)
    : ui::MojoWebUIController(web_ui), host_(host) {}

ChromePageUI::~ChromePageUI() = default;

void RegisterChromeWebUIConfigs() {
  content::WebUIConfigMap& map = content::WebUIConfigMap::GetInstance();
  std::set<std::string_view> hosts;
  for (std::string_view entry : chrome::kChromeHostURLs) {
    // A page is registered once, by its host.
    const std::string_view host = entry.substr(0, entry.find('/'));
    // Entries such as "page" and "page/sub" both reduce to "page"; the second insert reports false
    // and is skipped.
    if (!hosts.insert(host).second) {
      continue;
    }
    // Hosts with their own controller are tested first, so the general branches below cannot claim
    // them.
    if (host == chrome::kChromeUIAccessibilityHost) {
      map.AddWebUIConfig(
          std::make_unique<content::DefaultWebUIConfig<AccessibilityUI>>(
              content::kChromeUIScheme, host));
    } else if (host == chrome::kChromeUIPrintHost) {
      map.AddWebUIConfig(
          std::make_unique<content::DefaultWebUIConfig<PrintPreviewUI>>(
              content::kChromeUIScheme, host));
    } else if (IsInternalDebuggingHost(host)) {
      map.AddWebUIConfig(
          std::make_unique<ChromePageUIConfig<content::InternalWebUIConfig>>(
              host));
    } else {
      map.AddWebUIConfig(
          std::make_unique<ChromePageUIConfig<content::WebUIConfig>>(host));
    }
  }
  // The first-run page is not listed on chrome://chrome-urls.
  map.AddWebUIConfig(std::make_unique<ChromePageUIConfig<content::WebUIConfig>>(
      chrome::kChromeUIWelcomeHost));
  // Halvex: the very last step, so its configs replace the platform's.
  halvex::RegisterWebUIConfigs();
}

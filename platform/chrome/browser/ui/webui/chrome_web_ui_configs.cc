#include "chrome/browser/ui/webui/chrome_web_ui_configs.h"

#include <memory>

#include "chrome/browser/ui/webui/accessibility/accessibility_ui.h"
#include "chrome/browser/ui/webui/print_preview/print_preview_ui.h"
#include "chrome/common/webui_url_constants.h"
#include "content/public/browser/webui_config.h"
#include "content/public/browser/webui_config_map.h"
#include "content/public/common/url_constants.h"
// Halvex: its configs, registered last.
#include "halvex/browser/ui/webui/shell_webui_registration.h"

namespace {

class ChromePageUIConfig : public content::WebUIConfig {
 public:
  explicit ChromePageUIConfig(std::string_view host)
      : content::WebUIConfig(content::kChromeUIScheme, host) {}

  std::unique_ptr<content::WebUIController> CreateWebUIController(
      content::WebUI* web_ui,
      const GURL& url) override {
    return std::make_unique<ChromePageUI>(web_ui, host());
  }
};

}  // namespace

ChromePageUI::ChromePageUI(content::WebUI* web_ui, const std::string& host)
    : ui::MojoWebUIController(web_ui), host_(host) {}

ChromePageUI::~ChromePageUI() = default;

void RegisterChromeWebUIConfigs() {
  content::WebUIConfigMap& map = content::WebUIConfigMap::GetInstance();
  for (std::string_view host : chrome::kChromeHostURLs) {
    if (host == chrome::kChromeUIAccessibilityHost) {
      map.AddWebUIConfig(
          std::make_unique<content::DefaultWebUIConfig<AccessibilityUI>>(
              content::kChromeUIScheme, host));
    } else if (host == chrome::kChromeUIPrintHost) {
      map.AddWebUIConfig(
          std::make_unique<content::DefaultWebUIConfig<PrintPreviewUI>>(
              content::kChromeUIScheme, host));
    } else {
      map.AddWebUIConfig(std::make_unique<ChromePageUIConfig>(host));
    }
  }
  // Halvex: the very last step, so its configs replace the platform's.
  halvex::RegisterWebUIConfigs();
}

#include "halvex/browser/ui/webui/chrome_urls/chrome_urls_ui.h"

#include "chrome/browser/ui/webui/webui_util.h"
#include "chrome/common/webui_url_constants.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_data_source.h"
#include "content/public/common/url_constants.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/ui/webui/shell_page_data_source.h"
#include "halvex/browser/ui/webui/shell_page_look.h"
#include "halvex/grit/halvex_resources.h"

namespace halvex {

ChromeUrlsUI::ChromeUrlsUI(content::WebUI* web_ui)
    : content::WebUIController(web_ui) {
  EnsureShellResources();
  // The browser context's data manager keeps the source, so the bare pointer is used only for the
  // setup here.
  content::WebUIDataSource* source = content::WebUIDataSource::CreateAndAdd(
      web_ui->GetWebContents()->GetBrowserContext(),
      chrome::kChromeUIChromeURLsHost);
  static constexpr webui::ResourcePath kResources[] = {
      {"index.css", IDR_HALVEX_CHROME_URLS_INDEX_CSS},
      {"index.html", IDR_HALVEX_CHROME_URLS_INDEX_HTML},
      {"index.js", IDR_HALVEX_CHROME_URLS_INDEX_JS},
  };
  // The last argument is the default resource, so index.html answers for the bare host as well as
  // by its name.
  webui::SetupWebUIDataSource(source, kResources,
                              IDR_HALVEX_CHROME_URLS_INDEX_HTML);
  SetupPageDataSource(source);
  AllowDisplayScheme(web_ui);
}

ChromeUrlsUI::~ChromeUrlsUI() = default;

ChromeUrlsUIConfig::ChromeUrlsUIConfig()
    : content::WebUIConfig(content::kChromeUIScheme,
                           chrome::kChromeUIChromeURLsHost) {}

bool ChromeUrlsUIConfig::IsWebUIEnabled(content::BrowserContext*) {
  // The context is ignored, so the answer is the same for every profile.
  return IsOneWindowEnabled();
}

std::unique_ptr<content::WebUIController>
ChromeUrlsUIConfig::CreateWebUIController(content::WebUI* web_ui,
                                          const GURL& url) {
  return std::make_unique<ChromeUrlsUI>(web_ui);
}

}  // namespace halvex

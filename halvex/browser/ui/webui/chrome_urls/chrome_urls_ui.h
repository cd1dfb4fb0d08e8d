// The list of Halvex's internal pages at chrome://chrome-urls: a page of
// its own files and the shared strings, with no interface of its own.
#ifndef HALVEX_BROWSER_UI_WEBUI_CHROME_URLS_CHROME_URLS_UI_H_
#define HALVEX_BROWSER_UI_WEBUI_CHROME_URLS_CHROME_URLS_UI_H_

#include <memory>

#include "content/public/browser/web_ui_controller.h"
#include "content/public/browser/webui_config.h"

namespace halvex {

class ChromeUrlsUI : public content::WebUIController {
 public:
  explicit ChromeUrlsUI(content::WebUI* web_ui);
  ChromeUrlsUI(const ChromeUrlsUI&) = delete;
  ChromeUrlsUI& operator=(const ChromeUrlsUI&) = delete;
  ~ChromeUrlsUI() override;
};

// chrome://chrome-urls, on while the feature is.
class ChromeUrlsUIConfig : public content::WebUIConfig {
 public:
  ChromeUrlsUIConfig();

  bool IsWebUIEnabled(content::BrowserContext* browser_context) override;
  std::unique_ptr<content::WebUIController> CreateWebUIController(
      content::WebUI* web_ui,
      const GURL& url) override;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_CHROME_URLS_CHROME_URLS_UI_H_

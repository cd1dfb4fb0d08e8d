#include "chrome/browser/browser_about_handler.h"

#include <string>

#include "chrome/common/webui_url_constants.h"
#include "content/public/common/url_constants.h"

bool WillHandleBrowserAboutURL(GURL* url, content::BrowserContext*) {
  if (url->IsAboutBlank() || url->IsAboutSrcdoc()) {
    return false;
  }
  GURL internal = *url;
  if (url->SchemeIs(url::kAboutScheme)) {
    // about:version -> chrome://version
    internal =
        GURL(std::string(content::kChromeUIScheme) + "://" + url->GetContent());
  }
  if (!internal.is_valid() || !internal.SchemeIs(content::kChromeUIScheme)) {
    return false;
  }
  std::string host = internal.host();
  if (host == chrome::kChromeUIAboutHost) {
    host = chrome::kChromeUIChromeURLsHost;
  } else if (host == chrome::kChromeUISyncHost) {
    host = chrome::kChromeUISyncInternalsHost;
  }
  GURL::Replacements replacements;
  replacements.SetHostStr(host);
  *url = internal.ReplaceComponents(replacements);
  return false;
}

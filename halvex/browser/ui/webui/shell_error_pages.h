// Halvex's own error and interstitial pages in place of the platform's.
#ifndef HALVEX_BROWSER_UI_WEBUI_SHELL_ERROR_PAGES_H_
#define HALVEX_BROWSER_UI_WEBUI_SHELL_ERROR_PAGES_H_

#include <memory>

#include "content/public/browser/content_browser_client.h"

namespace content {
class BrowserContext;
class NavigationHandle;
}  // namespace content

namespace halvex {

// With the feature on and a main-frame navigation: the product's error
// page, filled with the platform's error data for the "net" domain and
// "platform", "language", "accent" and "override_error_page" = true.
std::unique_ptr<content::AlternativeErrorPageOverrideInfo> BuildNetErrorPage(
    content::NavigationHandle* navigation,
    content::BrowserContext* browser_context,
    int error_code);

// Installs the process-wide override that shows Halvex's interstitial page
// for "SSL" and "SAFEBROWSING" page data while the feature is on.
void InstallInterstitialOverride();

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_SHELL_ERROR_PAGES_H_

// Halvex's one error page for a failed load, a crashed tab and the SSL and
// Safe Browsing interstitials, in place of the platform's.
#ifndef HALVEX_BROWSER_UI_WEBUI_SHELL_ERROR_PAGES_H_
#define HALVEX_BROWSER_UI_WEBUI_SHELL_ERROR_PAGES_H_

#include <memory>
#include <optional>
#include <string>

#include "base/values.h"
#include "content/public/browser/content_browser_client.h"
#include "url/gurl.h"

namespace content {
class BrowserContext;
class NavigationHandle;
class WebContents;
}  // namespace content

namespace halvex {

// With the feature on and a load in the primary main frame: the product's
// error page, with the platform's error-page state for the "net" domain
// and "platform", "language", "accent" and "override_error_page" = true.
std::unique_ptr<content::AlternativeErrorPageOverrideInfo> BuildNetErrorPage(
    content::NavigationHandle* navigation,
    content::BrowserContext* browser_context,
    int error_code);

// Installs RenderInterstitialPage as the platform's interstitial override.
void InstallInterstitialOverride();

// With the feature on, for "SSL" and "SAFEBROWSING" data: "title" set to
// "tabTitle" when present (even empty), else the request's host; the look
// entries added; the error page rendered with the whole data. Nothing
// otherwise, which keeps the platform's page.
std::optional<std::string> RenderInterstitialPage(
    content::WebContents* web_contents,
    const GURL& request_url,
    base::Value::Dict* load_time_data);

// The error page rendered with `data` (template expressions filled in, the
// data appended as the page's load-time data).
std::string RenderErrorPage(const base::Value::Dict& data);

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_SHELL_ERROR_PAGES_H_

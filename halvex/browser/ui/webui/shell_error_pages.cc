/*
 * Supplies one error page template to several callers. BuildNetErrorPage answers a failed load
 * with parameters and a resource id and leaves the rendering to its caller, while
 * RenderInterstitialPage returns finished HTML through RenderErrorPage. Both add the same look
 * entries, and both return nothing when the platform's page should stay.
 * InstallInterstitialOverride has to run before the first interstitial that should get this page.
 */
#include "halvex/browser/ui/webui/shell_error_pages.h"

#include <string>
#include <utility>

#include "base/functional/bind.h"
#include "chrome/browser/browser_process.h"
#include "components/error_page/common/localized_error.h"
#include "components/security_interstitials/content/security_interstitial_page.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/navigation_handle.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/ui/webui/shell_page_data_source.h"
#include "halvex/browser/ui/webui/shell_page_look.h"
#include "halvex/grit/halvex_resources.h"
#include "ui/base/resource/resource_bundle.h"
#include "ui/base/webui/web_ui_util.h"

namespace halvex {

namespace {

// The platform's code of a load an extension (a content blocker) stopped.
constexpr int kBlockedByClient = -20;

// Falls back to US English when there is no browser process.
std::string ApplicationLocale() {
  return g_browser_process ? g_browser_process->GetApplicationLocale()
                           : std::string("en-US");
}

}  // namespace

std::string RenderErrorPage(const base::Value::Dict& data) {
  // The template is read from the resource bundle on the next line, so the resources have to be
  // loaded by then.
  EnsureShellResources();
  return webui::GetI18nTemplateHtml(ui::ResourceBundle::GetRawDataResource(
                                        IDR_HALVEX_ERROR_PAGE_ERROR_PAGE_HTML),
                                    data);
}

std::unique_ptr<content::AlternativeErrorPageOverrideInfo> BuildNetErrorPage(
    content::NavigationHandle* navigation,
    content::BrowserContext* browser_context,
    int error_code) {
  if (!IsOneWindowEnabled() || !navigation ||
      !navigation->IsInPrimaryMainFrame()) {
    return nullptr;
  }
  // The result names the template only by its id, so the resources are loaded here for whoever
  // renders it later.
  EnsureShellResources();
  // The strings vary with the error code, the address, off-the-record mode, the locale and whether
  // an extension blocked the load. The other switches are fixed to false. A null browser context
  // counts as not off the record.
  error_page::LocalizedError::PageState state =
      error_page::LocalizedError::GetPageState(
          error_code, error_page::kNetErrorDomain, navigation->GetURL(),
          /*is_post=*/false, /*is_secure_dns_network_error=*/false,
          /*stale_copy_in_cache=*/false,
          /*can_show_network_diagnostics_dialog=*/false,
          browser_context && browser_context->IsOffTheRecord(),
          /*offline_content_feature_enabled=*/false,
          /*auto_fetch_feature_enabled=*/false, /*is_kiosk_mode=*/false,
          ApplicationLocale(),
          /*is_blocked_by_extension=*/error_code == kBlockedByClient,
          /*error_page_params=*/nullptr);
  base::Value::Dict params = std::move(state.strings);
  AddPageLook(&params);
  params.Set("override_error_page", true);
  auto info = std::make_unique<content::AlternativeErrorPageOverrideInfo>();
  info->alternative_error_page_params = std::move(params);
  info->resource_id = IDR_HALVEX_ERROR_PAGE_ERROR_PAGE_HTML;
  return info;
}

void InstallInterstitialOverride() {
  security_interstitials::SecurityInterstitialPage::SetPageOverride(
      base::BindRepeating(&RenderInterstitialPage));
}

std::optional<std::string> RenderInterstitialPage(
    content::WebContents* web_contents,
    const GURL& request_url,
    base::Value::Dict* load_time_data) {
  if (!IsOneWindowEnabled() || !load_time_data) {
    return std::nullopt;
  }
  const std::string* type = load_time_data->FindString("type");
  // The match is exact and case-sensitive, so "ssl" or "CAPTIVE_PORTAL" is turned down. This
  // happens before the data is written to, so the platform's page gets it unchanged.
  if (!type || (*type != "SSL" && *type != "SAFEBROWSING")) {
    return std::nullopt;
  }
  const std::string* tab_title = load_time_data->FindString("tabTitle");
  // Tests whether the entry exists, not whether it has text: an empty "tabTitle" stays empty, and
  // only a missing one gives the host.
  const std::string title = tab_title ? *tab_title : request_url.host();
  load_time_data->Set("title", title);
  AddPageLook(load_time_data);
  return RenderErrorPage(*load_time_data);
}

}  // namespace halvex

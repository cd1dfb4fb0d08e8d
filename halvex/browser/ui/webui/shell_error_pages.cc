#include "halvex/browser/ui/webui/shell_error_pages.h"

#include <string>

#include "base/functional/bind.h"
#include "base/json/json_writer.h"
#include "base/strings/string_util.h"
#include "chrome/browser/browser_process.h"
#include "components/error_page/common/localized_error.h"
#include "components/security_interstitials/content/security_interstitial_page.h"
#include "content/public/browser/navigation_handle.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/ui/webui/shell_page_data_source.h"
#include "halvex/browser/ui/webui/shell_page_look.h"
#include "halvex/grit/halvex_resources.h"
#include "ui/base/resource/resource_bundle.h"

namespace halvex {

namespace {

std::string ApplicationLocale() {
  return g_browser_process ? g_browser_process->GetApplicationLocale()
                           : std::string("en-US");
}

std::optional<std::string> BuildInterstitialPage(
    const base::Value::Dict& load_time_data) {
  if (!IsOneWindowEnabled()) {
    return std::nullopt;
  }
  const std::string* type = load_time_data.FindString("type");
  if (!type || (*type != "SSL" && *type != "SAFEBROWSING")) {
    return std::nullopt;
  }
  EnsureShellResources();
  base::Value::Dict data = load_time_data.Clone();
  AddPageLook(&data);
  // The JSON writer escapes "<", so no text of the data can end the script
  // element it goes into.
  std::string json = base::WriteJson(data).value_or("{}");
  return base::ReplaceStringPlaceholders(
      ui::ResourceBundle::GetRawDataResource(
          IDR_HALVEX_INTERSTITIAL_INDEX_HTML),
      {json}, nullptr);
}

}  // namespace

std::unique_ptr<content::AlternativeErrorPageOverrideInfo> BuildNetErrorPage(
    content::NavigationHandle* navigation,
    content::BrowserContext* browser_context,
    int error_code) {
  if (!IsOneWindowEnabled() || !navigation ||
      !navigation->IsInPrimaryMainFrame()) {
    return nullptr;
  }
  EnsureShellResources();
  auto info = std::make_unique<content::AlternativeErrorPageOverrideInfo>();
  base::Value::Dict params = error_page::LocalizedError::GetPageStrings(
      error_code, error_page::kNetErrorDomain, navigation->GetURL(),
      ApplicationLocale());
  AddPageLook(&params);
  params.Set("override_error_page", true);
  info->alternative_error_page_params = std::move(params);
  info->resource_id = IDR_HALVEX_NET_ERROR_INDEX_HTML;
  return info;
}

void InstallInterstitialOverride() {
  security_interstitials::SecurityInterstitialPage::SetPageOverride(
      base::BindRepeating(&BuildInterstitialPage));
}

}  // namespace halvex

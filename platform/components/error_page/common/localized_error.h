// The data an error page is filled with: the failed address, the error's
// name and the texts of the page.
#ifndef COMPONENTS_ERROR_PAGE_COMMON_LOCALIZED_ERROR_H_
#define COMPONENTS_ERROR_PAGE_COMMON_LOCALIZED_ERROR_H_

#include <string>

#include "base/values.h"
#include "url/gurl.h"

namespace error_page {

// The domain of network-stack errors.
inline constexpr char kNetErrorDomain[] = "net";

class LocalizedError {
 public:
  // The page of one failed load: its strings, the page's load-time data.
  struct PageState {
    PageState();
    PageState(PageState&&);
    PageState& operator=(PageState&&);
    ~PageState();
    base::Value::Dict strings;
  };

  // The page of `error_code` in `domain` for `failed_url`: the strings of
  // GetPageStrings, with the texts of a load an extension blocked when
  // `is_blocked_by_extension`, and the inputs the page's buttons depend on
  // ("isPost", "offerNetworkDiagnostics", "incognito").
  static PageState GetPageState(int error_code,
                                const std::string& domain,
                                const GURL& failed_url,
                                bool is_post,
                                bool is_secure_dns_network_error,
                                bool stale_copy_in_cache,
                                bool can_show_network_diagnostics_dialog,
                                bool is_incognito,
                                bool offline_content_feature_enabled,
                                bool auto_fetch_feature_enabled,
                                bool is_kiosk_mode,
                                const std::string& locale,
                                bool is_blocked_by_extension,
                                const base::Value::Dict* error_page_params);

  // "url", "host", "domain", "errorCode" (the error's name), "title",
  // "heading" and "summary" of the page for `error_code` in `domain`.
  static base::Value::Dict GetPageStrings(int error_code,
                                          const std::string& domain,
                                          const GURL& failed_url,
                                          const std::string& locale);
};

}  // namespace error_page

#endif  // COMPONENTS_ERROR_PAGE_COMMON_LOCALIZED_ERROR_H_

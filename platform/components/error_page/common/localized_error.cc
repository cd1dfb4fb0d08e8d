/*
 * Turns a failed load into the dictionary of strings an error page is filled with. GetPageState
 * starts from GetPageStrings, which takes heading and summary from a fixed table by error code. It
 * then lays the extension texts, the page's flags and the caller's own parameters over that, so a
 * later step replaces an earlier value under the same key.
 */
#include "components/error_page/common/localized_error.h"

#include "net/base/net_errors.h"

namespace error_page {

namespace {

struct ErrorTexts {
  int code;
  const char* heading;
  const char* summary;
};

// The page texts of the errors a user meets most; others share the last.
constexpr ErrorTexts kErrorTexts[] = {
    {net::ERR_NAME_NOT_RESOLVED, "This site can't be reached",
     "The server's address could not be found."},
    {net::ERR_INTERNET_DISCONNECTED, "No internet",
     "This device is not connected to the internet."},
    {net::ERR_CONNECTION_REFUSED, "This site can't be reached",
     "The server refused to connect."},
    {net::ERR_CONNECTION_TIMED_OUT, "This site can't be reached",
     "The server took too long to respond."},
    {0, "This page isn't working", "The page could not be loaded."},
};

// Scans the table in order and falls back to its last row, so the general row must stay last. A
// code such as 404 matches no row and gets "This page isn't working". The returned reference stays
// valid because the table is static.
const ErrorTexts& TextsFor(int error_code) {
  for (const ErrorTexts& texts : kErrorTexts) {
    if (texts.code == error_code) {
      return texts;
    }
  }
  return kErrorTexts[std::size(kErrorTexts) - 1];
}

}  // namespace

// static
base::Value::Dict LocalizedError::GetPageStrings(int error_code,
                                                 const std::string& domain,
                                                 const GURL& failed_url,
                                                 const std::string& locale) {
  const ErrorTexts& texts = TextsFor(error_code);
  base::Value::Dict strings;
  // An address that failed may not be a valid URL, and spec() must not be used on an invalid one.
  strings.Set("url", failed_url.possibly_invalid_spec());
  strings.Set("host", failed_url.host());
  strings.Set("domain", domain);
  // Only the network domain has symbolic names. There ERR_CONNECTION_REFUSED is shown by name,
  // while code 404 of another domain becomes the text "404".
  strings.Set("errorCode", domain == kNetErrorDomain
                               ? net::ErrorToShortString(error_code)
                               : std::to_string(error_code));
  strings.Set("title", failed_url.host());
  strings.Set("heading", texts.heading);
  strings.Set("summary", texts.summary);
  strings.Set("locale", locale);
  return strings;
}

LocalizedError::PageState::PageState() = default;
LocalizedError::PageState::PageState(PageState&&) = default;
LocalizedError::PageState& LocalizedError::PageState::operator=(PageState&&) =
    default;
LocalizedError::PageState::~PageState() = default;

// static
LocalizedError::PageState LocalizedError::GetPageState(
    int error_code,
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
    const base::Value::Dict* error_page_params) {
  PageState state;
  state.strings = GetPageStrings(error_code, domain, failed_url, locale);
  // Must follow GetPageStrings, whose heading and summary it replaces; "errorCode" still tells the
  // underlying error.
  if (is_blocked_by_extension) {
    state.strings.Set("heading", "This page has been blocked by an extension");
    state.strings.Set("summary",
                      "An extension stopped this page from loading.");
  }
  state.strings.Set("isPost", is_post);
  state.strings.Set("offerNetworkDiagnostics",
                    can_show_network_diagnostics_dialog);
  state.strings.Set("incognito", is_incognito);
  // Merged last, so the caller's values win over the keys set above. Merge consumes its argument,
  // hence the clone of the caller's dictionary; null means there is nothing to add.
  if (error_page_params) {
    state.strings.Merge(error_page_params->Clone());
  }
  return state;
}

}  // namespace error_page

/*
 * Builds an interstitial's HTML by collecting its texts in a dictionary, offering them to the
 * process-wide override, and otherwise writing them as JSON into a fixed template.
 */
#include "components/security_interstitials/content/security_interstitial_page.h"

#include <utility>

#include "base/json/json_writer.h"
#include "base/no_destructor.h"
#include "base/strings/string_util.h"

namespace security_interstitials {

namespace {

// $1 is where the JSON goes. A literal dollar sign added here would have to be written "$$".
constexpr char kPageTemplate[] =
    "<!doctype html><html><head><meta charset=\"utf-8\">"
    "<script>loadTimeData.data = $1;</script></head>"
    "<body id=\"body\"><div class=\"interstitial-wrapper\">"
    "<h1 id=\"main-message\"></h1><p id=\"explanation\"></p>"
    "<button id=\"primary-button\"></button></div></body></html>";

// Built on first use and never destroyed, so no destructor runs at exit.
SecurityInterstitialPage::PageOverride& GetPageOverride() {
  static base::NoDestructor<SecurityInterstitialPage::PageOverride> value;
  return *value;
}

}  // namespace

// static
void SecurityInterstitialPage::SetPageOverride(PageOverride page_override) {
  GetPageOverride() = std::move(page_override);
}

// static
void SecurityInterstitialPage::ClearPageOverrideForTesting() {
  // A null callback counts as no override.
  GetPageOverride() = PageOverride();
}

SecurityInterstitialPage::SecurityInterstitialPage(const GURL& request_url,
                                                   const std::string& type)
    : request_url_(request_url), type_(type) {}

SecurityInterstitialPage::~SecurityInterstitialPage() = default;

void SecurityInterstitialPage::PopulateInterstitialStrings(
    base::Value::Dict* load_time_data) {
  load_time_data->Set("type", type_);
  // Unlike spec(), this may also be called for an invalid URL.
  load_time_data->Set("url", request_url_.possibly_invalid_spec());
  load_time_data->Set("heading", "Your connection is not private");
  load_time_data->Set("primaryParagraph",
                      "The site " + request_url_.host() +
                          " may be trying to steal your information.");
  load_time_data->Set("primaryButtonText", "Back to safety");
  // Only the exact type "SSL" gives "Privacy error"; "CAPTIVE_PORTAL", for one, gives "Security
  // error".
  load_time_data->Set("tabTitle",
                      type_ == "SSL" ? "Privacy error" : "Security error");
}

std::string SecurityInterstitialPage::GetHTMLContents() {
  base::Value::Dict load_time_data;
  PopulateInterstitialStrings(&load_time_data);
  if (const PageOverride& page_override = GetPageOverride();
      !page_override.is_null()) {
    // The override works on the same dictionary, so its changes show in the built-in page even
    // when it returns nothing. It must cope with a null tab.
    if (std::optional<std::string> page = page_override.Run(
            /*web_contents=*/nullptr, request_url_, &load_time_data)) {
      return std::move(*page);
    }
  }
  // The JSON writer escapes "<", so no text of the data can end the script
  // element it goes into.
  std::string json = base::WriteJson(load_time_data).value_or("{}");
  return base::ReplaceStringPlaceholders(kPageTemplate, {json}, nullptr);
}

}  // namespace security_interstitials

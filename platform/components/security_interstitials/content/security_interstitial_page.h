// The page shown in place of a site the browser will not load as it is:
// its load-time data ("type" names the kind) filled into the page's
// template, unless the process's page override answers for that data.
#ifndef COMPONENTS_SECURITY_INTERSTITIALS_CONTENT_SECURITY_INTERSTITIAL_PAGE_H_
#define COMPONENTS_SECURITY_INTERSTITIALS_CONTENT_SECURITY_INTERSTITIAL_PAGE_H_

#include <optional>
#include <string>

#include "base/functional/callback.h"
#include "base/values.h"
#include "url/gurl.h"

namespace content {
class WebContents;
}

namespace security_interstitials {

class SecurityInterstitialPage {
 public:
  // Answers the page for the tab, the request the interstitial guards and
  // its load-time data (which it may change), or nothing to leave the page
  // to the platform.
  using PageOverride = base::RepeatingCallback<std::optional<std::string>(
      content::WebContents* web_contents,
      const GURL& request_url,
      base::Value::Dict* load_time_data)>;

  // Installs the process-wide override in place of an earlier one.
  static void SetPageOverride(PageOverride page_override);
  static void ClearPageOverrideForTesting();

  // `type` is the kind ("SSL", "SAFEBROWSING", "CAPTIVE_PORTAL").
  SecurityInterstitialPage(const GURL& request_url, const std::string& type);
  SecurityInterstitialPage(const SecurityInterstitialPage&) = delete;
  SecurityInterstitialPage& operator=(const SecurityInterstitialPage&) = delete;
  virtual ~SecurityInterstitialPage();

  // The page's HTML.
  std::string GetHTMLContents();

 protected:
  // Fills the page's texts and its "type".
  virtual void PopulateInterstitialStrings(base::Value::Dict* load_time_data);

  const GURL& request_url() const { return request_url_; }

 private:
  const GURL request_url_;
  const std::string type_;
};

}  // namespace security_interstitials

#endif  // COMPONENTS_SECURITY_INTERSTITIALS_CONTENT_SECURITY_INTERSTITIAL_PAGE_H_

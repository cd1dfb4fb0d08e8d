/*
 * Adds the browser layer's URL schemes to the lists that the content layer registers. Each list
 * stands for one trait, so a scheme gets just the traits of the lists it is pushed to. Order
 * counts as well: the unit test compares the resulting standard schemes element by element.
 */
#include "chrome/common/chrome_content_client.h"

#include "chrome/common/url_constants.h"
// Halvex: the product's display scheme.
#include "halvex/browser/core/internal_url.h"

ChromeContentClient::ChromeContentClient() = default;
ChromeContentClient::~ChromeContentClient() = default;

void ChromeContentClient::AddAdditionalSchemes(Schemes* schemes) {
  // This is the one scheme here that goes into the referrer, CSP-bypassing and extension lists.
  schemes->standard_schemes.push_back(chrome::kExtensionScheme);
  schemes->referrer_schemes.push_back(chrome::kExtensionScheme);
  schemes->savable_schemes.push_back(chrome::kExtensionScheme);
  schemes->secure_schemes.push_back(chrome::kExtensionScheme);
  schemes->cors_enabled_schemes.push_back(chrome::kExtensionScheme);
  schemes->csp_bypassing_schemes.push_back(chrome::kExtensionScheme);
  schemes->extension_schemes.push_back(chrome::kExtensionScheme);

  schemes->standard_schemes.push_back(chrome::kChromeSearchScheme);
  schemes->secure_schemes.push_back(chrome::kChromeSearchScheme);
  schemes->cors_enabled_schemes.push_back(chrome::kChromeSearchScheme);

  // Unlike chrome-search above, this scheme is savable but not CORS-enabled.
  schemes->standard_schemes.push_back(chrome::kDomDistillerScheme);
  schemes->savable_schemes.push_back(chrome::kDomDistillerScheme);
  schemes->secure_schemes.push_back(chrome::kDomDistillerScheme);

  schemes->standard_schemes.push_back(chrome::kIsolatedAppScheme);
  schemes->secure_schemes.push_back(chrome::kIsolatedAppScheme);
  schemes->cors_enabled_schemes.push_back(chrome::kIsolatedAppScheme);

  // Standard only: its addresses parse with a host, but it is not added as secure or CORS-enabled.
  schemes->standard_schemes.push_back(
      chrome::kExperimentalSiteTokenProviderScheme);
  // Halvex: the display scheme parses like chrome://, and is in no other
  // list.
  schemes->standard_schemes.push_back(halvex::kDisplayScheme);
}

// Scheme names of the browser layer.
#ifndef CHROME_COMMON_URL_CONSTANTS_H_
#define CHROME_COMMON_URL_CONSTANTS_H_

#include "content/public/common/url_constants.h"

namespace chrome {

// Names the schemes that ChromeContentClient adds to the content layer's lists; they are bare
// names without "://", the form in which schemes are registered and compared.
inline constexpr char kExtensionScheme[] = "chrome-extension";
inline constexpr char kChromeSearchScheme[] = "chrome-search";
inline constexpr char kDomDistillerScheme[] = "chrome-distiller";
inline constexpr char kIsolatedAppScheme[] = "isolated-app";
inline constexpr char kExperimentalSiteTokenProviderScheme[] =
    "chrome-experimental-site-token-provider";

}  // namespace chrome

#endif  // CHROME_COMMON_URL_CONSTANTS_H_

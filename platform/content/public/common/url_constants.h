// Scheme names and hosts of the content layer.
#ifndef CONTENT_PUBLIC_COMMON_URL_CONSTANTS_H_
#define CONTENT_PUBLIC_COMMON_URL_CONSTANTS_H_

#include "url/url_constants.h"

namespace content {

// The scheme of the platform's internal (WebUI) pages.
inline constexpr char kChromeUIScheme[] = "chrome";
inline constexpr char kChromeUIUntrustedScheme[] = "chrome-untrusted";
inline constexpr char kChromeDevToolsScheme[] = "devtools";
inline constexpr char kViewSourceScheme[] = "view-source";

}  // namespace content

#endif  // CONTENT_PUBLIC_COMMON_URL_CONSTANTS_H_

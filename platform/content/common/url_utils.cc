/*
 * Classifies URLs by scheme and host, as renderer debug addresses or as WebUI pages.
 */
#include "content/public/common/url_utils.h"

#include <string_view>

#include "content/public/common/url_constants.h"

namespace content {

bool IsRendererDebugURL(const GURL& url) {
  if (!url.is_valid()) {
    return false;
  }
  // Any javascript: URL counts, whatever it contains.
  if (url.SchemeIs(url::kJavaScriptScheme)) {
    return true;
  }
  if (!url.SchemeIs(kChromeUIScheme)) {
    return false;
  }
  static constexpr std::string_view kDebugHosts[] = {
      "crash", "crashdump", "hang", "kill", "shorthang", "memory-exhaust",
  };
  for (std::string_view host : kDebugHosts) {
    if (url.host_piece() == host) {
      return true;
    }
  }
  return false;
}

bool HasWebUIScheme(const GURL& url) {
  return url.SchemeIs(kChromeUIScheme) ||
         url.SchemeIs(kChromeUIUntrustedScheme);
}

}  // namespace content

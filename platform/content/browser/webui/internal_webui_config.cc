/*
 * Decides whether an address is an internal page, by scheme and host.
 */
#include "content/public/browser/internal_webui_config.h"

#include <algorithm>
#include <string_view>

#include "content/public/common/url_constants.h"
#include "url/gurl.h"

namespace content {

bool IsInternalWebUI(const GURL& url) {
  if (!url.is_valid() || !url.SchemeIs(kChromeUIScheme)) {
    return false;
  }
  static constexpr std::string_view kOtherHosts[] = {"histograms", "tracing",
                                                     "ukm"};
  const std::string_view host = url.host_piece();
  // The hyphen is part of the suffix: "media-internals" matches, plain "internals" does not. The
  // other hosts must match in full.
  return host.ends_with("-internals") ||
         std::find(std::begin(kOtherHosts), std::end(kOtherHosts), host) !=
             std::end(kOtherHosts);
}

}  // namespace content

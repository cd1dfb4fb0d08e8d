// The config of one of the platform's internal debugging pages, and the
// check whether an address is one.
#ifndef CONTENT_PUBLIC_BROWSER_INTERNAL_WEBUI_CONFIG_H_
#define CONTENT_PUBLIC_BROWSER_INTERNAL_WEBUI_CONFIG_H_

#include "content/public/browser/webui_config.h"
#include "url/gurl.h"

namespace content {

class InternalWebUIConfig : public WebUIConfig {
 public:
  using WebUIConfig::WebUIConfig;
};

// Whether the config registered for `url`'s scheme and host is an internal
// debugging page's, whether it is on or not.
bool IsInternalWebUI(const GURL& url);

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_INTERNAL_WEBUI_CONFIG_H_

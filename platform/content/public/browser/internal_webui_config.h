// The platform's internal debugging pages: pages for developers that are
// opened only while the local-state preference "internal_only_uis_enabled"
// allows it.
#ifndef CONTENT_PUBLIC_BROWSER_INTERNAL_WEBUI_CONFIG_H_
#define CONTENT_PUBLIC_BROWSER_INTERNAL_WEBUI_CONFIG_H_

class GURL;

namespace content {

// Whether `url` is a chrome:// page of the platform's internal debugging
// pages: the "-internals" hosts and the tracing, histograms and UKM pages.
bool IsInternalWebUI(const GURL& url);

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_INTERNAL_WEBUI_CONFIG_H_

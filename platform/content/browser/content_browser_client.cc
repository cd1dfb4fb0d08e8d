/*
 * Supplies default answers for two browser client hooks, whatever the request or error: no loader
 * throttles and no replacement error page.
 */
#include "content/public/browser/content_browser_client.h"

#include "third_party/blink/public/common/loader/url_loader_throttle.h"

namespace content {

std::vector<std::unique_ptr<blink::URLLoaderThrottle>>
ContentBrowserClient::CreateURLLoaderThrottles(
    const network::ResourceRequest& request,
    BrowserContext* browser_context,
    int frame_tree_node_id,
    std::optional<int64_t> navigation_id) {
  return {};
}

std::unique_ptr<AlternativeErrorPageOverrideInfo>
ContentBrowserClient::GetAlternativeErrorPageOverrideInfo(
    NavigationHandle* navigation,
    BrowserContext* browser_context,
    int32_t error_code) {
  // Null stands for having no override to offer.
  return nullptr;
}

}  // namespace content

// The embedder's hooks into the content layer's browser process.
#ifndef CONTENT_PUBLIC_BROWSER_CONTENT_BROWSER_CLIENT_H_
#define CONTENT_PUBLIC_BROWSER_CONTENT_BROWSER_CLIENT_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/values.h"
#include "mojo/public/cpp/bindings/binder_map.h"
#include "url/gurl.h"

namespace blink {
class URLLoaderThrottle;
}

namespace network {
struct ResourceRequest;
}

namespace content {

class BrowserContext;
class BrowserURLHandler;
class NavigationHandle;
class RenderFrameHost;

// The page to show in place of a network error page, with the data it is
// filled with.
struct AlternativeErrorPageOverrideInfo {
  base::Value::Dict alternative_error_page_params;
  int resource_id = 0;
};

class ContentBrowserClient {
 public:
  virtual ~ContentBrowserClient() = default;

  // The process's URL handler was made; the embedder adds its handlers.
  virtual void BrowserURLHandlerCreated(BrowserURLHandler* handler) {}

  // Schemes besides the content layer's whose pages may be viewed as
  // source.
  virtual void GetAdditionalViewSourceSchemes(
      std::vector<std::string>* additional_schemes) {}

  // The throttles of one request; `navigation_id` is set for the request
  // of a navigation.
  virtual std::vector<std::unique_ptr<blink::URLLoaderThrottle>>
  CreateURLLoaderThrottles(const network::ResourceRequest& request,
                           BrowserContext* browser_context,
                           int frame_tree_node_id,
                           std::optional<int64_t> navigation_id);

  // A page to show in place of the error page of a failed navigation; none
  // for the content layer's own.
  virtual std::unique_ptr<AlternativeErrorPageOverrideInfo>
  GetAlternativeErrorPageOverrideInfo(NavigationHandle* navigation,
                                      BrowserContext* browser_context,
                                      int32_t error_code);

  // Fills the binders of page interfaces for frames of a WebUI page.
  virtual void RegisterBrowserInterfaceBindersForFrame(
      RenderFrameHost* render_frame_host,
      mojo::BinderMapWithContext<RenderFrameHost*>* map) {}
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_CONTENT_BROWSER_CLIENT_H_

// Turns the PDF response of a navigation into the page that embeds the
// out-of-process PDF viewer.
#ifndef CHROME_BROWSER_PLUGINS_PLUGIN_RESPONSE_INTERCEPTOR_URL_LOADER_THROTTLE_H_
#define CHROME_BROWSER_PLUGINS_PLUGIN_RESPONSE_INTERCEPTOR_URL_LOADER_THROTTLE_H_

#include <cstdint>
#include <string>

#include "services/network/public/cpp/resource_request.h"
#include "third_party/blink/public/common/loader/url_loader_throttle.h"

class PluginResponseInterceptorURLLoaderThrottle
    : public blink::URLLoaderThrottle {
 public:
  // `background_style` is filled into the embedder page; it may be empty.
  PluginResponseInterceptorURLLoaderThrottle(
      network::mojom::RequestDestination request_destination,
      int frame_tree_node_id,
      int64_t navigation_id,
      std::string background_style);
  ~PluginResponseInterceptorURLLoaderThrottle() override;

  std::optional<ReplacementBody> WillProcessResponse(
      const GURL& response_url,
      const network::URLResponseHead& response_head) override;

  network::mojom::RequestDestination request_destination() const {
    return request_destination_;
  }
  int frame_tree_node_id() const { return frame_tree_node_id_; }
  int64_t navigation_id() const { return navigation_id_; }
  const std::string& background_style() const { return background_style_; }

 private:
  const network::mojom::RequestDestination request_destination_;
  const int frame_tree_node_id_;
  const int64_t navigation_id_;
  const std::string background_style_;
};

#endif  // CHROME_BROWSER_PLUGINS_PLUGIN_RESPONSE_INTERCEPTOR_URL_LOADER_THROTTLE_H_

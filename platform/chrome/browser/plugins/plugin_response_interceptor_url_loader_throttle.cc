/*
 * Replaces a PDF response with an HTML page that embeds the viewer, when the request was for a
 * document or an iframe. The values given at construction stay constant: the destination decides
 * whether to replace, while the navigation id and background style go into the page.
 */
#include "chrome/browser/plugins/plugin_response_interceptor_url_loader_throttle.h"

#include <utility>

#include "base/strings/string_number_conversions.h"
#include "chrome/browser/pdf/pdf_extension_util.h"

PluginResponseInterceptorURLLoaderThrottle::
    PluginResponseInterceptorURLLoaderThrottle(
        network::mojom::RequestDestination request_destination,
        int frame_tree_node_id,
        int64_t navigation_id,
        std::string background_style)
    : request_destination_(request_destination),
      frame_tree_node_id_(frame_tree_node_id),
      navigation_id_(navigation_id),
      background_style_(std::move(background_style)) {}

PluginResponseInterceptorURLLoaderThrottle::
    ~PluginResponseInterceptorURLLoaderThrottle() = default;

std::optional<blink::URLLoaderThrottle::ReplacementBody>
PluginResponseInterceptorURLLoaderThrottle::WillProcessResponse(
    const GURL& response_url,
    const network::URLResponseHead& response_head) {
  // Only a document or frame that loads a PDF gets the viewer.
  if (response_head.mime_type != "application/pdf" ||
      (request_destination_ != network::mojom::RequestDestination::kDocument &&
       request_destination_ != network::mojom::RequestDestination::kIframe)) {
    return std::nullopt;
  }
  // The stream is named after the navigation, so id 42 gives a path ending in /42.
  const std::string stream_url = "chrome-extension://pdf-viewer/stream/" +
                                 base::NumberToString(navigation_id_);
  std::string_view path = response_url.path_piece();
  // Takes what follows the last slash: /docs/report.pdf gives report.pdf, and a path ending in a
  // slash gives an empty title. Without a slash, npos + 1 wraps to 0 and the whole path is kept.
  const std::string title(path.substr(path.rfind('/') + 1));
  ReplacementBody body;
  body.mime_type = "text/html";
  body.body = pdf_extension_util::GetPdfEmbedderHtml(
      stream_url, response_url.possibly_invalid_spec(), title,
      background_style_);
  return body;
}

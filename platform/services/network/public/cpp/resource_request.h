// One network request as the loader sees it.
#ifndef SERVICES_NETWORK_PUBLIC_CPP_RESOURCE_REQUEST_H_
#define SERVICES_NETWORK_PUBLIC_CPP_RESOURCE_REQUEST_H_

#include <optional>
#include <string>

#include "net/http/http_request_headers.h"
#include "url/gurl.h"

namespace network {

namespace mojom {
// What the request fetches; only the values the browser distinguishes.
enum class RequestDestination {
  kEmpty,
  kDocument,
  kIframe,
  kEmbed,
  kObject,
  kScript,
  kStyle,
  kImage,
};

// Whether the profile's cookies and other credentials go with a request
// and are kept from its response.
enum class CredentialsMode { kOmit, kSameOrigin, kInclude };

// What a redirect does: followed, failed, or handed back as the response.
enum class RedirectMode { kFollow, kError, kManual };
}  // namespace mojom

struct ResourceRequest {
  GURL url;
  std::string method = "GET";
  mojom::RequestDestination destination = mojom::RequestDestination::kEmpty;
  net::HttpRequestHeaders headers;
  mojom::CredentialsMode credentials_mode = mojom::CredentialsMode::kInclude;
  mojom::RedirectMode redirect_mode = mojom::RedirectMode::kFollow;
};

// What came back: the response's headers as the loader reads them.
struct URLResponseHead {
  std::string mime_type;
  int status = 200;
};

}  // namespace network

#endif  // SERVICES_NETWORK_PUBLIC_CPP_RESOURCE_REQUEST_H_

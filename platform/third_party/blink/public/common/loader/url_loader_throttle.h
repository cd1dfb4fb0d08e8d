// A step that sees a request's response before the loader hands it on,
// and may replace what the request delivers.
#ifndef THIRD_PARTY_BLINK_PUBLIC_COMMON_LOADER_URL_LOADER_THROTTLE_H_
#define THIRD_PARTY_BLINK_PUBLIC_COMMON_LOADER_URL_LOADER_THROTTLE_H_

#include <optional>
#include <string>

#include "url/gurl.h"

namespace network {
struct URLResponseHead;
}

namespace blink {

class URLLoaderThrottle {
 public:
  // A replacement document for the response: its bytes and MIME type.
  struct ReplacementBody {
    std::string mime_type;
    std::string body;
  };

  virtual ~URLLoaderThrottle() = default;

  // Called once the response head is known. A throttle that takes the
  // response over returns the document to deliver in its place.
  virtual std::optional<ReplacementBody> WillProcessResponse(
      const GURL& response_url,
      const network::URLResponseHead& response_head) = 0;
};

}  // namespace blink

#endif  // THIRD_PARTY_BLINK_PUBLIC_COMMON_LOADER_URL_LOADER_THROTTLE_H_

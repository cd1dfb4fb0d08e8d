// The favicon a history entry's page gave: whether it gave one, and the
// image.
#ifndef CONTENT_PUBLIC_BROWSER_FAVICON_STATUS_H_
#define CONTENT_PUBLIC_BROWSER_FAVICON_STATUS_H_

#include "ui/gfx/image/image.h"

namespace content {

struct FaviconStatus {
  bool valid = false;
  gfx::Image image;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_FAVICON_STATUS_H_

// What a favicon lookup answers.
#ifndef COMPONENTS_FAVICON_BASE_FAVICON_TYPES_H_
#define COMPONENTS_FAVICON_BASE_FAVICON_TYPES_H_

#include "base/functional/callback.h"
#include "ui/gfx/image/image.h"
#include "url/gurl.h"

namespace favicon_base {

struct FaviconImageResult {
  // Empty when nothing was found.
  gfx::Image image;
  GURL icon_url;
};

using FaviconImageCallback =
    base::OnceCallback<void(const FaviconImageResult&)>;

}  // namespace favicon_base

#endif  // COMPONENTS_FAVICON_BASE_FAVICON_TYPES_H_

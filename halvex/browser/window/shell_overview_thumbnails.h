// The pictures of the overview's cards: the part of a page a card shows,
// and the conversion of a tab's stored picture into a card's thumbnail.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_OVERVIEW_THUMBNAILS_H_
#define HALVEX_BROWSER_WINDOW_SHELL_OVERVIEW_THUMBNAILS_H_

#include "base/memory/scoped_refptr.h"
#include "base/time/time.h"
#include "third_party/skia/include/core/SkBitmap.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/gfx/geometry/size.h"
#include "ui/gfx/image/image.h"

class ThumbnailImage;

namespace halvex {

// 392 x 244 pixels, shown as 196 x 122 points.
inline constexpr gfx::Size kOverviewThumbnailSize{392, 244};
inline constexpr double kOverviewThumbnailRatio = 1.6065573770491803;
// The largest stored picture: a capture of the largest window surface, a
// page filling an 8K display, either way round. Larger claims are refused
// from the picture's header.
inline constexpr gfx::Size kMaxStoredPictureSize{7680, 4320};
// How long a capture may take before the next one starts.
inline constexpr base::TimeDelta kOverviewCaptureLimit =
    base::Milliseconds(300);

// The part of a `width` by `height` page a card shows: the card's shape,
// as large as fits, centred horizontally and aligned to the top.
gfx::Rect ThumbnailCropRect(int width, int height);

// Decodes `stored` (a JPEG) and scales its card part to the thumbnail size;
// empty (with a logged reason) when it cannot. May block: for the thread
// pool.
SkBitmap CropAndScaleThumbnail(scoped_refptr<ThumbnailImage> stored);

// The bitmap's pixels as straight RGBA; empty for an empty bitmap.
gfx::Image ImageFromThumbnailBitmap(const SkBitmap& bitmap);

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_OVERVIEW_THUMBNAILS_H_

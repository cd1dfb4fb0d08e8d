// Resizing of pictures, as the platform's image operations do it: with
// pixman, filtered for the chosen quality.
#ifndef SKIA_EXT_IMAGE_OPERATIONS_H_
#define SKIA_EXT_IMAGE_OPERATIONS_H_

#include "third_party/skia/include/core/SkBitmap.h"

namespace skia {

class ImageOperations {
 public:
  enum ResizeMethod {
    // The fastest of the good-quality methods: a box-sampled linear filter
    // when shrinking, bilinear when growing.
    RESIZE_GOOD,
    RESIZE_BETTER,
    // Lanczos: slower, sharpest.
    RESIZE_BEST,
    RESIZE_BOX,
    RESIZE_LANCZOS3,
  };

  ImageOperations() = delete;

  // `source` scaled to `dest_width` by `dest_height`; empty when the source
  // draws nothing or a size is not positive.
  static SkBitmap Resize(const SkBitmap& source,
                         ResizeMethod method,
                         int dest_width,
                         int dest_height);
};

}  // namespace skia

#endif  // SKIA_EXT_IMAGE_OPERATIONS_H_

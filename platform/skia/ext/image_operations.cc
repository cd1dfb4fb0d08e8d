/*
 * Scales bitmaps with pixman. Resize() allocates the target, wraps both pixel buffers as pixman
 * images, gives the source image a transform and a filter chosen by SetFilter(), and composites it
 * onto the target. A step that reports failure yields an empty bitmap.
 */
#include "skia/ext/image_operations.h"

#include <pixman.h>

#include <algorithm>
#include <cstdlib>

namespace skia {

namespace {

// Borrows the bitmap's pixels, so the bitmap has to outlive it; the destructor drops pixman's own
// object, not the pixels. Passing rowBytes() lets a subset keep its parent's longer rows. image is
// null when pixman refuses.
struct PixmanImage {
  explicit PixmanImage(const SkBitmap& bitmap)
      : image(
            pixman_image_create_bits(PIXMAN_a8r8g8b8,
                                     bitmap.width(),
                                     bitmap.height(),
                                     static_cast<uint32_t*>(bitmap.getPixels()),
                                     static_cast<int>(bitmap.rowBytes()))) {}
  PixmanImage(const PixmanImage&) = delete;
  PixmanImage& operator=(const PixmanImage&) = delete;
  ~PixmanImage() {
    if (image) {
      pixman_image_unref(image);
    }
  }
  pixman_image_t* image;
};

bool SetFilter(pixman_image_t* image,
               ImageOperations::ResizeMethod method,
               double scale_x,
               double scale_y) {
  // Scales are source pixels per target pixel: 1000 to 392 gives about 2.55, a shrink. One
  // shrinking axis is enough to leave the bilinear path.
  const bool shrinking = scale_x > 1.0 || scale_y > 1.0;
  if (!shrinking && method != ImageOperations::RESIZE_BEST &&
      method != ImageOperations::RESIZE_LANCZOS3) {
    return pixman_image_set_filter(image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  }
  pixman_kernel_t reconstruct = PIXMAN_KERNEL_LINEAR;
  pixman_kernel_t sample = PIXMAN_KERNEL_BOX;
  switch (method) {
    case ImageOperations::RESIZE_GOOD:
      break;
    case ImageOperations::RESIZE_BOX:
      reconstruct = PIXMAN_KERNEL_BOX;
      break;
    case ImageOperations::RESIZE_BETTER:
      sample = PIXMAN_KERNEL_CUBIC;
      break;
    case ImageOperations::RESIZE_BEST:
    case ImageOperations::RESIZE_LANCZOS3:
      reconstruct = PIXMAN_KERNEL_IMPULSE;
      sample = PIXMAN_KERNEL_LANCZOS3;
      break;
  }
  int count = 0;
  // A growing axis is clamped to 1, so its kernel does not get narrower than at full size: 100 to
  // 392 gives about 0.26, used as 1. The two 2s are subsample bits, 4 phases per axis.
  pixman_fixed_t* params = pixman_filter_create_separable_convolution(
      &count, pixman_double_to_fixed(std::max(scale_x, 1.0)),
      pixman_double_to_fixed(std::max(scale_y, 1.0)), reconstruct, reconstruct,
      sample, sample, 2, 2);
  if (!params) {
    return false;
  }
  const bool set = pixman_image_set_filter(
      image, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, count);
  // pixman keeps its own copy of the parameters.
  free(params);
  return set;
}

}  // namespace

// static
SkBitmap ImageOperations::Resize(const SkBitmap& source,
                                 ResizeMethod method,
                                 int dest_width,
                                 int dest_height) {
  SkBitmap result;
  // Zero and negative sizes are refused here, before they would serve as divisors below.
  if (source.drawsNothing() ||
      !result.tryAllocN32Pixels(dest_width, dest_height)) {
    return SkBitmap();
  }
  PixmanImage src(source);
  PixmanImage dst(result);
  if (!src.image || !dst.image) {
    return SkBitmap();
  }
  const double scale_x = static_cast<double>(source.width()) / dest_width;
  const double scale_y = static_cast<double>(source.height()) / dest_height;
  pixman_transform_t transform;
  // pixman transforms map target to source coordinates, hence source over target.
  pixman_transform_init_scale(&transform, pixman_double_to_fixed(scale_x),
                              pixman_double_to_fixed(scale_y));
  if (!pixman_image_set_transform(src.image, &transform) ||
      !SetFilter(src.image, method, scale_x, scale_y)) {
    return SkBitmap();
  }
  // Edge pixels repeat rather than fade to transparent.
  pixman_image_set_repeat(src.image, PIXMAN_REPEAT_PAD);
  // PIXMAN_OP_SRC overwrites, so the target's fresh pixels need no clearing.
  pixman_image_composite32(PIXMAN_OP_SRC, src.image, nullptr, dst.image, 0, 0,
                           0, 0, 0, 0, dest_width, dest_height);
  return result;
}

}  // namespace skia

/*
 * Implements a picture as a window onto a shared pixel vector: an offset to its first pixel, a row
 * stride in pixels, and a width and height. Allocation makes a fresh vector whose stride equals
 * the width. Copies and subsets hold the same vector through a shared pointer, so a write through
 * one shows in the others, and the pixels live until the last holder lets go.
 */
#include "third_party/skia/include/core/SkBitmap.h"

#include <algorithm>
#include <new>

SkBitmap::SkBitmap() = default;
SkBitmap::SkBitmap(const SkBitmap&) = default;
SkBitmap& SkBitmap::operator=(const SkBitmap&) = default;
SkBitmap::SkBitmap(SkBitmap&&) noexcept = default;
SkBitmap& SkBitmap::operator=(SkBitmap&&) noexcept = default;
SkBitmap::~SkBitmap() = default;

bool SkBitmap::tryAllocN32Pixels(int width, int height) {
  // Old pixels are let go before the size is checked, so a failed call leaves the bitmap empty.
  reset();
  // Dividing the byte limit keeps the test free of overflow: 2^30 / 4 allows 2^28 pixels, so 16384
  // by 16384 just fits. The sign checks must come first, since a negative side would turn into a
  // huge unsigned number.
  if (width <= 0 || height <= 0 ||
      static_cast<uint64_t>(width) * static_cast<uint64_t>(height) >
          kMaxByteSize / sizeof(uint32_t)) {
    return false;
  }
  const size_t count = static_cast<size_t>(width) * height;
  auto* pixels = new (std::nothrow) std::vector<uint32_t>();
  if (!pixels) {
    return false;
  }
  pixels_.reset(pixels);
  try {
    pixels_->assign(count, 0);
  } catch (const std::bad_alloc&) {
    reset();
    return false;
  }
  width_ = width;
  height_ = height;
  row_pixels_ = static_cast<size_t>(width);
  offset_ = 0;
  return true;
}

void SkBitmap::reset() {
  pixels_.reset();
  offset_ = 0;
  row_pixels_ = 0;
  width_ = 0;
  height_ = 0;
}

void* SkBitmap::getPixels() const {
  return pixels_ ? pixels_->data() + offset_ : nullptr;
}

// No bounds check: the bitmap must have pixels and (x, y) must lie inside it. Rows are
// `row_pixels_` apart, which in a subset is the source's stride and not `width_`.
uint32_t* SkBitmap::getAddr32(int x, int y) const {
  return static_cast<uint32_t*>(getPixels()) +
         static_cast<size_t>(y) * row_pixels_ + x;
}

void SkBitmap::eraseColor(uint32_t argb) {
  // Filled row by row, because one run over a subset would also paint the source's pixels beside
  // it.
  for (int y = 0; y < height_; ++y) {
    std::fill_n(getAddr32(0, y), width_, argb);
  }
}

bool SkBitmap::extractSubset(SkBitmap* dst, const SkIRect& subset) const {
  if (drawsNothing() || !dst) {
    return false;
  }
  const SkIRect inside{std::max(subset.fLeft, 0), std::max(subset.fTop, 0),
                       std::min(subset.fRight, width_),
                       std::min(subset.fBottom, height_)};
  if (inside.isEmpty()) {
    return false;
  }
  // Built aside and moved in at the end, so `dst` may be this very bitmap.
  SkBitmap result;
  result.pixels_ = pixels_;
  result.row_pixels_ = row_pixels_;
  // For a subset at (2, 3) of a freshly allocated picture 10 pixels wide, the offset is 0 + 3 * 10
  // + 2 = 32. Adding `offset_` makes a subset of a subset work.
  result.offset_ =
      offset_ + static_cast<size_t>(inside.fTop) * row_pixels_ + inside.fLeft;
  result.width_ = inside.width();
  result.height_ = inside.height();
  *dst = std::move(result);
  return true;
}

/*
 * Checks Resize() by colour position rather than by exact pixels, since the filters blend near an
 * edge between colours. Halves() paints a two-coloured source and Near() compares samples taken
 * away from the seam. The last test covers the SkBitmap behaviour that resizing leans on: refused
 * sizes and subsets that share pixels.
 */
#include "skia/ext/image_operations.h"

#include <cstdlib>

#include "gtest/gtest.h"
#include "third_party/skia/include/core/SkBitmap.h"

namespace skia {
namespace {

// The three colour channels differ by at least 0x60, far beyond the tolerance of Near(), so the
// halves cannot be confused.
constexpr uint32_t kLeft = 0xFF2060A0;
constexpr uint32_t kRight = 0xFFE0C020;

// Left half one colour, right half another.
SkBitmap Halves(int width, int height) {
  SkBitmap bitmap;
  EXPECT_TRUE(bitmap.tryAllocN32Pixels(width, height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      *bitmap.getAddr32(x, y) = x < width / 2 ? kLeft : kRight;
    }
  }
  return bitmap;
}

// Compares the four 8-bit channels with a tolerance of 2 each; the casts to int keep a negative
// difference from wrapping.
bool Near(uint32_t a, uint32_t b) {
  for (int shift : {0, 8, 16, 24}) {
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) -
                 static_cast<int>((b >> shift) & 0xFF)) > 2) {
      return false;
    }
  }
  return true;
}

// The cases shrink, grow and keep the size. In the 7 by 3 one, 7 / 2 puts the seam at x = 3, and
// the samples at x = 0, 1 and 6 fall clear of it.
TEST(ImageOperationsTest, ResizeKeepsWhereColoursAre) {
  const struct {
    int from_width;
    int from_height;
    int to_width;
    int to_height;
    ImageOperations::ResizeMethod method;
  } cases[] = {
      {1000, 600, 392, 244, ImageOperations::RESIZE_GOOD},
      {100, 60, 392, 244, ImageOperations::RESIZE_GOOD},
      {1000, 600, 100, 50, ImageOperations::RESIZE_BEST},
      {1000, 600, 100, 50, ImageOperations::RESIZE_BOX},
      {7, 3, 7, 3, ImageOperations::RESIZE_GOOD},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from_width << " to " << c.to_width
                                    << " method " << c.method);
    const SkBitmap result = ImageOperations::Resize(
        Halves(c.from_width, c.from_height), c.method, c.to_width, c.to_height);
    ASSERT_EQ(result.width(), c.to_width);
    ASSERT_EQ(result.height(), c.to_height);
    // Away from the seam each half keeps its colour, edges included.
    EXPECT_TRUE(Near(result.getColor(0, 0), kLeft));
    EXPECT_TRUE(Near(result.getColor(c.to_width / 4, c.to_height - 1), kLeft));
    EXPECT_TRUE(Near(result.getColor(c.to_width - 1, c.to_height / 2), kRight));
  }
}

TEST(ImageOperationsTest, ResizeOfASubsetSeesOnlyTheSubset) {
  // The parent is a temporary, so the subset alone has to keep the shared pixels alive.
  SkBitmap subset;
  // The right half alone.
  ASSERT_TRUE(Halves(200, 100).extractSubset(
      &subset, SkIRect::MakeXYWH(100, 0, 100, 100)));
  EXPECT_EQ(subset.width(), 100);
  const SkBitmap result =
      ImageOperations::Resize(subset, ImageOperations::RESIZE_GOOD, 30, 30);
  // At x = 0 a filter reading left of the subset would mix in kLeft.
  for (int x : {0, 15, 29}) {
    EXPECT_TRUE(Near(result.getColor(x, 15), kRight)) << x;
  }
}

TEST(ImageOperationsTest, NothingToResizeGivesAnEmptyBitmap) {
  EXPECT_TRUE(
      ImageOperations::Resize(SkBitmap(), ImageOperations::RESIZE_GOOD, 10, 10)
          .drawsNothing());
  const SkBitmap source = Halves(10, 10);
  EXPECT_TRUE(
      ImageOperations::Resize(source, ImageOperations::RESIZE_GOOD, 0, 10)
          .drawsNothing());
  EXPECT_TRUE(
      ImageOperations::Resize(source, ImageOperations::RESIZE_GOOD, -4, 10)
          .drawsNothing());
}

TEST(SkBitmapTest, AllocationLimitsAndSubsets) {
  SkBitmap bitmap;
  EXPECT_FALSE(bitmap.tryAllocN32Pixels(0, 10));
  // At 4 bytes a pixel this would take 40 GB.
  EXPECT_FALSE(bitmap.tryAllocN32Pixels(100000, 100000));
  EXPECT_TRUE(bitmap.drawsNothing());
  ASSERT_TRUE(bitmap.tryAllocN32Pixels(4, 3));
  bitmap.eraseColor(kLeft);
  *bitmap.getAddr32(3, 2) = kRight;
  SkBitmap subset;
  // Clipped to the picture; shares its pixels.
  ASSERT_TRUE(bitmap.extractSubset(&subset, SkIRect::MakeXYWH(2, 1, 10, 10)));
  // From (2, 1) a 4 by 3 picture has 2 by 2 pixels left, so (1, 1) of the subset is (3, 2) of the
  // bitmap.
  EXPECT_EQ(subset.width(), 2);
  EXPECT_EQ(subset.height(), 2);
  EXPECT_EQ(subset.getColor(1, 1), kRight);
  *subset.getAddr32(0, 0) = kRight;
  EXPECT_EQ(bitmap.getColor(2, 1), kRight);
  EXPECT_FALSE(bitmap.extractSubset(&subset, SkIRect::MakeXYWH(5, 0, 2, 2)));
}

}  // namespace
}  // namespace skia

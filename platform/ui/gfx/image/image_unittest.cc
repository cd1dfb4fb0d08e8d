/*
 * Checks which inputs CreateFromRGBA accepts, and that copies of an image share pixels without
 * depending on each other's lifetime.
 */
#include "ui/gfx/image/image.h"

#include <vector>

#include "gtest/gtest.h"

namespace gfx {
namespace {

TEST(ImageTest, CreateFromRGBAChecksItsInput) {
  // A 2x3 image needs 2 * 3 * 4 = 24 bytes, so 23 and 25 probe both sides of the exact match. For
  // -1x-1 the product still comes to 4 bytes, so the sign check alone rejects it.
  struct {
    int width;
    int height;
    size_t bytes;
    bool empty;
  } cases[] = {
      {2, 3, 24, false}, {1, 1, 4, false},  {2, 3, 23, true}, {2, 3, 25, true},
      {0, 3, 0, true},   {-1, -1, 4, true}, {3, 0, 0, true},
  };
  for (const auto& c : cases) {
    const Image image = Image::CreateFromRGBA(c.width, c.height,
                                              std::vector<uint8_t>(c.bytes, 1));
    EXPECT_EQ(image.IsEmpty(), c.empty) << c.width << "x" << c.height;
    EXPECT_EQ(image.Width(), c.empty ? 0 : c.width);
    EXPECT_EQ(image.Height(), c.empty ? 0 : c.height);
    EXPECT_EQ(image.rgba().size(), c.empty ? 0u : c.bytes);
  }
}

TEST(ImageTest, CopiesShareThePixels) {
  const Image a = Image::CreateFromRGBA(1, 1, {1, 2, 3, 4});
  Image b = a;
  EXPECT_TRUE(b.SharesRepresentationWith(a));
  EXPECT_FALSE(b.SharesRepresentationWith(Image()));
  EXPECT_TRUE(Image().SharesRepresentationWith(Image()));
  // Drops b's reference only; a must still hold its pixels.
  b = Image();
  EXPECT_TRUE(b.IsEmpty());
  EXPECT_EQ(a.rgba(), (std::vector<uint8_t>{1, 2, 3, 4}));
}

}  // namespace
}  // namespace gfx

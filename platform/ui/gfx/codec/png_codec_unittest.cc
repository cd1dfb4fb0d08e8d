/*
 * Checks that pixels survive encoding and decoding exactly, and that oversized, truncated, empty
 * or mismatched input gives no result.
 */
#include "ui/gfx/codec/png_codec.h"

#include <gtest/gtest.h>

namespace gfx {
namespace {

TEST(PNGCodecTest, EncodedPixelsDecodeBackUnchanged) {
  std::vector<uint8_t> rgba;
  for (int i = 0; i < 3 * 2; ++i) {
    // Red climbs to 5 * 40 = 200, above the alpha of 128, which premultiplied colour could not
    // hold; an unwanted conversion would therefore show.
    rgba.insert(rgba.end(), {static_cast<uint8_t>(i * 40), 7,
                             static_cast<uint8_t>(255 - i), 128});
  }
  std::optional<std::string> png = PNGCodec::EncodeRGBA(3, 2, rgba);
  ASSERT_TRUE(png);
  EXPECT_EQ(png->substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  std::optional<PNGCodec::DecodedImage> decoded = PNGCodec::Decode(*png);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, 3);
  EXPECT_EQ(decoded->height, 2);
  EXPECT_EQ(decoded->rgba, rgba);
  // Larger than the caller allows: refused.
  EXPECT_FALSE(PNGCodec::Decode(*png, 2));
  // Cut short: refused.
  EXPECT_FALSE(PNGCodec::Decode(png->substr(0, png->size() / 2)));
}

TEST(PNGCodecTest, RefusesBadInput) {
  EXPECT_FALSE(PNGCodec::EncodeRGBA(0, 1, {}));
  EXPECT_FALSE(PNGCodec::EncodeRGBA(1, -1, {}));
  // 2 x 2 pixels need 16 bytes, so this buffer is one short.
  EXPECT_FALSE(PNGCodec::EncodeRGBA(2, 2, std::vector<uint8_t>(15)));
  EXPECT_FALSE(PNGCodec::Decode(""));
  EXPECT_FALSE(PNGCodec::Decode("not a picture at all"));
}

}  // namespace
}  // namespace gfx

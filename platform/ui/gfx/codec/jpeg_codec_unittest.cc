#include "ui/gfx/codec/jpeg_codec.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace gfx {
namespace {

TEST(JPEGCodecTest, RoundTripKeepsSizeAndColours) {
  SkBitmap source;
  ASSERT_TRUE(source.tryAllocN32Pixels(64, 32));
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 64; ++x) {
      *source.getAddr32(x, y) = x < 32 ? 0xFF3070B0 : 0xFFD0A040;
    }
  }
  const std::optional<std::vector<uint8_t>> jpeg =
      JPEGCodec::Encode(source, 95);
  ASSERT_TRUE(jpeg);
  std::string error;
  const SkBitmap decoded =
      JPEGCodec::Decode(jpeg->data(), jpeg->size(), &error);
  ASSERT_FALSE(decoded.drawsNothing()) << error;
  EXPECT_EQ(decoded.width(), 64);
  EXPECT_EQ(decoded.height(), 32);
  for (const auto& [x, colour] :
       {std::pair{4, 0xFF3070B0u}, std::pair{60, 0xFFD0A040u}}) {
    const uint32_t pixel = decoded.getColor(x, 16);
    EXPECT_EQ(pixel >> 24, 0xFFu);
    for (int shift : {0, 8, 16}) {
      EXPECT_LE(std::abs(static_cast<int>((pixel >> shift) & 0xFF) -
                         static_cast<int>((colour >> shift) & 0xFF)),
                8)
          << x;
    }
  }
  EXPECT_FALSE(JPEGCodec::Encode(SkBitmap(), 90));
}

}  // namespace
}  // namespace gfx

// PNG pictures in and out of RGBA pixel rows, with libpng.
#ifndef UI_GFX_CODEC_PNG_CODEC_H_
#define UI_GFX_CODEC_PNG_CODEC_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gfx {

class PNGCodec {
 public:
  PNGCodec() = delete;

  // Unpremultiplied RGBA rows, top to bottom, 4 bytes a pixel.
  struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
  };

  // The picture in `data`; none when it is not a valid PNG or a side is
  // larger than `max_side`.
  static std::optional<DecodedImage> Decode(std::string_view data,
                                            int max_side = 16384);

  // `width` by `height` RGBA pixels as PNG; none when a side is not
  // positive or `rgba` does not hold exactly that many pixels.
  static std::optional<std::string>
  EncodeRGBA(int width, int height, const std::vector<uint8_t>& rgba);
};

}  // namespace gfx

#endif  // UI_GFX_CODEC_PNG_CODEC_H_

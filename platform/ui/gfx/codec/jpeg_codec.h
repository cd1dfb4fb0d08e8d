// JPEG pictures in and out of bitmaps, with libjpeg-turbo.
#ifndef UI_GFX_CODEC_JPEG_CODEC_H_
#define UI_GFX_CODEC_JPEG_CODEC_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "third_party/skia/include/core/SkBitmap.h"

namespace gfx {

class JPEGCodec {
 public:
  // Larger pictures are refused from their header, before any decoding.
  static constexpr int kMaxDimension = 16384;
  static constexpr int64_t kMaxPixels = int64_t{8192} * 8192;

  JPEGCodec() = delete;

  // The picture in `data`, opaque; empty when it is not a whole, valid JPEG
  // of a size within the limits (a truncated file is refused too), with the
  // reason in `error` when given.
  static SkBitmap Decode(const uint8_t* data,
                         size_t size,
                         std::string* error = nullptr);

  // `bitmap` as a JPEG of `quality` (1 to 100); none for an empty bitmap.
  static std::optional<std::vector<uint8_t>> Encode(const SkBitmap& bitmap,
                                                    int quality);
};

}  // namespace gfx

#endif  // UI_GFX_CODEC_JPEG_CODEC_H_

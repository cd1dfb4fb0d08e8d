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

// What a JPEG may cost to decode. Larger pictures are refused from their
// header, before any decoding; a progressive picture stops decoding at the
// scan after the last allowed (each scan is a pass over the whole picture).
struct JPEGDecodeLimits {
  int max_dimension = 16384;
  int64_t max_pixels = int64_t{8192} * 8192;
  int max_scans = 100;
};

class JPEGCodec {
 public:
  JPEGCodec() = delete;

  // The picture in `data`, opaque; empty when it is not a whole, valid JPEG
  // within `limits` (a truncated file is refused too), with the reason in
  // `error` when given.
  static SkBitmap Decode(const uint8_t* data,
                         size_t size,
                         std::string* error = nullptr,
                         const JPEGDecodeLimits& limits = JPEGDecodeLimits());

  // `bitmap` as a JPEG of `quality` (1 to 100); none for an empty bitmap.
  static std::optional<std::vector<uint8_t>> Encode(const SkBitmap& bitmap,
                                                    int quality);
};

}  // namespace gfx

#endif  // UI_GFX_CODEC_JPEG_CODEC_H_

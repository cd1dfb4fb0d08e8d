/*
 * Decodes a PNG held in memory with libpng's simplified API, which converts the stored pixels to
 * four bytes each.
 */
#include "mac/test/png_pixels.h"

#include <png.h>

namespace mac::test {

std::optional<PngPixels> DecodePng(const std::vector<uint8_t>& png) {
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGBA;
  PngPixels pixels;
  pixels.width = static_cast<int>(image.width);
  pixels.height = static_cast<int>(image.height);
  // Sized only after the format is set, since PNG_IMAGE_SIZE depends on it: 3 by 2 pixels in RGBA
  // take 24 bytes.
  pixels.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  return pixels;
}

}  // namespace mac::test

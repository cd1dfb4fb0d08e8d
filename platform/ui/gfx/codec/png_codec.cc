/*
 * Converts PNG data to and from RGBA bytes with libpng's simplified interface, whose png_image
 * struct carries the state between calls. Decoding checks the size from the header before it
 * allocates pixels. Encoding checks the buffer's length, then runs the writer twice: once for the
 * size and once for the bytes.
 */
#include "ui/gfx/codec/png_codec.h"

#include <png.h>

#include <cstring>

namespace gfx {

// static
std::optional<PNGCodec::DecodedImage> PNGCodec::Decode(std::string_view data,
                                                       int max_side) {
  png_image png;
  // The library expects a zeroed struct with its version set.
  std::memset(&png, 0, sizeof(png));
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, data.data(), data.size())) {
    return std::nullopt;
  }
  if (png.width == 0 || png.height == 0 ||
      png.width > static_cast<png_uint_32>(max_side) ||
      png.height > static_cast<png_uint_32>(max_side)) {
    // The read is still open here, so its state must be freed by hand.
    png_image_free(&png);
    return std::nullopt;
  }
  // Makes the library convert palette, grey and other layouts; PNG_IMAGE_SIZE below depends on it,
  // giving 24 bytes for 3 x 2 pixels.
  png.format = PNG_FORMAT_RGBA;
  DecodedImage image;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgba.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
    png_image_free(&png);
    return std::nullopt;
  }
  return image;
}

// static
std::optional<std::string>
PNGCodec::EncodeRGBA(int width, int height, const std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0 ||
      rgba.size() !=
          static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    return std::nullopt;
  }
  png_image png;
  std::memset(&png, 0, sizeof(png));
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(width);
  png.height = static_cast<png_uint_32>(height);
  png.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // A null buffer only stores the needed size.
  if (!png_image_write_to_memory(&png, nullptr, &size, 0, rgba.data(), 0,
                                 nullptr)) {
    return std::nullopt;
  }
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&png, out.data(), &size, 0, rgba.data(), 0,
                                 nullptr)) {
    return std::nullopt;
  }
  out.resize(size);
  return out;
}

}  // namespace gfx

/*
 * Draws an icon as a filled disc, pixel by pixel, and hands the finished buffer to Image.
 */
#include "ui/gfx/paint_vector_icon.h"

#include <vector>

namespace gfx {

Image CreateVectorIcon(const VectorIcon* icon, int size, uint32_t color) {
  if (!icon || size < 1) {
    return Image();
  }
  // Zero bytes leave the pixels outside the disc fully transparent.
  std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4, 0);
  const double radius = size / 2.0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Measures from the pixel's centre. At size 4 the radius is 2 and a corner gives 1.5² + 1.5²
      // = 4.5 > 4, so it is skipped.
      const double dx = x + 0.5 - radius;
      const double dy = y + 0.5 - radius;
      if (dx * dx + dy * dy > radius * radius) {
        continue;
      }
      uint8_t* pixel = &rgba[(static_cast<size_t>(y) * size + x) * 4];
      // Reorders ARGB into RGBA bytes: 0x80FF0000 becomes FF 00 00 80.
      pixel[0] = static_cast<uint8_t>(color >> 16);
      pixel[1] = static_cast<uint8_t>(color >> 8);
      pixel[2] = static_cast<uint8_t>(color);
      pixel[3] = static_cast<uint8_t>(color >> 24);
    }
  }
  return Image::CreateFromRGBA(size, size, std::move(rgba));
}

}  // namespace gfx

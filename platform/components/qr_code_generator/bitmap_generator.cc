/*
 * Encodes bytes with libqrencode and paints the module grid into an RGBA buffer that becomes the
 * image. GenerateImage chooses the error correction level, encodes, and then paints in a fixed
 * order: black modules, the corners of the finder patterns, the blank centre. The last two steps
 * paint white over what is already there, so they must follow the first. The canvas starts out
 * white, which is why light modules are skipped.
 */
#include "components/qr_code_generator/bitmap_generator.h"

#include <qrencode.h>

#include <cerrno>
#include <memory>
#include <vector>

namespace qr_code_generator {

namespace {

struct QRcodeDeleter {
  void operator()(QRcode* code) const { QRcode_free(code); }
};

// The three finder patterns are 7 by 7 modules in three corners.
bool InLocator(int x, int y, int width) {
  // The bottom right corner has no finder pattern. At width 21, (14, 0) lies in the top right one,
  // while (14, 14) lies in none.
  auto in = [](int v, int from) { return v >= from && v < from + 7; };
  return (in(x, 0) && in(y, 0)) || (in(x, width - 7) && in(y, 0)) ||
         (in(x, 0) && in(y, width - 7));
}

class Canvas {
 public:
  Canvas(int side)
      : side_(side), rgba_(static_cast<size_t>(side) * side * 4, 0xff) {}
  void SetBlack(int x, int y) {
    if (x < 0 || y < 0 || x >= side_ || y >= side_) {
      return;
    }
    uint8_t* pixel = &rgba_[(static_cast<size_t>(y) * side_ + x) * 4];
    pixel[0] = pixel[1] = pixel[2] = 0;
    pixel[3] = 0xff;
  }
  void SetWhite(int x, int y) {
    if (x < 0 || y < 0 || x >= side_ || y >= side_) {
      return;
    }
    uint8_t* pixel = &rgba_[(static_cast<size_t>(y) * side_ + x) * 4];
    pixel[0] = pixel[1] = pixel[2] = pixel[3] = 0xff;
  }
  // A module as a square, or as a dot that fills most of it.
  void Module(int left, int top, bool circle) {
    const int size = kModuleSizePixels;
    for (int dy = 0; dy < size; ++dy) {
      for (int dx = 0; dx < size; ++dx) {
        if (circle) {
          // Distances run from pixel centre to module centre. With 10 pixels per module, the
          // corner pixel gives 4.5² + 4.5² = 40.5, above 25, and stays white; pixel (0, 4) gives
          // 20.5 and is painted.
          const double cx = dx + 0.5 - size / 2.0;
          const double cy = dy + 0.5 - size / 2.0;
          if (cx * cx + cy * cy > (size * 0.5) * (size * 0.5)) {
            continue;
          }
        }
        SetBlack(left + dx, top + dy);
      }
    }
  }
  int side() const { return side_; }
  std::vector<uint8_t> Take() { return std::move(rgba_); }

 private:
  const int side_;
  std::vector<uint8_t> rgba_;
};

}  // namespace

base::expected<gfx::Image, Error> GenerateImage(std::span<const uint8_t> data,
                                                ModuleStyle module_style,
                                                LocatorStyle locator_style,
                                                CenterImage center_image,
                                                QuietZone quiet_zone) {
  // A centre picture hides modules: keep the highest error correction then.
  const QRecLevel level =
      center_image == CenterImage::kNoCenterImage ? QR_ECLEVEL_M : QR_ECLEVEL_H;
  // The library reports its reason through errno, so a stale ERANGE from an earlier call must not
  // be mistaken for this one's.
  errno = 0;
  // Version 0 lets the library pick the smallest symbol that fits the data at this level.
  std::unique_ptr<QRcode, QRcodeDeleter> code(QRcode_encodeData(
      static_cast<int>(data.size()), data.data(), /*version=*/0, level));
  if (!code) {
    return base::unexpected(errno == ERANGE ? Error::kInputTooLong
                                            : Error::kUnknownError);
  }
  const int width = code->width;
  const int border = quiet_zone == QuietZone::kIncluded ? kQuietZoneModules : 0;
  // A 21-module code with its border becomes (21 + 8) * 10 = 290 pixels wide.
  Canvas canvas((width + 2 * border) * kModuleSizePixels);
  const int origin = border * kModuleSizePixels;
  for (int y = 0; y < width; ++y) {
    for (int x = 0; x < width; ++x) {
      // Bit 0 of a module byte is its colour, 1 for black; the higher bits describe the module's
      // role and must be masked off.
      if (!(code->data[y * width + x] & 1)) {
        continue;
      }
      // Finder patterns keep square modules even in the circle style.
      const bool locator = InLocator(x, y, width);
      const bool circle =
          locator ? false : module_style == ModuleStyle::kCircles;
      canvas.Module(origin + x * kModuleSizePixels,
                    origin + y * kModuleSizePixels, circle);
    }
  }
  if (locator_style == LocatorStyle::kRounded) {
    // Round the outer corners of each finder pattern by one pixel.
    const int size = 7 * kModuleSizePixels;
    const int corners[3][2] = {{0, 0}, {width - 7, 0}, {0, width - 7}};
    for (const auto& corner : corners) {
      const int left = origin + corner[0] * kModuleSizePixels;
      const int top = origin + corner[1] * kModuleSizePixels;
      canvas.SetWhite(left, top);
      canvas.SetWhite(left + size - 1, top);
      canvas.SetWhite(left, top + size - 1);
      canvas.SetWhite(left + size - 1, top + size - 1);
    }
  }
  if (center_image != CenterImage::kNoCenterImage) {
    // A blank square over at most a fifth of the side, within what the
    // highest error correction restores.
    const int modules = std::max(3, width / 5) | 1;
    const int start = origin + ((width - modules) / 2) * kModuleSizePixels;
    const int end = start + modules * kModuleSizePixels;
    for (int y = start; y < end; ++y) {
      for (int x = start; x < end; ++x) {
        canvas.SetWhite(x, y);
      }
    }
  }
  const int side = canvas.side();
  return gfx::Image::CreateFromRGBA(side, side, canvas.Take());
}

}  // namespace qr_code_generator

/*
 * Reads facts about the system through AppKit and Foundation, and turns a space symbol into PNG
 * bytes. The functions keep nothing between calls; a symbol that cannot be rendered comes back as
 * an empty optional, a missing accent colour as a word.
 */
#include "halvex/browser/ui/mac/shell_page_helpers_mac.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "halvex/browser/ui/mac/shell_space_icons_mac.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_bitmap_image_rep.h"
#include "mac/foundation/ns_process_info.h"

namespace halvex {

namespace {

constexpr int kMaxSymbolPixels = 512;
// The share of the image's side the symbol is fitted into.
constexpr double kSymbolFill = 0.8;

int ToByte(double component) {
  return static_cast<int>(std::lround(std::clamp(component, 0.0, 1.0) * 255));
}

}  // namespace

std::string GetPlatformName() {
  return "mac";
}

std::string GetAccentColorHex() {
  const std::optional<SRGBA> rgb =
      NSColor::controlAccentColor().colorUsingSRGBColorSpace(
          NSApp->effectiveAppearance());
  if (!rgb) {
    return "unset";
  }
  // Room for '#', six hex digits and the terminating zero.
  char hex[8];
  std::snprintf(hex, sizeof(hex), "#%02x%02x%02x", ToByte(rgb->r),
                ToByte(rgb->g), ToByte(rgb->b));
  return hex;
}

std::optional<std::vector<uint8_t>> RenderSpaceSymbolPng(
    const std::string& name,
    int size) {
  if (size < 1 || size > kMaxSymbolPixels) {
    return std::nullopt;
  }
  const NSImage image = SpaceSymbolImage("symbol:" + name, size);
  if (image.IsNull()) {
    return std::nullopt;
  }
  const double w = image.size().width;
  const double h = image.size().height;
  // The smaller ratio wins, so the longer side fills the limit and the proportions stay. At size
  // 64 the limit is 51.2: an image of 64 x 32 gets k = 0.8 and is drawn 51.2 x 25.6 at (6.4,
  // 19.2). Raising each side to at least 1 avoids a division by zero.
  const double k = std::min(kSymbolFill * size / std::max(h, 1.0),
                            kSymbolFill * size / std::max(w, 1.0));
  NSBitmapImageRep bitmap(size, size);
  bitmap.drawImageFilledWithColor(
      image, NSMakeRect((size - w * k) / 2, (size - h * k) / 2, w * k, h * k),
      NSColor::blackColor());
  std::vector<uint8_t> png = bitmap.representationUsingPNG();
  if (png.empty()) {
    return std::nullopt;
  }
  return png;
}

std::string GetOSVersionText() {
  return "macOS " +
         NSProcessInfo::processInfo()->operatingSystemVersionString();
}

}  // namespace halvex

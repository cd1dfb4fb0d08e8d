// gfx::Image as the Mac toolkit draws it.
#ifndef UI_GFX_IMAGE_IMAGE_MAC_H_
#define UI_GFX_IMAGE_IMAGE_MAC_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "mac/appkit/ns_graphics.h"
#include "ui/gfx/image/image.h"

namespace gfx {

// The image's pixels as a bitmap NSImage, one point per pixel; a null
// image for an empty one.
inline NSImage ToNSImage(const Image& image) {
  if (image.IsEmpty()) {
    return NSImage();
  }
  return NSImage::imageWithRGBA(
      image.Width(), image.Height(),
      std::make_shared<const std::vector<uint8_t>>(image.rgba()));
}

}  // namespace gfx

#endif  // UI_GFX_IMAGE_IMAGE_MAC_H_

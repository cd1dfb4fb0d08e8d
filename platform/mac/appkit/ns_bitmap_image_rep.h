// A bitmap to draw images into and encode as PNG: 8 bits per sample, four
// samples per pixel (RGBA) with alpha, not planar, transparent at first.
#ifndef MAC_APPKIT_NS_BITMAP_IMAGE_REP_H_
#define MAC_APPKIT_NS_BITMAP_IMAGE_REP_H_

#include <cstdint>
#include <vector>

#include "mac/appkit/ns_appearance.h"
#include "mac/appkit/ns_graphics.h"

typedef struct _cairo_surface cairo_surface_t;

class NSBitmapImageRep {
 public:
  // Sizes below 1 pixel are taken as 1.
  NSBitmapImageRep(int pixels_wide, int pixels_high);
  NSBitmapImageRep(const NSBitmapImageRep&) = delete;
  NSBitmapImageRep& operator=(const NSBitmapImageRep&) = delete;
  ~NSBitmapImageRep();

  int pixelsWide() const { return width_; }
  int pixelsHigh() const { return height_; }

  // Draws `image` into `rect` (pixels, origin at the bottom left) and then
  // fills what it drew with `color` (source atop), so the image comes out
  // as a solid silhouette: a symbol as its glyph, any other image as its
  // rectangle.
  void drawImageFilledWithColor(const NSImage& image,
                                NSRect rect,
                                const NSColor& color);

  // The PNG encoding without properties; empty when encoding fails.
  std::vector<uint8_t> representationUsingPNG() const;

 private:
  int width_;
  int height_;
  cairo_surface_t* surface_;
};

#endif  // MAC_APPKIT_NS_BITMAP_IMAGE_REP_H_

/*
 * Draws solid silhouettes into a cairo image surface that the object owns, then encodes the
 * surface as PNG. Callers' rectangles count from the bottom left and are flipped before drawing.
 * An allocation failure is not reported at construction: cairo then returns an error surface, and
 * the PNG comes out empty.
 */
#include "mac/appkit/ns_bitmap_image_rep.h"

#include <cairo.h>

#include <algorithm>

#include "mac/appkit/window_drawing.h"

namespace {

// Cairo calls this for successive pieces of the PNG, so it appends; `closure` is the vector that
// representationUsingPNG passes.
cairo_status_t AppendBytes(void* closure,
                           const unsigned char* data,
                           unsigned int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

NSBitmapImageRep::NSBitmapImageRep(int pixels_wide, int pixels_high)
    : width_(std::max(1, pixels_wide)),
      height_(std::max(1, pixels_high)),
      surface_(
          cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_)) {}

NSBitmapImageRep::~NSBitmapImageRep() {
  cairo_surface_destroy(surface_);
}

void NSBitmapImageRep::drawImageFilledWithColor(const NSImage& image,
                                                NSRect rect,
                                                const NSColor& color) {
  if (image.IsNull()) {
    return;
  }
  // The surface's origin is at the top left.
  const NSRect r = NSMakeRect(rect.origin.x, height_ - NSMaxY(rect),
                              rect.size.width, rect.size.height);
  // Resolving against Aqua keeps the result independent of the appearance in effect.
  const SRGBA rgba = color.Resolve(NSAppearance::Aqua());
  cairo_t* cr = cairo_create(surface_);
  if (image.symbolConfiguration()) {
    mac::DrawSymbolGlyph(cr, image.name(), image.symbolConfiguration()->weight,
                         r, rgba, 1);
  } else {
    cairo_set_source_rgba(cr, rgba.r, rgba.g, rgba.b, rgba.a);
    cairo_rectangle(cr, r.origin.x, r.origin.y, r.size.width, r.size.height);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface_);
}

std::vector<uint8_t> NSBitmapImageRep::representationUsingPNG() const {
  std::vector<uint8_t> png;
  if (cairo_surface_write_to_png_stream(surface_, &AppendBytes, &png) !=
      CAIRO_STATUS_SUCCESS) {
    // Drops pieces written before the failure, so callers get no truncated PNG.
    png.clear();
  }
  return png;
}

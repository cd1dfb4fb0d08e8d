/*
 * Paints flat, translucent fills in place of two panel backgrounds, with the color chosen by
 * material or style and by the view's dark or light appearance. The visual effect view fills its
 * bounds or, given a mask image, repaints the image's recorded fills stretched to those bounds.
 * The glass view paints one rounded rectangle and keeps its content as a subview that autoresizing
 * holds to the bounds.
 */
#include "mac/appkit/ns_visual_effect_view.h"

#include <algorithm>
#include <cmath>
#include <utility>

void NSGlassEffectView::setContentView(NSView* view) {
  if (content_view_.get() == view) {
    return;
  }
  // The old content may have been given to another parent since, and must then stay there.
  if (content_view_ && content_view_->superview() == this) {
    content_view_->removeFromSuperview();
  }
  // Held before it leaves its old superview, which may have the only other reference.
  content_view_ = mac::Strong<NSView>(view);
  if (view) {
    view->removeFromSuperview();
    view->setFrame(bounds());
    view->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    addSubview(view);
  }
}

// static
NSColor NSVisualEffectView::FillOf(NSVisualEffectMaterial material,
                                   const NSAppearance& appearance) {
  const bool dark = appearance.dark;
  switch (material) {
    case NSVisualEffectMaterial::kMenu:
      return dark ? NSColor::colorWithSRGB(0.17, 0.17, 0.18, 0.96)
                  : NSColor::colorWithSRGB(0.94, 0.94, 0.95, 0.96);
    case NSVisualEffectMaterial::kPopover:
      return dark ? NSColor::colorWithSRGB(0.2, 0.2, 0.21, 0.97)
                  : NSColor::colorWithSRGB(0.97, 0.97, 0.97, 0.97);
    case NSVisualEffectMaterial::kHUDWindow:
      return dark ? NSColor::colorWithSRGB(0.12, 0.12, 0.12, 0.9)
                  : NSColor::colorWithSRGB(0.85, 0.85, 0.85, 0.9);
    case NSVisualEffectMaterial::kSidebar:
      return dark ? NSColor::colorWithSRGB(0.16, 0.16, 0.17, 0.92)
                  : NSColor::colorWithSRGB(0.91, 0.91, 0.92, 0.92);
  }
  // Reached only by a value outside the enumerators, as each named material returns above.
  return NSColor();
}

void NSVisualEffectView::setMaskImage(NSImage image) {
  mask_image_ = std::move(image);
  setNeedsDisplay(true);
}

void NSVisualEffectView::drawRect(NSRect) {
  FillOf(material_, effectiveAppearance()).set();
  if (mask_image_.IsNull()) {
    NSRectFill(bounds());
    return;
  }
  // The mask is stretched over the bounds; the effect shows in its fills.
  const NSSize size = mask_image_.size();
  const NSRect b = bounds();
  // An image without width or height gets scale 0 on that axis, which avoids a division by zero.
  const double sx = size.width > 0 ? b.size.width / size.width : 0;
  const double sy = size.height > 0 ? b.size.height / size.height : 0;
  for (const NSDisplayItem& item : mask_image_.DrawnItems()) {
    if (item.kind != NSDisplayItem::Kind::kFill) {
      continue;
    }
    // Mapped as a copy, so the image's recorded path is unchanged for the next draw.
    NSBezierPath path = item.path;
    for (NSBezierPath::Shape& shape : path.shapes) {
      auto map = [&](NSPoint p) {
        // A flipped mask keeps its top at the view's top only when the
        // view is flipped too; a mismatch turns it over.
        double y = p.y * sy;
        if (mask_image_.isFlipped() != isFlipped()) {
          y = b.size.height - y;
        }
        return NSPoint{b.origin.x + p.x * sx, b.origin.y + y};
      };
      for (NSPoint& point : shape.points) {
        point = map(point);
      }
      // Turning over swaps the corners, so the rect is rebuilt from the smaller coordinates. In a
      // view 100 high, at scale 1 with mismatched flips, y 10 to 30 maps to 90 and 70, giving y 70
      // and height 20.
      const NSPoint a = map(shape.rect.origin);
      const NSPoint c = map({NSMaxX(shape.rect), NSMaxY(shape.rect)});
      shape.rect = NSMakeRect(std::min(a.x, c.x), std::min(a.y, c.y),
                              std::abs(c.x - a.x), std::abs(c.y - a.y));
    }
    path.fill();
  }
}

// static
NSColor NSGlassEffectView::FillOf(NSGlassEffectViewStyle style,
                                  const NSAppearance& appearance) {
  const double alpha = style == NSGlassEffectViewStyle::kClear ? 0.35 : 0.75;
  return appearance.dark ? NSColor::colorWithSRGB(0.18, 0.18, 0.19, alpha)
                         : NSColor::colorWithSRGB(0.97, 0.97, 0.98, alpha);
}

void NSGlassEffectView::drawRect(NSRect) {
  FillOf(style_, effectiveAppearance()).set();
  NSBezierPath::bezierPathWithRoundedRect(bounds(), corner_radius_,
                                          corner_radius_)
      .fill();
}

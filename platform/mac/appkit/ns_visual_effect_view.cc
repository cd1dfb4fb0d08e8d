#include "mac/appkit/ns_visual_effect_view.h"

void NSGlassEffectView::setContentView(NSView* view) {
  if (content_view_.get() == view) {
    return;
  }
  if (content_view_ && content_view_->superview() == this) {
    content_view_->removeFromSuperview();
  }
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
  return NSColor();
}

void NSVisualEffectView::drawRect(NSRect) {
  FillOf(material_, effectiveAppearance()).set();
  NSRectFill(bounds());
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

// The blurred panel background of systems before the glass effect, and the
// glass effect of later systems, which shows one content view. Neither can
// blur here: each draws a fill of its material (or style) and appearance
// in its place.
#ifndef MAC_APPKIT_NS_VISUAL_EFFECT_VIEW_H_
#define MAC_APPKIT_NS_VISUAL_EFFECT_VIEW_H_

#include "mac/appkit/ns_view.h"

enum class NSVisualEffectMaterial { kMenu, kPopover, kHUDWindow, kSidebar };
enum class NSVisualEffectBlendingMode { kBehindWindow, kWithinWindow };
enum class NSVisualEffectState {
  kFollowsWindowActiveState,
  kActive,
  kInactive
};

class NSVisualEffectView : public NSView {
 public:
  using NSView::NSView;
  NSVisualEffectMaterial material() const { return material_; }
  void setMaterial(NSVisualEffectMaterial m) { material_ = m; }
  NSVisualEffectBlendingMode blendingMode() const { return blending_; }
  void setBlendingMode(NSVisualEffectBlendingMode m) { blending_ = m; }
  NSVisualEffectState state() const { return state_; }
  void setState(NSVisualEffectState s) { state_ = s; }
  // The image whose drawn shapes (a drawing-handler image's fills) limit
  // where the effect shows; a null image: everywhere.
  const NSImage& maskImage() const { return mask_image_; }
  void setMaskImage(NSImage image);
  // The fill that stands for the material under `appearance`.
  static NSColor FillOf(NSVisualEffectMaterial material,
                        const NSAppearance& appearance);

  // NSView:
  void drawRect(NSRect dirty) override;

 private:
  NSVisualEffectMaterial material_ = NSVisualEffectMaterial::kPopover;
  NSVisualEffectBlendingMode blending_ =
      NSVisualEffectBlendingMode::kWithinWindow;
  NSVisualEffectState state_ = NSVisualEffectState::kFollowsWindowActiveState;
  NSImage mask_image_;
};

enum class NSGlassEffectViewStyle { kRegular, kClear };

class NSGlassEffectView : public NSView {
 public:
  using NSView::NSView;
  NSView* contentView() const { return content_view_.get(); }
  // Puts `view` in as the only content, sized to the bounds and following
  // them; null takes the content out.
  void setContentView(NSView* view);
  NSGlassEffectViewStyle style() const { return style_; }
  void setStyle(NSGlassEffectViewStyle style) { style_ = style; }
  double cornerRadius() const { return corner_radius_; }
  void setCornerRadius(double radius) { corner_radius_ = radius; }
  static NSColor FillOf(NSGlassEffectViewStyle style,
                        const NSAppearance& appearance);

  // NSView:
  void drawRect(NSRect dirty) override;

 private:
  mac::Strong<NSView> content_view_;
  NSGlassEffectViewStyle style_ = NSGlassEffectViewStyle::kRegular;
  double corner_radius_ = 0;
};

#endif  // MAC_APPKIT_NS_VISUAL_EFFECT_VIEW_H_

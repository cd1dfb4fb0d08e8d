// The blurred panel background of systems before the glass effect.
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

 private:
  NSVisualEffectMaterial material_ = NSVisualEffectMaterial::kPopover;
  NSVisualEffectBlendingMode blending_ =
      NSVisualEffectBlendingMode::kWithinWindow;
  NSVisualEffectState state_ = NSVisualEffectState::kFollowsWindowActiveState;
};

#endif  // MAC_APPKIT_NS_VISUAL_EFFECT_VIEW_H_

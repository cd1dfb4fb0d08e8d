// The small pieces the shell window's panels share: a clickable control
// base with hover, press, long press and context clicks; a text button in
// four styles; the borderless panel every anchored popup lives in; a soft
// view-drawn card shadow; the glass tint; a flipped container and a
// separator line.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_PANEL_PRIMITIVES_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_PANEL_PRIMITIVES_MAC_H_

#include <string>

#include "base/functional/callback.h"
#include "base/time/time.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_graphics.h"
#include "mac/appkit/ns_view.h"
#include "mac/appkit/ns_visual_effect_view.h"
#include "mac/appkit/ns_window.h"

namespace halvex {

// Replaces `*area` on `view` with one that reports the pointer entering and
// leaving its visible rectangle while `active` (an NSTrackingActive*
// option) holds.
void ReplaceHoverTracking(NSView* view,
                          mac::Strong<NSTrackingArea>* area,
                          unsigned active);
// `view` itself for a hit anywhere inside it (its subviews never take
// events), else null.
NSView* HitAsWhole(NSView* view, NSView* hit);

// A square letter icon of `size` points, flipped, drawn on demand: `letter`
// in white in `font`, centred on a rounded square of `fill`.
NSImage LetterTileImage(double size,
                        double radius,
                        const std::u16string& letter,
                        const NSColor& fill,
                        const NSFont& font);

// The first system version whose panels are glass.
inline constexpr int kGlassMajorVersion = 26;

// A rounded panel holding `content` (filling it): glass from the glass
// system version on, else a visual-effect view of `material`, blending
// within the window and masked to the radius. Null `content`: none.
mac::Strong<NSView> MakeRoundedPanel(NSView* content,
                                     double radius,
                                     NSVisualEffectMaterial material);
// The panels' labels: one line truncated at the tail, or wrapping and not
// selectable.
mac::Strong<NSTextField> PanelLineLabel(const std::u16string& text,
                                        NSFont font,
                                        NSColor color);
mac::Strong<NSTextField> PanelWrappingLabel(const std::u16string& text,
                                            NSFont font,
                                            NSColor color);
// A label's own height, and its height wrapped at `width` within `height`
// (0: unbounded), rounded up.
double PanelLabelHeight(const NSTextField& label);
double PanelWrappedHeight(const NSTextField& label,
                          double width,
                          double height = 0);

// How long a press must be held for the context action.
inline constexpr base::TimeDelta kPressableLongPress = base::Milliseconds(450);

class HalvexExtensionPressable : public NSView {
 public:
  explicit HalvexExtensionPressable(NSRect frame = NSRect{});
  ~HalvexExtensionPressable() override;

  const base::RepeatingClosure& action() const { return action_; }
  void setAction(base::RepeatingClosure action) { action_ = std::move(action); }
  const base::RepeatingClosure& contextAction() const {
    return context_action_;
  }
  void setContextAction(base::RepeatingClosure action) {
    context_action_ = std::move(action);
  }
  bool trackAlways() const { return track_always_; }
  void setTrackAlways(bool on);
  bool hovered() const { return hovered_; }
  bool pressed() const { return pressed_; }

  // For subclasses' drawRect: the hover or press fill, rounded by `radius`.
  void drawHoverWithRadius(double radius);

  // NSView:
  bool isFlipped() const override { return true; }
  NSView* hitTest(NSPoint point) override;
  bool acceptsFirstMouse(NSEvent* event) override { return track_always_; }
  bool mouseDownCanMoveWindow() const override { return false; }
  void updateTrackingAreas() override;
  void mouseEntered(NSEvent* event) override;
  void mouseExited(NSEvent* event) override;
  void mouseDown(NSEvent* event) override;
  void rightMouseDown(NSEvent* event) override;
  bool isAccessibilityElement() const override { return true; }
  bool accessibilityIsIgnored() const override { return false; }
  std::string accessibilityRole() const override {
    return NSAccessibilityButtonRole;
  }
  bool accessibilityPerformPress() override;
  bool accessibilityPerformShowMenu() override;

 private:
  void SetPressed(bool pressed);
  void RunContextAction();

  base::RepeatingClosure action_;
  base::RepeatingClosure context_action_;
  mac::Strong<NSTrackingArea> tracking_;
  bool hovered_ = false;
  bool pressed_ = false;
  bool track_always_ = false;
};

// A text button: 0 accent text, 1 secondary text, 2 a grey capsule, 3 an
// accent capsule.
class HalvexPanelButton : public HalvexExtensionPressable {
 public:
  explicit HalvexPanelButton(int style);

  int style() const { return style_; }
  const std::u16string& text() const { return text_; }
  void setText(const std::u16string& text);
  NSTextAttributes attributes() const;

  // NSView:
  NSSize fittingSize() const override;
  void drawRect(NSRect dirty) override;

 private:
  const int style_;
  std::u16string text_;
};

// The borderless panel of anchored popups; it takes the keyboard only when
// made keyable.
class HalvexExtensionsPanel : public NSPanel {
 public:
  HalvexExtensionsPanel(NSRect content, unsigned style_mask);

  bool keyable() const { return keyable_; }
  void setKeyable(bool keyable) { keyable_ = keyable; }

  // NSWindow:
  bool canBecomeKeyWindow() const override { return keyable_; }
  bool canBecomeMainWindow() const override { return false; }
  NSRect constrainFrameRect(NSRect frame,
                            const NSScreen* screen) const override;

 private:
  bool keyable_ = false;
};

// A soft shadow around a rounded card 40 points inside its bounds, shown
// only outside the card.
class HalvexCardShadow : public NSView {
 public:
  explicit HalvexCardShadow(double radius);

  double radius() const { return radius_; }
  NSView* caster() const { return caster_.get(); }

  // NSView:
  void layout() override;
  NSView* hitTest(NSPoint point) override { return nullptr; }

 private:
  const double radius_;
  mac::Strong<NSView> caster_;
};

// A container 80 points larger than `card` holding a HalvexCardShadow of
// `radius` and the card at (40, 40); both resize with it.
mac::Strong<NSView> ShadowWrap(NSView* card, double radius);

// The tint over a glass panel background: the window background at 72 %.
class HalvexPanelTint : public NSView {
 public:
  explicit HalvexPanelTint(NSRect frame);
  bool wantsUpdateLayer() const override { return true; }
  void updateLayer() override;
  NSView* hitTest(NSPoint point) override { return nullptr; }
};

class HalvexFlippedView : public NSView {
 public:
  using NSView::NSView;
  bool isFlipped() const override { return true; }
};

class HalvexPanelSeparator : public NSView {
 public:
  using NSView::NSView;
  void drawRect(NSRect dirty) override;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_PANEL_PRIMITIVES_MAC_H_

// The passive surfaces of the page overlay: the "No Open Tabs" surface with
// its holes for the Temporary Box, the status pill with link targets, the
// zoom notice with its buttons and fade, the focus line over the focused
// pane and the fills of the other and blank panes. The overlay makes,
// places and shows them; only the zoom notice takes clicks.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_OVERLAY_SURFACES_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_OVERLAY_SURFACES_MAC_H_

#include <string>

#include "base/functional/callback.h"

#include "halvex/browser/window/shell_view_records.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_view.h"

namespace halvex {

class HalvexBarButton;
class ShellPageOverlayDelegate;

// The zoom notice stays this long after its last change.
inline constexpr double kZoomNoticeFadeDelay = 2;
inline constexpr double kZoomNoticeFadeDuration = 0.2;

// The text of the overlay's own surfaces in the interface language.
std::u16string OverlayText(const char16_t* english, const char16_t* chinese);

// The background of the overlay's floating panels: glass from macOS 26
// (holding a tint when `tint_on_glass`), else a HUD visual-effect view
// masked to `radius` (filled with a tint when `tint_on_effect`).
mac::Strong<NSView> MakeOverlayBackground(double radius,
                                          bool tint_on_glass,
                                          bool tint_on_effect);

// Whether the system asks for motion to be reduced.
bool OverlayReduceMotion();

// Animates `view`'s alpha over `duration` seconds (held weakly); `done`
// runs when the animation completes.
void AnimateOverlayAlpha(NSView* view,
                         double alpha,
                         double duration,
                         base::OnceClosure done = base::OnceClosure());

// Puts a new entered-and-exited tracking area with `options`, following the
// visible rectangle, in place of `area` on `view`.
void ReplaceOverlayTrackingArea(NSView* view,
                                mac::Strong<NSTrackingArea>* area,
                                unsigned options);

class HalvexEmptyState : public NSView {
 public:
  HalvexEmptyState();
  ~HalvexEmptyState() override;

  double covered() const { return covered_; }
  void setCovered(double covered);
  NSRect hole() const { return hole_; }
  void setHole(NSRect hole);
  bool restoreHole() const { return restore_hole_; }
  void setRestoreHole(bool restore_hole);

  NSTextField* title() const { return title_.get(); }
  NSTextField* body() const { return body_.get(); }

  // NSView:
  bool isFlipped() const override { return true; }
  NSView* hitTest(NSPoint point) override { return nullptr; }
  void setFrame(NSRect frame) override;
  void layout() override;
  void drawRect(NSRect dirty) override;

 private:
  mac::Strong<NSTextField> title_;
  mac::Strong<NSTextField> body_;
  double covered_ = 0;
  NSRect hole_;
  bool restore_hole_ = false;
};

class HalvexStatusPill : public NSView {
 public:
  HalvexStatusPill();
  ~HalvexStatusPill() override;

  void setText(const std::u16string& text);
  double preferredWidth() const;
  NSTextField* label() const { return label_.get(); }
  NSView* background() const { return background_.get(); }

  // NSView:
  NSView* hitTest(NSPoint point) override { return nullptr; }
  void setFrame(NSRect frame) override;
  void layout() override;

 private:
  mac::Strong<NSView> background_;
  mac::Strong<NSTextField> label_;
};

class HalvexZoomNoticeTint : public NSView {
 public:
  explicit HalvexZoomNoticeTint(double radius = 15);

  // NSView:
  bool wantsUpdateLayer() const override { return true; }
  void updateLayer() override;
  NSView* hitTest(NSPoint point) override { return nullptr; }
};

class HalvexZoomNotice : public NSView {
 public:
  explicit HalvexZoomNotice(ShellPageOverlayDelegate* delegate);
  ~HalvexZoomNotice() override;

  void detachDelegate() { delegate_ = nullptr; }
  void setNotice(const ShellZoomNotice& notice);
  const ShellZoomNotice& notice() const { return notice_; }
  double preferredWidth() const;
  // 0 zoom out, 1 zoom in, 2 reset.
  void run(int action);
  void reset();
  void scheduleFade();
  void fadeOut(bool animated);

  bool hovered() const { return hovered_; }
  void setHovered(bool hovered) { hovered_ = hovered; }
  int fadeFor() const { return fade_for_; }
  NSTextField* percent() const { return percent_.get(); }
  HalvexBarButton* zoomOut() const { return out_.get(); }
  HalvexBarButton* zoomIn() const { return in_.get(); }
  NSButton* resetButton() const { return reset_.get(); }
  NSView* background() const { return background_.get(); }

  // NSView:
  bool isFlipped() const override { return true; }
  void setFrame(NSRect frame) override;
  void layout() override;
  void updateTrackingAreas() override;
  void mouseEntered(NSEvent* event) override;
  void mouseExited(NSEvent* event) override;
  // NSObject:
  bool performAction(SEL action, NSObject* sender) override;

 private:
  void FadeIfStill(int serial);

  ShellPageOverlayDelegate* delegate_;
  mac::Strong<NSView> background_;
  mac::Strong<NSTextField> percent_;
  mac::Strong<HalvexBarButton> out_;
  mac::Strong<HalvexBarButton> in_;
  mac::Strong<NSButton> reset_;
  mac::Strong<NSTrackingArea> tracking_;
  ShellZoomNotice notice_;
  bool hovered_ = false;
  int fade_for_ = 0;
};

class HalvexFocusLine : public NSView {
 public:
  using NSView::NSView;
  // NSView:
  NSView* hitTest(NSPoint point) override { return nullptr; }
  void drawRect(NSRect dirty) override;
};

class HalvexPaneFill : public NSView {
 public:
  using NSView::NSView;
  bool blank() const { return blank_; }
  void setBlank(bool blank);
  // NSView:
  NSView* hitTest(NSPoint point) override { return nullptr; }
  void drawRect(NSRect dirty) override;

 private:
  bool blank_ = false;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_OVERLAY_SURFACES_MAC_H_

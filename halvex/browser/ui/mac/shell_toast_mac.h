// The toast: a 30-pt capsule over the page with an optional symbol, a line
// of text whose key names are drawn as key caps, and an optional action.
// It announces itself to VoiceOver, reports once that it really reached
// the screen (two display refreshes after it was drawn in a visible,
// uncovered window) so its time starts then, and reports hover and action.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_TOAST_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_TOAST_MAC_H_

#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "halvex/browser/window/shell_toasts.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_view.h"
#include "mac/quartz/ca_display_link.h"

namespace halvex {

class ShellPageOverlayDelegate;

inline constexpr double kToastFadeDuration = 0.15;
inline constexpr int kToastRefreshesBeforeShown = 2;

// The symbol of a toast's icon number; empty for none.
std::string ToastSymbolName(int icon);

class HalvexToastText : public NSView {
 public:
  HalvexToastText();
  ~HalvexToastText() override;

  void setSegments(const std::vector<ShellToastSegment>& segments);
  const std::vector<ShellToastSegment>& segments() const { return segments_; }
  double naturalWidth() const;
  std::u16string spokenText() const;
  double widthOfSegment(const ShellToastSegment& segment) const;
  static NSTextAttributes textAttributes();
  static NSTextAttributes keyAttributes();
  const base::RepeatingClosure& drawn() const { return drawn_; }
  void setDrawn(base::RepeatingClosure drawn) { drawn_ = std::move(drawn); }

  // NSView:
  bool isFlipped() const override { return true; }
  NSView* hitTest(NSPoint point) override { return nullptr; }
  void drawRect(NSRect dirty) override;
  bool isAccessibilityElement() const override { return true; }
  std::u16string accessibilityLabel() const override { return spokenText(); }

 private:
  std::vector<ShellToastSegment> segments_;
  // Widths of the runs, measured once per set.
  std::vector<double> widths_;
  double natural_width_ = 0;
  base::RepeatingClosure drawn_;
};

class HalvexToast : public NSView {
 public:
  explicit HalvexToast(ShellPageOverlayDelegate* delegate);
  ~HalvexToast() override;

  void detachDelegate() { delegate_ = nullptr; }
  void setToast(const ShellToast& toast);
  const ShellToast& toast() const { return toast_; }
  double preferredWidth() const;
  NSButton* keyAction() const;
  void announce();
  void fadeOut();
  void textDrawn();
  void awaitRefreshIfDrawn();
  void refreshAwaited();
  void setHovered(bool hovered);
  void actionClicked();

  bool hovered() const { return hovered_; }
  bool awaitingRefresh() const { return awaiting_refresh_; }
  int unpresentedSerial() const { return unpresented_serial_; }
  CADisplayLink* refreshLink() const { return refresh_link_.get(); }
  HalvexToastText* text() const { return text_.get(); }
  NSImageView* icon() const { return icon_.get(); }
  NSButton* action() const { return action_.get(); }
  NSView* background() const { return background_.get(); }

  // NSView:
  bool isFlipped() const override { return true; }
  void setFrame(NSRect frame) override;
  void layout() override;
  NSView* hitTest(NSPoint point) override;
  void updateTrackingAreas() override;
  void mouseEntered(NSEvent* event) override;
  void mouseExited(NSEvent* event) override;
  void viewWillMoveToWindow(NSWindow* window) override;
  void viewDidMoveToWindow() override;
  // NSObject:
  bool performAction(SEL action, NSObject* sender) override;

 private:
  bool OnScreen() const;
  bool SerialsAgree() const;
  void CancelWait();
  void ObserveWindow(NSWindow* window);

  ShellPageOverlayDelegate* delegate_;
  mac::Strong<NSView> background_;
  mac::Strong<NSImageView> icon_;
  mac::Strong<HalvexToastText> text_;
  mac::Strong<NSButton> action_;
  mac::Strong<NSTrackingArea> tracking_;
  mac::Strong<CADisplayLink> refresh_link_;
  mac::Strong<NSObject> occlusion_observer_;
  ShellToast toast_;
  int drawn_serial_ = 0;
  int unpresented_serial_ = 0;
  bool awaiting_refresh_ = false;
  int refreshes_left_ = 0;
  bool hovered_ = false;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_TOAST_MAC_H_

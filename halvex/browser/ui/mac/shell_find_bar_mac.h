// The find bar floating over the bottom of the focused page (the search
// field on its ground, the match count, previous, next, fold and close) and
// the small tab it folds into. The shell window sends the whole state and
// runs the search; the bar reports typing and commands.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_FIND_BAR_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_FIND_BAR_MAC_H_

#include "halvex/browser/window/shell_view_records.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_view.h"
#include "mac/appkit/ns_visual_effect_view.h"

namespace halvex {

class HalvexBarButton;
class ShellPageOverlayDelegate;

// The tab's opacity when the pointer is not over it. Entering raises it to 1, and leaving or
// hiding brings it back here.
inline constexpr double kFindHandleRestingAlpha = 0.55;

// Purely decorative: it returns no hit, so clicks on the ground are offered to the views beneath
// it.
class HalvexFindFieldGround : public NSView {
 public:
  using NSView::NSView;
  // NSView:
  NSView* hitTest(NSPoint point) override { return nullptr; }
  void drawRect(NSRect dirty) override;
};

class HalvexFindBar : public NSView, public NSTextFieldDelegate {
 public:
  explicit HalvexFindBar(ShellPageOverlayDelegate* delegate);
  ~HalvexFindBar() override;

  // Must be called before the delegate is destroyed if the bar can live longer. Typing, keys and
  // buttons then do nothing.
  void detachDelegate() { delegate_ = nullptr; }
  // Expects the whole state on each call. The serials act by changing, not by their value: sending
  // the same focus_serial again does not take the focus, and the same text_serial does not
  // overwrite text being edited.
  void setState(const ShellFindBarState& state);
  const ShellFindBarState& state() const { return state_; }
  // Stays true while the bar is folded, so it differs from being visible: a folded bar is wanted
  // but hidden.
  bool wanted() const { return state_.shown; }
  bool folded() const { return state_.folded; }
  // Does not look at the match total. Return in the field therefore reports a step even while the
  // two buttons are disabled.
  void findNext(bool forward);
  void closeBar();
  void foldBar();

  // The pointers below stay owned by the bar and are valid no longer than it keeps them.
  NSTextField* field() const { return field_.get(); }
  NSTextField* count() const { return count_.get(); }
  NSView* ground() const { return ground_.get(); }
  NSImageView* icon() const { return icon_.get(); }
  HalvexBarButton* previous() const { return previous_.get(); }
  HalvexBarButton* next() const { return next_.get(); }
  HalvexBarButton* fold() const { return fold_.get(); }
  HalvexBarButton* close() const { return close_.get(); }

  // NSView:
  bool isFlipped() const override { return true; }
  void setFrame(NSRect frame) override;
  void layout() override;
  // NSTextFieldDelegate:
  void controlTextDidChange(const NSNotification& note) override;
  bool controlTextViewDoCommandBySelector(NSControl* control,
                                          NSTextView* text_view,
                                          SEL command) override;

 private:
  mac::Strong<HalvexBarButton> MakeButton(const char* symbol,
                                          const std::u16string& label,
                                          void (*press)(HalvexFindBar*));

  // Not owned, and may be null from the start or after detachDelegate.
  ShellPageOverlayDelegate* delegate_;
  mac::Strong<NSView> background_;
  mac::Strong<HalvexFindFieldGround> ground_;
  mac::Strong<NSImageView> icon_;
  mac::Strong<NSTextField> field_;
  mac::Strong<NSTextField> count_;
  mac::Strong<HalvexBarButton> previous_;
  mac::Strong<HalvexBarButton> next_;
  mac::Strong<HalvexBarButton> fold_;
  mac::Strong<HalvexBarButton> close_;
  // The last state received. setState compares the incoming serials with it to find new requests.
  ShellFindBarState state_;
};

// The tab's outline in the handle's flipped coordinates, 104 x 10: closed
// for the fill and the mask, open (sides and top) for the stroke.
NSBezierPath FindHandleTabPath(double dy, bool closed);

// Kept apart from the blur because that view is masked to the tab, while the shadow drawn here
// falls outside it.
class HalvexFindHandleEdge : public NSView {
 public:
  using NSView::NSView;
  // NSView:
  bool isFlipped() const override { return true; }
  NSView* hitTest(NSPoint point) override { return nullptr; }
  void drawRect(NSRect dirty) override;
};

// Starts hidden, and its owner shows it when the bar folds. It should be 104 wide, since the
// outline does not stretch. Extra height goes above the tab, which stays at the bottom.
class HalvexFindHandle : public NSView {
 public:
  explicit HalvexFindHandle(ShellPageOverlayDelegate* delegate);
  ~HalvexFindHandle() override;

  void detachDelegate() { delegate_ = nullptr; }
  void setOpacity(double opacity);
  void unfold();
  NSVisualEffectView* blur() const { return blur_.get(); }

  // NSView:
  bool isFlipped() const override { return true; }
  void setFrame(NSRect frame) override;
  void layout() override;
  void setHidden(bool hidden) override;
  NSView* hitTest(NSPoint point) override;
  // The click that activates a background window also counts, so one click is enough to unfold.
  bool acceptsFirstMouse(NSEvent* event) override { return true; }
  bool mouseDownCanMoveWindow() const override { return false; }
  // Takes the press without acting, so it is not passed up to the superview. The release decides.
  void mouseDown(NSEvent* event) override {}
  void mouseUp(NSEvent* event) override;
  void updateTrackingAreas() override;
  void mouseEntered(NSEvent* event) override;
  void mouseExited(NSEvent* event) override;
  // A plain view is not exposed to assistive tools by default, so these overrides present the tab
  // as a button that can be pressed.
  bool isAccessibilityElement() const override { return true; }
  bool accessibilityIsIgnored() const override { return false; }
  std::string accessibilityRole() const override {
    return NSAccessibilityButtonRole;
  }
  bool accessibilityPerformPress() override;

 private:
  ShellPageOverlayDelegate* delegate_;
  mac::Strong<NSVisualEffectView> blur_;
  mac::Strong<HalvexFindHandleEdge> edge_;
  // Kept so that updateTrackingAreas can replace the previous area instead of adding another.
  mac::Strong<NSTrackingArea> tracking_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_FIND_BAR_MAC_H_

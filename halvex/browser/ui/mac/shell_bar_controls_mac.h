// The pieces of the pane bars: the 22-point symbol button with hover,
// press, tint, an attention dot and a menu on long press or right click;
// the address pill; and the strip behind all bars that paints the toolbar
// ground and the divider and, while the bars float, reveals the traffic
// lights when the pointer rests in the window's top-left corner.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_BAR_CONTROLS_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_BAR_CONTROLS_MAC_H_

#include <string>

#include "base/functional/callback.h"
#include "base/time/time.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_graphics.h"
#include "mac/appkit/ns_menu.h"
#include "mac/appkit/ns_view.h"

class NSEvent;

namespace halvex {

// How long a button with a menu must be held for the menu.
inline constexpr base::TimeDelta kBarButtonLongPress = base::Milliseconds(450);
// How far the pointer must move over the pill before it drags.
inline constexpr double kBarAddressDragDistance = 4;
// The traffic lights' zone: its reveal and hide delays.
inline constexpr double kLightsRevealDelay = 0.15;
inline constexpr double kLightsHideDelay = 0.4;

class HalvexBarButton : public NSView {
 public:
  using MenuProvider = base::RepeatingCallback<mac::Strong<NSMenu>()>;

  // 22 x 22; `symbol` may list names separated by "|", the first the
  // system has is shown.
  HalvexBarButton(const std::string& symbol, const std::u16string& label);
  ~HalvexBarButton() override;

  void setSymbol(const std::string& symbol, const std::u16string& label);
  // A null colour: the label colour.
  void setTint(const NSColor& tint);
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool dot() const { return dot_; }
  void setDot(bool dot);
  bool keyFocused() const { return key_focused_; }
  void setKeyFocused(bool focused);
  bool round() const { return round_; }
  void setRound(bool round) { round_ = round; }
  const base::RepeatingClosure& action() const { return action_; }
  void setAction(base::RepeatingClosure action) { action_ = std::move(action); }
  const MenuProvider& menuProvider() const { return menu_provider_; }
  void setMenuProvider(MenuProvider provider) {
    menu_provider_ = std::move(provider);
  }

  // Pops the provider's menu up under the button when it has items.
  void showMenu();

  NSImageView* imageView() const { return image_.get(); }
  const std::string& symbolName() const { return symbol_; }
  bool hovered() const { return hovered_; }
  bool pressed() const { return pressed_; }
  bool tinted() const { return tinted_; }

  // NSView:
  bool isFlipped() const override { return true; }
  NSView* hitTest(NSPoint point) override;
  bool mouseDownCanMoveWindow() const override { return false; }
  void updateTrackingAreas() override;
  void mouseEntered(NSEvent* event) override;
  void mouseExited(NSEvent* event) override;
  void mouseDown(NSEvent* event) override;
  void rightMouseDown(NSEvent* event) override;
  void drawRect(NSRect dirty) override;
  bool isAccessibilityElement() const override { return true; }
  bool accessibilityIsIgnored() const override { return false; }
  std::string accessibilityRole() const override {
    return NSAccessibilityButtonRole;
  }
  bool accessibilityPerformPress() override;
  bool accessibilityPerformShowMenu() override;

 private:
  void updateLook();
  void SetPressed(bool pressed);
  bool Inside(const NSEvent* event) const;

  bool key_focused_ = false;
  base::RepeatingClosure action_;
  MenuProvider menu_provider_;
  bool enabled_ = true;
  mac::Strong<NSImageView> image_;
  mac::Strong<NSTrackingArea> tracking_;
  std::string symbol_;
  bool hovered_ = false;
  bool pressed_ = false;
  bool tinted_ = false;
  bool round_ = false;
  bool dot_ = false;
};

class HalvexBarAddress : public NSView {
 public:
  using DragBegan = base::RepeatingCallback<void(NSEvent*)>;

  explicit HalvexBarAddress(NSRect frame = NSRect{});
  ~HalvexBarAddress() override;

  void setAddress(const std::u16string& address, bool secure);
  bool empty() const { return empty_; }
  void setEmpty(bool empty);
  // The current text's width in its font, rounded up, plus 4.
  double textWidth() const;
  double preferredWidth() const;
  const base::RepeatingClosure& action() const { return action_; }
  void setAction(base::RepeatingClosure action) { action_ = std::move(action); }
  const DragBegan& dragBegan() const { return drag_began_; }
  void setDragBegan(DragBegan began) { drag_began_ = std::move(began); }
  bool keyFocused() const { return key_focused_; }
  void setKeyFocused(bool focused);

  NSTextField* text() const { return text_.get(); }
  NSImageView* lock() const { return lock_.get(); }
  bool hovered() const { return hovered_; }

  // NSView:
  bool isFlipped() const override { return true; }
  NSView* hitTest(NSPoint point) override;
  bool mouseDownCanMoveWindow() const override { return false; }
  void layout() override;
  void drawRect(NSRect dirty) override;
  void updateTrackingAreas() override;
  void mouseEntered(NSEvent* event) override;
  void mouseExited(NSEvent* event) override;
  void mouseDown(NSEvent* event) override;
  void mouseDragged(NSEvent* event) override;
  void mouseUp(NSEvent* event) override;
  bool isAccessibilityElement() const override { return true; }
  bool accessibilityIsIgnored() const override { return false; }
  std::string accessibilityRole() const override {
    return NSAccessibilityButtonRole;
  }
  bool accessibilityPerformPress() override;

 private:
  NSTextAttributes TextAttributes() const;

  bool key_focused_ = false;
  base::RepeatingClosure action_;
  DragBegan drag_began_;
  NSPoint down_at_;
  bool dragging_ = false;
  mac::Strong<NSTextField> text_;
  mac::Strong<NSImageView> lock_;
  mac::Strong<NSTrackingArea> tracking_;
  std::u16string address_;
  bool hovered_ = false;
  bool empty_ = false;
};

class HalvexBarStrip : public NSView {
 public:
  explicit HalvexBarStrip(NSRect frame = NSRect{});
  ~HalvexBarStrip() override;

  bool floating() const { return floating_; }
  void setFloating(bool floating);
  bool lightsZone() const { return lights_zone_; }
  void setLightsZone(bool zone);
  double dividerX() const { return divider_x_; }
  void setDividerX(double x);

  // The top-left corner that reveals the traffic lights.
  NSRect lightsZoneRect() const;
  bool pointerInLightsZone() const;
  bool lightsRevealed() const { return lights_revealed_; }
  bool lightsPending() const { return lights_pending_; }
  NSTrackingArea* lightsArea() const { return lights_area_.get(); }

  void scheduleLights();
  void revealLightsIfNear();
  void hideLightsIfAway();
  void setLightsRevealed(bool revealed);

  // NSView:
  bool isFlipped() const override { return true; }
  NSView* hitTest(NSPoint point) override;
  void drawRect(NSRect dirty) override;
  void updateTrackingAreas() override;
  void mouseEntered(NSEvent* event) override;
  void mouseExited(NSEvent* event) override;
  void viewWillMoveToWindow(NSWindow* window) override;
  // NSObject:
  bool performAction(SEL action, NSObject* sender) override;

 private:
  double divider_x_ = 0;
  bool floating_ = false;
  bool lights_zone_ = false;
  mac::Strong<NSTrackingArea> lights_area_;
  bool lights_revealed_ = false;
  bool lights_pending_ = false;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_BAR_CONTROLS_MAC_H_

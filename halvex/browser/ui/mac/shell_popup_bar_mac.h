// The single bar of a popup window: the page's icon, title and address
// centred in the title-bar area beside the window buttons, a lock or a
// warning mark ("Not Secure" for insecure pages), and a button that moves
// the page into the main window. Its empty parts drag the window.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_POPUP_BAR_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_POPUP_BAR_MAC_H_

#include <string>

#include "base/functional/callback.h"
#include "halvex/browser/window/shell_view_records.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_view.h"

namespace gfx {
class Image;
}  // namespace gfx

namespace halvex {

class HalvexBarButton;
class ShellToolbarDelegate;

// Room kept free at the bar's left for the window buttons.
inline constexpr double kPopupBarLightsRoom = 77;

// The address part: a mark and the address, clickable as a whole.
class HalvexPopupAddress : public NSView {
 public:
  explicit HalvexPopupAddress(NSRect frame = NSRect{});
  ~HalvexPopupAddress() override;

  void setBar(const ShellPopupBar& bar);
  // The text's width rounded up, plus 4.
  double textWidth() const;
  double preferredWidth() const;
  const base::RepeatingClosure& action() const { return action_; }
  void setAction(base::RepeatingClosure action) { action_ = std::move(action); }

  NSImageView* mark() const { return mark_.get(); }
  NSTextField* text() const { return text_.get(); }
  bool hovered() const { return hovered_; }

  // NSView:
  bool isFlipped() const override { return true; }
  void layout() override;
  void drawRect(NSRect dirty) override;
  NSView* hitTest(NSPoint point) override;
  bool mouseDownCanMoveWindow() const override { return false; }
  void updateTrackingAreas() override;
  void mouseEntered(NSEvent* event) override;
  void mouseExited(NSEvent* event) override;
  void mouseDown(NSEvent* event) override {}
  void mouseUp(NSEvent* event) override;
  bool isAccessibilityElement() const override { return true; }
  bool accessibilityIsIgnored() const override { return false; }
  std::string accessibilityRole() const override {
    return NSAccessibilityButtonRole;
  }
  bool accessibilityPerformPress() override;

 private:
  void RunAction();

  mac::Strong<NSImageView> mark_;
  mac::Strong<NSTextField> text_;
  base::RepeatingClosure action_;
  bool hovered_ = false;
  mac::Strong<NSTrackingArea> tracking_;
};

class HalvexPopupBar : public NSView {
 public:
  explicit HalvexPopupBar(ShellToolbarDelegate* delegate);
  ~HalvexPopupBar() override;

  // `icon` empty: the record's letter, or no icon.
  virtual void setBar(const ShellPopupBar& bar, const gfx::Image& icon);
  // The anchor of the page's site information; null while there is no
  // address.
  virtual NSView* addressView() const;
  // Drops the delegate and the controls' actions: the bar reports nothing
  // more.
  virtual void detach();
  void addressClicked();
  void moveClicked();
  // Shows the window buttons centred on (16, 14).
  void placeLights();

  const ShellPopupBar& bar() const { return bar_; }
  NSImageView* icon() const { return icon_.get(); }
  NSTextField* title() const { return title_.get(); }
  HalvexPopupAddress* address() const { return address_.get(); }
  HalvexBarButton* moveButton() const { return move_.get(); }

  // NSView:
  bool isFlipped() const override { return true; }
  void layout() override;
  void drawRect(NSRect dirty) override;
  NSView* hitTest(NSPoint point) override;
  void viewDidMoveToWindow() override;

 protected:
  ShellToolbarDelegate* delegate() const { return delegate_; }

 private:
  ShellToolbarDelegate* delegate_;
  ShellPopupBar bar_;
  mac::Strong<NSImageView> icon_;
  mac::Strong<NSTextField> title_;
  mac::Strong<HalvexPopupAddress> address_;
  mac::Strong<HalvexBarButton> move_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_POPUP_BAR_MAC_H_

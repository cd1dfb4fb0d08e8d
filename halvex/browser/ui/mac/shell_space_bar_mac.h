// The space bar at the foot of the sidebar: one small square icon per
// space, "+" for a new space, the devices button and, in private mode, a
// single back button. A tip names the control under the pointer; each
// space has a context menu; an icon may be highlighted as a drop target.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_SPACE_BAR_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_SPACE_BAR_MAC_H_

#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "halvex/browser/ui/mac/shell_devices_layer_mac.h"
#include "halvex/browser/window/shell_view_records.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_menu.h"
#include "mac/appkit/ns_view.h"
#include "mac/foundation/ns_run_loop.h"

namespace halvex {

// The tip: white words on a dark rounded rectangle; never takes the mouse.
class HalvexSpaceTip : public NSView {
 public:
  explicit HalvexSpaceTip(NSRect frame = NSRect{});
  ~HalvexSpaceTip() override;

  // Sizes the tip to the text.
  void setText(const std::u16string& text);
  const std::u16string& text() const { return label_->stringValue(); }

  // NSView:
  bool isFlipped() const override { return true; }
  void drawRect(NSRect dirty) override;
  NSView* hitTest(NSPoint point) override { return nullptr; }

 private:
  mac::Strong<NSTextField> label_;
};

class HalvexSpaceBar : public NSView {
 public:
  using IndexBlock = base::RepeatingCallback<void(NSInteger index)>;
  // The menu for a space index, or -1 for the bar itself; null for none.
  using MenuBlock = base::RepeatingCallback<mac::Strong<NSMenu>(NSInteger)>;

  explicit HalvexSpaceBar(NSRect frame = NSRect{});
  ~HalvexSpaceBar() override;

  void setChosen(IndexBlock block) { chosen_ = std::move(block); }
  void setAdded(base::RepeatingClosure block) { added_ = std::move(block); }
  void setDevicesToggled(base::RepeatingClosure block) {
    devices_toggled_ = std::move(block);
  }
  void setBackClicked(base::RepeatingClosure block) {
    back_clicked_ = std::move(block);
  }
  void setMenuForSpace(MenuBlock block) { menu_for_space_ = std::move(block); }

  // Rebuilds every icon; the drop target goes.
  void setRows(const std::vector<ShellSpaceRow>& rows);
  // Private mode shows only the back button (labelled `back`) and the
  // devices button.
  void setPrivate(bool is_private, const std::u16string& back);
  bool isPrivate() const { return private_; }
  // Highlights icon `index` (-1: none) as a drop target.
  void setDropTarget(NSInteger index);
  NSInteger dropTarget() const { return drop_target_; }
  // The visible icon whose frame grown by 4 points holds `point`; -1 for
  // none and in private mode.
  NSInteger spaceIndexAt(NSPoint point) const;
  void setDeviceLayer(const ShellDeviceLayer& layer);

  NSButton* addButton() const { return add_.get(); }
  NSButton* backButton() const { return back_.get(); }
  HalvexDeviceButton* devicesButton() const { return devices_.get(); }
  const std::vector<mac::Strong<NSButton>>& icons() const { return icons_; }
  // The tip, made on first use; null before.
  HalvexSpaceTip* tip() const { return tip_.get(); }
  NSButton* tipTarget() const { return tip_target_.get(); }
  bool tipTimerRunning() const { return tip_timer_ && tip_timer_->isValid(); }
  bool graceTimerRunning() const {
    return grace_timer_ && grace_timer_->isValid();
  }
  NSRect quietRect() const { return quiet_rect_; }

  // The controls' actions.
  void iconClicked(NSButton* icon);
  void addClicked();
  void devicesClicked();
  void backClicked();
  // The context menu for a right click at the event's place.
  mac::Strong<NSMenu> menuForEvent(NSEvent* event);
  // Pops up the icon's space menu below it; NO without items.
  bool showMenuForIcon(NSButton* icon);
  void updateIconFills();

  // The hover tip.
  void quietTipAt(NSButton* control);
  void showTip();
  void hideTip();
  // The first visible control, in the order icons, "+", back, devices,
  // whose frame holds `point`; null for none.
  NSButton* buttonAt(NSPoint point) const;

  // NSView:
  bool isFlipped() const override { return true; }
  void layout() override;
  void drawRect(NSRect dirty) override;
  void viewDidChangeEffectiveAppearance() override;
  void mouseMoved(NSEvent* event) override;
  void mouseEntered(NSEvent* event) override;
  void mouseExited(NSEvent* event) override;
  void rightMouseDown(NSEvent* event) override;
  void updateTrackingAreas() override;
  bool performAction(SEL action, NSObject* sender) override;

 private:
  mac::Strong<NSButton> MakeRoundButton(const char* symbol,
                                        const NSColor& fill,
                                        SEL action);
  NSPoint PointOf(NSEvent* event) const;
  void PointerAt(NSPoint point);
  void TipTimerFired();
  void StopTimer(mac::Strong<NSTimer>& timer);
  // A timer in the common modes that runs `method` while the bar lives.
  mac::Strong<NSTimer> StartTimer(double seconds,
                                  void (HalvexSpaceBar::*method)());

  IndexBlock chosen_;
  base::RepeatingClosure added_;
  base::RepeatingClosure devices_toggled_;
  base::RepeatingClosure back_clicked_;
  MenuBlock menu_for_space_;
  std::vector<mac::Strong<NSButton>> icons_;
  std::vector<std::string> colors_;
  std::vector<bool> currents_;
  mac::Strong<NSButton> add_;
  mac::Strong<NSButton> back_;
  bool private_ = false;
  mac::Strong<HalvexDeviceButton> devices_;
  mac::Strong<NSTrackingArea> tracking_;
  mac::Strong<HalvexSpaceTip> tip_;
  mac::Weak<NSButton> tip_target_;
  mac::Strong<NSTimer> tip_timer_;
  mac::Strong<NSTimer> grace_timer_;
  NSRect quiet_rect_;
  NSInteger drop_target_ = -1;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_SPACE_BAR_MAC_H_

// The devices layer's views on the sidebar: the space bar's devices button
// and the clip over the sidebar content in which the layer's panel shows
// while the layer is open.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_DEVICES_LAYER_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_DEVICES_LAYER_MAC_H_

#include "halvex/browser/window/shell_view_records.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_view.h"

namespace halvex {

class ShellSidebarDelegate;

// The devices button: tinted in the accent colour while the layer is open.
// Its action is set by the space bar.
class HalvexDeviceButton : public NSButton {
 public:
  explicit HalvexDeviceButton(NSRect frame = NSRect{});
  ~HalvexDeviceButton() override;

  void setDeviceLayer(const ShellDeviceLayer& layer);
  bool isOpen() const { return open_; }

 private:
  bool open_ = false;
};

// Covers the whole sidebar content; clicks on its empty parts reach the
// views below. The panel shows the layer's title while the layer is open.
class HalvexDeviceLayerClip : public NSView {
 public:
  // The delegate is borrowed until detachDelegate.
  explicit HalvexDeviceLayerClip(ShellSidebarDelegate* delegate);
  ~HalvexDeviceLayerClip() override;

  void setDeviceLayer(const ShellDeviceLayer& layer);
  // The sidebar goes away: nothing reaches the window afterwards.
  void detachDelegate() { delegate_ = nullptr; }
  ShellSidebarDelegate* delegate() const { return delegate_; }
  bool isOpen() const { return layer_.open; }
  const ShellDeviceLayer& deviceLayer() const { return layer_; }
  // The panel; hidden while the layer is closed.
  NSView* panel() const { return panel_.get(); }

  // NSView:
  bool isFlipped() const override { return true; }
  void layout() override;
  NSView* hitTest(NSPoint point) override;

 private:
  ShellSidebarDelegate* delegate_;
  ShellDeviceLayer layer_;
  mac::Strong<NSView> panel_;
  mac::Strong<NSTextField> title_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_DEVICES_LAYER_MAC_H_

// The toolbar of one pane: back and forward with history menus, reload or
// stop, the address pill, the pane's actions (extensions, site
// information, back to the Temporary Box, split or close pane, More) and
// its pinned extension buttons, and "Pin Sidebar" when the record asks. The
// toolbar bridge places the bar and feeds it records; the bar reports to
// the ShellToolbarDelegate, which the bridge detaches before it goes.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_PANE_BAR_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_PANE_BAR_MAC_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "halvex/browser/window/shell_view_records.h"
#include "mac/appkit/ns_dragging.h"
#include "mac/appkit/ns_menu.h"
#include "mac/appkit/ns_view.h"
#include "ui/gfx/geometry/rect.h"

class NSEvent;

namespace halvex {

class HalvexBarAddress;
class HalvexBarButton;
class HalvexExtensionButton;
class ShellToolbarDelegate;

// The pill's widest and the widths that decide what a bar shows.
inline constexpr double kPaneBarAddressMaxWidth = 460;
inline constexpr double kPaneBarMinAddressRoom = 200;
// The glass behind the floating cluster.
inline constexpr double kPaneBarGlassRadius = 11;
// An unfocused pane's bar while the strip shows.
inline constexpr double kPaneBarUnfocusedAlpha = 0.45;

class HalvexPaneBar : public NSView, public NSDraggingSource {
 public:
  using ExtensionsMenu =
      base::RepeatingCallback<void(HalvexPaneBar* bar, NSView* anchor)>;
  using RootRect = base::RepeatingCallback<gfx::Rect(NSRect screen_rect)>;
  using KeepRevealed = base::RepeatingCallback<bool(HalvexPaneBar* bar)>;

  explicit HalvexPaneBar(ShellToolbarDelegate* delegate);
  ~HalvexPaneBar() override;

  // The bridge detaches the bar before it goes; nothing is reported after.
  ShellToolbarDelegate* delegate() const { return delegate_; }
  void setDelegate(ShellToolbarDelegate* delegate) { delegate_ = delegate; }
  const ExtensionsMenu& extensionsMenu() const { return extensions_menu_; }
  void setExtensionsMenu(ExtensionsMenu callback) {
    extensions_menu_ = std::move(callback);
  }
  const RootRect& rootRect() const { return root_rect_; }
  void setRootRect(RootRect callback) { root_rect_ = std::move(callback); }
  const KeepRevealed& keepRevealed() const { return keep_revealed_; }
  void setKeepRevealed(KeepRevealed callback) {
    keep_revealed_ = std::move(callback);
  }

  void setPane(const ShellPaneBar& pane);
  void setPinned(const std::vector<ShellExtensionItem>& items);
  bool barShown() const { return shown_; }
  void setBarShown(bool shown);
  void updateOpacity();
  const ShellPaneBar& pane() const { return pane_; }
  int tabId() const { return pane_.tab_id; }
  bool focused() const { return pane_.focused; }

  // 0 site information, 1 extensions, 2 back to the Temporary Box, 3 and 4
  // split, 5 More; null for others and for a hidden view. Lays out first.
  NSView* viewForAction(int action);

  void navigate(int code);
  void paneAction(int code);
  void addressClicked();
  void sidebarPinRequested();
  void showExtensionsMenu();
  void showMoreMenu();
  mac::Strong<NSMenu> historyMenuForward(bool forward);
  void historyItemChosen(NSMenuItem* item);
  void extensionButton(HalvexExtensionButton* button, bool context);
  void dragAddress(NSEvent* event);

  HalvexBarButton* sidebarButton() const { return sidebar_.get(); }
  HalvexBarButton* backButton() const { return back_.get(); }
  HalvexBarButton* forwardButton() const { return forward_.get(); }
  HalvexBarButton* reloadButton() const { return reload_.get(); }
  HalvexBarAddress* address() const { return address_.get(); }
  HalvexBarButton* extensionsButton() const { return extensions_.get(); }
  HalvexBarButton* siteInfoButton() const { return site_info_.get(); }
  HalvexBarButton* toFloatButton() const { return to_float_.get(); }
  HalvexBarButton* splitButton() const { return split_.get(); }
  HalvexBarButton* moreButton() const { return more_.get(); }
  const std::vector<mac::Strong<HalvexExtensionButton>>& pinned() const {
    return pinned_;
  }
  NSView* glass() const { return glass_.get(); }

  // The floating cluster: hidden until the pointer lingers near it,
  // hidden again a moment after it leaves unless something still needs it.
  // The cluster in bar coordinates, as last laid out.
  NSRect clusterFrame() const { return cluster_frame_; }
  // The bar is wide enough for the cluster.
  bool fits() const { return fits_; }
  // The cluster is visible, or becoming so.
  bool revealed() const { return revealed_; }
  bool revealPending() const { return reveal_pending_; }
  uint64_t revealSerial() const { return reveal_serial_; }
  // The tracking area of the zone around the cluster, or null.
  NSTrackingArea* zone() const { return zone_.get(); }
  NSRect zoneRect() const;
  bool pointerInZone() const;
  void scheduleReveal();
  void revealIfNear();
  void scheduleHide();
  void hideIfAway();
  void cancelReveal();
  void applyRevealAnimated(bool animated);
  const std::vector<ShellHistoryMenuItem>& historyItems() const {
    return history_items_;
  }

  // NSView:
  bool isFlipped() const override { return true; }
  NSView* hitTest(NSPoint point) override;
  void layout() override;
  bool performAction(SEL action, NSObject* sender) override;
  void updateTrackingAreas() override;
  void mouseEntered(NSEvent* event) override;
  void mouseExited(NSEvent* event) override;
  void viewDidMoveToWindow() override;
  NSObject* accessibilityFocusedUIElement() override;

  // The keyboard on the bar: the arrow keys move a ring between its
  // controls, Return and Space press the one with the ring, Tab and Escape
  // give the keyboard back to the pane's page.
  // Takes the keyboard, the ring on the first control; NO without a window
  // or without controls to take it.
  bool takeKeys();
  bool hasKeys() const { return has_keys_; }
  // The shown, enabled controls, left to right.
  std::vector<NSView*> keyControls() const;
  // The ten controls that may take the ring, in the bar's order.
  std::vector<NSView*> ringControls() const;
  NSView* keyControl() const { return key_control_.get(); }
  void markKeyControl(NSView* control);
  bool acceptsFirstResponder() const override { return wants_keys_; }
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  void keyDown(NSEvent* event) override;

  // NSDraggingSource:
  NSDragOperation draggingSessionSourceOperationMask(
      NSDraggingSession* session,
      NSDraggingContext context) override;
  void draggingSessionEnded(NSDraggingSession* session,
                            NSPoint screen_point,
                            NSDragOperation operation) override;

 private:
  void layoutShown();
  void layoutCluster();
  std::vector<NSView*> ClusterViews() const;
  // Runs the delayed reveal and hide checks; false for other selectors.
  bool PerformRevealCheck(SEL action);
  mac::Strong<HalvexBarButton> MakeButton(const std::string& symbol,
                                          const std::u16string& label,
                                          base::RepeatingClosure action);

  ExtensionsMenu extensions_menu_;
  RootRect root_rect_;
  KeepRevealed keep_revealed_;
  ShellToolbarDelegate* delegate_;
  ShellPaneBar pane_;
  bool shown_ = true;
  mac::Strong<HalvexBarButton> sidebar_;
  mac::Strong<HalvexBarButton> back_;
  mac::Strong<HalvexBarButton> forward_;
  mac::Strong<HalvexBarButton> reload_;
  mac::Strong<HalvexBarAddress> address_;
  mac::Strong<HalvexBarButton> extensions_;
  mac::Strong<HalvexBarButton> site_info_;
  mac::Strong<HalvexBarButton> to_float_;
  mac::Strong<HalvexBarButton> split_;
  mac::Strong<HalvexBarButton> more_;
  std::vector<mac::Strong<HalvexExtensionButton>> pinned_;
  std::vector<ShellHistoryMenuItem> history_items_;
  mac::Strong<NSView> glass_;
  NSRect cluster_frame_;
  bool fits_ = false;
  mac::Strong<NSTrackingArea> zone_;
  bool revealed_ = false;
  bool reveal_pending_ = false;
  uint64_t reveal_serial_ = 0;

  // The keyboard on the bar.
  bool wants_keys_ = false;
  bool has_keys_ = false;
  mac::Weak<NSView> key_control_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_PANE_BAR_MAC_H_

// The transparent view over the content area that carries what floats over
// the pages: the empty state, the pane fills, the status pill, the focus
// line, the find bar and its handle, the zoom notice, the page drop zones
// with their hint and the toast. It lays them out from the split record and
// lets every click through except on its few controls. The bridge the
// shell window drives it through is made here too.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_PAGE_OVERLAY_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_PAGE_OVERLAY_MAC_H_

#include <memory>
#include <string>
#include <vector>

#include "halvex/browser/ui/mac/shell_find_bar_mac.h"
#include "halvex/browser/ui/mac/shell_headless_bridges.h"
#include "halvex/browser/ui/mac/shell_overlay_surfaces_mac.h"
#include "halvex/browser/ui/mac/shell_page_drop_zones_mac.h"
#include "halvex/browser/ui/mac/shell_toast_mac.h"
#include "halvex/browser/window/shell_view_records.h"
#include "mac/appkit/ns_view.h"
#include "ui/views/controls/native/native_view_host.h"

namespace halvex {

class ShellNativeViewMac;
class ShellPageOverlayDelegate;

class HalvexPageOverlay : public NSView {
 public:
  explicit HalvexPageOverlay(ShellPageOverlayDelegate* delegate);
  ~HalvexPageOverlay() override;

  // Nothing is reported once detached.
  void detachDelegate();
  void setStatus(const std::u16string& text);
  void setEmptyState(bool shown);
  void setEmptyCovered(double covered);
  void setSplitPanes(const ShellSplitPanes& panes);
  void setFindBar(const ShellFindBarState& state);
  void setZoomNotice(const ShellZoomNotice& notice);
  void setToast(const ShellToast& toast);
  void place();
  void placeDropZones();

  HalvexEmptyState* empty() const { return empty_.get(); }
  HalvexPaneFill* blank() const { return blank_.get(); }
  HalvexPaneFill* shade() const { return shade_.get(); }
  HalvexStatusPill* pill() const { return pill_.get(); }
  HalvexFocusLine* focusLine() const { return focus_line_.get(); }
  HalvexFindBar* find() const { return find_.get(); }
  HalvexFindHandle* handle() const { return handle_.get(); }
  HalvexZoomNotice* zoom() const { return zoom_.get(); }
  HalvexPageDropHint* dropHint() const { return drop_hint_.get(); }
  const std::vector<mac::Strong<HalvexPageDropZone>>& zones() const {
    return zones_;
  }
  HalvexToast* toast() const { return toast_.get(); }
  const ShellSplitPanes& panes() const { return panes_; }

  // NSView:
  bool isFlipped() const override { return true; }
  void setFrame(NSRect frame) override;
  NSView* hitTest(NSPoint point) override;

 private:
  ShellPageOverlayDelegate* delegate_;
  mac::Strong<HalvexEmptyState> empty_;
  mac::Strong<HalvexPaneFill> blank_;
  mac::Strong<HalvexPaneFill> shade_;
  mac::Strong<HalvexStatusPill> pill_;
  mac::Strong<HalvexFocusLine> focus_line_;
  mac::Strong<HalvexFindBar> find_;
  mac::Strong<HalvexFindHandle> handle_;
  mac::Strong<HalvexZoomNotice> zoom_;
  std::vector<mac::Strong<HalvexPageDropZone>> zones_;
  mac::Strong<HalvexPageDropHint> drop_hint_;
  mac::Strong<HalvexToast> toast_;
  ShellSplitPanes panes_;
  // Reused from one layout to the next.
  std::vector<ShellPageDropZone> zone_records_;
  // The focus line wanted while no split pane is focused.
  bool box_line_ = false;
  // The Temporary Box page while it has the focus, else empty.
  NSRect box_page_;
};

// Holds the overlay in the shell window's views and attaches it once it
// is in a widget.
class ShellPageOverlayHostView : public views::NativeViewHost {
 public:
  explicit ShellPageOverlayHostView(NSView* view);
  ~ShellPageOverlayHostView() override;

  // views::View:
  const char* GetClassName() const override;
  void AddedToWidget() override;

 private:
  std::unique_ptr<ShellNativeViewMac> native_view_;
};

// The Mac page overlay bridge: the overlay's own records reach its views;
// the downloads, notices and Temporary Box records are kept as the
// headless bridge keeps them until their views join the overlay.
class ShellPageOverlayBridgeMac : public HeadlessPageOverlayBridge {
 public:
  explicit ShellPageOverlayBridgeMac(ShellPageOverlayDelegate* delegate);
  ShellPageOverlayBridgeMac(const ShellPageOverlayBridgeMac&) = delete;
  ShellPageOverlayBridgeMac& operator=(const ShellPageOverlayBridgeMac&) =
      delete;
  ~ShellPageOverlayBridgeMac() override;

  HalvexPageOverlay* overlay() const { return overlay_.get(); }

  // ShellPageOverlayBridge:
  views::View* CreateHostView() override;
  void SetStatus(const std::u16string& text) override;
  void SetEmptyState(bool shown, int covered) override;
  void SetZoomNotice(const ShellZoomNotice& notice) override;
  void SetFindBar(const ShellFindBarState& state) override;
  void SetSplitPanes(const ShellSplitPanes& panes) override;
  void SetToast(const ShellToast& toast) override;

 private:
  mac::Strong<HalvexPageOverlay> overlay_;
};

std::unique_ptr<ShellPageOverlayBridge> CreateShellPageOverlayBridgeMac(
    ShellPageOverlayDelegate* delegate);

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_PAGE_OVERLAY_MAC_H_

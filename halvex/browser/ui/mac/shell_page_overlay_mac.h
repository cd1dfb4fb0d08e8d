// The transparent view over the content area that carries what floats over
// the pages: the empty state, the pane fills, the status pill, the
// downloads button, the notices corner, the focus line, the find bar and
// its handle, the zoom notice, the page drop zones with their hint and the
// toast. It lays them out from the split record and lets every click
// through except on its few controls, and it can hold the keyboard for one
// group of controls at a time. The bridge the shell window drives it and
// the Temporary Box card through is made here too.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_PAGE_OVERLAY_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_PAGE_OVERLAY_MAC_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "halvex/browser/ui/mac/shell_box_view_mac.h"
#include "halvex/browser/ui/mac/shell_downloads_line_mac.h"
#include "halvex/browser/ui/mac/shell_find_bar_mac.h"
#include "halvex/browser/ui/mac/shell_notices_mac.h"
#include "halvex/browser/ui/mac/shell_overlay_surfaces_mac.h"
#include "halvex/browser/ui/mac/shell_page_drop_zones_mac.h"
#include "halvex/browser/ui/mac/shell_page_overlay_bridge.h"
#include "halvex/browser/ui/mac/shell_toast_mac.h"
#include "halvex/browser/window/shell_view_records.h"
#include "mac/appkit/ns_view.h"
#include "ui/views/controls/native/native_view_host.h"

namespace halvex {

class ShellNativeViewMac;
class ShellPageOverlayDelegate;

// The groups of overlay controls that can hold the keyboard.
enum ShellOverlayRegion : int {
  kBox = 0,
  kCorner = 1,
  kToast = 2,
};

// The keyboard mark around the marked overlay control; takes no clicks.
class HalvexKeyRingView : public NSView {
 public:
  HalvexKeyRingView();
  ~HalvexKeyRingView() override;

  double radius() const { return radius_; }
  void setRadius(double radius) { radius_ = radius; }

  // NSView:
  NSView* hitTest(NSPoint point) override { return nullptr; }
  void drawRect(NSRect dirty) override;

 private:
  double radius_ = 0;
};

class HalvexPageOverlay : public NSView {
 public:
  // initWithPresenter:delegate: the downloads button shows the presenter's
  // downloads.
  HalvexPageOverlay(HalvexDownloadsPresenter* presenter,
                    ShellPageOverlayDelegate* delegate);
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

  // The downloads button: shown at once, hidden with a 0.25 s fade.
  void setDownloadButtonShown(bool shown);
  bool downloadButtonShown() const { return button_shown_; }
  HalvexDownloadsButton* downloadButton() const { return button_.get(); }
  // The presenter's downloads changed.
  void downloadsChanged();
  void setNoticesDelegate(ShellNoticesDelegate* delegate);
  void setNotices(const ShellNotices& notices);
  void setNoticeButtonShown(bool shown);
  bool noticeButtonShown() const { return notices_shown_; }

  // The Temporary Box as the overlay sees it: the shown card (zero while
  // none), the minimised box, the box page while it has the focus, and the
  // focus line wanted while no split pane is focused.
  void setBoxCard(NSRect card);
  void setBoxMinimized(bool minimized);
  void setBoxFocusedPage(NSRect page);
  void setFocusLine(bool line);
  NSRect boxCard() const { return card_; }
  NSRect boxPage() const { return box_page_; }

  // Keyboard regions.
  bool takeKeysFor(int region);
  // The region holding the keys while the overlay is first responder.
  std::optional<int> keyRegion() const;
  std::vector<NSView*> keyControlsFor(int region) const;
  void markKeyControl(NSView* control);
  NSView* keyControl() const { return key_control_.get(); }
  // Made on first use.
  HalvexKeyRingView* keyRing() const { return key_ring_.get(); }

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
  HalvexNoticesCorner* notices() const { return notices_.get(); }
  const ShellSplitPanes& panes() const { return panes_; }

  // NSView:
  bool isFlipped() const override { return true; }
  void setFrame(NSRect frame) override;
  NSView* hitTest(NSPoint point) override;
  bool acceptsFirstResponder() const override { return wants_keys_; }
  bool resignFirstResponder() override;
  void keyDown(NSEvent* event) override;
  NSObject* accessibilityFocusedUIElement() override;

 private:
  // Presses a control from the keyboard.
  static void PressControl(NSView* control);
  // Gives up the keys and tells the delegate.
  void ReturnKeys(int region);

  ShellPageOverlayDelegate* delegate_;
  mac::Strong<HalvexEmptyState> empty_;
  mac::Strong<HalvexPaneFill> blank_;
  mac::Strong<HalvexPaneFill> shade_;
  mac::Strong<HalvexStatusPill> pill_;
  mac::Strong<HalvexDownloadsButton> button_;
  mac::Strong<HalvexNoticesCorner> notices_;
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
  // The shown box card, else zero.
  NSRect card_;
  bool button_shown_ = false;
  bool notices_shown_ = false;
  bool wants_keys_ = false;
  std::optional<int> key_region_;
  mac::Weak<NSView> key_control_;
  mac::Strong<HalvexKeyRingView> key_ring_;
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

// The Mac page overlay bridge: owns the downloads presenter, the overlay
// and the Temporary Box card view, and passes the shell window's records to
// them.
class ShellPageOverlayBridgeMac : public ShellPageOverlayBridge {
 public:
  explicit ShellPageOverlayBridgeMac(ShellPageOverlayDelegate* delegate);
  ShellPageOverlayBridgeMac(const ShellPageOverlayBridgeMac&) = delete;
  ShellPageOverlayBridgeMac& operator=(const ShellPageOverlayBridgeMac&) =
      delete;
  ~ShellPageOverlayBridgeMac() override;

  HalvexDownloadsPresenter* presenter() const { return presenter_.get(); }
  HalvexPageOverlay* overlay() const { return overlay_.get(); }
  HalvexBoxView* boxView() const { return box_.get(); }

  // ShellPageOverlayBridge:
  views::View* CreateHostView() override;
  views::View* CreateBoxHostView() override;
  void SetDownloadsDelegate(ShellDownloadsDelegate* delegate) override;
  void SetNoticesDelegate(ShellNoticesDelegate* delegate) override;
  void SetStatus(const std::u16string& text) override;
  void SetDownloads(const ShellDownloads& downloads) override;
  bool ConfirmDownloads(const ShellConfirmRequest& request) override;
  void ShowDownloads() override;
  void SetDownloadButtonShown(bool shown) override;
  void SetNotices(const std::vector<ShellNotice>& notices,
                  bool expanded,
                  bool corner_shown) override;
  void SetEmptyState(bool shown, int covered) override;
  void SetBox(const ShellTemporaryBox& box) override;
  void SetZoomNotice(const ShellZoomNotice& notice) override;
  void SetFindBar(const ShellFindBarState& state) override;
  void SetSplitPanes(const ShellSplitPanes& panes) override;
  void SetToast(const ShellToast& toast) override;
  int GetKeyRegion() override;
  bool TakeKeys(int region) override;

 private:
  mac::Strong<HalvexDownloadsPresenter> presenter_;
  mac::Strong<HalvexPageOverlay> overlay_;
  mac::Strong<HalvexBoxView> box_;
  base::WeakPtrFactory<ShellPageOverlayBridgeMac> weak_factory_{this};
};

std::unique_ptr<ShellPageOverlayBridge> CreateShellPageOverlayBridgeMac(
    ShellPageOverlayDelegate* delegate);

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_PAGE_OVERLAY_MAC_H_

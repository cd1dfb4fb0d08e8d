// The Temporary Box card: the floating page card's frame, shadow and
// toolbar, the restore button of the minimised box, the fold between the
// two, resizing by the left and top edges, the pages menu, and the
// toolbar's keyboard mark.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_BOX_VIEW_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_BOX_VIEW_MAC_H_

#include <cstdint>
#include <vector>

#include "halvex/browser/window/shell_fold_geometry.h"
#include "halvex/browser/window/shell_temporary_box.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_view.h"
#include "mac/foundation/ns_run_loop.h"
#include "ui/gfx/geometry/size.h"

class NSCursor;

namespace halvex {

class HalvexBarAddress;
class HalvexBarButton;
class ShellPageOverlayDelegate;

// The resize edges of the card.
enum ShellBoxEdges : int {
  kBoxEdgeNone = 0,
  kBoxEdgeLeft = 1,
  kBoxEdgeTop = 2,
  kBoxEdgeCorner = 3,
};

// The index the mark moves to in a row of `count` controls for a Left,
// Right, Home or End key; `current` is -1 when nothing is marked. -1 for
// any other key or an empty row.
int MovedKeyIndex(int current, int count, uint16_t key_code);
// Sorts `controls` left to right by their x in `view`.
void SortByXIn(const NSView* view, std::vector<NSView*>* controls);
// Whether `event` carries none of Command, Option and Control.
bool HasNoCommandModifier(const NSEvent* event);

class HalvexBoxView : public NSView {
 public:
  // initWithDelegate:
  explicit HalvexBoxView(ShellPageOverlayDelegate* delegate);
  ~HalvexBoxView() override;

  // Clears the delegate and ends a running fold.
  void detachDelegate();
  ShellPageOverlayDelegate* delegate() const { return delegate_; }

  void setBox(const ShellTemporaryBox& box);
  const ShellTemporaryBox& box() const { return box_; }
  NSRect cardRect() const;
  // The 22-pt circle 16 pt from the right and bottom edges.
  NSRect restoreRect() const;

  // Fold animation.
  void startFold(bool away);
  void stepFold();
  void endFold();
  void showFold();
  bool folding() const { return folding_; }
  const ShellFold& fold() const { return fold_; }
  const ShellFoldFrame& foldFrame() const { return fold_frame_; }
  NSTimer* foldTimer() const { return fold_timer_.get(); }

  // Keyboard.
  bool takeKeys();
  bool hasKeys() const { return has_keys_; }
  std::vector<NSView*> keyControls() const;
  void markKeyControl(NSView* control);
  NSView* keyControl() const { return key_control_.get(); }

  int edgesAtPoint(NSPoint point) const;
  void act(int action);
  void restoreClicked();
  void showPagesMenu();
  void drawCard();
  // Places the toolbar controls and the restore button.
  void layoutBar();

  // While a resize runs: its edges, else 0.
  int dragEdges() const { return drag_edges_; }

  NSView* bar() const { return bar_.get(); }
  HalvexBarButton* listButton() const { return list_.get(); }
  NSTextField* countLabel() const { return count_.get(); }
  HalvexBarButton* backButton() const { return back_.get(); }
  HalvexBarButton* forwardButton() const { return forward_.get(); }
  HalvexBarButton* reloadButton() const { return reload_.get(); }
  HalvexBarAddress* address() const { return address_.get(); }
  HalvexBarButton* toTabButton() const { return to_tab_.get(); }
  HalvexBarButton* toSplitButton() const { return to_split_.get(); }
  HalvexBarButton* extensionsButton() const { return extensions_.get(); }
  HalvexBarButton* siteInfoButton() const { return site_info_.get(); }
  HalvexBarButton* minimizeButton() const { return minimize_.get(); }
  HalvexBarButton* closeButton() const { return close_.get(); }
  NSButton* restoreButton() const { return restore_.get(); }

  // NSView:
  bool isFlipped() const override { return true; }
  void setFrame(NSRect frame) override;
  void drawRect(NSRect dirty) override;
  NSView* hitTest(NSPoint point) override;
  bool mouseDownCanMoveWindow() const override { return false; }
  void updateTrackingAreas() override;
  void mouseMoved(NSEvent* event) override;
  void mouseExited(NSEvent* event) override;
  void mouseDown(NSEvent* event) override;
  void mouseDragged(NSEvent* event) override;
  void mouseUp(NSEvent* event) override;
  bool acceptsFirstResponder() const override { return wants_keys_; }
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  void keyDown(NSEvent* event) override;
  NSObject* accessibilityFocusedUIElement() override;
  // NSObject:
  bool performAction(SEL action, NSObject* sender) override;

 private:
  // Every toolbar control that can carry the mark, in toolbar order.
  std::vector<NSView*> BarControls() const;
  void SetButtonAction(HalvexBarButton* button, int action);
  // The cursor of a resize edge.
  static NSCursor* CursorForEdges(int edges);
  gfx::Size DraggedSize(NSPoint in_window) const;

  ShellPageOverlayDelegate* delegate_;
  mac::Strong<NSView> bar_;
  mac::Strong<HalvexBarButton> list_;
  mac::Strong<NSTextField> count_;
  mac::Strong<HalvexBarButton> back_;
  mac::Strong<HalvexBarButton> forward_;
  mac::Strong<HalvexBarButton> reload_;
  mac::Strong<HalvexBarAddress> address_;
  mac::Strong<HalvexBarButton> to_tab_;
  mac::Strong<HalvexBarButton> to_split_;
  mac::Strong<HalvexBarButton> extensions_;
  mac::Strong<HalvexBarButton> site_info_;
  mac::Strong<HalvexBarButton> minimize_;
  mac::Strong<HalvexBarButton> close_;
  mac::Strong<NSButton> restore_;
  ShellTemporaryBox box_;

  ShellFold fold_;
  bool folding_ = false;
  double fold_start_ = 0;
  ShellFoldFrame fold_frame_;
  mac::Strong<NSTimer> fold_timer_;
  // Bumped by every fold start and end, so that a start interrupted by
  // its own delegate call knows it was superseded.
  uint64_t fold_serial_ = 0;

  mac::Weak<NSView> key_control_;
  bool has_keys_ = false;
  bool wants_keys_ = false;

  int drag_edges_ = kBoxEdgeNone;
  NSPoint drag_start_;
  NSSize drag_size_;
  gfx::Size drag_wanted_;
  bool drag_moved_ = false;
  mac::Strong<NSTrackingArea> edge_tracking_;
  bool over_edge_ = false;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_BOX_VIEW_MAC_H_

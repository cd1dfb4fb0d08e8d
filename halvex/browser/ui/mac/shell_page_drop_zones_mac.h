// The drop zones the page overlay offers while a sidebar row or a link is
// dragged over the pages: edge bands that open it in a split, or, with a
// split, each pane to replace its page or swap the panes. One shared hint
// highlights the target and names the action; the drop is reported to the
// shell window a main-queue turn after the drag ended.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_PAGE_DROP_ZONES_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_PAGE_DROP_ZONES_MAC_H_

#include <string>
#include <vector>

#include "halvex/browser/core/shell_row.h"
#include "halvex/browser/window/shell_fold_geometry.h"
#include "mac/appkit/ns_dragging.h"
#include "mac/appkit/ns_view.h"

namespace halvex {

class ShellPageOverlayDelegate;

// The pasteboard type the sidebar writes while it drags rows.
std::string SidebarRowsPasteboardType();

class HalvexPageDropHint : public NSView {
 public:
  HalvexPageDropHint();
  const std::u16string& label() const { return label_; }
  void setLabel(const std::u16string& label);
  // NSView:
  bool isFlipped() const override { return true; }
  NSView* hitTest(NSPoint point) override { return nullptr; }
  void drawRect(NSRect dirty) override;

 private:
  std::u16string label_;
};

class HalvexPageDropZone : public NSView {
 public:
  HalvexPageDropZone();
  ~HalvexPageDropZone() override;

  void setZone(const ShellPageDropZone& zone, int pane_tab, int other_tab);
  const ShellPageDropZone& zone() const { return zone_; }
  int paneTab() const { return pane_tab_; }
  int otherTab() const { return other_tab_; }
  ShellPageOverlayDelegate* delegate() const { return delegate_; }
  void setDelegate(ShellPageOverlayDelegate* delegate) { delegate_ = delegate; }
  HalvexPageDropHint* hint() const { return hint_.get(); }
  void setHint(HalvexPageDropHint* hint) { hint_ = hint; }
  // Whether the drag can be dropped here; its row or URL copied out.
  bool takes(NSDraggingInfo* info,
             std::vector<ShellRow>* rows,
             std::u16string* url) const;

  // NSView:
  bool isFlipped() const override { return true; }
  NSView* hitTest(NSPoint point) override { return nullptr; }
  NSDragOperation draggingEntered(NSDraggingInfo* info) override;
  NSDragOperation draggingUpdated(NSDraggingInfo* info) override;
  void draggingExited(NSDraggingInfo* info) override;
  void draggingEnded(NSDraggingInfo* info) override;
  bool performDragOperation(NSDraggingInfo* info) override;

 private:
  void HideHint();

  ShellPageDropZone zone_;
  int pane_tab_ = 0;
  int other_tab_ = 0;
  ShellPageOverlayDelegate* delegate_ = nullptr;
  mac::Weak<HalvexPageDropHint> hint_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_PAGE_DROP_ZONES_MAC_H_

// The sidebar's notices stack: a column of notice cards between the list
// and the space bar, the first two until the window expands it, with a
// line that expands or folds it when there are more than two.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_NOTICES_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_NOTICES_MAC_H_

#include <vector>

#include "halvex/browser/window/shell_view_records.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_view.h"

namespace halvex {

class ShellNoticesDelegate;

class HalvexNoticesStack : public NSView {
 public:
  explicit HalvexNoticesStack(NSRect frame = NSRect{});
  ~HalvexNoticesStack() override;

  // Borrowed; null detaches.
  ShellNoticesDelegate* delegate() const { return delegate_; }
  void setDelegate(ShellNoticesDelegate* delegate) { delegate_ = delegate; }

  // Rebuilds the cards when the record differs from the last; the stack
  // is hidden exactly while the record has no notice.
  void setNotices(const ShellNotices& notices);
  const ShellNotices& notices() const { return notices_; }
  bool hasNotices() const { return !notices_.items.empty(); }

  // Lays the cards out for `width` and answers the height the stack takes:
  // 0 without notices; else the cards' height, limited to `max_height`
  // less 4 (less 32 with the more line) but not below 24, plus those 4
  // (or 32).
  double layoutForWidth(double width, double max_height);

  // The cards shown, in order, and the line for more notices (null when
  // there are at most two).
  const std::vector<mac::Strong<NSTextField>>& cards() const { return cards_; }
  NSButton* moreButton() const { return more_.get(); }

  // NSView:
  bool isFlipped() const override { return true; }
  bool performAction(SEL action, NSObject* sender) override;

 private:
  void Rebuild();
  void MoreClicked();

  ShellNoticesDelegate* delegate_ = nullptr;
  ShellNotices notices_;
  // Clips the cards to the height the stack may take.
  mac::Strong<NSView> clip_;
  std::vector<mac::Strong<NSTextField>> cards_;
  mac::Strong<NSButton> more_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_NOTICES_MAC_H_

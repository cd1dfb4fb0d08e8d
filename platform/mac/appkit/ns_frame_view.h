// A window's frame view, the superview of its content view. A titled
// window's frame holds the standard buttons and places them from two
// metrics it reads through the method table ("_titlebarHeight",
// "_minXTitlebarWidgetInset") when sent "_updateButtonPositions"; a
// borderless window's frame has none of these methods and no buttons.
#ifndef MAC_APPKIT_NS_FRAME_VIEW_H_
#define MAC_APPKIT_NS_FRAME_VIEW_H_

#include "mac/appkit/ns_view.h"

class NSThemeFrame : public NSView {
 public:
  static constexpr double kTitlebarHeight = 28;
  static constexpr double kMinXTitlebarWidgetInset = 7;
  static constexpr double kButtonHeight = 16;
  static constexpr double kButtonSpacing = 20;

  explicit NSThemeFrame(NSRect frame);

  // What the table's methods of these names do.
  void updateButtonPositions();
  void updateTitlebarContainerViewFrameIfNecessary() { ++titlebar_refreshes_; }
  int titlebar_refreshes() const { return titlebar_refreshes_; }

 private:
  int titlebar_refreshes_ = 0;
};

class NSNextStepFrame : public NSView {
 public:
  using NSView::NSView;
};

namespace mac {

// respondsToSelector: then the send, for a view's methods of the table.
bool SendIfResponds(NSView* view, SEL name);

}  // namespace mac

#endif  // MAC_APPKIT_NS_FRAME_VIEW_H_

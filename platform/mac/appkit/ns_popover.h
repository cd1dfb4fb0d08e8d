// A popover: a view controller's view shown in a child window next to a
// rectangle of a view, on one of its edges. The window takes the keyboard.
// A transient popover closes when the user clicks outside it or its
// window loses the keyboard; every popover closes with its parent window.
#ifndef MAC_APPKIT_NS_POPOVER_H_
#define MAC_APPKIT_NS_POPOVER_H_

#include <vector>

#include "mac/appkit/ns_responder.h"
#include "mac/appkit/ns_view_controller.h"
#include "mac/appkit/ns_window.h"
#include "mac/foundation/ns_geometry.h"

enum NSRectEdge {
  NSMinXEdge = 0,
  NSMinYEdge = 1,
  NSMaxXEdge = 2,
  NSMaxYEdge = 3,
};

enum class NSPopoverBehavior {
  kApplicationDefined = 0,
  kTransient = 1,
  kSemitransient = 2,
};

// Posted with the popover as object once it closed.
extern const char NSPopoverDidCloseNotification[];

class NSPopover : public NSResponder {
 public:
  // The gap the arrow takes between the rectangle and the content.
  static constexpr double kArrowLength = 13;

  NSPopover();
  ~NSPopover() override;

  NSViewController* contentViewController() const { return controller_.get(); }
  void setContentViewController(NSViewController* controller);
  // The set size, else the controller's preferred size, else its view's.
  NSSize contentSize() const;
  void setContentSize(NSSize size) { content_size_ = size; }
  NSPopoverBehavior behavior() const { return behavior_; }
  void setBehavior(NSPopoverBehavior behavior) { behavior_ = behavior; }

  bool isShown() const { return shown_; }
  // Shows the content beside `rect` (in `view`'s coordinates) on `edge`,
  // centred along it, and makes the popover's window key. Nothing without
  // a content controller or when `view` is in no window. A shown popover
  // moves.
  void showRelativeToRect(NSRect rect, NSView* view, NSRectEdge edge);
  void performClose(NSObject* sender) { close(); }
  void close();

  // The window holding the content while shown; null before the first
  // show.
  NSWindow* contentWindow() const { return window_.get(); }
  // Where the content went on screen, and the edge it was shown on.
  NSRect positioningRectInScreen() const { return positioning_rect_; }
  NSRectEdge preferredEdge() const { return edge_; }

 private:
  class Window;
  void Observe(NSWindow* window, const char* name);
  void StopWatching();

  mac::Strong<NSViewController> controller_;
  NSSize content_size_;
  NSPopoverBehavior behavior_ = NSPopoverBehavior::kApplicationDefined;
  bool shown_ = false;
  mac::Strong<NSWindow> window_;
  mac::Weak<NSWindow> parent_;
  NSRect positioning_rect_;
  NSRectEdge edge_ = NSMaxXEdge;
  mac::Strong<NSObject> monitor_;
  std::vector<mac::Strong<NSObject>> observers_;
};

#endif  // MAC_APPKIT_NS_POPOVER_H_

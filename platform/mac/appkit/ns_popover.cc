/*
 * Shows a view controller's view in a borderless child window beside a rectangle of another view,
 * and takes it away again. Showing computes the size and place, attaches the window to its parent,
 * and starts an event monitor and two notification observers; these lead back to close(), which
 * undoes the attachment and posts the did-close notification. The shown_ flag guards both
 * directions, so watchers are installed once per showing and a repeated close does nothing. The
 * window itself is kept for the next showing.
 */
#include "mac/appkit/ns_popover.h"

#include <cmath>

#include "base/functional/bind.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_event.h"
#include "mac/foundation/ns_notification_center.h"

const char NSPopoverDidCloseNotification[] = "NSPopoverDidCloseNotification";

// A borderless panel that can take the keyboard.
class NSPopover::Window : public NSPanel {
 public:
  using NSPanel::NSPanel;
  bool canBecomeKeyWindow() const override { return true; }
};

NSPopover::NSPopover() = default;

NSPopover::~NSPopover() {
  close();
}

// A window that already exists gets the new view at once; its size is not worked out again until
// the next show.
void NSPopover::setContentViewController(NSViewController* controller) {
  controller_ = mac::Strong<NSViewController>(controller);
  if (window_ && controller_) {
    window_->setContentView(controller_->view());
  }
}

// An explicit size wins, then the controller's preferred size, then the view's current frame. Both
// dimensions must be positive to count, so 300 by 0 falls through to the next source.
NSSize NSPopover::contentSize() const {
  if (content_size_.width > 0 && content_size_.height > 0) {
    return content_size_;
  }
  if (!controller_) {
    return NSSize{};
  }
  const NSSize preferred = controller_->preferredContentSize();
  if (preferred.width > 0 && preferred.height > 0) {
    return preferred;
  }
  return controller_->view()->frame().size;
}

void NSPopover::showRelativeToRect(NSRect rect, NSView* view, NSRectEdge edge) {
  NSWindow* parent = view ? view->window() : nullptr;
  if (!controller_ || !parent) {
    return;
  }
  // Closing below posts a notification whose observers may drop the last outside reference.
  mac::Strong<NSPopover> hold(this);
  // The child window, monitor and observers belong to the old parent, so a move to another window
  // closes first and attaches afresh below. Within the same parent the popover is just
  // repositioned.
  if (shown_ && parent_.get() != parent) {
    close();
  }
  const NSSize size = contentSize();
  const NSRect in_screen =
      parent->convertRectToScreen(view->convertRectToView(rect, nullptr));
  // The edges are the view's: in a flipped view the minimum y is the top.
  const bool top = view->isFlipped() ? edge == NSMinYEdge : edge == NSMaxYEdge;
  NSPoint origin;
  switch (edge) {
    case NSMinXEdge:
    case NSMaxXEdge:
      origin.x = edge == NSMaxXEdge
                     ? NSMaxX(in_screen) + kArrowLength
                     : NSMinX(in_screen) - kArrowLength - size.width;
      // Centring can give half points, so the result is rounded: a middle of 110 and a height of
      // 75 give 72.5, which becomes 73.
      origin.y = std::round(NSMidY(in_screen) - size.height / 2);
      break;
    case NSMinYEdge:
    case NSMaxYEdge:
      origin.x = std::round(NSMidX(in_screen) - size.width / 2);
      // The origin is the window's lower left corner, so a popover below the rectangle must also
      // subtract its own height.
      origin.y = top ? NSMaxY(in_screen) + kArrowLength
                     : NSMinY(in_screen) - kArrowLength - size.height;
      break;
  }
  positioning_rect_ = in_screen;
  edge_ = edge;
  if (!window_) {
    window_ = mac::Make<Window>(
        NSMakeRect(origin.x, origin.y, size.width, size.height),
        NSWindowStyleMaskBorderless);
    window_->setReleasedWhenClosed(false);
    window_->setBackgroundColor(NSColor::windowBackgroundColor());
    window_->setHasShadow(true);
  }
  window_->setContentView(controller_->view());
  window_->setFrame(NSMakeRect(origin.x, origin.y, size.width, size.height),
                    false);
  controller_->view()->setFrame(NSMakeRect(0, 0, size.width, size.height));
  // Skipped when already shown, or a second monitor and second pair of observers would pile up.
  if (!shown_) {
    parent->addChildWindow(window_.get(), NSWindowOrderingMode::kAbove);
    parent_ = parent;
    shown_ = true;
    // The popover keeps the monitor, so a strong reference in the callback would form a cycle and
    // neither would be freed.
    mac::Weak<NSPopover> weak(this);
    monitor_ = NSApp->addLocalMonitorForEventsMatchingMask(
        NSEventMaskLeftMouseDown | NSEventMaskRightMouseDown |
            NSEventMaskOtherMouseDown,
        base::BindRepeating(
            [](mac::Weak<NSPopover> weak, NSEvent* event) -> NSEvent* {
              mac::Strong<NSPopover> popover = weak.Lock();
              if (popover &&
                  popover->behavior_ !=
                      NSPopoverBehavior::kApplicationDefined &&
                  event->window() != popover->window_.get()) {
                popover->close();
              }
              // Returning the event lets the click go on to its target even when it closed the
              // popover.
              return event;
            },
            weak));
    Observe(window_.get(), NSWindowDidResignKeyNotification);
    Observe(parent, NSWindowWillCloseNotification);
  }
  window_->makeKeyAndOrderFront(nullptr);
}

void NSPopover::Observe(NSWindow* window, const char* name) {
  const bool resign = std::string(name) == NSWindowDidResignKeyNotification;
  observers_.push_back(
      NSNotificationCenter::defaultCenter()->addObserverForName(
          name, window,
          base::BindRepeating(
              [](mac::Weak<NSPopover> weak, bool resign,
                 const NSNotification&) {
                mac::Strong<NSPopover> popover = weak.Lock();
                if (!popover) {
                  return;
                }
                // Losing the keyboard closes a transient popover only.
                if (!resign ||
                    popover->behavior_ == NSPopoverBehavior::kTransient) {
                  // The parent's closing gets here whatever the behaviour is, including
                  // application-defined.
                  popover->close();
                }
              },
              mac::Weak<NSPopover>(this), resign)));
}

void NSPopover::StopWatching() {
  if (monitor_) {
    mac::Strong<NSObject> monitor = std::move(monitor_);
    NSApp->removeMonitor(monitor.get());
  }
  std::vector<mac::Strong<NSObject>> observers;
  // Emptying the member first means the loop walks a private list that nothing called during
  // removal can change.
  observers.swap(observers_);
  for (const auto& observer : observers) {
    NSNotificationCenter::defaultCenter()->removeObserver(observer.get());
  }
}

void NSPopover::close() {
  if (!shown_) {
    return;
  }
  mac::Strong<NSPopover> hold(this);
  // Cleared before anything else is undone, so a close that comes back in from the steps below
  // returns at once.
  shown_ = false;
  StopWatching();
  mac::Strong<NSWindow> parent = parent_.Lock();
  parent_ = nullptr;
  // Must be read before orderOut, which takes key status away. The parent gets the keyboard back
  // only if the popover had it, so a window the user has since turned to keeps it.
  const bool was_key = window_->isKeyWindow();
  if (parent) {
    parent->removeChildWindow(window_.get());
  }
  window_->orderOut(nullptr);
  if (was_key && parent && parent->isVisible()) {
    parent->makeKeyWindow();
  }
  // Posted last, so observers find the popover already detached, off the screen and ready to be
  // shown again.
  NSNotificationCenter::defaultCenter()->postNotificationName(
      NSPopoverDidCloseNotification, this);
}

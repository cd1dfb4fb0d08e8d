// A drag from outside the views under test moving over a window, as the
// window server drives its destinations: each move finds the destination
// under the pointer (mac::DraggingDestinationAt), tells the one left that
// the drag exited and the one reached that it entered, or the same one
// that it was updated; the drop is performed only when the last answer
// was an operation, and the destination is told the drag ended. A drag
// that began in a view of the application runs as AppKit's nested
// event-tracking loop: only common-mode timers fire while it lasts, the
// left button is held, and its session ends with the drop.
#ifndef MAC_TEST_DRAG_DRIVER_H_
#define MAC_TEST_DRAG_DRIVER_H_

#include "base/test/task_environment.h"
#include "base/time/time.h"
#include "mac/appkit/ns_dragging.h"
#include "mac/appkit/ns_view.h"

namespace mac::test {

class DragDriver {
 public:
  DragDriver(NSWindow* window,
             mac::Strong<NSPasteboard> pasteboard,
             NSDragOperation source_mask);
  // The drag of `session`, begun in a view of `window`'s application.
  DragDriver(NSWindow* window, NSDraggingSession* session);
  DragDriver(const DragDriver&) = delete;
  DragDriver& operator=(const DragDriver&) = delete;
  ~DragDriver();

  // A pasteboard with one item holding `value` for each type given.
  static mac::Strong<NSPasteboard> PasteboardWith(
      std::vector<std::pair<std::string, std::u16string>> strings);

  // Moves to `point` in the window's coordinates (which may lie outside
  // the window); the operation answered.
  NSDragOperation MoveTo(NSPoint point);
  // The pointer rests for `delay`: the destination is updated every 50 ms
  // and the timers of the loop's mode fire on mock time.
  void Rest(base::test::TaskEnvironment* environment, base::TimeDelta delay);
  // Drops where the drag is: whether the destination took it.
  bool Drop();
  // The drag ends without a drop.
  void Cancel();
  // The button is released over no destination (past the window's edge):
  // no destination hears of it, the session ends with no operation.
  void ReleaseOutside();

  NSView* destination() const { return destination_.get(); }
  NSDraggingInfo* info() const { return info_.get(); }

 private:
  mac::Weak<NSWindow> window_;
  mac::Strong<NSDraggingInfo> info_;
  mac::Weak<NSView> destination_;
  NSDragOperation operation_ = NSDragOperationNone;
  mac::Strong<NSDraggingSession> session_;
  bool tracking_ = false;

  // Ends the session with `operation` and leaves the tracking loop.
  void Finish(NSDragOperation operation);
};

}  // namespace mac::test

#endif  // MAC_TEST_DRAG_DRIVER_H_

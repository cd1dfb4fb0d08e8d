// A drag from outside the views under test moving over a window, as the
// window server drives its destinations: each move finds the destination
// under the pointer (mac::DraggingDestinationAt), tells the one left that
// the drag exited and the one reached that it entered, or the same one
// that it was updated; the drop is performed only when the last answer
// was an operation, and the destination is told the drag ended.
#ifndef MAC_TEST_DRAG_DRIVER_H_
#define MAC_TEST_DRAG_DRIVER_H_

#include "mac/appkit/ns_dragging.h"
#include "mac/appkit/ns_view.h"

namespace mac::test {

class DragDriver {
 public:
  DragDriver(NSWindow* window,
             mac::Strong<NSPasteboard> pasteboard,
             NSDragOperation source_mask);
  DragDriver(const DragDriver&) = delete;
  DragDriver& operator=(const DragDriver&) = delete;
  ~DragDriver();

  // A pasteboard with one item holding `value` for each type given.
  static mac::Strong<NSPasteboard> PasteboardWith(
      std::vector<std::pair<std::string, std::u16string>> strings);

  // Moves to `point` in the window's coordinates; the operation answered.
  NSDragOperation MoveTo(NSPoint point);
  // Drops where the drag is: whether the destination took it.
  bool Drop();
  // The drag ends without a drop.
  void Cancel();

  NSView* destination() const { return destination_.get(); }
  NSDraggingInfo* info() const { return info_.get(); }

 private:
  mac::Weak<NSWindow> window_;
  mac::Strong<NSDraggingInfo> info_;
  mac::Weak<NSView> destination_;
  NSDragOperation operation_ = NSDragOperationNone;
};

}  // namespace mac::test

#endif  // MAC_TEST_DRAG_DRIVER_H_

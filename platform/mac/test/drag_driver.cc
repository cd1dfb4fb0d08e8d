#include "mac/test/drag_driver.h"

#include <utility>

#include "mac/appkit/ns_window.h"

namespace mac::test {

DragDriver::DragDriver(NSWindow* window,
                       mac::Strong<NSPasteboard> pasteboard,
                       NSDragOperation source_mask)
    : window_(window),
      info_(mac::Make<NSDraggingInfo>(std::move(pasteboard),
                                      source_mask,
                                      window)) {}

DragDriver::~DragDriver() = default;

// static
mac::Strong<NSPasteboard> DragDriver::PasteboardWith(
    std::vector<std::pair<std::string, std::u16string>> strings) {
  mac::Strong<NSPasteboard> pasteboard = mac::Make<NSPasteboard>();
  if (strings.empty()) {
    return pasteboard;
  }
  mac::Strong<NSPasteboardItem> item = mac::Make<NSPasteboardItem>();
  for (auto& [type, value] : strings) {
    item->setString(std::move(value), type);
  }
  pasteboard->writeObjects({item});
  return pasteboard;
}

NSDragOperation DragDriver::MoveTo(NSPoint point) {
  info_->setDraggingLocation(point);
  mac::Strong<NSView> reached(
      DraggingDestinationAt(window_.get(), point, info_->draggingPasteboard()));
  mac::Strong<NSView> left = destination_.Lock();
  if (left && left != reached) {
    left->draggingExited(info_.get());
  }
  destination_ = reached;
  if (!reached) {
    operation_ = NSDragOperationNone;
  } else if (reached == left) {
    operation_ = reached->draggingUpdated(info_.get());
  } else {
    operation_ = reached->draggingEntered(info_.get());
  }
  return operation_;
}

bool DragDriver::Drop() {
  mac::Strong<NSView> target = destination_.Lock();
  destination_ = nullptr;
  if (!target) {
    return false;
  }
  bool taken = false;
  if (operation_ == NSDragOperationNone) {
    target->draggingExited(info_.get());
  } else {
    taken = target->prepareForDragOperation(info_.get()) &&
            target->performDragOperation(info_.get());
  }
  target->draggingEnded(info_.get());
  operation_ = NSDragOperationNone;
  return taken;
}

void DragDriver::Cancel() {
  if (mac::Strong<NSView> target = destination_.Lock()) {
    destination_ = nullptr;
    target->draggingExited(info_.get());
    target->draggingEnded(info_.get());
  }
  operation_ = NSDragOperationNone;
}

}  // namespace mac::test

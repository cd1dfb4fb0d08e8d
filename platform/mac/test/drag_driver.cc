/*
 * Plays a drag against a window's views by calling their destination methods directly, with one
 * dragging info shared by the calls. MoveTo picks the destination and stores its answer, Rest
 * refreshes that answer, and Drop acts on it, while Cancel and ReleaseOutside discard it; all
 * three end through Finish. For a drag with a session, the constructor pushes the event-tracking
 * mode and presses the left button, and Finish undoes both once.
 */
#include "mac/test/drag_driver.h"

#include <algorithm>
#include <string>
#include <utility>

#include "mac/appkit/ns_event.h"
#include "mac/appkit/ns_window.h"
#include "mac/foundation/ns_run_loop.h"

namespace mac::test {

DragDriver::DragDriver(NSWindow* window,
                       mac::Strong<NSPasteboard> pasteboard,
                       NSDragOperation source_mask)
    : window_(window),
      info_(mac::Make<NSDraggingInfo>(std::move(pasteboard),
                                      source_mask,
                                      window)) {}

DragDriver::DragDriver(NSWindow* window, NSDraggingSession* session)
    : window_(window), session_(session) {
  info_ = mac::Make<NSDraggingInfo>(
      session->draggingPasteboard(),
      session->SourceOperationMask(NSDraggingContext::kWithinApplication),
      window);
  info_->setDraggingSource(session->view());
  // From here Finish has something to undo. The pasteboard constructor leaves this false, so its
  // drags touch neither the run loop nor the buttons.
  tracking_ = true;
  NSRunLoop::currentRunLoop()->PushMode(NSEventTrackingRunLoopMode);
  NSEvent::SetPressedMouseButtons(NSEvent::pressedMouseButtons() | 1);
}

DragDriver::~DragDriver() {
  // A test that stops mid-drag still gets its mode popped, the button released and its session
  // ended, but no destination is called.
  if (tracking_) {
    Finish(NSDragOperationNone);
  }
}

void DragDriver::Finish(NSDragOperation operation) {
  if (!tracking_) {
    return;
  }
  // Cleared before anything is undone, so a later Finish, from the destructor for instance, does
  // not pop a second mode.
  tracking_ = false;
  NSEvent::SetPressedMouseButtons(NSEvent::pressedMouseButtons() & ~1ull);
  NSRunLoop::currentRunLoop()->PopMode();
  if (session_ && !session_->ended()) {
    session_->EndAt(NSEvent::mouseLocation(), operation);
  }
}

void DragDriver::Rest(base::test::TaskEnvironment* environment,
                      base::TimeDelta delay) {
  constexpr base::TimeDelta kUpdate = base::Milliseconds(50);
  const base::TimeTicks end = base::TimeTicks::Now() + delay;
  base::TimeTicks next_update = base::TimeTicks::Now() + kUpdate;
  for (;;) {
    NSRunLoop* loop = NSRunLoop::currentRunLoop();
    const std::string mode = loop->currentMode();
    // Each turn goes to the earliest of the end, the next update and the mode's next timer. For a
    // 120 ms rest with no timers the turns stop at 50, 100 and 120 ms. The end is tested last, so
    // work due exactly then still runs.
    const base::TimeTicks next =
        std::min({end, next_update, loop->NextFireDate(mode)});
    // An overdue timer gives a time in the past; the clock then stays put and the work runs at
    // once.
    if (next > base::TimeTicks::Now()) {
      environment->FastForwardBy(next - base::TimeTicks::Now());
    }
    if (mode != NSDefaultRunLoopMode) {
      loop->RunDueWork(mode, base::TimeTicks::Now());
    }
    if (base::TimeTicks::Now() >= next_update) {
      next_update += kUpdate;
      // The member is weak, so this strong reference keeps the view alive through its own
      // callback.
      if (mac::Strong<NSView> target = destination_.Lock()) {
        operation_ = target->draggingUpdated(info_.get());
      }
    }
    if (base::TimeTicks::Now() >= end) {
      return;
    }
  }
}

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
  if (NSWindow* window = window_.get()) {
    // Code that asks for the mouse location expects screen coordinates, while the dragging info
    // keeps the window's.
    NSEvent::SetMouseLocation(window->convertPointToScreen(point));
  }
  mac::Strong<NSView> reached(
      DraggingDestinationAt(window_.get(), point, info_->draggingPasteboard()));
  mac::Strong<NSView> left = destination_.Lock();
  // The old view hears its exit before the new one hears its entry. A view destroyed since the
  // last move locks to null and is skipped.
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
  // Cleared first, so a MoveTo after the drop enters its view afresh instead of updating it.
  destination_ = nullptr;
  if (!target) {
    operation_ = NSDragOperationNone;
    Finish(NSDragOperationNone);
    return false;
  }
  bool taken = false;
  if (operation_ == NSDragOperationNone) {
    target->draggingExited(info_.get());
  } else {
    // A refusal in prepareForDragOperation skips the perform step, and the session then ends with
    // no operation.
    taken = target->prepareForDragOperation(info_.get()) &&
            target->performDragOperation(info_.get());
  }
  // The destination hears of the end before Finish tells the session.
  target->draggingEnded(info_.get());
  const NSDragOperation done = taken ? operation_ : NSDragOperationNone;
  operation_ = NSDragOperationNone;
  Finish(done);
  return taken;
}

void DragDriver::Cancel() {
  if (mac::Strong<NSView> target = destination_.Lock()) {
    destination_ = nullptr;
    target->draggingExited(info_.get());
    target->draggingEnded(info_.get());
  }
  operation_ = NSDragOperationNone;
  Finish(NSDragOperationNone);
}

void DragDriver::ReleaseOutside() {
  destination_ = nullptr;
  operation_ = NSDragOperationNone;
  Finish(NSDragOperationNone);
}

}  // namespace mac::test

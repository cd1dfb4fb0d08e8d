/*
 * Keeps the state of an application's windows and hands queued events to them, under mock time
 * when a clock is set. An event is taken from the queue, given a window if it lacks one, shown to
 * the monitors and passed on by sendEvent. Tracking loops pull events themselves through
 * nextEventMatchingMask, while a modal run feeds them from posted pump tasks; both draw on the
 * same queue. Notifications, monitors and handlers can call back in, so new state is stored before
 * a notification goes out, and the modal pump compares generation numbers to notice a run that
 * came in between.
 */
#include "mac/appkit/ns_application.h"

#include "mac/quartz/cg_event_source.h"

#include <algorithm>
#include <functional>

#include "base/functional/bind.h"
#include "base/no_destructor.h"
#include "base/run_loop.h"
#include "base/task/sequenced_task_runner.h"
#include "mac/appkit/ns_window.h"
#include "mac/foundation/ns_notification_center.h"

const char NSApplicationDidBecomeActiveNotification[] =
    "NSApplicationDidBecomeActiveNotification";
const char NSApplicationDidResignActiveNotification[] =
    "NSApplicationDidResignActiveNotification";

// One registered monitor, which is also the token the caller gets back. The list holds its own
// strong reference, so dropping the token does not unregister the handler; removeMonitor does.
class NSApplication::Monitor : public NSObject {
 public:
  Monitor(NSEventMask mask, MonitorHandler handler)
      : mask(mask), handler(std::move(handler)) {}
  const NSEventMask mask;
  MonitorHandler handler;
  // Set on removal, because a RunMonitors pass already under way still holds this object in its
  // snapshot and would otherwise go on to call it.
  bool removed = false;
};

NSApplication::NSApplication() = default;

NSApplication* NSApplication::sharedApplication() {
  static base::NoDestructor<NSApplication> application;
  return application.get();
}

// The entries are weak, so windows that have gone are skipped. The result holds plain pointers
// that keep nothing alive.
std::vector<NSWindow*> NSApplication::windows() const {
  std::vector<NSWindow*> result;
  for (const auto& window : windows_) {
    if (window) {
      result.push_back(window.get());
    }
  }
  return result;
}

std::vector<NSWindow*> NSApplication::orderedWindows() const {
  // Top-level windows by level (stable), each followed by its visible
  // children; then reversed to front-to-back.
  std::vector<NSWindow*> top;
  for (const auto& window : order_) {
    if (window && window->isVisible() && !window->parentWindow()) {
      top.push_back(window.get());
    }
  }
  std::stable_sort(top.begin(), top.end(), [](NSWindow* a, NSWindow* b) {
    return a->level() < b->level();
  });
  // Built depth first, parent before children, so that the reversal puts children in front of
  // their parent. With A below B at one level and C a child of A, this holds A, C, B and the
  // result is B, C, A.
  std::vector<NSWindow*> back_to_front;
  std::function<void(NSWindow*)> add = [&](NSWindow* window) {
    back_to_front.push_back(window);
    std::vector<NSWindow*> children;
    for (const auto& w : order_) {
      if (w && w->isVisible() && w->parentWindow() == window) {
        children.push_back(w.get());
      }
    }
    for (NSWindow* child : children) {
      add(child);
    }
  };
  for (NSWindow* window : top) {
    add(window);
  }
  std::reverse(back_to_front.begin(), back_to_front.end());
  return back_to_front;
}

NSWindow* NSApplication::windowWithWindowNumber(long number) const {
  for (const auto& window : windows_) {
    if (window && window->windowNumber() == number) {
      return window.get();
    }
  }
  return nullptr;
}

NSWindow* NSApplication::WindowAtScreenPoint(NSPoint point) const {
  for (NSWindow* window : orderedWindows()) {
    if (!window->ignoresMouseEvents() &&
        NSPointInRect(point, window->frame())) {
      return window;
    }
  }
  return nullptr;
}

// Does nothing when already active, so observers get one notification per change. The key window
// is given back after they have run.
void NSApplication::activate() {
  if (active_) {
    return;
  }
  active_ = true;
  NSNotificationCenter::defaultCenter()->postNotificationName(
      NSApplicationDidBecomeActiveNotification, nullptr);
  // The lock yields nothing if the window died while the application was inactive; then no window
  // is made key. The saved pointer is cleared first, so that it is used up once.
  if (mac::Strong<NSWindow> window = key_before_deactivation_.Lock()) {
    key_before_deactivation_ = nullptr;
    window->makeKeyWindow();
  }
}

void NSApplication::deactivate() {
  if (!active_) {
    return;
  }
  active_ = false;
  // Must come before SetKeyWindow(nullptr), which clears the value being saved here for
  // activate().
  key_before_deactivation_ = key_window_;
  SetKeyWindow(nullptr);
  NSNotificationCenter::defaultCenter()->postNotificationName(
      NSApplicationDidResignActiveNotification, nullptr);
}

mac::Strong<NSObject> NSApplication::addLocalMonitorForEventsMatchingMask(
    NSEventMask mask,
    MonitorHandler handler) {
  mac::Strong<Monitor> monitor = mac::Make<Monitor>(mask, std::move(handler));
  monitors_.push_back(monitor);
  return monitor;
}

// Matches the token by identity; an unknown or already removed token changes nothing.
void NSApplication::removeMonitor(NSObject* token) {
  for (auto it = monitors_.begin(); it != monitors_.end(); ++it) {
    if (it->get() == token) {
      (*it)->removed = true;
      (*it)->handler.Reset();
      monitors_.erase(it);
      return;
    }
  }
}

NSEvent* NSApplication::RunMonitors(NSEvent* event) {
  // A copy, as handlers may add or remove monitors while the loop runs. One added meanwhile first
  // sees the next event.
  std::vector<mac::Strong<Monitor>> snapshot = monitors_;
  for (const auto& monitor : snapshot) {
    if (!event) {
      return nullptr;
    }
    if (monitor->removed ||
        !(monitor->mask & NSEventMaskFromType(event->type()))) {
      continue;
    }
    // Runs a copy because a handler may remove its own monitor, which resets the stored callback
    // during the call.
    MonitorHandler handler = monitor->handler;
    // What one handler returns is what the next one gets, and its type is tested against the next
    // mask. A null ends the pass at the top of the loop.
    event = handler.Run(event);
  }
  return event;
}

// The queue keeps posting order and is not sorted by timestamp. A null event is ignored.
void NSApplication::postEvent(NSEvent* event, bool at_start) {
  if (!event) {
    return;
  }
  if (at_start) {
    queue_.push_front(mac::Strong<NSEvent>(event));
  } else {
    queue_.push_back(mac::Strong<NSEvent>(event));
  }
}

// Moves time forward only: a `when` already reached, or no clock being set, leaves time alone.
void NSApplication::AdvanceClock(base::TimeTicks when, bool nested) {
  if (clock_ && when > base::TimeTicks::Now()) {
    clock_.Run(when, nested);
  }
}

mac::Strong<NSEvent> NSApplication::nextEventMatchingMask(
    NSEventMask mask,
    base::TimeTicks until,
    const std::string& mode,
    bool dequeue) {
  NSRunLoop* loop = NSRunLoop::currentRunLoop();
  loop->PushMode(mode);
  mac::Strong<NSEvent> found;
  while (true) {
    // Searched again on each round, since the work run below may post or take events and leave an
    // old iterator invalid. It finds the first match in queue order, which need not be the
    // earliest by timestamp.
    auto it = std::find_if(queue_.begin(), queue_.end(),
                           [mask](const mac::Strong<NSEvent>& event) {
                             return mask & NSEventMaskFromType(event->type());
                           });
    const base::TimeTicks event_time =
        it == queue_.end() ? base::TimeTicks::Max() : (*it)->timestampTicks();
    const base::TimeTicks target = std::min(event_time, until);
    // Without mock time nothing waits: what is queued is due.
    if (!clock_) {
      if (it != queue_.end()) {
        found = *it;
        if (dequeue) {
          queue_.erase(it);
        }
      }
      break;
    }
    // Work of this mode that falls due first runs first.
    const base::TimeTicks work = loop->NextFireDate(mode);
    // Work wins a tie with the event. With work at 5 ms, an event at 8 ms and `until` at 20 ms,
    // the work runs at 5 and the next round takes the event at 8. The test against Max matters
    // when there is no work, no event and no limit: Max <= Max would hold and the loop would not
    // end.
    if (work <= target && work != base::TimeTicks::Max()) {
      AdvanceClock(work, /*nested=*/true);
      loop->RunDueWork(mode, base::TimeTicks::Now());
      continue;
    }
    if (it != queue_.end() && event_time <= until) {
      AdvanceClock(event_time, /*nested=*/true);
      found = *it;
      if (dequeue) {
        queue_.erase(it);
      }
      break;
    }
    // Nothing came in time, so the wait is used up: an event at 30 ms with `until` at 20 ms stays
    // queued and the clock stops at 20. Without a limit there is no time to move to.
    if (until != base::TimeTicks::Max()) {
      AdvanceClock(until, /*nested=*/true);
    }
    break;
  }
  loop->PopMode();
  if (!found) {
    return nullptr;
  }
  // An event that is only peeked at is returned as it is, neither routed nor shown to monitors;
  // that happens when it is taken. A monitor may also return a different event, which is then the
  // one handed out.
  if (dequeue) {
    RouteEvent(found.get());
    current_event_ = found;
    NSEvent* passed = RunMonitors(found.get());
    if (!passed) {
      // A monitor swallowed it: wait for the next one.
      return nextEventMatchingMask(mask, until, mode, dequeue);
    }
    return mac::Strong<NSEvent>(passed);
  }
  return found;
}

// Lives on the stack of its runModalForWindow call, with a pointer in modal_sessions_ for just
// that long. The code stays at abort unless a stop sets another.
struct NSApplication::ModalSession {
  mac::Weak<NSWindow> window;
  bool stopped = false;
  NSModalResponse code = NSModalResponseAbort;
  base::RepeatingClosure quit;
};

NSModalResponse NSApplication::runModalForWindow(NSWindow* window) {
  if (!window) {
    return NSModalResponseAbort;
  }
  // Keeps the window alive for the whole run, as the session refers to it weakly.
  mac::Strong<NSWindow> hold(window);
  ModalSession session;
  session.window = window;
  modal_sessions_.push_back(&session);
  window->makeKeyAndOrderFront(nullptr);
  NSRunLoop* loop = NSRunLoop::currentRunLoop();
  loop->PushMode(NSModalPanelRunLoopMode);
  base::RunLoop run_loop(base::RunLoop::Type::kNestableTasksAllowed);
  session.quit = run_loop.QuitClosure();
  ScheduleModalPump();
  if (!session.stopped) {
    run_loop.Run();
  }
  loop->PopMode();
  std::erase(modal_sessions_, &session);
  // Pumps scheduled for this run go stale; an outer run pumps again.
  ++modal_generation_;
  if (!modal_sessions_.empty()) {
    ScheduleModalPump();
  }
  return session.code;
}

// The first stop decides the code; later ones find the session stopped and are ignored. The
// session stays in the list until its runModalForWindow unwinds, so a second stop before then does
// not reach an outer run.
void NSApplication::stopModalWithCode(NSModalResponse code) {
  if (modal_sessions_.empty()) {
    return;
  }
  ModalSession* session = modal_sessions_.back();
  if (session->stopped) {
    return;
  }
  session->stopped = true;
  session->code = code;
  session->quit.Run();
}

NSWindow* NSApplication::modalWindow() const {
  return modal_sessions_.empty() ? nullptr
                                 : modal_sessions_.back()->window.get();
}

// Climbs from the event's window through its parents, so sheets or popups at any depth below the
// modal window count. An event without a window does not.
bool NSApplication::IsForModalWindow(NSEvent* event) const {
  NSWindow* modal = modalWindow();
  for (NSWindow* w = event->window(); w; w = w->parentWindow()) {
    if (w == modal) {
      return true;
    }
  }
  return false;
}

// Posts one pump for the earlier of the mode's next timer and the front event. If that is 30 ms
// away the delay is 30 ms; if it is overdue the delay is zero. With neither, the pump is an idle
// check after kModalIdleLimit.
void NSApplication::ScheduleModalPump() {
  if (!base::SequencedTaskRunner::HasCurrentDefault()) {
    return;
  }
  NSRunLoop* loop = NSRunLoop::currentRunLoop();
  base::TimeTicks next = loop->NextFireDate(NSModalPanelRunLoopMode);
  if (!queue_.empty()) {
    next = std::min(next, queue_.front()->timestampTicks());
  }
  const bool idle = next.is_max();
  const base::TimeTicks now = base::TimeTicks::Now();
  const base::TimeDelta delay =
      idle ? kModalIdleLimit : std::max(base::TimeDelta(), next - now);
  base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
      FROM_HERE,
      base::BindOnce(
          [](int generation, bool idle) { NSApp->PumpModal(generation, idle); },
          modal_generation_, idle),
      delay);
}

// A pump carries the generation it was posted under and does nothing once that has moved on, which
// is how outdated pumps are cancelled.
void NSApplication::PumpModal(int generation, bool idle_check) {
  if (generation != modal_generation_ || modal_sessions_.empty()) {
    return;
  }
  ModalSession* session = modal_sessions_.back();
  NSRunLoop* loop = NSRunLoop::currentRunLoop();
  // Looks again rather than trusting the flag, since an event or timer may have turned up during
  // the wait; then this goes on as a normal pump.
  if (idle_check && queue_.empty() &&
      loop->NextFireDate(NSModalPanelRunLoopMode).is_max()) {
    abortModal();
    return;
  }
  // Makes other pumps still waiting stale, so that one chain of pumps remains. `mine` shows
  // afterwards whether a nested modal run or pump took over during the callbacks below.
  ++modal_generation_;
  const int mine = modal_generation_;
  loop->RunDueWork(NSModalPanelRunLoopMode, base::TimeTicks::Now());
  // The conditions are tested afresh for each event because the last one may have stopped the
  // session, started another run or changed the queue.
  while (!session->stopped && mine == modal_generation_ && !queue_.empty() &&
         queue_.front()->timestampTicks() <= base::TimeTicks::Now()) {
    // Taken off the queue before dispatch, so that a nested run started by its handler does not
    // meet the same event again.
    mac::Strong<NSEvent> event = queue_.front();
    queue_.pop_front();
    RouteEvent(event.get());
    if (IsForModalWindow(event.get())) {
      DispatchEvent(event.get());
    }
  }
  // If the generation has changed, whoever changed it has seen to the next pump: a nested run
  // schedules one for the outer run as it ends.
  if (!session->stopped && mine == modal_generation_) {
    ScheduleModalPump();
  }
}

// Also handles events that handlers post while it runs, as it goes on until the queue is empty.
void NSApplication::RunQueuedEvents() {
  while (!queue_.empty()) {
    mac::Strong<NSEvent> event = queue_.front();
    queue_.pop_front();
    AdvanceClock(event->timestampTicks(), /*nested=*/false);
    DispatchEvent(event.get());
  }
}

// An event that already has a window is left as it is, so the several callers along the path can
// each call this without changing the target.
void NSApplication::RouteEvent(NSEvent* event) {
  if (event->window()) {
    return;
  }
  const NSEventType type = event->type();
  mac::Strong<NSWindow> window;
  if (type == NSEventTypeKeyDown || type == NSEventTypeKeyUp) {
    window = key_window_.Lock();
  } else if (type == NSEventTypeLeftMouseDragged ||
             type == NSEventTypeLeftMouseUp) {
    // Drags and the button-up go to the window that took the down.
    window = mouse_down_window_.Lock();
  } else {
    window =
        mac::Strong<NSWindow>(WindowAtScreenPoint(event->locationInScreen()));
  }
  if (type == NSEventTypeLeftMouseDown) {
    mouse_down_window_ = window.get();
  }
  event->SetWindow(window.get());
}

// Puts the previous current event back at the end, so that a handler which dispatches another
// event finds its own again afterwards.
void NSApplication::DispatchEvent(NSEvent* event) {
  mac::Strong<NSEvent> hold(event);
  RouteEvent(event);
  mac::Strong<NSEvent> previous = current_event_;
  current_event_ = hold;
  if (NSEvent* passed = RunMonitors(event)) {
    sendEvent(passed);
  }
  current_event_ = previous;
}

// Key events go to one window or menu, mouse events first update the shared pointer state and
// tracking areas. A modifier change stops after the event source's flags are updated.
void NSApplication::sendEvent(NSEvent* event) {
  mac::Strong<NSEvent> hold(event);
  const NSEventType type = event->type();
  if (type == NSEventTypeKeyDown || type == NSEventTypeKeyUp ||
      type == NSEventTypeFlagsChanged) {
    mac::SetEventSourceFlagsState(event->modifierFlags());
  }
  if (type == NSEventTypeFlagsChanged) {
    return;
  }
  // Needed again here, as sendEvent can be called directly or with an event that a monitor put in
  // place of the routed one.
  RouteEvent(event);
  mac::Strong<NSWindow> window{event->window()};
  if (type == NSEventTypeKeyDown || type == NSEventTypeKeyUp) {
    if (!window || !window->isVisible()) {
      return;
    }
    // A Command key-down is first a key equivalent: the window's, then
    // the main menu's.
    if (type == NSEventTypeKeyDown &&
        (event->modifierFlags() & NSEventModifierFlagCommand)) {
      if (window->performKeyEquivalent(event)) {
        return;
      }
      if (mac::Strong<NSMenu> menu = main_menu_;
          menu && menu->performKeyEquivalent(event)) {
        return;
      }
    }
    window->sendEvent(event);
    return;
  }
  NSEvent::SetMouseLocation(event->locationInScreen());
  if (type == NSEventTypeLeftMouseDown) {
    // Bit 0 is the left button and the others are kept: with 2 already pressed, the down gives 3
    // and the up gives 2 again.
    NSEvent::SetPressedMouseButtons(NSEvent::pressedMouseButtons() | 1);
  } else if (type == NSEventTypeLeftMouseUp) {
    NSEvent::SetPressedMouseButtons(NSEvent::pressedMouseButtons() & ~1ull);
  }
  // Goes to each visible window, not just the target, so one the pointer has left gets the event
  // too.
  for (NSWindow* w : windows()) {
    if (w->isVisible()) {
      mac::Strong<NSWindow> hold_window(w);
      w->UpdateTrackingAreas(event);
    }
  }
  // Events for a window that was closed meanwhile go nowhere.
  if (window && window->isVisible()) {
    window->sendEvent(event);
  }
}

void NSApplication::AddWindow(NSWindow* window) {
  windows_.push_back(window);
}

// Entries whose window has already gone are swept out along the way.
void NSApplication::RemoveWindow(NSWindow* window) {
  std::erase_if(windows_, [window](const mac::Weak<NSWindow>& w) {
    return !w || w.get() == window;
  });
  std::erase_if(order_, [window](const mac::Weak<NSWindow>& w) {
    return !w || w.get() == window;
  });
}

// Removing the old entry first keeps a window from being listed twice; the end of the list is the
// front.
void NSApplication::OrderFront(NSWindow* window) {
  std::erase_if(order_, [window](const mac::Weak<NSWindow>& w) {
    return !w || w.get() == window;
  });
  order_.push_back(window);
}

void NSApplication::OrderOut(NSWindow* window) {
  std::erase_if(order_, [window](const mac::Weak<NSWindow>& w) {
    return !w || w.get() == window;
  });
}

void NSApplication::SetKeyWindow(NSWindow* window) {
  mac::Strong<NSWindow> old = key_window_.Lock();
  if (old.get() == window) {
    return;
  }
  key_window_ = window;
  if (old) {
    NSNotificationCenter::defaultCenter()->postNotificationName(
        NSWindowDidResignKeyNotification, old.get());
  }
  // Checked again because an observer of the resign notification may have made another window key
  // or destroyed this one; announcing it then would be wrong.
  if (window && key_window_.get() == window) {
    NSNotificationCenter::defaultCenter()->postNotificationName(
        NSWindowDidBecomeKeyNotification, window);
  }
}

void NSApplication::SetMainWindow(NSWindow* window) {
  mac::Strong<NSWindow> old = main_window_.Lock();
  if (old.get() == window) {
    return;
  }
  // Keeps the new main window alive while observers of the resign notification run, as it is used
  // after them.
  mac::Strong<NSWindow> hold(window);
  main_window_ = window;
  NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
  if (old) {
    center->postNotificationName(NSWindowDidResignMainNotification, old.get());
  }
  if (window) {
    center->postNotificationName(NSWindowDidBecomeMainNotification, window);
  }
}

void NSApplication::setAppearance(NSAppearance appearance) {
  if (appearance == appearance_) {
    return;
  }
  appearance_ = appearance;
  NSNotificationCenter::defaultCenter()->postNotificationName(
      kNSApplicationEffectiveAppearanceChanged, nullptr);
}

// Does not end the process itself; it returns to the caller after the handler has run.
void NSApplication::terminate(NSObject* sender) {
  ++terminate_count_;
  if (termination_handler_) {
    termination_handler_.Run();
  }
}

namespace {

// The application as a target of menu items.
class ApplicationTarget : public NSObject {
 public:
  // Returns false for a selector outside the list, with nothing recorded. terminate: is recorded
  // before the termination handler runs.
  bool performAction(SEL action, NSObject* sender) override {
    static const SEL kActions[] = {SEL("hide:"), SEL("hideOtherApplications:"),
                                   SEL("unhideAllApplications:"),
                                   SEL("arrangeInFront:"), SEL("terminate:")};
    if (std::find(std::begin(kActions), std::end(kActions), action) ==
        std::end(kActions)) {
      return false;
    }
    NSApp->RecordSystemAction(action);
    if (action == SEL("terminate:")) {
      NSApp->terminate(sender);
    }
    return true;
  }
};

}  // namespace

NSMenu* NSApplication::servicesMenu() {
  if (!services_menu_) {
    services_menu_ = mac::Make<NSMenu>(u"Services");
  }
  return services_menu_.get();
}

NSMenu* NSApplication::windowsMenu() const {
  return windows_menu_.get();
}

void NSApplication::setWindowsMenu(NSMenu* menu) {
  windows_menu_ = menu;
}

NSMenu* NSApplication::helpMenu() const {
  return help_menu_.get();
}

void NSApplication::setHelpMenu(NSMenu* menu) {
  help_menu_ = menu;
  // The title test keeps a menu that is set twice from getting a second search item: an empty menu
  // gains one, and the next call finds it at index 0. The count is tested first so that index 0
  // exists.
  if (menu && !(menu->numberOfItems() > 0 &&
                menu->itemAtIndex(0)->title() == kHelpSearchTitle)) {
    menu->insertItem(mac::Make<NSMenuItem>(kHelpSearchTitle), 0);
  }
}

NSObject* NSApplication::applicationTarget() {
  if (!application_target_) {
    application_target_ = mac::Make<ApplicationTarget>();
  }
  return application_target_.get();
}

NSObject* NSApplication::delegate() const {
  return delegate_.get();
}

void NSApplication::setDelegate(NSObject* delegate) {
  delegate_ = delegate;
}

// Clears the key and main windows and the active state directly, so no notifications go out for
// them. The window lists, the main and Services menus and the event clock are kept.
void NSApplication::ResetForTesting() {
  key_window_ = nullptr;
  main_window_ = nullptr;
  key_before_deactivation_ = nullptr;
  active_ = true;
  // Through the setter, so that what follows the appearance follows back.
  setAppearance(NSAppearance());
  monitors_.clear();
  queue_.clear();
  current_event_.reset();
  mouse_down_window_ = nullptr;
  icon_image_ = NSImage();
  terminate_count_ = 0;
  beep_count_ = 0;
  termination_handler_.Reset();
  windows_menu_ = nullptr;
  help_menu_ = nullptr;
  delegate_ = nullptr;
  system_actions_.clear();
}

void NSBeep() {
  NSApp->CountBeep();
}

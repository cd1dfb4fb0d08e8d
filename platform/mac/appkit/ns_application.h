// The application: its windows in front-to-back order, the key and main
// windows, the active state, local event monitors, the event queue and the
// main menu.
// Events are queued (by mac::test::EventGenerator in tests) and dispatched
// in order: local monitors see each first, then the window they are for.
#ifndef MAC_APPKIT_NS_APPLICATION_H_
#define MAC_APPKIT_NS_APPLICATION_H_

#include <deque>
#include <utility>
#include <vector>

#include "base/functional/callback.h"
#include "base/no_destructor.h"
#include "base/time/time.h"
#include "mac/appkit/ns_appearance.h"
#include "mac/appkit/ns_event.h"
#include "mac/appkit/ns_graphics.h"
#include "mac/appkit/ns_menu.h"
#include "mac/foundation/ns_object.h"
#include "mac/foundation/ns_run_loop.h"

class NSWindow;

extern const char NSApplicationDidBecomeActiveNotification[];

using NSModalResponse = long;
inline constexpr NSModalResponse NSModalResponseStop = -1000;
inline constexpr NSModalResponse NSModalResponseAbort = -1001;
inline constexpr NSModalResponse NSModalResponseContinue = -1002;
extern const char NSApplicationDidResignActiveNotification[];

class NSApplication {
 public:
  using MonitorHandler = base::RepeatingCallback<NSEvent*(NSEvent*)>;
  // Moves mock time to `when`: `nested` inside a tracking loop, where only
  // the clock moves (the loop runs its own mode's work).
  using EventClock =
      base::RepeatingCallback<void(base::TimeTicks when, bool nested)>;

  static NSApplication* sharedApplication();

  // Every window that exists, in creation order.
  std::vector<NSWindow*> windows() const;
  // Visible windows, front to back.
  std::vector<NSWindow*> orderedWindows() const;
  NSWindow* keyWindow() const { return key_window_.get(); }
  NSWindow* mainWindow() const { return main_window_.get(); }
  NSWindow* windowWithWindowNumber(long number) const;
  // The frontmost visible window at `point` that takes the mouse.
  NSWindow* WindowAtScreenPoint(NSPoint point) const;

  bool isActive() const { return active_; }
  void activate();
  void deactivate();
  NSAppearance effectiveAppearance() const { return appearance_; }
  // Posts kNSApplicationEffectiveAppearanceChanged when the appearance
  // changes (the effectiveAppearance key-value observation).
  void setAppearance(NSAppearance appearance);

  // terminate: ends the application: runs the termination handler (the
  // running browser's quit) when one is set; counted either way.
  void terminate(NSObject* sender);
  int terminate_count() const { return terminate_count_; }
  // How often NSBeep sounded.
  int beep_count() const { return beep_count_; }
  void CountBeep() { ++beep_count_; }
  void SetTerminationHandler(base::RepeatingClosure handler) {
    termination_handler_ = std::move(handler);
  }

  // The Dock icon; a null image shows the bundle's own icon.
  const NSImage& applicationIconImage() const { return icon_image_; }
  void setApplicationIconImage(NSImage image) {
    icon_image_ = std::move(image);
  }

  // The menu bar's menu; null until one is set.
  NSMenu* mainMenu() const { return main_menu_.get(); }
  void setMainMenu(mac::Strong<NSMenu> menu) { main_menu_ = std::move(menu); }
  // The system's Services menu, the same menu for the application's life
  // (made on first use); the menu bar hangs it under one item at a time.
  NSMenu* servicesMenu();
  // The menus the system adds its own items to, held weakly: the window
  // list of the Windows menu, and the help search the Help menu shows
  // first (its item is put at the top when the menu becomes the Help
  // menu).
  NSMenu* windowsMenu() const;
  void setWindowsMenu(NSMenu* menu);
  NSMenu* helpMenu() const;
  void setHelpMenu(NSMenu* menu);
  static constexpr char16_t kHelpSearchTitle[] = u"Search";

  // The application as a menu item's target: hide:, hideOtherApplications:,
  // unhideAllApplications:, arrangeInFront: and terminate: (which also
  // terminates), each recorded.
  NSObject* applicationTarget();
  // The application's delegate, held weakly.
  NSObject* delegate() const;
  void setDelegate(NSObject* delegate);
  // The selectors the application target ran, oldest first.
  const std::vector<std::string>& SystemActionsForTesting() const {
    return system_actions_;
  }
  void RecordSystemAction(SEL action) {
    system_actions_.push_back(action.name());
  }

  // The handler returns the event to go on with, or null to swallow it. The
  // token removes the monitor; a monitor removed while events are handled
  // sees no further event.
  mac::Strong<NSObject> addLocalMonitorForEventsMatchingMask(
      NSEventMask mask,
      MonitorHandler handler);
  void removeMonitor(NSObject* token);
  size_t monitor_count() const { return monitors_.size(); }

  // Modal runs: runModalForWindow shows `window` and runs a nested loop
  // in the modal panel mode until stopModal (NSModalResponseStop),
  // stopModalWithCode or abortModal (NSModalResponseAbort) ends it. The
  // loop runs the UI tasks and the mode's timers on (mock) time and gives
  // queued events only to the modal window and its child windows; others'
  // events are dropped. The stand-in has no user: a run with no queued
  // event and no timer for kModalIdleLimit ends as aborted. Stopping ends
  // the innermost run.
  static constexpr base::TimeDelta kModalIdleLimit = base::Minutes(10);
  NSModalResponse runModalForWindow(NSWindow* window);
  void stopModal() { stopModalWithCode(NSModalResponseStop); }
  void stopModalWithCode(NSModalResponse code);
  void abortModal() { stopModalWithCode(NSModalResponseAbort); }
  NSWindow* modalWindow() const;

  // The event being handled.
  NSEvent* currentEvent() const { return current_event_.get(); }
  void postEvent(NSEvent* event, bool at_start);
  // Takes the first queued event of `mask` (waiting, under mock time, until
  // it is due or `until` passes, running the work of `mode` meanwhile);
  // null when none comes by `until`. Monitors see it first.
  mac::Strong<NSEvent> nextEventMatchingMask(NSEventMask mask,
                                             base::TimeTicks until,
                                             const std::string& mode,
                                             bool dequeue);
  // Dispatches the queued events in order, each at its time.
  void RunQueuedEvents();
  size_t queued_event_count() const { return queue_.size(); }
  // Runs the monitors, then routes the event.
  void DispatchEvent(NSEvent* event);
  void sendEvent(NSEvent* event);

  void SetEventClockForTesting(EventClock clock) { clock_ = std::move(clock); }
  // Forgets windows' key state, monitors, queued events and activation
  // (the event clock stays with whoever set it).
  void ResetForTesting();

  // Bookkeeping of the windows (called by NSWindow).
  void AddWindow(NSWindow* window);
  void RemoveWindow(NSWindow* window);
  void OrderFront(NSWindow* window);
  void OrderOut(NSWindow* window);
  void SetKeyWindow(NSWindow* window);
  void SetMainWindow(NSWindow* window);

 private:
  friend class base::NoDestructor<NSApplication>;
  class Monitor;
  struct ModalSession;
  // Runs the modal work that is due and schedules the next round.
  void PumpModal(int generation, bool idle_check);
  void ScheduleModalPump();
  bool IsForModalWindow(NSEvent* event) const;
  NSApplication();
  NSEvent* RunMonitors(NSEvent* event);
  // Gives an event without a window the window it is for: the key window
  // for keys, the window under the pointer for the mouse (the one that
  // took the down for drags and the button-up).
  void RouteEvent(NSEvent* event);
  void AdvanceClock(base::TimeTicks when, bool nested);

  std::vector<mac::Weak<NSWindow>> windows_;
  // Top-level visible windows, back to front (children follow their
  // parents).
  std::vector<mac::Weak<NSWindow>> order_;
  mac::Weak<NSWindow> key_window_;
  mac::Weak<NSWindow> main_window_;
  mac::Weak<NSWindow> key_before_deactivation_;
  mac::Weak<NSWindow> mouse_down_window_;
  bool active_ = true;
  NSAppearance appearance_;
  std::vector<mac::Strong<Monitor>> monitors_;
  mac::Strong<NSEvent> current_event_;
  std::deque<mac::Strong<NSEvent>> queue_;
  EventClock clock_;
  mac::Strong<NSMenu> main_menu_;
  mac::Strong<NSMenu> services_menu_;
  mac::Weak<NSMenu> windows_menu_;
  mac::Weak<NSMenu> help_menu_;
  mac::Strong<NSObject> application_target_;
  mac::Weak<NSObject> delegate_;
  std::vector<std::string> system_actions_;
  NSImage icon_image_;
  int terminate_count_ = 0;
  int beep_count_ = 0;
  std::vector<ModalSession*> modal_sessions_;
  int modal_generation_ = 0;
  base::RepeatingClosure termination_handler_;
};

#define NSApp (NSApplication::sharedApplication())

// The system beep; counted by NSApp, as no sound is played.
void NSBeep();

// Posted by NSApp after its effective appearance changed.
inline constexpr char kNSApplicationEffectiveAppearanceChanged[] =
    "NSApplicationEffectiveAppearanceChanged";

#endif  // MAC_APPKIT_NS_APPLICATION_H_

// The main thread's run loop: timers keep the modes they were added in, and
// the loop runs only the work of its current mode. At the top level the
// loop is in the default mode and its work runs as tasks of the UI sequence;
// a nested event-tracking loop (NSApplication's nextEventMatchingMask) runs
// the work of its own mode itself. Main-queue blocks are UI-sequence tasks.
#ifndef MAC_FOUNDATION_NS_RUN_LOOP_H_
#define MAC_FOUNDATION_NS_RUN_LOOP_H_

#include <set>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/location.h"
#include "base/memory/weak_ptr.h"
#include "base/no_destructor.h"
#include "base/time/time.h"
#include "mac/foundation/ns_object.h"

using NSTimeInterval = double;
using NSRunLoopMode = std::string;

extern const char NSDefaultRunLoopMode[];
extern const char NSEventTrackingRunLoopMode[];
extern const char NSModalPanelRunLoopMode[];
// Adding work for the common modes adds it for each of the three above.
extern const char NSRunLoopCommonModes[];

class NSTimer : public NSObject {
 public:
  using Block = base::RepeatingCallback<void(NSTimer*)>;

  // A timer not yet in a run loop.
  static mac::Strong<NSTimer> timerWithTimeInterval(NSTimeInterval interval,
                                                    bool repeats,
                                                    Block block);
  // A timer added to the current run loop in the default mode.
  static mac::Strong<NSTimer> scheduledTimerWithTimeInterval(
      NSTimeInterval interval,
      bool repeats,
      Block block);

  void invalidate();
  bool isValid() const { return valid_; }
  NSTimeInterval timeInterval() const { return interval_; }
  base::TimeTicks fireDate() const { return fire_date_; }
  const std::set<std::string>& modes() const { return modes_; }

 private:
  friend class NSRunLoop;
  NSTimer(NSTimeInterval interval, bool repeats, Block block);

  const NSTimeInterval interval_;
  const bool repeats_;
  Block block_;
  bool valid_ = true;
  base::TimeTicks fire_date_;
  std::set<std::string> modes_;
};

class NSRunLoop {
 public:
  // The main thread's loop.
  static NSRunLoop* currentRunLoop();
  static NSRunLoop* mainRunLoop() { return currentRunLoop(); }

  void addTimer(NSTimer* timer, const NSRunLoopMode& mode);
  // The mode of the innermost loop running: the default mode at the top.
  const std::string& currentMode() const { return modes_.back(); }

  // Runs, in fire-date order, the timers of `mode` that are due at `now`.
  void RunDueWork(const std::string& mode, base::TimeTicks now);
  // The next fire date of work of `mode`; TimeTicks::Max() when none.
  base::TimeTicks NextFireDate(const std::string& mode) const;

  // Enters and leaves a nested loop of `mode`.
  void PushMode(const std::string& mode) { modes_.push_back(mode); }
  // Back in the default mode, its timers that fell due meanwhile run soon.
  void PopMode();

  // Timers in the loop (valid ones), for tests.
  size_t timer_count() const;
  // Drops every timer: for tests that end with timers still running.
  void ResetForTesting();

 private:
  friend class base::NoDestructor<NSRunLoop>;
  friend class NSTimer;
  NSRunLoop();
  void Remove(NSTimer* timer);
  // Posts a UI-sequence task that runs the default mode's due work at
  // `when`.
  void PostPump(base::TimeTicks when);
  void Pump();

  std::vector<std::string> modes_;
  std::vector<mac::Strong<NSTimer>> timers_;
  base::WeakPtrFactory<NSRunLoop> weak_factory_{this};
};

namespace mac {

// dispatch_async to the main queue.
void DispatchAsyncMain(const base::Location& from_here,
                       base::OnceClosure block);
// dispatch_after on the main queue.
void DispatchAfterMain(const base::Location& from_here,
                       base::TimeDelta delay,
                       base::OnceClosure block);

// performSelector:withObject:afterDelay: sends `selector` to `target` (as a
// target-action with no sender) after `delay`, from a timer of the default
// mode: it waits while a tracking loop runs. The request retains its target
// until it runs or is cancelled.
void PerformAfterDelay(NSObject* target, SEL selector, NSTimeInterval delay);
// cancelPreviousPerformRequestsWithTarget:selector:object:
void CancelPreviousPerformRequests(NSObject* target, SEL selector);
// Requests of `target` still waiting.
int PendingPerformRequests(const NSObject* target);

}  // namespace mac

#endif  // MAC_FOUNDATION_NS_RUN_LOOP_H_

/*
 * Keeps timers in one process-wide loop and fires them by mode. Adding a timer for the default
 * mode posts a delayed task on the current sequence; the task comes back through Pump(), which
 * runs what is due if the loop is in the default mode, and a repeating timer posts its next task
 * as it fires. A nested loop calls RunDueWork() for its own mode, and PopMode() posts again for
 * what had to wait. Delayed selector requests are one-shot timers with a side list to find them by
 * target. Nothing here locks, so calls belong on one sequence.
 */
#include "mac/foundation/ns_run_loop.h"

#include <algorithm>
#include <cmath>

#include "base/functional/bind.h"
#include "base/no_destructor.h"
#include "base/task/sequenced_task_runner.h"

const char NSDefaultRunLoopMode[] = "kCFRunLoopDefaultMode";
const char NSEventTrackingRunLoopMode[] = "NSEventTrackingRunLoopMode";
const char NSModalPanelRunLoopMode[] = "NSModalPanelRunLoopMode";
const char NSRunLoopCommonModes[] = "kCFRunLoopCommonModes";

namespace {

// The timer is weak, so this list keeps nothing alive. The target is only compared; the strong
// reference to it is bound into the timer's block.
struct PerformRequest {
  mac::Weak<NSTimer> timer;
  const NSObject* target;
  SEL selector;
};

std::vector<PerformRequest>& PerformRequests() {
  static base::NoDestructor<std::vector<PerformRequest>> requests;
  // Every access first drops entries whose timer is gone. Callers can then use the weak timer
  // without a null check, as long as they release no timer while walking the list.
  std::erase_if(*requests,
                [](const PerformRequest& request) { return !request.timer; });
  return *requests;
}

base::TimeDelta Seconds(NSTimeInterval interval) {
  // A non-positive or non-finite interval fires as soon as possible, as a
  // 0.1 ms timer does.
  if (!std::isfinite(interval) || interval < 0.0001) {
    // The floor also keeps a repeating timer's fire date moving forward; with a step of zero,
    // RunDueWork() would never run out of due work. 0 becomes 100 microseconds, 0.5 becomes
    // 500000.
    interval = 0.0001;
  }
  return base::Microseconds(static_cast<int64_t>(interval * 1e6));
}

}  // namespace

NSTimer::NSTimer(NSTimeInterval interval, bool repeats, Block block)
    : interval_(interval), repeats_(repeats), block_(std::move(block)) {}

mac::Strong<NSTimer> NSTimer::timerWithTimeInterval(NSTimeInterval interval,
                                                    bool repeats,
                                                    Block block) {
  return mac::Strong<NSTimer>::Adopt(
      new NSTimer(interval, repeats, std::move(block)));
}

mac::Strong<NSTimer> NSTimer::scheduledTimerWithTimeInterval(
    NSTimeInterval interval,
    bool repeats,
    Block block) {
  mac::Strong<NSTimer> timer =
      timerWithTimeInterval(interval, repeats, std::move(block));
  NSRunLoop::currentRunLoop()->addTimer(timer.get(), NSDefaultRunLoopMode);
  return timer;
}

void NSTimer::invalidate() {
  if (!valid_) {
    return;
  }
  valid_ = false;
  // Frees what the block has bound, such as the target of a delayed selector. A block that is
  // running now is unaffected, because RunDueWork() runs its own copy.
  block_.Reset();
  // This comes last: the loop may hold the last reference, and then the timer is destroyed here.
  NSRunLoop::currentRunLoop()->Remove(this);
}

NSRunLoop::NSRunLoop() {
  // The bottom entry must stay for the life of the loop, since currentMode() reads the back of the
  // stack unchecked.
  modes_.push_back(NSDefaultRunLoopMode);
}

NSRunLoop* NSRunLoop::currentRunLoop() {
  static base::NoDestructor<NSRunLoop> loop;
  return loop.get();
}

void NSRunLoop::addTimer(NSTimer* timer, const NSRunLoopMode& mode) {
  if (!timer || !timer->valid_) {
    return;
  }
  // The common name is expanded on adding and never stored, so the other methods can match a mode
  // by plain lookup.
  if (mode == NSRunLoopCommonModes) {
    timer->modes_.insert({NSDefaultRunLoopMode, NSEventTrackingRunLoopMode,
                          NSModalPanelRunLoopMode});
  } else {
    timer->modes_.insert(mode);
  }
  // Adding a timer again only widens its modes. A 0.5 s timer added at 0 s and again for another
  // mode at 0.2 s still fires at 0.5 s, and is held once.
  if (std::find(timers_.begin(), timers_.end(), mac::Strong<NSTimer>(timer)) ==
      timers_.end()) {
    timer->fire_date_ = base::TimeTicks::Now() + Seconds(timer->interval_);
    timers_.push_back(mac::Strong<NSTimer>(timer));
  }
  if (timer->modes_.count(NSDefaultRunLoopMode)) {
    PostPump(timer->fire_date_);
  }
}

void NSRunLoop::Remove(NSTimer* timer) {
  std::erase_if(timers_, [timer](const mac::Strong<NSTimer>& held) {
    return held.get() == timer;
  });
}

base::TimeTicks NSRunLoop::NextFireDate(const std::string& mode) const {
  base::TimeTicks next = base::TimeTicks::Max();
  for (const auto& timer : timers_) {
    if (timer->valid_ && timer->modes_.count(mode)) {
      next = std::min(next, timer->fire_date_);
    }
  }
  return next;
}

void NSRunLoop::RunDueWork(const std::string& mode, base::TimeTicks now) {
  // Each round fires the earliest due timer; a timer that fires again within
  // the window (a short interval) fires again in a later round.
  while (true) {
    mac::Strong<NSTimer> due;
    for (const auto& timer : timers_) {
      if (timer->valid_ && timer->modes_.count(mode) &&
          timer->fire_date_ <= now &&
          (!due || timer->fire_date_ < due->fire_date_)) {
        due = timer;
      }
    }
    if (!due) {
      return;
    }
    const base::TimeTicks fired_at = due->fire_date_;
    if (due->repeats_) {
      // The next date counts from the planned date, not from `now`, so late runs do not drift.
      // With a 0.1 s interval first due at 0.1 s and `now` at 0.45 s, it fires for 0.1, 0.2, 0.3
      // and 0.4, then waits for 0.5.
      due->fire_date_ = fired_at + Seconds(due->interval_);
    }
    // The block may invalidate the timer or drop the last reference to its
    // owner; `due` keeps the timer alive for the call.
    NSTimer::Block block = due->block_;
    // A one-shot timer is already invalid when its block runs. invalidate() clears block_, so the
    // copy has to be taken before this.
    if (!due->repeats_) {
      due->invalidate();
    }
    if (block) {
      block.Run(due.get());
    }
    // Checked after the call, since the block may have invalidated the timer.
    if (due->valid_ && due->modes_.count(NSDefaultRunLoopMode)) {
      PostPump(due->fire_date_);
    }
  }
}

size_t NSRunLoop::timer_count() const {
  return static_cast<size_t>(std::count_if(
      timers_.begin(), timers_.end(),
      [](const mac::Strong<NSTimer>& timer) { return timer->valid_; }));
}

void NSRunLoop::ResetForTesting() {
  std::vector<mac::Strong<NSTimer>> timers;
  // Emptying the member first means that anything released by the resets below cannot change the
  // list being walked.
  timers.swap(timers_);
  for (auto& timer : timers) {
    timer->valid_ = false;
    timer->block_.Reset();
  }
  // Cancels the pump tasks already posted; later ones take a new weak pointer.
  weak_factory_.InvalidateWeakPtrs();
}

void NSRunLoop::PostPump(base::TimeTicks when) {
  // Without a task runner the timer stays in the list, and a direct RunDueWork() call can still
  // fire it.
  if (!base::SequencedTaskRunner::HasCurrentDefault()) {
    return;
  }
  const base::TimeDelta delay =
      std::max(base::TimeDelta(), when - base::TimeTicks::Now());
  // Invalidating a timer does not withdraw its task; the task then simply finds nothing due.
  base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
      FROM_HERE, base::BindOnce(&NSRunLoop::Pump, weak_factory_.GetWeakPtr()),
      delay);
}

void NSRunLoop::PopMode() {
  modes_.pop_back();
  if (currentMode() == NSDefaultRunLoopMode) {
    // Pump tasks that ran during the nested loop did nothing, so the earliest waiting timer needs
    // a new one.
    const base::TimeTicks next = NextFireDate(NSDefaultRunLoopMode);
    if (!next.is_max()) {
      PostPump(next);
    }
  }
}

void NSRunLoop::Pump() {
  if (currentMode() != NSDefaultRunLoopMode) {
    return;
  }
  RunDueWork(NSDefaultRunLoopMode, base::TimeTicks::Now());
}

namespace mac {

void DispatchAsyncMain(const base::Location& from_here,
                       base::OnceClosure block) {
  // Needs a current task runner, unlike PostPump(). The block never runs inside this call.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(from_here,
                                                           std::move(block));
}

void DispatchAfterMain(const base::Location& from_here,
                       base::TimeDelta delay,
                       base::OnceClosure block) {
  base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
      from_here, std::move(block), delay);
}

void PerformAfterDelay(NSObject* target, SEL selector, NSTimeInterval delay) {
  if (!target) {
    return;
  }
  mac::Strong<NSTimer> timer = NSTimer::scheduledTimerWithTimeInterval(
      delay, false,
      base::BindRepeating(
          [](const mac::Strong<NSObject>& held, SEL action, NSTimer*) {
            held->performAction(action, nullptr);
          },
          mac::Strong<NSObject>(target), selector));
  // The loop keeps the timer alive, so a weak reference is enough here.
  PerformRequests().push_back(
      {mac::Weak<NSTimer>(timer.get()), target, selector});
}

void CancelPreviousPerformRequests(NSObject* target, SEL selector) {
  // Strong references are gathered first, because invalidating can destroy a timer and release its
  // target, which could reenter the list during the walk.
  std::vector<mac::Strong<NSTimer>> cancelled;
  for (const PerformRequest& request : PerformRequests()) {
    if (request.target == target && request.selector == selector) {
      cancelled.push_back(request.timer.Lock());
    }
  }
  for (const auto& timer : cancelled) {
    timer->invalidate();
  }
}

int PendingPerformRequests(const NSObject* target) {
  int pending = 0;
  for (const PerformRequest& request : PerformRequests()) {
    // A one-shot timer is invalid before its block runs, so a request whose selector is running no
    // longer counts.
    if (request.target == target && request.timer->isValid()) {
      ++pending;
    }
  }
  return pending;
}

}  // namespace mac

// Timers run a task on the sequence that started them once a delay has
// passed: OneShotTimer once, RepeatingTimer every `delay` until stopped,
// RetainingOneShotTimer once but keeping its task for Reset(). A stopped or
// destroyed timer never runs its task. Start, Stop and Reset are called on
// the timer's sequence.
//
//   base::OneShotTimer save_timer_;
//   save_timer_.Start(FROM_HERE, base::Seconds(1), this, &Model::Save);
#ifndef BASE_TIMER_TIMER_H_
#define BASE_TIMER_TIMER_H_

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/location.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/task/sequenced_task_runner.h"
#include "base/time/time.h"

namespace base {

namespace internal {

class TimerBase {
 public:
  TimerBase(const TimerBase&) = delete;
  TimerBase& operator=(const TimerBase&) = delete;
  virtual ~TimerBase();

  bool IsRunning() const { return is_running_; }

  // Runs the task on `task_runner` instead of the starting sequence. Only
  // while the timer is not running.
  void SetTaskRunner(scoped_refptr<SequencedTaskRunner> task_runner);

  // Cancels the pending run. A OneShotTimer also drops its task.
  void Stop();

  const Location& posted_from() const { return posted_from_; }

 protected:
  TimerBase();

  // What Stop() does beyond cancelling.
  virtual void OnStop() = 0;
  // The scheduled task, bound to a weak pointer.
  virtual void OnScheduledTaskInvoked() = 0;

  scoped_refptr<SequencedTaskRunner> GetTaskRunner() const;
  // The task to schedule: calls OnScheduledTaskInvoked() unless cancelled.
  OnceClosure MakeScheduledTask();
  // Cancels the pending run, if any.
  void AbandonScheduledTask();

  SEQUENCE_CHECKER(sequence_checker_);
  Location posted_from_;
  bool is_running_ = false;
  scoped_refptr<SequencedTaskRunner> task_runner_;
  // Bound into the scheduled task; invalidated to cancel it.
  WeakPtrFactory<TimerBase> weak_factory_{this};
};

// A timer with a delay that Reset() restarts.
class DelayTimerBase : public TimerBase {
 public:
  ~DelayTimerBase() override;

  // Restarts the countdown of the current delay from now. Needs a task
  // (a OneShotTimer drops its task once it ran or stopped).
  virtual void Reset();

  TimeDelta GetCurrentDelay() const { return delay_; }
  // When the task will run; null when the delay was zero.
  TimeTicks desired_run_time() const { return desired_run_time_; }

 protected:
  DelayTimerBase();

  // Records what Start() got and schedules the task.
  void StartInternal(const Location& posted_from, TimeDelta delay);
  // Schedules the task `delay` from now, replacing a pending run.
  void ScheduleNewTask(TimeDelta delay);
  virtual void RunUserTask() = 0;
  virtual bool HasUserTask() const = 0;

  TimeDelta delay_;

 private:
  void OnScheduledTaskInvoked() override;

  TimeTicks desired_run_time_;
};

}  // namespace internal

class OneShotTimer : public internal::DelayTimerBase {
 public:
  OneShotTimer();
  ~OneShotTimer() override;

  // Runs `user_task` once `delay` has passed; restarting a running timer
  // replaces its task and delay.
  void Start(const Location& posted_from,
             TimeDelta delay,
             OnceClosure user_task);
  template <class Receiver>
  void Start(const Location& posted_from,
             TimeDelta delay,
             Receiver* receiver,
             void (Receiver::*method)()) {
    Start(posted_from, delay, BindOnce(method, Unretained(receiver)));
  }

  // Runs the task of the running timer now, synchronously.
  void FireNow();

 private:
  void OnStop() override;
  void RunUserTask() override;
  bool HasUserTask() const override { return !user_task_.is_null(); }

  OnceClosure user_task_;
};

namespace internal {

// A delay timer whose repeating task stays with it across runs and stops,
// so Reset() can run it again.
class RetainingTaskTimer : public DelayTimerBase {
 public:
  ~RetainingTaskTimer() override;

  // Runs `user_task` `delay` from now; restarting a running timer replaces
  // its task and delay.
  void Start(const Location& posted_from,
             TimeDelta delay,
             RepeatingClosure user_task);
  template <class Receiver>
  void Start(const Location& posted_from,
             TimeDelta delay,
             Receiver* receiver,
             void (Receiver::*method)()) {
    Start(posted_from, delay, BindRepeating(method, Unretained(receiver)));
  }

  const RepeatingClosure& user_task() const { return user_task_; }

 protected:
  RetainingTaskTimer();

 private:
  void OnStop() override {}
  bool HasUserTask() const override { return !user_task_.is_null(); }

  RepeatingClosure user_task_;
};

}  // namespace internal

// Runs its task every `delay`, the first time `delay` after Start().
class RepeatingTimer : public internal::RetainingTaskTimer {
 public:
  RepeatingTimer();
  ~RepeatingTimer() override;

 private:
  void RunUserTask() override;
};

// A one-shot timer that keeps its task after running or stopping, so
// Reset() can run it again.
class RetainingOneShotTimer : public internal::RetainingTaskTimer {
 public:
  RetainingOneShotTimer();
  ~RetainingOneShotTimer() override;

 private:
  void RunUserTask() override;
};

}  // namespace base

#endif  // BASE_TIMER_TIMER_H_

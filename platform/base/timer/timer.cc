#include "base/timer/timer.h"

#include <utility>

#include "base/logging.h"

namespace base {
namespace internal {

TimerBase::TimerBase() {
  // Bound by the first Start, Stop or Reset.
  DETACH_FROM_SEQUENCE(sequence_checker_);
}

TimerBase::~TimerBase() {
  AbandonScheduledTask();
}

void TimerBase::SetTaskRunner(scoped_refptr<SequencedTaskRunner> task_runner) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  CHECK(!is_running_) << "SetTaskRunner on a running timer";
  task_runner_ = std::move(task_runner);
}

void TimerBase::Stop() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  AbandonScheduledTask();
  is_running_ = false;
  OnStop();
  // A stopped timer may be restarted or destroyed on another sequence.
  DETACH_FROM_SEQUENCE(sequence_checker_);
}

scoped_refptr<SequencedTaskRunner> TimerBase::GetTaskRunner() const {
  return task_runner_ ? task_runner_ : SequencedTaskRunner::GetCurrentDefault();
}

OnceClosure TimerBase::MakeScheduledTask() {
  return BindOnce(&TimerBase::OnScheduledTaskInvoked,
                  weak_factory_.GetWeakPtr());
}

void TimerBase::AbandonScheduledTask() {
  weak_factory_.InvalidateWeakPtrs();
}

DelayTimerBase::DelayTimerBase() = default;
DelayTimerBase::~DelayTimerBase() = default;

void DelayTimerBase::Reset() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  CHECK(HasUserTask()) << "Reset of a timer without a task";
  ScheduleNewTask(delay_);
}

void DelayTimerBase::StartInternal(const Location& posted_from,
                                   TimeDelta delay) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  posted_from_ = posted_from;
  delay_ = delay;
  ScheduleNewTask(delay_);
}

void DelayTimerBase::ScheduleNewTask(TimeDelta delay) {
  AbandonScheduledTask();
  is_running_ = true;
  desired_run_time_ =
      delay.is_positive() ? TimeTicks::Now() + delay : TimeTicks();
  // The task holds only a weak pointer, so a stopped, restarted or
  // destroyed timer never runs it.
  GetTaskRunner()->PostDelayedTask(posted_from_, MakeScheduledTask(), delay);
}

void DelayTimerBase::OnScheduledTaskInvoked() {
  CHECK(is_running_);
  RunUserTask();
  // `this` may be gone now.
}

}  // namespace internal

OneShotTimer::OneShotTimer() = default;
OneShotTimer::~OneShotTimer() = default;

void OneShotTimer::Start(const Location& posted_from,
                         TimeDelta delay,
                         OnceClosure user_task) {
  CHECK(user_task);
  user_task_ = std::move(user_task);
  StartInternal(posted_from, delay);
}

void OneShotTimer::FireNow() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  CHECK(IsRunning()) << "FireNow of a timer that is not running";
  AbandonScheduledTask();
  RunUserTask();
}

void OneShotTimer::OnStop() {
  user_task_.Reset();
}

void OneShotTimer::RunUserTask() {
  // Taken out first: the task may destroy or restart the timer.
  OnceClosure task = std::move(user_task_);
  is_running_ = false;
  std::move(task).Run();
}

namespace internal {

RetainingTaskTimer::RetainingTaskTimer() = default;
RetainingTaskTimer::~RetainingTaskTimer() = default;

void RetainingTaskTimer::Start(const Location& posted_from,
                               TimeDelta delay,
                               RepeatingClosure user_task) {
  CHECK(user_task);
  user_task_ = std::move(user_task);
  StartInternal(posted_from, delay);
}

}  // namespace internal

RepeatingTimer::RepeatingTimer() = default;
RepeatingTimer::~RepeatingTimer() = default;

void RepeatingTimer::RunUserTask() {
  // A copy, since the task may destroy the timer; the next run is
  // scheduled first so that the task can stop it.
  const RepeatingClosure task = user_task();
  ScheduleNewTask(delay_);
  task.Run();
}

RetainingOneShotTimer::RetainingOneShotTimer() = default;
RetainingOneShotTimer::~RetainingOneShotTimer() = default;

void RetainingOneShotTimer::RunUserTask() {
  const RepeatingClosure task = user_task();
  is_running_ = false;
  task.Run();
}

}  // namespace base

/*
 * Runs main-thread and pool tasks alike on one owner thread, from a single queue ordered by run
 * time. The task runners at the end describe themselves in a Source and post through
 * TaskDriver::PostTask, which may be called from other threads; lock_ guards the queue. Run()
 * alternates between running due tasks and waiting in WaitForWork() for a post, a due time or the
 * timeout. Task closures run and are destroyed outside the lock, since they may post again and the
 * mutex is not recursive.
 */
#include "base/task/internal/task_driver.h"

#include <chrono>

#include "base/logging.h"
#include "base/task/outside_work.h"

namespace base::internal {

TaskDriver::TaskDriver() : owner_thread_(std::this_thread::get_id()) {}

TaskDriver::~TaskDriver() = default;

void TaskDriver::SetTimeAdvancer(TimeAdvancer* advancer) {
  // Locked because WaitForWork() reads the pointer under the same lock. The advancer is not owned
  // and must stay valid for as long as it is set.
  std::lock_guard<std::mutex> guard(lock_);
  advancer_ = advancer;
}

void TaskDriver::SetRunTimeout(TimeDelta timeout, TimeoutCallback on_timeout) {
  // The timeout fields have no lock; they are read in Run() on this same thread.
  CheckOwnerThread();
  run_timeout_ = timeout;
  on_timeout_ = std::move(on_timeout);
}

bool TaskDriver::PostTask(const Source& source,
                          scoped_refptr<TaskRunner> runner,
                          const Location& from_here,
                          OnceClosure task,
                          TimeDelta delay) {
  CHECK(task) << "Posting a null task from " << from_here.ToString();
  // A refused task is destroyed by the caller once this returns, outside
  // the lock, since its destructor may post again.
  std::lock_guard<std::mutex> guard(lock_);
  if (!accepting_) {
    return false;
  }
  TaskShutdownBehavior behavior = source.shutdown_behavior;
  if (IsPool(source.kind)) {
    // A delayed task must not hold up shutdown until it is due, so it is downgraded and may be
    // dropped. ShutdownPool() relies on this.
    if (delay.is_positive() &&
        behavior == TaskShutdownBehavior::BLOCK_SHUTDOWN) {
      behavior = TaskShutdownBehavior::SKIP_ON_SHUTDOWN;
    }
    // While the pool is shutting down, blocking tasks may still post further blocking tasks; once
    // it is shut down, no pool task is accepted.
    if (pool_state_ == PoolState::kShutDown ||
        (pool_state_ == PoolState::kShuttingDown &&
         behavior != TaskShutdownBehavior::BLOCK_SHUTDOWN)) {
      return false;
    }
  }
  const TimeTicks now = TimeTicks::Now();
  // A zero or negative delay means due at once.
  const TimeTicks run_time = delay.is_positive() ? now + delay : now;

  Task entry;
  entry.closure = std::move(task);
  entry.posted_from = from_here;
  entry.kind = source.kind;
  entry.shutdown_behavior = behavior;
  // Each parallel task gets a fresh token, so two tasks from the same runner do not count as one
  // sequence.
  entry.context.sequence_token = source.kind == SourceKind::kPoolParallel
                                     ? SequenceToken::Create()
                                     : source.token;
  entry.context.sequenced_task_runner = source.sequenced_task_runner;
  entry.context.single_thread_task_runner = source.single_thread_task_runner;
  entry.context.in_pool_task = IsPool(source.kind);
  // The reference keeps the runner alive while its task is queued.
  entry.runner = std::move(runner);
  // The sequence number breaks ties: two tasks due at the same tick run in the order they were
  // posted.
  queue_.emplace(Key(run_time, next_sequence_num_++), std::move(entry));
  wake_up_.notify_all();
  return true;
}

void TaskDriver::RunUntilIdle() {
  while (RunOneTask()) {
  }
}

bool TaskDriver::RunOneTask() {
  return RunOneTaskImpl(/*pool_only=*/false);
}

// Runs the first due task, or with `pool_only` the first due pool task, passing over main-thread
// ones. Returns false when none is due.
bool TaskDriver::RunOneTaskImpl(bool pool_only) {
  CheckOwnerThread();
  // Declared first so that the task and its runner go after the context is
  // restored and outside the lock.
  Task task;
  {
    std::lock_guard<std::mutex> guard(lock_);
    const TimeTicks now = TimeTicks::Now();
    auto it = queue_.begin();
    // The queue is sorted by time, so the search can stop at the first task that is not yet due.
    while (it != queue_.end() && it->first.first <= now && pool_only &&
           !IsPool(it->second.kind)) {
      ++it;
    }
    if (it == queue_.end() || it->first.first > now) {
      return false;
    }
    task = std::move(it->second);
    queue_.erase(it);
  }
  // A cancelled task still counts as progress: returning true makes the caller's loop go on to the
  // next one.
  if (task.closure.IsCancelled()) {
    return true;
  }
  ScopedTaskContext scoped_context(task.context);
  std::move(task.closure).Run();
  return true;
}

// Moves cancelled tasks to `dropped` for the caller to destroy. Callers declare `dropped` before
// their lock guard, so that it is destroyed after the lock is released. lock_ must be held.
void TaskDriver::TakeCancelledLocked(std::vector<Task>* dropped) {
  for (auto it = queue_.begin(); it != queue_.end();) {
    if (it->second.closure.IsCancelled()) {
      dropped->push_back(std::move(it->second));
      it = queue_.erase(it);
    } else {
      ++it;
    }
  }
}

// The first match is the earliest, as the queue is sorted by time. Cancelled tasks are skipped but
// left in place; with no match the result is TimeTicks::Max().
TimeTicks TaskDriver::NextRunTimeLocked(bool main_thread_only) const {
  for (const auto& [key, task] : queue_) {
    if (main_thread_only && IsPool(task.kind)) {
      continue;
    }
    if (!task.closure.IsCancelled()) {
      return key.first;
    }
  }
  return TimeTicks::Max();
}

TimeTicks TaskDriver::NextRunTime() {
  std::vector<Task> dropped;
  std::lock_guard<std::mutex> guard(lock_);
  TakeCancelledLocked(&dropped);
  return NextRunTimeLocked(/*main_thread_only=*/false);
}

TimeTicks TaskDriver::NextMainThreadRunTime() {
  std::lock_guard<std::mutex> guard(lock_);
  return NextRunTimeLocked(/*main_thread_only=*/true);
}

// Delayed tasks count too, even if they are not due yet.
size_t TaskDriver::GetPendingMainThreadTaskCount() {
  std::lock_guard<std::mutex> guard(lock_);
  size_t count = 0;
  for (const auto& [key, task] : queue_) {
    if (!IsPool(task.kind) && !task.closure.IsCancelled()) {
      ++count;
    }
  }
  return count;
}

bool TaskDriver::HasPendingTasks() {
  return !NextRunTime().is_max();
}

// Drops the pool tasks that do not block shutdown, runs those that do, then closes the pool. A
// second call, or one made from a task run in here, returns at once.
void TaskDriver::ShutdownPool() {
  CheckOwnerThread();
  {
    std::vector<Task> dropped;
    std::lock_guard<std::mutex> guard(lock_);
    if (pool_state_ != PoolState::kRunning) {
      return;
    }
    pool_state_ = PoolState::kShuttingDown;
    for (auto it = queue_.begin(); it != queue_.end();) {
      if (IsPool(it->second.kind) && it->second.shutdown_behavior !=
                                         TaskShutdownBehavior::BLOCK_SHUTDOWN) {
        dropped.push_back(std::move(it->second));
        it = queue_.erase(it);
      } else {
        ++it;
      }
    }
  }
  // What is left of the pool blocks shutdown and is due now.
  while (RunOneTaskImpl(/*pool_only=*/true)) {
  }
  DropPoolTasks();
}

void TaskDriver::DropPoolTasks() {
  std::vector<Task> dropped;
  std::lock_guard<std::mutex> guard(lock_);
  // Set under the same lock as the sweep, so no pool task can slip in after it.
  pool_state_ = PoolState::kShutDown;
  for (auto it = queue_.begin(); it != queue_.end();) {
    if (IsPool(it->second.kind)) {
      dropped.push_back(std::move(it->second));
      it = queue_.erase(it);
    } else {
      ++it;
    }
  }
}

// Runs pool tasks until none is due. Delayed ones stay queued, and so do main-thread tasks.
void TaskDriver::FlushPoolTasks() {
  while (RunOneTaskImpl(/*pool_only=*/true)) {
  }
}

void TaskDriver::Shutdown() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    // Refuses new posts before the queue is emptied, so a destructor that posts below gets false.
    accepting_ = false;
  }
  while (true) {
    Queue dropped;
    {
      std::lock_guard<std::mutex> guard(lock_);
      // Swapping empties the queue under the lock; the tasks are then destroyed at the end of the
      // pass, with the lock released.
      dropped.swap(queue_);
    }
    if (dropped.empty()) {
      break;
    }
  }
}

void TaskDriver::Run(RunLoop* run_loop) {
  CheckOwnerThread();
  // Measured on the real clock, since TimeTicks::Now() may be overridden and a jump in it must not
  // use up the timeout. A null deadline means no limit.
  const TimeTicks deadline =
      run_timeout_.is_positive()
          ? subtle::TimeTicksNowIgnoringOverride() + run_timeout_
          : TimeTicks();
  auto timed_out = [&] {
    return !deadline.is_null() &&
           subtle::TimeTicksNowIgnoringOverride() >= deadline;
  };
  while (!ShouldQuit(run_loop)) {
    if (RunOneTask()) {
      // Checked after each task too, or tasks that keep posting more would never let the timeout
      // take effect.
      if (timed_out()) {
        break;
      }
      continue;
    }
    if (ShouldQuitWhenIdle(run_loop)) {
      return;
    }
    if (!WaitForWork(deadline)) {
      break;
    }
  }
  // A quit requested by the last task wins over the timeout, so the callback runs only if the loop
  // was still meant to go on.
  if (!ShouldQuit(run_loop) && on_timeout_) {
    on_timeout_.Run(RunLocation(run_loop));
  }
}

// Waits until there may be something to run. True only means that the caller should look again, so
// a spurious wake-up does no harm; false means that the deadline has passed.
bool TaskDriver::WaitForWork(TimeTicks deadline) {
  std::vector<Task> dropped;
  std::unique_lock<std::mutex> lock(lock_);
  TakeCancelledLocked(&dropped);
  const TimeTicks now = TimeTicks::Now();
  const TimeTicks next = NextRunTimeLocked(/*main_thread_only=*/false);
  if (next <= now) {
    return true;
  }
  // With nothing due, an advancer jumps straight to the next run time instead of sleeping, unless
  // there is outside work. It is called with lock_ held, so it must not call back into methods
  // that take the lock.
  if (advancer_ && !next.is_max() && !HasOutsideWork()) {
    advancer_->AdvanceTo(next);
    return true;
  }
  TimeDelta wait = next.is_max() ? TimeDelta::Max() : next - now;
  if (!deadline.is_null()) {
    const TimeTicks real_now = subtle::TimeTicksNowIgnoringOverride();
    if (real_now >= deadline) {
      return false;
    }
    // The nearer limit wins: with a task due in 50 ms and the deadline 20 ms away, it sleeps at
    // most 20 ms.
    wait = std::min(wait, deadline - real_now);
  }
  if (wait.is_max()) {
    // No task and no deadline, so only a notification such as the one in PostTask() ends this
    // wait.
    wake_up_.wait(lock);
  } else {
    wake_up_.wait_for(lock, std::chrono::microseconds(wait.InMicroseconds()));
  }
  return true;
}

void TaskDriver::CheckOwnerThread() const {
  CHECK(std::this_thread::get_id() == owner_thread_)
      << "Tasks of this thread run only on it";
}

DriverSingleThreadTaskRunner::DriverSingleThreadTaskRunner(
    scoped_refptr<TaskDriver> driver)
    : driver_(std::move(driver)) {
  // The token below is taken from the current thread; within a pool task it would be that task's
  // token and not the main thread's.
  CHECK(!IsRunningPoolTask());
  source_.kind = TaskDriver::SourceKind::kMainThread;
  source_.token = SequenceToken::GetForCurrentThread();
  source_.sequenced_task_runner = this;
  source_.single_thread_task_runner = this;
}

DriverSingleThreadTaskRunner::~DriverSingleThreadTaskRunner() = default;

bool DriverSingleThreadTaskRunner::PostDelayedTask(const Location& from_here,
                                                   OnceClosure task,
                                                   TimeDelta delay) {
  return driver_->PostTask(source_, scoped_refptr<TaskRunner>(this), from_here,
                           std::move(task), delay);
}

bool DriverSingleThreadTaskRunner::RunsTasksInCurrentSequence() const {
  return SequenceToken::GetForCurrentThread() == source_.token;
}

DriverSequencedTaskRunner::DriverSequencedTaskRunner(
    scoped_refptr<TaskDriver> driver,
    const TaskTraits& traits)
    : driver_(std::move(driver)) {
  source_.kind = TaskDriver::SourceKind::kPoolSequence;
  // One token for the runner's whole life, so all its tasks belong to the same sequence.
  source_.token = SequenceToken::Create();
  source_.shutdown_behavior = traits.shutdown_behavior();
  source_.sequenced_task_runner = this;
}

DriverSequencedTaskRunner::~DriverSequencedTaskRunner() = default;

bool DriverSequencedTaskRunner::PostDelayedTask(const Location& from_here,
                                                OnceClosure task,
                                                TimeDelta delay) {
  return driver_->PostTask(source_, scoped_refptr<TaskRunner>(this), from_here,
                           std::move(task), delay);
}

bool DriverSequencedTaskRunner::RunsTasksInCurrentSequence() const {
  return SequenceToken::GetForCurrentThread() == source_.token;
}

DriverParallelTaskRunner::DriverParallelTaskRunner(
    scoped_refptr<TaskDriver> driver,
    const TaskTraits& traits)
    : driver_(std::move(driver)) {
  // The token and the sequenced runner stay unset: these tasks form no sequence, and PostTask()
  // makes a token for each.
  source_.kind = TaskDriver::SourceKind::kPoolParallel;
  source_.shutdown_behavior = traits.shutdown_behavior();
}

DriverParallelTaskRunner::~DriverParallelTaskRunner() = default;

bool DriverParallelTaskRunner::PostDelayedTask(const Location& from_here,
                                               OnceClosure task,
                                               TimeDelta delay) {
  return driver_->PostTask(source_, scoped_refptr<TaskRunner>(this), from_here,
                           std::move(task), delay);
}

}  // namespace base::internal

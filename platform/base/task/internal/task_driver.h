// TaskDriver runs the tasks of one or more sequences on the thread that owns
// it, one at a time, in order of run time and then of posting. The
// SingleThreadTaskExecutor uses it for the main thread's tasks; the test
// TaskEnvironment uses one driver for the main thread and every thread-pool
// sequence, which makes the pool deterministic.
#ifndef BASE_TASK_INTERNAL_TASK_DRIVER_H_
#define BASE_TASK_INTERNAL_TASK_DRIVER_H_

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "base/functional/callback.h"
#include "base/location.h"
#include "base/memory/ref_counted.h"
#include "base/run_loop.h"
#include "base/sequence_token.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/single_thread_task_runner.h"
#include "base/task/task_traits.h"
#include "base/time/time.h"

namespace base::internal {

class TaskDriver : public RefCountedThreadSafe<TaskDriver>,
                   public RunLoop::Delegate {
 public:
  enum class SourceKind { kMainThread, kPoolSequence, kPoolParallel };

  // Where a task comes from. Lives in the runner that posts it.
  struct Source {
    SourceKind kind = SourceKind::kMainThread;
    // Invalid for kPoolParallel: each of its tasks gets a sequence of its own.
    SequenceToken token;
    TaskShutdownBehavior shutdown_behavior =
        TaskShutdownBehavior::BLOCK_SHUTDOWN;
    SequencedTaskRunner* sequenced_task_runner = nullptr;
    SingleThreadTaskRunner* single_thread_task_runner = nullptr;
  };

  // Moves mock time forward when a RunLoop would otherwise wait for a
  // delayed task. Without one, the driver waits on the real clock.
  class TimeAdvancer {
   public:
    virtual ~TimeAdvancer() = default;
    virtual void AdvanceTo(TimeTicks time) = 0;
  };

  // Called when a RunLoop::Run() lasted longer than the run timeout; the
  // loop then returns.
  using TimeoutCallback = RepeatingCallback<void(const Location& run_from)>;

  // The calling thread owns the driver and runs its tasks.
  TaskDriver();

  void SetTimeAdvancer(TimeAdvancer* advancer);
  void SetRunTimeout(TimeDelta timeout, TimeoutCallback on_timeout);

  // Queues a task; false when it is refused (shut down). `runner` is kept
  // alive until the task has run or is dropped. Any thread.
  bool PostTask(const Source& source,
                scoped_refptr<TaskRunner> runner,
                const Location& from_here,
                OnceClosure task,
                TimeDelta delay);

  // Runs every task that is ready now, and the tasks they make ready.
  void RunUntilIdle();
  // Runs one ready task; false when there is none.
  bool RunOneTask();

  // The earliest run time of a pending task that is not cancelled
  // (TimeTicks::Max() when none), for all tasks or those of the main thread.
  TimeTicks NextRunTime();
  TimeTicks NextMainThreadRunTime();
  size_t GetPendingMainThreadTaskCount();
  bool HasPendingTasks();

  // Thread-pool shutdown: refuses new pool tasks except BLOCK_SHUTDOWN ones,
  // drops the pool tasks that do not block shutdown, runs those that do
  // (and those they post) and then refuses every pool task.
  void ShutdownPool();
  // Drops every pool task and refuses new ones.
  void DropPoolTasks();
  // Runs pool tasks that are ready until none is.
  void FlushPoolTasks();

  // Refuses new tasks and destroys every pending one (their bound arguments
  // with them), outside the lock, until none is left.
  void Shutdown();

  // RunLoop::Delegate:
  void Run(RunLoop* run_loop) override;

 private:
  friend class RefCountedThreadSafe<TaskDriver>;

  enum class PoolState { kRunning, kShuttingDown, kShutDown };

  struct Task {
    OnceClosure closure;
    Location posted_from;
    SourceKind kind = SourceKind::kMainThread;
    TaskShutdownBehavior shutdown_behavior =
        TaskShutdownBehavior::BLOCK_SHUTDOWN;
    TaskContext context;
    scoped_refptr<TaskRunner> runner;
  };
  using Key = std::pair<TimeTicks, uint64_t>;
  using Queue = std::map<Key, Task>;

  ~TaskDriver() override;

  static bool IsPool(SourceKind kind) {
    return kind != SourceKind::kMainThread;
  }

  // Runs one ready task, of the pool only when `pool_only`.
  bool RunOneTaskImpl(bool pool_only);
  // Moves cancelled tasks out of the queue into `dropped`. Lock held.
  void TakeCancelledLocked(std::vector<Task>* dropped);
  TimeTicks NextRunTimeLocked(bool main_thread_only) const;
  // Waits for a post, for the next delayed task (advancing mock time to it)
  // or until `deadline` (real time, null: none). False on timeout.
  bool WaitForWork(TimeTicks deadline);
  void CheckOwnerThread() const;

  const std::thread::id owner_thread_;

  std::mutex lock_;
  std::condition_variable wake_up_;
  Queue queue_;
  uint64_t next_sequence_num_ = 0;
  bool accepting_ = true;
  PoolState pool_state_ = PoolState::kRunning;

  TimeAdvancer* advancer_ = nullptr;
  TimeDelta run_timeout_;
  TimeoutCallback on_timeout_;
};

// The runners of a driver's sources.
class DriverSingleThreadTaskRunner : public SingleThreadTaskRunner {
 public:
  // Runs on the thread that creates it, sharing that thread's sequence.
  explicit DriverSingleThreadTaskRunner(scoped_refptr<TaskDriver> driver);

  bool PostDelayedTask(const Location& from_here,
                       OnceClosure task,
                       TimeDelta delay) override;
  bool RunsTasksInCurrentSequence() const override;

 private:
  ~DriverSingleThreadTaskRunner() override;

  const scoped_refptr<TaskDriver> driver_;
  TaskDriver::Source source_;
};

class DriverSequencedTaskRunner : public SequencedTaskRunner {
 public:
  DriverSequencedTaskRunner(scoped_refptr<TaskDriver> driver,
                            const TaskTraits& traits);

  bool PostDelayedTask(const Location& from_here,
                       OnceClosure task,
                       TimeDelta delay) override;
  bool RunsTasksInCurrentSequence() const override;

 private:
  ~DriverSequencedTaskRunner() override;

  const scoped_refptr<TaskDriver> driver_;
  TaskDriver::Source source_;
};

class DriverParallelTaskRunner : public TaskRunner {
 public:
  DriverParallelTaskRunner(scoped_refptr<TaskDriver> driver,
                           const TaskTraits& traits);

  bool PostDelayedTask(const Location& from_here,
                       OnceClosure task,
                       TimeDelta delay) override;

 private:
  ~DriverParallelTaskRunner() override;

  const scoped_refptr<TaskDriver> driver_;
  TaskDriver::Source source_;
};

}  // namespace base::internal

#endif  // BASE_TASK_INTERNAL_TASK_DRIVER_H_

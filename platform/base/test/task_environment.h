// TaskEnvironment: the task machinery of a test. It gives the test's thread
// a main-thread task runner (RunLoop works on it) and, unless it is a
// SingleThreadTaskEnvironment, a thread pool for base::ThreadPool.
//
// The pool is deterministic: its tasks run on the test's thread, one at a
// time, interleaved with the main thread's tasks in order of run time and
// then of posting. Each pool sequence keeps its order and
// RunsTasksInCurrentSequence() holds only inside its own tasks.
//
// TimeSource::MOCK_TIME replaces Time::Now() and TimeTicks::Now() by a
// clock that moves only when the test says so (FastForwardBy,
// AdvanceClock), or when RunLoop::Run() has nothing to do but wait for a
// delayed task. With SYSTEM_TIME (the default) delayed tasks wait on the
// real clock. A RunLoop::Run() that lasts longer than a minute of real time
// (see ScopedRunLoopTimeout) fails the test and returns.
//
// Destroying the environment drops every pending task (destroying what it
// is bound to) and restores the clocks.
#ifndef BASE_TEST_TASK_ENVIRONMENT_H_
#define BASE_TEST_TASK_ENVIRONMENT_H_

#include <cstddef>
#include <memory>
#include <type_traits>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/run_loop.h"
#include "base/task/single_thread_task_runner.h"
#include "base/time/time.h"

namespace base {

namespace internal {
class TaskDriver;
}
namespace subtle {
class ScopedTimeClockOverrides;
}

namespace test {

class ScopedRunLoopTimeout;

class TaskEnvironment {
 public:
  enum class TimeSource { DEFAULT, SYSTEM_TIME, MOCK_TIME };
  // Every type behaves alike here.
  enum class MainThreadType { DEFAULT, UI, IO };

  template <typename T>
  static constexpr bool IsTrait =
      std::is_same_v<T, TimeSource> || std::is_same_v<T, MainThreadType>;

  // Any of a TimeSource and a MainThreadType.
  template <typename... Traits>
  requires(IsTrait<Traits>&&...) explicit TaskEnvironment(Traits... traits)
      : TaskEnvironment(/*with_thread_pool=*/true, MakeOptions(traits...)) {}

  TaskEnvironment(const TaskEnvironment&) = delete;
  TaskEnvironment& operator=(const TaskEnvironment&) = delete;
  virtual ~TaskEnvironment();

  scoped_refptr<SingleThreadTaskRunner> GetMainThreadTaskRunner();

  // Runs main-thread and pool tasks until none is ready at the current
  // time. Does not move mock time.
  void RunUntilIdle();

  // Mock time only. Moves the clock forward by `delta`, running every task
  // that falls due on the way, each at its time (tasks they post within the
  // window run too); ends with the clock at now + `delta`.
  void FastForwardBy(TimeDelta delta);
  // Mock time only. Runs tasks and moves the clock to each next delayed
  // task until no task is left (never returns while a repeating timer
  // runs).
  void FastForwardUntilNoTasksRemain();
  // Mock time only. Moves the clock without running anything.
  void AdvanceClock(TimeDelta delta);

  // Main-thread tasks pending (cancelled ones excluded).
  size_t GetPendingMainThreadTaskCount() const;
  // Time until the next main-thread task is due: zero when one is ready,
  // TimeDelta::Max() when none is pending.
  TimeDelta NextMainThreadPendingTaskDelay() const;
  // True when main-thread tasks are pending but none is ready.
  bool NextTaskIsDelayed() const;
  // True when no main-thread task is ready.
  bool MainThreadIsIdle() const;

  TimeTicks NowTicks() const;

  // A closure that ends the current or next RunUntilQuit().
  RepeatingClosure QuitClosure();
  void RunUntilQuit();

 protected:
  struct Options {
    TimeSource time_source = TimeSource::DEFAULT;
  };

  template <typename... Traits>
  static Options MakeOptions(Traits... traits) {
    Options options;
    (ApplyTrait(options, traits), ...);
    return options;
  }
  static void ApplyTrait(Options& options, TimeSource time_source) {
    options.time_source = time_source;
  }
  static void ApplyTrait(Options&, MainThreadType) {}

  TaskEnvironment(bool with_thread_pool, const Options& options);

 private:
  friend class ScopedRunLoopTimeout;
  class MockClock;

  // The environment of this thread, or null.
  static TaskEnvironment* GetCurrent();
  // Returns the previous timeout.
  TimeDelta SetRunLoopTimeout(TimeDelta timeout);

  bool UsesMockTime() const;
  void CheckMockTime() const;

  const TimeSource time_source_;
  const bool with_thread_pool_;
  std::unique_ptr<MockClock> mock_clock_;
  std::unique_ptr<subtle::ScopedTimeClockOverrides> clock_overrides_;
  scoped_refptr<base::internal::TaskDriver> driver_;
  scoped_refptr<SingleThreadTaskRunner> main_task_runner_;
  std::unique_ptr<SingleThreadTaskRunner::CurrentDefaultHandle>
      current_default_handle_;
  std::unique_ptr<RunLoop> run_until_quit_loop_;
  TimeDelta run_loop_timeout_;
};

// A TaskEnvironment without a thread pool.
class SingleThreadTaskEnvironment : public TaskEnvironment {
 public:
  template <typename... Traits>
  requires(IsTrait<Traits>&&...) explicit SingleThreadTaskEnvironment(
      Traits... traits)
      : TaskEnvironment(/*with_thread_pool=*/false, MakeOptions(traits...)) {}
};

}  // namespace test
}  // namespace base

#endif  // BASE_TEST_TASK_ENVIRONMENT_H_

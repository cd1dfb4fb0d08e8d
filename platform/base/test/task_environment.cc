/*
 * Gives a test's thread a TaskDriver that runs main-thread tasks and, if wanted, thread-pool
 * tasks, on the real or a mock clock. The constructor makes the driver the RunLoop delegate and
 * puts it behind the main task runner and a TestThreadPool; the destructor shuts it down before
 * taking these apart. With mock time, Time::Now() and TimeTicks::Now() read globals that MockClock
 * sets, and the FastForward methods alternate between running ready tasks and moving that clock to
 * the next run time. The globals are process-wide, so two mock environments at once would share
 * one time.
 */
#include "base/test/task_environment.h"

#include <atomic>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/sequence_token.h"
#include "base/task/internal/task_driver.h"
#include "base/task/thread_pool/thread_pool_instance.h"
#include "gtest/gtest.h"

namespace base::test {
namespace {

// A RunLoop::Run() lasting longer than this (real time) fails the test.
constexpr TimeDelta kDefaultRunLoopTimeout = Seconds(60);

// Per thread, so GetCurrent() finds the environment only on the thread that made it.
thread_local TaskEnvironment* t_current_environment = nullptr;

// The mock clock, read by the Now() overrides from any thread. Time moves
// with the ticks from where both stood when the environment was made.
std::atomic<int64_t> g_mock_ticks{0};
// Both origins are set by the MockClock constructor before the overrides are installed; afterwards
// just g_mock_ticks moves.
Time g_mock_time_origin;
TimeTicks g_mock_ticks_origin;

TimeTicks MockTicksNow() {
  return TimeTicks::FromInternalValue(g_mock_ticks.load());
}

// Both clocks advance by the same amount: with origins of 12:00:00 and 500 s, ticks at 530 s give
// 12:00:30.
Time MockTimeNow() {
  return g_mock_time_origin + (MockTicksNow() - g_mock_ticks_origin);
}

// The thread pool of an environment: its tasks go to the environment's
// driver and run on the main thread.
class TestThreadPool : public ThreadPoolInstance {
 public:
  explicit TestThreadPool(scoped_refptr<internal::TaskDriver> driver)
      : driver_(std::move(driver)) {}

  // The pool runs on the main thread, so there are no workers to start.
  void Start(const InitParams&) override {}
  void Shutdown() override { driver_->ShutdownPool(); }
  void FlushForTesting() override { driver_->FlushPoolTasks(); }
  void JoinForTesting() override { driver_->DropPoolTasks(); }

 private:
  bool PostDelayedTask(const Location& from_here,
                       const TaskTraits& traits,
                       OnceClosure task,
                       TimeDelta delay) override {
    return CreateTaskRunner(traits)->PostDelayedTask(from_here, std::move(task),
                                                     delay);
  }
  scoped_refptr<TaskRunner> CreateTaskRunner(
      const TaskTraits& traits) override {
    return MakeRefCounted<internal::DriverParallelTaskRunner>(driver_, traits);
  }
  scoped_refptr<SequencedTaskRunner> CreateSequencedTaskRunner(
      const TaskTraits& traits) override {
    return MakeRefCounted<internal::DriverSequencedTaskRunner>(driver_, traits);
  }

  const scoped_refptr<internal::TaskDriver> driver_;
};

void OnRunLoopTimeout(TimeDelta timeout, const Location& run_from) {
  // ADD_FAILURE is not fatal, so the test body goes on once Run() has returned.
  ADD_FAILURE() << "RunLoop::Run() timed out after " << timeout
                << "; Run() was called from " << run_from.ToString();
}

}  // namespace

class TaskEnvironment::MockClock : public internal::TaskDriver::TimeAdvancer {
 public:
  MockClock() {
    g_mock_time_origin = subtle::TimeNowIgnoringOverride();
    g_mock_ticks_origin = subtle::TimeTicksNowIgnoringOverride();
    g_mock_ticks.store(g_mock_ticks_origin.ToInternalValue());
  }

  void AdvanceTo(TimeTicks time) override {
    // Earlier times are ignored, so the clock does not run backwards when the next task is already
    // overdue.
    if (time > MockTicksNow()) {
      g_mock_ticks.store(time.ToInternalValue());
    }
  }
};

TaskEnvironment::TaskEnvironment(bool with_thread_pool, const Options& options)
    : time_source_(options.time_source), with_thread_pool_(with_thread_pool) {
  CHECK(!internal::IsRunningPoolTask());
  if (UsesMockTime()) {
    // The MockClock must come first: it fills in the origins and ticks that the two override
    // functions read once they are installed.
    mock_clock_ = std::make_unique<MockClock>();
    clock_overrides_ = std::make_unique<subtle::ScopedTimeClockOverrides>(
        &MockTimeNow, &MockTicksNow);
  }
  driver_ = MakeRefCounted<internal::TaskDriver>();
  driver_->SetTimeAdvancer(mock_clock_.get());
  SetRunLoopTimeout(kDefaultRunLoopTimeout);
  main_task_runner_ =
      MakeRefCounted<internal::DriverSingleThreadTaskRunner>(driver_);
  RunLoop::RegisterDelegateForCurrentThread(driver_.get());
  current_default_handle_ =
      std::make_unique<SingleThreadTaskRunner::CurrentDefaultHandle>(
          main_task_runner_);
  if (with_thread_pool_) {
    CHECK(!ThreadPoolInstance::Get())
        << "A TaskEnvironment brings its own thread pool; there is one "
           "already";
    ThreadPoolInstance::Set(std::make_unique<TestThreadPool>(driver_));
  }
  t_current_environment = this;
}

TaskEnvironment::~TaskEnvironment() {
  // From here on GetCurrent() returns null, so a ScopedRunLoopTimeout that outlives the
  // environment fails its check.
  t_current_environment = nullptr;
  run_until_quit_loop_.reset();
  // Pending tasks go first, while what they are bound to can still find the
  // task runners and the clock.
  driver_->Shutdown();
  if (with_thread_pool_) {
    ThreadPoolInstance::Set(nullptr);
  }
  current_default_handle_.reset();
  RunLoop::UnregisterDelegateForCurrentThread(driver_.get());
  // The driver is reference counted and may outlive this object through a task runner held
  // elsewhere, so it must not keep a pointer to the MockClock that is destroyed here.
  driver_->SetTimeAdvancer(nullptr);
  clock_overrides_.reset();
}

scoped_refptr<SingleThreadTaskRunner>
TaskEnvironment::GetMainThreadTaskRunner() {
  return main_task_runner_;
}

void TaskEnvironment::RunUntilIdle() {
  CHECK(!internal::IsRunningPoolTask());
  driver_->RunUntilIdle();
}

void TaskEnvironment::FastForwardBy(TimeDelta delta) {
  CheckMockTime();
  CHECK(!delta.is_negative()) << "Time only moves forward";
  const TimeTicks end = NowTicks() + delta;
  // With now at 0 s, a delta of 10 s and tasks due at 4 s and 12 s, the clock goes to 4 s and the
  // next pass runs the first task; 12 s then lies past the end, so the loop stops and the clock is
  // set to 10 s. A task due at exactly 10 s still runs, as only a later one breaks the loop.
  while (true) {
    driver_->RunUntilIdle();
    const TimeTicks next = driver_->NextRunTime();
    if (next > end) {
      break;
    }
    mock_clock_->AdvanceTo(next);
  }
  mock_clock_->AdvanceTo(end);
}

void TaskEnvironment::FastForwardUntilNoTasksRemain() {
  CheckMockTime();
  while (true) {
    driver_->RunUntilIdle();
    const TimeTicks next = driver_->NextRunTime();
    // The maximum time stands for no pending task, and must end the loop before AdvanceTo() would
    // move the clock there.
    if (next.is_max()) {
      break;
    }
    mock_clock_->AdvanceTo(next);
  }
}

void TaskEnvironment::AdvanceClock(TimeDelta delta) {
  CheckMockTime();
  CHECK(!delta.is_negative()) << "Time only moves forward";
  mock_clock_->AdvanceTo(NowTicks() + delta);
}

size_t TaskEnvironment::GetPendingMainThreadTaskCount() const {
  return driver_->GetPendingMainThreadTaskCount();
}

TimeDelta TaskEnvironment::NextMainThreadPendingTaskDelay() const {
  const TimeTicks next = driver_->NextMainThreadRunTime();
  if (next.is_max()) {
    return TimeDelta::Max();
  }
  // An overdue task gives a negative difference; one due 3 s ago counts as zero.
  return std::max(next - NowTicks(), TimeDelta());
}

bool TaskEnvironment::NextTaskIsDelayed() const {
  const TimeDelta delay = NextMainThreadPendingTaskDelay();
  return delay.is_positive() && !delay.is_max();
}

bool TaskEnvironment::MainThreadIsIdle() const {
  // Also true with nothing pending, as the maximum time is later than now.
  return driver_->NextMainThreadRunTime() > NowTicks();
}

TimeTicks TaskEnvironment::NowTicks() const {
  return TimeTicks::Now();
}

RepeatingClosure TaskEnvironment::QuitClosure() {
  // Made here when there is no loop yet, so a closure taken before RunUntilQuit() ends that coming
  // run.
  if (!run_until_quit_loop_) {
    run_until_quit_loop_ = std::make_unique<RunLoop>();
  }
  return run_until_quit_loop_->QuitClosure();
}

void TaskEnvironment::RunUntilQuit() {
  if (!run_until_quit_loop_) {
    run_until_quit_loop_ = std::make_unique<RunLoop>();
  }
  run_until_quit_loop_->Run();
  // A RunLoop can run only once, so the next QuitClosure() or RunUntilQuit() makes a new one,
  // which closures from this run do not end.
  run_until_quit_loop_.reset();
}

// static
TaskEnvironment* TaskEnvironment::GetCurrent() {
  return t_current_environment;
}

TimeDelta TaskEnvironment::SetRunLoopTimeout(TimeDelta timeout) {
  const TimeDelta previous = run_loop_timeout_;
  run_loop_timeout_ = timeout;
  // The timeout is bound into the callback so that the failure message names the limit that was in
  // force.
  driver_->SetRunTimeout(timeout, BindRepeating(&OnRunLoopTimeout, timeout));
  return previous;
}

bool TaskEnvironment::UsesMockTime() const {
  // DEFAULT counts as real time, like SYSTEM_TIME.
  return time_source_ == TimeSource::MOCK_TIME;
}

void TaskEnvironment::CheckMockTime() const {
  CHECK(UsesMockTime()) << "Only a TaskEnvironment with MOCK_TIME moves time";
  CHECK(!internal::IsRunningPoolTask());
}

}  // namespace base::test

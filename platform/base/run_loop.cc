/*
 * Runs a thread's tasks through the delegate registered for that thread, which must exist before a
 * RunLoop is constructed. Run() blocks inside the delegate until that returns, and loops may nest.
 * Quit requests only set flags, on the thread that constructed the loop; requests from elsewhere
 * are posted there.
 */
#include "base/run_loop.h"

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/sequence_token.h"
#include "base/task/single_thread_task_runner.h"

namespace base {
namespace {

thread_local RunLoop::Delegate* t_delegate = nullptr;
// Goes up by one for each Run() active on this thread, so 2 means a loop inside another.
thread_local int t_run_depth = 0;

scoped_refptr<SingleThreadTaskRunner> CurrentThreadRunner() {
  CHECK(t_delegate && SingleThreadTaskRunner::HasCurrentDefault())
      << "RunLoop needs a SingleThreadTaskExecutor or TaskEnvironment on this "
         "thread, and cannot run inside a thread-pool task";
  return SingleThreadTaskRunner::GetCurrentDefault();
}

// Runs `closure` on `task_runner`: now when already there, else posted.
void ProxyToTaskRunner(const scoped_refptr<SingleThreadTaskRunner>& task_runner,
                       const RepeatingClosure& closure) {
  if (task_runner->RunsTasksInCurrentSequence()) {
    closure.Run();
    return;
  }
  task_runner->PostTask(FROM_HERE, closure);
}

}  // namespace

// static
void RunLoop::RegisterDelegateForCurrentThread(Delegate* delegate) {
  CHECK(delegate);
  CHECK(!t_delegate)
      << "This thread already runs tasks: only one "
         "SingleThreadTaskExecutor or TaskEnvironment per thread";
  t_delegate = delegate;
}

// static
void RunLoop::UnregisterDelegateForCurrentThread(Delegate* delegate) {
  CHECK_EQ(t_delegate, delegate);
  CHECK_EQ(t_run_depth, 0) << "A RunLoop still runs on this thread";
  t_delegate = nullptr;
}

// The weak pointer is made once here, so quit calls from other threads copy it and need not touch
// the factory.
RunLoop::RunLoop(Type type)
    : delegate_(t_delegate),
      origin_task_runner_(CurrentThreadRunner()),
      weak_self_(weak_factory_.GetWeakPtr()) {}

RunLoop::~RunLoop() {
  CHECK(!running_) << "RunLoop destroyed while running";
}

void RunLoop::Run(const Location& location) {
  CHECK(!run_called_) << "RunLoop::Run() may be called only once";
  run_called_ = true;
  CHECK_EQ(t_delegate, delegate_) << "RunLoop::Run() on a foreign thread";
  CHECK(!internal::IsRunningPoolTask())
      << "RunLoop::Run() inside a thread-pool task";
  // A Quit() that came before Run() makes it return without running tasks, and the single
  // permitted call is still used up. An earlier QuitWhenIdle() does not stop it here.
  if (quit_called_) {
    return;
  }
  run_location_ = location;
  running_ = true;
  ++t_run_depth;
  delegate_->Run(this);
  --t_run_depth;
  running_ = false;
}

void RunLoop::RunUntilIdle() {
  quit_when_idle_called_ = true;
  Run();
}

void RunLoop::Quit() {
  // Bound to a weak pointer, the posted call is dropped if the loop is destroyed before it runs.
  if (!origin_task_runner_->RunsTasksInCurrentSequence()) {
    origin_task_runner_->PostTask(FROM_HERE,
                                  BindOnce(&RunLoop::Quit, weak_self_));
    return;
  }
  quit_called_ = true;
}

void RunLoop::QuitWhenIdle() {
  if (!origin_task_runner_->RunsTasksInCurrentSequence()) {
    origin_task_runner_->PostTask(FROM_HERE,
                                  BindOnce(&RunLoop::QuitWhenIdle, weak_self_));
    return;
  }
  quit_when_idle_called_ = true;
}

// The closure holds the task runner and a weak pointer, not the loop, so it may outlive the loop
// and then does nothing. The proxy moves to the origin thread before the weak pointer is used.
RepeatingClosure RunLoop::QuitClosure() {
  return BindRepeating(&ProxyToTaskRunner, origin_task_runner_,
                       BindRepeating(&RunLoop::Quit, weak_self_));
}

RepeatingClosure RunLoop::QuitWhenIdleClosure() {
  return BindRepeating(&ProxyToTaskRunner, origin_task_runner_,
                       BindRepeating(&RunLoop::QuitWhenIdle, weak_self_));
}

// static
bool RunLoop::IsRunningOnCurrentThread() {
  return t_run_depth > 0;
}

// static
bool RunLoop::IsNestedOnCurrentThread() {
  return t_run_depth > 1;
}

}  // namespace base

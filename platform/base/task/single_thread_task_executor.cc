/*
 * Ties a driver, its runner and the thread's RunLoop delegate to one object's lifetime, so
 * construction and destruction belong on the same thread.
 */
#include "base/task/single_thread_task_executor.h"

#include "base/run_loop.h"
#include "base/task/internal/task_driver.h"

namespace base {

// The initializers follow the declaration order in the class: driver_ must be set before the
// runner is built from it.
SingleThreadTaskExecutor::SingleThreadTaskExecutor(MessagePumpType type)
    : type_(type),
      driver_(MakeRefCounted<internal::TaskDriver>()),
      task_runner_(
          MakeRefCounted<internal::DriverSingleThreadTaskRunner>(driver_)) {
  RunLoop::RegisterDelegateForCurrentThread(driver_.get());
  current_default_handle_ =
      std::make_unique<SingleThreadTaskRunner::CurrentDefaultHandle>(
          task_runner_);
}

SingleThreadTaskExecutor::~SingleThreadTaskExecutor() {
  // Pending tasks go first, while their destructors can still find this
  // thread's runner.
  driver_->Shutdown();
  current_default_handle_.reset();
  RunLoop::UnregisterDelegateForCurrentThread(driver_.get());
}

}  // namespace base

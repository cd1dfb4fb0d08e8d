/*
 * Publishes a thread's runner in two TaskContext slots, single-thread and sequenced, so code that
 * asks for either kind of default gets the same object. The handle fills both slots on
 * construction and empties both on destruction, on the same thread. The slots are raw pointers
 * backed by the handle's reference.
 */
#include "base/task/single_thread_task_runner.h"

#include "base/logging.h"
#include "base/sequence_token.h"

namespace base {

SingleThreadTaskRunner::CurrentDefaultHandle::CurrentDefaultHandle(
    scoped_refptr<SingleThreadTaskRunner> task_runner)
    : task_runner_(std::move(task_runner)) {
  CHECK(task_runner_);
  internal::TaskContext& context = internal::MutableTaskContext();
  // A default that is only sequenced also blocks this handle, since line for line it would be
  // overwritten here and then cleared by the destructor.
  CHECK(!context.single_thread_task_runner && !context.sequenced_task_runner)
      << "This thread already has a current default task runner";
  context.single_thread_task_runner = task_runner_.get();
  context.sequenced_task_runner = task_runner_.get();
}

SingleThreadTaskRunner::CurrentDefaultHandle::~CurrentDefaultHandle() {
  internal::TaskContext& context = internal::MutableTaskContext();
  CHECK_EQ(context.single_thread_task_runner, task_runner_.get());
  context.single_thread_task_runner = nullptr;
  context.sequenced_task_runner = nullptr;
}

// static
scoped_refptr<SingleThreadTaskRunner>
SingleThreadTaskRunner::GetCurrentDefault() {
  SingleThreadTaskRunner* runner =
      internal::GetCurrentTaskContext().single_thread_task_runner;
  CHECK(runner) << "This caller needs a single-threaded context: a thread "
                   "with a SingleThreadTaskExecutor or TaskEnvironment, "
                   "outside thread-pool tasks";
  // The returned reference keeps the runner alive independently of the handle.
  return scoped_refptr<SingleThreadTaskRunner>(runner);
}

// static
bool SingleThreadTaskRunner::HasCurrentDefault() {
  return internal::GetCurrentTaskContext().single_thread_task_runner != nullptr;
}

}  // namespace base

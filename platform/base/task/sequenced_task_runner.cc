/*
 * Publishes a sequenced runner in the calling thread's TaskContext, where the static getters look
 * it up. The context holds only a raw pointer; the handle owns the reference that keeps it valid.
 * A handle must therefore be destroyed on the thread that created it, and a second one cannot be
 * nested inside it.
 */
#include "base/task/sequenced_task_runner.h"

#include "base/logging.h"
#include "base/sequence_token.h"

namespace base {

SequencedTaskRunner::CurrentDefaultHandle::CurrentDefaultHandle(
    scoped_refptr<SequencedTaskRunner> task_runner)
    : task_runner_(std::move(task_runner)) {
  CHECK(task_runner_);
  internal::TaskContext& context = internal::MutableTaskContext();
  CHECK(!context.sequenced_task_runner)
      << "This thread already has a current default SequencedTaskRunner";
  context.sequenced_task_runner = task_runner_.get();
}

SequencedTaskRunner::CurrentDefaultHandle::~CurrentDefaultHandle() {
  internal::TaskContext& context = internal::MutableTaskContext();
  CHECK_EQ(context.sequenced_task_runner, task_runner_.get());
  context.sequenced_task_runner = nullptr;
}

// static
scoped_refptr<SequencedTaskRunner> SequencedTaskRunner::GetCurrentDefault() {
  SequencedTaskRunner* runner =
      internal::GetCurrentTaskContext().sequenced_task_runner;
  CHECK(runner) << "This caller needs a sequenced context: run it in a task "
                   "of a SequencedTaskRunner, or on a thread with a "
                   "SingleThreadTaskExecutor or TaskEnvironment";
  // Takes a reference of its own, so the caller may keep the runner after the handle is gone.
  return scoped_refptr<SequencedTaskRunner>(runner);
}

// static
bool SequencedTaskRunner::HasCurrentDefault() {
  return internal::GetCurrentTaskContext().sequenced_task_runner != nullptr;
}

}  // namespace base

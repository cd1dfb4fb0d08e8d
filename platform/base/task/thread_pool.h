// ThreadPool: posting tasks to the process's thread pool, with traits
// (task_traits.h) that say how they may run.
//
//   scoped_refptr<base::SequencedTaskRunner> runner =
//       base::ThreadPool::CreateSequencedTaskRunner(
//           {base::MayBlock(), base::TaskPriority::USER_VISIBLE,
//            base::TaskShutdownBehavior::BLOCK_SHUTDOWN});
//   base::ThreadPool::PostTaskAndReplyWithResult(
//       FROM_HERE, {base::MayBlock()}, base::BindOnce(&Load),
//       base::BindOnce(&Model::OnLoaded, weak_factory_.GetWeakPtr()));
//
// Needs a ThreadPoolInstance (the program's, or a test TaskEnvironment's).
#ifndef BASE_TASK_THREAD_POOL_H_
#define BASE_TASK_THREAD_POOL_H_

#include "base/functional/callback.h"
#include "base/location.h"
#include "base/memory/scoped_refptr.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/task_runner.h"
#include "base/task/task_traits.h"
#include "base/time/time.h"

namespace base {

class ThreadPool {
 public:
  ThreadPool() = delete;

  static bool PostTask(const Location& from_here, OnceClosure task);
  static bool PostTask(const Location& from_here,
                       const TaskTraits& traits,
                       OnceClosure task);
  static bool PostDelayedTask(const Location& from_here,
                              OnceClosure task,
                              TimeDelta delay);
  static bool PostDelayedTask(const Location& from_here,
                              const TaskTraits& traits,
                              OnceClosure task,
                              TimeDelta delay);

  // Runs `task` in the pool and then `reply` on the caller's sequence.
  static bool PostTaskAndReply(const Location& from_here,
                               OnceClosure task,
                               OnceClosure reply);
  static bool PostTaskAndReply(const Location& from_here,
                               const TaskTraits& traits,
                               OnceClosure task,
                               OnceClosure reply);

  template <template <typename> class TaskCallbackType,
            template <typename>
            class ReplyCallbackType,
            typename TaskReturnType,
            typename ReplyArgType>
  requires internal::kAreBaseCallbacks<TaskCallbackType, ReplyCallbackType>
  static bool PostTaskAndReplyWithResult(
      const Location& from_here,
      TaskCallbackType<TaskReturnType()> task,
      ReplyCallbackType<void(ReplyArgType)> reply) {
    return PostTaskAndReplyWithResult(from_here, TaskTraits(), std::move(task),
                                      std::move(reply));
  }
  template <template <typename> class TaskCallbackType,
            template <typename>
            class ReplyCallbackType,
            typename TaskReturnType,
            typename ReplyArgType>
  requires internal::kAreBaseCallbacks<TaskCallbackType, ReplyCallbackType>
  static bool PostTaskAndReplyWithResult(
      const Location& from_here,
      const TaskTraits& traits,
      TaskCallbackType<TaskReturnType()> task,
      ReplyCallbackType<void(ReplyArgType)> reply) {
    return CreateTaskRunner(traits)->PostTaskAndReplyWithResult(
        from_here, std::move(task), std::move(reply));
  }

  // A runner whose tasks may run in parallel, in any order.
  static scoped_refptr<TaskRunner> CreateTaskRunner(const TaskTraits& traits);
  // A runner whose tasks run one at a time in posting order.
  static scoped_refptr<SequencedTaskRunner> CreateSequencedTaskRunner(
      const TaskTraits& traits);
};

}  // namespace base

#endif  // BASE_TASK_THREAD_POOL_H_

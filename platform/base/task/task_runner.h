// TaskRunner: runs posted tasks, in no particular order unless a subclass
// promises one (SequencedTaskRunner, SingleThreadTaskRunner). Every runner
// is reference counted and may be used from any thread.
#ifndef BASE_TASK_TASK_RUNNER_H_
#define BASE_TASK_TASK_RUNNER_H_

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/location.h"
#include "base/memory/ref_counted.h"
#include "base/time/time.h"

namespace base {

namespace internal {

template <template <typename> class CallbackType>
inline constexpr bool kIsBaseCallback =
    std::is_same_v<CallbackType<void()>, OnceCallback<void()>> ||
    std::is_same_v<CallbackType<void()>, RepeatingCallback<void()>>;

// Both a task's and its reply's callback types are base callbacks.
template <template <typename> class TaskCallbackType,
          template <typename>
          class ReplyCallbackType>
consteval bool AreBaseCallbacks() {
  return kIsBaseCallback<TaskCallbackType> &&
         kIsBaseCallback<ReplyCallbackType>;
}
template <template <typename> class TaskCallbackType,
          template <typename>
          class ReplyCallbackType>
inline constexpr bool kAreBaseCallbacks =
    AreBaseCallbacks<TaskCallbackType, ReplyCallbackType>();

}  // namespace internal

class TaskRunner : public RefCountedThreadSafe<TaskRunner> {
 public:
  TaskRunner(const TaskRunner&) = delete;
  TaskRunner& operator=(const TaskRunner&) = delete;

  // Posts a task to run as soon as possible. Returns false when the runner
  // no longer accepts tasks (shut down); the task is then destroyed.
  bool PostTask(const Location& from_here, OnceClosure task);

  // Posts a task to run once `delay` has passed (zero or negative: now).
  virtual bool PostDelayedTask(const Location& from_here,
                               OnceClosure task,
                               TimeDelta delay) = 0;

  // Runs `task` on this runner, then `reply` on the sequence that called
  // this (which must have a current default SequencedTaskRunner). The reply
  // is destroyed on that sequence too when the task never runs.
  bool PostTaskAndReply(const Location& from_here,
                        OnceClosure task,
                        OnceClosure reply);

  // Like PostTaskAndReply, handing the task's result to the reply.
  // Either callback may be a OnceCallback or a RepeatingCallback.
  template <template <typename> class TaskCallbackType,
            template <typename>
            class ReplyCallbackType,
            typename TaskReturnType,
            typename ReplyArgType>
  requires internal::kAreBaseCallbacks<TaskCallbackType, ReplyCallbackType>
  bool PostTaskAndReplyWithResult(const Location& from_here,
                                  TaskCallbackType<TaskReturnType()> task,
                                  ReplyCallbackType<void(ReplyArgType)> reply) {
    static_assert(!std::is_void_v<TaskReturnType>,
                  "Use PostTaskAndReply for tasks without a result");
    CHECK(task);
    CHECK(reply);
    auto result = std::make_unique<std::optional<TaskReturnType>>();
    std::optional<TaskReturnType>* result_ptr = result.get();
    return PostTaskAndReply(
        from_here,
        BindOnce(
            [](OnceCallback<TaskReturnType()> task,
               std::optional<TaskReturnType>* result) {
              result->emplace(std::move(task).Run());
            },
            OnceCallback<TaskReturnType()>(std::move(task)), result_ptr),
        BindOnce(
            [](OnceCallback<void(ReplyArgType)> reply,
               std::unique_ptr<std::optional<TaskReturnType>> result) {
              std::move(reply).Run(std::move(**result));
            },
            OnceCallback<void(ReplyArgType)>(std::move(reply)),
            std::move(result)));
  }

 protected:
  friend class RefCountedThreadSafe<TaskRunner>;

  TaskRunner();
  virtual ~TaskRunner();
};

}  // namespace base

#endif  // BASE_TASK_TASK_RUNNER_H_

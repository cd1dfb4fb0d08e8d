// BindPostTask wraps a callback so that running the wrapper posts the
// original, with the arguments, to a task runner:
//
//   OnceCallback<void(int)> on_done =
//       base::BindPostTaskToCurrentDefault(base::BindOnce(&Foo::OnDone, weak));
//   // Run from any thread; Foo::OnDone runs on the creating sequence.
//
// A wrapper that is destroyed unrun destroys the original on the task
// runner too, since what it is bound to may belong there.
#ifndef BASE_TASK_BIND_POST_TASK_H_
#define BASE_TASK_BIND_POST_TASK_H_

#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/location.h"
#include "base/memory/scoped_refptr.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/task_runner.h"

namespace base {

namespace internal {

// Owns the callback together with the runner it must run and die on. The wrapper made by
// BindPostTask owns the trampoline, so destroying the wrapper brings control to the destructor
// here.
template <typename Callback>
class BindPostTaskTrampoline {
 public:
  BindPostTaskTrampoline(scoped_refptr<TaskRunner> task_runner,
                         const Location& location,
                         Callback callback)
      : task_runner_(std::move(task_runner)),
        location_(location),
        callback_(std::move(callback)) {}
  BindPostTaskTrampoline(const BindPostTaskTrampoline&) = delete;
  BindPostTaskTrampoline& operator=(const BindPostTaskTrampoline&) = delete;

  ~BindPostTaskTrampoline() {
    // RunOnce moves callback_ out and leaves it null, so nothing is posted a second time.
    // RunRepeating only copies it, so a repeating trampoline still has its callback to send away
    // here.
    if (callback_) {
      // The empty lambda takes the callback by value: running this task destroys it, with whatever
      // it is bound to, on the runner.
      task_runner_->PostTask(location_,
                             BindOnce([](Callback) {}, std::move(callback_)));
    }
  }

  // Args come from the wrapper's signature, not from deduction. A by-value parameter is moved on
  // into the task, which lets move-only types such as std::unique_ptr pass through.
  template <typename... Args>
  void RunOnce(Args... args) {
    task_runner_->PostTask(
        location_, BindOnce(std::move(callback_), std::forward<Args>(args)...));
  }

  template <typename... Args>
  void RunRepeating(Args... args) {
    // Binds a copy, so that callback_ stays usable for the next run.
    task_runner_->PostTask(location_,
                           BindOnce(callback_, std::forward<Args>(args)...));
  }

 private:
  const scoped_refptr<TaskRunner> task_runner_;
  const Location location_;
  Callback callback_;
};

}  // namespace internal

template <typename... Args>
OnceCallback<void(Args...)> BindPostTask(scoped_refptr<TaskRunner> task_runner,
                                         OnceCallback<void(Args...)> callback,
                                         const Location& location = FROM_HERE) {
  // Checked while binding, so that a null fails at the caller's line and not later on whichever
  // thread runs the wrapper.
  CHECK(task_runner);
  CHECK(callback);
  using Trampoline =
      internal::BindPostTaskTrampoline<OnceCallback<void(Args...)>>;
  // The std::unique_ptr receiver hands the trampoline to the bound state, which ties its life to
  // the wrapper's.
  return BindOnce(&Trampoline::template RunOnce<Args...>,
                  std::make_unique<Trampoline>(std::move(task_runner), location,
                                               std::move(callback)));
}

template <typename... Args>
RepeatingCallback<void(Args...)> BindPostTask(
    scoped_refptr<TaskRunner> task_runner,
    RepeatingCallback<void(Args...)> callback,
    const Location& location = FROM_HERE) {
  CHECK(task_runner);
  CHECK(callback);
  using Trampoline =
      internal::BindPostTaskTrampoline<RepeatingCallback<void(Args...)>>;
  // Copies of a repeating callback share one bound state, so they share one trampoline, which goes
  // when the last copy does.
  return BindRepeating(
      &Trampoline::template RunRepeating<Args...>,
      std::make_unique<Trampoline>(std::move(task_runner), location,
                                   std::move(callback)));
}

// BindPostTask to the caller's current default SequencedTaskRunner.
template <typename... Args>
OnceCallback<void(Args...)> BindPostTaskToCurrentDefault(
    OnceCallback<void(Args...)> callback,
    const Location& location = FROM_HERE) {
  // The runner is looked up now, while binding; the sequence that later runs the wrapper has no
  // say in it.
  return BindPostTask(SequencedTaskRunner::GetCurrentDefault(),
                      std::move(callback), location);
}

template <typename... Args>
RepeatingCallback<void(Args...)> BindPostTaskToCurrentDefault(
    RepeatingCallback<void(Args...)> callback,
    const Location& location = FROM_HERE) {
  return BindPostTask(SequencedTaskRunner::GetCurrentDefault(),
                      std::move(callback), location);
}

}  // namespace base

#endif  // BASE_TASK_BIND_POST_TASK_H_

// SequencedTaskRunner: runs its tasks one at a time, in posting order (and
// delayed tasks in order of their run time), though not necessarily on one
// thread.
#ifndef BASE_TASK_SEQUENCED_TASK_RUNNER_H_
#define BASE_TASK_SEQUENCED_TASK_RUNNER_H_

#include <memory>

#include "base/functional/bind.h"
#include "base/task/task_runner.h"

namespace base {

class SequencedTaskRunner : public TaskRunner {
 public:
  // Makes `task_runner` the current default of this thread while alive.
  // There must not be one already.
  class CurrentDefaultHandle {
   public:
    explicit CurrentDefaultHandle(
        scoped_refptr<SequencedTaskRunner> task_runner);
    CurrentDefaultHandle(const CurrentDefaultHandle&) = delete;
    CurrentDefaultHandle& operator=(const CurrentDefaultHandle&) = delete;
    ~CurrentDefaultHandle();

   private:
    scoped_refptr<SequencedTaskRunner> task_runner_;
  };

  // True while the caller runs on this runner's sequence.
  virtual bool RunsTasksInCurrentSequence() const = 0;

  // The runner of the sequence the caller runs on: the task's runner inside
  // a sequenced pool task, the thread's runner on a thread that has one.
  static scoped_refptr<SequencedTaskRunner> GetCurrentDefault();
  static bool HasCurrentDefault();

  // Deletes `object` in a task on this sequence.
  template <class T>
  bool DeleteSoon(const Location& from_here, const T* object) {
    return PostTask(from_here,
                    BindOnce([](const T* object) { delete object; }, object));
  }
  template <class T>
  bool DeleteSoon(const Location& from_here, std::unique_ptr<T> object) {
    return PostTask(from_here,
                    BindOnce([](std::unique_ptr<T>) {}, std::move(object)));
  }

 protected:
  SequencedTaskRunner() = default;
  ~SequencedTaskRunner() override = default;
};

}  // namespace base

#endif  // BASE_TASK_SEQUENCED_TASK_RUNNER_H_

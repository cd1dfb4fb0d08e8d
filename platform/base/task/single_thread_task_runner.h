// SingleThreadTaskRunner: a sequenced runner whose tasks all run on one
// thread, such as the main (UI) thread's.
#ifndef BASE_TASK_SINGLE_THREAD_TASK_RUNNER_H_
#define BASE_TASK_SINGLE_THREAD_TASK_RUNNER_H_

#include "base/task/sequenced_task_runner.h"

namespace base {

class SingleThreadTaskRunner : public SequencedTaskRunner {
 public:
  // Makes `task_runner` this thread's current default (both as single-thread
  // and as sequenced runner) while alive. There must not be one already.
  class CurrentDefaultHandle {
   public:
    explicit CurrentDefaultHandle(
        scoped_refptr<SingleThreadTaskRunner> task_runner);
    CurrentDefaultHandle(const CurrentDefaultHandle&) = delete;
    CurrentDefaultHandle& operator=(const CurrentDefaultHandle&) = delete;
    ~CurrentDefaultHandle();

   private:
    scoped_refptr<SingleThreadTaskRunner> task_runner_;
  };

  bool BelongsToCurrentThread() const { return RunsTasksInCurrentSequence(); }

  // The runner of the caller's thread; not set inside thread-pool tasks.
  static scoped_refptr<SingleThreadTaskRunner> GetCurrentDefault();
  static bool HasCurrentDefault();

 protected:
  SingleThreadTaskRunner() = default;
  ~SingleThreadTaskRunner() override = default;
};

}  // namespace base

#endif  // BASE_TASK_SINGLE_THREAD_TASK_RUNNER_H_

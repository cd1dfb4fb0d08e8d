// RunLoop runs the tasks of the current thread (its SingleThreadTaskExecutor
// or test TaskEnvironment) until it is quit. Loops may nest: a task can run
// a RunLoop of its own, which runs further tasks until that loop quits.
//
//   base::RunLoop run_loop;
//   DoAsync(run_loop.QuitClosure());
//   run_loop.Run();
//
// Each RunLoop runs once. Quit() and the closures may be called from any
// thread; off the loop's thread they post the quit to it.
#ifndef BASE_RUN_LOOP_H_
#define BASE_RUN_LOOP_H_

#include "base/functional/callback.h"
#include "base/location.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"

namespace base {

class SingleThreadTaskRunner;

class RunLoop {
 public:
  // Loops always run nested tasks here; the type is kept for callers.
  enum class Type { kDefault, kNestableTasksAllowed };

  // What runs the tasks of a thread: one per thread that has a
  // SingleThreadTaskExecutor or TaskEnvironment.
  class Delegate {
   public:
    virtual ~Delegate() = default;

    // Runs tasks until `run_loop` is quit, or, once QuitWhenIdle was asked,
    // until no task is ready.
    virtual void Run(RunLoop* run_loop) = 0;

   protected:
    static bool ShouldQuit(const RunLoop* run_loop) {
      return run_loop->quit_called_;
    }
    static bool ShouldQuitWhenIdle(const RunLoop* run_loop) {
      return run_loop->quit_when_idle_called_;
    }
    static const Location& RunLocation(const RunLoop* run_loop) {
      return run_loop->run_location_;
    }
  };

  // Binds `delegate` to the current thread until unregistered.
  static void RegisterDelegateForCurrentThread(Delegate* delegate);
  static void UnregisterDelegateForCurrentThread(Delegate* delegate);

  explicit RunLoop(Type type = Type::kDefault);
  RunLoop(const RunLoop&) = delete;
  RunLoop& operator=(const RunLoop&) = delete;
  ~RunLoop();

  // Runs tasks until Quit(); returns at once if Quit() came first.
  void Run(const Location& location = Location::Current());
  // Runs the tasks that are ready now, and those they post, then returns.
  void RunUntilIdle();

  void Quit();
  void QuitWhenIdle();
  RepeatingClosure QuitClosure();
  RepeatingClosure QuitWhenIdleClosure();

  bool AnyQuitCalled() const { return quit_called_ || quit_when_idle_called_; }
  bool running() const { return running_; }

  static bool IsRunningOnCurrentThread();
  static bool IsNestedOnCurrentThread();

 private:
  Delegate* const delegate_;
  const scoped_refptr<SingleThreadTaskRunner> origin_task_runner_;

  bool run_called_ = false;
  bool running_ = false;
  bool quit_called_ = false;
  bool quit_when_idle_called_ = false;
  Location run_location_;

  WeakPtrFactory<RunLoop> weak_factory_{this};
  // Made up front so other threads only ever copy it.
  const WeakPtr<RunLoop> weak_self_;
};

}  // namespace base

#endif  // BASE_RUN_LOOP_H_

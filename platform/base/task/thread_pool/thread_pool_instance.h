// ThreadPoolInstance: the process's thread pool, which runs the tasks of
// base::ThreadPool (thread_pool.h). The program creates and starts it once
// at start-up and shuts it down at exit:
//
//   base::ThreadPoolInstance::CreateAndStartWithDefaultParams("Halvex");
//   ...
//   base::ThreadPoolInstance::Get()->Shutdown();
//
// Tests get a deterministic one from base::test::TaskEnvironment instead.
#ifndef BASE_TASK_THREAD_POOL_THREAD_POOL_INSTANCE_H_
#define BASE_TASK_THREAD_POOL_THREAD_POOL_INSTANCE_H_

#include <cstddef>
#include <memory>
#include <string_view>

#include "base/functional/callback.h"
#include "base/location.h"
#include "base/memory/scoped_refptr.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/task_runner.h"
#include "base/task/task_traits.h"
#include "base/time/time.h"

namespace base {

class ThreadPool;

class ThreadPoolInstance {
 public:
  struct InitParams {
    explicit InitParams(size_t max_num_foreground_threads)
        : max_num_foreground_threads(max_num_foreground_threads) {}
    size_t max_num_foreground_threads;
  };

  ThreadPoolInstance(const ThreadPoolInstance&) = delete;
  ThreadPoolInstance& operator=(const ThreadPoolInstance&) = delete;
  virtual ~ThreadPoolInstance() = default;

  // Creates the process's thread pool, named `name` (its threads' names
  // start with it). Tasks may be posted before it starts; they run then.
  static void Create(std::string_view name);
  static void CreateAndStartWithDefaultParams(std::string_view name);
  // Starts the worker threads.
  virtual void Start(const InitParams& init_params) = 0;
  void StartWithDefaultParams();

  // Runs every pending BLOCK_SHUTDOWN task (and waits for the running
  // SKIP_ON_SHUTDOWN and BLOCK_SHUTDOWN ones), drops the tasks that do not
  // block shutdown, and returns. From then on posting fails. Delayed tasks
  // never block shutdown. Called once, never from a pool task.
  virtual void Shutdown() = 0;

  // Waits until no undelayed task is pending or running.
  virtual void FlushForTesting() = 0;

  // Stops the worker threads once their current tasks end; pending tasks
  // are dropped and posting fails. Needed before deleting the instance.
  virtual void JoinForTesting() = 0;

  // Installs `instance` as the process's pool (null: deletes the current
  // one).
  static void Set(std::unique_ptr<ThreadPoolInstance> instance);
  // The process's pool, or null.
  static ThreadPoolInstance* Get();

 protected:
  ThreadPoolInstance() = default;

 private:
  friend class ThreadPool;

  virtual bool PostDelayedTask(const Location& from_here,
                               const TaskTraits& traits,
                               OnceClosure task,
                               TimeDelta delay) = 0;
  virtual scoped_refptr<TaskRunner> CreateTaskRunner(
      const TaskTraits& traits) = 0;
  virtual scoped_refptr<SequencedTaskRunner> CreateSequencedTaskRunner(
      const TaskTraits& traits) = 0;
};

}  // namespace base

#endif  // BASE_TASK_THREAD_POOL_THREAD_POOL_INSTANCE_H_

// The thread pool of the running program: a fixed set of worker threads
// running the tasks of every pool sequence, highest priority first. Tasks of
// one sequence run one at a time, in posting order.
#ifndef BASE_TASK_THREAD_POOL_THREAD_POOL_IMPL_H_
#define BASE_TASK_THREAD_POOL_THREAD_POOL_IMPL_H_

#include <string_view>

#include "base/memory/scoped_refptr.h"
#include "base/task/thread_pool/thread_pool_instance.h"

namespace base::internal {

class ThreadPoolImpl : public ThreadPoolInstance {
 public:
  explicit ThreadPoolImpl(std::string_view name);
  // Joins the workers if JoinForTesting() did not.
  ~ThreadPoolImpl() override;

  void Start(const InitParams& init_params) override;
  void Shutdown() override;
  void FlushForTesting() override;
  void JoinForTesting() override;

  // The shared state behind the pool and its runners, which may outlive the
  // pool (posting to them then fails).
  class Core;

 private:
  bool PostDelayedTask(const Location& from_here,
                       const TaskTraits& traits,
                       OnceClosure task,
                       TimeDelta delay) override;
  scoped_refptr<TaskRunner> CreateTaskRunner(const TaskTraits& traits) override;
  scoped_refptr<SequencedTaskRunner> CreateSequencedTaskRunner(
      const TaskTraits& traits) override;

  scoped_refptr<Core> core_;
};

}  // namespace base::internal

#endif  // BASE_TASK_THREAD_POOL_THREAD_POOL_IMPL_H_

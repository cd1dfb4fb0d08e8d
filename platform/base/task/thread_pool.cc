/*
 * Forwards the static posting calls to the pool instance of the process. Overloads without traits
 * supply default ones, and undelayed posts become posts with a zero delay, so posts without a
 * reply end in a single PostDelayedTask. Posts with a reply create a parallel runner instead and
 * leave the work to its PostTaskAndReply. The instance is looked up anew on each call, so it has
 * to exist before the first one.
 */
#include "base/task/thread_pool.h"

#include "base/logging.h"
#include "base/task/thread_pool/thread_pool_instance.h"

namespace base {
namespace {

// Ends the process with a hint when there is no pool, so callers can use the result without a null
// test.
ThreadPoolInstance* GetInstance() {
  ThreadPoolInstance* instance = ThreadPoolInstance::Get();
  CHECK(instance) << "No thread pool: the program creates one with "
                     "ThreadPoolInstance::CreateAndStartWithDefaultParams, "
                     "tests with base::test::TaskEnvironment";
  return instance;
}

}  // namespace

// static
bool ThreadPool::PostTask(const Location& from_here, OnceClosure task) {
  return PostDelayedTask(from_here, TaskTraits(), std::move(task), TimeDelta());
}

// static
bool ThreadPool::PostTask(const Location& from_here,
                          const TaskTraits& traits,
                          OnceClosure task) {
  return PostDelayedTask(from_here, traits, std::move(task), TimeDelta());
}

// static
bool ThreadPool::PostDelayedTask(const Location& from_here,
                                 OnceClosure task,
                                 TimeDelta delay) {
  return PostDelayedTask(from_here, TaskTraits(), std::move(task), delay);
}

// static
bool ThreadPool::PostDelayedTask(const Location& from_here,
                                 const TaskTraits& traits,
                                 OnceClosure task,
                                 TimeDelta delay) {
  // False means that the pool refused the task, for example because its shutdown has completed.
  return GetInstance()->PostDelayedTask(from_here, traits, std::move(task),
                                        delay);
}

// static
bool ThreadPool::PostTaskAndReply(const Location& from_here,
                                  OnceClosure task,
                                  OnceClosure reply) {
  return PostTaskAndReply(from_here, TaskTraits(), std::move(task),
                          std::move(reply));
}

// static
bool ThreadPool::PostTaskAndReply(const Location& from_here,
                                  const TaskTraits& traits,
                                  OnceClosure task,
                                  OnceClosure reply) {
  return CreateTaskRunner(traits)->PostTaskAndReply(from_here, std::move(task),
                                                    std::move(reply));
}

// static
scoped_refptr<TaskRunner> ThreadPool::CreateTaskRunner(
    const TaskTraits& traits) {
  return GetInstance()->CreateTaskRunner(traits);
}

// static
scoped_refptr<SequencedTaskRunner> ThreadPool::CreateSequencedTaskRunner(
    const TaskTraits& traits) {
  // Each call makes a new sequence: tasks posted through two such runners have no order between
  // them, even with equal traits.
  return GetInstance()->CreateSequencedTaskRunner(traits);
}

}  // namespace base

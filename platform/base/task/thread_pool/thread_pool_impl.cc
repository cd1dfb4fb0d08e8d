/*
 * Runs posted tasks on a fixed set of threads that share one Core, whose state is guarded by a
 * single lock. A post goes through a runner to Core::PostTask, which puts it in its sequence's
 * queue or, if delayed, in a map ordered by due time. A worker moves due tasks to their queues,
 * takes the first sequence of the highest nonempty priority, runs one task with the lock released
 * and puts the sequence back if more is queued. The scheduled flag keeps a sequence off two
 * workers at once, which gives sequenced tasks their order.
 */
#include "base/task/thread_pool/thread_pool_impl.h"

#include <pthread.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/logging.h"
#include "base/sequence_token.h"

namespace base::internal {
namespace {

struct PoolTask {
  OnceClosure closure;
  Location posted_from;
  // Kept per task rather than read from the sequence, because a delay changes BLOCK_SHUTDOWN to
  // SKIP_ON_SHUTDOWN for that one task.
  TaskShutdownBehavior shutdown_behavior =
      TaskShutdownBehavior::SKIP_ON_SHUTDOWN;
  // Keeps the posting runner (the current default of a sequenced task)
  // alive until the task has run or is dropped.
  scoped_refptr<TaskRunner> runner;
};

// The tasks of one sequenced runner, or of one task of a parallel runner.
// Its queue and flag are guarded by the lock of the Core.
class PoolSequence : public RefCountedThreadSafe<PoolSequence> {
 public:
  // The runner is a raw pointer because a sequenced runner owns its sequence, and a counted
  // pointer back would keep both alive for good. While a task is pending or running,
  // PoolTask::runner keeps it valid.
  PoolSequence(const TaskTraits& traits, SequencedTaskRunner* runner)
      : traits(traits), token(SequenceToken::Create()), runner(runner) {}

  const TaskTraits traits;
  const SequenceToken token;
  // Null for a parallel task.
  SequencedTaskRunner* const runner;

  std::deque<PoolTask> queue;
  // In the ready queue or running on a worker.
  bool scheduled = false;

 private:
  friend class RefCountedThreadSafe<PoolSequence>;
  ~PoolSequence() = default;
};

// One ready queue per distinct TaskPriority value. PriorityIndex() uses the enum value as index
// (BEST_EFFORT 0, USER_VISIBLE 1, USER_BLOCKING 2), so the two must change together.
constexpr size_t kNumPriorities = 3;

}  // namespace

// Reference counted because the pool and its runners share it. A pending task refers back to it
// through its runner, a cycle that ends when the task runs or is dropped.
class ThreadPoolImpl::Core : public RefCountedThreadSafe<Core> {
 public:
  explicit Core(std::string_view name) : name_(name) {}

  // Accepts or refuses under the lock, so the decision cannot interleave with Shutdown() or
  // Join(). Once shutdown has started only undelayed BLOCK_SHUTDOWN tasks are taken; once it has
  // completed, or joining has begun, none are.
  bool PostTask(scoped_refptr<PoolSequence> sequence,
                scoped_refptr<TaskRunner> runner,
                const Location& from_here,
                OnceClosure task,
                TimeDelta delay) {
    CHECK(task) << "Posting a null task from " << from_here.ToString();
    std::lock_guard<std::mutex> guard(lock_);
    if (joining_ || shutdown_complete_) {
      return false;
    }
    TaskShutdownBehavior behavior = sequence->traits.shutdown_behavior();
    // Comes before the refusal test below, so a BLOCK_SHUTDOWN task with a delay is refused during
    // shutdown.
    if (delay.is_positive() &&
        behavior == TaskShutdownBehavior::BLOCK_SHUTDOWN) {
      behavior = TaskShutdownBehavior::SKIP_ON_SHUTDOWN;
    }
    if (shutdown_started_ && behavior != TaskShutdownBehavior::BLOCK_SHUTDOWN) {
      return false;
    }
    PoolTask pool_task{std::move(task), from_here, behavior, std::move(runner)};
    if (delay.is_positive()) {
      // The counter keeps keys unique and breaks ties in posting order: two tasks due at the same
      // time t sort as (t, 4) and (t, 5). Without it the map would not insert the second.
      delayed_.emplace(DelayedKey(TimeTicks::Now() + delay, next_delayed_++),
                       DelayedTask{std::move(sequence), std::move(pool_task)});
      // One worker recomputes how long to sleep.
      work_cv_.notify_one();
    } else {
      EnqueueLocked(sequence, std::move(pool_task));
    }
    return true;
  }

  // Tasks posted earlier are not lost: a new worker looks at the queues before it sleeps.
  void Start(size_t num_threads) {
    std::lock_guard<std::mutex> guard(lock_);
    CHECK(workers_.empty()) << "The thread pool is started once";
    CHECK_GT(num_threads, 0u);
    for (size_t i = 0; i < num_threads; ++i) {
      // The thread holds a bare pointer to this Core, so the workers must be joined before the
      // last reference goes; ~ThreadPoolImpl does that.
      workers_.emplace_back(&Core::WorkerMain, this, i);
    }
  }

  // The workers keep going until Join(), so a CONTINUE_ON_SHUTDOWN task may still be running when
  // this returns. It must not be called from a pool task, which could end up waiting for itself.
  void Shutdown() {
    CHECK(!IsRunningPoolTask()) << "Thread pool shut down from a pool task";
    std::vector<PoolTask> dropped;
    std::unique_lock<std::mutex> lock(lock_);
    CHECK(!workers_.empty()) << "Shutdown of a thread pool never started";
    if (!shutdown_started_) {
      shutdown_started_ = true;
      // Wakes the workers so they drop what may no longer run.
      work_cv_.notify_all();
    }
    // New BLOCK_SHUTDOWN tasks can still arrive during the wait. It returns with the lock held, so
    // none can slip in before shutdown_complete_ is set.
    shutdown_cv_.wait(lock, [this] { return blocking_tasks_ == 0; });
    shutdown_complete_ = true;
    TakeAllLocked(&dropped);
    // The dropped tasks are destroyed after this. Destructors of bound arguments may post a task,
    // which would deadlock if this thread still held the lock.
    lock.unlock();
  }

  // Does not wait for tasks whose delay has not passed, but does wait for tasks posted by the ones
  // it waits for.
  void Flush() {
    CHECK(!IsRunningPoolTask()) << "Thread pool flushed from a pool task";
    std::unique_lock<std::mutex> lock(lock_);
    flush_cv_.wait(lock, [this] { return undelayed_tasks_ == 0; });
  }

  // Each worker finishes its current task and stops; whatever is pending is dropped,
  // BLOCK_SHUTDOWN tasks included. A later call returns at once.
  void Join() {
    CHECK(!IsRunningPoolTask()) << "Thread pool joined from a pool task";
    std::vector<std::thread> workers;
    {
      std::lock_guard<std::mutex> guard(lock_);
      if (joining_) {
        return;
      }
      joining_ = true;
      workers.swap(workers_);
      work_cv_.notify_all();
    }
    // Joined without the lock, which a worker needs to leave its loop. A worker may still put a
    // sequence back in ready_ on its way out, so the leftovers are collected only afterwards.
    for (std::thread& worker : workers) {
      worker.join();
    }
    // Declared before the guard so that it is destroyed after the lock is released.
    std::vector<PoolTask> dropped;
    std::lock_guard<std::mutex> guard(lock_);
    TakeAllLocked(&dropped);
  }

 private:
  friend class RefCountedThreadSafe<Core>;

  using DelayedKey = std::pair<TimeTicks, uint64_t>;
  struct DelayedTask {
    scoped_refptr<PoolSequence> sequence;
    PoolTask task;
  };

  ~Core() { CHECK(workers_.empty()); }

  static size_t PriorityIndex(TaskPriority priority) {
    return static_cast<size_t>(priority);
  }

  // Of three posts to an idle sequence, the first puts it in ready_ and the others only lengthen
  // its queue.
  void EnqueueLocked(const scoped_refptr<PoolSequence>& sequence,
                     PoolTask task) {
    if (task.shutdown_behavior == TaskShutdownBehavior::BLOCK_SHUTDOWN) {
      ++blocking_tasks_;
    }
    ++undelayed_tasks_;
    sequence->queue.push_back(std::move(task));
    if (!sequence->scheduled) {
      sequence->scheduled = true;
      ready_[PriorityIndex(sequence->traits.priority())].push_back(sequence);
      work_cv_.notify_one();
    }
  }

  // A delayed task joins its sequence's queue only here, so undelayed tasks posted after it can
  // run before it.
  void PromoteDueDelayedTasksLocked() {
    const TimeTicks now = TimeTicks::Now();
    while (!delayed_.empty() && delayed_.begin()->first.first <= now) {
      auto node = delayed_.extract(delayed_.begin());
      EnqueueLocked(node.mapped().sequence, std::move(node.mapped().task));
    }
  }

  scoped_refptr<PoolSequence> PopReadySequenceLocked() {
    // The index is tested and then lowered, so the body sees 2, 1, 0.
    for (size_t i = kNumPriorities; i-- > 0;) {
      if (!ready_[i].empty()) {
        scoped_refptr<PoolSequence> sequence = std::move(ready_[i].front());
        ready_[i].pop_front();
        return sequence;
      }
    }
    return nullptr;
  }

  // Moves every pending task out, to be destroyed outside the lock.
  void TakeAllLocked(std::vector<PoolTask>* dropped) {
    for (auto& ready : ready_) {
      // A sequence whose task is running is not in ready_, so its queue is left to the worker that
      // holds it.
      for (const scoped_refptr<PoolSequence>& sequence : ready) {
        for (PoolTask& task : sequence->queue) {
          dropped->push_back(std::move(task));
          --undelayed_tasks_;
        }
        sequence->queue.clear();
        sequence->scheduled = false;
      }
      ready.clear();
    }
    // Delayed tasks were not yet counted in undelayed_tasks_, so there is nothing to subtract.
    for (auto& [key, delayed] : delayed_) {
      dropped->push_back(std::move(delayed.task));
    }
    delayed_.clear();
    flush_cv_.notify_all();
  }

  void WorkerMain(size_t index) {
    // Linux limits a thread name to 15 characters plus the terminator and rejects longer ones. The
    // name "Test" gives "TestWorker0" for the first worker.
    const std::string thread_name =
        (name_ + "Worker" + std::to_string(index)).substr(0, 15);
    pthread_setname_np(pthread_self(), thread_name.c_str());

    std::unique_lock<std::mutex> lock(lock_);
    while (!joining_) {
      PromoteDueDelayedTasksLocked();
      scoped_refptr<PoolSequence> sequence = PopReadySequenceLocked();
      if (!sequence) {
        if (delayed_.empty()) {
          work_cv_.wait(lock);
        } else {
          const TimeDelta wait =
              delayed_.begin()->first.first - TimeTicks::Now();
          // A wait that is zero or negative returns at once. An early or spurious wake only costs
          // another pass of the loop.
          work_cv_.wait_for(lock,
                            std::chrono::microseconds(wait.InMicroseconds()));
        }
        continue;
      }

      // A sequence in ready_ has at least one task, so front() is valid. Its scheduled flag stays
      // true while the lock is released, so no other worker can take it.
      PoolTask task = std::move(sequence->queue.front());
      sequence->queue.pop_front();
      const TaskShutdownBehavior behavior = task.shutdown_behavior;
      const bool run = !shutdown_started_ ||
                       behavior == TaskShutdownBehavior::BLOCK_SHUTDOWN;
      // A SKIP_ON_SHUTDOWN task that started blocks shutdown until it ends.
      if (run && behavior == TaskShutdownBehavior::SKIP_ON_SHUTDOWN) {
        ++blocking_tasks_;
      }
      lock.unlock();
      if (run) {
        // The context ends with this block, before the task is cleared, while task.runner still
        // keeps the runner alive.
        TaskContext context;
        context.sequence_token = sequence->token;
        context.sequenced_task_runner = sequence->runner;
        context.in_pool_task = true;
        ScopedTaskContext scoped_context(context);
        std::move(task.closure).Run();
      }
      // The task's bound arguments and runner go outside the lock.
      task = PoolTask();
      lock.lock();

      // Undoes one increment: BLOCK_SHUTDOWN tasks were counted when queued, SKIP_ON_SHUTDOWN ones
      // just before running.
      if (run && behavior != TaskShutdownBehavior::CONTINUE_ON_SHUTDOWN &&
          --blocking_tasks_ == 0) {
        shutdown_cv_.notify_all();
      }
      // Counted down only after the bound arguments are destroyed, so a flush waits for their
      // destructors too.
      if (--undelayed_tasks_ == 0) {
        flush_cv_.notify_all();
      }
      if (!sequence->queue.empty()) {
        // Going to the back lets sequences of equal priority take turns, one task each.
        ready_[PriorityIndex(sequence->traits.priority())].push_back(sequence);
        work_cv_.notify_one();
      } else {
        sequence->scheduled = false;
      }
    }
  }

  const std::string name_;

  std::mutex lock_;
  std::condition_variable work_cv_;
  std::condition_variable shutdown_cv_;
  std::condition_variable flush_cv_;

  std::array<std::deque<scoped_refptr<PoolSequence>>, kNumPriorities> ready_;
  std::map<DelayedKey, DelayedTask> delayed_;
  uint64_t next_delayed_ = 0;

  // BLOCK_SHUTDOWN tasks pending or running, and SKIP_ON_SHUTDOWN ones
  // running: what Shutdown() waits for.
  int blocking_tasks_ = 0;
  // Undelayed tasks pending or running: what FlushForTesting() waits for.
  int undelayed_tasks_ = 0;

  bool shutdown_started_ = false;
  bool shutdown_complete_ = false;
  bool joining_ = false;
  std::vector<std::thread> workers_;
};

namespace {

class PooledSequencedTaskRunner : public SequencedTaskRunner {
 public:
  PooledSequencedTaskRunner(scoped_refptr<ThreadPoolImpl::Core> core,
                            const TaskTraits& traits)
      : core_(std::move(core)),
        sequence_(MakeRefCounted<PoolSequence>(traits, this)) {}

  bool PostDelayedTask(const Location& from_here,
                       OnceClosure task,
                       TimeDelta delay) override {
    // The task carries a reference to this runner, so the caller may drop its own right after
    // posting.
    return core_->PostTask(sequence_, scoped_refptr<TaskRunner>(this),
                           from_here, std::move(task), delay);
  }

  bool RunsTasksInCurrentSequence() const override {
    return SequenceToken::GetForCurrentThread() == sequence_->token;
  }

 private:
  ~PooledSequencedTaskRunner() override = default;

  const scoped_refptr<ThreadPoolImpl::Core> core_;
  const scoped_refptr<PoolSequence> sequence_;
};

class PooledParallelTaskRunner : public TaskRunner {
 public:
  PooledParallelTaskRunner(scoped_refptr<ThreadPoolImpl::Core> core,
                           const TaskTraits& traits)
      : core_(std::move(core)), traits_(traits) {}

  bool PostDelayedTask(const Location& from_here,
                       OnceClosure task,
                       TimeDelta delay) override {
    // A fresh sequence for each task means no shared queue, so tasks of one runner can run on
    // several workers at once.
    return core_->PostTask(MakeRefCounted<PoolSequence>(traits_, nullptr),
                           scoped_refptr<TaskRunner>(this), from_here,
                           std::move(task), delay);
  }

 private:
  ~PooledParallelTaskRunner() override = default;

  const scoped_refptr<ThreadPoolImpl::Core> core_;
  const TaskTraits traits_;
};

}  // namespace

ThreadPoolImpl::ThreadPoolImpl(std::string_view name)
    : core_(MakeRefCounted<Core>(name)) {}

ThreadPoolImpl::~ThreadPoolImpl() {
  core_->Join();
}

void ThreadPoolImpl::Start(const InitParams& init_params) {
  core_->Start(init_params.max_num_foreground_threads);
}

void ThreadPoolImpl::Shutdown() {
  core_->Shutdown();
}

void ThreadPoolImpl::FlushForTesting() {
  core_->Flush();
}

void ThreadPoolImpl::JoinForTesting() {
  core_->Join();
}

bool ThreadPoolImpl::PostDelayedTask(const Location& from_here,
                                     const TaskTraits& traits,
                                     OnceClosure task,
                                     TimeDelta delay) {
  return CreateTaskRunner(traits)->PostDelayedTask(from_here, std::move(task),
                                                   delay);
}

scoped_refptr<TaskRunner> ThreadPoolImpl::CreateTaskRunner(
    const TaskTraits& traits) {
  return MakeRefCounted<PooledParallelTaskRunner>(core_, traits);
}

scoped_refptr<SequencedTaskRunner> ThreadPoolImpl::CreateSequencedTaskRunner(
    const TaskTraits& traits) {
  return MakeRefCounted<PooledSequencedTaskRunner>(core_, traits);
}

}  // namespace base::internal

// SequenceToken identifies a sequence: the tasks of one sequenced task
// runner, or a thread outside of any pool task. Code can ask which sequence
// it runs on with SequenceToken::GetForCurrentThread().
#ifndef BASE_SEQUENCE_TOKEN_H_
#define BASE_SEQUENCE_TOKEN_H_

#include <cstdint>

namespace base {

class SequencedTaskRunner;
class SingleThreadTaskRunner;

class SequenceToken {
 public:
  // An invalid token, equal to no sequence.
  constexpr SequenceToken() = default;

  // A new token, different from every other.
  static SequenceToken Create();

  // The sequence of the task running on this thread; outside of a pooled
  // task, the thread's own sequence (so a thread-bound task runner such as
  // the main thread's shares its thread's token).
  static SequenceToken GetForCurrentThread();

  constexpr bool IsValid() const { return token_ != 0; }
  constexpr uint64_t ToInternalValue() const { return token_; }
  constexpr bool operator==(const SequenceToken&) const = default;

 private:
  constexpr explicit SequenceToken(uint64_t token) : token_(token) {}

  uint64_t token_ = 0;
};

namespace internal {

// What the code of a running task sees: its sequence and the current default
// task runners. Workers of the thread pool (and the test task environment,
// which runs pool tasks on the main thread) set it around each task.
struct TaskContext {
  SequenceToken sequence_token;  // Invalid: the thread's own.
  SequencedTaskRunner* sequenced_task_runner = nullptr;
  SingleThreadTaskRunner* single_thread_task_runner = nullptr;
  bool in_pool_task = false;
};

const TaskContext& GetCurrentTaskContext();
// For the current-default handles of the task runners.
TaskContext& MutableTaskContext();

// Replaces this thread's task context while alive, restoring the previous
// one afterwards. The runners must outlive it.
class ScopedTaskContext {
 public:
  explicit ScopedTaskContext(const TaskContext& context);
  ScopedTaskContext(const ScopedTaskContext&) = delete;
  ScopedTaskContext& operator=(const ScopedTaskContext&) = delete;
  ~ScopedTaskContext();

 private:
  TaskContext previous_;
};

// True while this thread runs a thread-pool task.
bool IsRunningPoolTask();

}  // namespace internal

}  // namespace base

#endif  // BASE_SEQUENCE_TOKEN_H_

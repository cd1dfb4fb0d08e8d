// Traits of thread-pool tasks: priority, what happens to them at shutdown,
// and whether they may block. Built from any of MayBlock(),
// WithBaseSyncPrimitives(), a TaskPriority and a TaskShutdownBehavior:
//   {base::MayBlock(), base::TaskPriority::USER_VISIBLE,
//    base::TaskShutdownBehavior::BLOCK_SHUTDOWN}
#ifndef BASE_TASK_TASK_TRAITS_H_
#define BASE_TASK_TASK_TRAITS_H_

#include <cstdint>
#include <ostream>
#include <type_traits>

namespace base {

enum class TaskPriority : uint8_t {
  LOWEST = 0,
  // Work the user does not notice if it is delayed (cleanup, metrics).
  BEST_EFFORT = LOWEST,
  // Work whose result the user sees eventually (saving, loading data).
  USER_VISIBLE,
  // Work the user is waiting for right now.
  USER_BLOCKING,
  HIGHEST = USER_BLOCKING,
};

enum class TaskShutdownBehavior : uint8_t {
  // Not started tasks are dropped at shutdown; running ones are not waited
  // for and may still run while the process exits.
  CONTINUE_ON_SHUTDOWN,
  // Not started tasks are dropped at shutdown; running ones are waited for.
  SKIP_ON_SHUTDOWN,
  // Shutdown waits for every posted task. Delayed tasks do not block
  // shutdown: they behave as SKIP_ON_SHUTDOWN.
  BLOCK_SHUTDOWN,
};

// The task may block (file access, sleeping).
struct MayBlock {};
// The task may wait on synchronisation primitives.
struct WithBaseSyncPrimitives {};

namespace internal {

template <typename T>
inline constexpr bool kIsTaskTrait =
    std::is_same_v<T, TaskPriority> ||
    std::is_same_v<T, TaskShutdownBehavior> || std::is_same_v<T, MayBlock> ||
    std::is_same_v<T, WithBaseSyncPrimitives>;

}  // namespace internal

class TaskTraits {
 public:
  constexpr TaskTraits() = default;

  // Any combination of the trait values above, each kind at most once.
  template <typename... Args>
  requires(sizeof...(Args) > 0 && (internal::kIsTaskTrait<Args> &&
                                   ...)) constexpr TaskTraits(Args... args) {
    static_assert(Count<TaskPriority, Args...>() <= 1,
                  "TaskTraits: priority given more than once");
    static_assert(Count<TaskShutdownBehavior, Args...>() <= 1,
                  "TaskTraits: shutdown behavior given more than once");
    static_assert(Count<MayBlock, Args...>() <= 1,
                  "TaskTraits: MayBlock given more than once");
    static_assert(Count<WithBaseSyncPrimitives, Args...>() <= 1,
                  "TaskTraits: WithBaseSyncPrimitives given more than once");
    (Apply(args), ...);
  }

  constexpr TaskPriority priority() const { return priority_; }
  constexpr bool priority_set_explicitly() const { return priority_set_; }
  constexpr TaskShutdownBehavior shutdown_behavior() const {
    return shutdown_behavior_;
  }
  constexpr bool shutdown_behavior_set_explicitly() const {
    return shutdown_behavior_set_;
  }
  constexpr bool may_block() const { return may_block_; }
  constexpr bool with_base_sync_primitives() const {
    return with_base_sync_primitives_;
  }

  constexpr void UpdatePriority(TaskPriority priority) {
    priority_ = priority;
    priority_set_ = true;
  }

  constexpr bool operator==(const TaskTraits&) const = default;

 private:
  template <typename T, typename... Args>
  static constexpr int Count() {
    return (0 + ... + (std::is_same_v<T, Args> ? 1 : 0));
  }

  constexpr void Apply(TaskPriority priority) {
    priority_ = priority;
    priority_set_ = true;
  }
  constexpr void Apply(TaskShutdownBehavior behavior) {
    shutdown_behavior_ = behavior;
    shutdown_behavior_set_ = true;
  }
  constexpr void Apply(MayBlock) { may_block_ = true; }
  constexpr void Apply(WithBaseSyncPrimitives) {
    with_base_sync_primitives_ = true;
  }

  TaskPriority priority_ = TaskPriority::USER_VISIBLE;
  TaskShutdownBehavior shutdown_behavior_ =
      TaskShutdownBehavior::SKIP_ON_SHUTDOWN;
  bool priority_set_ = false;
  bool shutdown_behavior_set_ = false;
  bool may_block_ = false;
  bool with_base_sync_primitives_ = false;
};

const char* TaskPriorityToString(TaskPriority priority);
const char* TaskShutdownBehaviorToString(TaskShutdownBehavior behavior);
std::ostream& operator<<(std::ostream& out, TaskPriority priority);
std::ostream& operator<<(std::ostream& out, TaskShutdownBehavior behavior);

}  // namespace base

#endif  // BASE_TASK_TASK_TRAITS_H_

/*
 * Turns the two trait enums into their qualified names; the stream operators print through the
 * string functions.
 */
#include "base/task/task_traits.h"

namespace base {

const char* TaskPriorityToString(TaskPriority priority) {
  switch (priority) {
    case TaskPriority::BEST_EFFORT:
      return "TaskPriority::BEST_EFFORT";
    case TaskPriority::USER_VISIBLE:
      return "TaskPriority::USER_VISIBLE";
    case TaskPriority::USER_BLOCKING:
      return "TaskPriority::USER_BLOCKING";
  }
  // Reached only by a value that is no enumerator, such as one cast from an integer. LOWEST and
  // HIGHEST need no cases, as they equal BEST_EFFORT and USER_BLOCKING and print under those
  // names.
  return "";
}

const char* TaskShutdownBehaviorToString(TaskShutdownBehavior behavior) {
  switch (behavior) {
    case TaskShutdownBehavior::CONTINUE_ON_SHUTDOWN:
      return "TaskShutdownBehavior::CONTINUE_ON_SHUTDOWN";
    case TaskShutdownBehavior::SKIP_ON_SHUTDOWN:
      return "TaskShutdownBehavior::SKIP_ON_SHUTDOWN";
    case TaskShutdownBehavior::BLOCK_SHUTDOWN:
      return "TaskShutdownBehavior::BLOCK_SHUTDOWN";
  }
  return "";
}

std::ostream& operator<<(std::ostream& out, TaskPriority priority) {
  return out << TaskPriorityToString(priority);
}

std::ostream& operator<<(std::ostream& out, TaskShutdownBehavior behavior) {
  return out << TaskShutdownBehaviorToString(behavior);
}

}  // namespace base

/*
 * Checks how TaskTraits turns its constructor arguments into stored values. A table covers the
 * defaults and several argument orders, and static assertions check the record of what was given
 * explicitly.
 */
#include "base/task/task_traits.h"

#include "gtest/gtest.h"

namespace base {
namespace {

TEST(TaskTraitsTest, ValuesAndDefaults) {
  struct Case {
    TaskTraits traits;
    TaskPriority priority;
    TaskShutdownBehavior shutdown;
    bool may_block;
    bool sync_primitives;
  };
  const Case cases[] = {
      {{},
       TaskPriority::USER_VISIBLE,
       TaskShutdownBehavior::SKIP_ON_SHUTDOWN,
       false,
       false},
      {{MayBlock(), TaskPriority::USER_VISIBLE,
        TaskShutdownBehavior::BLOCK_SHUTDOWN},
       TaskPriority::USER_VISIBLE,
       TaskShutdownBehavior::BLOCK_SHUTDOWN,
       true,
       false},
      {{TaskShutdownBehavior::CONTINUE_ON_SHUTDOWN, TaskPriority::BEST_EFFORT},
       TaskPriority::BEST_EFFORT,
       TaskShutdownBehavior::CONTINUE_ON_SHUTDOWN,
       false,
       false},
      {{WithBaseSyncPrimitives(), TaskPriority::USER_BLOCKING},
       TaskPriority::USER_BLOCKING,
       TaskShutdownBehavior::SKIP_ON_SHUTDOWN,
       false,
       true},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(test.traits.priority(), test.priority);
    EXPECT_EQ(test.traits.shutdown_behavior(), test.shutdown);
    EXPECT_EQ(test.traits.may_block(), test.may_block);
    EXPECT_EQ(test.traits.with_base_sync_primitives(), test.sync_primitives);
  }
  // Being constexpr, this also shows that traits can be built at compile time. The priority reads
  // USER_VISIBLE by default here, yet its flag stays false, because the constructor sets the flag
  // only when a TaskPriority is among its arguments.
  constexpr TaskTraits kSaveTraits = {MayBlock(),
                                      TaskShutdownBehavior::BLOCK_SHUTDOWN};
  static_assert(kSaveTraits.shutdown_behavior_set_explicitly());
  static_assert(!kSaveTraits.priority_set_explicitly());
}

}  // namespace
}  // namespace base

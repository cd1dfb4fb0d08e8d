/*
 * Checks where and when a wrapped callback runs and where an unrun one is destroyed. The tests
 * post between the main thread and a pool sequence, and nothing posted runs until RunUntilIdle()
 * is called, so each can look at the state before and after.
 */
#include "base/task/bind_post_task.h"

#include <memory>

#include "base/functional/bind.h"
#include "base/task/thread_pool.h"
#include "base/test/bind.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"

namespace base {
namespace {

class BindPostTaskTest : public testing::Test {
 protected:
  // Declared before pool_, because members are initialized in order and the pool runner is created
  // within this environment.
  test::TaskEnvironment env_;
  scoped_refptr<SequencedTaskRunner> pool_ =
      ThreadPool::CreateSequencedTaskRunner({MayBlock()});
};

TEST_F(BindPostTaskTest, RunsOnTheTargetWithTheArguments) {
  int received = 0;
  bool on_pool = false;
  OnceCallback<void(std::unique_ptr<int>)> callback =
      BindPostTask(pool_, BindLambdaForTesting([&](std::unique_ptr<int> value) {
                     received = *value;
                     on_pool = pool_->RunsTasksInCurrentSequence();
                   }));
  std::move(callback).Run(std::make_unique<int>(3));
  // Run() has only posted the task so far.
  EXPECT_EQ(received, 0);
  env_.RunUntilIdle();
  EXPECT_EQ(received, 3);
  EXPECT_TRUE(on_pool);

  int runs = 0;
  RepeatingCallback<void(int)> repeating = BindPostTask(
      pool_, BindRepeating([](int* runs, int n) { *runs += n; }, &runs));
  repeating.Run(1);
  repeating.Run(2);
  env_.RunUntilIdle();
  // Both runs arrive with their own argument: 1 + 2 = 3.
  EXPECT_EQ(runs, 3);
}

TEST_F(BindPostTaskTest, ToCurrentDefaultReturnsToThePostingSequence) {
  bool back_on_pool = false;
  pool_->PostTask(
      FROM_HERE, BindLambdaForTesting([&] {
        // Bound inside a pool task, so the current default is pool_. The main thread then runs the
        // wrapper, which posts the lambda back to pool_.
        OnceClosure reply = BindPostTaskToCurrentDefault(BindLambdaForTesting(
            [&] { back_on_pool = pool_->RunsTasksInCurrentSequence(); }));
        env_.GetMainThreadTaskRunner()->PostTask(FROM_HERE, std::move(reply));
      }));
  env_.RunUntilIdle();
  EXPECT_TRUE(back_on_pool);
}

TEST_F(BindPostTaskTest, UnrunCallbackIsDestroyedOnTheTarget) {
  struct Probe {
    Probe(scoped_refptr<SequencedTaskRunner> target, bool* on_target)
        : target(std::move(target)), on_target(on_target) {}
    // Records the sequence on which the destructor runs.
    ~Probe() { *on_target = target->RunsTasksInCurrentSequence(); }
    scoped_refptr<SequencedTaskRunner> target;
    bool* on_target;
  };
  bool destroyed_on_target = false;
  {
    OnceClosure callback = BindPostTask(
        pool_, BindOnce([](std::unique_ptr<Probe>) {},
                        std::make_unique<Probe>(pool_, &destroyed_on_target)));
  }
  // The wrapper is gone, but the probe now waits in a task on pool_, so its destructor has not yet
  // set the flag.
  EXPECT_FALSE(destroyed_on_target);
  env_.RunUntilIdle();
  EXPECT_TRUE(destroyed_on_target);
}

}  // namespace
}  // namespace base

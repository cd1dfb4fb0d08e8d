/*
 * Checks that SequenceChecker follows sequences rather than threads. The tests call one checker
 * from the main thread, from pool tasks and from a plain std::thread; pool tasks run once
 * env.RunUntilIdle() is called.
 */
#include "base/sequence_checker.h"

#include <memory>
#include <thread>

#include "base/task/thread_pool.h"
#include "base/test/bind.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"

namespace base {
namespace {

TEST(SequenceCheckerTest, BoundToTheCreatingSequence) {
  // Made before the environment: the main thread's sequence is the thread's.
  SequenceChecker made_early;
  test::TaskEnvironment env;
  SequenceChecker checker;
  EXPECT_TRUE(checker.CalledOnValidSequence());
  EXPECT_TRUE(made_early.CalledOnValidSequence());

  scoped_refptr<SequencedTaskRunner> pool =
      ThreadPool::CreateSequencedTaskRunner({});
  // Starts as true so that the expectation below also fails if the task never runs.
  bool valid_in_pool = true;
  pool->PostTask(FROM_HERE, BindLambdaForTesting([&] {
                   valid_in_pool = checker.CalledOnValidSequence();
                 }));
  // The environment runs pool tasks on the main thread, so the check fails because of the task's
  // token, not because of a different thread.
  env.RunUntilIdle();
  EXPECT_FALSE(valid_in_pool);

  // A thread outside the pool has a token of its own, so it is rejected as well.
  bool valid_on_thread = true;
  std::thread([&] {
    valid_on_thread = checker.CalledOnValidSequence();
  }).join();
  EXPECT_FALSE(valid_on_thread);
  EXPECT_TRUE(checker.CalledOnValidSequence());
}

TEST(SequenceCheckerTest, DetachedCheckerBindsToItsNextSequence) {
  test::TaskEnvironment env;
  SequenceChecker checker;
  DETACH_FROM_SEQUENCE(checker);
  scoped_refptr<SequencedTaskRunner> pool =
      ThreadPool::CreateSequencedTaskRunner({});
  bool first = false, second = false;
  pool->PostTask(FROM_HERE, BindLambdaForTesting([&] {
                   // This first check after the detach binds the checker to the pool sequence; the
                   // second task shares that sequence and passes.
                   first = checker.CalledOnValidSequence();
                 }));
  pool->PostTask(FROM_HERE, BindLambdaForTesting([&] {
                   second = checker.CalledOnValidSequence();
                 }));
  env.RunUntilIdle();
  EXPECT_TRUE(first);
  EXPECT_TRUE(second);
  // The creating sequence has no claim left once another one is bound.
  EXPECT_FALSE(checker.CalledOnValidSequence());
}

TEST(SequenceCheckerDeathTest, MacroFailsOffSequence) {
  test::TaskEnvironment env;
  SEQUENCE_CHECKER(checker);
  DCHECK_CALLED_ON_VALID_SEQUENCE(checker);
  // The note is optional: the macro streams it after its fixed text only when it is given.
  DCHECK_CALLED_ON_VALID_SEQUENCE(checker, "with a note");
  ThreadPool::PostTask(FROM_HERE, BindLambdaForTesting([&] {
                         EXPECT_DEATH(
                             DCHECK_CALLED_ON_VALID_SEQUENCE(
                                 checker, "model used off its sequence"),
                             "model used off its sequence");
                       }));
  env.RunUntilIdle();
}

}  // namespace
}  // namespace base

/*
 * Exercises RunLoop on a real SingleThreadTaskExecutor: quits from other threads, delayed tasks,
 * nesting, quitting when idle, and the executor's own lifetime. The fixture's executor serves the
 * test's thread, so what is posted to runner_ waits until a loop runs on that thread. Tasks append
 * to log_, and the tests compare its contents and order with what the loop should have run before
 * it returned. The last two tests do without the fixture, since they destroy executors or need a
 * thread that has none.
 */
#include "base/run_loop.h"

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/functional/bind.h"
#include "base/task/single_thread_task_executor.h"
#include "base/task/single_thread_task_runner.h"
#include "base/test/bind.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// The running program's main thread: real time, no thread pool.
class RunLoopTest : public testing::Test {
 protected:
  OnceClosure Log(std::string what) {
    return BindLambdaForTesting([this, what] { log_.push_back(what); });
  }

  // Declared before runner_, whose initializer reads it.
  SingleThreadTaskExecutor executor_{MessagePumpType::UI};
  scoped_refptr<SingleThreadTaskRunner> runner_ = executor_.task_runner();
  std::vector<std::string> log_;
};

TEST_F(RunLoopTest, ExecutorIsTheThreadsDefault) {
  EXPECT_EQ(SingleThreadTaskRunner::GetCurrentDefault(), runner_);
  EXPECT_EQ(SequencedTaskRunner::GetCurrentDefault(), runner_);
  EXPECT_TRUE(runner_->BelongsToCurrentThread());
  bool off_thread = true;
  std::thread([&] {
    off_thread = !runner_->RunsTasksInCurrentSequence();
  }).join();
  EXPECT_TRUE(off_thread);
}

// The quit may arrive before or after Run() starts, and either order has to end the loop.
TEST_F(RunLoopTest, QuitFromAnotherThread) {
  RunLoop by_closure;
  std::thread first([quit = by_closure.QuitClosure()] { quit.Run(); });
  by_closure.Run();
  first.join();

  RunLoop by_call;
  // Queued before the second thread exists, so it is ahead of the quit that thread posts and must
  // run first.
  runner_->PostTask(FROM_HERE, Log("task"));
  std::thread second([&by_call] { by_call.Quit(); });
  by_call.Run();
  second.join();
  EXPECT_EQ(log_, std::vector<std::string>{"task"});
}

TEST_F(RunLoopTest, DelayedTasksWaitForTheirTime) {
  const TimeTicks start = TimeTicks::Now();
  RunLoop run_loop;
  TimeTicks ran_at;
  runner_->PostDelayedTask(FROM_HERE, BindLambdaForTesting([&] {
                             ran_at = TimeTicks::Now();
                             run_loop.Quit();
                           }),
                           Milliseconds(20));
  runner_->PostTask(FROM_HERE, Log("immediate"));
  // A separate loop, because run_loop can run only once and is still needed below. It runs the
  // immediate task and returns without waiting for the delayed one, so ran_at is still null.
  RunLoop().RunUntilIdle();
  EXPECT_EQ(log_, std::vector<std::string>{"immediate"});
  EXPECT_TRUE(ran_at.is_null());
  run_loop.Run();
  // Only a lower bound: a delayed task may run late but not early, and start was taken before it
  // was posted.
  EXPECT_GE(ran_at - start, Milliseconds(20));
}

TEST_F(RunLoopTest, NestedLoopsQuitInnermostFirst) {
  RunLoop outer;
  runner_->PostTask(FROM_HERE, BindLambdaForTesting([&] {
                      RunLoop inner;
                      // Quitting the outer loop does not end the inner one.
                      outer.Quit();
                      // The three tasks run in posting order: the first logs, the second quits the
                      // inner loop, and the third stays queued. The outer loop has been quit
                      // already, so it returns after this task without running the third either.
                      runner_->PostTask(FROM_HERE, Log("in inner"));
                      runner_->PostTask(FROM_HERE, inner.QuitClosure());
                      runner_->PostTask(FROM_HERE, Log("after inner quit"));
                      EXPECT_TRUE(RunLoop::IsRunningOnCurrentThread());
                      inner.Run();
                      EXPECT_TRUE(RunLoop::IsRunningOnCurrentThread());
                      log_.push_back("inner returned");
                    }));
  outer.Run();
  EXPECT_FALSE(RunLoop::IsRunningOnCurrentThread());
  EXPECT_EQ(log_, (std::vector<std::string>{"in inner", "inner returned"}));
  // A fresh loop picks up the task that both earlier loops left in the queue.
  RunLoop().RunUntilIdle();
  EXPECT_EQ(log_.back(), "after inner quit");
}

TEST_F(RunLoopTest, QuitWhenIdleRunsWhatIsReady) {
  RunLoop run_loop;
  // Asked for first, yet the loop goes on while tasks are ready, including one posted by a later
  // task. The task due in an hour is not ready and does not hold the loop.
  runner_->PostTask(FROM_HERE, run_loop.QuitWhenIdleClosure());
  runner_->PostTask(FROM_HERE, BindLambdaForTesting([&] {
                      runner_->PostTask(FROM_HERE, Log("posted by a task"));
                    }));
  runner_->PostDelayedTask(FROM_HERE, Log("delayed"), Hours(1));
  run_loop.Run();
  EXPECT_EQ(log_, std::vector<std::string>{"posted by a task"});
}

TEST(RunLoopExecutorTest, DestroyingTheExecutorDropsPendingTasks) {
  auto bound = std::make_shared<int>(0);
  scoped_refptr<SingleThreadTaskRunner> runner;
  {
    SingleThreadTaskExecutor executor;
    runner = executor.task_runner();
    runner->PostTask(FROM_HERE, BindOnce([](std::shared_ptr<int>) {}, bound));
    runner->PostDelayedTask(
        FROM_HERE, BindOnce([](std::shared_ptr<int>) {}, bound), Hours(1));
    // The local pointer plus the copy bound into each of the two pending callbacks.
    EXPECT_EQ(bound.use_count(), 3);
  }
  EXPECT_EQ(bound.use_count(), 1);
  EXPECT_FALSE(SingleThreadTaskRunner::HasCurrentDefault());
  // The runner outlives its executor through the reference held here, and then refuses tasks by
  // returning false.
  EXPECT_FALSE(runner->PostTask(FROM_HERE, BindOnce([] {})));
}

// Each statement runs in a child process, so executors made inside it do not exist for the
// statements that follow.
TEST(RunLoopDeathTest, Misuse) {
  EXPECT_DEATH(RunLoop(), "needs a SingleThreadTaskExecutor");
  EXPECT_DEATH(
      {
        SingleThreadTaskExecutor executor;
        RunLoop run_loop;
        run_loop.RunUntilIdle();
        run_loop.RunUntilIdle();
      },
      "only once");
  EXPECT_DEATH(
      {
        SingleThreadTaskExecutor first;
        SingleThreadTaskExecutor second;
      },
      "only one");
}

}  // namespace
}  // namespace base

/*
 * Posts closures to the main thread and the thread pool under a test environment, then checks what
 * ran, in which order, on which sequence and at what time. With mock time the clock moves when a
 * test advances it or when a running loop has nothing left but delayed tasks, so elapsed times can
 * be compared exactly. The first fixture shares one environment, its starting tick and a log that
 * tasks append to, which makes the log a record of execution order. Other cases build their own
 * environment to cover teardown, real time, timeouts and misuse. The last ones check lambda
 * binding and futures that run a loop until a callback delivers.
 */
#include "base/test/task_environment.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/sequence_token.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/single_thread_task_runner.h"
#include "base/task/thread_pool.h"
#include "base/task/thread_pool/thread_pool_instance.h"
#include "base/test/bind.h"
#include "base/test/scoped_run_loop_timeout.h"
#include "base/test/test_future.h"
#include "base/timer/timer.h"
#include "gtest/gtest-spi.h"
#include "gtest/gtest.h"

namespace base::test {
namespace {

using TimeSource = TaskEnvironment::TimeSource;

class MockTimeTest : public testing::Test {
 protected:
  // Must stay the first member: start_ and main_ are initialized from it.
  TaskEnvironment env_{TimeSource::MOCK_TIME};
  // Tests compare differences from this tick, as the absolute value of the mock clock carries no
  // meaning.
  const TimeTicks start_ = env_.NowTicks();
  scoped_refptr<SingleThreadTaskRunner> main_ = env_.GetMainThreadTaskRunner();
  std::vector<std::string> log_;

  // The closure keeps a plain pointer to the fixture and its own copy of the text. The log has no
  // lock, so these tests depend on tasks not running at the same time, even those on different
  // pool sequences.
  OnceClosure Log(std::string what) {
    return BindLambdaForTesting([this, what] { log_.push_back(what); });
  }
};

TEST_F(MockTimeTest, TasksRunByRunTimeThenPostingOrderAcrossSequences) {
  scoped_refptr<SequencedTaskRunner> a =
      ThreadPool::CreateSequencedTaskRunner({MayBlock()});
  scoped_refptr<SequencedTaskRunner> b =
      ThreadPool::CreateSequencedTaskRunner({TaskPriority::BEST_EFFORT});
  // Posted before "a1" on the same sequence but due later, so "a1" overtakes it.
  a->PostDelayedTask(FROM_HERE, Log("a-late"), Seconds(2));
  a->PostTask(FROM_HERE, Log("a1"));
  main_->PostTask(FROM_HERE, Log("main1"));
  b->PostDelayedTask(FROM_HERE, Log("b-soon"), Seconds(1));
  a->PostTask(FROM_HERE, Log("a2"));
  ThreadPool::PostTask(FROM_HERE, Log("parallel"));
  main_->PostDelayedTask(FROM_HERE, Log("main-late"), Seconds(2));

  // Runs what is due without moving the clock, so the three delayed tasks stay queued.
  env_.RunUntilIdle();
  EXPECT_EQ(log_, (std::vector<std::string>{"a1", "main1", "a2", "parallel"}));
  // The window takes in both 1 s and 2 s. "a-late" and "main-late" are both due at 2 s, and the
  // earlier post goes first even though they belong to different sequences.
  env_.FastForwardBy(Seconds(2));
  EXPECT_EQ(log_, (std::vector<std::string>{"a1", "main1", "a2", "parallel",
                                            "b-soon", "a-late", "main-late"}));
}

TEST_F(MockTimeTest, EachTaskSeesOnlyItsOwnSequence) {
  scoped_refptr<SequencedTaskRunner> a =
      ThreadPool::CreateSequencedTaskRunner({});
  scoped_refptr<SequencedTaskRunner> b =
      ThreadPool::CreateSequencedTaskRunner({});
  scoped_refptr<TaskRunner> parallel = ThreadPool::CreateTaskRunner({});

  EXPECT_TRUE(main_->RunsTasksInCurrentSequence());
  EXPECT_FALSE(a->RunsTasksInCurrentSequence());
  EXPECT_EQ(SequencedTaskRunner::GetCurrentDefault(), main_);

  struct Seen {
    bool in_a = false, in_b = false, in_main = false;
    // Starts as the opposite of the expected value, so the check below fails if the task never
    // wrote it.
    bool has_single_thread = true;
    scoped_refptr<SequencedTaskRunner> current;
  };
  Seen seen_in_a;
  // The tasks here write to locals by reference, which is why they have to finish in
  // RunUntilIdle() before the results are read.
  a->PostTask(FROM_HERE, BindLambdaForTesting([&] {
                seen_in_a = {a->RunsTasksInCurrentSequence(),
                             b->RunsTasksInCurrentSequence(),
                             main_->RunsTasksInCurrentSequence(),
                             SingleThreadTaskRunner::HasCurrentDefault(),
                             SequencedTaskRunner::GetCurrentDefault()};
              }));
  // One token per task. Two tasks from the same parallel runner must differ, because each such
  // task counts as a sequence of its own and has no default runner to post back to.
  std::vector<SequenceToken> parallel_tokens;
  bool parallel_has_default = true;
  for (int i = 0; i < 2; ++i) {
    parallel->PostTask(
        FROM_HERE, BindLambdaForTesting([&] {
          parallel_tokens.push_back(SequenceToken::GetForCurrentThread());
          parallel_has_default = SequencedTaskRunner::HasCurrentDefault();
        }));
  }
  env_.RunUntilIdle();

  EXPECT_TRUE(seen_in_a.in_a);
  EXPECT_FALSE(seen_in_a.in_b);
  EXPECT_FALSE(seen_in_a.in_main);
  EXPECT_FALSE(seen_in_a.has_single_thread);
  EXPECT_EQ(seen_in_a.current, a);
  // Fatal on a mismatch, since the next check indexes both elements.
  ASSERT_EQ(parallel_tokens.size(), 2u);
  EXPECT_NE(parallel_tokens[0], parallel_tokens[1]);
  EXPECT_FALSE(parallel_has_default);
  // Back on the main thread afterwards.
  EXPECT_TRUE(main_->RunsTasksInCurrentSequence());
  EXPECT_EQ(SequencedTaskRunner::GetCurrentDefault(), main_);
}

TEST_F(MockTimeTest, FastForwardRunsEachTaskAtItsTime) {
  std::vector<TimeDelta> at;
  // A chain of delayed tasks that post the next, as a poll would.
  RepeatingClosure step;
  // The lambda captures `step` by reference in order to repost itself, so the variable is declared
  // before it is assigned. One repost is still pending when the test returns; it refers to locals
  // that are gone by then and has to be dropped by the environment, not run.
  step = BindLambdaForTesting([&] {
    at.push_back(env_.NowTicks() - start_);
    ThreadPool::PostDelayedTask(FROM_HERE, step, Milliseconds(400));
  });
  ThreadPool::PostDelayedTask(FROM_HERE, step, Milliseconds(400));

  // Steps fall at 400 and 800 ms; the next, at 1200 ms, is outside the window. The clock still
  // ends at 1000 ms, not at the last task run.
  env_.FastForwardBy(Milliseconds(1000));
  EXPECT_EQ(at, (std::vector<TimeDelta>{Milliseconds(400), Milliseconds(800)}));
  EXPECT_EQ(env_.NowTicks() - start_, Milliseconds(1000));
  // Exactly at the end of the window counts.
  env_.FastForwardBy(Milliseconds(200));
  // The clock is now at 1200 ms, just when the third step is due.
  EXPECT_EQ(at.size(), 3u);
}

TEST_F(MockTimeTest, AdvanceClockMovesTimeWithoutRunning) {
  const Time wall_start = Time::Now();
  main_->PostDelayedTask(FROM_HERE, Log("due"), Seconds(3));
  main_->PostDelayedTask(FROM_HERE, Log("later"), Seconds(10));
  EXPECT_EQ(env_.GetPendingMainThreadTaskCount(), 2u);
  // The smaller of the two delays, 3 s and 10 s.
  EXPECT_EQ(env_.NextMainThreadPendingTaskDelay(), Seconds(3));
  EXPECT_TRUE(env_.NextTaskIsDelayed());

  // Leaves "due" 2 s overdue and "later" with 5 s to go, with neither run.
  env_.AdvanceClock(Seconds(5));
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(env_.NowTicks() - start_, Seconds(5));
  EXPECT_EQ(Time::Now() - wall_start, Seconds(5));
  // An overdue task reports a zero delay, not minus 2 s.
  EXPECT_EQ(env_.NextMainThreadPendingTaskDelay(), TimeDelta());
  EXPECT_FALSE(env_.MainThreadIsIdle());

  env_.RunUntilIdle();
  EXPECT_EQ(log_, std::vector<std::string>{"due"});
  // "later" is due at 10 s and the clock stands at 5 s.
  EXPECT_EQ(env_.NextMainThreadPendingTaskDelay(), Seconds(5));
  env_.FastForwardUntilNoTasksRemain();
  EXPECT_EQ(env_.GetPendingMainThreadTaskCount(), 0u);
  // An empty queue reports the maximum delay, which keeps it apart from the zero of a task that is
  // already due.
  EXPECT_EQ(env_.NextMainThreadPendingTaskDelay(), TimeDelta::Max());
  // The clock stops at the last task's time.
  EXPECT_EQ(env_.NowTicks() - start_, Seconds(10));
}

TEST_F(MockTimeTest, RunLoopQuitFromAPoolTask) {
  RunLoop run_loop;
  ThreadPool::PostTask(FROM_HERE, run_loop.QuitClosure());
  run_loop.Run();
  // The quit task was due at once, so the loop had no reason to move the clock.
  EXPECT_EQ(env_.NowTicks(), start_);

  // With nothing else to do, Run() moves mock time to the next delayed task.
  RunLoop delayed_loop;
  ThreadPool::PostDelayedTask(FROM_HERE, delayed_loop.QuitClosure(),
                              Minutes(5));
  delayed_loop.Run();
  EXPECT_EQ(env_.NowTicks() - start_, Minutes(5));
}

TEST_F(MockTimeTest, RunLoopQuitFromAnotherThread) {
  // Run() returns once the other thread quits it, and waiting for that
  // thread does not move mock time.
  std::atomic<bool> quit_sent{false};
  RunLoop run_loop;
  std::thread other([&quit_sent, quit = run_loop.QuitClosure()] {
    // Set before the quit, so that Run() cannot return while the flag is still false.
    quit_sent = true;
    quit.Run();
  });
  run_loop.Run();
  EXPECT_TRUE(quit_sent);
  other.join();

  std::atomic<bool> direct_quit_sent{false};
  RunLoop direct;
  // This thread calls the loop object itself instead of a quit closure, so `direct` has to outlive
  // the thread; the join below sees to that.
  std::thread quitter([&direct, &direct_quit_sent] {
    direct_quit_sent = true;
    direct.Quit();
  });
  direct.Run();
  EXPECT_TRUE(direct_quit_sent);
  quitter.join();
  EXPECT_EQ(env_.NowTicks(), start_);
}

TEST_F(MockTimeTest, NestedLoopsAndQuitWhenIdle) {
  RunLoop outer;
  main_->PostTask(FROM_HERE, BindLambdaForTesting([&] {
                    RunLoop inner;
                    main_->PostTask(FROM_HERE, Log("inside nested loop"));
                    // Queued behind the log task. The inner loop ends once it is idle, so the log
                    // entry comes before "nested loop done".
                    main_->PostTask(FROM_HERE, inner.QuitWhenIdleClosure());
                    // Still false, as only `outer` is running until inner.Run() starts.
                    EXPECT_FALSE(RunLoop::IsNestedOnCurrentThread());
                    inner.Run();
                    log_.push_back("nested loop done");
                    outer.Quit();
                  }));
  outer.Run();
  EXPECT_EQ(log_, (std::vector<std::string>{"inside nested loop",
                                            "nested loop done"}));

  RunLoop quit_first;
  // A quit that comes before Run() is remembered: Run() returns at once and leaves the queued task
  // alone, so the log keeps its two entries.
  quit_first.Quit();
  main_->PostTask(FROM_HERE, Log("not run"));
  quit_first.Run();
  EXPECT_EQ(log_.size(), 2u);
}

TEST_F(MockTimeTest, PoolShutdownRunsBlockingTasksAndDropsOthers) {
  auto block = ThreadPool::CreateSequencedTaskRunner(
      {TaskShutdownBehavior::BLOCK_SHUTDOWN});
  auto skip = ThreadPool::CreateSequencedTaskRunner(
      {TaskShutdownBehavior::SKIP_ON_SHUTDOWN});
  auto cont = ThreadPool::CreateSequencedTaskRunner(
      {TaskShutdownBehavior::CONTINUE_ON_SHUTDOWN});
  // First runs inside Shutdown(), as nothing pumps the pool before that. By then the pool takes
  // new work for blocking sequences but refuses it for `skip`.
  block->PostTask(FROM_HERE, BindLambdaForTesting([&] {
                    log_.push_back("block1");
                    // Blocking tasks posted during shutdown still run.
                    block->PostTask(FROM_HERE, Log("block2"));
                    EXPECT_FALSE(skip->PostTask(FROM_HERE, Log("refused")));
                  }));
  skip->PostTask(FROM_HERE, Log("skip"));
  cont->PostTask(FROM_HERE, Log("continue"));
  // Blocking behavior does not save a delayed task: shutdown does not wait for its second to pass,
  // and the task is dropped.
  block->PostDelayedTask(FROM_HERE, Log("delayed block"), Seconds(1));
  // The main thread's queue is not part of the pool, so this survives the shutdown and runs in
  // FastForwardBy().
  main_->PostTask(FROM_HERE, Log("main"));

  ThreadPoolInstance::Get()->Shutdown();
  EXPECT_EQ(log_, (std::vector<std::string>{"block1", "block2"}));
  EXPECT_FALSE(block->PostTask(FROM_HERE, Log("after shutdown")));
  // Goes past the 1 s delay to show that "delayed block" is gone and not merely late.
  env_.FastForwardBy(Seconds(2));
  EXPECT_EQ(log_, (std::vector<std::string>{"block1", "block2", "main"}));
}

TEST(TaskEnvironmentTest, DestructionDropsPendingTasksAndRestoresClocks) {
  // Its reference count shows whether pending closures, and the arguments bound to them, have been
  // destroyed.
  auto bound = std::make_shared<int>(0);
  scoped_refptr<SequencedTaskRunner> survivor;
  {
    TaskEnvironment env(TimeSource::MOCK_TIME);
    survivor = ThreadPool::CreateSequencedTaskRunner({});
    auto keep = [](std::shared_ptr<int>) { ADD_FAILURE() << "ran"; };
    env.GetMainThreadTaskRunner()->PostTask(FROM_HERE, BindOnce(keep, bound));
    survivor->PostDelayedTask(FROM_HERE, BindOnce(keep, bound), Hours(1));
    ThreadPool::PostTask(FROM_HERE, BindOnce(keep, bound));
    // One reference here and one in each of the three pending closures.
    EXPECT_EQ(bound.use_count(), 4);
    // Far beyond the one-hour delay, yet nothing runs, because advancing the clock does not run
    // tasks.
    env.AdvanceClock(Days(400));
    EXPECT_GT(Time::Now() - subtle::TimeNowIgnoringOverride(), Days(399));
  }
  // The environment's destructor released all three closures without running them.
  EXPECT_EQ(bound.use_count(), 1);
  // The overridden clock was 400 days ahead; the few seconds allow for the time between the two
  // readings.
  EXPECT_LT((Time::Now() - subtle::TimeNowIgnoringOverride()).magnitude(),
            Seconds(5));
  EXPECT_FALSE(ThreadPoolInstance::Get());
  EXPECT_FALSE(SequencedTaskRunner::HasCurrentDefault());
  // A runner kept past its environment refuses tasks.
  EXPECT_FALSE(survivor->PostTask(FROM_HERE, BindOnce([] {})));
}

TEST(TaskEnvironmentTest, SystemTimeWaitsForDelayedTasks) {
  TaskEnvironment env;
  const TimeTicks start = TimeTicks::Now();
  // Stays null until the delayed task has run.
  TimeTicks ran_at;
  RunLoop run_loop;
  ThreadPool::PostDelayedTask(FROM_HERE, BindLambdaForTesting([&] {
                                ran_at = TimeTicks::Now();
                                // Quits last, so `ran_at` is written before Run() can return.
                                run_loop.Quit();
                              }),
                              Milliseconds(20));
  // Under real time this does not wait for tasks that are not yet due.
  env.RunUntilIdle();
  EXPECT_TRUE(ran_at.is_null());
  run_loop.Run();
  // Only a lower bound holds, since a real scheduler may run the task late.
  EXPECT_GE(ran_at - start, Milliseconds(20));
}

TEST(TaskEnvironmentTest, SingleThreadEnvironmentHasNoPool) {
  SingleThreadTaskEnvironment env;
  EXPECT_FALSE(ThreadPoolInstance::Get());
  bool ran = false;
  SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, BindLambdaForTesting([&] { ran = true; }));
  env.RunUntilIdle();
  EXPECT_TRUE(ran);
}

TEST(TaskEnvironmentTest, RunUntilQuit) {
  TaskEnvironment env(TimeSource::MOCK_TIME);
  // The closure may be taken before RunUntilQuit() starts. The 30 s are mock time and cost no real
  // wait.
  ThreadPool::PostDelayedTask(FROM_HERE, env.QuitClosure(), Seconds(30));
  env.RunUntilQuit();
  EXPECT_EQ(env.GetPendingMainThreadTaskCount(), 0u);
}

TEST(TaskEnvironmentTest, HungRunLoopFailsTheTestInsteadOfHanging) {
  TaskEnvironment env(TimeSource::MOCK_TIME);
  const TimeTicks start = env.NowTicks();
  // The limit is in real time, so it also applies when the mock clock stands still or races ahead.
  ScopedRunLoopTimeout timeout(FROM_HERE, Milliseconds(30));
  // Nothing will ever quit it.
  RunLoop idle;
  // The timeout is a non-fatal failure and Run() returns, which lets the test go on to the next
  // loop.
  EXPECT_NONFATAL_FAILURE(idle.Run(), "RunLoop::Run() timed out");
  // A repeating timer keeps mock time moving, but real time runs out.
  RepeatingTimer poll;
  poll.Start(FROM_HERE, Seconds(5), BindRepeating([] {}));
  RunLoop spinning;
  EXPECT_NONFATAL_FAILURE(spinning.Run(), "RunLoop::Run() timed out");
  // At least one timer period passed on the mock clock within the 30 ms of real time.
  EXPECT_GE(env.NowTicks() - start, Seconds(5));
}

// Each statement runs in a child process, so its crash leaves this one intact. The first two need
// a process without an environment.
TEST(TaskEnvironmentDeathTest, MisuseFails) {
  EXPECT_DEATH(SequencedTaskRunner::GetCurrentDefault(), "sequenced context");
  EXPECT_DEATH(ThreadPool::PostTask(FROM_HERE, BindOnce([] {})),
               "No thread pool");
  // A default environment uses real time, which cannot be fast-forwarded.
  EXPECT_DEATH(
      {
        TaskEnvironment env;
        env.FastForwardBy(Seconds(1));
      },
      "MOCK_TIME");
  EXPECT_DEATH(
      {
        TaskEnvironment env;
        ThreadPool::PostTask(FROM_HERE,
                             BindLambdaForTesting([] { RunLoop().Run(); }));
        env.RunUntilIdle();
      },
      "thread-pool task");
}

TEST(BindLambdaForTestingTest, CopyableGivesRepeatingMoveOnlyGivesOnce) {
  int calls = 0;
  // The capture is a reference, so the lambda can be copied and the result may run repeatedly.
  auto repeating = BindLambdaForTesting([&calls] { ++calls; });
  static_assert(std::is_same_v<decltype(repeating), RepeatingClosure>);
  repeating.Run();
  repeating.Run();
  EXPECT_EQ(calls, 2);

  // The owned pointer makes the lambda move-only, so the callback can run just once: 5 + 2 gives
  // 7.
  auto once = BindLambdaForTesting(
      [owned = std::make_unique<int>(5)](int add) { return *owned + add; });
  static_assert(std::is_same_v<decltype(once), OnceCallback<int(int)>>);
  EXPECT_EQ(std::move(once).Run(2), 7);

  // Mutable lambdas keep their state between runs.
  auto counter = BindLambdaForTesting([n = 0]() mutable { return ++n; });
  counter.Run();
  EXPECT_EQ(counter.Run(), 2);
}

class TestFutureTest : public testing::Test {
 protected:
  // A future takes the current default runner when it is constructed, so an environment has to
  // exist first.
  TaskEnvironment env_{TimeSource::MOCK_TIME};
};

TEST_F(TestFutureTest, GetWaitsForAValueFromThePool) {
  TestFuture<int, std::string> future;
  EXPECT_FALSE(future.IsReady());
  // Both values are bound up front, which turns the two-argument callback into the plain closure a
  // task needs.
  ThreadPool::PostDelayedTask(
      FROM_HERE, BindOnce(future.GetCallback(), 7, std::string("seven")),
      Seconds(3));
  // Runs a loop, and mock time jumps the 3 s. The second Get() finds the value stored and returns
  // at once.
  EXPECT_EQ(future.Get<0>(), 7);
  EXPECT_EQ(future.Get<1>(), "seven");
  // Moves the values out and empties the future, unlike Get().
  auto [number, text] = future.Take();
  EXPECT_EQ(number, 7);
  EXPECT_EQ(text, "seven");
  EXPECT_FALSE(future.IsReady());
}

TEST_F(TestFutureTest, RepeatingCallbackFromAnotherThread) {
  TestFuture<std::unique_ptr<int>> future;
  RepeatingCallback<void(std::unique_ptr<int>)> callback =
      future.GetRepeatingCallback();
  // Off the future's sequence the callback posts the value over, and Take() runs the loop that
  // receives it.
  std::thread first([callback] { callback.Run(std::make_unique<int>(1)); });
  EXPECT_EQ(*future.Take(), 1);
  first.join();
  // Called on the future's own sequence, so the value is stored before Run() returns. It is
  // accepted without a failure because Take() emptied the future.
  callback.Run(std::make_unique<int>(2));
  EXPECT_EQ(*future.Get(), 2);

  // The future stores a decayed std::string, so the text outlives the temporary that the callback
  // was given.
  TestFuture<const std::string&> by_reference;
  by_reference.GetCallback<const std::string&>().Run("text");
  EXPECT_EQ(by_reference.Get(), "text");
}

TEST_F(TestFutureTest, VoidFuture) {
  TestFuture<void> done;
  ThreadPool::PostTask(FROM_HERE, done.GetCallback());
  EXPECT_TRUE(done.Wait());
  EXPECT_TRUE(done.IsReady());
}

TEST_F(TestFutureTest, CallbackOutlivingItsFutureDoesNothing) {
  OnceCallback<void(int)> callback;
  {
    TestFuture<int> future;
    callback = future.GetCallback();
  }
  // The value reaches no future (not one made since, either) and leaves no
  // task behind.
  TestFuture<int> later;
  // Runs on the future's own sequence, where the callback checks its weak pointer directly, finds
  // it invalid and returns without posting.
  std::move(callback).Run(1);
  env_.RunUntilIdle();
  EXPECT_FALSE(later.IsReady());
  EXPECT_EQ(env_.GetPendingMainThreadTaskCount(), 0u);
}

}  // namespace
}  // namespace base::test

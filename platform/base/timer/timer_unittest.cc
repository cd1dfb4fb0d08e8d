/*
 * Runs one-shot, repeating and retaining timers against a mocked clock, so seconds of delay pass
 * without real waiting. The fixture owns the task environment, and its recorder closure appends
 * the mock time elapsed since construction to a shared list, which lets a test compare when runs
 * happened as well as how many there were. A typical test starts a timer, fast-forwards the clock,
 * then inspects that list and the running state. The last two tests involve a thread pool sequence
 * and check which sequence the task ran on.
 */
#include "base/timer/timer.h"

#include <memory>
#include <vector>

#include "base/functional/bind.h"
#include "base/task/thread_pool.h"
#include "base/test/bind.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"

namespace base {
namespace {

class TimerTest : public testing::Test {
 protected:
  // Records the mock time of each run.
  RepeatingClosure Recorder() {
    // Captures the fixture by raw pointer, so the closure must not run after the fixture is gone.
    // Being repeating, it suits one-shot and repeating timers alike.
    return BindLambdaForTesting(
        [this] { runs_.push_back(env_.NowTicks() - start_); });
  }

  // Declared first because start_ reads this clock while the members are initialized in
  // declaration order.
  test::TaskEnvironment env_{test::TaskEnvironment::TimeSource::MOCK_TIME};
  const TimeTicks start_ = env_.NowTicks();
  std::vector<TimeDelta> runs_;
};

TEST_F(TimerTest, OneShotFiresExactlyAtItsDelay) {
  OneShotTimer timer;
  timer.Start(FROM_HERE, Seconds(1), Recorder());
  EXPECT_TRUE(timer.IsRunning());
  EXPECT_EQ(timer.desired_run_time(), start_ + Seconds(1));

  // Stops one millisecond short of the deadline, so the next step pins the run to exactly 1000 ms.
  env_.FastForwardBy(Milliseconds(999));
  EXPECT_TRUE(runs_.empty());
  EXPECT_TRUE(timer.IsRunning());

  env_.FastForwardBy(Milliseconds(1));
  EXPECT_EQ(runs_, std::vector<TimeDelta>{Seconds(1)});
  EXPECT_FALSE(timer.IsRunning());

  env_.FastForwardBy(Seconds(10));
  EXPECT_EQ(runs_.size(), 1u);
}

TEST_F(TimerTest, RestartingARunningOneShotPostponesIt) {
  OneShotTimer timer;
  timer.Start(FROM_HERE, Seconds(1), Recorder());
  env_.FastForwardBy(Milliseconds(600));
  // As the library does on every change: restart the save timer.
  timer.Start(FROM_HERE, Seconds(1), Recorder());
  // The clock now reads 1200 ms: past the first deadline of 1000 ms but short of the restarted
  // one, 600 + 1000 = 1600 ms.
  env_.FastForwardBy(Milliseconds(600));
  EXPECT_TRUE(runs_.empty());
  // Reset at 1200 ms moves the deadline to 2200 ms, so nothing may have run at 2199 ms.
  timer.Reset();
  env_.FastForwardBy(Milliseconds(999));
  EXPECT_TRUE(runs_.empty());
  env_.FastForwardBy(Milliseconds(1));
  EXPECT_EQ(runs_, std::vector<TimeDelta>{Milliseconds(2200)});
  // The abandoned runs left nothing behind.
  EXPECT_EQ(env_.GetPendingMainThreadTaskCount(), 0u);
}

TEST_F(TimerTest, StoppedOrDestroyedTimerNeverFires) {
  OneShotTimer stopped;
  stopped.Start(FROM_HERE, Seconds(1), Recorder());
  stopped.Stop();
  EXPECT_FALSE(stopped.IsRunning());

  auto destroyed = std::make_unique<RepeatingTimer>();
  destroyed->Start(FROM_HERE, Seconds(1), Recorder());
  destroyed.reset();

  // Counted before the clock moves: both delayed tasks must already be gone, not merely do nothing
  // when they come due.
  EXPECT_EQ(env_.GetPendingMainThreadTaskCount(), 0u);
  env_.FastForwardBy(Seconds(5));
  EXPECT_TRUE(runs_.empty());
}

TEST_F(TimerTest, OneShotDropsItsTaskOnStopAndAfterRunning) {
  // The reference count shows how long the timer holds the bound argument: two while the task is
  // pending, one once it is released.
  auto owned = std::make_shared<int>(0);
  OneShotTimer timer;
  timer.Start(FROM_HERE, Seconds(1),
              BindOnce([](std::shared_ptr<int>) {}, owned));
  EXPECT_EQ(owned.use_count(), 2);
  timer.Stop();
  EXPECT_EQ(owned.use_count(), 1);

  timer.Start(FROM_HERE, Seconds(1),
              BindOnce([](std::shared_ptr<int>) {}, owned));
  // Running must release the argument as well, even though the timer object itself lives on.
  env_.FastForwardBy(Seconds(1));
  EXPECT_EQ(owned.use_count(), 1);
}

TEST_F(TimerTest, RepeatingTimerFiresEveryDelay) {
  RepeatingTimer timer;
  timer.Start(FROM_HERE, Seconds(5), Recorder());
  EXPECT_EQ(timer.GetCurrentDelay(), Seconds(5));
  env_.FastForwardBy(Seconds(15));
  // The exact multiples of five seconds show that delays do not drift from run to run.
  EXPECT_EQ(runs_,
            (std::vector<TimeDelta>{Seconds(5), Seconds(10), Seconds(15)}));
  EXPECT_TRUE(timer.IsRunning());
  timer.Stop();
  env_.FastForwardBy(Seconds(15));
  EXPECT_EQ(runs_.size(), 3u);

  // Reset restarts a stopped repeating timer with its task and delay.
  timer.Reset();
  env_.FastForwardBy(Seconds(5));
  EXPECT_EQ(runs_.size(), 4u);
}

TEST_F(TimerTest, RepeatingTimerStoppedByItsOwnTask) {
  RepeatingTimer timer;
  int runs = 0;
  // Stops the timer from inside its own callback. Without the stop, the 60 seconds below would
  // give 12 runs, not 2.
  timer.Start(FROM_HERE, Seconds(5), BindLambdaForTesting([&] {
                if (++runs == 2) {
                  timer.Stop();
                }
              }));
  env_.FastForwardBy(Seconds(60));
  EXPECT_EQ(runs, 2);
  EXPECT_FALSE(timer.IsRunning());
}

TEST_F(TimerTest, TimersMayBeDestroyedOrRestartedByTheirTask) {
  auto one_shot = std::make_unique<OneShotTimer>();
  // The callback destroys the timer that is running it, so the timer must not touch its own
  // members after the task returns.
  one_shot->Start(FROM_HERE, Seconds(1),
                  BindLambdaForTesting([&] { one_shot.reset(); }));
  auto repeating = std::make_unique<RepeatingTimer>();
  repeating->Start(FROM_HERE, Seconds(1),
                   BindLambdaForTesting([&] { repeating.reset(); }));
  OneShotTimer restarted;
  int restarts = 0;
  // A std::function, so the lambda can refer to itself when it starts the timer again.
  std::function<void()> restart = [&] {
    // Runs come at 1, 2 and 3 seconds. The first two start the timer again and the third does not,
    // which lets the queue drain.
    if (++restarts < 3) {
      restarted.Start(FROM_HERE, Seconds(1), BindLambdaForTesting(restart));
    }
  };
  restarted.Start(FROM_HERE, Seconds(1), BindLambdaForTesting(restart));

  // Returns only once nothing is pending, so a repeating timer that survived its own reset would
  // keep this going.
  env_.FastForwardUntilNoTasksRemain();
  EXPECT_FALSE(one_shot);
  EXPECT_FALSE(repeating);
  EXPECT_EQ(restarts, 3);
  EXPECT_EQ(env_.NowTicks() - start_, Seconds(3));
}

TEST_F(TimerTest, FireNowRunsTheTaskAtOnce) {
  OneShotTimer timer;
  timer.Start(FROM_HERE, Seconds(1), Recorder());
  timer.FireNow();
  // A zero delta: the task ran inside FireNow, before the clock moved.
  EXPECT_EQ(runs_, std::vector<TimeDelta>{TimeDelta()});
  EXPECT_FALSE(timer.IsRunning());
  // Passes the original one-second deadline to show that the early run replaced the scheduled one.
  env_.FastForwardBy(Seconds(2));
  EXPECT_EQ(runs_.size(), 1u);
}

TEST_F(TimerTest, RetainingOneShotKeepsItsTaskForReset) {
  RetainingOneShotTimer timer;
  timer.Start(FROM_HERE, Seconds(2), Recorder());
  env_.FastForwardBy(Seconds(2));
  EXPECT_FALSE(timer.IsRunning());
  // Unlike a plain one-shot timer, this one still has its task after running. Reset at 2 s gives
  // the run at 4 s; the clock then goes on to 5 s, where Stop and another Reset give the run at 7
  // s.
  timer.Reset();
  env_.FastForwardBy(Seconds(3));
  timer.Stop();
  timer.Reset();
  env_.FastForwardBy(Seconds(2));
  EXPECT_EQ(runs_,
            (std::vector<TimeDelta>{Seconds(2), Seconds(4), Seconds(7)}));
}

class Saver {
 public:
  void Save() { ++saves; }
  int saves = 0;
};

TEST_F(TimerTest, MethodOverloads) {
  Saver saver;
  OneShotTimer one_shot;
  one_shot.Start(FROM_HERE, Seconds(1), &saver, &Saver::Save);
  RepeatingTimer repeating;
  repeating.Start(FROM_HERE, Seconds(2), &saver, &Saver::Save);
  env_.FastForwardBy(Seconds(4));
  // One save from the one-shot at 1 s and two from the repeating timer at 2 s and 4 s.
  EXPECT_EQ(saver.saves, 3);
}

TEST_F(TimerTest, TimerRunsOnTheSequenceThatStartedIt) {
  scoped_refptr<SequencedTaskRunner> pool_runner =
      ThreadPool::CreateSequencedTaskRunner({MayBlock()});
  std::unique_ptr<OneShotTimer> timer;
  bool ran_on_pool_sequence = false;
  pool_runner->PostTask(FROM_HERE, BindLambdaForTesting([&] {
                          // Created and started on the pool sequence, since that is where its task
                          // is expected to run.
                          timer = std::make_unique<OneShotTimer>();
                          timer->Start(
                              FROM_HERE, Seconds(1), BindLambdaForTesting([&] {
                                ran_on_pool_sequence =
                                    pool_runner->RunsTasksInCurrentSequence();
                              }));
                        }));
  env_.FastForwardBy(Seconds(1));
  EXPECT_TRUE(ran_on_pool_sequence);
  // The timer was started on the pool sequence, so it is destroyed there too. The RunUntilIdle
  // that follows lets the deletion finish before the test ends.
  pool_runner->DeleteSoon(FROM_HERE, std::move(timer));
  env_.RunUntilIdle();
}

TEST_F(TimerTest, SetTaskRunnerMovesTheTask) {
  scoped_refptr<SequencedTaskRunner> pool_runner =
      ThreadPool::CreateSequencedTaskRunner({});
  OneShotTimer timer;
  timer.SetTaskRunner(pool_runner);
  bool on_pool = false;
  timer.Start(FROM_HERE, Seconds(1), BindLambdaForTesting([&] {
                on_pool = pool_runner->RunsTasksInCurrentSequence();
              }));
  // An empty main-thread queue shows that the delayed task was posted to the pool runner instead.
  EXPECT_EQ(env_.GetPendingMainThreadTaskCount(), 0u);
  env_.FastForwardBy(Seconds(1));
  EXPECT_TRUE(on_pool);
}

}  // namespace
}  // namespace base

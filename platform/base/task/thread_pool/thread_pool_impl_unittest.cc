/*
 * Exercises the pool with real threads through the process-wide instance: order within a sequence,
 * delays, priorities, shutdown, replies and runners left behind. StartPool sets the number of
 * workers, and TearDown joins and removes the pool unless the test did so itself. Many tasks
 * capture locals by reference, so a test has to see them finished, by a flush, a future, a run
 * loop or a join, before those locals go. Where the order of events matters, a Gate holds a
 * worker.
 */
#include "base/task/thread_pool/thread_pool_impl.h"

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/task/single_thread_task_executor.h"
#include "base/task/thread_pool.h"
#include "base/task/thread_pool/thread_pool_instance.h"
#include "base/test/bind.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// Blocks a worker until opened.
class Gate {
 public:
  // The task captures this Gate, which must outlive it. The shared future stays ready once opened,
  // so a wait that begins after Open() returns at once.
  OnceClosure WaitTask() {
    return BindLambdaForTesting([this] { opened_.wait(); });
  }
  // May be called once per Gate: a second set_value() throws.
  void Open() { promise_.set_value(); }

 private:
  // Must stay declared before opened_, whose initializer takes its future from it.
  std::promise<void> promise_;
  std::shared_future<void> opened_ = promise_.get_future().share();
};

// Failing a test is better than hanging it: waits for `future` at most
// `kGenerous` before giving up.
constexpr auto kGenerous = std::chrono::seconds(60);

// The process-wide pool, with real worker threads.
class ThreadPoolImplTest : public testing::Test {
 protected:
  void StartPool(size_t threads) {
    ThreadPoolInstance::Create("Test");
    ThreadPoolInstance::Get()->Start(ThreadPoolInstance::InitParams(threads));
  }
  void TearDown() override {
    if (ThreadPoolInstance::Get()) {
      ThreadPoolInstance::Get()->JoinForTesting();
      ThreadPoolInstance::Set(nullptr);
    }
  }
};

TEST_F(ThreadPoolImplTest, SequenceRunsOneTaskAtATimeInPostingOrder) {
  StartPool(4);
  scoped_refptr<SequencedTaskRunner> runner =
      ThreadPool::CreateSequencedTaskRunner({MayBlock()});
  // 4 posters with 250 tasks each make 1000 tasks, whose tickets have to come out as 0 to 999.
  constexpr int kPosters = 4;
  constexpr int kTasksEach = 250;

  std::mutex post_lock;
  int next_ticket = 0;
  // Touched only by tasks of the sequence; the flag catches overlap.
  std::vector<int> order;
  std::atomic<bool> running{false};
  std::atomic<int> overlaps{0};
  std::atomic<int> off_sequence{0};

  std::vector<std::thread> posters;
  for (int p = 0; p < kPosters; ++p) {
    posters.emplace_back([&] {
      for (int i = 0; i < kTasksEach; ++i) {
        // The ticket is taken with the post, so tickets are posting order.
        std::lock_guard<std::mutex> guard(post_lock);
        const int ticket = next_ticket++;
        runner->PostTask(
            FROM_HERE, BindLambdaForTesting([&, ticket] {
              // exchange() returns the old value, so true means that another task of the sequence
              // is between this line and the store below.
              if (running.exchange(true)) {
                ++overlaps;
              }
              if (!runner->RunsTasksInCurrentSequence() ||
                  SequencedTaskRunner::GetCurrentDefault() != runner) {
                ++off_sequence;
              }
              order.push_back(ticket);
              // Gives other workers a chance to run while the flag is set, which makes an overlap
              // likelier to show.
              std::this_thread::yield();
              running.store(false);
            }));
      }
    });
  }
  for (std::thread& poster : posters) {
    poster.join();
  }
  // The flush returns only after the pool has counted out the last task under its lock, so this
  // thread can then read the plain vector.
  ThreadPoolInstance::Get()->FlushForTesting();

  ASSERT_EQ(order.size(), static_cast<size_t>(kPosters * kTasksEach));
  for (size_t i = 0; i < order.size(); ++i) {
    ASSERT_EQ(order[i], static_cast<int>(i));
  }
  EXPECT_EQ(overlaps.load(), 0);
  EXPECT_EQ(off_sequence.load(), 0);
  // The test's own thread is outside the sequence, even though it holds the runner.
  EXPECT_FALSE(runner->RunsTasksInCurrentSequence());
}

TEST_F(ThreadPoolImplTest, DelayedTasksRunInRunTimeOrderAfterTheirDelay) {
  StartPool(2);
  scoped_refptr<SequencedTaskRunner> runner =
      ThreadPool::CreateSequencedTaskRunner({});
  std::vector<int> order;
  std::promise<TimeTicks> last;
  const TimeTicks start = TimeTicks::Now();
  for (int delay_ms : {30, 10, 20}) {
    runner->PostDelayedTask(FROM_HERE, BindLambdaForTesting([&, delay_ms] {
                              order.push_back(delay_ms);
                              // Whichever task runs third reports the time, so a wrong order still
                              // ends the wait and shows up in the comparison below.
                              if (order.size() == 3) {
                                last.set_value(TimeTicks::Now());
                              }
                            }),
                            Milliseconds(delay_ms));
  }
  std::future<TimeTicks> done = last.get_future();
  ASSERT_EQ(done.wait_for(kGenerous), std::future_status::ready);
  // The start was read before posting, so the longest delay cannot end before start + 30 ms.
  EXPECT_GE(done.get() - start, Milliseconds(30));
  EXPECT_EQ(order, (std::vector<int>{10, 20, 30}));
}

TEST_F(ThreadPoolImplTest, HigherPriorityRunsFirst) {
  StartPool(1);
  Gate gate;
  // Posted first with the default USER_VISIBLE priority, so the only worker cannot reach the
  // BEST_EFFORT task before the gate opens. If the USER_BLOCKING task overtakes the gate, the
  // expected order still holds.
  ThreadPool::PostTask(FROM_HERE, gate.WaitTask());
  std::vector<TaskPriority> order;
  for (TaskPriority priority :
       {TaskPriority::BEST_EFFORT, TaskPriority::USER_VISIBLE,
        TaskPriority::USER_BLOCKING}) {
    ThreadPool::PostTask(
        FROM_HERE, {priority},
        BindLambdaForTesting([&, priority] { order.push_back(priority); }));
  }
  gate.Open();
  ThreadPoolInstance::Get()->FlushForTesting();
  EXPECT_EQ(order, (std::vector<TaskPriority>{TaskPriority::USER_BLOCKING,
                                              TaskPriority::USER_VISIBLE,
                                              TaskPriority::BEST_EFFORT}));
}

TEST_F(ThreadPoolImplTest, ShutdownRunsBlockingTasksAndDropsTheOthers) {
  StartPool(2);
  auto block = ThreadPool::CreateSequencedTaskRunner(
      {MayBlock(), TaskShutdownBehavior::BLOCK_SHUTDOWN});
  auto skip = ThreadPool::CreateSequencedTaskRunner(
      {TaskShutdownBehavior::SKIP_ON_SHUTDOWN});
  auto cont = ThreadPool::CreateSequencedTaskRunner(
      {TaskShutdownBehavior::CONTINUE_ON_SHUTDOWN});

  Gate block_gate, continue_gate;
  std::atomic<bool> skip_ran{false}, delayed_ran{false};
  std::atomic<int> blocking_done{0};
  // One worker is held by a CONTINUE_ON_SHUTDOWN task, which Shutdown must
  // not wait for; the other by the first BLOCK_SHUTDOWN task.
  std::promise<void> continue_started;
  cont->PostTask(FROM_HERE, BindLambdaForTesting([&] {
                   continue_started.set_value();
                   continue_gate.WaitTask().Run();
                 }));
  // The task must have started: one still queued when shutdown begins would be dropped and would
  // not hold its worker.
  continue_started.get_future().wait();
  // Queued ahead of the skip task at equal priority, so the one free worker takes this first and
  // the skip task is still pending when shutdown starts.
  block->PostTask(FROM_HERE, block_gate.WaitTask());
  skip->PostTask(FROM_HERE, BindLambdaForTesting([&] { skip_ran = true; }));
  for (int i = 0; i < 3; ++i) {
    block->PostTask(FROM_HERE, BindLambdaForTesting([&] {
                      std::this_thread::sleep_for(std::chrono::milliseconds(5));
                      ++blocking_done;
                    }));
  }
  block->PostDelayedTask(
      FROM_HERE, BindLambdaForTesting([&] { delayed_ran = true; }), Hours(1));

  // Opens the gate once Shutdown has started (the pool then refuses tasks
  // that do not block shutdown).
  std::thread opener([&] {
    // PostTask() turns false once shutdown has started. The empty tasks accepted until then queue
    // behind the held worker and are dropped as well.
    while (skip->PostTask(FROM_HERE, BindOnce([] {}))) {
      std::this_thread::yield();
    }
    block_gate.Open();
  });
  // Runs on its own thread so that a shutdown that hangs shows as a timeout here.
  std::future<void> shutdown = std::async(
      std::launch::async, [] { ThreadPoolInstance::Get()->Shutdown(); });
  const bool returned =
      shutdown.wait_for(kGenerous) == std::future_status::ready;
  EXPECT_TRUE(returned) << "Shutdown waited for a task that does not block it";
  // Opened only after the check, so the continuing task was still held when Shutdown() returned.
  // Had Shutdown() waited for it, this would let the test end.
  continue_gate.Open();
  shutdown.wait();
  opener.join();

  EXPECT_EQ(blocking_done.load(), 3);
  EXPECT_FALSE(skip_ran);
  EXPECT_FALSE(delayed_ran);
  // Even an undelayed BLOCK_SHUTDOWN task is refused once shutdown has completed.
  EXPECT_FALSE(block->PostTask(FROM_HERE, BindOnce([] {})));
  // The continuing task may still run: join before its state goes.
  ThreadPoolInstance::Get()->JoinForTesting();
}

TEST_F(ThreadPoolImplTest, ReplyRunsOnTheMainThread) {
  // Gives the main thread a sequence for the reply to come back to; the run loop below then runs
  // it.
  SingleThreadTaskExecutor executor;
  ThreadPoolInstance::CreateAndStartWithDefaultParams("Test");
  const std::thread::id main_thread = std::this_thread::get_id();
  std::thread::id task_thread, reply_thread;
  RunLoop run_loop;
  ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {MayBlock()}, BindLambdaForTesting([&] {
        task_thread = std::this_thread::get_id();
        return 5;
      }),
      BindLambdaForTesting([&](int value) {
        EXPECT_EQ(value, 5);
        reply_thread = std::this_thread::get_id();
        run_loop.Quit();
      }));
  // Returns after the reply has called Quit(), by which time both thread ids are written.
  run_loop.Run();
  EXPECT_NE(task_thread, main_thread);
  EXPECT_EQ(reply_thread, main_thread);
}

TEST_F(ThreadPoolImplTest, RunnersOutlivingThePoolRefuseTasks) {
  StartPool(1);
  scoped_refptr<SequencedTaskRunner> runner =
      ThreadPool::CreateSequencedTaskRunner({});
  auto bound = std::make_shared<int>(0);
  // Pending when the pool goes: dropped, with what it holds.
  runner->PostDelayedTask(
      FROM_HERE, BindOnce([](std::shared_ptr<int>) {}, bound), Hours(1));
  ThreadPoolInstance::Get()->JoinForTesting();
  ThreadPoolInstance::Set(nullptr);
  // The bound task holds a second reference, so the count is 2 until the join drops the task and
  // brings it back to 1, although the runner is still alive.
  EXPECT_EQ(bound.use_count(), 1);
  EXPECT_FALSE(runner->PostTask(FROM_HERE, BindOnce([] {})));
}

}  // namespace
}  // namespace base

/*
 * Checks on which sequence tasks, replies and the objects they own run or are destroyed. The
 * fixture supplies a main thread and a BLOCK_SHUTDOWN pool sequence; tests post work, then call
 * RunUntilIdle to run it together with the replies it triggers. Results come back through locals
 * captured by reference, which is why the loop is drained before those locals go out of scope.
 */
#include "base/task/task_runner.h"

#include <memory>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/memory/weak_ptr.h"
#include "base/run_loop.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/single_thread_task_runner.h"
#include "base/task/thread_pool.h"
#include "base/task/thread_pool/thread_pool_instance.h"
#include "base/test/bind.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// A UI-side object that receives replies, as the library model does.
class Receiver {
 public:
  void OnReply() {
    replies.push_back("reply");
    on_main_thread = main_runner->RunsTasksInCurrentSequence();
  }
  void OnResult(int value) {
    replies.push_back("result " + std::to_string(value));
    on_main_thread = main_runner->RunsTasksInCurrentSequence();
  }
  WeakPtr<Receiver> GetWeakPtr() { return weak_factory.GetWeakPtr(); }

  // Looked up at construction, so a Receiver has to be created where a single-thread default
  // exists, such as the test body.
  scoped_refptr<SingleThreadTaskRunner> main_runner =
      SingleThreadTaskRunner::GetCurrentDefault();
  std::vector<std::string> replies;
  bool on_main_thread = false;
  // Declared last and so destroyed first: weak pointers are invalidated before the other members
  // go away.
  WeakPtrFactory<Receiver> weak_factory{this};
};

// The environment is declared before the runner because creating a pool runner needs a pool, and
// it is destroyed after the runner's reference is released.
class TaskRunnerTest : public testing::Test {
 protected:
  test::TaskEnvironment env_;
  scoped_refptr<SequencedTaskRunner> pool_runner_ =
      ThreadPool::CreateSequencedTaskRunner(
          {MayBlock(), TaskPriority::USER_VISIBLE,
           TaskShutdownBehavior::BLOCK_SHUTDOWN});
};

TEST_F(TaskRunnerTest, ReplyRunsOnThePostingSequenceAfterTheTask) {
  Receiver receiver;
  bool task_on_pool = false;
  pool_runner_->PostTaskAndReply(
      FROM_HERE, BindLambdaForTesting([&] {
        // One thread drives both main and pool tasks here, so a thread id could not tell them
        // apart. The test compares sequences instead: the pool's must match and the main one must
        // not.
        task_on_pool = pool_runner_->RunsTasksInCurrentSequence() &&
                       !receiver.main_runner->RunsTasksInCurrentSequence();
        receiver.replies.push_back("task");
      }),
      BindOnce(&Receiver::OnReply, receiver.GetWeakPtr()));
  env_.RunUntilIdle();
  EXPECT_TRUE(task_on_pool);
  EXPECT_EQ(receiver.replies, (std::vector<std::string>{"task", "reply"}));
  EXPECT_TRUE(receiver.on_main_thread);
}

TEST_F(TaskRunnerTest, ResultReachesTheReply) {
  Receiver receiver;
  // The task stores 42 in an optional owned by the reply, and the reply moves it out into
  // OnResult, which records "result 42".
  pool_runner_->PostTaskAndReplyWithResult(
      FROM_HERE, BindOnce([] { return 42; }),
      BindOnce(&Receiver::OnResult, receiver.GetWeakPtr()));
  // Move-only results and repeating callbacks work too.
  std::unique_ptr<std::string> moved;
  ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {MayBlock()},
      BindRepeating([] { return std::make_unique<std::string>("loaded"); }),
      BindLambdaForTesting([&](std::unique_ptr<std::string> value) {
        moved = std::move(value);
      }));
  env_.RunUntilIdle();
  EXPECT_EQ(receiver.replies, std::vector<std::string>{"result 42"});
  EXPECT_TRUE(receiver.on_main_thread);
  ASSERT_TRUE(moved);
  EXPECT_EQ(*moved, "loaded");
}

// The receiver dies after both posts but before anything runs. The first task captures only
// task_ran, so it still runs and returns 7, while the replies bound to weak pointers are skipped
// instead of calling into a freed object.
TEST_F(TaskRunnerTest, ReplyToAnInvalidatedWeakPointerDoesNothing) {
  auto receiver = std::make_unique<Receiver>();
  bool task_ran = false;
  pool_runner_->PostTaskAndReplyWithResult(
      FROM_HERE, BindLambdaForTesting([&] {
        task_ran = true;
        return 7;
      }),
      BindOnce(&Receiver::OnResult, receiver->GetWeakPtr()));
  pool_runner_->PostTaskAndReply(
      FROM_HERE, BindLambdaForTesting([] {}),
      BindOnce(&Receiver::OnReply, receiver->GetWeakPtr()));
  receiver.reset();
  env_.RunUntilIdle();
  EXPECT_TRUE(task_ran);
}

// Inside the outer task the current default is pool_runner_, so that is where the relay sends the
// reply, not to the main thread that started the test.
TEST_F(TaskRunnerTest, ReplyFromAPoolSequenceGoesBackToIt) {
  scoped_refptr<SequencedTaskRunner> other =
      ThreadPool::CreateSequencedTaskRunner({});
  bool reply_on_pool_runner = false;
  pool_runner_->PostTask(
      FROM_HERE, BindLambdaForTesting([&] {
        other->PostTaskAndReply(
            FROM_HERE, BindLambdaForTesting([] {}), BindLambdaForTesting([&] {
              reply_on_pool_runner = pool_runner_->RunsTasksInCurrentSequence();
            }));
      }));
  env_.RunUntilIdle();
  EXPECT_TRUE(reply_on_pool_runner);
}

TEST_F(TaskRunnerTest, DroppedTaskDestroysItsReplyOnTheReplySequence) {
  // What the reply owns reports where it is destroyed.
  struct Probe {
    // The flag is written only by the destructor and starts out false, so a true value proves that
    // destruction happened, and on the expected sequence.
    Probe(scoped_refptr<SequencedTaskRunner> expected, bool* on_expected)
        : expected(std::move(expected)), on_expected(on_expected) {}
    ~Probe() { *on_expected = expected->RunsTasksInCurrentSequence(); }
    scoped_refptr<SequencedTaskRunner> expected;
    bool* on_expected;
  };
  bool destroyed_on_reply_sequence = false;
  bool reply_ran = false;
  // SKIP_ON_SHUTDOWN makes a task that is still pending droppable, which is what leaves the relay
  // with a reply that has not run.
  scoped_refptr<SequencedTaskRunner> skipped =
      ThreadPool::CreateSequencedTaskRunner(
          {TaskShutdownBehavior::SKIP_ON_SHUTDOWN});
  // The reply belongs to the BLOCK_SHUTDOWN sequence `pool_runner_`.
  pool_runner_->PostTask(
      FROM_HERE, BindLambdaForTesting([&] {
        skipped->PostTaskAndReply(
            FROM_HERE, BindLambdaForTesting([] {}),
            BindOnce([](bool* ran, std::unique_ptr<Probe>) { *ran = true; },
                     &reply_ran,
                     std::make_unique<Probe>(pool_runner_,
                                             &destroyed_on_reply_sequence)));
      }));
  ASSERT_TRUE(env_.MainThreadIsIdle());
  // The order is: the pool task posts the skipped task, then this main-thread task shuts the pool
  // down. Dropping the skipped task destroys its relay on the main sequence, so the relay posts
  // the reply to pool_runner_ for destruction. That post is still accepted because pool_runner_
  // blocks shutdown, and the Probe dies there.
  env_.GetMainThreadTaskRunner()->PostTask(
      FROM_HERE, BindLambdaForTesting([] {
        // Runs after the posting task: the skipped task is pending now and the
        // shutdown drops it on the main thread.
        ThreadPoolInstance::Get()->Shutdown();
      }));
  env_.RunUntilIdle();
  EXPECT_FALSE(reply_ran);
  EXPECT_TRUE(destroyed_on_reply_sequence);
}

TEST_F(TaskRunnerTest, DeleteSoonDeletesOnTheSequence) {
  struct Tracked {
    explicit Tracked(scoped_refptr<SequencedTaskRunner> runner, bool* ok)
        : runner(std::move(runner)), ok(ok) {}
    ~Tracked() { *ok = runner->RunsTasksInCurrentSequence(); }
    scoped_refptr<SequencedTaskRunner> runner;
    bool* ok;
  };
  bool deleted_on_sequence = false;
  // The posted closure owns the object, so running it on pool_runner_ is what deletes it. The
  // destructor writes through a pointer to a local, which must still exist then.
  pool_runner_->DeleteSoon(
      FROM_HERE, std::make_unique<Tracked>(pool_runner_, &deleted_on_sequence));
  // Posting only queues the deletion; nothing has run yet, so the flag keeps its initial value.
  EXPECT_FALSE(deleted_on_sequence);
  env_.RunUntilIdle();
  EXPECT_TRUE(deleted_on_sequence);
}

TEST(TaskRunnerDeathTest, PostTaskAndReplyNeedsASequence) {
  test::TaskEnvironment env;
  scoped_refptr<TaskRunner> parallel = ThreadPool::CreateTaskRunner({});
  // Parallel pool tasks have no sequence to reply to.
  parallel->PostTask(FROM_HERE, BindLambdaForTesting([&] {
                       EXPECT_FALSE(SequencedTaskRunner::HasCurrentDefault());
                       // The death check runs the statement in a child process, so the failed
                       // CHECK does not end this test. The pattern matches part of the message
                       // that PostTaskAndReply prints.
                       EXPECT_DEATH(
                           parallel->PostTaskAndReply(
                               FROM_HERE, BindOnce([] {}), BindOnce([] {})),
                           "needs a current default");
                     }));
  env.RunUntilIdle();
}

}  // namespace
}  // namespace base

/*
 * Implements immediate posting and the task-then-reply round trip on top of the virtual
 * PostDelayedTask. A relay owning both callbacks and the reply's runner travels inside the posted
 * closure to the task's runner, then inside a second closure back to the caller's sequence. If
 * either closure is dropped, the relay's destructor takes care of the reply.
 */
#include "base/task/task_runner.h"

#include "base/logging.h"
#include "base/task/sequenced_task_runner.h"

namespace base {
namespace {

// Carries a task and its reply. When the task never runs (its runner shut
// down) the reply is still destroyed on the reply's sequence, since what it
// is bound to may belong there.
class PostTaskAndReplyRelay {
 public:
  PostTaskAndReplyRelay(const Location& from_here,
                        OnceClosure task,
                        OnceClosure reply,
                        scoped_refptr<SequencedTaskRunner> reply_task_runner)
      : from_here_(from_here),
        task_(std::move(task)),
        reply_(std::move(reply)),
        reply_task_runner_(std::move(reply_task_runner)) {}
  PostTaskAndReplyRelay(PostTaskAndReplyRelay&&) = default;
  PostTaskAndReplyRelay& operator=(PostTaskAndReplyRelay&&) = delete;

  ~PostTaskAndReplyRelay() {
    // Being moved from or having run its reply leaves a relay with nothing to dispose of.
    if (!reply_ || !reply_task_runner_) {
      return;
    }
    if (reply_task_runner_->RunsTasksInCurrentSequence()) {
      reply_.Reset();
      return;
    }
    // If the reply's sequence is gone too, the reply dies here.
    reply_task_runner_->PostTask(
        from_here_, BindOnce([](OnceClosure) {}, std::move(reply_)));
  }

  static void RunTaskAndPostReply(PostTaskAndReplyRelay relay) {
    // The reply is posted only after the task returns, so it cannot overtake the task even when
    // another thread serves its sequence.
    std::move(relay.task_).Run();
    // The bind below moves the relay away, so its runner and location are copied first. The local
    // reference also keeps the runner alive throughout PostTask.
    scoped_refptr<SequencedTaskRunner> reply_task_runner =
        relay.reply_task_runner_;
    const Location from_here = relay.from_here_;
    reply_task_runner->PostTask(
        from_here,
        BindOnce(&PostTaskAndReplyRelay::RunReply, std::move(relay)));
  }

 private:
  static void RunReply(PostTaskAndReplyRelay relay) {
    std::move(relay.reply_).Run();
  }

  Location from_here_;
  OnceClosure task_;
  OnceClosure reply_;
  scoped_refptr<SequencedTaskRunner> reply_task_runner_;
};

}  // namespace

TaskRunner::TaskRunner() = default;
TaskRunner::~TaskRunner() = default;

bool TaskRunner::PostTask(const Location& from_here, OnceClosure task) {
  return PostDelayedTask(from_here, std::move(task), TimeDelta());
}

bool TaskRunner::PostTaskAndReply(const Location& from_here,
                                  OnceClosure task,
                                  OnceClosure reply) {
  CHECK(task);
  CHECK(reply);
  CHECK(SequencedTaskRunner::HasCurrentDefault())
      << "PostTaskAndReply needs a current default SequencedTaskRunner to "
         "reply to";
  // The result covers the task only: true does not promise that the reply will run.
  return PostTask(from_here,
                  BindOnce(&PostTaskAndReplyRelay::RunTaskAndPostReply,
                           PostTaskAndReplyRelay(
                               from_here, std::move(task), std::move(reply),
                               SequencedTaskRunner::GetCurrentDefault())));
}

}  // namespace base

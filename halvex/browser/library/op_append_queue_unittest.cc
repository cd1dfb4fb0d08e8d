/*
 * Runs the append queue against real files in a temporary folder and checks what reaches the log,
 * what stays unconfirmed and which confirmations come back. A test posts appends or merge base
 * writes from its own sequence, the work runs on `runner_`, and `env_.RunUntilIdle()` lets both
 * the work and its replies finish. Checks placed before that call therefore see appends still in
 * flight, and checks after it see the outcome. Appends need a merge base the queue knows of, so
 * most tests start from `ReadyQueue()`, while those about the merge base itself use `queue()`.
 */
#include "halvex/browser/library/op_append_queue.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/strings/string_number_conversions.h"
#include "base/task/thread_pool.h"
#include "base/test/bind.h"
#include "base/test/file_failure_injector.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "halvex/browser/library/library_files.h"
#include "halvex/browser/library/sync_folder.h"
#include "halvex/browser/library/sync_op.h"
#include "halvex/browser/library/test/library_test_util.h"
#include "halvex/browser/library/test/sync_test_util.h"

namespace halvex {
namespace {

using base::FileOperation;
using base::test::ScopedFileFailureInjector;

constexpr char kDeviceId[] = "dv_0123abcd-4ef";

// One operation per id, as the log reads them back.
SyncOpList Ops(const std::vector<const char*>& ids) {
  SyncOpList ops;
  for (const char* id : ids) {
    SyncOp op;
    op.Set("op", "space");
    op.Set("id", id);
    base::ListValue stamp;
    stamp.Append(1);
    stamp.Append(kDeviceId);
    // The count so far serves as the sequence number, so two ids get stamps [1, device, 0] and [1,
    // device, 1]. Each call starts again at 0, so operations of separate calls can share a stamp
    // and the tests compare append order, not stamp order.
    stamp.Append(static_cast<int>(ops.size()));
    op.Set(kOpStampKey, std::move(stamp));
    ops.push_back(std::move(op));
  }
  return ops;
}

// The "id" of each operation, in order.
std::vector<std::string> Ids(const SyncOpList& ops) {
  std::vector<std::string> ids;
  for (const SyncOp& op : ops) {
    const std::string* id = op.FindString("id");
    // The placeholder keeps one entry per operation, so an operation without an id shows up as a
    // mismatch instead of vanishing.
    ids.push_back(id ? *id : "?");
  }
  return ids;
}

// Shares one queue, one background runner and one log path among the helpers below. The queue is
// made on first use, so a test can drop it and get a fresh one from the next call.
class OpAppendQueueTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    library_folder_ = temp_dir_.GetPath().Append("Halvex");
    ASSERT_TRUE(base::CreateDirectory(library_folder_));
    // Nothing here creates the "Cloud" folder, so the log does not exist until an append has made
    // it.
    log_path_ = OpLogPath(temp_dir_.GetPath().Append("Cloud"), kDeviceId);
    // An empty pause lets failed file operations retry without real waiting. The hook is set
    // through a free function and outlives the fixture, so TearDown has to put the default back.
    SetRetryPauseForTesting(base::BindRepeating([](base::TimeDelta) {}));
  }
  void TearDown() override {
    // The queue goes first, so replies still pending find no queue to report to. The tasks then
    // drain while the temporary folder and the members they use still exist.
    queue_.reset();
    env_.RunUntilIdle();
    SetRetryPauseForTesting(RetryPauseCallback());
  }

  // After `queue_.reset()` the next call builds a new queue that knows no merge base and has no
  // appends, but it still reports into the same `confirmations_`.
  OpAppendQueue& queue() {
    if (!queue_) {
      queue_ = std::make_unique<OpAppendQueue>(
          runner_, base::BindLambdaForTesting([&](bool carried_failed) {
            confirmations_.push_back(carried_failed);
          }));
    }
    return *queue_;
  }

  // A queue whose ledger knows a merge base on disk: appends go through.
  OpAppendQueue& ReadyQueue() {
    // This is posted before the test's own appends, and the sequenced runner keeps posting order,
    // so the merge base is known by the time they run.
    queue().PostMergeBaseFound(FROM_HERE);
    return queue();
  }

  // True means an append was posted, not that it reached the disk. An empty list still posts when
  // a failed append is waiting to be carried.
  bool Post(SyncOpList ops) {
    return queue().Post(log_path_, std::move(ops), FROM_HERE);
  }

  // Writes library.json and sync_base.json as a save does; their outcome.
  bool WriteMergeBase(const std::string& base_text,
                      const std::string& fallback_text) {
    // The optional tells a reply of false from a reply that never came. Running until idle also
    // completes any appends posted earlier.
    std::optional<bool> written;
    queue().PostLibraryAndMergeBaseWrite(
        FROM_HERE, library_folder_.Append(kLibraryFileName), "{}", base_text,
        fallback_text,
        base::BindLambdaForTesting([&](bool result) { written = result; }));
    env_.RunUntilIdle();
    EXPECT_TRUE(written.has_value());
    return written.value_or(false);
  }

  // A log that cannot be read counts as empty, so tests that care whether the file exists check
  // the path themselves.
  std::vector<std::string> LogIds() const {
    std::string text;
    if (!base::ReadFileToString(log_path_, &text)) {
      return {};
    }
    return Ids(ParseOpLines(text));
  }

  // The queue hands out one list per append; they are flattened here in the order given.
  std::vector<std::string> UnconfirmedIds() {
    std::vector<std::string> ids;
    for (const SyncOpList* ops : queue().UnconfirmedOps()) {
      for (const std::string& id : Ids(*ops)) {
        ids.push_back(id);
      }
    }
    return ids;
  }

  static std::string Read(const base::FilePath& path) {
    std::string text;
    if (!base::ReadFileToString(path, &text)) {
      // The marker keeps a missing file distinct from an empty one.
      return "<missing>";
    }
    return text;
  }

  std::string MergeBaseOnDisk() const {
    return Read(library_folder_.Append(kSyncBaseFileName));
  }

  // Declared before `runner_`, whose initializer needs the thread pool that the task environment
  // sets up.
  base::test::TaskEnvironment env_;
  base::ScopedTempDir temp_dir_;
  base::FilePath library_folder_;
  base::FilePath log_path_;
  scoped_refptr<base::SequencedTaskRunner> runner_ =
      base::ThreadPool::CreateSequencedTaskRunner({base::MayBlock()});
  std::unique_ptr<OpAppendQueue> queue_;
  // The argument of each confirmation, in order.
  std::vector<bool> confirmations_;
};

TEST_F(OpAppendQueueTest, AppendIsUnconfirmedUntilItsReplyComesBack) {
  OpAppendQueue& queue = ReadyQueue();
  EXPECT_TRUE(Post(Ops({"a1", "a2"})));
  EXPECT_TRUE(Post(Ops({"b1"})));
  EXPECT_TRUE(queue.has_unconfirmed());
  EXPECT_FALSE(queue.has_failed());
  // Replies need this sequence to run tasks, which it has not done yet, so all three operations
  // are unconfirmed even if the runner has already written them.
  EXPECT_EQ(UnconfirmedIds(), (std::vector<std::string>{"a1", "a2", "b1"}));
  EXPECT_EQ(queue.unconfirmed_op_count(), 3u);

  env_.RunUntilIdle();
  EXPECT_EQ(LogIds(), (std::vector<std::string>{"a1", "a2", "b1"}));
  EXPECT_FALSE(queue.has_unconfirmed());
  EXPECT_EQ(queue.unconfirmed_op_count(), 0u);
  // Only the last reply leaves nothing unconfirmed.
  EXPECT_EQ(confirmations_, std::vector<bool>{false});
}

TEST_F(OpAppendQueueTest, NothingToAppendPostsNothing) {
  OpAppendQueue& queue = ReadyQueue();
  EXPECT_FALSE(Post(SyncOpList()));
  env_.RunUntilIdle();
  EXPECT_FALSE(queue.has_unconfirmed());
  // Not even an empty log file may be created.
  EXPECT_FALSE(base::PathExists(log_path_));
  EXPECT_TRUE(confirmations_.empty());
}

TEST_F(OpAppendQueueTest, FailedAppendRidesOnTheNextOne) {
  // The next append carries the failed one's operations, whether it brings
  // operations of its own or only retries.
  const struct {
    const char* name;
    std::vector<const char*> next;
    std::vector<std::string> log;
  } cases[] = {
      {"with new operations", {"b1"}, {"a1", "a2", "b1"}},
      {"retry alone", {}, {"a1", "a2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both cases share one fixture, so the log, queue and confirmations are cleared. Otherwise the
    // second case would start with a1, a2 and b1 already in the log.
    base::DeleteFile(log_path_);
    queue_.reset();
    confirmations_.clear();
    OpAppendQueue& queue = ReadyQueue();
    {
      // The append has to run while the injector is alive, hence the run inside this scope.
      // Leaving the scope lets the next append succeed.
      ScopedFileFailureInjector injector;
      injector.FailOperationsMatching(FileOperation::kAppend,
                                      log_path_.value());
      EXPECT_TRUE(Post(Ops({"a1", "a2"})));
      env_.RunUntilIdle();
    }
    EXPECT_TRUE(LogIds().empty());
    EXPECT_TRUE(queue.has_failed());
    EXPECT_EQ(UnconfirmedIds(), (std::vector<std::string>{"a1", "a2"}));
    EXPECT_TRUE(confirmations_.empty());

    // In the second case the list is empty, yet Post returns true because a1 and a2 are waiting.
    EXPECT_TRUE(Post(Ops(c.next)));
    // Moved into the new append, which is in flight now.
    EXPECT_FALSE(queue.has_failed());
    EXPECT_TRUE(queue.has_unconfirmed());
    env_.RunUntilIdle();
    EXPECT_EQ(LogIds(), c.log);
    EXPECT_FALSE(queue.has_unconfirmed());
    // One append carried everything, so there is one confirmation, and true says it included
    // operations that had failed before.
    EXPECT_EQ(confirmations_, std::vector<bool>{true});
  }
}

TEST_F(OpAppendQueueTest, AppendsWaitForTheMergeBaseWrittenThroughTheQueue) {
  OpAppendQueue& queue = this->queue();
  // No merge base was announced, so the append is posted but fails when it runs, and a1 stays with
  // the queue.
  EXPECT_TRUE(Post(Ops({"a1"})));
  env_.RunUntilIdle();
  EXPECT_TRUE(LogIds().empty());
  EXPECT_TRUE(queue.has_failed());

  // While the append has failed, the save records the older merge base.
  EXPECT_TRUE(WriteMergeBase("current", "older"));
  EXPECT_EQ(MergeBaseOnDisk(), "older");

  // The write above made a merge base known, so this empty post retries a1 and succeeds.
  EXPECT_TRUE(Post(SyncOpList()));
  env_.RunUntilIdle();
  EXPECT_EQ(LogIds(), std::vector<std::string>{"a1"});
  EXPECT_EQ(confirmations_, std::vector<bool>{true});
  // Nothing is unconfirmed any more, so the same call now records the first text instead of the
  // fallback.
  EXPECT_TRUE(WriteMergeBase("current", "older"));
  EXPECT_EQ(MergeBaseOnDisk(), "current");
}

TEST_F(OpAppendQueueTest, ResetForgetsAppendsAndStartsANewLedger) {
  OpAppendQueue& queue = ReadyQueue();
  EXPECT_TRUE(Post(Ops({"a1"})));
  // Called before any reply could run, so the append is forgotten while still in flight.
  queue.Reset();
  EXPECT_FALSE(queue.has_unconfirmed());
  env_.RunUntilIdle();
  // The old ledger's append ran, but its reply is no longer awaited.
  EXPECT_EQ(LogIds(), std::vector<std::string>{"a1"});
  EXPECT_FALSE(queue.has_unconfirmed());
  EXPECT_TRUE(confirmations_.empty());

  // The new ledger knows no merge base for the new folder yet.
  EXPECT_TRUE(Post(Ops({"b1"})));
  env_.RunUntilIdle();
  EXPECT_EQ(LogIds(), std::vector<std::string>{"a1"});
  EXPECT_TRUE(queue.has_failed());
}

TEST_F(OpAppendQueueTest, TurningSyncOffHoldsAppendsBack) {
  OpAppendQueue& queue = ReadyQueue();
  // The merge base was announced first, so this shows that turning sync off overrides it. The
  // append is kept as failed rather than dropped.
  queue.PostTurnOffSync(FROM_HERE, library_folder_);
  EXPECT_TRUE(Post(Ops({"a1"})));
  env_.RunUntilIdle();
  EXPECT_FALSE(base::PathExists(log_path_));
  EXPECT_TRUE(queue.has_failed());
}

TEST_F(OpAppendQueueTest, QueueDestroyedBeforeItsRepliesIsNotCalled) {
  ReadyQueue();
  EXPECT_TRUE(Post(Ops({"a1"})));
  queue_.reset();
  env_.RunUntilIdle();
  // The ledger outlived the queue until its tasks had run.
  EXPECT_EQ(LogIds(), std::vector<std::string>{"a1"});
  EXPECT_TRUE(confirmations_.empty());
}

// A library nested too deeply has no text, whether the UI sequence or the
// background runner makes it: library.json and the merge base on disk stay,
// the write reports failure with an error, and the next text is written.
TEST_F(OpAppendQueueTest, LibraryWithoutTextKeepsTheFilesOnDisk) {
  const base::FilePath library_path = library_folder_.Append(kLibraryFileName);
  const base::FilePath base_path = library_folder_.Append(kSyncBaseFileName);
  auto too_deep = [] {
    LibraryNode node = test::Folder("fd_150", "F");
    // Builds from the inside out: fd_150 is wrapped by fd_149 and so on up to fd_1, giving 150
    // nested folders.
    for (int level = 149; level >= 1; --level) {
      std::vector<LibraryNode> children;
      children.push_back(std::move(node));
      node = test::Folder("fd_" + base::NumberToString(level), "F",
                          std::move(children));
    }
    std::vector<LibraryNode> nodes;
    nodes.push_back(std::move(node));
    std::vector<LibrarySpace> spaces;
    spaces.push_back(test::Space("sp_1", "Deep", std::move(nodes)));
    return spaces;
  };
  // Derives the merge base from the library text. Without a library text it has no input, and the
  // old base must stay.
  auto base_text = [](const std::string& text) { return "base of " + text; };
  for (const bool on_runner : {false, true}) {
    SCOPED_TRACE(on_runner ? "text made on the runner" : "text given");
    ASSERT_TRUE(base::WriteFile(library_path, "old library"));
    ASSERT_TRUE(base::WriteFile(base_path, "old base"));
    // A new recorder for each pass, so the error logged by the first cannot satisfy the check of
    // the second.
    ScopedLogRecorder logs;
    std::optional<bool> written;
    auto reply = base::BindLambdaForTesting([&](bool ok) { written = ok; });
    if (on_runner) {
      queue().PostLibraryAndMergeBaseWrite(
          FROM_HERE, library_path, base::BindLambdaForTesting([&] {
            return LibraryToText(too_deep(), "sp_1", {});
          }),
          base::BindOnce(base_text), std::string(), std::move(reply));
    } else {
      queue().PostLibraryAndMergeBaseWrite(
          FROM_HERE, library_path, LibraryToText(too_deep(), "sp_1", {}),
          base::BindOnce(base_text), "fallback", std::move(reply));
    }
    env_.RunUntilIdle();
    // Comparing with a filled optional also fails when no reply came at all.
    EXPECT_EQ(written, std::optional<bool>(false));
    EXPECT_EQ("old library", Read(library_path));
    EXPECT_EQ("old base", Read(base_path));
    EXPECT_TRUE(logs.Contains(logging::LOGGING_ERROR,
                              "halvex: cannot write " + library_path.value() +
                                  ": the library is nested too deeply"));
  }
  // The same queue has just failed twice, and this shows that it still accepts a good text.
  EXPECT_TRUE(WriteMergeBase("base", ""));
  EXPECT_EQ("{}", Read(library_path));
  EXPECT_EQ("base", Read(base_path));
}

using OpAppendQueueDeathTest = OpAppendQueueTest;

// The suite name ends in "DeathTest", which makes googletest run it ahead of ordinary suites.
TEST_F(OpAppendQueueDeathTest, UsedOnlyOnItsSequence) {
  OpAppendQueue& queue = ReadyQueue();
  base::ThreadPool::PostTask(FROM_HERE, base::BindLambdaForTesting([&] {
                               // The lambda runs on a pool sequence, not the one that uses the
                               // queue. EXPECT_DEATH evaluates its statement in a child process,
                               // so the queue here is untouched and the last check can still use
                               // it.
                               EXPECT_DEATH(queue.has_unconfirmed(),
                                            "sequence");
                               EXPECT_DEATH(Post(Ops({"a1"})), "sequence");
                             }));
  env_.RunUntilIdle();
  EXPECT_FALSE(queue.has_unconfirmed());
}

}  // namespace
}  // namespace halvex

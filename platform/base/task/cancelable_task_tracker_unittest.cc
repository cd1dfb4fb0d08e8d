/*
 * Checks cancelling one task, cancelling all, and cancelling through the tracker's destruction.
 * Tasks append their number to a shared vector, so its contents after RunUntilIdle() show which
 * ran and in what order. Cancelling happens before the loop runs, while the closures are still
 * queued.
 */
#include "base/task/cancelable_task_tracker.h"

#include <memory>
#include <vector>

#include "base/functional/bind.h"
#include "base/task/sequenced_task_runner.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"

namespace base {
namespace {

class CancelableTaskTrackerTest : public testing::Test {
 protected:
  // Posts to the current sequence a task that records `n` when it runs, and returns its id.
  CancelableTaskTracker::TaskId Post(CancelableTaskTracker& tracker, int n) {
    return tracker.PostTask(
        SequencedTaskRunner::GetCurrentDefault().get(), FROM_HERE,
        BindOnce([](std::vector<int>* ran, int n) { ran->push_back(n); }, &ran_,
                 n));
  }

  test::TaskEnvironment env_;
  std::vector<int> ran_;
};

TEST_F(CancelableTaskTrackerTest, CancelledTasksNeverRun) {
  CancelableTaskTracker tracker;
  Post(tracker, 1);
  const CancelableTaskTracker::TaskId second = Post(tracker, 2);
  Post(tracker, 3);
  EXPECT_NE(CancelableTaskTracker::kBadTaskId, second);
  EXPECT_TRUE(tracker.HasTrackedTasks());
  tracker.TryCancel(second);
  tracker.TryCancel(second);  // Twice is harmless.
  env_.RunUntilIdle();
  EXPECT_EQ((std::vector<int>{1, 3}), ran_);
  // Tasks 1 and 3 untracked themselves on running; 2 left the map when cancelled.
  EXPECT_FALSE(tracker.HasTrackedTasks());
}

TEST_F(CancelableTaskTrackerTest, TheTrackersEndCancelsEverything) {
  auto tracker = std::make_unique<CancelableTaskTracker>();
  Post(*tracker, 1);
  CancelableTaskTracker::IsCanceledCallback is_canceled;
  // The returned id is not needed: here the tracker's destruction does the cancelling.
  tracker->NewTrackedTaskId(&is_canceled);
  EXPECT_FALSE(is_canceled.Run());
  tracker.reset();
  // The callback shares the flag, so it can be asked after the tracker is gone.
  EXPECT_TRUE(is_canceled.Run());
  env_.RunUntilIdle();
  EXPECT_TRUE(ran_.empty());
}

TEST_F(CancelableTaskTrackerTest, CancelAllLeavesTheTrackerUsable) {
  CancelableTaskTracker tracker;
  Post(tracker, 1);
  CancelableTaskTracker::IsCanceledCallback is_canceled;
  const CancelableTaskTracker::TaskId own =
      tracker.NewTrackedTaskId(&is_canceled);
  tracker.TryCancelAll();
  EXPECT_TRUE(is_canceled.Run());
  EXPECT_FALSE(tracker.HasTrackedTasks());
  // The id was already dropped by TryCancelAll(), so this does nothing.
  tracker.TryCancel(own);
  Post(tracker, 2);
  env_.RunUntilIdle();
  // Cancelling all marks only the flags that existed then; task 2 got a new one.
  EXPECT_EQ(std::vector<int>{2}, ran_);
}

}  // namespace
}  // namespace base

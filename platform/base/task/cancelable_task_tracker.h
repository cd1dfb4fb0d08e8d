// Tracks tasks whose results a caller may stop waiting for. Cancelling a
// task (or destroying the tracker) drops its work or reply if it has not
// run yet. Used on one sequence.
#ifndef BASE_TASK_CANCELABLE_TASK_TRACKER_H_
#define BASE_TASK_CANCELABLE_TASK_TRACKER_H_

#include <cstdint>
#include <map>
#include <memory>

#include "base/functional/callback.h"
#include "base/location.h"
#include "base/memory/weak_ptr.h"

namespace base {

class SequencedTaskRunner;

class CancelableTaskTracker {
 public:
  using TaskId = int64_t;
  static constexpr TaskId kBadTaskId = 0;
  using IsCanceledCallback = RepeatingCallback<bool()>;

  CancelableTaskTracker();
  CancelableTaskTracker(const CancelableTaskTracker&) = delete;
  CancelableTaskTracker& operator=(const CancelableTaskTracker&) = delete;
  // Cancels every tracked task.
  ~CancelableTaskTracker();

  // Posts `task` to `runner`; it does not run once cancelled.
  TaskId PostTask(SequencedTaskRunner* runner,
                  const Location& from_here,
                  OnceClosure task);
  // A task id for work the caller runs itself: `is_canceled` tells, on
  // any later call, whether the id was cancelled (or the tracker gone).
  // The id stays tracked until cancelled.
  TaskId NewTrackedTaskId(IsCanceledCallback* is_canceled);

  void TryCancel(TaskId id);
  void TryCancelAll();
  bool HasTrackedTasks() const;

 private:
  // A flag per tracked id, shared with the closures that check it.
  struct Flag {
    bool canceled = false;
  };
  void Untrack(TaskId id);

  TaskId next_id_ = 1;
  std::map<TaskId, std::shared_ptr<Flag>> flags_;
  WeakPtrFactory<CancelableTaskTracker> weak_factory_{this};
};

}  // namespace base

#endif  // BASE_TASK_CANCELABLE_TASK_TRACKER_H_

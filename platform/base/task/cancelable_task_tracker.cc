/*
 * Makes posted tasks cancelable through a small flag shared between the tracker's map and the
 * closure that checks it. Cancelling sets the flag and forgets the id; the queued closure stays in
 * its runner and does nothing when its turn comes.
 */
#include "base/task/cancelable_task_tracker.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/task/sequenced_task_runner.h"

namespace base {

CancelableTaskTracker::CancelableTaskTracker() = default;

CancelableTaskTracker::~CancelableTaskTracker() {
  TryCancelAll();
}

CancelableTaskTracker::TaskId CancelableTaskTracker::PostTask(
    SequencedTaskRunner* runner,
    const Location& from_here,
    OnceClosure task) {
  // Ids count up from 1, so kBadTaskId, 0, is not handed out.
  const TaskId id = next_id_++;
  // Shared ownership lets the closure read the flag after the map entry, or the tracker itself, is
  // gone.
  auto flag = std::make_shared<Flag>();
  flags_[id] = flag;
  runner->PostTask(
      from_here,
      BindOnce(
          [](std::shared_ptr<Flag> flag, WeakPtr<CancelableTaskTracker> tracker,
             TaskId id, OnceClosure task) {
            if (flag->canceled) {
              return;
            }
            // Untracked before it runs, so the task no longer counts itself in HasTrackedTasks().
            if (tracker) {
              tracker->Untrack(id);
            }
            std::move(task).Run();
          },
          flag, weak_factory_.GetWeakPtr(), id, std::move(task)));
  return id;
}

CancelableTaskTracker::TaskId CancelableTaskTracker::NewTrackedTaskId(
    IsCanceledCallback* is_canceled) {
  const TaskId id = next_id_++;
  auto flag = std::make_shared<Flag>();
  flags_[id] = flag;
  *is_canceled = BindRepeating(
      [](std::shared_ptr<Flag> flag) { return flag->canceled; }, flag);
  return id;
}

void CancelableTaskTracker::TryCancel(TaskId id) {
  auto it = flags_.find(id);
  // Ids already run, cancelled or unknown are ignored.
  if (it == flags_.end()) {
    return;
  }
  it->second->canceled = true;
  flags_.erase(it);
}

void CancelableTaskTracker::TryCancelAll() {
  for (auto& [id, flag] : flags_) {
    flag->canceled = true;
  }
  flags_.clear();
}

bool CancelableTaskTracker::HasTrackedTasks() const {
  return !flags_.empty();
}

void CancelableTaskTracker::Untrack(TaskId id) {
  flags_.erase(id);
}

}  // namespace base

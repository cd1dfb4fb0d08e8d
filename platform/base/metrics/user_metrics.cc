/*
 * Passes each recorded action to the callbacks of one process-wide list, in the order they were
 * added.
 */
#include "base/metrics/user_metrics.h"

#include <vector>

#include "base/no_destructor.h"

namespace base {

namespace {

std::vector<ActionCallback>& Callbacks() {
  static NoDestructor<std::vector<ActionCallback>> callbacks;
  return *callbacks;
}

}  // namespace

void RecordAction(const UserMetricsAction& action) {
  // A copy: a callback may remove itself.
  const std::vector<ActionCallback> callbacks = Callbacks();
  // A callback removed during this loop still runs in it, and one added first runs at the next
  // action.
  for (const ActionCallback& callback : callbacks) {
    callback.Run(action.str_);
  }
}

void AddActionCallback(const ActionCallback& callback) {
  Callbacks().push_back(callback);
}

void RemoveActionCallback(const ActionCallback& callback) {
  std::erase(Callbacks(), callback);
}

}  // namespace base

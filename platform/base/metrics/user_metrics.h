// User actions: named things the user did, recorded for metrics. Here
// nothing is uploaded; callbacks (tests) hear each action.
#ifndef BASE_METRICS_USER_METRICS_H_
#define BASE_METRICS_USER_METRICS_H_

#include <string>

#include "base/functional/callback.h"

namespace base {

struct UserMetricsAction {
  explicit constexpr UserMetricsAction(const char* action_name)
      : str_(action_name) {}
  const char* str_;
};

void RecordAction(const UserMetricsAction& action);

using ActionCallback = RepeatingCallback<void(const std::string& action)>;
void AddActionCallback(const ActionCallback& callback);
// Removes every callback equal to |callback|.
void RemoveActionCallback(const ActionCallback& callback);

}  // namespace base

#endif  // BASE_METRICS_USER_METRICS_H_

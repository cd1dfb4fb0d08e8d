// Named user actions ("Extensions.ContextMenu..."), recorded as they
// happen; observers (tests) hear each one.
#ifndef BASE_METRICS_USER_METRICS_H_
#define BASE_METRICS_USER_METRICS_H_

#include <string>

#include "base/functional/callback.h"

namespace base {

struct UserMetricsAction {
  const char* str;
  explicit constexpr UserMetricsAction(const char* action) : str(action) {}
};

void RecordAction(const UserMetricsAction& action);

using ActionCallback = RepeatingCallback<void(const std::string& action)>;
void AddActionCallback(const ActionCallback& callback);
void RemoveActionCallback(const ActionCallback& callback);

}  // namespace base

#endif  // BASE_METRICS_USER_METRICS_H_

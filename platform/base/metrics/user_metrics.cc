#include "base/metrics/user_metrics.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace base {

namespace {

struct Callbacks {
  std::mutex lock;
  std::vector<ActionCallback> callbacks;
};

Callbacks& GetCallbacks() {
  static Callbacks* callbacks = new Callbacks;
  return *callbacks;
}

}  // namespace

void RecordAction(const UserMetricsAction& action) {
  std::vector<ActionCallback> callbacks;
  {
    Callbacks& all = GetCallbacks();
    std::lock_guard<std::mutex> hold(all.lock);
    callbacks = all.callbacks;
  }
  for (const ActionCallback& callback : callbacks) {
    callback.Run(action.str);
  }
}

void AddActionCallback(const ActionCallback& callback) {
  Callbacks& all = GetCallbacks();
  std::lock_guard<std::mutex> hold(all.lock);
  all.callbacks.push_back(callback);
}

void RemoveActionCallback(const ActionCallback& callback) {
  Callbacks& all = GetCallbacks();
  std::lock_guard<std::mutex> hold(all.lock);
  auto it = std::find(all.callbacks.begin(), all.callbacks.end(), callback);
  if (it != all.callbacks.end()) {
    all.callbacks.erase(it);
  }
}

}  // namespace base

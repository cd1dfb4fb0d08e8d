// Whether this browser is the system's default web browser. The check is
// asynchronous: its answer comes back on the calling sequence in a later
// task.
#ifndef CHROME_BROWSER_SHELL_INTEGRATION_H_
#define CHROME_BROWSER_SHELL_INTEGRATION_H_

#include "base/functional/callback.h"
#include "base/memory/ref_counted.h"
#include "base/time/time.h"

namespace shell_integration {

enum DefaultWebClientState {
  NOT_DEFAULT = 0,
  IS_DEFAULT = 1,
  // Another channel of this browser is the default.
  OTHER_MODE_IS_DEFAULT = 2,
  UNKNOWN_DEFAULT = 3,
};

using DefaultWebClientWorkerCallback =
    base::OnceCallback<void(DefaultWebClientState)>;

class DefaultBrowserWorker : public base::RefCounted<DefaultBrowserWorker> {
 public:
  DefaultBrowserWorker();
  DefaultBrowserWorker(const DefaultBrowserWorker&) = delete;
  DefaultBrowserWorker& operator=(const DefaultBrowserWorker&) = delete;

  // Asks the system; `callback` runs once with the answer in a later task
  // (never, when tests keep the answer back). The worker stays alive until
  // it has answered.
  void StartCheckIsDefault(DefaultWebClientWorkerCallback callback);
  // Asks the system to make this browser the default (the system may say
  // no); `callback` then gets the state as a check would, in a later task.
  void StartSetAsDefault(DefaultWebClientWorkerCallback callback);

 private:
  friend class base::RefCounted<DefaultBrowserWorker>;
  ~DefaultBrowserWorker();
};

// The answer every check gives from now on; NOT_DEFAULT until set (the
// stand-in has no system setting to ask).
void SetDefaultBrowserStateForTesting(DefaultWebClientState state);
// Whether the system turns down StartSetAsDefault; it agrees until set.
void SetDefaultBrowserChangeRefusedForTesting(bool refused);
// How long the answer takes; TimeDelta::Max() keeps it back for good. No
// delay until set.
void SetDefaultBrowserAnswerDelayForTesting(base::TimeDelta delay);

}  // namespace shell_integration

#endif  // CHROME_BROWSER_SHELL_INTEGRATION_H_

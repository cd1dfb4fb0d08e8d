// The application-terminating notification: parties that must finish work
// before the process ends (a last snapshot, a pending save) add a callback;
// the list is notified once, when the application starts to terminate.
#ifndef CHROME_BROWSER_LIFETIME_TERMINATION_NOTIFICATION_H_
#define CHROME_BROWSER_LIFETIME_TERMINATION_NOTIFICATION_H_

#include "base/callback_list.h"
#include "base/functional/callback_forward.h"

namespace browser_shutdown {

// Adds `app_terminating_callback`, run once on the UI thread when the
// application terminates, unless the subscription is gone by then.
// Callbacks run in the order they were added.
[[nodiscard]] base::CallbackListSubscription AddAppTerminatingCallback(
    base::OnceClosure app_terminating_callback);

// Marks the browser as trying to quit and runs the application-terminating
// callbacks; only the first call in the process has an effect.
void NotifyAppTerminating();

// Makes the next NotifyAppTerminating run the callbacks again, and clears
// the quitting state.
void ResetAppTerminatingForTesting();

}  // namespace browser_shutdown

#endif  // CHROME_BROWSER_LIFETIME_TERMINATION_NOTIFICATION_H_

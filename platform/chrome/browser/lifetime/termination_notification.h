// The application-terminating notification: sent once when the browser
// starts to quit, before its windows close.
#ifndef CHROME_BROWSER_LIFETIME_TERMINATION_NOTIFICATION_H_
#define CHROME_BROWSER_LIFETIME_TERMINATION_NOTIFICATION_H_

#include "base/callback_list.h"
#include "base/functional/callback_forward.h"

namespace browser_shutdown {

// |app_terminating_callback| runs when the notification is sent, unless
// the subscription has gone by then.
[[nodiscard]] base::CallbackListSubscription AddAppTerminatingCallback(
    base::OnceClosure app_terminating_callback);

// Sends the notification: sets the quitting state and runs the callbacks.
// Later calls do nothing (until ResetAppTerminatingForTesting).
void NotifyAppTerminating();

// Forgets that the notification was sent and clears the quitting state.
void ResetAppTerminatingForTesting();

}  // namespace browser_shutdown

#endif  // CHROME_BROWSER_LIFETIME_TERMINATION_NOTIFICATION_H_

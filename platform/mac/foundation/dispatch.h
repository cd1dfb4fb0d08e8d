// Grand Central Dispatch as far as the browser uses it: work posted after a
// delay to the main queue, which is the UI thread's task runner.
#ifndef MAC_FOUNDATION_DISPATCH_H_
#define MAC_FOUNDATION_DISPATCH_H_

#include "base/functional/callback.h"
#include "base/time/time.h"

// The main queue; work posted to it runs on the UI thread.
struct dispatch_queue_main_t {};
inline dispatch_queue_main_t dispatch_get_main_queue() {
  return {};
}

// dispatch_after: runs `block` on `queue` once `delay` has passed. Called
// on the UI thread.
void dispatch_after(base::TimeDelta delay,
                    dispatch_queue_main_t queue,
                    base::OnceClosure block);

#endif  // MAC_FOUNDATION_DISPATCH_H_

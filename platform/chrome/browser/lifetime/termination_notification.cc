/*
 * Keeps a process-wide list of one-shot callbacks and a flag that lets a single
 * NotifyAppTerminating call through to them.
 */
#include "chrome/browser/lifetime/termination_notification.h"

#include "base/no_destructor.h"
#include "chrome/browser/lifetime/browser_shutdown.h"

namespace browser_shutdown {

namespace {

bool g_notified = false;

base::OnceClosureList& AppTerminatingCallbacks() {
  static base::NoDestructor<base::OnceClosureList> callbacks;
  return *callbacks;
}

}  // namespace

base::CallbackListSubscription AddAppTerminatingCallback(
    base::OnceClosure app_terminating_callback) {
  return AppTerminatingCallbacks().Add(std::move(app_terminating_callback));
}

void NotifyAppTerminating() {
  if (g_notified) {
    return;
  }
  // Set before the callbacks run, so one that calls NotifyAppTerminating again returns at the
  // check above.
  g_notified = true;
  // Comes before Notify so that callbacks already see IsTryingToQuit as true.
  SetTryingToQuit(true);
  AppTerminatingCallbacks().Notify();
}

void ResetAppTerminatingForTesting() {
  g_notified = false;
  SetTryingToQuit(false);
}

}  // namespace browser_shutdown

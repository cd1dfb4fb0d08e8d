#include "chrome/browser/lifetime/application_lifetime.h"

#include "chrome/browser/lifetime/browser_shutdown.h"
#include "chrome/browser/lifetime/termination_notification.h"

namespace chrome {

void AttemptExit() {
  browser_shutdown::SetTryingToQuit(true);
  browser_shutdown::NotifyAppTerminating();
}

}  // namespace chrome

/*
 * Passes the request on to the shared application object.
 */
#include "halvex/browser/ui/mac/cancel_app_terminate.h"

#include "mac/application.h"

namespace halvex {

void CancelAppTerminate() {
  mac::Application::Shared().CancelTerminate();
}

}  // namespace halvex

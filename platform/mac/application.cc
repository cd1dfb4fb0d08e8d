/*
 * Keeps one process-wide flag for a waiting quit and counts each cancellation, even when no quit
 * was waiting.
 */
#include "mac/application.h"

#include "base/no_destructor.h"

namespace mac {

// static
Application& Application::Shared() {
  static base::NoDestructor<Application> application;
  return *application;
}

void Application::CancelTerminate() {
  terminate_pending_ = false;
  ++cancel_terminate_count_;
}

void Application::ResetForTesting() {
  terminate_pending_ = false;
  cancel_terminate_count_ = 0;
}

}  // namespace mac

/*
 * Starts the process-wide library model when its feature is on and saves pending changes at
 * shutdown. `g_started` links the two calls, so that a shutdown without a start does not create
 * the model.
 */
#include "halvex/browser/library/library_startup.h"

#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/library/library_workload.h"

namespace halvex {

namespace {

bool g_started = false;

}  // namespace

void StartLibraryAtStartup() {
  if (!IsOneWindowEnabled()) {
    return;
  }
  LibraryModel::Get();
  g_started = true;
#if defined(HALVEX_LIBRARY_WORKLOAD_FOR_TESTING)
  StartLibraryWorkloadFromEnvironment();
#endif
}

void SaveLibraryAtShutdown() {
  if (g_started) {
    LibraryModel::Get()->SaveIfPending();
  }
}

}  // namespace halvex

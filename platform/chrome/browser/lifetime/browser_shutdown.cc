/*
 * Holds one process-wide quitting flag, false at start, which SetTryingToQuit overwrites in either
 * direction.
 */
#include "chrome/browser/lifetime/browser_shutdown.h"

namespace browser_shutdown {

namespace {
bool g_trying_to_quit = false;
}  // namespace

bool IsTryingToQuit() {
  return g_trying_to_quit;
}

void SetTryingToQuit(bool quitting) {
  g_trying_to_quit = quitting;
}

}  // namespace browser_shutdown

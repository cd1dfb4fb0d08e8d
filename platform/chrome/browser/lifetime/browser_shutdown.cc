#include "chrome/browser/lifetime/browser_shutdown.h"

#include <atomic>

namespace browser_shutdown {

namespace {

std::atomic<bool> g_trying_to_quit{false};

}  // namespace

bool IsTryingToQuit() {
  return g_trying_to_quit.load();
}

void SetTryingToQuit(bool quitting) {
  g_trying_to_quit.store(quitting);
}

}  // namespace browser_shutdown

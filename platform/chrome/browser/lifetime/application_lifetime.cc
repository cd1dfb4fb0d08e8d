#include "chrome/browser/lifetime/application_lifetime.h"

#include <algorithm>
#include <vector>

#include "base/logging.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/browser_window.h"
#include "mac/appkit/ns_application.h"

namespace chrome {

namespace {

// UI thread only, like every caller of AttemptRestart.
int g_restart_attempts = 0;
bool g_restart_pending = false;

}  // namespace

void CloseAllBrowsers() {
  BrowserList* list = BrowserList::GetInstance();
  std::vector<Browser*> browsers(list->begin(), list->end());
  for (auto it = browsers.rbegin(); it != browsers.rend(); ++it) {
    // A window may have taken others with it.
    if (std::find(list->begin(), list->end(), *it) != list->end()) {
      (*it)->window()->Close();
    }
  }
}

void AttemptRestart() {
  ++g_restart_attempts;
  g_restart_pending = true;
  LOG(INFO) << "Halvex restarting";
  // The running browser quits from its termination handler; the restart
  // itself follows once the main function has shut everything down.
  NSApp->terminate(nullptr);
}

bool IsRestartPending() {
  return g_restart_pending;
}

int GetRestartAttemptsForTesting() {
  return g_restart_attempts;
}

void ResetRestartForTesting() {
  g_restart_attempts = 0;
  g_restart_pending = false;
}

}  // namespace chrome

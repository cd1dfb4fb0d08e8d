/*
 * Keeps one process-wide record of the window data being restored and of how many restores are
 * under way. SetRestoringWindowData hands out the previous data and ResetRestoringWindowData puts
 * it back, so nested pairs must unwind in reverse order. The counter moves separately from the
 * data, and the End that brings it to 0 tells ShellWindow that restoring is done.
 * GetShellWindowSessionData goes the other way and reads a live window's data for the session.
 */
#include "halvex/browser/window/shell_session_restore.h"

#include <utility>

#include "base/logging.h"
#include "base/no_destructor.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_window.h"

namespace halvex {

namespace {

struct RestoreState {
  RestoringWindowData restoring;
  int restore_count = 0;
  base::RepeatingCallback<std::map<std::string, std::string>(Browser*)>
      provider_for_testing;
};

RestoreState& State() {
  // Never destroyed, so the reference that RestoringWindowKey returns stays valid; the text behind
  // it changes with the next Set or Reset.
  static base::NoDestructor<RestoreState> state;
  return *state;
}

}  // namespace

std::map<std::string, std::string> GetShellWindowSessionData(Browser* browser) {
  const RestoreState& state = State();
  if (state.provider_for_testing) {
    return state.provider_for_testing.Run(browser);
  }
  ShellBrowserWindow* adapter = ShellBrowserWindow::FromBrowser(browser);
  if (!adapter || adapter->IsInPopupWindow()) {
    return {};
  }
  ShellWindow* window = adapter->GetShellWindow();
  return window ? window->GetSessionData()
                : std::map<std::string, std::string>();
}

void SetShellWindowSessionDataProviderForTesting(
    base::RepeatingCallback<std::map<std::string, std::string>(Browser*)>
        provider) {
  State().provider_for_testing = std::move(provider);
}

void SetRestoringWindowData(
    RestoringWindowData* saved,
    const std::map<std::string, std::string>& extra_data) {
  RestoringWindowData& restoring = State().restoring;
  *saved = restoring;
  auto key = extra_data.find(kShellWindowSessionKey);
  // Both fields are assigned even when their entry is absent, so a nested restore inherits nothing
  // from the outer one.
  restoring.key = key == extra_data.end() ? std::string() : key->second;
  if (restoring.key.size() > kMaxShellWindowKeyLength) {
    // No window ever had such a key: the browser is restored as a new one.
    LOG(WARNING) << "halvex: ignoring a window key of " << restoring.key.size()
                 << " bytes in the session";
    restoring.key.clear();
  }
  auto bar = extra_data.find(kShellBarHiddenSessionKey);
  restoring.bar_hidden = bar != extra_data.end() && bar->second == "1";
}

void ResetRestoringWindowData(const RestoringWindowData& saved) {
  State().restoring = saved;
}

const std::string& RestoringWindowKey() {
  return State().restoring.key;
}

bool IsRestoringWindowBarHidden() {
  return State().restoring.bar_hidden;
}

void BeginShellSessionRestore() {
  ++State().restore_count;
}

void EndShellSessionRestore() {
  RestoreState& state = State();
  // Going to -1 would make the next Begin reach only 0, and that restore would not count as
  // running.
  if (state.restore_count == 0) {
    LOG(ERROR) << "halvex: session restore ended more often than it began";
    return;
  }
  --state.restore_count;
  if (state.restore_count == 0) {
    ShellWindow::OnSessionRestoreDone();
  }
}

bool IsShellSessionRestoreRunning() {
  return State().restore_count > 0;
}

}  // namespace halvex

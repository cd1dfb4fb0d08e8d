#include "halvex/browser/window/shell_session_restore.h"

#include <utility>

#include "base/logging.h"
#include "base/no_destructor.h"

namespace halvex {

namespace {

struct RestoreState {
  RestoringWindowData restoring;
  int restore_count = 0;
  base::RepeatingCallback<std::map<std::string, std::string>(Browser*)>
      provider_for_testing;
};

RestoreState& State() {
  static base::NoDestructor<RestoreState> state;
  return *state;
}

}  // namespace

std::map<std::string, std::string> GetShellWindowSessionData(Browser* browser) {
  const RestoreState& state = State();
  if (state.provider_for_testing) {
    return state.provider_for_testing.Run(browser);
  }
  // No browser is held by a shell window yet.
  return {};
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
  restoring.key = key == extra_data.end() ? std::string() : key->second;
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
  if (state.restore_count == 0) {
    LOG(ERROR) << "halvex: session restore ended more often than it began";
    return;
  }
  --state.restore_count;
}

bool IsShellSessionRestoreRunning() {
  return State().restore_count > 0;
}

}  // namespace halvex

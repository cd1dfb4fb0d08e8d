/*
 * Installs itself as the system platform on construction and removes itself on destruction.
 * Request only records the kind and parks its callback, which waits until AnswerRequest is called
 * for that kind.
 */
#include "chrome/browser/permissions/system/test/fake_system_permission_settings.h"

#include <utility>

FakeSystemPermissionSettings::FakeSystemPermissionSettings() {
  system_permission_settings::SetPlatformForTesting(this);
}

// Brings back the plain platform, not one installed earlier, so fakes should not overlap.
FakeSystemPermissionSettings::~FakeSystemPermissionSettings() {
  system_permission_settings::SetPlatformForTesting(nullptr);
}

void FakeSystemPermissionSettings::AnswerRequest(ContentSettingsType type,
                                                 State state) {
  // Set before the callbacks run, so they already see the new state.
  states_[type] = state;
  auto [begin, end] = pending_.equal_range(type);
  // The callbacks are moved out and their entries erased before the first one runs. A callback may
  // call Request for the same kind again; that new entry then stays pending for the next answer.
  std::vector<base::OnceClosure> done;
  for (auto it = begin; it != end; ++it) {
    done.push_back(std::move(it->second));
  }
  pending_.erase(begin, end);
  for (base::OnceClosure& closure : done) {
    std::move(closure).Run();
  }
}

FakeSystemPermissionSettings::State FakeSystemPermissionSettings::StateOf(
    ContentSettingsType type) const {
  auto it = states_.find(type);
  // A kind the test never set counts as allowed.
  return it == states_.end() ? State::kAllowed : it->second;
}

bool FakeSystemPermissionSettings::CanPrompt(ContentSettingsType type) {
  return StateOf(type) == State::kNotDetermined;
}

bool FakeSystemPermissionSettings::IsDenied(ContentSettingsType type) {
  return StateOf(type) == State::kDenied;
}

void FakeSystemPermissionSettings::Request(ContentSettingsType type,
                                           base::OnceClosure done) {
  requested_.push_back(type);
  pending_.emplace(type, std::move(done));
}

void FakeSystemPermissionSettings::OpenSystemSettings(
    content::WebContents*,
    ContentSettingsType type) {
  opened_settings_.push_back(type);
}

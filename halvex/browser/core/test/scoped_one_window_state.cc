/*
 * The constructor sets the switch and the feature list together; the defaulted destructor relies
 * on the two scoped members to restore both, features_ first because it is declared last.
 */
#include "halvex/browser/core/test/scoped_one_window_state.h"

#include "base/base_switches.h"
#include "halvex/browser/core/halvex_features.h"

namespace halvex {

ScopedOneWindowState::ScopedOneWindowState(bool enabled) {
  if (enabled) {
    features_.InitAndEnableFeature(kHalvexOneWindow);
    command_line_.GetProcessCommandLine()->RemoveSwitch(
        switches::kDisableFeatures);
  } else {
    features_.InitAndDisableFeature(kHalvexOneWindow);
    command_line_.GetProcessCommandLine()->AppendSwitchASCII(
        switches::kDisableFeatures, kHalvexOneWindowFeatureName);
  }
}

ScopedOneWindowState::~ScopedOneWindowState() = default;

}  // namespace halvex

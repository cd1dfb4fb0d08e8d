/*
 * Answers whether Halvex's behaviour is on, from the feature list or, for the content layer, from
 * the raw command line.
 */
#include "halvex/browser/core/halvex_features.h"

#include <string>

#include "base/base_switches.h"
#include "base/command_line.h"

namespace halvex {

BASE_FEATURE(kHalvexOneWindow,
             kHalvexOneWindowFeatureName,
             base::FEATURE_ENABLED_BY_DEFAULT);

bool IsOneWindowEnabled() {
  return base::FeatureList::IsEnabled(kHalvexOneWindow);
}

bool IsOneWindowEnabledForTabs() {
  return base::FeatureList::IsEnabled(kHalvexOneWindow);
}

bool IsOneWindowEnabledInContent() {
  // With no command line there is nothing to disable the feature, so the default holds.
  if (!base::CommandLine::InitializedForCurrentProcess()) {
    return true;
  }
  std::string disabled =
      base::CommandLine::ForCurrentProcess()->GetSwitchValueASCII(
          switches::kDisableFeatures);
  // An absent switch reads as an empty string, which also gives true.
  return disabled.find(kHalvexOneWindowFeatureName) == std::string::npos;
}

}  // namespace halvex

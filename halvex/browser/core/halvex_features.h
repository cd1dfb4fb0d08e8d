// The switch that decides whether the platform behaves as Halvex or as the
// plain platform, and its three checks.
#ifndef HALVEX_BROWSER_CORE_HALVEX_FEATURES_H_
#define HALVEX_BROWSER_CORE_HALVEX_FEATURES_H_

#include "base/feature_list.h"

namespace halvex {

inline constexpr char kHalvexOneWindowFeatureName[] = "HalvexOneWindow";

// Enabled by default.
BASE_DECLARE_FEATURE(kHalvexOneWindow);

// Whether kHalvexOneWindow is enabled, as the feature list answers.
bool IsOneWindowEnabled();

// The same answer, for the tab-related hooks.
bool IsOneWindowEnabledForTabs();

// For the content layer, which cannot see the feature object: false
// exactly when this process's --disable-features value contains
// "HalvexOneWindow" anywhere (so any name containing it counts too).
bool IsOneWindowEnabledInContent();

}  // namespace halvex

#endif  // HALVEX_BROWSER_CORE_HALVEX_FEATURES_H_

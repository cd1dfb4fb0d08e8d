// The web engine's own features, set in each renderer from the switches
// the browser hands it.
#ifndef THIRD_PARTY_BLINK_PUBLIC_COMMON_FEATURES_H_
#define THIRD_PARTY_BLINK_PUBLIC_COMMON_FEATURES_H_

#include "base/feature_list.h"

namespace blink::features {

// Halvex: the renderer's copy of the product's feature (same name and
// default as the browser's); its view-source document reads it.
BASE_DECLARE_FEATURE(kHalvexOneWindow);

}  // namespace blink::features

#endif  // THIRD_PARTY_BLINK_PUBLIC_COMMON_FEATURES_H_

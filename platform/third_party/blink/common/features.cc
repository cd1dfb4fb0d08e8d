/*
 * Defines the feature declared in features.h as enabled unless overridden.
 */
#include "third_party/blink/public/common/features.h"

namespace blink::features {

BASE_FEATURE(kHalvexOneWindow,
             "HalvexOneWindow",
             base::FEATURE_ENABLED_BY_DEFAULT);

}  // namespace blink::features

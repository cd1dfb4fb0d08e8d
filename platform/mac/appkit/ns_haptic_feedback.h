// The trackpad's haptic feedback (NSHapticFeedbackManager). Without a
// trackpad the patterns performed are recorded for tests to read.
#ifndef MAC_APPKIT_NS_HAPTIC_FEEDBACK_H_
#define MAC_APPKIT_NS_HAPTIC_FEEDBACK_H_

#include <vector>

enum class NSHapticFeedbackPattern { kGeneric = 0, kAlignment, kLevelChange };

enum class NSHapticFeedbackPerformanceTime {
  kDefault = 0,
  kNow,
  kDrawCompleted
};

class NSHapticFeedbackPerformer {
 public:
  void performFeedbackPattern(NSHapticFeedbackPattern pattern,
                              NSHapticFeedbackPerformanceTime time);
};

class NSHapticFeedbackManager {
 public:
  static NSHapticFeedbackPerformer* defaultPerformer();
};

namespace mac {

struct PerformedHapticFeedback {
  NSHapticFeedbackPattern pattern;
  NSHapticFeedbackPerformanceTime time;
};

// Every pattern performed since the last reset, in order.
const std::vector<PerformedHapticFeedback>& PerformedHapticFeedbackForTesting();
void ResetHapticFeedbackForTesting();

}  // namespace mac

#endif  // MAC_APPKIT_NS_HAPTIC_FEEDBACK_H_

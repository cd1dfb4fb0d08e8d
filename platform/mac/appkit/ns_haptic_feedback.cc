/*
 * Keeps one process-wide list of haptic requests: the shared performer appends each pattern with
 * its time, and the testing functions expose or empty that list.
 */
#include "mac/appkit/ns_haptic_feedback.h"

#include "base/no_destructor.h"

namespace {

std::vector<mac::PerformedHapticFeedback>& Performed() {
  static base::NoDestructor<std::vector<mac::PerformedHapticFeedback>> list;
  return *list;
}

}  // namespace

void NSHapticFeedbackPerformer::performFeedbackPattern(
    NSHapticFeedbackPattern pattern,
    NSHapticFeedbackPerformanceTime time) {
  Performed().push_back({pattern, time});
}

// static
NSHapticFeedbackPerformer* NSHapticFeedbackManager::defaultPerformer() {
  static NSHapticFeedbackPerformer performer;
  return &performer;
}

namespace mac {

// Returns the live list, so later requests and resets show through the reference.
const std::vector<PerformedHapticFeedback>&
PerformedHapticFeedbackForTesting() {
  return Performed();
}

void ResetHapticFeedbackForTesting() {
  Performed().clear();
}

}  // namespace mac

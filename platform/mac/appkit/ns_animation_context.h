// Animation groups: the changes a group makes through its animator land in
// the model at once, as Core Animation's model values do, and each is
// recorded with the group's duration and timing; the completion runs on the
// main queue once the duration has passed.
#ifndef MAC_APPKIT_NS_ANIMATION_CONTEXT_H_
#define MAC_APPKIT_NS_ANIMATION_CONTEXT_H_

#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "mac/foundation/ns_geometry.h"

class NSView;

enum class CAMediaTimingFunctionName {
  kDefault,
  kLinear,
  kEaseIn,
  kEaseOut,
  kEaseInEaseOut,
};

class NSAnimationContext {
 public:
  // One animated change, as tests read it back.
  struct Animation {
    std::string view_class;
    // "frame" or "alphaValue".
    std::string property;
    NSRect from_frame;
    NSRect to_frame;
    double from_alpha = 0;
    double to_alpha = 0;
    double duration = 0;
    CAMediaTimingFunctionName timing = CAMediaTimingFunctionName::kDefault;
  };

  using Changes = base::OnceCallback<void(NSAnimationContext*)>;

  // runAnimationGroup:completionHandler:
  static void runAnimationGroup(Changes changes, base::OnceClosure completion);

  double duration() const { return duration_; }
  void setDuration(double seconds) { duration_ = seconds; }
  CAMediaTimingFunctionName timingFunction() const { return timing_; }
  void setTimingFunction(CAMediaTimingFunctionName timing) { timing_ = timing; }

  // The animator proxy's setters.
  void animateFrame(NSView* view, NSRect frame);
  void animateAlpha(NSView* view, double alpha);

  static const std::vector<Animation>& RecordedForTesting();
  static void ResetForTesting();

 private:
  NSAnimationContext() = default;

  double duration_ = 0.25;
  CAMediaTimingFunctionName timing_ = CAMediaTimingFunctionName::kDefault;
};

#endif  // MAC_APPKIT_NS_ANIMATION_CONTEXT_H_

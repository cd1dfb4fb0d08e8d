// Animation groups: the changes a group makes through its animator land in
// the model at once, as Core Animation's model values do, and each is
// recorded with the group's duration and timing; the completion runs on the
// main queue once the duration has passed.
#ifndef MAC_APPKIT_NS_ANIMATION_CONTEXT_H_
#define MAC_APPKIT_NS_ANIMATION_CONTEXT_H_

#include <array>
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

// A timing curve: the cubic Bezier from (0, 0) to (1, 1) through two control
// points (x1, y1, x2, y2); the named curves have their standard points.
struct CAMediaTimingFunction {
  static CAMediaTimingFunction functionWithName(CAMediaTimingFunctionName name);
  static CAMediaTimingFunction functionWithControlPoints(double x1,
                                                         double y1,
                                                         double x2,
                                                         double y2);
  std::array<double, 4> controlPoints{0.25, 0.1, 0.25, 1};
  friend bool operator==(const CAMediaTimingFunction&,
                         const CAMediaTimingFunction&) = default;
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
    // The curve the change follows (the named one's unless one was set by
    // its control points).
    CAMediaTimingFunction timing_function;
    // The group let layer changes animate implicitly.
    bool allows_implicit_animation = false;
  };

  using Changes = base::OnceCallback<void(NSAnimationContext*)>;

  // runAnimationGroup:completionHandler:
  static void runAnimationGroup(Changes changes, base::OnceClosure completion);

  double duration() const { return duration_; }
  void setDuration(double seconds) { duration_ = seconds; }
  CAMediaTimingFunctionName timingFunction() const { return timing_; }
  void setTimingFunction(CAMediaTimingFunctionName timing) {
    timing_ = timing;
    timing_function_ = CAMediaTimingFunction::functionWithName(timing);
  }
  const CAMediaTimingFunction& timingCurve() const { return timing_function_; }
  void setTimingFunction(const CAMediaTimingFunction& function) {
    timing_function_ = function;
  }
  bool allowsImplicitAnimation() const { return allows_implicit_; }
  void setAllowsImplicitAnimation(bool allows) { allows_implicit_ = allows; }

  // The animator proxy's setters.
  void animateFrame(NSView* view, NSRect frame);
  void animateAlpha(NSView* view, double alpha);

  static const std::vector<Animation>& RecordedForTesting();
  static void ResetForTesting();

 private:
  NSAnimationContext() = default;

  double duration_ = 0.25;
  CAMediaTimingFunctionName timing_ = CAMediaTimingFunctionName::kDefault;
  CAMediaTimingFunction timing_function_;
  bool allows_implicit_ = false;
};

#endif  // MAC_APPKIT_NS_ANIMATION_CONTEXT_H_

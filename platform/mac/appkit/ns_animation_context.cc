/*
 * Applies animated view changes immediately and records what each would have animated, while only
 * the completion waits for the duration. A group's context lives on the stack of
 * runAnimationGroup, and the changes callback sets it up and calls the animate methods on it. Each
 * of those copies the context's current settings into a record in one process-wide list, then sets
 * the view's new value.
 */
#include "mac/appkit/ns_animation_context.h"

#include <cmath>
#include <utility>

#include "base/location.h"
#include "base/no_destructor.h"
#include "base/time/time.h"
#include "mac/appkit/ns_view.h"
#include "mac/foundation/ns_run_loop.h"

namespace {

std::vector<NSAnimationContext::Animation>& Recorded() {
  static base::NoDestructor<std::vector<NSAnimationContext::Animation>> list;
  return *list;
}

}  // namespace

// static
CAMediaTimingFunction CAMediaTimingFunction::functionWithName(
    CAMediaTimingFunctionName name) {
  switch (name) {
    case CAMediaTimingFunctionName::kLinear:
      return functionWithControlPoints(0, 0, 1, 1);
    case CAMediaTimingFunctionName::kEaseIn:
      return functionWithControlPoints(0.42, 0, 1, 1);
    case CAMediaTimingFunctionName::kEaseOut:
      return functionWithControlPoints(0, 0, 0.58, 1);
    case CAMediaTimingFunctionName::kEaseInEaseOut:
      return functionWithControlPoints(0.42, 0, 0.58, 1);
    case CAMediaTimingFunctionName::kDefault:
      break;
  }
  // The same points a default-constructed CAMediaTimingFunction holds.
  return functionWithControlPoints(0.25, 0.1, 0.25, 1);
}

// static
CAMediaTimingFunction CAMediaTimingFunction::functionWithControlPoints(
    double x1,
    double y1,
    double x2,
    double y2) {
  CAMediaTimingFunction function;
  function.controlPoints = {x1, y1, x2, y2};
  return function;
}

void NSAnimationContext::runAnimationGroup(Changes changes,
                                           base::OnceClosure completion) {
  // Gone when this function returns, so the changes callback must not keep the pointer.
  NSAnimationContext context;
  std::move(changes).Run(&context);
  if (!completion) {
    return;
  }
  // Read after the changes ran, since they may set the duration. Negative, infinite and NaN values
  // become 0, and the completion is still posted rather than run inside this call.
  const double seconds =
      std::isfinite(context.duration_) && context.duration_ > 0
          ? context.duration_
          : 0;
  mac::DispatchAfterMain(FROM_HERE, base::Seconds(seconds),
                         std::move(completion));
}

void NSAnimationContext::animateFrame(NSView* view, NSRect frame) {
  Animation animation;
  animation.view_class = view->className();
  animation.property = "frame";
  // Has to be read before setFrame below overwrites it.
  animation.from_frame = view->frame();
  animation.to_frame = frame;
  animation.duration = duration_;
  animation.timing = timing_;
  animation.timing_function = timing_function_;
  animation.allows_implicit_animation = allows_implicit_;
  Recorded().push_back(animation);
  view->setFrame(frame);
}

void NSAnimationContext::animateAlpha(NSView* view, double alpha) {
  Animation animation;
  animation.view_class = view->className();
  animation.property = "alphaValue";
  animation.from_alpha = view->alphaValue();
  animation.to_alpha = alpha;
  animation.duration = duration_;
  animation.timing = timing_;
  animation.timing_function = timing_function_;
  animation.allows_implicit_animation = allows_implicit_;
  Recorded().push_back(animation);
  view->setAlphaValue(alpha);
}

const std::vector<NSAnimationContext::Animation>&
NSAnimationContext::RecordedForTesting() {
  // A reference to the live list: later animations add to it and ResetForTesting empties it.
  return Recorded();
}

void NSAnimationContext::ResetForTesting() {
  Recorded().clear();
}

// Core Animation layers as far as the views set them: background, corners,
// border, shadow, a shape mask, opacity, sublayers and key-frame animations
// of opacity. Transactions run their completion once the longest animation
// added inside them has had its duration (on the main queue, so on mock
// time in tests); an animation leaves its layer when it is done.
#ifndef MAC_QUARTZ_CA_LAYER_H_
#define MAC_QUARTZ_CA_LAYER_H_

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"

#include "mac/appkit/ns_animation_context.h"
#include "mac/appkit/ns_graphics.h"
#include "mac/foundation/ns_object.h"

inline constexpr char kCACornerCurveCircular[] = "circular";
inline constexpr char kCACornerCurveContinuous[] = "continuous";

// Seconds on the media clock (mock time in tests).
double CACurrentMediaTime();

class CAAnimation : public NSObject {
 public:
  double duration = 0.25;
  bool removedOnCompletion = true;
  // Set when the animation is added to a layer.
  double beginTime = 0;
  // Seconds into its run the animation starts at (it runs as if it had
  // begun that much earlier).
  double timeOffset = 0;
  // How its value follows time within a cycle; kept for those who read it
  // back (the stand-in's values change linearly).
  CAMediaTimingFunction timingFunction =
      CAMediaTimingFunction::functionWithName(
          CAMediaTimingFunctionName::kLinear);
  // How long the animation runs once added, repeats included; infinite for
  // an endless one (which never leaves its layer by itself).
  virtual double ActiveDuration() const { return duration; }
};

// One property from one value to another, linear; it may run back again
// (autoreverses) and repeat (repeatCount, HUGE_VAL: forever).
class CABasicAnimation : public CAAnimation {
 public:
  static mac::Strong<CABasicAnimation> animationWithKeyPath(
      std::string key_path);
  std::string keyPath;
  double fromValue = 0;
  double toValue = 0;
  bool autoreverses = false;
  double repeatCount = 0;
  // The value at `seconds` after the start; none before it or once done.
  std::optional<double> ValueAt(double seconds) const;
  double ActiveDuration() const override;
};

// Values of one property at key times between 0 and 1 of the duration,
// linear in between.
class CAKeyframeAnimation : public CAAnimation {
 public:
  static mac::Strong<CAKeyframeAnimation> animationWithKeyPath(
      std::string key_path);
  std::string keyPath;
  std::vector<double> values;
  std::vector<double> keyTimes;
  // The value at `seconds` after the start; none past the end or without
  // values.
  std::optional<double> ValueAt(double seconds) const;
};

class CALayer : public NSObject {
 public:
  CALayer();
  ~CALayer() override;

  NSRect bounds;
  // Where the layer sits in its superlayer (a view's layer: in the view).
  // A sublayer placed by its bounds and position instead (frame left
  // empty) is drawn where they put it about the anchor point.
  NSRect frame;
  double opacity = 1;
  // A hidden layer and its sublayers are not drawn.
  bool hidden = false;
  NSColor backgroundColor;
  double cornerRadius = 0;
  std::string cornerCurve = kCACornerCurveCircular;
  bool masksToBounds = false;
  double borderWidth = 0;
  NSColor borderColor;
  NSColor shadowColor = NSColor::blackColor();
  double shadowOpacity = 0;
  double shadowRadius = 3;
  NSSize shadowOffset{0, -3};
  std::optional<NSBezierPath> shadowPath;
  mac::Strong<CALayer> mask;
  // The point of the bounds (0 to 1 each way) that sits at `position` in
  // the superlayer and that the layer turns about.
  NSPoint anchorPoint{0.5, 0.5};
  NSPoint position;
  // The transform's turn about the z axis, in radians (0: the identity).
  double zRotation = 0;

  void addSublayer(CALayer* layer);
  void removeFromSuperlayer();
  const std::vector<mac::Strong<CALayer>>& sublayers() const {
    return sublayers_;
  }
  CALayer* superlayer() const { return superlayer_.get(); }

  // Replaces the animation under `key`; joins the open transaction.
  void addAnimation(CAAnimation* animation, const std::string& key);
  CAAnimation* animationForKey(const std::string& key) const;
  void removeAnimationForKey(const std::string& key);
  void removeAllAnimations() { animations_.clear(); }
  std::vector<std::string> animationKeys() const;
  // The opacity shown now: a running opacity animation's value, else the
  // model's.
  double presentationOpacity() const;
  // The bounds shown now: the model's, with the height a running
  // "bounds.size.height" animation gives.
  NSRect presentationBounds() const;

  NSLayerRecord Record() const;

 private:
  std::vector<mac::Strong<CALayer>> sublayers_;
  mac::Weak<CALayer> superlayer_;
  std::map<std::string, mac::Strong<CAAnimation>> animations_;
};

// Groups animations: begin, add animations, commit. Transactions nest.
class CATransaction {
 public:
  static void begin();
  static void commit();
  // The completion of the innermost open transaction.
  static void setCompletionBlock(base::OnceClosure block);
  static void setAnimationDuration(double seconds);
  static double animationDuration();
  static void setDisableActions(bool disable);
  static bool disableActions();
  // Called by layers: an animation of `seconds` was added.
  static void AnimationAdded(double seconds);
  // Commits the implicit transaction's pending changes so that they show
  // before what follows animates. Layer changes land at once here, so
  // nothing waits; the flushes are counted for tests.
  static void flush();
  static int FlushCountForTesting();
  static void ResetFlushCountForTesting();
};

enum class CAFillRule { kNonZero, kEvenOdd };

class CAShapeLayer : public CALayer {
 public:
  NSBezierPath path;
  CAFillRule fillRule = CAFillRule::kNonZero;
};

#endif  // MAC_QUARTZ_CA_LAYER_H_

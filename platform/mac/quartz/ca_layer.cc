/*
 * Keeps a tree of layers with their animations and turns it into records of what is shown now.
 * Animations are never stepped: their values are computed from the media clock whenever a
 * presentation value or a record is asked for. Adding an animation stamps its start, reports its
 * length to the innermost open transaction and schedules its removal. Transactions form one shared
 * stack, and a commit hands its longest length to the enclosing transaction before it schedules
 * its own completion. The shared state has no locking.
 */
#include "mac/quartz/ca_layer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/no_destructor.h"
#include "base/time/time.h"
#include "mac/foundation/ns_run_loop.h"

namespace {

struct Transaction {
  base::OnceClosure completion;
  double duration = 0.25;
  bool disable_actions = false;
  // The longest animation added while the transaction was open.
  double longest = 0;
};

// The last element is the innermost transaction. References into the stack do not survive a begin,
// which may move the elements.
std::vector<Transaction>& Transactions() {
  static base::NoDestructor<std::vector<Transaction>> stack;
  return *stack;
}

// NaN, infinities and negative values become 0, so the result can be used as a delay or compared
// as a length.
double Finite(double seconds) {
  return std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}

int& FlushCount() {
  static int count = 0;
  return count;
}

}  // namespace

double CACurrentMediaTime() {
  return (base::TimeTicks::Now() - base::TimeTicks()).InSecondsF();
}

// static
mac::Strong<CAKeyframeAnimation> CAKeyframeAnimation::animationWithKeyPath(
    std::string key_path) {
  mac::Strong<CAKeyframeAnimation> animation = mac::Make<CAKeyframeAnimation>();
  animation->keyPath = std::move(key_path);
  return animation;
}

// The run includes its start but not its end, and a zero length gives no value, so the division
// below never has a zero divisor. With values {1, 1, 0}, key times {0, 0.4, 1} and a duration of
// 1.6, second 1.12 is t = 0.7, halfway from 0.4 to 1, which gives 0.5.
std::optional<double> CAKeyframeAnimation::ValueAt(double seconds) const {
  const double length = Finite(duration);
  if (values.empty() || seconds < 0 || seconds >= length) {
    return std::nullopt;
  }
  const double t = seconds / length;
  // Without key times the values are spread evenly.
  auto time_of = [this](size_t i) {
    // Key times count only when there is one for each value; otherwise they are ignored. A single
    // value gets time 0, which avoids dividing by zero.
    if (keyTimes.size() == values.size()) {
      return keyTimes[i];
    }
    return values.size() == 1 ? 0.0
                              : static_cast<double>(i) / (values.size() - 1);
  };
  // Before the first key time the first value holds.
  if (t <= time_of(0)) {
    return values.front();
  }
  for (size_t i = 1; i < values.size(); ++i) {
    const double t0 = time_of(i - 1);
    const double t1 = time_of(i);
    // Takes the first segment that ends at or after t, so key times must be in ascending order.
    if (t <= t1) {
      const double span = t1 - t0;
      const double f = span > 0 ? (t - t0) / span : 1;
      return values[i - 1] + (values[i] - values[i - 1]) * f;
    }
  }
  // After the last key time the last value holds until the run ends.
  return values.back();
}

CALayer::CALayer() = default;

CALayer::~CALayer() = default;

void CALayer::addSublayer(CALayer* layer) {
  if (!layer || layer == this) {
    return;
  }
  // The old parent may own the last reference, so the layer is held before it is taken out there.
  // Adding a layer again to the same parent moves it to the end.
  mac::Strong<CALayer> hold(layer);
  layer->removeFromSuperlayer();
  layer->superlayer_ = this;
  sublayers_.push_back(std::move(hold));
}

void CALayer::removeFromSuperlayer() {
  // Erasing the parent's entry can drop the last reference; without this hold, `superlayer_` would
  // be written in a freed layer.
  mac::Strong<CALayer> hold(this);
  if (CALayer* parent = superlayer_.get()) {
    std::erase_if(parent->sublayers_, [this](const mac::Strong<CALayer>& l) {
      return l.get() == this;
    });
  }
  superlayer_ = nullptr;
}

// static
mac::Strong<CABasicAnimation> CABasicAnimation::animationWithKeyPath(
    std::string key_path) {
  mac::Strong<CABasicAnimation> animation = mac::Make<CABasicAnimation>();
  animation->keyPath = std::move(key_path);
  return animation;
}

// A repeat count below 1, or NaN, still gives one cycle. A duration of 1 with autoreverses and 3
// repeats lasts 6 seconds. Endless repeats of a zero length last 0, so they do not count as
// endless.
double CABasicAnimation::ActiveDuration() const {
  const double cycle = Finite(duration) * (autoreverses ? 2 : 1);
  if (std::isinf(repeatCount) && repeatCount > 0) {
    return cycle > 0 ? HUGE_VAL : 0;
  }
  return cycle * std::max(1.0, std::isnan(repeatCount) ? 1.0 : repeatCount);
}

// The offset shifts the time before the range is checked. From 10 to 30 over 1 second,
// autoreversing forever, second 7.25 is 1.25 into its cycle of 2, which folds back to 0.75 and
// gives 25.
std::optional<double> CABasicAnimation::ValueAt(double seconds) const {
  if (std::isfinite(timeOffset)) {
    seconds += timeOffset;
  }
  const double length = Finite(duration);
  if (length <= 0 || seconds < 0 || seconds >= ActiveDuration()) {
    return std::nullopt;
  }
  const double cycle = length * (autoreverses ? 2 : 1);
  double t = std::fmod(seconds, cycle) / length;
  // Reached on the way back of an autoreversing cycle; without autoreverses t stays below 1.
  if (t > 1) {
    t = 2 - t;
  }
  return fromValue + (toValue - fromValue) * t;
}

// The layer shares the animation object instead of copying it, and the start time is written into
// that object.
void CALayer::addAnimation(CAAnimation* animation, const std::string& key) {
  if (!animation) {
    return;
  }
  animation->beginTime = CACurrentMediaTime();
  mac::Strong<CAAnimation> hold(animation);
  animations_[key] = hold;
  const double active = animation->ActiveDuration();
  if (std::isinf(active)) {
    // An endless animation holds no transaction and stays until removed.
    return;
  }
  const double seconds = Finite(active);
  // Reported even when the animation stays on the layer afterwards, so the transaction's
  // completion still waits for it.
  CATransaction::AnimationAdded(seconds);
  if (!animation->removedOnCompletion) {
    return;
  }
  // Weak pointers keep the pending removal from prolonging the life of the layer or the animation.
  mac::Weak<CALayer> weak(this);
  mac::Weak<CAAnimation> weak_animation(animation);
  mac::DispatchAfterMain(
      FROM_HERE, base::Seconds(seconds),
      base::BindOnce(
          [](mac::Weak<CALayer> layer, mac::Weak<CAAnimation> animation,
             std::string key) {
            CALayer* l = layer.get();
            // Only the animation that was added: a newer one under the same
            // key stays.
            if (l && animation.get() &&
                l->animationForKey(key) == animation.get()) {
              l->removeAnimationForKey(key);
            }
          },
          weak, weak_animation, key));
}

CAAnimation* CALayer::animationForKey(const std::string& key) const {
  auto it = animations_.find(key);
  return it == animations_.end() ? nullptr : it->second.get();
}

void CALayer::removeAnimationForKey(const std::string& key) {
  animations_.erase(key);
}

std::vector<std::string> CALayer::animationKeys() const {
  std::vector<std::string> keys;
  for (const auto& [key, animation] : animations_) {
    keys.push_back(key);
  }
  return keys;
}

// Animations are visited in the order of their keys, not of their adding, and the first opacity
// animation with a value now decides. One that has ended but was kept has no value, so it falls
// through to the model's opacity.
double CALayer::presentationOpacity() const {
  const double now = CACurrentMediaTime();
  for (const auto& [key, animation] : animations_) {
    auto* frames = dynamic_cast<const CAKeyframeAnimation*>(animation.get());
    if (frames && frames->keyPath == "opacity") {
      if (std::optional<double> value =
              frames->ValueAt(now - frames->beginTime)) {
        return std::clamp(*value, 0.0, 1.0);
      }
    }
    auto* basic = dynamic_cast<const CABasicAnimation*>(animation.get());
    if (basic && basic->keyPath == "opacity") {
      if (std::optional<double> value =
              basic->ValueAt(now - basic->beginTime)) {
        return std::clamp(*value, 0.0, 1.0);
      }
    }
  }
  return std::clamp(opacity, 0.0, 1.0);
}

// Unlike the opacity, the last running height animation in key order decides. The origin stays the
// model's.
NSRect CALayer::presentationBounds() const {
  NSRect shown = bounds;
  const double now = CACurrentMediaTime();
  for (const auto& [key, animation] : animations_) {
    auto* basic = dynamic_cast<const CABasicAnimation*>(animation.get());
    if (basic && basic->keyPath == "bounds.size.height") {
      if (std::optional<double> value =
              basic->ValueAt(now - basic->beginTime)) {
        shown.size.height = std::max(*value, 0.0);
      }
    }
  }
  return shown;
}

NSLayerRecord CALayer::Record() const {
  NSLayerRecord record;
  record.background = backgroundColor;
  record.cornerRadius = cornerRadius;
  record.borderWidth = borderWidth;
  record.border = borderColor;
  record.masksToBounds = masksToBounds;
  record.shadowOpacity = shadowOpacity;
  record.shadowRadius = shadowRadius;
  record.shadowOffset = shadowOffset;
  record.shadowColor = shadowColor;
  record.shadowPath = shadowPath;
  // A mask that is not a shape layer is left out of the record. The fill rule is put on a copy of
  // the path, so the mask layer itself is not changed.
  if (auto* shape = dynamic_cast<const CAShapeLayer*>(mask.get())) {
    NSBezierPath path = shape->path;
    path.windingRule = shape->fillRule == CAFillRule::kEvenOdd
                           ? NSWindingRule::kEvenOdd
                           : NSWindingRule::kNonZero;
    record.mask = path;
  }
  record.opacity = presentationOpacity();
  record.hidden = hidden;
  record.frame = frame;
  // With bounds 3 by 9, position (8.5, 2) and the anchor in the middle, the frame starts at (7,
  // -2.5). The animated size is used, so a growing layer spreads about its anchor.
  if (NSIsEmptyRect(frame) && !NSIsEmptyRect(bounds)) {
    const NSSize size = presentationBounds().size;
    record.frame = NSMakeRect(position.x - anchorPoint.x * size.width,
                              position.y - anchorPoint.y * size.height,
                              size.width, size.height);
  }
  record.anchorPoint = anchorPoint;
  record.position = position;
  record.zRotation = zRotation;
  for (const auto& sublayer : sublayers_) {
    record.sublayers.push_back(sublayer->Record());
  }
  return record;
}

// static
void CATransaction::begin() {
  Transaction transaction;
  if (!Transactions().empty()) {
    transaction.duration = Transactions().back().duration;
  }
  Transactions().push_back(std::move(transaction));
}

// static
void CATransaction::commit() {
  // A commit without a begin is ignored.
  if (Transactions().empty()) {
    return;
  }
  Transaction done = std::move(Transactions().back());
  Transactions().pop_back();
  // An outer transaction waits for what the inner one added.
  if (!Transactions().empty()) {
    Transactions().back().longest =
        std::max(Transactions().back().longest, done.longest);
  }
  // The wait counts from this commit, and the block is handed to the main queue even when the wait
  // is 0, not run inside commit.
  if (done.completion) {
    mac::DispatchAfterMain(FROM_HERE, base::Seconds(done.longest),
                           std::move(done.completion));
  }
}

// static
void CATransaction::setCompletionBlock(base::OnceClosure block) {
  // Without an open transaction the block is dropped and never runs. A second call replaces the
  // first block.
  if (!Transactions().empty()) {
    Transactions().back().completion = std::move(block);
  }
}

// static
void CATransaction::setAnimationDuration(double seconds) {
  // Changes what animationDuration() answers; addAnimation goes by the animation's own duration.
  if (!Transactions().empty()) {
    Transactions().back().duration = Finite(seconds);
  }
}

// static
double CATransaction::animationDuration() {
  // The value without a transaction matches the default of Transaction::duration; keep the two
  // equal.
  return Transactions().empty() ? 0.25 : Transactions().back().duration;
}

// static
void CATransaction::setDisableActions(bool disable) {
  if (!Transactions().empty()) {
    Transactions().back().disable_actions = disable;
  }
}

// static
bool CATransaction::disableActions() {
  return !Transactions().empty() && Transactions().back().disable_actions;
}

// static
void CATransaction::flush() {
  ++FlushCount();
}

// static
int CATransaction::FlushCountForTesting() {
  return FlushCount();
}

// static
void CATransaction::ResetFlushCountForTesting() {
  FlushCount() = 0;
}

// static
void CATransaction::AnimationAdded(double seconds) {
  // Only the innermost transaction is told; commit passes the length outwards.
  if (!Transactions().empty()) {
    Transactions().back().longest =
        std::max(Transactions().back().longest, seconds);
  }
}

/*
 * Moves a window's title bar buttons by replacing two metric methods on its frame view's class,
 * and can show the buttons against their owner's wish. The replacements serve every window of that
 * class, so each call looks for a centre attached to its own window and falls back to the earlier
 * implementation when there is none. A reveal object, also attached to the window, observes the
 * buttons' hidden state, places them through the same centre if they start out hidden, and puts
 * the recorded state back when it stops.
 */
#include "halvex/browser/ui/mac/shell_traffic_lights_mac.h"

#include <algorithm>
#include <set>
#include <string>

#include "base/functional/bind.h"
#include "base/no_destructor.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_frame_view.h"
#include "mac/appkit/ns_graphics.h"
#include "mac/appkit/ns_window.h"
#include "mac/foundation/ns_value.h"
#include "mac/foundation/objc_runtime.h"

namespace halvex {

namespace {

// Keys of the window's associated objects.
const char kCentreKey = 'c';
const char kRevealKey = 'r';

// Half the button width: the first button's centre lies this far right of
// the left inset.
constexpr double kButtonHalfWidth = 7;

const NSValue* CentreOf(const NSObject* receiver) {
  const auto* view = static_cast<const NSView*>(receiver);
  NSWindow* window = view ? view->window() : nullptr;
  return window ? static_cast<const NSValue*>(
                      mac::GetAssociatedObject(window, &kCentreKey))
                : nullptr;
}

// Replaces one metric with `metric` of the receiver's window's centre,
// falling back to what it replaced.
void ReplaceMetric(mac::runtime::Method* method,
                   double (*metric)(NSPoint centre)) {
  // The old implementation is bound into the new one, so replacing a class twice would stack a
  // second layer on the first; PatchedClasses() prevents that.
  mac::runtime::IMP replaced = method->imp;
  mac::runtime::SetImplementation(
      method, base::BindRepeating(
                  [](const mac::runtime::IMP& replaced,
                     double (*metric)(NSPoint), NSObject* self) {
                    if (const NSValue* centre = CentreOf(self)) {
                      return metric(centre->pointValue());
                    }
                    return replaced ? replaced.Run(self) : 0.0;
                  },
                  replaced, metric));
}

std::set<std::string>& PatchedClasses() {
  // Function-local statics start once, even with concurrent first use.
  static base::NoDestructor<std::set<std::string>> patched;
  return *patched;
}

}  // namespace

void PlaceTrafficLights(NSWindow* window, NSPoint centre) {
  NSView* frame_view = window && window->contentView()
                           ? window->contentView()->superview()
                           : nullptr;
  if (!frame_view) {
    return;
  }
  const std::string class_name = frame_view->className();
  if (!PatchedClasses().count(class_name)) {
    // Both methods are looked up before either is replaced, so a class never ends up with one new
    // metric, and a window whose frame lacks them gets no stored centre.
    mac::runtime::Method* height =
        mac::runtime::GetInstanceMethod(class_name, SEL("_titlebarHeight"));
    mac::runtime::Method* inset = mac::runtime::GetInstanceMethod(
        class_name, SEL("_minXTitlebarWidgetInset"));
    if (!height || !inset) {
      return;
    }
    // The buttons sit halfway up the title bar, so its height is twice the centre: y 22 gives 44.
    // The inset is the first button's left edge: x 22 gives 15, and 15 + 7 is 22 again.
    ReplaceMetric(height, [](NSPoint c) { return c.y * 2; });
    ReplaceMetric(inset, [](NSPoint c) { return c.x - kButtonHalfWidth; });
    PatchedClasses().insert(class_name);
  }
  // Stored before the two updates below, because the replaced metrics read it from the window.
  mac::SetAssociatedObject(window, &kCentreKey,
                           NSValue::valueWithPoint(centre).get());
  mac::SendIfResponds(frame_view,
                      SEL("_updateTitlebarContainerViewFrameIfNecessary"));
  mac::SendIfResponds(frame_view, SEL("_updateButtonPositions"));
}

bool GetTrafficLightsCentre(const NSWindow* window, NSPoint* centre) {
  const auto* value = static_cast<const NSValue*>(
      window ? mac::GetAssociatedObject(window, &kCentreKey) : nullptr);
  if (!value) {
    return false;
  }
  *centre = value->pointValue();
  return true;
}

void SetLightsRevealed(NSWindow* window, bool revealed, NSPoint centre) {
  if (!window) {
    return;
  }
  HalvexLightsReveal* reveal = HalvexLightsReveal::Of(window);
  if (!reveal) {
    if (!revealed) {
      return;
    }
    auto made = mac::Make<HalvexLightsReveal>();
    // The association keeps the reveal alive after `made` goes out of scope and ties its end to
    // the window's.
    mac::SetAssociatedObject(window, &kRevealKey, made.get());
    reveal = made.get();
  }
  reveal->setRevealed(revealed, window, centre);
}

void DrawKeyFocusRing(NSRect rect, double radius) {
  // With a 2-point line, the inset puts the outer edge of the stroke on `rect` itself.
  const double corner = std::max(radius - 1, 0.0);
  NSBezierPath path = NSBezierPath::bezierPathWithRoundedRect(
      NSInsetRect(rect, 1, 1), corner, corner);
  path.lineWidth = 2;
  NSGraphicsContext::currentContext()->setStrokeColor(
      NSColor::keyboardFocusIndicatorColor());
  path.stroke();
}

HalvexLightsReveal::HalvexLightsReveal() = default;

HalvexLightsReveal::~HalvexLightsReveal() {
  stop();
}

HalvexLightsReveal* HalvexLightsReveal::Of(const NSWindow* window) {
  return static_cast<HalvexLightsReveal*>(
      mac::GetAssociatedObject(window, &kRevealKey));
}

void HalvexLightsReveal::setRevealed(bool revealed,
                                     NSWindow* window,
                                     NSPoint centre) {
  // A second reveal returns here, so its centre is ignored while the first one lasts.
  if (revealed == isRevealing()) {
    return;
  }
  if (!revealed) {
    stop();
    return;
  }
  for (NSWindowButton kind :
       {NSWindowButton::kClose, NSWindowButton::kMiniaturize,
        NSWindowButton::kZoom}) {
    if (NSButton* button = window->standardWindowButton(kind)) {
      lights_.push_back(mac::Strong<NSButton>(button));
    }
  }
  if (lights_.empty()) {
    return;
  }
  owner_hidden_ = lights_.front()->isHidden();
  for (const auto& button : lights_) {
    button->addObserver(this, "hidden");
  }
  // Buttons that are already visible stay where they are.
  if (owner_hidden_) {
    PlaceTrafficLights(window, centre);
  }
  setLightsHidden(false);
}

void HalvexLightsReveal::stop() {
  if (!isRevealing()) {
    return;
  }
  for (const auto& button : lights_) {
    button->removeObserver(this, "hidden");
  }
  // lights_ is cleared only after this: the restore loops over it, and its being non-empty is what
  // marks a reveal as running.
  setLightsHidden(owner_hidden_);
  lights_.clear();
}

void HalvexLightsReveal::setLightsHidden(bool hidden) {
  // Keeps the observer from recording this object's own changes as the owner's wish.
  setting_ = true;
  for (const auto& button : lights_) {
    button->setHidden(hidden);
  }
  setting_ = false;
}

void HalvexLightsReveal::observeValueForKeyPath(std::string_view key_path,
                                                NSObject* object) {
  if (setting_ || !isRevealing() || key_path != "hidden") {
    return;
  }
  auto* button = static_cast<NSButton*>(object);
  // One flag stands for all the buttons, so the latest change to any of them wins. A hide is
  // undone at once, under setting_, so that undoing it isn't recorded as a wish to show.
  owner_hidden_ = button->isHidden();
  if (owner_hidden_) {
    setting_ = true;
    button->setHidden(false);
    setting_ = false;
  }
}

}  // namespace halvex

/*
 * Implements three views: an icon button with an action and an optional menu, an address label
 * that can be clicked or dragged, and a strip that reveals the window's traffic lights when the
 * pointer rests near them. The button and the address hold a reference to themselves and run a
 * copy of the callback, since a callback may replace itself or release the view. The strip shows
 * and hides the lights through delayed selectors that come back by way of performAction and look
 * at the pointer again before acting.
 */
#include "halvex/browser/ui/mac/shell_bar_controls_mac.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/strings/string_split.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/ui/mac/shell_panel_primitives_mac.h"
#include "halvex/browser/ui/mac/shell_traffic_lights_mac.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_event.h"
#include "mac/appkit/ns_text.h"
#include "mac/appkit/ns_window.h"
#include "mac/foundation/ns_run_loop.h"

namespace halvex {

namespace {

constexpr double kButtonSide = 22;
constexpr double kAddressEmptyWidth = 460;
// Where the traffic lights sit while revealed over a floating strip.
constexpr NSPoint kLightsCentre{16, 16};

// Scheduling, cancelling and performAction all take the selector from here, so they cannot
// disagree on its name.
SEL RevealLightsSelector() {
  static const SEL selector("revealLightsIfNear");
  return selector;
}

SEL HideLightsSelector() {
  static const SEL selector("hideLightsIfAway");
  return selector;
}

// Where `event` is in `view`'s coordinates.
NSPoint EventPointIn(const NSView* view, const NSEvent* event) {
  NSWindow* window = view->window();
  if (!window) {
    // A view can lose its window while a press is being tracked. This point lies outside bounds
    // that start at zero, so callers take it for a miss.
    return NSPoint{-1, -1};
  }
  // Going through the screen position makes the result independent of the window the event was
  // sent to; a null view stands for window coordinates.
  return view->convertPointFromView(
      window->convertPointFromScreen(event->locationInScreen()), nullptr);
}

}  // namespace

// HalvexBarButton ----------------------------------------------------------

HalvexBarButton::HalvexBarButton(const std::string& symbol,
                                 const std::u16string& label)
    : NSView(NSRect{0, 0, kButtonSide, kButtonSide}) {
  image_ = mac::Make<NSImageView>(bounds());
  image_->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
  image_->setImageScaling(NSImageScaling::kNone);
  image_->setContentTintColor(NSColor::labelColor());
  addSubview(image_.get());
  setSymbol(symbol, label);
  updateLook();
}

HalvexBarButton::~HalvexBarButton() = default;

void HalvexBarButton::setSymbol(const std::string& symbol,
                                const std::u16string& label) {
  NSImage image;
  symbol_.clear();
  // The symbol may list alternatives separated by bars, tried from left to right: "a|b" gives b
  // where the system has no image for a. If none is found, the image is null and symbol_ stays
  // empty.
  for (const std::string& name : base::SplitString(
           symbol, "|", base::KEEP_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
    image = NSImage::imageWithSystemSymbolName(
        name, NSImageSymbolConfiguration{12, NSFontWeightMedium});
    if (!image.IsNull()) {
      symbol_ = name;
      break;
    }
  }
  image_->setImage(image);
  setToolTip(label);
  setAccessibilityLabel(label);
  setNeedsDisplay(true);
}

void HalvexBarButton::setTint(const NSColor& tint) {
  // A null tint means the plain label colour; a real one also keeps the icon at full opacity in
  // updateLook.
  tinted_ = !tint.IsNull();
  image_->setContentTintColor(tinted_ ? tint : NSColor::labelColor());
  updateLook();
}

void HalvexBarButton::setEnabled(bool enabled) {
  enabled_ = enabled;
  updateLook();
}

void HalvexBarButton::setDot(bool dot) {
  if (dot_ != dot) {
    dot_ = dot;
    setNeedsDisplay(true);
  }
}

void HalvexBarButton::setKeyFocused(bool focused) {
  if (key_focused_ != focused) {
    key_focused_ = focused;
    setNeedsDisplay(true);
  }
}

void HalvexBarButton::updateLook() {
  double alpha = 0.7;
  // Tested first, so a disabled button stays faint even while hovered or tinted.
  if (!enabled_) {
    alpha = 0.25;
  } else if (hovered_ || tinted_) {
    alpha = 1;
  }
  image_->setAlphaValue(alpha);
  setNeedsDisplay(true);
}

void HalvexBarButton::SetPressed(bool pressed) {
  if (pressed_ != pressed) {
    pressed_ = pressed;
    setNeedsDisplay(true);
  }
}

bool HalvexBarButton::Inside(const NSEvent* event) const {
  return NSPointInRect(EventPointIn(this, event), bounds());
}

void HalvexBarButton::showMenu() {
  if (!menu_provider_) {
    return;
  }
  // A copy: the provider may replace the button's callbacks.
  const MenuProvider provider = menu_provider_;
  mac::Strong<NSMenu> menu = provider.Run();
  if (!menu || menu->numberOfItems() == 0) {
    return;
  }
  // The menu runs its own event loop until it closes, and a chosen item may release this button
  // meanwhile.
  mac::Strong<HalvexBarButton> hold(this);
  menu->popUpMenuPositioningItem(nullptr, NSPoint{0, NSMaxY(bounds()) + 4},
                                 this);
}

NSView* HalvexBarButton::hitTest(NSPoint point) {
  return HitAsWhole(this, NSView::hitTest(point));
}

void HalvexBarButton::updateTrackingAreas() {
  NSView::updateTrackingAreas();
  ReplaceHoverTracking(this, &tracking_, NSTrackingActiveInKeyWindow);
}

void HalvexBarButton::mouseEntered(NSEvent*) {
  hovered_ = true;
  updateLook();
}

void HalvexBarButton::mouseExited(NSEvent*) {
  hovered_ = false;
  updateLook();
}

void HalvexBarButton::mouseDown(NSEvent* event) {
  if (!enabled_) {
    return;
  }
  // The action or menu run from the loop below may drop the last other reference to the button.
  mac::Strong<HalvexBarButton> hold(this);
  SetPressed(true);
  // The long-press deadline is fixed at the press: drags never move it.
  const base::TimeTicks deadline =
      menu_provider_ ? base::TimeTicks::Now() + kBarButtonLongPress
                     : base::TimeTicks::Max();
  // Tracks the whole press here, taking the drags and the release straight from the event queue.
  while (true) {
    mac::Strong<NSEvent> next = NSApp->nextEventMatchingMask(
        NSEventMaskLeftMouseUp | NSEventMaskLeftMouseDragged, deadline,
        NSEventTrackingRunLoopMode, /*dequeue=*/true);
    // No event came before the deadline, so the press was held long enough: the menu opens, and
    // the release no longer runs the action. Without a menu there is no deadline, and a null event
    // just ends the press.
    if (!next) {
      SetPressed(false);
      if (deadline != base::TimeTicks::Max()) {
        showMenu();
      }
      return;
    }
    if (next->type() == NSEventTypeLeftMouseDragged) {
      // Dragging off the button lifts the pressed look and dragging back restores it; only the
      // place of the release decides about the action.
      SetPressed(Inside(next.get()));
      continue;
    }
    SetPressed(false);
    base::RepeatingClosure action = action_;
    // Letting go outside the button is how the user backs out of a press.
    if (Inside(next.get()) && action) {
      action.Run();
    }
    return;
  }
}

void HalvexBarButton::rightMouseDown(NSEvent* event) {
  if (enabled_ && menu_provider_) {
    mac::Strong<HalvexBarButton> hold(this);
    showMenu();
    return;
  }
  // A disabled button, or one without a menu, leaves the click to NSView's own handling.
  NSView::rightMouseDown(event);
}

void HalvexBarButton::drawRect(NSRect) {
  const NSRect b = bounds();
  // At the initial side of 22 a round button gets a radius of 11, a full circle.
  const double radius = round_ ? NSHeight(b) / 2 : 6;
  if (enabled_ && (hovered_ || pressed_)) {
    NSColor::labelColor().colorWithAlphaComponent(pressed_ ? 0.14 : 0.08).set();
    NSBezierPath::bezierPathWithRoundedRect(b, radius, radius).fill();
  }
  if (key_focused_) {
    DrawKeyFocusRing(b, radius);
  }
  if (dot_) {
    NSColor::controlAccentColor().set();
    // In a button of 22 by 22 the dot's box starts at 14, 3 and is 6 points wide and high.
    NSBezierPath::bezierPathWithOvalInRect(
        NSMakeRect(NSMidX(b) + 3, NSMidY(b) - 8, 6, 6))
        .fill();
  }
}

bool HalvexBarButton::accessibilityPerformPress() {
  base::RepeatingClosure action = action_;
  if (enabled_ && action) {
    mac::Strong<HalvexBarButton> hold(this);
    action.Run();
  }
  // Counts as handled even when disabled or without an action, whereas the menu request below
  // returns false if it cannot be served.
  return true;
}

bool HalvexBarButton::accessibilityPerformShowMenu() {
  if (!enabled_ || !menu_provider_) {
    return false;
  }
  mac::Strong<HalvexBarButton> hold(this);
  showMenu();
  return true;
}

// HalvexBarAddress ---------------------------------------------------------

HalvexBarAddress::HalvexBarAddress(NSRect frame) : NSView(frame) {
  lock_ = mac::Make<NSImageView>();
  lock_->setImage(NSImage::imageWithSystemSymbolName(
      "lock.fill", NSImageSymbolConfiguration{9, NSFontWeightMedium}));
  lock_->setContentTintColor(NSColor::secondaryLabelColor());
  lock_->setImageScaling(NSImageScaling::kNone);
  // The hidden state is also the only record of whether the address is secure; preferredWidth and
  // layout read it back.
  lock_->setHidden(true);
  addSubview(lock_.get());
  text_ = NSTextField::labelWithString(u"");
  text_->setFont(NSFont::systemFontOfSize(11));
  text_->setTextColor(NSColor::secondaryLabelColor());
  text_->setLineBreakMode(NSLineBreakByTruncatingTail);
  text_->setUsesSingleLineMode(true);
  addSubview(text_.get());
}

HalvexBarAddress::~HalvexBarAddress() = default;

void HalvexBarAddress::setAddress(const std::u16string& address, bool secure) {
  address_ = address;
  text_->setStringValue(address);
  setAccessibilityLabel(address);
  lock_->setHidden(!secure);
  setNeedsLayout(true);
}

void HalvexBarAddress::setEmpty(bool empty) {
  empty_ = empty;
  if (empty) {
    const std::u16string placeholder =
        IsUiLanguageChinese() ? u"搜索或输入网址" : u"Search or type a URL";
    text_->setStringValue(placeholder);
    lock_->setHidden(true);
    setAccessibilityLabel(placeholder);
    text_->setTextColor(NSColor::placeholderTextColor());
    text_->setFont(NSFont::systemFontOfSize(12));
  } else {
    // Only the style returns here. The address text, lock and accessibility label come from
    // setAddress, which may run before or after this call but has to follow the setEmpty(true)
    // that replaced them.
    text_->setTextColor(NSColor::secondaryLabelColor());
    text_->setFont(NSFont::systemFontOfSize(11));
  }
  setNeedsLayout(true);
  setNeedsDisplay(true);
}

double HalvexBarAddress::textWidth() const {
  // Rounded up with 4 points to spare: a text of 100.2 points counts as 105.
  return std::ceil(mac::SizeOfText(text_->stringValue(), text_->font()).width) +
         4;
}

double HalvexBarAddress::preferredWidth() const {
  if (empty_) {
    // A fixed width, so the empty field is equally wide with either placeholder.
    return kAddressEmptyWidth;
  }
  // Has to agree with layout, which takes the same 16 points and lock width off again. With a text
  // of 105 and a lock 9 wide this gives 105 + 16 + 13 = 134, and layout then leaves exactly 105
  // for the text.
  double width = textWidth() + 16;
  if (!lock_->isHidden()) {
    width += lock_->image().size().width + 4;
  }
  return width;
}

void HalvexBarAddress::setKeyFocused(bool focused) {
  if (key_focused_ != focused) {
    key_focused_ = focused;
    setNeedsDisplay(true);
  }
}

void HalvexBarAddress::layout() {
  NSView::layout();
  const double w = NSWidth(bounds());
  const double h = NSHeight(bounds());
  const bool locked = !lock_->isHidden();
  const NSSize lock_size = lock_->image().size();
  const double a = locked ? lock_size.width + 4 : 0;
  // The text gets its full width or what the margins and lock leave, but not less than zero. With
  // w = 100, a = 13 and a text of 105 it gets 71 and is truncated, and x becomes (100 - 13 - 71) /
  // 2 = 8.
  const double t = std::min(std::max(w - 16 - a, 0.0), textWidth());
  double x = std::round((w - a - t) / 2);
  if (locked) {
    lock_->setFrame(NSMakeRect(x, std::round((h - lock_size.height) / 2),
                               lock_size.width, lock_size.height));
    x += a;
  }
  const double text_height = std::ceil(text_->fittingSize().height);
  text_->setFrame(NSMakeRect(x, (h - text_height) / 2 + 0.5, t, text_height));
}

void HalvexBarAddress::drawRect(NSRect) {
  const NSRect b = bounds();
  const double h = NSHeight(b);
  if (empty_) {
    NSColor::labelColor()
        .colorWithAlphaComponent(hovered_ ? 0.07 : 0.045)
        .set();
    NSBezierPath::bezierPathWithRoundedRect(b, h / 2, h / 2).fill();
  } else if (hovered_) {
    NSColor::labelColor().colorWithAlphaComponent(0.06).set();
    NSBezierPath::bezierPathWithRoundedRect(b, 5, 5).fill();
  }
  if (key_focused_) {
    // DrawKeyFocusRing takes the outer radius and insets the ring by 1.
    DrawKeyFocusRing(b, std::max(empty_ ? h / 2 - 1 : 4.0, 0.0) + 1);
  }
}

NSView* HalvexBarAddress::hitTest(NSPoint point) {
  return HitAsWhole(this, NSView::hitTest(point));
}

void HalvexBarAddress::updateTrackingAreas() {
  NSView::updateTrackingAreas();
  ReplaceHoverTracking(this, &tracking_, NSTrackingActiveInKeyWindow);
}

void HalvexBarAddress::mouseEntered(NSEvent*) {
  hovered_ = true;
  setNeedsDisplay(true);
}

void HalvexBarAddress::mouseExited(NSEvent*) {
  hovered_ = false;
  setNeedsDisplay(true);
}

void HalvexBarAddress::mouseDown(NSEvent* event) {
  // Kept in window coordinates, in which mouseDragged measures too. Nothing runs yet, because the
  // press may become either a click or a drag.
  down_at_ = event->locationInWindow();
  dragging_ = false;
}

void HalvexBarAddress::mouseDragged(NSEvent* event) {
  // A press starts at most one drag. Without a drag handler dragging_ stays false, so the release
  // can still count as a click.
  if (dragging_ || !drag_began_) {
    return;
  }
  const NSPoint at = event->locationInWindow();
  if (std::hypot(at.x - down_at_.x, at.y - down_at_.y) <
      kBarAddressDragDistance) {
    return;
  }
  // Set before the callback runs, so that a drag event arriving meanwhile does not start a second
  // drag and the release is not taken for a click.
  dragging_ = true;
  mac::Strong<HalvexBarAddress> hold(this);
  const DragBegan began = drag_began_;
  began.Run(event);
}

void HalvexBarAddress::mouseUp(NSEvent* event) {
  if (dragging_) {
    dragging_ = false;
    return;
  }
  base::RepeatingClosure action = action_;
  if (action && NSPointInRect(EventPointIn(this, event), bounds())) {
    mac::Strong<HalvexBarAddress> hold(this);
    action.Run();
  }
}

bool HalvexBarAddress::accessibilityPerformPress() {
  base::RepeatingClosure action = action_;
  if (action) {
    mac::Strong<HalvexBarAddress> hold(this);
    action.Run();
  }
  return true;
}

// HalvexBarStrip -----------------------------------------------------------

HalvexBarStrip::HalvexBarStrip(NSRect frame) : NSView(frame) {}

HalvexBarStrip::~HalvexBarStrip() {
  // Requests still waiting have this view as their target, so they are withdrawn before it goes.
  mac::CancelPreviousPerformRequests(this, RevealLightsSelector());
  mac::CancelPreviousPerformRequests(this, HideLightsSelector());
}

void HalvexBarStrip::setFloating(bool floating) {
  if (floating_ == floating) {
    return;
  }
  floating_ = floating;
  // Whether the lights' tracking area exists depends on floating_, so it is brought up to date at
  // once.
  updateTrackingAreas();
  setNeedsDisplay(true);
}

void HalvexBarStrip::setLightsZone(bool zone) {
  if (lights_zone_ == zone) {
    return;
  }
  lights_zone_ = zone;
  updateTrackingAreas();
}

void HalvexBarStrip::setDividerX(double x) {
  if (divider_x_ != x) {
    divider_x_ = x;
    setNeedsDisplay(true);
  }
}

NSRect HalvexBarStrip::lightsZoneRect() const {
  return NSMakeRect(0, 0, 85, 44);
}

bool HalvexBarStrip::pointerInLightsZone() const {
  NSWindow* w = window();
  if (!w) {
    return false;
  }
  // Asks the window for the current pointer position, since the delayed checks run without an
  // event at hand.
  const NSPoint at =
      convertPointFromView(w->mouseLocationOutsideOfEventStream(), nullptr);
  return NSPointInRect(at, lightsZoneRect());
}

void HalvexBarStrip::scheduleLights() {
  // At most one reveal waits at a time, so entering again neither queues a second nor puts off the
  // first.
  if (lights_revealed_ || lights_pending_) {
    return;
  }
  lights_pending_ = true;
  mac::PerformAfterDelay(this, RevealLightsSelector(), kLightsRevealDelay);
}

void HalvexBarStrip::revealLightsIfNear() {
  // The request is used up whatever the check says; a flag left set would make scheduleLights
  // refuse from then on.
  lights_pending_ = false;
  // During the delay the pointer may have left or the tracking area may have been removed.
  if (lights_area_ && pointerInLightsZone()) {
    setLightsRevealed(true);
  }
}

void HalvexBarStrip::hideLightsIfAway() {
  if (!pointerInLightsZone()) {
    setLightsRevealed(false);
  }
}

void HalvexBarStrip::setLightsRevealed(bool revealed) {
  if (!revealed) {
    // Done before the early return below, because a reveal can be waiting while the lights are
    // still hidden and would otherwise show them later.
    mac::CancelPreviousPerformRequests(this, RevealLightsSelector());
    mac::CancelPreviousPerformRequests(this, HideLightsSelector());
    lights_pending_ = false;
  }
  if (lights_revealed_ == revealed) {
    return;
  }
  lights_revealed_ = revealed;
  SetLightsRevealed(window(), revealed, kLightsCentre);
}

NSView* HalvexBarStrip::hitTest(NSPoint point) {
  NSView* hit = NSView::hitTest(point);
  return hit == this ? nullptr : hit;
}

void HalvexBarStrip::drawRect(NSRect) {
  if (floating_) {
    return;
  }
  const NSRect b = bounds();
  NSColor::windowBackgroundColor().set();
  NSRectFill(b);
  // Zero or less means no divider. In a strip 44 points high the line runs from 14 to 30.
  if (divider_x_ > 0) {
    NSColor::labelColor().colorWithAlphaComponent(0.12).set();
    NSRectFill(NSMakeRect(divider_x_, std::round(NSMidY(b)) - 8, 1, 16));
  }
}

void HalvexBarStrip::updateTrackingAreas() {
  NSView::updateTrackingAreas();
  // If any of the three is missing, the area is removed and the lights are hidden.
  const bool active = floating_ && lights_zone_ && window();
  if (!active) {
    if (lights_area_) {
      removeTrackingArea(lights_area_.get());
      lights_area_.reset();
    }
    setLightsRevealed(false);
    return;
  }
  if (lights_area_) {
    // The zone's rectangle is constant, so an existing area can stay as it is.
    return;
  }
  lights_area_ = mac::Make<NSTrackingArea>(
      lightsZoneRect(),
      NSTrackingMouseEnteredAndExited | NSTrackingActiveInActiveApp, this);
  addTrackingArea(lights_area_.get());
  // A pointer that is already inside a new area brings no entered event, so the reveal is
  // scheduled here.
  if (pointerInLightsZone()) {
    scheduleLights();
  }
}

void HalvexBarStrip::mouseEntered(NSEvent* event) {
  if (!lights_area_ || event->trackingArea() != lights_area_.get()) {
    NSView::mouseEntered(event);
    return;
  }
  // The pointer came back before the hide delay ran out, so revealed lights stay.
  mac::CancelPreviousPerformRequests(this, HideLightsSelector());
  scheduleLights();
}

void HalvexBarStrip::mouseExited(NSEvent* event) {
  if (!lights_area_ || event->trackingArea() != lights_area_.get()) {
    NSView::mouseExited(event);
    return;
  }
  mac::CancelPreviousPerformRequests(this, RevealLightsSelector());
  // Goes with the cancelled request; otherwise the next entry could not schedule a reveal.
  lights_pending_ = false;
  if (lights_revealed_) {
    mac::PerformAfterDelay(this, HideLightsSelector(), kLightsHideDelay);
  }
}

void HalvexBarStrip::viewWillMoveToWindow(NSWindow* window) {
  // window() is still the old window at this point, so the lights are hidden in the window being
  // left.
  setLightsRevealed(false);
}

bool HalvexBarStrip::performAction(SEL action, NSObject* sender) {
  // Delayed requests arrive here as selectors; those the strip does not know go on to NSView.
  if (action == RevealLightsSelector()) {
    revealLightsIfNear();
    return true;
  }
  if (action == HideLightsSelector()) {
    hideLightsIfAway();
    return true;
  }
  return NSView::performAction(action, sender);
}

}  // namespace halvex

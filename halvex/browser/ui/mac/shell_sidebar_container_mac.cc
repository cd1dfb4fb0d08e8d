/*
 * Hosts one content view in either of two places: a pinned column over a sidebar material, or a
 * floating panel that slides in and out. Pinning or unpinning moves the content across, then
 * redoes the layout, the tracking zones and the window buttons. While unpinned, pointer events,
 * holds and reveals start slides or schedule a delayed slide back, which looks at the state again
 * when it runs. The out flag changes at the start of a slide, so hit testing and layout go by
 * where the panel is heading, and the end of the animation reads the flag again before it hides
 * the panel.
 */
#include "halvex/browser/ui/mac/shell_sidebar_container_mac.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/functional/bind.h"
#include "halvex/browser/ui/mac/shell_sidebar_content_mac.h"
#include "halvex/browser/ui/mac/shell_traffic_lights_mac.h"
#include "mac/appkit/ns_animation_context.h"
#include "mac/appkit/ns_box.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_visual_effect_view.h"
#include "mac/appkit/ns_window.h"
#include "mac/appkit/ns_workspace.h"
#include "mac/foundation/ns_run_loop.h"

namespace halvex {

namespace {

constexpr char kZoneKey[] = "zone";
constexpr char kEdgeZone[] = "edge";
constexpr char kPanelZone[] = "panel";

// Scheduling, cancelling and performAction() share this one selector, so a request made by one is
// recognised by the others.
SEL SlideBackSelector() {
  static const SEL selector("slideBack");
  return selector;
}

bool ReduceMotion() {
  return NSWorkspace::sharedWorkspace()
      ->accessibilityDisplayShouldReduceMotion();
}

// A size that is not finite counts as none.
double Finite(double value) {
  return std::isfinite(value) ? value : 0;
}

}  // namespace

HalvexSidebarContainer::HalvexSidebarContainer(HalvexSidebarContent* content)
    : NSView(NSRect{}),
      content_(content),
      glass_(mac::MacOSMajorVersion() >= kGlassMajorVersion) {
  // When the list gives up the keyboard an unpinned panel slides back soon.
  content_->setKeysGone(base::BindRepeating(
      [](const mac::Weak<HalvexSidebarContainer>& container) {
        // The content can outlive this view, so the callback holds it weakly and does nothing once
        // it is gone.
        if (HalvexSidebarContainer* self = container.get()) {
          self->ScheduleSlideBack(kSlideBackDelay);
        }
      },
      mac::Weak<HalvexSidebarContainer>(this)));
  // A panel that is in lies at x 6 - 292 = -286, outside these bounds, and crosses the left edge
  // as it slides.
  setClipsToBounds(false);

  material_ = mac::Make<NSVisualEffectView>(NSRect{});
  material_->setMaterial(NSVisualEffectMaterial::kSidebar);
  material_->setBlendingMode(NSVisualEffectBlendingMode::kBehindWindow);
  material_->setState(NSVisualEffectState::kFollowsWindowActiveState);
  addSubview(material_.get());

  hairline_ = mac::Make<NSBox>(NSRect{});
  hairline_->setBoxType(NSBoxType::kSeparator);
  addSubview(hairline_.get());

  if (glass_) {
    auto glass = mac::Make<NSGlassEffectView>(NSRect{});
    glass->setStyle(NSGlassEffectViewStyle::kRegular);
    glass->setCornerRadius(kPanelCornerRadius);
    panel_ = glass;
  } else {
    auto effect = mac::Make<NSVisualEffectView>(NSRect{});
    effect->setMaterial(NSVisualEffectMaterial::kPopover);
    effect->setBlendingMode(NSVisualEffectBlendingMode::kBehindWindow);
    effect->setState(NSVisualEffectState::kActive);
    // The layer has to exist before its corner radius and mask can be set.
    effect->setWantsLayer(true);
    effect->layer()->cornerRadius = kPanelCornerRadius;
    effect->layer()->masksToBounds = true;
    panel_ = effect;
  }

  pinned_ = true;
  // There is no window yet, so the lights stay as they are until viewDidMoveToWindow().
  placeContent();
}

HalvexSidebarContainer::~HalvexSidebarContainer() = default;

void HalvexSidebarContainer::setFrame(NSRect frame) {
  NSView::setFrame(frame);
  layoutParts();
}

void HalvexSidebarContainer::viewDidMoveToWindow() {
  NSView::viewDidMoveToWindow();
  if (!window()) {
    // A scheduled slide back keeps its target alive; a container that left
    // its window has nothing to slide back for.
    cancelSlideBacks();
  }
  updateLights();
}

// Detaches the content from its present host before attaching it to the one pinned_ asks for.
// Callers set pinned_ and out_ first, because the visibility, frames, zones and lights set here
// follow from them.
void HalvexSidebarContainer::placeContent() {
  if (glass_) {
    // The glass view refers to the content as its content view, so that link is cleared before the
    // content goes elsewhere.
    static_cast<NSGlassEffectView*>(panel_.get())->setContentView(nullptr);
  }
  content_->removeFromSuperview();
  NSView* to_add = nullptr;
  if (pinned_) {
    panel_->removeFromSuperview();
    material_->setHidden(false);
    hairline_->setHidden(false);
    content_->setAutoresizingMask(NSViewNotSizable);
    content_->setFrame(bounds());
    to_add = content_.get();
  } else {
    material_->setHidden(true);
    hairline_->setHidden(true);
    panel_->setHidden(!out_);
    if (glass_) {
      static_cast<NSGlassEffectView*>(panel_.get())
          ->setContentView(content_.get());
    } else {
      panel_->addSubview(content_.get());
      content_->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    }
    to_add = panel_.get();
  }
  // Added last, the column's content lies above the material and the hairline.
  addSubview(to_add);
  layoutParts();
  updateTrackingAreas();
  updateLights();
}

// With a height of 600 the panel is 600 - 12 = 588 tall; a height of 11 would give -1 and is
// clamped to 0. When in, it spans x -286 to -6, just clear of the container.
NSRect HalvexSidebarContainer::panelFrame(bool out) const {
  const double height =
      std::max(Finite(bounds().size.height) - 2 * kPanelInset, 0.0);
  NSRect frame = NSMakeRect(kPanelInset, kPanelInset, kPanelWidth, height);
  if (!out) {
    frame.origin.x -= kPanelTravel;
  }
  return frame;
}

void HalvexSidebarContainer::layoutParts() {
  const NSRect b = bounds();
  if (pinned_) {
    material_->setFrame(b);
    hairline_->setFrame(NSMakeRect(b.size.width - 1, 0, 1, b.size.height));
    content_->setFrame(b);
    return;
  }
  panel_->setFrame(panelFrame(out_));
  content_->setFrame(panel_->bounds());
}

void HalvexSidebarContainer::setPinned(bool pinned) {
  if (pinned == pinned_) {
    return;
  }
  pinned_ = pinned;
  // A newly unpinned panel starts in, and placeContent() reads this to hide it.
  out_ = false;
  content_->setPinned(pinned);
  placeContent();
  // A hold set while pinned was only recorded, so it takes effect here.
  if (!pinned_ && held_out_) {
    slide(true);
  }
}

void HalvexSidebarContainer::setHeldOut(bool held_out) {
  held_out_ = held_out;
  if (pinned_) {
    return;
  }
  if (held_out_ && !out_) {
    slide(true);
  } else if (!held_out_ && out_) {
    // The delay leads to slideBack(), which keeps the panel out if the pointer is over it or the
    // list has the keyboard.
    ScheduleSlideBack(kSlideBackDelay);
  }
}

void HalvexSidebarContainer::reveal() {
  if (pinned_ || out_) {
    return;
  }
  // An earlier request, due after 0.3 s, would otherwise cut the 0.6 s reveal short.
  cancelSlideBacks();
  slide(true);
  ScheduleSlideBack(kRevealDelay);
}

void HalvexSidebarContainer::cancelSlideBacks() {
  mac::CancelPreviousPerformRequests(this, SlideBackSelector());
}

void HalvexSidebarContainer::ScheduleSlideBack(double delay) {
  mac::PerformAfterDelay(this, SlideBackSelector(), delay);
}

bool HalvexSidebarContainer::performAction(SEL action, NSObject* sender) {
  if (action == SlideBackSelector()) {
    slideBack();
    return true;
  }
  return NSView::performAction(action, sender);
}

void HalvexSidebarContainer::updateTrackingAreas() {
  NSView::updateTrackingAreas();
  if (edge_tracking_) {
    removeTrackingArea(edge_tracking_.get());
    edge_tracking_.reset();
  }
  if (panel_tracking_) {
    removeTrackingArea(panel_tracking_.get());
    panel_tracking_.reset();
  }
  if (pinned_) {
    return;
  }
  const unsigned options =
      NSTrackingMouseEnteredAndExited | NSTrackingActiveInActiveApp;
  edge_tracking_ = mac::Make<NSTrackingArea>(
      NSMakeRect(0, 0, kEdgeWidth, Finite(bounds().size.height)), options, this,
      NSTrackingArea::UserInfo{{kZoneKey, kEdgeZone}});
  addTrackingArea(edge_tracking_.get());
  // The zone covers the place where the panel rests when out, even while the panel is in. It meets
  // the edge zone at x 6.
  panel_tracking_ = mac::Make<NSTrackingArea>(
      panelFrame(true), options, this,
      NSTrackingArea::UserInfo{{kZoneKey, kPanelZone}});
  addTrackingArea(panel_tracking_.get());
}

// Areas are compared by identity, so an event from an area that updateTrackingAreas() has since
// replaced does not count.
bool HalvexSidebarContainer::isOwnTrackingEvent(NSEvent* event) const {
  NSTrackingArea* area = event ? event->trackingArea() : nullptr;
  return area &&
         (area == edge_tracking_.get() || area == panel_tracking_.get());
}

void HalvexSidebarContainer::mouseEntered(NSEvent* event) {
  if (pinned_ || !isOwnTrackingEvent(event)) {
    return;
  }
  cancelSlideBacks();
  const auto& info = event->trackingArea()->userInfo();
  const auto zone = info.find(kZoneKey);
  // Entering the panel zone cancels a slide back but starts no slide: with the panel in, that zone
  // is just page under the pointer.
  if (zone != info.end() && zone->second == kEdgeZone && !out_) {
    slide(true);
  }
}

void HalvexSidebarContainer::mouseExited(NSEvent* event) {
  if (pinned_ || !isOwnTrackingEvent(event)) {
    return;
  }
  // Moving from the edge zone into the panel also passes here; entering the panel zone cancels the
  // request, and slideBack() tests the pointer as well.
  ScheduleSlideBack(kSlideBackDelay);
}

void HalvexSidebarContainer::slideBack() {
  // The state may have changed during the delay, so the reasons to stay out are tested now and not
  // when the request was made.
  if (pinned_ || !out_ || held_out_ || content_->keepsPanelOut()) {
    return;
  }
  if (NSWindow* w = window()) {
    const NSPoint pointer =
        convertPointFromView(w->mouseLocationOutsideOfEventStream(), nullptr);
    if (NSPointInRect(pointer, panelFrame(true))) {
      return;  // The next exit schedules the slide back again.
    }
  }
  slide(false);
}

void HalvexSidebarContainer::slide(bool out) {
  out_ = out;
  if (out) {
    panel_->setHidden(false);
  }
  const bool reduce_motion = ReduceMotion();
  if (reduce_motion) {
    // The panel fades in place instead of moving.
    panel_->setFrame(panelFrame(true));
    // Sets the starting alpha outside the animation, so a fade out begins at 1 and a fade in at 0.
    panel_->setAlphaValue(out ? 0 : 1);
  }
  // The lights appear as the panel starts out, but on the way back they stay until FinishSlide().
  if (out) {
    updateLights();
  }
  // The first callback runs within this call, so a plain panel pointer will do. The completion
  // runs later and may find the container gone, hence the weak pointer.
  NSAnimationContext::runAnimationGroup(
      base::BindOnce(
          [](NSView* panel, NSRect frame, bool out, bool reduce_motion,
             NSAnimationContext* context) {
            context->setDuration(out ? kSlideOutSeconds : kSlideBackSeconds);
            context->setTimingFunction(
                CAMediaTimingFunctionName::kEaseInEaseOut);
            if (reduce_motion) {
              context->animateAlpha(panel, out ? 1 : 0);
            } else {
              context->animateFrame(panel, frame);
            }
          },
          base::Unretained(panel_.get()), panelFrame(out), out, reduce_motion),
      base::BindOnce(
          [](const mac::Weak<HalvexSidebarContainer>& container) {
            if (HalvexSidebarContainer* self = container.get()) {
              self->FinishSlide();
            }
          },
          mac::Weak<HalvexSidebarContainer>(this)));
}

void HalvexSidebarContainer::FinishSlide() {
  if (out_) {
    return;  // A slide out came in between.
  }
  // A fade leaves the panel at x 6 with alpha 0. Resetting both gives the next slide the same
  // start with or without reduced motion.
  panel_->setFrame(panelFrame(false));
  panel_->setAlphaValue(1);
  panel_->setHidden(true);
  updateLights();
}

void HalvexSidebarContainer::updateLights() {
  NSWindow* w = window();
  if (!w) {
    return;
  }
  const bool hidden = !pinned_ && !out_;
  for (NSWindowButton kind :
       {NSWindowButton::kClose, NSWindowButton::kMiniaturize,
        NSWindowButton::kZoom}) {
    // A borderless window has no standard buttons and returns null here.
    if (NSButton* button = w->standardWindowButton(kind)) {
      button->setHidden(hidden);
    }
  }
  // The unpinned centre is the pinned 16 moved in by the panel's inset of 6, which makes 22.
  const double centre = pinned_ ? kPinnedLightsCentre : kUnpinnedLightsCentre;
  PlaceTrafficLights(w, NSPoint{centre, centre});
}

bool HalvexSidebarContainer::takesPoint(NSPoint point) {
  if (pinned_) {
    // hitTest() expects the superview's coordinates, while `point` is in the container's own.
    const NSPoint in_super = convertPointToView(point, superview());
    return content_->isControl(hitTest(in_super));
  }
  return out_ && NSPointInRect(point, panelFrame(true));
}

NSView* HalvexSidebarContainer::hitTest(NSPoint point) {
  if (pinned_) {
    NSView* hit = NSView::hitTest(point);
    // Clicks on the column's bare background go to the content, not to the decoration behind it.
    if (hit == this || hit == material_.get() || hit == hairline_.get()) {
      return content_.get();
    }
    return hit;
  }
  const NSPoint local = convertPointFromView(point, superview());
  if (out_ && NSPointInRect(local, panelFrame(true))) {
    NSView* hit = NSView::hitTest(point);
    return hit == this ? panel_.get() : hit;
  }
  // Returning null lets the views beneath the container have the click, even within its bounds.
  return nullptr;
}

}  // namespace halvex

// The floating cluster of a pane bar: while the toolbar strip is hidden the
// bar shows only its pane actions at its top right, and only while the
// pointer lingers in a zone around them. A reveal waits a moment so that
// passing through shows nothing; a hide waits a little longer and keeps
// waiting while a menu or panel of the bar is open, a child window of the
// bar's window has the keyboard, or the bar itself has it.
#include <algorithm>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "halvex/browser/ui/mac/shell_bar_controls_mac.h"
#include "halvex/browser/ui/mac/shell_pane_bar_mac.h"
#include "mac/appkit/ns_animation_context.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_event.h"
#include "mac/appkit/ns_window.h"
#include "mac/appkit/ns_workspace.h"
#include "mac/foundation/ns_run_loop.h"

namespace halvex {

namespace {

// How long the pointer must stay in the zone before the cluster shows, how
// long after it leaves the cluster hides, and the fade between the two.
constexpr double kRevealDelay = 0.15;
constexpr double kHideDelay = 0.4;
constexpr double kFadeDuration = 0.15;
// The zone reaches this far past the cluster's left and bottom edges.
constexpr double kZoneMargin = 16;

SEL RevealIfNearSelector() {
  static const SEL selector("revealIfNear");
  return selector;
}

SEL HideIfAwaySelector() {
  static const SEL selector("hideIfAway");
  return selector;
}

// A child window of `window`, at any depth, is the key window.
bool ChildWindowHasKeys(NSWindow* window) {
  NSWindow* key = NSApp->keyWindow();
  if (!window || !key || key == window) {
    return false;
  }
  for (NSWindow* parent = key->parentWindow(); parent;
       parent = parent->parentWindow()) {
    if (parent == window) {
      return true;
    }
  }
  return false;
}

}  // namespace

NSRect HalvexPaneBar::zoneRect() const {
  const double x = std::max(NSMinX(cluster_frame_) - kZoneMargin, 0.0);
  return NSMakeRect(x, 0, std::max(NSWidth(bounds()) - x, 0.0),
                    NSMaxY(cluster_frame_) + kZoneMargin);
}

bool HalvexPaneBar::pointerInZone() const {
  NSWindow* w = window();
  if (!w) {
    return false;
  }
  const NSPoint at =
      convertPointFromView(w->mouseLocationOutsideOfEventStream(), nullptr);
  return NSPointInRect(at, zoneRect());
}

void HalvexPaneBar::scheduleReveal() {
  if (revealed_ || reveal_pending_) {
    return;
  }
  reveal_pending_ = true;
  mac::PerformAfterDelay(this, RevealIfNearSelector(), kRevealDelay);
}

void HalvexPaneBar::revealIfNear() {
  reveal_pending_ = false;
  if (shown_ || revealed_ || !pointerInZone()) {
    return;
  }
  revealed_ = true;
  applyRevealAnimated(true);
}

void HalvexPaneBar::scheduleHide() {
  mac::CancelPreviousPerformRequests(this, HideIfAwaySelector());
  mac::PerformAfterDelay(this, HideIfAwaySelector(), kHideDelay);
}

void HalvexPaneBar::hideIfAway() {
  if (shown_ || !revealed_) {
    return;
  }
  if (pointerInZone()) {
    scheduleHide();
    return;
  }
  // A copy: the bridge may replace the callback while it answers.
  const KeepRevealed keep = keep_revealed_;
  if (keep) {
    mac::Strong<HalvexPaneBar> hold(this);
    if (keep.Run(this)) {
      scheduleHide();
      return;
    }
  }
  if (ChildWindowHasKeys(window()) || has_keys_) {
    scheduleHide();
    return;
  }
  revealed_ = false;
  applyRevealAnimated(true);
}

void HalvexPaneBar::cancelReveal() {
  mac::CancelPreviousPerformRequests(this, RevealIfNearSelector());
  mac::CancelPreviousPerformRequests(this, HideIfAwaySelector());
  reveal_pending_ = false;
}

void HalvexPaneBar::applyRevealAnimated(bool animated) {
  ++reveal_serial_;
  if (shown_) {
    return;
  }
  const bool visible = fits_ && revealed_;
  // A site information state that needs attention keeps its button, on a
  // glass of its own size, while the rest of the cluster is hidden.
  const bool attention = fits_ && pane_.notice != 0;
  std::vector<NSView*> affected;
  for (NSView* view : ClusterViews()) {
    if (!attention || view != site_info_.get()) {
      affected.push_back(view);
    }
  }
  NSRect glass_target = cluster_frame_;
  if (attention) {
    site_info_->setHidden(false);
    site_info_->setAlphaValue(1);
    glass_->setHidden(false);
    glass_->setAlphaValue(1);
    if (!visible) {
      glass_target = site_info_->frame();
    }
  } else {
    affected.push_back(glass_.get());
  }

  if (!animated || NSWorkspace::sharedWorkspace()
                       ->accessibilityDisplayShouldReduceMotion()) {
    glass_->setFrame(glass_target);
    for (NSView* view : affected) {
      view->setAlphaValue(1);
      view->setHidden(!visible);
    }
    return;
  }

  if (!attention) {
    glass_->setFrame(glass_target);
  }
  if (visible) {
    for (NSView* view : affected) {
      if (view->isHidden()) {
        view->setAlphaValue(0);
        view->setHidden(false);
      }
    }
  }
  std::vector<mac::Weak<NSView>> views(affected.begin(), affected.end());
  NSAnimationContext::runAnimationGroup(
      base::BindOnce(
          [](const std::vector<mac::Weak<NSView>>& views, bool visible,
             bool attention, const mac::Weak<NSView>& glass, NSRect target,
             NSAnimationContext* context) {
            context->setDuration(kFadeDuration);
            for (const mac::Weak<NSView>& weak : views) {
              if (mac::Strong<NSView> view = weak.Lock()) {
                context->animateAlpha(view.get(), visible ? 1 : 0);
              }
            }
            mac::Strong<NSView> held = glass.Lock();
            if (attention && held) {
              context->animateFrame(held.get(), target);
            }
          },
          views, visible, attention, mac::Weak<NSView>(glass_.get()),
          glass_target),
      base::BindOnce(
          [](const mac::Weak<HalvexPaneBar>& weak, uint64_t serial,
             bool visible, const std::vector<mac::Weak<NSView>>& views) {
            mac::Strong<HalvexPaneBar> self = weak.Lock();
            // A later reveal change owns the views now.
            if (!self || self->revealSerial() != serial || visible) {
              return;
            }
            for (const mac::Weak<NSView>& held : views) {
              if (mac::Strong<NSView> view = held.Lock()) {
                view->setHidden(true);
                view->setAlphaValue(1);
              }
            }
          },
          mac::Weak<HalvexPaneBar>(this), reveal_serial_, visible, views));
}

void HalvexPaneBar::updateTrackingAreas() {
  NSView::updateTrackingAreas();
  if (!shown_ && fits_ && window()) {
    const NSRect rect = zoneRect();
    if (zone_ && zone_->rect() == rect) {
      return;
    }
    if (zone_) {
      removeTrackingArea(zone_.get());
      zone_.reset();
    }
    zone_ = mac::Make<NSTrackingArea>(
        rect, NSTrackingMouseEnteredAndExited | NSTrackingActiveInActiveApp,
        this);
    addTrackingArea(zone_.get());
    if (pointerInZone()) {
      scheduleReveal();
    } else if (revealed_) {
      scheduleHide();
    }
    return;
  }
  if (zone_) {
    removeTrackingArea(zone_.get());
    zone_.reset();
  }
  if (revealed_ || reveal_pending_) {
    cancelReveal();
    revealed_ = false;
    applyRevealAnimated(false);
  }
}

void HalvexPaneBar::mouseEntered(NSEvent* event) {
  if (!zone_ || !event || event->trackingArea() != zone_.get()) {
    NSView::mouseEntered(event);
    return;
  }
  mac::CancelPreviousPerformRequests(this, HideIfAwaySelector());
  scheduleReveal();
}

void HalvexPaneBar::mouseExited(NSEvent* event) {
  if (!zone_ || !event || event->trackingArea() != zone_.get()) {
    NSView::mouseExited(event);
    return;
  }
  mac::CancelPreviousPerformRequests(this, RevealIfNearSelector());
  reveal_pending_ = false;
  if (revealed_) {
    scheduleHide();
  }
}

void HalvexPaneBar::viewDidMoveToWindow() {
  NSView::viewDidMoveToWindow();
  // Out of its window the bar has no zone, and the delayed checks, which
  // hold the bar, are cancelled.
  if (!window()) {
    updateTrackingAreas();
  }
}

bool HalvexPaneBar::PerformRevealCheck(SEL action) {
  if (action == RevealIfNearSelector()) {
    mac::Strong<HalvexPaneBar> hold(this);
    revealIfNear();
    return true;
  }
  if (action == HideIfAwaySelector()) {
    mac::Strong<HalvexPaneBar> hold(this);
    hideIfAway();
    return true;
  }
  return false;
}

}  // namespace halvex

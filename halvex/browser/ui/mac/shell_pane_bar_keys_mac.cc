// A pane bar driven from the keyboard: it takes the keyboard when asked,
// marks one of its controls with a ring, moves the ring with the arrow
// keys, Home and End, presses the control with Return or Space, and gives
// the keyboard back to the pane's page with Tab or Escape.
#include <algorithm>

#include "halvex/browser/ui/mac/shell_bar_controls_mac.h"
#include "halvex/browser/ui/mac/shell_pane_bar_mac.h"
#include "halvex/browser/window/shell_view_delegates.h"
#include "mac/appkit/ns_accessibility.h"
#include "mac/appkit/ns_event.h"
#include "mac/appkit/ns_window.h"

namespace halvex {

std::vector<NSView*> HalvexPaneBar::ringControls() const {
  return {sidebar_.get(), back_.get(),       forward_.get(),   reload_.get(),
          address_.get(), extensions_.get(), site_info_.get(), to_float_.get(),
          split_.get(),   more_.get()};
}

std::vector<NSView*> HalvexPaneBar::keyControls() const {
  std::vector<NSView*> controls;
  for (NSView* view : ringControls()) {
    if (!view || !view->superview() || view->isHiddenOrHasHiddenAncestor() ||
        NSIsEmptyRect(view->frame())) {
      continue;
    }
    if (auto* button = dynamic_cast<HalvexBarButton*>(view);
        button && !button->enabled()) {
      continue;
    }
    controls.push_back(view);
  }
  std::stable_sort(controls.begin(), controls.end(),
                   [this](NSView* a, NSView* b) {
                     return NSMinX(a->convertRectToView(a->bounds(), this)) <
                            NSMinX(b->convertRectToView(b->bounds(), this));
                   });
  return controls;
}

bool HalvexPaneBar::takeKeys() {
  NSWindow* w = window();
  if (!w) {
    return false;
  }
  layoutSubtreeIfNeeded();
  // A floating cluster shows at once: its controls are the ones to take
  // the keyboard, and hidden they would not count. Revealed for nothing, it
  // hides again as it would after the pointer left.
  const bool reveal = !shown_ && fits_ && !revealed_;
  if (reveal) {
    cancelReveal();
    revealed_ = true;
    applyRevealAnimated(true);
  }
  const std::vector<NSView*> controls = keyControls();
  if (!controls.empty()) {
    wants_keys_ = true;
    w->makeFirstResponder(this);
    if (has_keys_) {
      markKeyControl(controls.front());
      return true;
    }
    wants_keys_ = false;
  }
  if (reveal && revealed_) {
    scheduleHide();
  }
  return false;
}

bool HalvexPaneBar::becomeFirstResponder() {
  has_keys_ = true;
  return true;
}

bool HalvexPaneBar::resignFirstResponder() {
  has_keys_ = false;
  wants_keys_ = false;
  markKeyControl(nullptr);
  if (!shown_ && revealed_) {
    scheduleHide();
  }
  return true;
}

NSObject* HalvexPaneBar::accessibilityFocusedUIElement() {
  if (has_keys_) {
    if (NSView* control = key_control_.get()) {
      return control;
    }
  }
  return NSView::accessibilityFocusedUIElement();
}

void HalvexPaneBar::markKeyControl(NSView* control) {
  const bool shows = control && has_keys_;
  for (NSView* view : ringControls()) {
    const bool focused = shows && view == control;
    if (auto* button = dynamic_cast<HalvexBarButton*>(view)) {
      button->setKeyFocused(focused);
    } else if (auto* address = dynamic_cast<HalvexBarAddress*>(view)) {
      address->setKeyFocused(focused);
    }
  }
  key_control_ = control;
  if (shows) {
    NSAccessibilityPostNotification(
        control, NSAccessibilityFocusedUIElementChangedNotification);
  }
}

void HalvexPaneBar::keyDown(NSEvent* event) {
  if (!has_keys_) {
    NSView::keyDown(event);
    return;
  }
  mac::Strong<HalvexPaneBar> hold(this);
  const bool plain = (event->modifierFlags() &
                      (NSEventModifierFlagControl | NSEventModifierFlagOption |
                       NSEventModifierFlagCommand)) == 0;
  const uint16_t code = event->keyCode();
  const std::vector<NSView*> controls = keyControls();
  switch (code) {
    case kVK_Return:
    case kVK_ANSI_KeypadEnter:
    case kVK_Space:
      if (plain) {
        if (NSView* control = key_control_.get()) {
          if (auto* button = dynamic_cast<HalvexBarButton*>(control)) {
            button->accessibilityPerformPress();
            return;
          }
          if (auto* address = dynamic_cast<HalvexBarAddress*>(control);
              address && address->action()) {
            address->action().Run();
            return;
          }
        }
      }
      break;
    case kVK_Tab:
    case kVK_Escape:
      if (plain) {
        if (delegate_) {
          delegate_->FocusPane(pane_.tab_id);
        }
        return;
      }
      break;
    case kVK_LeftArrow:
    case kVK_RightArrow:
    case kVK_Home:
    case kVK_End:
      if (plain && !controls.empty()) {
        // A ring on a control that left the list (disabled or hidden since)
        // counts as on the first.
        const auto it =
            std::find(controls.begin(), controls.end(), key_control_.get());
        const int last = static_cast<int>(controls.size()) - 1;
        int index =
            it == controls.end() ? 0 : static_cast<int>(it - controls.begin());
        if (code == kVK_LeftArrow) {
          index = std::max(index - 1, 0);
        } else if (code == kVK_RightArrow) {
          index = std::min(index + 1, last);
        } else {
          index = code == kVK_Home ? 0 : last;
        }
        markKeyControl(controls[index]);
        return;
      }
      break;
    default:
      break;
  }
  NSView::keyDown(event);
}

}  // namespace halvex

/*
 * Keeps one panel that stands beside an anchor rectangle or centred in one, and takes it off the
 * screen when a click, a key or a notification calls for it. The show methods lead to
 * showInScreen(), which closes any earlier showing, builds the panel if there is none, places it
 * and installs an event monitor and observers. close() removes those, returns focus to the parent
 * and runs the owner's callback last. Positions are worked out for the card; the panel around it
 * is larger when the card draws its own shadow.
 */
#include "halvex/browser/ui/mac/shell_bar_popup_mac.h"

#include <cmath>

#include "base/functional/bind.h"
#include "base/location.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_visual_effect_view.h"
#include "mac/foundation/ns_notification_center.h"
#include "mac/foundation/ns_run_loop.h"

namespace halvex {

namespace {

// Transparent room on each side of the card when the popup draws its own shadow. A 300 by 100 card
// at (530, 557) then needs a 380 by 180 panel at (490, 517).
constexpr double kShadowMargin = 40;
constexpr double kCardRadius = 12;

}  // namespace

HalvexBarPopup::HalvexBarPopup()
    : content_(mac::Make<HalvexFlippedView>(NSRect{})) {}

HalvexBarPopup::~HalvexBarPopup() {
  close();
}

bool HalvexBarPopup::isShown() const {
  return panel_ && panel_->isVisible();
}

void HalvexBarPopup::setTakesKeyboard(bool on) {
  if (on == takes_keyboard_) {
    return;
  }
  takes_keyboard_ = on;
  // The shadow is built into the panel: a panel made for the other choice
  // is dropped and made again at the next show.
  if (panel_ && own_shadow_ != on) {
    // Closing first takes the panel off its parent and tells the owner while panel_ still exists.
    // content_ is then detached so that the next makePanel() can put the same view into a new
    // card.
    close();
    content_->removeFromSuperview();
    panel_.reset();
    card_.reset();
  }
}

void HalvexBarPopup::makePanel() {
  panel_ = mac::Make<HalvexExtensionsPanel>(
      NSMakeRect(0, 0, 300, 44), NSWindowStyleMaskNonactivatingPanel);
  panel_->setReleasedWhenClosed(false);
  panel_->setOpaque(false);
  panel_->setBackgroundColor(NSColor::clearColor());
  panel_->setBecomesKeyOnlyIfNeeded(true);
  panel_->setHidesOnDeactivate(false);
  panel_->setAnimationBehavior(NSWindowAnimationBehavior::kUtilityWindow);
  // Records what this panel was built for; the frame conversions follow the existing panel, not
  // the current wish.
  own_shadow_ = takes_keyboard_;
  panel_->setHasShadow(!own_shadow_);

  mac::Strong<NSVisualEffectView> card =
      mac::Make<NSVisualEffectView>(NSMakeRect(0, 0, 300, 44));
  card->setMaterial(NSVisualEffectMaterial::kMenu);
  card->setBlendingMode(NSVisualEffectBlendingMode::kBehindWindow);
  card->setState(NSVisualEffectState::kActive);
  card->setWantsLayer(true);
  card->layer()->cornerRadius = kCardRadius;
  card->layer()->masksToBounds = true;
  content_->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
  card->addSubview(content_.get());
  card_ = card;
  if (own_shadow_) {
    panel_->setContentView(ShadowWrap(card_.get(), kCardRadius).get());
  } else {
    panel_->setContentView(card_.get());
  }
}

NSRect HalvexBarPopup::panelFrameForCard(NSRect card) const {
  return own_shadow_ ? NSInsetRect(card, -kShadowMargin, -kShadowMargin) : card;
}

NSRect HalvexBarPopup::cardFrame() const {
  if (!panel_) {
    return NSRect{};
  }
  return own_shadow_
             ? NSInsetRect(panel_->frame(), kShadowMargin, kShadowMargin)
             : panel_->frame();
}

// Sizes the views inside the panel. With its own shadow the card sits one margin in from the
// panel's corner; without it the card is the panel's content view and follows the panel's frame.
void HalvexBarPopup::placeCardWidth(double width, double height) {
  if (own_shadow_) {
    card_->setFrame(NSMakeRect(kShadowMargin, kShadowMargin, width, height));
  }
  NSView* holder = content_->superview();
  if (holder && holder != card_.get()) {
    holder->setFrame(NSMakeRect(0, 0, width, height));
    for (const auto& sub : holder->subviews()) {
      sub->setFrame(NSMakeRect(0, 0, width, height));
    }
  }
  content_->setFrame(NSMakeRect(0, 0, width, height));
}

void HalvexBarPopup::showUnder(NSView* anchor, double height) {
  show(anchor, height, /*above=*/false);
}

void HalvexBarPopup::showAbove(NSView* anchor, double height) {
  show(anchor, height, /*above=*/true);
}

void HalvexBarPopup::show(NSView* anchor, double height, bool above) {
  NSWindow* window = anchor ? anchor->window() : nullptr;
  if (!window) {
    close();
    return;
  }
  const NSRect in_window = anchor->convertRectToView(anchor->bounds(), nullptr);
  showInScreen(window->convertRectToScreen(in_window), window, anchor, height,
               above);
}

void HalvexBarPopup::showUnderRect(NSRect anchor,
                                   NSWindow* parent,
                                   double height) {
  showInScreen(anchor, parent, nullptr, height, /*above=*/false);
}

void HalvexBarPopup::showCenteredInRect(NSRect rect,
                                        NSWindow* parent,
                                        double height) {
  // close() clears centered_, so the flag is set after it; showInScreen() then carries it over its
  // own close().
  close();
  centered_ = true;
  showInScreen(rect, parent, nullptr, height, /*above=*/false);
}

void HalvexBarPopup::showInScreen(NSRect anchor,
                                  NSWindow* parent,
                                  NSView* button,
                                  double height,
                                  bool above) {
  // The closed callback run by close() may drop the owner's last reference; this one keeps the
  // object alive to the end of the method.
  mac::Strong<HalvexBarPopup> hold(this);
  const bool was_centered = centered_;
  close();
  centered_ = was_centered;
  if (!parent) {
    centered_ = false;
    return;
  }
  if (!panel_) {
    makePanel();
  }
  button_ = button;
  anchor_in_screen_ = anchor;
  parent_ = parent;
  above_ = above;
  panel_->setAppearance(parent->effectiveAppearance());

  // The limits lie 8 points inside the parent, and the left one is applied last, so it wins when
  // the popup is too wide: with a parent from 100 to 400 and a width of 300, right - w is 92 and x
  // becomes 108. Screen y grows upward, so a popup under its anchor subtracts its height. Only x
  // is clamped, and a centred popup not at all.
  const NSRect pf = parent->frame();
  const double left = NSMinX(pf) + 8;
  const double right = NSMaxX(pf) - 8;
  const double w = width_;
  double x, y;
  if (centered_) {
    x = std::round(NSMidX(anchor) - w / 2);
    y = std::round(NSMidY(anchor) - height / 2);
  } else if (above) {
    // Above an anchor the left edges line up; under one, the right edges do.
    x = std::max(left, std::min(right - w, anchor.origin.x));
    y = NSMaxY(anchor) + 6;
  } else {
    x = std::max(left, std::min(right - w, NSMaxX(anchor) - w));
    y = anchor.origin.y - 3 - height;
  }
  panel_->setFrame(panelFrameForCard(NSMakeRect(x, y, w, height)), false);
  placeCardWidth(w, height);
  parent->addChildWindow(panel_.get(), NSWindowOrderingMode::kAbove);
  panel_->setKeyable(takes_keyboard_);
  if (takes_keyboard_) {
    panel_->makeKeyAndOrderFront(nullptr);
  } else {
    panel_->orderFront(nullptr);
  }
  panel_->invalidateShadow();

  if (pip_guard_) {
    pip_guard_->stop();
    pip_guard_.reset();
  }
  if (guards_pip_) {
    pip_guard_ = mac::Make<HalvexPipGuard>(content_.get());
  }

  // The popup owns monitor_ and observers_, so their callbacks hold it weakly; strong references
  // would form a cycle. The monitor sees the application's events before they are dispatched, and
  // a null result drops the event.
  mac::Weak<HalvexBarPopup> weak(this);
  monitor_ = NSApp->addLocalMonitorForEventsMatchingMask(
      NSEventMaskLeftMouseDown | NSEventMaskRightMouseDown |
          NSEventMaskOtherMouseDown | NSEventMaskKeyDown,
      base::BindRepeating(
          [](mac::Weak<HalvexBarPopup> weak, NSEvent* event) -> NSEvent* {
            mac::Strong<HalvexBarPopup> popup = weak.Lock();
            return popup ? popup->filterEvent(event) : event;
          },
          weak));

  auto on = [weak](void (HalvexBarPopup::*method)()) {
    return base::BindRepeating(
        [](mac::Weak<HalvexBarPopup> weak, void (HalvexBarPopup::*method)()) {
          if (mac::Strong<HalvexBarPopup> popup = weak.Lock()) {
            (popup.get()->*method)();
          }
        },
        weak, method);
  };
  // With the keyboard, focus can pass between parent and panel, so a loss by either is judged
  // later in OnResignKey(). Without it the parent stays key while the popup shows, so its loss
  // means focus went elsewhere and can be acted on at once.
  if (takes_keyboard_) {
    Observe(parent, NSWindowDidResignKeyNotification,
            on(&HalvexBarPopup::OnResignKey));
    Observe(panel_.get(), NSWindowDidResignKeyNotification,
            on(&HalvexBarPopup::OnResignKey));
  } else {
    Observe(parent, NSWindowDidResignKeyNotification,
            on(&HalvexBarPopup::CloseUnlessPersistent));
  }
  Observe(parent, NSWindowWillCloseNotification, on(&HalvexBarPopup::close));
  // A centred popup survives a resize of its parent; its owner can follow with
  // moveCenteredToRect().
  if (!centered_) {
    Observe(parent, NSWindowDidResizeNotification, on(&HalvexBarPopup::close));
  }
  Observe(parent, NSWindowWillEnterFullScreenNotification,
          on(&HalvexBarPopup::close));
  Observe(parent, NSWindowWillExitFullScreenNotification,
          on(&HalvexBarPopup::close));
  Observe(nullptr, NSApplicationDidResignActiveNotification,
          on(&HalvexBarPopup::CloseUnlessPersistent));
}

void HalvexBarPopup::Observe(NSWindow* window,
                             const char* name,
                             base::RepeatingClosure what) {
  observers_.push_back(
      NSNotificationCenter::defaultCenter()->addObserverForName(
          name, window,
          base::BindRepeating([](base::RepeatingClosure what,
                                 const NSNotification&) { what.Run(); },
                              std::move(what))));
}

void HalvexBarPopup::OnResignKey() {
  // Decided on the next turn, when the new key window is known.
  mac::Weak<HalvexBarPopup> weak(this);
  mac::DispatchAsyncMain(
      FROM_HERE, base::BindOnce(
                     [](mac::Weak<HalvexBarPopup> weak) {
                       mac::Strong<HalvexBarPopup> popup = weak.Lock();
                       // Checked when the task runs: both windows may have posted one, and the
                       // popup may have closed or become persistent since.
                       if (popup && popup->isShown() && !popup->persistent_ &&
                           NSApp->keyWindow() != popup->panel_.get()) {
                         popup->close();
                       }
                     },
                     weak));
}

void HalvexBarPopup::CloseUnlessPersistent() {
  if (!persistent_) {
    close();
  }
}

void HalvexBarPopup::moveCenteredToRect(NSRect rect) {
  if (!isShown() || !centered_) {
    return;
  }
  anchor_in_screen_ = rect;
  const NSRect card = cardFrame();
  const NSRect next =
      NSMakeRect(std::round(NSMidX(rect) - card.size.width / 2),
                 std::round(NSMidY(rect) - card.size.height / 2),
                 card.size.width, card.size.height);
  panel_->setFrame(panelFrameForCard(next), true);
}

void HalvexBarPopup::setHeight(double height) {
  if (panel_) {
    setWidth(width_, height);
  }
}

// Resizes an existing panel. With no panel the call is ignored, width included, unlike the
// one-argument overload, which stores a width for the next show.
void HalvexBarPopup::setWidth(double width, double height) {
  if (!panel_) {
    return;
  }
  width_ = width;
  const NSRect f = cardFrame();
  NSPoint origin;
  if (centered_) {
    origin = {std::round(NSMidX(anchor_in_screen_)) - width / 2,
              std::round(NSMidY(anchor_in_screen_)) - height / 2};
  } else if (above_) {
    origin = f.origin;
  } else {
    // The top and right edges stay put: a 300 by 100 card at (530, 557) grown to 320 by 150 moves
    // to (510, 507). Above an anchor the bottom left corner stays instead. Neither is clamped to
    // the parent again.
    origin = {NSMaxX(f) - width, NSMaxY(f) - height};
  }
  panel_->setFrame(panelFrameForCard({origin, {width, height}}), true);
  placeCardWidth(width, height);
  panel_->invalidateShadow();
}

NSEvent* HalvexBarPopup::filterEvent(NSEvent* event) {
  mac::Strong<HalvexBarPopup> hold(this);
  NSWindow* panel = panel_.get();
  NSWindow* event_window = event->window();
  if (!event_window && IsMouseDownEvent(event->type())) {
    event_window = NSApp->WindowAtScreenPoint(event->locationInScreen());
  }
  const bool for_panel = panel && event_window == panel;
  if (event->type() == NSEventTypeKeyDown) {
    event_window = event_window ? event_window : NSApp->keyWindow();
    const bool to_panel = panel && event_window == panel;
    if (to_panel) {
      if (auto* editor = dynamic_cast<NSTextView*>(panel->firstResponder())) {
        // Marked text is unfinished input-method composition, and Return or Escape then belongs to
        // the input method.
        if (editor->hasMarkedText()) {
          return event;
        }
      }
    }
    // Keys typed in other windows (a page dialog over the page) are theirs.
    const bool ours = to_panel || event_window == parent_.get();
    if (event->keyCode() == kVK_Escape) {
      if (!ours) {
        return event;
      }
      if (ignores_escape_) {
        return to_panel ? nullptr : event;
      }
      // The flag is true only while close() runs, which is when the closed callback can read it.
      // hold keeps this object alive for the reset afterwards.
      closed_by_escape_ = true;
      close();
      closed_by_escape_ = false;
      return nullptr;
    }
    if ((event->keyCode() == kVK_Return ||
         event->keyCode() == kVK_ANSI_KeypadEnter) &&
        return_key_) {
      base::RepeatingClosure key = return_key_;
      key.Run();
      return nullptr;
    }
    return event;
  }
  if (!IsMouseDownEvent(event->type())) {
    return event;
  }
  const NSPoint point = event->locationInScreen();
  if (for_panel) {
    // A click in the transparent shadow margin never reaches what is below.
    if (own_shadow_ && !NSPointInRect(point, cardFrame())) {
      if (!persistent_) {
        close();
      }
      return nullptr;
    }
    // makePanel() lets the panel become key only when a view needs it, so a click on other content
    // takes the focus here.
    if (takes_keyboard_ && !panel->isKeyWindow()) {
      panel->makeKeyWindow();
    }
    return event;
  }
  if (persistent_) {
    return event;
  }
  const bool left = event->type() == NSEventTypeLeftMouseDown;
  if (mac::Strong<NSView> button = button_.Lock()) {
    NSWindow* button_window = button->window();
    if (button_window && event_window == button_window) {
      const NSPoint in_button = button->convertPointFromView(
          button_window->convertPointFromScreen(point), nullptr);
      // Worked out before close(), whose callback may move the button. A left click on the button
      // is swallowed; passed on, it could make the button show the popup again.
      const bool inside = NSPointInRect(in_button, button->bounds());
      close();
      return inside && left ? nullptr : event;
    }
    close();
    return event;
  }
  // showUnderRect() and showCenteredInRect() give no button, so the stored anchor rectangle takes
  // its place.
  if (event_window && event_window == parent_.get()) {
    const bool inside = NSPointInRect(point, anchor_in_screen_);
    close();
    return inside && left ? nullptr : event;
  }
  close();
  return event;
}

void HalvexBarPopup::close() {
  mac::Strong<HalvexBarPopup> hold(this);
  if (pip_guard_) {
    pip_guard_->stop();
    pip_guard_.reset();
  }
  // The monitor and observers go first, so the focus and window changes below cannot call back
  // into the popup.
  if (monitor_) {
    mac::Strong<NSObject> monitor = std::move(monitor_);
    NSApp->removeMonitor(monitor.get());
  }
  std::vector<mac::Strong<NSObject>> observers;
  observers.swap(observers_);
  for (const auto& observer : observers) {
    NSNotificationCenter::defaultCenter()->removeObserver(observer.get());
  }
  mac::Strong<NSWindow> parent = parent_.Lock();
  // Already hidden: the state is cleared but the callback does not run, so the owner hears once
  // per showing.
  if (!isShown()) {
    button_ = nullptr;
    parent_ = nullptr;
    centered_ = false;
    return;
  }
  if (panel_->isKeyWindow() && parent && parent->isVisible()) {
    parent->makeKeyWindow();
  }
  if (parent) {
    parent->removeChildWindow(panel_.get());
  }
  panel_->orderOut(nullptr);
  button_ = nullptr;
  parent_ = nullptr;
  centered_ = false;
  // The state is cleared by now, so the callback sees a closed popup. The copy stays valid if the
  // callback replaces closed_.
  base::RepeatingClosure closed = closed_;
  if (closed) {
    closed.Run();
  }
}

}  // namespace halvex

/*
 * Rounds the corners of the picture-in-picture window, lets gestures resize and move it, and
 * blocks a card's controls while it overlaps them. Decoration and gestures look the window up
 * afresh each time through FindPictureInPictureWindow; decoration polls until it turns up or the
 * tries run out, while one event monitor feeds the gesture handler. HalvexPipGuard works apart
 * from that: a repeating timer compares the manager's bounds with the card's place on screen, and
 * setCovered applies or undoes the block.
 */
#include "halvex/browser/ui/mac/shell_pip_window_mac.h"

#include <algorithm>
#include <cmath>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "chrome/browser/picture_in_picture/picture_in_picture_window_manager.h"
#include "halvex/browser/ui/mac/shell_mac_geometry.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_screen.h"

namespace halvex {

namespace {

mac::Strong<NSObject>& Monitor() {
  static mac::Strong<NSObject>* monitor = new mac::Strong<NSObject>();
  return *monitor;
}

constexpr double kPipMinWidth = 240;

}  // namespace

bool IsPictureInPictureMonitorInstalled() {
  return static_cast<bool>(Monitor());
}

void ResetPictureInPictureMonitorForTesting() {
  Monitor().reset();
}

NSWindow* FindPictureInPictureWindow() {
  PictureInPictureWindowManager* manager =
      PictureInPictureWindowManager::GetInstance();
  if (!manager->GetWebContents() || manager->GetChildWebContents()) {
    return nullptr;
  }
  const std::optional<gfx::Rect> bounds =
      manager->GetPictureInPictureWindowBounds();
  if (!bounds) {
    return nullptr;
  }
  for (NSWindow* window : NSApp->windows()) {
    // The frame must equal the manager's bounds exactly, so a window that has moved is not found
    // again until the manager has its new bounds.
    if (window->isVisible() && window->level() > 0 &&
        PlatformRectFromCocoa(window->frame()) == *bounds) {
      return window;
    }
  }
  return nullptr;
}

// One look happens at once and each retry uses up a try, so 20 tries mean at most 21 looks over
// about a second.
void DecorateWhenShown(int tries) {
  if (NSWindow* window = FindPictureInPictureWindow()) {
    NSView* content = window->contentView();
    content->setWantsLayer(true);
    CALayer* layer = content->layer();
    // The radius doubles as the mark of a finished decoration, so calling again on the same window
    // leaves it and its shadow alone.
    if (layer->cornerRadius != 12) {
      layer->cornerRadius = 12;
      layer->cornerCurve = kCACornerCurveContinuous;
      layer->masksToBounds = true;
      window->setOpaque(false);
      window->setBackgroundColor(NSColor::clearColor());
      window->setHasShadow(true);
      window->invalidateShadow();
    }
    return;
  }
  if (tries < 1) {
    return;
  }
  base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
      base::Location("DecorateWhenShown", __FILE__, __LINE__),
      base::BindOnce(&DecorateWhenShown, tries - 1), kPipDecorationRetry);
}

void NotifyPictureInPictureOfWindowActivation() {
  PictureInPictureWindowManager::GetInstance()->OnBrowserWindowActivated();
}

void DecoratePictureInPictureWindow() {
  if (!Monitor()) {
    Monitor() = NSApp->addLocalMonitorForEventsMatchingMask(
        NSEventMaskScrollWheel | NSEventMaskMagnify,
        base::BindRepeating(&HandlePictureInPictureWindowEvent));
  }
  DecorateWhenShown(kPipDecorationTries);
}

// A null return makes the local monitor drop the event, so a gesture used here does not also reach
// the window's content.
NSEvent* HandlePictureInPictureWindowEvent(NSEvent* event) {
  NSWindow* window = FindPictureInPictureWindow();
  if (!window || event->window() != window) {
    return event;
  }
  const NSRect frame = window->frame();
  if (event->type() == NSEventTypeMagnify) {
    const double w = frame.size.width;
    const double h = frame.size.height;
    const double w1 = std::max(w, 1.0);
    const double h1 = std::max(h, 1.0);
    const double aspect = h / w1;
    const NSPoint p = window->convertPointToScreen(event->locationInWindow());
    NSScreen* screen = window->screen();
    if (!screen) {
      screen = NSScreen::mainScreen();
    }
    const NSRect visible = screen ? screen->visibleFrame() : frame;
    // At most 80 % of the visible width or height, whichever is reached first: in a 1440 by 875
    // area a 400 by 225 window stops at 1152 wide, a 300 by 600 one at 350. The outer max keeps
    // upper from falling below kPipMinWidth, which std::clamp requires.
    const double upper =
        std::max(kPipMinWidth,
                 std::min(0.8 * visible.size.width,
                          0.8 * visible.size.height / std::max(aspect, 0.01)));
    const double n =
        std::clamp((event->magnification() + 1) * w, kPipMinWidth, upper);
    // Keeps the point under the pointer at the same fraction of the window. With a 400 by 225
    // frame at (200, 200), the pointer at (300, 300) and magnification 0.5, n is 600, the origin
    // becomes (150, 150) and the size 600 by 338.
    const NSRect next =
        NSMakeRect(std::round(p.x - (p.x - frame.origin.x) / w1 * n),
                   std::round(p.y - (p.y - frame.origin.y) / h1 * aspect * n),
                   std::round(n), std::round(aspect * n));
    window->setFrame(next, true);
    return nullptr;
  }
  if (event->type() == NSEventTypeScrollWheel &&
      event->hasPreciseScrollingDeltas()) {
    // Cocoa's y axis points up, so the vertical delta is subtracted: inverted deltas of (10, 5)
    // take the origin from (200, 200) to (210, 195).
    const double s = event->isDirectionInvertedFromDevice() ? 1 : -1;
    window->setFrameOrigin({frame.origin.x + s * event->scrollingDeltaX(),
                            frame.origin.y - s * event->scrollingDeltaY()});
    return nullptr;
  }
  return event;
}

// The point arrives in the superview's coordinates, hence frame() and not bounds().
NSView* HalvexPipShield::hitTest(NSPoint point) {
  return NSPointInRect(point, frame()) ? this : nullptr;
}

void HalvexPipShield::drawRect(NSRect dirty) {
  NSColor::windowBackgroundColor().colorWithAlphaComponent(0.4).set();
  NSRectFillUsingOperation(dirty, NSCompositingOperationSourceOver);
}

HalvexPipGuard::HalvexPipGuard(NSView* card) : card_(card) {
  // Weak, because the repeating timer would otherwise keep the guard alive and its destructor
  // would never run.
  mac::Weak<HalvexPipGuard> weak(this);
  timer_ = NSTimer::timerWithTimeInterval(
      kPipGuardInterval, /*repeats=*/true,
      base::BindRepeating(
          [](mac::Weak<HalvexPipGuard> weak, NSTimer*) {
            if (mac::Strong<HalvexPipGuard> guard = weak.Lock()) {
              guard->check();
            }
          },
          weak));
  NSRunLoop::currentRunLoop()->addTimer(timer_.get(), NSRunLoopCommonModes);
  check();
}

HalvexPipGuard::~HalvexPipGuard() {
  stop();
}

void HalvexPipGuard::stop() {
  if (timer_) {
    timer_->invalidate();
    timer_.reset();
  }
  setCovered(false);
}

void HalvexPipGuard::check() {
  setCovered(cardIsCovered());
}

bool HalvexPipGuard::cardIsCovered() const {
  NSView* card = card_.get();
  // A card that is gone, detached or in a hidden window counts as uncovered, so the next check
  // gives its controls back.
  if (!card || !card->window() || !card->window()->isVisible()) {
    return false;
  }
  const std::optional<gfx::Rect> bounds =
      PictureInPictureWindowManager::GetInstance()
          ->GetPictureInPictureWindowBounds();
  if (!bounds || bounds->width() == 0 || bounds->height() == 0) {
    return false;
  }
  const NSRect in_window = card->convertRectToView(card->bounds(), nullptr);
  const gfx::Rect on_screen =
      PlatformRectFromCocoa(card->window()->convertRectToScreen(in_window));
  return on_screen.Intersects(*bounds);
}

// While the card stays covered this runs on every check, which catches controls added or
// re-enabled since. With false it does nothing unless the card was covered, so stop() may be
// called repeatedly.
void HalvexPipGuard::setCovered(bool covered) {
  mac::Strong<NSView> card = card_.Lock();
  if (covered) {
    if (card) {
      // Depth first: each subview, then its own subviews.
      std::vector<NSView*> stack;
      for (auto it = card->subviews().rbegin(); it != card->subviews().rend();
           ++it) {
        stack.push_back(it->get());
      }
      while (!stack.empty()) {
        NSView* view = stack.back();
        stack.pop_back();
        if (auto* control = dynamic_cast<NSControl*>(view)) {
          // Only controls found enabled are recorded, so one that was already off stays off after
          // uncovering.
          if (control->isEnabled()) {
            control->setEnabled(false);
            // One the owner re-enabled meanwhile is already held.
            const bool held =
                std::any_of(disabled_.begin(), disabled_.end(),
                            [control](const mac::Strong<NSControl>& c) {
                              return c.get() == control;
                            });
            if (!held) {
              disabled_.push_back(mac::Strong<NSControl>(control));
            }
          }
        }
        for (auto it = view->subviews().rbegin(); it != view->subviews().rend();
             ++it) {
          stack.push_back(it->get());
        }
      }
    }
    const NSRect frame = card ? card->bounds() : NSRect{};
    // A shield that is still the topmost subview is just resized; if the card has put a view above
    // it, a new one goes on top.
    if (shield_ && card && shield_->superview() == card.get() &&
        card->subviews().back().get() == shield_.get()) {
      shield_->setFrame(frame);
    } else {
      if (shield_) {
        shield_->removeFromSuperview();
      }
      shield_ = mac::Make<HalvexPipShield>(frame);
      shield_->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
      if (card) {
        card->addSubview(shield_.get());
      }
      shield_->setFrame(frame);
    }
  } else if (covered_) {
    std::vector<mac::Strong<NSControl>> controls;
    controls.swap(disabled_);
    for (const auto& control : controls) {
      control->setEnabled(true);
    }
    if (shield_) {
      shield_->removeFromSuperview();
      shield_.reset();
    }
  }
  covered_ = covered;
}

}  // namespace halvex

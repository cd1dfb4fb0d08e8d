/*
 * Animates a stroked outline from a screen rectangle to a view, drawn in a borderless window laid
 * over that view's window. StartFoldFlight checks that the flight can be seen, flips the origin
 * into Cocoa coordinates and calls start(), which opens the overlay and a repeating timer. Each
 * tick runs step(), which measures both ends anew, asks ComputeShellFoldFrame for the outlines at
 * the elapsed time and hands them to the view to stroke. The timer's block owns the flight, so
 * end() also lets the object go.
 */
#include "halvex/browser/ui/mac/shell_fold_flight_mac.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/functional/bind.h"
#include "halvex/browser/window/shell_downloads.h"
#include "mac/appkit/ns_screen.h"
#include "mac/appkit/ns_workspace.h"
#include "mac/quartz/ca_layer.h"

namespace halvex {

namespace {

// Sets only how often step() runs. Progress is measured from began_ with CACurrentMediaTime(), so
// late ticks make the motion coarser, not slower.
constexpr double kFrameInterval = 1.0 / 60;
// Radii below this turn the corner sharply.
constexpr double kSharpRadius = 0.01;

// NSScreen lists the primary screen first; its height turns a top-left y into a Cocoa y. With no
// screens the result is 0 rather than a read from an empty vector.
double PrimaryScreenHeight() {
  const std::vector<NSScreen*> screens = NSScreen::screens();
  return screens.empty() ? 0 : screens.front()->frame().size.height;
}

bool ShownIn(NSView* view, NSWindow* window) {
  return view && window && view->window() == window &&
         !view->isHiddenOrHasHiddenAncestor();
}

// The outline's path: from the top edge at the top-left radius, clockwise
// in the flipped view (top, right, bottom, left), an arc of each corner's
// radius or a sharp corner.
NSBezierPath OutlinePath(const ShellFoldOutline& outline) {
  // A stroke of width 1 straddles its path, so the half-point inset keeps it inside outline.rect.
  const NSRect r =
      NSInsetRect(NSMakeRect(outline.rect.x(), outline.rect.y(),
                             outline.rect.width(), outline.rect.height()),
                  0.5, 0.5);
  // Taken after the inset, so that opposite arcs can meet but not overlap: 100 x 40 becomes 99 x
  // 39 and the limit is 19.5.
  const double limit =
      std::max(0.0, std::min(r.size.width, r.size.height) / 2.0);
  double radii[4];
  for (int i = 0; i < 4; ++i) {
    radii[i] = std::clamp(static_cast<double>(outline.radii[i]), 0.0, limit);
    if (radii[i] < kSharpRadius) {
      radii[i] = 0;
    }
  }
  const double left = NSMinX(r);
  const double top = NSMinY(r);
  const double right = NSMaxX(r);
  const double bottom = NSMaxY(r);
  NSBezierPath path;
  // Angles in degrees; in the flipped view they grow clockwise on screen.
  path.moveToPoint(NSPoint(left + radii[0], top));
  path.lineToPoint(NSPoint(right - radii[1], top));
  if (radii[1] > 0) {
    path.appendBezierPathWithArcWithCenter(
        NSPoint(right - radii[1], top + radii[1]), radii[1], 270, 360, false);
  }
  path.lineToPoint(NSPoint(right, bottom - radii[2]));
  if (radii[2] > 0) {
    path.appendBezierPathWithArcWithCenter(
        NSPoint(right - radii[2], bottom - radii[2]), radii[2], 0, 90, false);
  }
  path.lineToPoint(NSPoint(left + radii[3], bottom));
  if (radii[3] > 0) {
    path.appendBezierPathWithArcWithCenter(
        NSPoint(left + radii[3], bottom - radii[3]), radii[3], 90, 180, false);
  }
  path.lineToPoint(NSPoint(left, top + radii[0]));
  if (radii[0] > 0) {
    path.appendBezierPathWithArcWithCenter(
        NSPoint(left + radii[0], top + radii[0]), radii[0], 180, 270, false);
  }
  path.closePath();
  path.lineWidth = 1;
  return path;
}

}  // namespace

void DrawFoldOutlines(const std::vector<ShellFoldOutline>& outlines) {
  NSGraphicsContext* context = NSGraphicsContext::currentContext();
  for (const ShellFoldOutline& outline : outlines) {
    // The inset takes a whole point off each dimension, so a size of 1 or less would leave no
    // rectangle to trace.
    if (outline.rect.width() <= 1 || outline.rect.height() <= 1) {
      continue;
    }
    context->setStrokeColor(
        NSColor::controlAccentColor().colorWithAlphaComponent(
            std::clamp(static_cast<double>(outline.alpha), 0.0, 1.0)));
    OutlinePath(outline).stroke();
  }
}

void HalvexFoldFlightView::setOutlines(std::vector<ShellFoldOutline> outlines) {
  outlines_ = std::move(outlines);
  setNeedsDisplay(true);
}

void HalvexFoldFlightView::drawRect(NSRect dirty) {
  DrawFoldOutlines(outlines_);
}

HalvexFoldFlight::HalvexFoldFlight(NSRect origin,
                                   double origin_radius,
                                   NSView* entry,
                                   double entry_radius)
    : origin_(origin),
      origin_radius_(origin_radius),
      entry_(entry),
      entry_radius_(entry_radius),
      parent_(entry ? entry->window() : nullptr) {}

HalvexFoldFlight::~HalvexFoldFlight() {
  if (timer_) {
    timer_->invalidate();
  }
  if (window_) {
    if (NSWindow* parent = window_->parentWindow()) {
      parent->removeChildWindow(window_.get());
    }
    window_->orderOut(nullptr);
  }
}

void HalvexFoldFlight::start() {
  mac::Strong<NSWindow> parent = parent_.Lock();
  if (!parent || window_) {
    return;
  }
  window_ = mac::Make<NSWindow>(parent->frame(), NSWindowStyleMaskBorderless);
  window_->setReleasedWhenClosed(false);
  window_->setOpaque(false);
  window_->setBackgroundColor(NSColor::clearColor());
  window_->setHasShadow(false);
  window_->setIgnoresMouseEvents(true);
  window_->setAnimationBehavior(NSWindowAnimationBehavior::kNone);
  window_->setAppearance(parent->effectiveAppearance());
  const NSSize size = parent->frame().size;
  view_ = mac::Make<HalvexFoldFlightView>(
      NSMakeRect(0, 0, size.width, size.height));
  view_->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
  window_->setContentView(view_.get());
  parent->addChildWindow(window_.get(), NSWindowOrderingMode::kAbove);

  began_ = CACurrentMediaTime();
  // The timer's block keeps the flight alive until end() invalidates it.
  timer_ = NSTimer::timerWithTimeInterval(
      kFrameInterval, /*repeats=*/true,
      base::BindRepeating([](const mac::Strong<HalvexFoldFlight>& flight,
                             NSTimer*) { flight->step(); },
                          mac::Strong<HalvexFoldFlight>(this)));
  // The common modes keep the frames coming while a menu or a window resize tracks the mouse, when
  // the default mode does not run.
  NSRunLoop::mainRunLoop()->addTimer(timer_.get(), NSRunLoopCommonModes);
  step();
}

void HalvexFoldFlight::step() {
  if (!window_) {
    return;
  }
  // end() invalidates the timer, whose block may own the last reference; this one keeps the
  // members valid until step() returns.
  mac::Strong<HalvexFoldFlight> hold(this);
  mac::Strong<NSWindow> parent = parent_.Lock();
  mac::Strong<NSView> entry = entry_.Lock();
  if (!parent || !parent->isVisible() || !ShownIn(entry.get(), parent.get())) {
    end();
    return;
  }
  // Must come before the inView() calls, which measure from the overlay's frame. AppKit moves a
  // child window with its parent but does not resize it.
  if (window_->frame() != parent->frame()) {
    window_->setFrame(parent->frame(), /*display=*/false);
  }
  // Measured on every frame, so the target follows the entry when the layout changes. The origin
  // is fixed on the screen and does not move with the window.
  const NSRect entry_rect = parent->convertRectToScreen(
      entry->convertRectToView(entry->bounds(), nullptr));
  const ShellFold fold = MakeShellFold(inView(origin_), inView(entry_rect),
                                       static_cast<float>(origin_radius_),
                                       static_cast<float>(entry_radius_));
  ShellFoldFrame frame =
      ComputeShellFoldFrame(fold, CACurrentMediaTime() - began_);
  if (frame.done) {
    end();
    return;
  }
  view_->setOutlines(std::move(frame.outlines));
}

void HalvexFoldFlight::end() {
  // Moved into a local so that invalidation, which may drop the last reference to the flight,
  // comes after the last use of its members.
  mac::Strong<NSTimer> timer = std::move(timer_);
  if (window_) {
    if (NSWindow* parent = window_->parentWindow()) {
      parent->removeChildWindow(window_.get());
    }
    window_->orderOut(nullptr);
  }
  window_ = nullptr;
  view_ = nullptr;
  if (timer) {
    // Drops the block's reference to this flight: the caller holds one.
    timer->invalidate();
  }
}

// Flips y by measuring from top edge to top edge. With the overlay at (50, 150), 800 x 500, its
// top is 650, so an 80 x 40 rectangle at (400, 460), top 500, lands at (350, 150). Before start()
// and after end() the result is an empty rectangle.
gfx::RectF HalvexFoldFlight::inView(NSRect screen_rect) const {
  if (!window_) {
    return gfx::RectF();
  }
  const NSRect overlay = window_->frame();
  return gfx::RectF(static_cast<float>(screen_rect.origin.x - overlay.origin.x),
                    static_cast<float>(NSMaxY(overlay) - NSMaxY(screen_rect)),
                    static_cast<float>(screen_rect.size.width),
                    static_cast<float>(screen_rect.size.height));
}

void StartFoldFlight(const ShellDownloadOrigin& origin,
                     NSView* entry,
                     double entry_radius) {
  if (NSWorkspace::sharedWorkspace()
          ->accessibilityDisplayShouldReduceMotion() ||
      origin.rect.width() <= 0 || origin.rect.height() <= 0 || !entry) {
    return;
  }
  NSWindow* window = entry->window();
  if (!window || !window->isVisible() || entry->isHiddenOrHasHiddenAncestor()) {
    return;
  }
  // The bottom edge in top-left coordinates becomes the Cocoa origin: on a 1000-point screen, y
  // 500 with height 40 has its bottom at 540 and gives 460.
  const NSRect cocoa =
      NSMakeRect(origin.rect.x(), PrimaryScreenHeight() - origin.rect.bottom(),
                 origin.rect.width(), origin.rect.height());
  mac::Strong<HalvexFoldFlight> flight = mac::Make<HalvexFoldFlight>(
      cocoa, std::max(0.0, static_cast<double>(origin.radius)), entry,
      entry_radius);
  flight->start();
}

}  // namespace halvex

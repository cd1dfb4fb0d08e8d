// The outline of a card flying from where a download started on the page to
// the window's downloads entry, in a transparent overlay window above the
// entry's window, one overlay per flight.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_FOLD_FLIGHT_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_FOLD_FLIGHT_MAC_H_

#include <vector>

#include "halvex/browser/window/shell_fold_geometry.h"
#include "mac/appkit/ns_view.h"
#include "mac/appkit/ns_window.h"
#include "mac/foundation/ns_run_loop.h"
#include "ui/gfx/geometry/rect_f.h"

namespace halvex {

struct ShellDownloadOrigin;

// Strokes each outline, inset by half a point, with its corner radii (at
// most half the shorter side; sharp below 0.01) in the accent colour at the
// outline's alpha, into the current graphics context.
void DrawFoldOutlines(const std::vector<ShellFoldOutline>& outlines);

// The flight's content view: draws the outlines it was given and never
// takes the mouse.
class HalvexFoldFlightView : public NSView {
 public:
  using NSView::NSView;

  void setOutlines(std::vector<ShellFoldOutline> outlines);
  const std::vector<ShellFoldOutline>& outlines() const { return outlines_; }

  // NSView:
  bool isFlipped() const override { return true; }
  NSView* hitTest(NSPoint point) override { return nullptr; }
  void drawRect(NSRect dirty) override;

 private:
  std::vector<ShellFoldOutline> outlines_;
};

// One running flight. Its frame timer holds it until it ends; nobody else
// needs to.
class HalvexFoldFlight : public NSObject {
 public:
  // `origin` in Cocoa screen coordinates; `entry` and its window are held
  // weakly.
  HalvexFoldFlight(NSRect origin,
                   double origin_radius,
                   NSView* entry,
                   double entry_radius);
  ~HalvexFoldFlight() override;

  // Opens the overlay over the entry's window and starts the frames;
  // nothing once that window is gone.
  void start();
  // One frame: ends the flight when the window or the entry went away, or
  // the fold is done.
  void step();
  // Stops the frames and takes the overlay away.
  void end();
  // A rectangle in screen coordinates in the overlay's flipped view.
  gfx::RectF inView(NSRect screen_rect) const;

  NSWindow* window() const { return window_.get(); }
  HalvexFoldFlightView* view() const { return view_.get(); }

 private:
  const NSRect origin_;
  const double origin_radius_;
  mac::Weak<NSView> entry_;
  const double entry_radius_;
  mac::Weak<NSWindow> parent_;
  mac::Strong<NSWindow> window_;
  mac::Strong<HalvexFoldFlightView> view_;
  mac::Strong<NSTimer> timer_;
  double began_ = 0;
};

// Starts a flight from `origin` (screen coordinates, top left of the
// primary screen) to `entry`, unless motion is reduced, the origin is empty
// or the entry is not shown in a visible window.
void StartFoldFlight(const ShellDownloadOrigin& origin,
                     NSView* entry,
                     double entry_radius);

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_FOLD_FLIGHT_MAC_H_

// The platform's floating picture-in-picture window: rounded corners and a
// shadow, pinch to resize and two-finger scrolling to move it; and the guard
// that shields a card while that window covers it.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_PIP_WINDOW_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_PIP_WINDOW_MAC_H_

#include <vector>

#include "base/time/time.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_view.h"
#include "mac/appkit/ns_window.h"
#include "mac/foundation/ns_run_loop.h"

namespace halvex {

inline constexpr NSTimeInterval kPipGuardInterval = 0.15;
inline constexpr int kPipDecorationTries = 20;
inline constexpr base::TimeDelta kPipDecorationRetry = base::Milliseconds(50);

// Decorates the window of a page that just entered picture-in-picture and
// installs, once per process, the monitor for pinching and scrolling it.
void DecoratePictureInPictureWindow();
// Tells the picture-in-picture window manager that a browser window became
// active (the floating window stays above it).
void NotifyPictureInPictureOfWindowActivation();
// Looks for the window, retrying `tries` times 50 ms apart.
void DecorateWhenShown(int tries);
// The event, or null when it resized or moved the window.
NSEvent* HandlePictureInPictureWindowEvent(NSEvent* event);
// The visible window above the normal level whose frame is the manager's
// window bounds; null without one.
NSWindow* FindPictureInPictureWindow();
// For tests: whether the monitor is installed, and forgetting it (after the
// toolkit dropped its monitors).
bool IsPictureInPictureMonitorInstalled();
void ResetPictureInPictureMonitorForTesting();

// Swallows clicks over a covered card.
class HalvexPipShield : public NSView {
 public:
  using NSView::NSView;
  NSView* hitTest(NSPoint point) override;
  void mouseDown(NSEvent* event) override {}
  void mouseUp(NSEvent* event) override {}
  void rightMouseDown(NSEvent* event) override {}
  bool acceptsFirstMouse(NSEvent* event) override { return true; }
  void drawRect(NSRect dirty) override;
};

// While the picture-in-picture window covers `card`, disables its controls
// and lays a shield over it; restores them when the window moves away.
class HalvexPipGuard : public NSObject {
 public:
  explicit HalvexPipGuard(NSView* card);
  ~HalvexPipGuard() override;

  void stop();
  void check();
  bool cardIsCovered() const;
  bool covered() const { return covered_; }
  void setCovered(bool covered);

  HalvexPipShield* shield() const { return shield_.get(); }

 private:
  mac::Weak<NSView> card_;
  mac::Strong<NSTimer> timer_;
  std::vector<mac::Strong<NSControl>> disabled_;
  mac::Strong<HalvexPipShield> shield_;
  bool covered_ = false;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_PIP_WINDOW_MAC_H_

/*
 * Follows one page at a time and turns its events into callbacks and a remembered mouse press.
 * Watch picks the page; focus and first paint run their callbacks at once, while a press is only
 * stored for last_press to return.
 */
#include "halvex/browser/window/shell_navigation_watcher.h"

#include <cmath>
#include <limits>
#include <utility>

#include "third_party/blink/public/common/input/web_mouse_event.h"

namespace halvex {

namespace {

// Halves away from zero, saturating; not a number gives 0.
int RoundToInt(float value) {
  if (std::isnan(value)) {
    return 0;
  }
  const double rounded = std::round(static_cast<double>(value));
  // The limits are tested before the cast, because converting a double outside the int range is
  // undefined.
  if (rounded <= std::numeric_limits<int>::min()) {
    return std::numeric_limits<int>::min();
  }
  if (rounded >= std::numeric_limits<int>::max()) {
    return std::numeric_limits<int>::max();
  }
  return static_cast<int>(rounded);
}

}  // namespace

ShellNavigationWatcher::ShellNavigationWatcher(
    base::RepeatingClosure focus_callback,
    base::RepeatingClosure paint_callback)
    : focus_callback_(std::move(focus_callback)),
      paint_callback_(std::move(paint_callback)) {}

ShellNavigationWatcher::~ShellNavigationWatcher() {
  focus_callback_.Reset();
  paint_callback_.Reset();
}

void ShellNavigationWatcher::Watch(content::WebContents* contents) {
  // Watching the same page again keeps its press.
  if (contents == web_contents()) {
    return;
  }
  last_press_.reset();
  Observe(contents);
}

void ShellNavigationWatcher::DidFirstVisuallyNonEmptyPaint() {
  // Only the paint callback may be null; the focus callback runs unchecked and has to be set.
  if (paint_callback_) {
    paint_callback_.Run();
  }
}

void ShellNavigationWatcher::DidGetUserInteraction(
    const blink::WebInputEvent& event) {
  if (event.GetType() != blink::WebInputEvent::Type::kMouseDown) {
    return;
  }
  // The cast relies on the type test above: a kMouseDown event is a WebMouseEvent.
  const auto& mouse = static_cast<const blink::WebMouseEvent&>(event);
  const gfx::PointF position = mouse.PositionInScreen();
  Press press;
  press.point = gfx::Point(RoundToInt(position.x()), RoundToInt(position.y()));
  press.time = base::Time::Now();
  press.right_button = mouse.button == blink::WebMouseEvent::Button::kRight;
  last_press_ = press;
}

void ShellNavigationWatcher::OnWebContentsFocused(content::RenderWidgetHost*) {
  focus_callback_.Run();
}

}  // namespace halvex

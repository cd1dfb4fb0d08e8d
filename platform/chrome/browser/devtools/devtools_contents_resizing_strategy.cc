/*
 * Both output rectangles are written on either path, in the container's own coordinates.
 */
#include "chrome/browser/devtools/devtools_contents_resizing_strategy.h"

#include <algorithm>

void ApplyDevToolsContentsResizingStrategy(
    const DevToolsContentsResizingStrategy& strategy,
    const gfx::Size& container_size,
    gfx::Rect* new_devtools_bounds,
    gfx::Rect* new_contents_bounds) {
  *new_devtools_bounds = gfx::Rect(container_size);
  const gfx::Rect& bounds = strategy.bounds();
  if (bounds.IsEmpty()) {
    *new_contents_bounds = gfx::Rect(container_size);
    return;
  }
  // The origin is clamped first so that the remaining space cannot be negative. In an 800x600
  // container, bounds of 300x200 at (700, 100) become 100x200 at the same origin.
  const int x = std::clamp(bounds.x(), 0, container_size.width());
  const int y = std::clamp(bounds.y(), 0, container_size.height());
  *new_contents_bounds =
      gfx::Rect(x, y, std::min(bounds.width(), container_size.width() - x),
                std::min(bounds.height(), container_size.height() - y));
}

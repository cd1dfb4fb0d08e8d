// The geometry of the pane bars and split panes: where a pane's bar strip
// lies, and how the Temporary Box card cuts the pane beside the focused
// one. Pure functions over rectangles in one coordinate space.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_PANE_GEOMETRY_H_
#define HALVEX_BROWSER_WINDOW_SHELL_PANE_GEOMETRY_H_

#include <optional>

#include "ui/gfx/geometry/rect.h"

namespace halvex {

// The bar strip of a pane whose page view is `pane`: `strip_height` tall
// above the page, or on the page's top edge when the bar `floating` over
// it; there a `box_card` reaching over the strip's right end, with its top
// above 40 pixels below the strip, cuts the strip at the card's left edge.
// Sums saturate and sizes never go below 0.
gfx::Rect PaneBarStrip(const gfx::Rect& pane,
                       int strip_height,
                       bool floating,
                       const std::optional<gfx::Rect>& box_card);

// `other` less `box_card` where they meet: the larger of the part left of
// the card and the part above it (the left part on a tie).
gfx::Rect CutPaneByBoxCard(const gfx::Rect& other, const gfx::Rect& box_card);

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_PANE_GEOMETRY_H_
